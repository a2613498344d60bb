#pragma once
// Packaged resources, loaded by path without extension ("100percent/flags/DE").

#include "platform/services/Gui.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

// Base of every loaded asset; `name` is the last segment of its path ("DE").
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
    std::string path;
};

// A 2D texture: pixel size, and RGBA8 pixels kept for a renderer.
class Texture2D : public Asset {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A GUI text style stored as an asset (the density-matched label and field styles).
class StyleAsset : public Asset {
public:
    GuiStyle style;
};

class ResourceStore {
public:
    virtual ~ResourceStore() = default;
    // The asset at `path`, of whatever kind it is; none when missing, unreadable, or when the
    // path tries to leave the asset root.
    virtual std::shared_ptr<const Asset> loadAsset(std::string_view path) = 0;

    // The asset at `path` when it is a T; none otherwise.
    template <class T> std::shared_ptr<const T> load(std::string_view path) {
        return std::dynamic_pointer_cast<const T>(loadAsset(path));
    }
};

} // namespace wb
