#include "engine/render/CanvasRenderer.h"

#include "engine/render/GlContext.h"
#include "engine/render/TextureCache.h"

#include "engine/render/GlApi.h"

#include <cstddef>

namespace wb {

namespace {

// A quad's corners share its colour, so the colour is not interpolated (flat), and nothing
// drawn in 2D has depth, so its texture coordinates need no perspective (SCREEN_LINEAR, where
// the shading language has it): both spare a software rasteriser work in every pixel.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec4 uScreen; // width and height in x and y
SCREEN_LINEAR out vec2 vUv;
flat out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    // GUI space has its origin at the top-left and y going down.
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
SCREEN_LINEAR in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Plain colours: no texture to sample, which costs a software rasteriser about two thirds of
// a textured pixel.
constexpr const char* kSolidFragment = R"(
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

} // namespace

CanvasRenderer::~CanvasRenderer() {
    for (auto& [atlas, texture] : atlases_) {
        glDeleteTextures(1, &texture.id);
    }
    if (fullSizeSampler_ != 0) {
        glDeleteSamplers(1, &fullSizeSampler_);
    }
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
    if (vertexArray_ != 0) {
        glDeleteVertexArrays(1, &vertexArray_);
    }
}

bool CanvasRenderer::prepare(const GlContext& context, std::string& error) {
    // OpenGL ES 3.0 has no noperspective; there the coordinates are interpolated as usual.
    const std::string header =
        context.shaderHeader() +
        (context.isGles() ? "#define SCREEN_LINEAR\n" : "#define SCREEN_LINEAR noperspective\n");
    if (!program_.build(header, kVertex, kFragment, error)) {
        return false;
    }
    screenUniform_ = program_.uniform("uScreen");
    textureUniform_ = program_.uniform("uTexture");
    if (!solidProgram_.build(header, kVertex, kSolidFragment, error)) {
        return false;
    }
    solidScreenUniform_ = solidProgram_.uniform("uScreen");

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, r)));
    glBindVertexArray(0);

    // Images of the 2D passes are clamped at their edges (TextureWrap::Clamp).
    glGenSamplers(1, &fullSizeSampler_);
    glSamplerParameteri(fullSizeSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(fullSizeSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(fullSizeSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(fullSizeSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Leaves the atlas's texture bound to the active unit, which draw() relies on: it ignores the
// returned id.
unsigned CanvasRenderer::atlasTexture(GlyphAtlas& atlas) {
    AtlasTexture& t = atlases_[&atlas];
    if (t.id == 0) {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, t.id);
    }
    // An atlas whose generation has not moved since its last upload costs a bind alone.
    if (t.generation != atlas.generation()) {
        // Coverage becomes white with that alpha. Spelled out as RGBA rather than swizzled
        // from one channel, which WebGL 2 cannot do: the same pixels on every context.
        const auto& coverage = atlas.pixels();
        // One coverage byte becomes four: 128 turns into 255, 255, 255, 128.
        t.rgba.resize(coverage.size() * 4);
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            t.rgba[i * 4 + 0] = 255;
            t.rgba[i * 4 + 1] = 255;
            t.rgba[i * 4 + 2] = 255;
            t.rgba[i * 4 + 3] = coverage[i];
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Specifies the whole level anew, so an atlas that changed size needs no separate path.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t.rgba.data());
        t.generation = atlas.generation();
    }
    return t.id;
}

void CanvasRenderer::draw(const Canvas2D& canvas, TextureCache& textures, int width, int height) {
    if (canvas.runs().empty() || width <= 0 || height <= 0) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha in; the picture keeps an opaque alpha channel.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    solidProgram_.use();
    ShaderProgram::set(solidScreenUniform_, w, h, 0.0f, 0.0f);
    program_.use();
    ShaderProgram::set(screenUniform_, w, h, 0.0f, 0.0f);
    ShaderProgram::set(textureUniform_, 0);
    bool solid = false; // which program is in use
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto vertices = canvas.vertices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    unsigned sampler = 0; // the texture's own sampling
    for (const QuadRun& run : canvas.runs()) {
        if ((run.source == QuadSource::Solid) != solid) {
            solid = !solid;
            (solid ? solidProgram_ : program_).use();
        }
        const unsigned wanted =
            run.source == QuadSource::Texture && !run.minified ? fullSizeSampler_ : 0;
        if (wanted != sampler) {
            glBindSampler(0, wanted);
            sampler = wanted;
        }
        switch (run.source) {
        case QuadSource::Solid:
            break;
        case QuadSource::Texture:
            // Tints and blending work in the picture's sRGB values, so images are sampled as
            // stored: no decode here and no encode after it.
            textures.get(*run.texture, TextureWrap::Clamp, TexelDecode::AsStored).bind(0);
            break;
        case QuadSource::Glyphs:
            atlasTexture(*run.atlas);
            break;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex),
                     static_cast<GLsizei>(run.vertexCount));
    }
    if (sampler != 0) {
        glBindSampler(0, 0);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace wb
