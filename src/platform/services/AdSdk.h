#pragma once
// The ad SDK as game code sees it: start-up, request content, and full-screen interstitial ads
// with their events.
//
// Threads: every call below is made on the main thread. Event handlers are called on the SDK's
// own thread; they must not touch world state (the log is safe from any thread).
//
// Lifetime: an event handler never outlives what it was given for. Once InterstitialAd::destroy()
// returns, no handler of that ad runs or is still running; once an AdSubscription is reset or
// destroyed, its handler does not run and is not still running. Called from inside a handler
// (on the SDK's thread), both take effect at once without waiting for that handler to return.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wb {

class AdRequestBuilder;

// What one ad request asks for: targeting keywords and named extras (text to text).
class AdRequest {
public:
    const std::vector<std::string>& keywords() const { return keywords_; }
    const std::vector<std::pair<std::string, std::string>>& extras() const { return extras_; }
    // The value of the named extra, or nullptr.
    const std::string* extra(std::string_view name) const {
        for (auto& [n, v] : extras_) {
            if (n == name) {
                return &v;
            }
        }
        return nullptr;
    }
    bool operator==(const AdRequest&) const = default;

private:
    friend class AdRequestBuilder;
    std::vector<std::string> keywords_;
    std::vector<std::pair<std::string, std::string>> extras_;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addKeyword(std::string keyword) {
        request_.keywords_.push_back(std::move(keyword));
        return *this;
    }
    // A second extra of the same name replaces the first.
    AdRequestBuilder& addExtra(std::string name, std::string value) {
        for (auto& [n, v] : request_.extras_) {
            if (n == name) {
                v = std::move(value);
                return *this;
            }
        }
        request_.extras_.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

enum class AdEvent {
    Loaded,          // the ad finished loading and can be shown
    FailedToLoad,    // loading failed; the arguments carry the network's message
    Opening,         // the ad is about to cover the screen
    Closed,          // the player closed the ad
    LeftApplication, // the player left the application through the ad
};

struct AdEventArgs {
    std::string message; // FailedToLoad only
};

class InterstitialAd;
using AdHandler = std::function<void(InterstitialAd& sender, const AdEventArgs& args)>;

// Keeps one handler subscribed; resetting or destroying it unsubscribes (see Lifetime above).
class AdSubscription {
public:
    // What a backend gives the subscription to end it with.
    class Link {
    public:
        virtual ~Link() = default;
        virtual void cancel() = 0;
    };

    AdSubscription() = default;
    explicit AdSubscription(std::unique_ptr<Link> link) : link_(std::move(link)) {}
    AdSubscription(AdSubscription&&) noexcept = default;
    AdSubscription& operator=(AdSubscription&& other) noexcept {
        if (this != &other) {
            reset();
            link_ = std::move(other.link_);
        }
        return *this;
    }
    ~AdSubscription() { reset(); }

    void reset() {
        if (link_) {
            link_->cancel();
            link_.reset();
        }
    }
    bool active() const { return link_ != nullptr; }

private:
    std::unique_ptr<Link> link_;
};

// One full-screen ad for one ad unit. Created loading nothing; destroying the C++ object
// destroys the ad.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    // Calls `handler` for every later `event` of this ad until the subscription ends.
    virtual AdSubscription subscribe(AdEvent event, AdHandler handler) = 0;
    // Starts loading; the outcome arrives as Loaded or FailedToLoad.
    virtual void load(const AdRequest& request) = 0;
    // True from the Loaded event until the ad is shown or destroyed.
    virtual bool isLoaded() const = 0;
    // Shows a loaded ad (Opening, then Closed or LeftApplication); otherwise does nothing.
    virtual void show() = 0;
    // Ends the ad: nothing of it is delivered afterwards. Idempotent.
    virtual void destroy() = 0;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    // Whether the application pauses while an ad covers it in the background (some platforms).
    virtual void setPauseInBackground(bool pause) = 0;
    // Starts the SDK for an application; nothing waits for it to finish.
    virtual void initialise(std::string_view applicationId) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(std::string_view adUnitId) = 0;
};

} // namespace wb
