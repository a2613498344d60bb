#include "engine/render/TextureCache.h"

namespace wb {

const GpuTexture& TextureCache::get(const Texture2D& texture, TextureWrap wrap) {
    auto [it, inserted] = textures_.try_emplace(&texture);
    if (inserted) {
        it->second.upload(texture, wrap);
    }
    return it->second;
}

} // namespace wb
