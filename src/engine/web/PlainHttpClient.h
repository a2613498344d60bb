#pragma once
// Plain-http GET requests without any library: one worker thread per request connects, sends the
// request and reads the answer (HttpResponseReader) while the game thread goes on; poll() picks
// up what has ended. A start that looks its country up pays for a thread, not for libcurl and
// the TLS stack behind it, which plain http never needs.
//
// It speaks only the simple form of address: "http://", a host name or IPv4 address, perhaps a
// port, then a path and query; target() says whether an address is one. The request is what
// libcurl's client sends: "GET path HTTP/1.1" and a Host header, nothing more; the limits and
// the outcomes are the same too (WebLimits: the connect and total time, the response cap; an
// answer other than 2xx is an error "HTTP N" that keeps its body; redirects are not followed).
// It connects directly: whether a proxy applies is its owner's question (DesktopWebClient).
//
// A request whose last handle is dropped, or that is still running when the client goes, is
// abandoned at once: its worker is woken, closes the connection and ends by itself. Nobody waits
// for a worker, so a host that never answers (or a name lookup that hangs) cannot hold up the
// game's exit. The client's own calls are for the game thread only.

#include "engine/web/WebLimits.h"
#include "platform/services/WebClient.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wb {

class PlainHttpClient final : public WebClient {
public:
    using Options = WebLimits;

    // Where a plain-http address leads and what is asked there.
    struct Target {
        std::string host;
        std::uint16_t port = 80;
        std::string hostHeader; // the host, and its port unless it is 80
        std::string pathAndQuery;
    };
    // The target of `url`, or none when it is not a plain http address of the simple form (https,
    // credentials, an IPv6 literal, escapes in the host, bytes outside printable ASCII, ...).
    static std::optional<Target> target(std::string_view url);

    PlainHttpClient();
    explicit PlainHttpClient(Options options);
    ~PlainHttpClient() override;
    PlainHttpClient(const PlainHttpClient&) = delete;
    PlainHttpClient& operator=(const PlainHttpClient&) = delete;

    // An address target() refuses ends at once as "Invalid address".
    std::shared_ptr<WebRequest> get(std::string_view url) override;

    // Takes in every transfer whose worker has ended. Never waits.
    void poll();
    // Transfers not yet taken in as ended.
    std::size_t running() const { return active_.size(); }
    const Options& options() const { return options_; }

    struct Transfer; // what a request and its worker share

private:
    class Request;

    void detach(Request& request);

    Options options_;
    std::vector<Request*> active_;
};

} // namespace wb
