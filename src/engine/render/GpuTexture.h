#pragma once
// A decoded RGBA8 image uploaded as an OpenGL texture. Rows go up in the order they are
// stored (top row first), so texture coordinate v = 0 is the image's top edge, as in glTF.
// A colour image stored in sRGB can be uploaded in an sRGB format, so that sampling it gives
// linear values (filtered and mipmapped in linear light) with no conversion in the shader.

#include <cstdint>
#include <span>

namespace wb {

class Texture2D;

enum class TextureWrap { Clamp, Repeat };

// What a sampler gives of the stored bytes: the bytes as they are (coverage; colours for a pass
// that works in the picture's own sRGB values), or sRGB colours decoded into linear light.
enum class TexelDecode { AsStored, SrgbToLinear };

class GpuTexture {
public:
    GpuTexture() = default;
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;
    GpuTexture(GpuTexture&& other) noexcept;
    GpuTexture& operator=(GpuTexture&& other) noexcept;

    // Uploads `rgba` (width * height * 4 bytes) with mipmaps and trilinear filtering; the alpha
    // channel is linear either way.
    void upload(int width, int height, std::span<const std::uint8_t> rgba,
                TextureWrap wrap = TextureWrap::Clamp, TexelDecode decode = TexelDecode::AsStored);
    void upload(const Texture2D& texture, TextureWrap wrap = TextureWrap::Clamp,
                TexelDecode decode = TexelDecode::AsStored);
    // Binds to texture unit `unit`.
    void bind(int unit) const;

    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned id_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace wb
