#include "engine/web/CurlWebClient.h"

#include "engine/web/CurlLibrary.h"
#include "engine/web/RefusedRequest.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace wb {

namespace {

// text() returns a reference, so the empty answer has to be an object that outlives the call.
const std::string kEmpty;

CURLM* multiOf(void* handle) {
    return static_cast<CURLM*>(handle);
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string tooLarge(std::size_t cap) {
    return "Response larger than " + std::to_string(cap) + " bytes";
}

} // namespace

class CurlWebClient::Request final : public WebRequest {
public:
    Request(CurlWebClient& client, CURL* easy, std::size_t cap)
        : client_(&client), easy_(easy), cap_(cap) {
        errorBuffer_[0] = '\0';
    }
    ~Request() override {
        if (client_) {
            client_->detach(*this); // dropped while running: stop the transfer
        }
    }

    bool isDone() const override { return done_; }
    const std::string& error() const override { return error_; }
    // body_ grows piece by piece during poll(), so it stays hidden until the outcome is settled.
    const std::string& text() const override { return done_ ? body_ : kEmpty; }

    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Request*>(user);
        size_t bytes = size * count;
        // body_ never exceeds cap_, so the subtraction cannot wrap. With a cap of 65536 and 60000
        // bytes held, a piece of 6000 is over the 5536 left and is refused whole.
        if (bytes > self->cap_ - self->body_.size()) {
            // libcurl will report only a write error, so this flag is how finish() knows that the
            // cap was the cause.
            self->overflow_ = true;
            return 0; // ends the transfer with a write error
        }
        self->body_.append(data, bytes);
        return bytes;
    }

    // Each header line of each answer (interim ones and a proxy's included, each starting with
    // its status line). libcurl takes the first of two different Content-Length headers; the
    // plain client refuses such an answer, which no sound server sends and which is how one
    // answer is smuggled into another, so this one does too.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Request*>(user);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            self->length_.reset();
            return line.size();
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos ||
            !sameName(trimmed(line.substr(0, colon)), "content-length")) {
            return line.size();
        }
        // Compared as numbers are, "05" as 5; what is no number libcurl refuses itself.
        std::string_view value = trimmed(line.substr(colon + 1));
        while (value.size() > 1 && value.front() == '0') {
            value.remove_prefix(1);
        }
        if (self->length_ && *self->length_ != value) {
            self->twoLengths_ = true;
            return 0; // ends the transfer with a write error
        }
        self->length_ = std::string(value);
        return line.size();
    }

    void end(std::string error, bool keepBody) {
        error_ = std::move(error);
        if (!keepBody) {
            body_.clear();
            // Clearing alone would keep the memory for as long as the caller holds the handle.
            body_.shrink_to_fit();
        }
        done_ = true;
    }

    CurlWebClient* client_;
    CURL* easy_;
    std::size_t cap_;
    std::string body_;
    std::string error_;
    bool done_ = false;
    bool overflow_ = false;
    std::optional<std::string> length_; // the answer's Content-Length, as written
    bool twoLengths_ = false;
    char errorBuffer_[CURL_ERROR_SIZE];
};

CurlWebClient::CurlWebClient() : CurlWebClient(Options{}) {}

CurlWebClient::CurlWebClient(Options options) : options_(std::move(options)) {}

bool CurlWebClient::begin(std::string& error) {
    // multi_ doubles as the mark that loading succeeded, so later requests reuse the same library
    // and handle.
    if (multi_) {
        return true;
    }
    curl_ = CurlLibrary::load(error);
    if (!curl_) {
        return false;
    }
    multi_ = curl_->multi_init();
    // "Accept:" with no value tells libcurl to leave out its default Accept header.
    noDefaultHeaders_ = curl_->slist_append(nullptr, "Accept:");
    return multi_ != nullptr;
}

