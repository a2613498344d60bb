#pragma once
// The per-frame trace: one JSON line per frame with every root object of the loaded scenes
// (world position, local Euler angles, and the animation parameters where there are some).

#include "engine/World.h"

#include <cstdio>
#include <string>

namespace wb {

class Trace {
public:
    // Opens `path` for writing; false when it can't.
    bool open(const std::string& path);
    ~Trace();
    // Writes the line of the frame that just ran.
    void write(World& world);
    // The line for the frame that just ran, without the newline.
    static std::string line(World& world);

private:
    std::FILE* file_ = nullptr;
};

} // namespace wb
