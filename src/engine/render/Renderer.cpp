/*
 * Owns the context and what is drawn with it, and takes each frame through the scene pass, the
 * resolve and then the two 2D passes. A picture stays in the target after drawFrame(), ready to be
 * captured or presented until the next frame replaces it.
 */
#include "engine/render/Renderer.h"

#include "engine/World.h"
#include "engine/render/RenderFrame.h"

#include "engine/render/GlApi.h"

#include <algorithm>

namespace wb {

namespace {
// Four samples smooth the edges of the low-poly models; more costs llvmpipe a lot for little.
constexpr int kSamples = 4;
} // namespace

// The target's initialiser asks the context for its limit, so context_ must stay declared before
// target_; that order also destroys it last.
Renderer::Renderer(std::unique_ptr<GlContext> context)
    : context_(std::move(context)), target_(std::min(kSamples, context_->maxSamples())) {}

Renderer::~Renderer() {
    // GPU objects go while their context is still current.
    textures_.clear();
}

std::unique_ptr<Renderer> Renderer::create(const GlContextOptions& options, std::string& error) {
    std::unique_ptr<GlContext> context = GlContext::create(options, error);
    if (!context) {
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer(std::move(context)));
    std::string why;
    // Stops at the first pass that fails, so `why` is that pass's reason.
    if (!r->scene_.prepare(*r->context_, why) || !r->ui_.prepare(*r->context_, why) ||
        !r->gui_.prepare(*r->context_, why)) {
        error = "the renderer cannot start: " + why;
        return nullptr;
    }
    return r;
}

void Renderer::drawFrame(World& world, const RecordingGui* gui) {
    const Screen& screen = world.services().screen();
    target_.resize(screen.width(), screen.height());
    target_.bindForDrawing();
    // Takes the target's size, not the screen's, because resize() raises a zero side to 1.
    RenderFrame frame{world, gui, *context_, textures_, target_.width(), target_.height()};
    scene_.draw(frame);
    // Must come before the 2D passes: a later resolve would copy the scene over what they drew.
    target_.resolve();
    target_.bindResolvedForDrawing();
    ui_.draw(frame);
    gui_.draw(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::capture(RgbaImage& out) {
    startCapture();
    takeCapture(out);
}

bool Renderer::takeCapture(RgbaImage& out) {
    return target_.finishRead(out);
}

void Renderer::finish() {
    glFinish();
}

} // namespace wb
