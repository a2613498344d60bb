#pragma once
// GPU copies of the engine's decoded textures, uploaded on first use and kept while the
// renderer lives. Keyed by the texture's address: resource stores keep every loaded texture
// for the whole run, so an address names one image.

#include "engine/render/GpuTexture.h"

#include <unordered_map>

namespace wb {

class TextureCache {
public:
    const GpuTexture& get(const Texture2D& texture, TextureWrap wrap = TextureWrap::Clamp);
    void clear() { textures_.clear(); }

private:
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
};

} // namespace wb
