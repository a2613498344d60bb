#pragma once
// GPU copies of the engine's decoded textures, uploaded on first use and kept while the
// renderer lives. Keyed by the texture's address and how it is sampled: resource stores keep
// every loaded texture for the whole run, so an address names one image, and an image that is
// drawn both in linear light (a model's) and as stored (a 2D pass's) has one copy of each kind.

#include "engine/render/GpuTexture.h"

#include <unordered_map>

namespace wb {

class TextureCache {
public:
    const GpuTexture& get(const Texture2D& texture, TextureWrap wrap = TextureWrap::Clamp,
                          TexelDecode decode = TexelDecode::AsStored);
    void clear() {
        for (auto& textures : textures_) {
            textures.clear();
        }
    }

private:
    // By TexelDecode.
    std::unordered_map<const Texture2D*, GpuTexture> textures_[2];
};

} // namespace wb
