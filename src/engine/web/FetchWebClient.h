#pragma once
// HTTP GET requests through the browser's fetch, for the web build; the engine's poll() once per
// frame picks up what has ended, as the desktop's libcurl client does.
//
// The browser does the transfer: plain GETs with no credentials and no cache, bounded by a total
// time limit and a cap on the response bytes. A request to another origin needs that origin's
// permission (CORS headers); without it the browser refuses the answer and the request fails
// exactly as an unreachable server does. As on the desktop, redirects are not followed (an
// error) and an answer other than 2xx is an error "HTTP N" whose body is kept.
//
// A request whose last handle is dropped is aborted at once. Main thread only.

#include "platform/services/WebClient.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace wb {

class FetchWebClient final : public WebClient {
public:
    struct Options {
        std::chrono::milliseconds totalTimeout{15000};
        std::size_t maxResponseBytes = 64 * 1024;
    };

    FetchWebClient();
    explicit FetchWebClient(Options options);
    ~FetchWebClient() override;
    FetchWebClient(const FetchWebClient&) = delete;
    FetchWebClient& operator=(const FetchWebClient&) = delete;

    std::shared_ptr<WebRequest> get(std::string_view url) override;

    // Takes in every transfer the browser has ended since the last call. Never waits.
    void poll();
    // Transfers not yet taken in as ended.
    std::size_t running() const { return active_.size(); }

private:
    class Request;

    Options options_;
    std::vector<std::weak_ptr<Request>> active_;
};

} // namespace wb
