#pragma once
// HTTP GET requests that never block the main thread; the engine advances them once per frame.

#include <memory>
#include <string>
#include <string_view>

namespace wb {

class WebRequest {
public:
    virtual ~WebRequest() = default;
    // The transfer has ended, with a response or with an error.
    virtual bool isDone() const = 0;
    // "" while running or after success; a description of the failure otherwise.
    virtual const std::string& error() const = 0;
    // The response body ("" until done, or when there was none).
    virtual const std::string& text() const = 0;
};

class WebClient {
public:
    virtual ~WebClient() = default;
    // Starts a GET of `url`; the request lives as long as the returned handle.
    virtual std::shared_ptr<WebRequest> get(std::string_view url) = 0;
};

} // namespace wb
