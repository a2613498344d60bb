#include "engine/window/WindowGoneWatch.h"

#include <SDL2/SDL_syswm.h>

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib.h>
#endif

#include <atomic>
#include <string_view>

namespace wb {

namespace {

#ifdef SDL_VIDEO_DRIVER_X11
// The watched window and what became of it; Xlib's error handler is a plain function.
::Window watched = 0;
Display* watchedDisplay = nullptr;
std::atomic<bool> windowGone{false};
XErrorHandler previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    if (watched != 0 && error->resourceid == watched &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        windowGone = true;
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}
#endif

} // namespace

WindowGoneWatch::WindowGoneWatch(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
    // Only a window of SDL's X11 driver lives on an X server (not one of its offscreen driver).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (window == nullptr || driver == nullptr || std::string_view(driver) != "x11") {
        return;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    watched = info.info.x11.window;
    watchedDisplay = info.info.x11.display;
    windowGone = false;
    previousHandler = XSetErrorHandler(onXError);
    // The window system's own events (its DestroyNotify) come through SDL's queue.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

WindowGoneWatch::~WindowGoneWatch() {
#ifdef SDL_VIDEO_DRIVER_X11
    // Once the window is gone, SDL's own clean-up still names it (its destroy, answered with an
    // error some time later): those errors stay harmless for the rest of the process.
    if (watched != 0 && !windowGone) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
        XSetErrorHandler(previousHandler);
        previousHandler = nullptr;
        watched = 0;
    }
#endif
}

void WindowGoneWatch::handle(const SDL_Event& event) {
#ifdef SDL_VIDEO_DRIVER_X11
    if (event.type == SDL_SYSWMEVENT && watched != 0 && event.syswm.msg != nullptr &&
        event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == watched) {
            windowGone = true;
        }
    }
#else
    (void)event;
#endif
}

void WindowGoneWatch::settle() {
#ifdef SDL_VIDEO_DRIVER_X11
    if (watchedDisplay != nullptr) {
        XSync(watchedDisplay, False);
    }
#endif
}

bool WindowGoneWatch::gone() const {
#ifdef SDL_VIDEO_DRIVER_X11
    return watched != 0 && windowGone;
#else
    return false;
#endif
}

} // namespace wb
