#pragma once
// Packaged resources, loaded by path without extension ("100percent/flags/DE").

#include "platform/services/Gui.h"

#include <cstdint>
#include <functional>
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

// A 2D texture: pixel size, and RGBA8 pixels kept for a renderer. A store may hand it out with
// its size known and its pixels still encoded: they are decoded by the first call to pixels(),
// so a picture nothing draws (a headless run, a scene's unused image) costs no decoding.
class Texture2D : public Asset {
public:
    int width = 0;
    int height = 0;
    // Set directly by code that makes pixels; read through pixels().
    std::vector<std::uint8_t> rgba;

    // The pixels, rows from the top down, decoded now if they were not yet; empty when the
    // encoded picture turns out broken.
    const std::vector<std::uint8_t>& pixels() const {
        if (decode_) {
            auto decode = std::move(decode_);
            decode_ = nullptr;
            decode(const_cast<Texture2D&>(*this).rgba);
        }
        return rgba;
    }
    // Makes the pixels later: `decode` fills them on the first call to pixels().
    void decodeLater(std::function<void(std::vector<std::uint8_t>&)> decode) {
        decode_ = std::move(decode);
    }
    bool decoded() const { return !decode_; }

private:
    mutable std::function<void(std::vector<std::uint8_t>&)> decode_;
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
