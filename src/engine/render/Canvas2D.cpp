#include "engine/render/Canvas2D.h"

#include "platform/services/ResourceStore.h"

namespace wb {

namespace {

// Whether a step of one pixel, across or down, crosses more than one texel of `texture` spread
// over the parallelogram `c` (its fourth corner follows from the others): what makes sampling
// take in the smaller levels.
bool minifies(const std::array<Vector2, 4>& c, const Texture2D& texture) {
    const Vector2 across{c[1].x - c[0].x, c[1].y - c[0].y}; // u from 0 to 1
    const Vector2 down{c[3].x - c[0].x, c[3].y - c[0].y};   // v from 0 to 1
    const float det = across.x * down.y - down.x * across.y;
    if (texture.width <= 0 || texture.height <= 0 || det == 0.0f) {
        return true;
    }
    const auto w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    // Texels per pixel step: the texture's size through the inverse of the edges' matrix.
    const Vector2 perX{w * down.y / det, -h * across.y / det};
    const Vector2 perY{-w * down.x / det, h * across.x / det};
    return perX.x * perX.x + perX.y * perX.y > 1.0f || perY.x * perY.x + perY.y * perY.y > 1.0f;
}

} // namespace

void Canvas2D::clear() {
    vertices_.clear();
    runs_.clear();
    transform_ = Matrix4x4::identity();
    identity_ = true;
}

void Canvas2D::setTransform(const Matrix4x4& m) {
    transform_ = m;
    identity_ = m == Matrix4x4::identity();
}

std::array<Vector2, 4> Canvas2D::transformed(const Rect& r) const {
    std::array<Vector2, 4> c = {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y},
                                Vector2{r.x + r.width, r.y + r.height},
                                Vector2{r.x, r.y + r.height}};
    if (!identity_) {
        for (Vector2& p : c) {
            const Vector3 q = transform_.multiplyPoint({p.x, p.y, 0.0f});
            p = {q.x, q.y};
        }
    }
    return c;
}

void Canvas2D::quad(const std::array<Vector2, 4>& c, Vector2 uv0, Vector2 uv1, SrgbColor k,
                    QuadSource source, const Texture2D* texture, GlyphAtlas* atlas) {
    if (runs_.empty() || runs_.back().source != source || runs_.back().texture != texture ||
        runs_.back().atlas != atlas) {
        runs_.push_back({source, texture, atlas, vertices_.size(), 0});
    }
    const Vertex2D tl{c[0].x, c[0].y, uv0.x, uv0.y, k.r, k.g, k.b, k.a};
    const Vertex2D tr{c[1].x, c[1].y, uv1.x, uv0.y, k.r, k.g, k.b, k.a};
    const Vertex2D br{c[2].x, c[2].y, uv1.x, uv1.y, k.r, k.g, k.b, k.a};
    const Vertex2D bl{c[3].x, c[3].y, uv0.x, uv1.y, k.r, k.g, k.b, k.a};
    vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
    runs_.back().vertexCount += 6;
}

void Canvas2D::fill(const Rect& rect, SrgbColor color) {
    fillCorners(transformed(rect), color);
}

void Canvas2D::fillCorners(const std::array<Vector2, 4>& corners, SrgbColor color) {
    if (color.a <= 0.0f) {
        return;
    }
    quad(corners, {0, 0}, {1, 1}, color, QuadSource::Solid, nullptr, nullptr);
}

void Canvas2D::image(const Rect& rect, const Texture2D& texture, SrgbColor tint) {
    imageCorners(transformed(rect), texture, tint);
}

void Canvas2D::imageCorners(const std::array<Vector2, 4>& corners, const Texture2D& texture,
                            SrgbColor tint) {
    quad(corners, {0, 0}, {1, 1}, tint, QuadSource::Texture, &texture, nullptr);
    if (minifies(corners, texture)) {
        runs_.back().minified = true;
    }
}

void Canvas2D::text(GlyphAtlas& atlas, const TextLayout& layout, SrgbColor color) {
    if (color.a <= 0.0f) {
        return;
    }
    for (const GlyphQuad& g : layout.quads()) {
        quad(transformed(g.rect), g.uvMin, g.uvMax, color, QuadSource::Glyphs, nullptr, &atlas);
    }
}

} // namespace wb
