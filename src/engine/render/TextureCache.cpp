#include "engine/render/TextureCache.h"

namespace wb {

const GpuTexture& TextureCache::get(const Texture2D& texture, TextureWrap wrap,
                                    TexelDecode decode) {
    auto [it, inserted] = textures_[static_cast<int>(decode)].try_emplace(&texture);
    if (inserted) {
        it->second.upload(texture, wrap, decode);
    }
    return it->second;
}

} // namespace wb
