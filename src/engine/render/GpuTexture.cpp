/*
 * Owns one GL texture id and fills it from RGBA8 bytes. The id is created by the first upload()
 * and reused by later ones, so bind() gives a usable image only after an upload. Moving hands the
 * id over, and the last holder deletes it, which needs the GL context current.
 */
#include "engine/render/GpuTexture.h"

#include "platform/services/ResourceStore.h"

#include "engine/render/GlApi.h"

#include <utility>

namespace wb {

GpuTexture::~GpuTexture() {
    if (id_ != 0) {
        glDeleteTextures(1, &id_);
    }
}

// The source is left with id 0, so its destructor deletes nothing.
GpuTexture::GpuTexture(GpuTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_) {}

GpuTexture& GpuTexture::operator=(GpuTexture&& other) noexcept {
    // Without this check a self-move would delete the texture and keep its dead id.
    if (this != &other) {
        if (id_ != 0) {
            glDeleteTextures(1, &id_);
        }
        id_ = std::exchange(other.id_, 0);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

void GpuTexture::upload(int width, int height, std::span<const std::uint8_t> rgba, TextureWrap wrap,
                        TexelDecode decode) {
    if (id_ == 0) {
        glGenTextures(1, &id_);
    }
    width_ = width;
    height_ = height;
    // The cast comes first so that the product is computed in std::size_t: 40000 * 40000 * 4 does
    // not fit an int. Surplus bytes are accepted and ignored.
    const bool complete =
        width > 0 && height > 0 && rgba.size() >= static_cast<std::size_t>(width) * height * 4;
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Both formats are in OpenGL 3.3, OpenGL ES 3.0 and WebGL 2, filterable and mipmapped there.
    const GLint format = decode == TexelDecode::SrgbToLinear ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    if (complete) {
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
    } else {
        // A broken image shows as one white texel rather than reading past its pixels.
        const std::uint8_t white[4] = {255, 255, 255, 255};
        // width() and height() then report the white texel, not the size asked for.
        width_ = height_ = 1;
        glTexImage2D(GL_TEXTURE_2D, 0, format, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    }
    // Has to follow the upload of level 0, from which the smaller levels are made.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint mode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void GpuTexture::upload(const Texture2D& texture, TextureWrap wrap, TexelDecode decode) {
    upload(texture.width, texture.height, texture.pixels(), wrap, decode);
}

void GpuTexture::bind(int unit) const {
    // Unit `unit` stays active afterwards, so later glBindTexture calls act on it.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

} // namespace wb
