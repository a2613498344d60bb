#pragma once
// An OpenGL context made through SDL2, with or without a display.
//
// Without a window (the default) SDL's "offscreen" video driver is used unless SDL_VIDEODRIVER
// names another, so a machine with no display renders through Mesa's software OpenGL. With a
// window the desktop's driver opens a visible, resizable window and present() shows finished
// pictures in it, scaled to fit and letterboxed.
//
// The context is OpenGL 3.3 core, or OpenGL ES 3.0 when asked (phones). Everything drawn through
// it keeps to what both have: shaders are written without a #version line and get
// shaderHeader() in front, which is the only place that differs between the two.

#include <memory>
#include <string>

struct SDL_Window;

namespace wb {

class RenderTarget;

struct GlContextOptions {
    bool window = false; // a visible, resizable desktop window
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "wildbeast";
    // OpenGL ES 3.0 instead of desktop OpenGL 3.3 core: what phones have (and the default
    // there, and in the browser: WebGL 2). The same renderer runs on both.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(WB_GLES)
    bool gles = true;
#else
    bool gles = false;
#endif
};

class GlContext {
public:
    // The context, current on the calling thread; none with `error` set when SDL or OpenGL
    // cannot give one.
    static std::unique_ptr<GlContext> create(const GlContextOptions& options, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool hasWindow() const { return visible_; }
    // The SDL window behind the context (hidden 1x1 without a window): for event handling.
    SDL_Window* window() const { return window_; }
    // The window's drawable size in pixels (0x0 without a window).
    void drawableSize(int& width, int& height) const;
    // The most samples a multisampled render target may have here (1: none).
    int maxSamples() const { return maxSamples_; }
    // "#version 330 core" on the desktop, "#version 300 es" with default precisions on ES.
    bool isGles() const { return gles_; }
    const std::string& shaderHeader() const { return shaderHeader_; }
    // The GL_RENDERER and GL_VERSION strings, for logs.
    const std::string& description() const { return description_; }

    // Shows `picture` in the window, scaled to fit with its aspect kept (black bars), and swaps.
    // Does nothing without a window.
    void present(const RenderTarget& picture);
    // Shows what was drawn into the window's own framebuffer as it is (nothing without one).
    void swap();

private:
    GlContext() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    bool visible_ = false;
    bool videoInitialised_ = false;
    bool gles_ = false;
    int maxSamples_ = 1;
    std::string shaderHeader_;
    std::string description_;
};

} // namespace wb
