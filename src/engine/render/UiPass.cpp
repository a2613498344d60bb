#include "engine/render/UiPass.h"

#include "engine/render/RenderFrame.h"

namespace wb {

bool UiPass::prepare(const GlContext&, std::string&) {
    return true;
}

void UiPass::draw(RenderFrame&) {}

} // namespace wb
