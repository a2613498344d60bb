#include "engine/web/DesktopWebClient.h"

#include <cstdlib>

namespace wb {

namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The variables libcurl takes a proxy for an http address from (only the lower-case http_proxy:
// a server's CGI environment may set HTTP_PROXY from a request header). Their exceptions
// (no_proxy) are libcurl's to weigh, so any of them sends the request there.
bool environmentNamesProxy() {
    return set("http_proxy") || set("all_proxy") || set("ALL_PROXY");
}

} // namespace

DesktopWebClient::DesktopWebClient() : DesktopWebClient(Options{}) {}

DesktopWebClient::DesktopWebClient(Options options) : plain_(options), curl_(options) {}

bool DesktopWebClient::takesPlainPath(std::string_view url) const {
    return PlainHttpClient::target(url).has_value() &&
           !(plain_.options().useEnvironmentProxy && environmentNamesProxy());
}

std::shared_ptr<WebRequest> DesktopWebClient::get(std::string_view url) {
    return takesPlainPath(url) ? plain_.get(url) : curl_.get(url);
}

} // namespace wb
