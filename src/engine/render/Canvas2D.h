#pragma once
// What a 2D pass draws, built on the CPU: tinted quads in GUI space (pixels, origin top-left,
// y down), in draw order, cut into runs that share one texture so the GPU side makes one draw
// call per run. Quads go through the transform set last, so a rotated or scaled GUI draws
// rotated or scaled.
//
// An image whose pixels show it round (see ImageShape) is drawn as a polygon around what shows
// of it, its uniform middle as a plain fill: the same pixels, fewer of them sampled.
//
// Kept between frames: after the first frames of a steady picture nothing is allocated.

#include "engine/render/ImageShape.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/services/Gui.h"

#include <array>
#include <span>
#include <unordered_map>
#include <vector>

namespace wb {

class Texture2D;

// Where a run's colour comes from: the tint alone, an RGBA texture times the tint, or a glyph
// atlas's coverage as alpha times the tint.
enum class QuadSource { Solid, Texture, Glyphs };

struct Vertex2D {
    float x, y;
    float u, v;
    float r, g, b, a;
};

struct QuadRun {
    QuadSource source = QuadSource::Solid;
    const Texture2D* texture = nullptr; // for Texture
    GlyphAtlas* atlas = nullptr;        // for Glyphs
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    // A quad of the run draws its texture smaller than its texels, in some direction: only then
    // do its pixels take in the texture's smaller levels (mipmaps).
    bool minified = false;
};

class Canvas2D {
public:
    void clear();
    // The transform applied to what is added from now on (identity after clear()).
    void setTransform(const Matrix4x4& m);

    void fill(const Rect& rect, SrgbColor color);
    // `texture` stretched over `rect`, times `tint`.
    void image(const Rect& rect, const Texture2D& texture, SrgbColor tint = {1, 1, 1, 1});
    // A quad whose four corners (top-left, top-right, bottom-right, bottom-left) are already
    // in GUI space; the transform is not applied.
    void imageCorners(const std::array<Vector2, 4>& corners, const Texture2D& texture,
                      SrgbColor tint = {1, 1, 1, 1});
    void fillCorners(const std::array<Vector2, 4>& corners, SrgbColor color);
    // The glyph quads of `layout` (laid out with `atlas`), in `color`.
    void text(GlyphAtlas& atlas, const TextLayout& layout, SrgbColor color);

    std::span<const Vertex2D> vertices() const { return vertices_; }
    std::span<const QuadRun> runs() const { return runs_; }

private:
    // The run that what comes next joins: the last one when it draws from the same source.
    QuadRun& runFor(QuadSource source, const Texture2D* texture, GlyphAtlas* atlas);
    void quad(const std::array<Vector2, 4>& corners, Vector2 uvMin, Vector2 uvMax, SrgbColor color,
              QuadSource source, const Texture2D* texture, GlyphAtlas* atlas);
    // Draws the image over the parallelogram `corners` as a polygon around its visible disc;
    // false (nothing added) where its shape does not allow that or gains nothing.
    bool roundImage(const std::array<Vector2, 4>& corners, const Texture2D& texture, SrgbColor tint,
                    float texelsPerPixel);
    std::array<Vector2, 4> transformed(const Rect& rect) const;

    Matrix4x4 transform_;
    bool identity_ = true;
    std::vector<Vertex2D> vertices_;
    std::vector<QuadRun> runs_;
    // Read once per image; resource stores keep every texture for the run, so an address names
    // one image.
    std::unordered_map<const Texture2D*, ImageShape> shapes_;
};

} // namespace wb
