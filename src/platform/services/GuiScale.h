#pragma once
// The density level of a scene's scaled GUI, for what the engine draws over the game (the
// on-screen controls): how many screen pixels one reference unit takes, and the folder of the
// density-matched images. The scene's screen controller provides it.

#include <string>

namespace wb {

class GuiScale {
public:
    virtual ~GuiScale() = default;
    virtual float ScaleFactor() const = 0;
    virtual const std::string& ResourcePath() const = 0;
};

} // namespace wb
