#include "engine/render/Renderer.h"

#include "engine/World.h"
#include "engine/render/RenderFrame.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {
// Four samples smooth the edges of the low-poly models; more costs llvmpipe a lot for little.
constexpr int kSamples = 4;
} // namespace

Renderer::Renderer(std::unique_ptr<GlContext> context)
    : context_(std::move(context)), samples_(std::min(kSamples, context_->maxSamples())),
      gpu_(std::make_unique<Gpu>(samples_)) {}

Renderer::~Renderer() {
    // GPU objects go while their context is still current.
    gpu_.reset();
}

bool Renderer::Gpu::prepare(const GlContext& context, std::string& error) {
    std::string why;
    if (!scene.prepare(context, why) || !ui.prepare(context, why) || !gui.prepare(context, why) ||
        !stretch.prepare(context, why)) {
        error = "the renderer cannot start: " + why;
        return false;
    }
    return true;
}

void Renderer::dropGpuObjects() {
    gpu_.reset();
}

bool Renderer::remakeGpuObjects(std::string& error) {
    auto gpu = std::make_unique<Gpu>(samples_);
    if (!gpu->prepare(*context_, error)) {
        return false;
    }
    gpu->target.setSamples(renderScale_ < 1.0f ? 1 : samples_);
    gpu->target.setDepth(renderScale_ >= 1.0f);
    gpu_ = std::move(gpu);
    return true;
}

std::unique_ptr<Renderer> Renderer::create(const GlContextOptions& options, std::string& error) {
    std::unique_ptr<GlContext> context = GlContext::create(options, error);
    if (!context) {
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer(std::move(context)));
    if (!r->gpu_->prepare(*r->context_, error)) {
        return nullptr;
    }
    return r;
}

void Renderer::drawFrame(World& world, const RecordingGui* gui) {
    const Screen& screen = world.services().screen();
    Gpu& g = *gpu_;
    g.target.resize(screen.width(), screen.height());
    RenderFrame frame{world, gui, *context_, g.textures, g.target.width(), g.target.height()};
    if (renderScale_ < 1.0f) {
        auto scaled = [&](int side) {
            return std::max(1,
                            static_cast<int>(std::lround(static_cast<float>(side) * renderScale_)));
        };
        g.scaledScene.resize(scaled(frame.width), scaled(frame.height));
        g.scaledScene.bindForDrawing();
        RenderFrame sceneFrame = frame;
        sceneFrame.width = g.scaledScene.width();
        sceneFrame.height = g.scaledScene.height();
        g.scene.draw(sceneFrame);
        g.scaledScene.resolve();
        int ww = 0;
        int wh = 0;
        context_->drawableSize(ww, wh);
        drawnInWindow_ = ww == frame.width && wh == frame.height;
        if (drawnInWindow_) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, ww, wh);
            g.stretch.draw(g.scaledScene.resolvedTexture());
        } else {
            g.target.upscaleFrom(g.scaledScene);
        }
    } else {
        drawnInWindow_ = false;
        g.target.bindForDrawing();
        g.scene.draw(frame);
        g.target.resolve();
    }
    if (!drawnInWindow_) {
        g.target.bindResolvedForDrawing();
    }
    g.ui.draw(frame);
    g.gui.draw(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::setRenderScale(float scale) {
    scale = std::clamp(std::isfinite(scale) ? scale : 1.0f, kMinRenderScale, 1.0f);
    renderScale_ = scale;
    // A scaled scene is multisampled and depth-tested in its own picture; the full-size one then
    // only takes 2D, which needs neither.
    if (gpu_) {
        gpu_->target.setSamples(scale < 1.0f ? 1 : samples_);
        gpu_->target.setDepth(scale >= 1.0f);
    }
}

void Renderer::startCapture() {
    Gpu& g = *gpu_;
    if (drawnInWindow_) {
        // The picture is in the window (not yet swapped): copied into the target to be read.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.target.resolvedFramebuffer());
        glBlitFramebuffer(0, 0, g.target.width(), g.target.height(), 0, 0, g.target.width(),
                          g.target.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    g.target.startRead();
}

void Renderer::present() {
    if (drawnInWindow_) {
        context_->swap();
    } else {
        context_->present(gpu_->target);
    }
}

void Renderer::capture(RgbaImage& out) {
    startCapture();
    takeCapture(out);
}

bool Renderer::takeCapture(RgbaImage& out) {
    return gpu_->target.finishRead(out);
}

void Renderer::finish() {
    glFinish();
}

} // namespace wb
