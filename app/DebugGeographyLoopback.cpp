// The desktop's debug geography: a responder on the loopback interface answers the lookup.
#include "app/DebugGeography.h"

#include "engine/web/LoopbackResponder.h"

namespace wb {

DebugGeography::DebugGeography(std::string_view code)
    : responder_(
          std::make_shared<LoopbackResponder>("/json.gp", answerFor(code), "application/json")) {
    if (responder_->listening()) {
        lookupUrl_ = responder_->baseUrl();
    } else {
        problem_ = "no loopback port for the responder";
    }
}

DebugGeography::~DebugGeography() = default;

} // namespace wb