CurlWebClient::~CurlWebClient() {
    // Handles the game still holds stay valid and report that they were cut off.
    for (Request* request : std::vector<Request*>(active_)) {
        // The loop walks a copy of active_ because detach() erases from the original.
        detach(*request);
        request->end("Request abandoned: the web client was shut down", false);
    }
    if (multi_) {
        // The multi handle goes after its transfers have been removed, the order libcurl asks for.
        curl_->multi_cleanup(multiOf(multi_));
    }
    if (noDefaultHeaders_) {
        // libcurl does not copy a header list, so it can be freed only once no transfer uses it.
        curl_->slist_free_all(static_cast<curl_slist*>(noDefaultHeaders_));
    }
}

std::shared_ptr<WebRequest> CurlWebClient::get(std::string_view url) {
    if (url.empty() || std::any_of(url.begin(), url.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        })) {
        return std::make_shared<RefusedRequest>("Invalid address");
    }
    std::string why;
    if (!begin(why)) {
        return std::make_shared<RefusedRequest>("Cannot start a web request" +
                                                (why.empty() ? "" : " (" + why + ")"));
    }
    CURL* easy = curl_->easy_init();
    if (!easy) {
        return std::make_shared<RefusedRequest>("Cannot start a web request");
    }
    auto request = std::make_shared<Request>(*this, easy, options_.maxResponseBytes);
    std::string address(url);
    curl_->easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // libcurl's own connect limit is shorter than the caller's deadline may be: without one of
    // ours, the total limit bounds the handshake.
    const auto connectLimit =
        options_.connectTimeout.count() > 0 ? options_.connectTimeout : options_.totalTimeout;
    curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectLimit.count()));
    curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeout.count()));
    curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                       static_cast<curl_off_t>(options_.maxResponseBytes));
    // A plain GET with no headers beyond Host: no user agent, no Accept, and no Accept-Encoding,
    // so no content coding is asked for or decoded and the cap counts the bytes as they come.
    curl_->easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(noDefaultHeaders_));
    curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (!options_.useEnvironmentProxy) {
        curl_->easy_setopt(easy, CURLOPT_PROXY, "");
    }
    curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::onData);
    curl_->easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Request::onHeader);
    curl_->easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer_);
    curl_->easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    if (curl_->multi_add_handle(multiOf(multi_), easy) != CURLM_OK) {
        request->client_ = nullptr;
        curl_->easy_cleanup(easy);
        request->easy_ = nullptr;
        request->end("Cannot start a web request", false);
        return request;
    }
    active_.push_back(request.get());
    return request;
}

void CurlWebClient::poll() {
    // Before the first successful begin() there is no multi handle to drive, and active_ is then
    // empty.
    if (active_.empty()) {
        return;
    }
    int stillRunning = 0;
    curl_->multi_perform(multiOf(multi_), &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_->multi_info_read(multiOf(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        void* owner = nullptr;
        curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        // Copied first: the message does not outlive the handle's removal.
        int result = message->data.result;
        finish(*static_cast<Request*>(owner), result);
    }
}

void CurlWebClient::finish(Request& request, int result) {
    long status = 0;
    curl_->easy_getinfo(request.easy_, CURLINFO_RESPONSE_CODE, &status);
    std::string reason = request.errorBuffer_[0]
                             ? request.errorBuffer_
                             : curl_->easy_strerror(static_cast<CURLcode>(result));
    detach(request);
    if (request.twoLengths_) {
        request.end("Malformed response: two different Content-Length headers", false);
    } else if (request.overflow_ || result == CURLE_FILESIZE_EXCEEDED) {
        request.end(tooLarge(request.cap_), false);
    } else if (result != CURLE_OK) {
        request.end(std::move(reason), false);
    } else if (status >= 300) {
        request.end("HTTP " + std::to_string(status), true);
    } else {
        request.end("", true);
    }
}

void CurlWebClient::detach(Request& request) {
    if (request.easy_) {
        // An easy handle must leave the multi handle before it is cleaned up. Nulling easy_ then
        // keeps a second call from freeing it twice.
        curl_->multi_remove_handle(multiOf(multi_), request.easy_);
        curl_->easy_cleanup(request.easy_);
        request.easy_ = nullptr;
    }
    request.client_ = nullptr;
    active_.erase(std::remove(active_.begin(), active_.end(), &request), active_.end());
}

} // namespace wb
