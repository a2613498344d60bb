#include "engine/render/GlContext.h"

#include "engine/render/RenderTarget.h"
#include "engine/window/Letterbox.h"

#include "engine/render/GlApi.h"
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace wb {

namespace {

// Mesa unloads its driver whenever the last context goes and loads it again with the next one;
// each unload strands what the driver keeps in its own globals (a leak per load, which the
// sanitizer build reports from code it can no longer name). The driver's libraries are kept
// loaded for the life of the process instead.
void keepDriverLoaded() {
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (name != nullptr &&
                (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
                 std::strstr(name, "libEGL_mesa") || std::strstr(name, "libGLX_mesa"))) {
                // RTLD_NOLOAD: only a library already loaded; RTLD_NODELETE: never unload it.
                if (void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) {
                    dlclose(handle);
                }
            }
            return 0;
        },
        nullptr);
#endif
}

} // namespace

std::unique_ptr<GlContext> GlContext::create(const GlContextOptions& options, std::string& error) {
    std::unique_ptr<GlContext> gl(new GlContext());
    if (!options.window) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver == nullptr || *driver == '\0') {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    gl->videoInitialised_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // pictures are drawn into render targets
    Uint32 flags = SDL_WINDOW_OPENGL;
    int w = 1;
    int h = 1;
    if (options.window) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
        w = std::max(1, options.windowWidth);
        h = std::max(1, options.windowHeight);
    } else {
        flags |= SDL_WINDOW_HIDDEN;
    }
    gl->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                   SDL_WINDOWPOS_UNDEFINED, w, h, flags);
    if (gl->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    gl->context_ = SDL_GL_CreateContext(gl->window_);
    if (gl->context_ == nullptr) {
        error = std::string(options.gles ? "cannot create an OpenGL ES 3.0 context: "
                                         : "cannot create an OpenGL 3.3 core context: ") +
                SDL_GetError();
        return nullptr;
    }
    keepDriverLoaded();
    gl->visible_ = options.window;
    if (gl->visible_) {
        SDL_GL_SetSwapInterval(1);
    }
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    gl->maxSamples_ = std::max(1, static_cast<int>(samples));
    gl->gles_ = options.gles;
    gl->shaderHeader_ = options.gles
                            ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                            : "#version 330 core\n";
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    gl->description_ = text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
    return gl;
}

GlContext::~GlContext() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GlContext::drawableSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (visible_) {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }
}

void GlContext::present(const RenderTarget& picture) {
    if (!visible_) {
        return;
    }
    int ww = 0;
    int wh = 0;
    drawableSize(ww, wh);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, ww, wh);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (ww > 0 && wh > 0 && picture.width() > 0 && picture.height() > 0) {
        // The largest rectangle of the picture's aspect that fits, centred: the same rule that
        // maps pointer positions back (Letterbox), rounded to whole pixels. GL counts rows
        // from the bottom, the letterbox from the top; centred, both give the same bars.
        const Letterbox box = Letterbox::fit(picture.width(), picture.height(),
                                             static_cast<float>(ww), static_cast<float>(wh));
        const int x0 = static_cast<int>(std::lround(box.x));
        const int y0 = static_cast<int>(std::lround(box.y));
        const int x1 = static_cast<int>(std::lround(box.x + box.width));
        const int y1 = static_cast<int>(std::lround(box.y + box.height));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.resolvedFramebuffer());
        glBlitFramebuffer(0, 0, picture.width(), picture.height(), x0, wh - y1, x1, wh - y0,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    SDL_GL_SwapWindow(window_);
}

void GlContext::swap() {
    if (visible_) {
        SDL_GL_SwapWindow(window_);
    }
}

} // namespace wb
