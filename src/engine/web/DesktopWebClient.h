#pragma once
// The desktop's web requests: plain http goes through PlainHttpClient (a worker thread, no
// library), everything else through libcurl (CurlWebClient: https, an environment proxy, the
// addresses the small client does not read), which is then loaded at its first request. The
// country lookup, plain http by design, so never binds libcurl and its TLS stack. Both share the
// limits, and the outcomes read the same either way. Main thread only.

#include "engine/web/CurlWebClient.h"
#include "engine/web/PlainHttpClient.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace wb {

class DesktopWebClient final : public WebClient {
public:
    using Options = WebLimits;

    DesktopWebClient();
    explicit DesktopWebClient(Options options);

    std::shared_ptr<WebRequest> get(std::string_view url) override;

    void poll() {
        plain_.poll();
        curl_.poll();
    }
    std::size_t running() const { return plain_.running() + curl_.running(); }
    const Options& options() const { return plain_.options(); }

    // Whether `url` is the small client's: a plain http address it reads, and no proxy in the
    // environment that libcurl would use for it.
    bool takesPlainPath(std::string_view url) const;

private:
    PlainHttpClient plain_;
    CurlWebClient curl_;
};

} // namespace wb
