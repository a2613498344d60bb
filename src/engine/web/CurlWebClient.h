#pragma once
// HTTP(S) GET requests on libcurl's multi interface, advanced by poll() once per frame.
//
// poll() only does the work that is ready (no waiting), so a slow or silent server never stalls
// a frame. A request is a plain GET that carries no header besides Host (no user agent, no
// Accept, no Accept-Encoding: the answer comes as the server sends it, undecoded). Every transfer
// is bounded: a total wall-clock limit (which bounds the connect too, unless a shorter connect
// limit is asked for) and a cap on the response bytes, so nothing hangs or grows without limit;
// the caller's own deadline, shorter than the total (the lookup's 8 seconds of game time), is
// the one that counts. Only http and https are spoken, and redirects are not followed: an answer
// other than 2xx (a redirect included) ends as an error "HTTP N" with its body, so no address
// or server can send the game elsewhere, to https or to local files.
//
// A request whose last handle is dropped is abandoned at once; requests still running when the
// client is destroyed end with an error. libcurl is loaded at the first request (CurlLibrary).
// Main thread only.

#include "engine/web/WebLimits.h"
#include "platform/services/WebClient.h"

#include <cstddef>
#include <string>
#include <vector>

namespace wb {

struct CurlLibrary;

class CurlWebClient final : public WebClient {
public:
    using Options = WebLimits;

    CurlWebClient();
    explicit CurlWebClient(Options options);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::shared_ptr<WebRequest> get(std::string_view url) override;

    // Advances every running transfer as far as it can go without waiting.
    void poll();
    // Transfers not yet finished.
    std::size_t running() const { return active_.size(); }
    const Options& options() const { return options_; }

private:
    class Request;

    // Loads libcurl (see CurlLibrary) and makes the multi handle, at the first request.
    bool begin(std::string& error);
    void finish(Request& request, int result);
    // Takes the transfer out of the client; the request keeps its results.
    void detach(Request& request);

    Options options_;
    const CurlLibrary* curl_ = nullptr;
    void* multi_ = nullptr;            // CURLM*
    void* noDefaultHeaders_ = nullptr; // curl_slist*, shared by every transfer
    std::vector<Request*> active_;
};

} // namespace wb
