#pragma once
// The running application.

namespace wb {

class Application {
public:
    virtual ~Application() = default;
    // Ends the game after the current frame.
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
};

} // namespace wb
