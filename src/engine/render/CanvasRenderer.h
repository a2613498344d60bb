#pragma once
// Draws a Canvas2D into the bound render target: one draw call per run of quads that share a
// texture, in order, alpha-blended over what is there, with no depth test. Plain colours go
// through a program of their own that samples nothing. Glyph atlases are
// uploaded as one-channel textures read as white with the coverage as alpha, and uploaded
// again only when their pixels changed. An image drawn no smaller than its texels is sampled
// from its full-size level alone: its smaller levels would take no part in its pixels, and
// looking for them costs a software rasteriser much of what an image's pixel costs.

#include "engine/render/Canvas2D.h"
#include "engine/render/ShaderProgram.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace wb {

class GlContext;
class TextureCache;

class CanvasRenderer {
public:
    CanvasRenderer() = default;
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    bool prepare(const GlContext& context, std::string& error);
    // Draws `canvas` on a picture of `width` x `height` pixels.
    void draw(const Canvas2D& canvas, TextureCache& textures, int width, int height);

private:
    struct AtlasTexture {
        unsigned id = 0;
        std::uint64_t generation = 0;
        std::vector<std::uint8_t> rgba; // the upload's pixels, kept for the next one
    };
    unsigned atlasTexture(GlyphAtlas& atlas);

    ShaderProgram program_;      // tint times a texture
    ShaderProgram solidProgram_; // the tint alone
    int screenUniform_ = -1;
    int textureUniform_ = -1;
    int solidScreenUniform_ = -1;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned fullSizeSampler_ = 0; // bilinear, from the full-size level only
    std::unordered_map<const GlyphAtlas*, AtlasTexture> atlases_;
};

} // namespace wb
