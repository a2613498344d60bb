/*
 * Answers every get with a new RefusedRequest whose message ends in the url, never with null.
 */
#include "engine/OfflineServices.h"

#include "engine/web/RefusedRequest.h"

namespace wb {

std::shared_ptr<WebRequest> OfflineWebClient::get(std::string_view url) {
    return std::make_shared<RefusedRequest>("Cannot connect to destination host " +
                                            std::string(url));
}

} // namespace wb
