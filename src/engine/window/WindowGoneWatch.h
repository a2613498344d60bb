#pragma once
// Notices when the desktop takes the game's window away instead of asking it to close: a window
// destroyed from outside (`xdotool windowclose`, a crashed window manager) sends no close event,
// and the next drawing on it would be an X protocol error, which by default ends the process
// with exit status 1. Watching, the window's destruction and the errors of drawing on the
// destroyed window are noticed instead, and the game quits as when its window is closed. Errors
// about anything else still end the process as before.
//
// Only X11 windows can be destroyed this way; on other window systems the watch never fires.
// One watch per process (the X error handler is process-wide). Main thread only.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

namespace wb {

class WindowGoneWatch {
public:
    explicit WindowGoneWatch(SDL_Window* window);
    ~WindowGoneWatch();
    WindowGoneWatch(const WindowGoneWatch&) = delete;
    WindowGoneWatch& operator=(const WindowGoneWatch&) = delete;

    // Looks at one event of SDL's queue (the window system's own events arrive among them).
    void handle(const SDL_Event& event);
    // The window no longer exists: nothing may be drawn on it, and the game should quit.
    bool gone() const;
    // After SDL's own destruction of a window that was gone (which names it once more): waits
    // for the window system's answers, so the error comes while it is still caught, before SDL's
    // shutdown puts the process-ending handler back.
    void settle();
};

} // namespace wb
