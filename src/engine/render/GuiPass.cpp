#include "engine/render/GuiPass.h"

#include "engine/render/RenderFrame.h"

namespace wb {

bool GuiPass::prepare(const GlContext&, std::string&) {
    return true;
}

void GuiPass::draw(RenderFrame&) {}

} // namespace wb
