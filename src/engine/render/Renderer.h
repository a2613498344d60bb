#pragma once
// Draws whole frames of a world into an offscreen picture of the screen's size:
//   1. the 3D scene from the main camera (ScenePass), multisampled, then resolved;
//   2. the retained UI over it (a CanvasPass over a UiPainter);
//   3. the immediate-mode GUI's draw list on top (a CanvasPass over a GuiPainter).
// The 2D passes draw on the resolved picture: their quads are axis-aligned or textured with
// smooth edges of their own, so multisampling them would cost without showing.
//
// At a render scale below 1 the scene is drawn into a smaller picture (that fraction of the
// screen's pixels along each side) and stretched, filtered linearly, over the full-size one
// before the 2D passes, which stay at the screen's resolution: a phone's fill rate goes to the
// 3D pixels, where the loss shows least, while text stays sharp. When the window's drawable is
// the screen's size, the scaled scene is stretched straight into the window (StretchPass) and
// the 2D passes draw there too: a full-size copy of the picture into the window at every frame is
// what a software GPU spends most on at a phone's size (a browser at device pixel ratio 2.625). The
// picture can then be read back (screenshots, tests) or shown in the context's window.
//
// Nothing here runs unless a picture is asked for: a headless run without screenshots makes
// no renderer and never starts SDL.
//
// A context that is lost (a browser takes WebGL back) loses every GPU object with it: the
// renderer then lets go of all of them (dropGpuObjects) and, once the context is back, makes
// them again (remakeGpuObjects); the textures and models are uploaded again as they are drawn.

#include "engine/render/CanvasPass.h"
#include "engine/render/GlContext.h"
#include "engine/render/GuiPainter.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/ScenePass.h"
#include "engine/render/StretchPass.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiPainter.h"

#include <memory>
#include <string>

namespace wb {

class RecordingGui;
class World;

class Renderer {
public:
    // A renderer on a new context; none with `error` set when there is no OpenGL to be had.
    static std::unique_ptr<Renderer> create(const GlContextOptions& options, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Reads the fonts the world's text is drawn with, so that a font that cannot be read is told
    // before the first frame; false with `error` naming the file. Without this call the fonts
    // are read at the first text, and a text without a font is not drawn.
    bool loadFonts(World& world, std::string& error) {
        return gpu_->ui.loadFonts(world, error) && gpu_->gui.loadFonts(world, error);
    }
    // Draws the frame the world is in now (call after its GUI events); `gui` is the GUI whose
    // recorded draws go on top, or none.
    void drawFrame(World& world, const RecordingGui* gui);
    // The last drawn picture, read back at once.
    void capture(RgbaImage& out);
    // The same in two halves: start reading the last drawn picture back (the call does not
    // wait for it), then, later — after other frames have been drawn, say — take it. false
    // when no capture was started.
    void startCapture();
    bool takeCapture(RgbaImage& out);
    // Samples per pixel of the pictures (1: no multisampling; 4 by default where the context
    // has it). Multisampling smooths edges; on a software renderer it costs two to three times
    // the drawing time.
    void setSamples(int samples) {
        samples_ = samples;
        gpu_->target.setSamples(renderScale_ < 1.0f ? 1 : samples);
        gpu_->scaledScene.setSamples(samples);
    }
    // The fraction of the screen's pixels per side the scene is drawn at, clamped to
    // [kMinRenderScale, 1]; 1 (the default) draws it straight into the picture.
    void setRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    static constexpr float kMinRenderScale = 0.5f;
    // Waits until the GPU has drawn everything asked of it (for timing).
    void finish();
    // Shows the last drawn picture in the context's window (nothing without one).
    void present();

    // The context was lost: every GPU object is let go (deleting them is a no-op then), and
    // nothing may be drawn until remakeGpuObjects.
    void dropGpuObjects();
    // The context is back: the programs and the picture are made again (the fonts are read
    // again at the first text); false with `error` set when they cannot be.
    bool remakeGpuObjects(std::string& error);

    GlContext& context() { return *context_; }
    const RenderTarget& target() const { return gpu_->target; }
    ScenePass& scenePass() { return gpu_->scene; }
    CanvasPass<UiPainter>& uiPass() { return gpu_->ui; }
    CanvasPass<GuiPainter>& guiPass() { return gpu_->gui; }
    TextureCache& textures() { return gpu_->textures; }

private:
    // Everything that holds GPU objects of the context.
    struct Gpu {
        explicit Gpu(int samples) : target(samples), scaledScene(samples) {}
        bool prepare(const GlContext& context, std::string& error);
        RenderTarget target;
        RenderTarget scaledScene; // made at the first frame drawn at a scale below 1
        TextureCache textures;
        ScenePass scene;
        CanvasPass<UiPainter> ui;
        CanvasPass<GuiPainter> gui;
        StretchPass stretch; // the scaled scene into the window
    };

    explicit Renderer(std::unique_ptr<GlContext> context);

    std::unique_ptr<GlContext> context_;
    int samples_;
    float renderScale_ = 1.0f;
    bool drawnInWindow_ = false; // the last frame went straight into the window's framebuffer
    std::unique_ptr<Gpu> gpu_;
};

} // namespace wb
