#include "engine/render/Canvas2D.h"

#include "platform/services/ResourceStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wb {

namespace {

// The most texels of `texture` spread over the parallelogram `c` (its fourth corner follows
// from the others) that a step of one pixel, across or down, crosses: above 1 the image is
// drawn smaller than its texels and sampling takes in its smaller levels. Infinite for a
// parallelogram flattened to nothing.
float texelsPerPixel(const std::array<Vector2, 4>& c, const Texture2D& texture) {
    const Vector2 across{c[1].x - c[0].x, c[1].y - c[0].y}; // u from 0 to 1
    const Vector2 down{c[3].x - c[0].x, c[3].y - c[0].y};   // v from 0 to 1
    const float det = across.x * down.y - down.x * across.y;
    if (texture.width <= 0 || texture.height <= 0 || det == 0.0f) {
        return std::numeric_limits<float>::infinity();
    }
    const auto w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    // Texels per pixel step: the texture's size through the inverse of the edges' matrix.
    const Vector2 perX{w * down.y / det, -h * across.y / det};
    const Vector2 perY{-w * down.x / det, h * across.x / det};
    return std::sqrt(
        std::max(perX.x * perX.x + perX.y * perX.y, perY.x * perY.x + perY.y * perY.y));
}

float length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// How far a sample reaches, in texels, past the point it is taken at: bilinear filtering
// reads the four texels around it, within one texel each way (1.5 holds the diagonal). Drawn
// smaller, sampling also blends a smaller level whose texels each stand for 2^k of them; the
// rasteriser's estimate of the level may run up to half a level above the true one.
float sampleReach(float texelsPerPixel) {
    if (texelsPerPixel <= 1.0f) {
        return 1.5f;
    }
    const float deepest = std::floor(std::log2(texelsPerPixel * 1.4143f)) + 1.0f;
    return 1.5f * 1.4143f * std::exp2(deepest) + 0.25f;
}

constexpr float kPi = 3.14159265358979f;
// A round image's polygons stray at most this many pixels from its circles.
constexpr float kOutlineTolerance = 1.5f;
constexpr int kMinSides = 8;
constexpr int kMaxSides = 32;
// Below this share of the outline's radius a uniform middle is not worth a run of its own.
constexpr float kLeastMiddle = 0.25f;
// What a sampled pixel costs a software rasteriser over a plain one.
constexpr float kSampledCost = 3.0f;
// A round image is drawn as polygons only where that costs less than this share of the quad.
constexpr float kLeastGain = 0.9f;

} // namespace

void Canvas2D::clear() {
    vertices_.clear();
    runs_.clear();
    transform_ = Matrix4x4::identity();
    identity_ = true;
}

void Canvas2D::setTransform(const Matrix4x4& m) {
    transform_ = m;
    // An exact comparison: the flag lets transformed() skip four matrix products.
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

QuadRun& Canvas2D::runFor(QuadSource source, const Texture2D* texture, GlyphAtlas* atlas) {
    if (runs_.empty() || runs_.back().source != source || runs_.back().texture != texture ||
        runs_.back().atlas != atlas) {
        runs_.push_back({source, texture, atlas, vertices_.size(), 0});
    }
    return runs_.back();
}

void Canvas2D::quad(const std::array<Vector2, 4>& c, Vector2 uv0, Vector2 uv1, SrgbColor k,
                    QuadSource source, const Texture2D* texture, GlyphAtlas* atlas) {
    runFor(source, texture, atlas);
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
    const float texels = texelsPerPixel(corners, texture);
    if (roundImage(corners, texture, tint, texels)) {
        return;
    }
    quad(corners, {0, 0}, {1, 1}, tint, QuadSource::Texture, &texture, nullptr);
    if (!(texels <= 1.0f)) {
        runs_.back().minified = true;
    }
}

bool Canvas2D::roundImage(const std::array<Vector2, 4>& c, const Texture2D& texture, SrgbColor tint,
                          float texels) {
    if (!std::isfinite(texels)) {
        return false;
    }
    const Vector2 across = c[1] - c[0], down = c[3] - c[0];
    // Only a parallelogram maps its texels the same way on both of its triangles, as on the
    // polygon's.
    const Vector2 skew = c[2] - c[1] - down;
    if (std::fabs(skew.x) + std::fabs(skew.y) > 1e-3f * (length(across) + length(down))) {
        return false;
    }
    ImageShape& shape = shapes_[&texture];
    if (shape.pixels == nullptr || shape.pixels != texture.pixels().data()) {
        shape = ImageShape::of(texture);
    }
    if (!shape.known) {
        return false;
    }
    const auto w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    const float reach = sampleReach(texels);
    const float pixelsPerTexel = std::max(length(across) / w, length(down) / h);
    // As few sides as keep the polygon within the tolerance of its circle, in pixels.
    const float outerPixels = (shape.clearBeyond + reach) * pixelsPerTexel;
    int sides = kMaxSides;
    if (outerPixels > kOutlineTolerance) {
        const float step = 2.0f * std::acos(1.0f - kOutlineTolerance / outerPixels);
        sides = std::clamp(static_cast<int>(std::ceil(2.0f * kPi / step)), kMinSides, kMaxSides);
    }
    const float half = kPi / static_cast<float>(sides);
    // The outer polygon's sides touch the circle beyond which nothing shows.
    const float outer = (shape.clearBeyond + reach) / std::cos(half);
    if (outer > 0.5f * std::min(w, h) && !shape.clearBorder) {
        return false; // it would sample past the edge, where the image shows
    }
    // The inner polygon's corners lie where every sample of the two triangles beside them, each
    // from the centre to a side, is uniform: within the nearest texel that is not, in their
    // slice of the circle and as far either side as a sample reaches there.
    std::array<float, kMaxSides + 1> inner{}; // by corner; the last repeats the first
    const float slice = 2.0f * kPi / ImageShape::kAngles;
    const float spread = std::asin(std::min(1.0f, reach / std::max(shape.uniformWithin, reach)));
    const float most = 0.9f * outer * std::cos(half);
    float least = most, area = 0.0f;
    std::array<float, kMaxSides> sector{}; // of the triangle from corner i to corner i + 1
    for (int i = 0; i < sides; ++i) {
        const float middle = static_cast<float>(i + 1) * 2.0f * half; // its angle
        const float from = middle - half - spread + kPi, to = middle + half + spread + kPi;
        float r = most + reach;
        for (int k = static_cast<int>(std::floor(from / slice)),
                 last = static_cast<int>(std::floor(to / slice));
             k <= last; ++k) {
            const int at = ((k % ImageShape::kAngles) + ImageShape::kAngles) % ImageShape::kAngles;
            r = std::min(r, shape.uniformWithinAt[at]);
        }
        sector[i] = r - reach;
    }
    for (int i = 0; i < sides; ++i) {
        inner[i] = std::min(sector[i], sector[(i + sides - 1) % sides]);
        least = std::min(least, inner[i]);
    }
    if (least < kLeastMiddle * outer) {
        inner.fill(0.0f);
        least = 0.0f;
    }
    inner[sides] = inner[0];
    for (int i = 0; i < sides; ++i) {
        area += 0.5f * std::sin(2.0f * half) * inner[i] * inner[i + 1];
    }
    const float outerArea =
        0.5f * static_cast<float>(sides) * std::sin(2.0f * half) * outer * outer;
    const float cost = kSampledCost * (outerArea - area) + area;
    if (cost > kLeastGain * kSampledCost * w * h) {
        return false;
    }

    // Texel space to the picture: the image's square is the parallelogram. Each corner is
    // worked out once, so the triangles on either side of an edge meet on the same points.
    const auto place = [&](float radius, int i, SrgbColor k) {
        const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * half;
        const float u = (0.5f * w + radius * std::cos(angle)) / w;
        const float v = (0.5f * h + radius * std::sin(angle)) / h;
        return Vertex2D{c[0].x + across.x * u + down.x * v,
                        c[0].y + across.y * u + down.y * v,
                        u,
                        v,
                        k.r,
                        k.g,
                        k.b,
                        k.a};
    };
    std::array<Vertex2D, kMaxSides> out, in;
    for (int i = 0; i < sides; ++i) {
        out[i] = place(outer, i, tint);
        in[i] = place(inner[i], i, tint);
    }
    QuadRun& ring = runFor(QuadSource::Texture, &texture, nullptr);
    if (!(texels <= 1.0f)) {
        ring.minified = true;
    }
    const std::size_t start = vertices_.size();
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        if (least > 0.0f) {
            vertices_.insert(vertices_.end(), {out[i], out[j], in[j], out[i], in[j], in[i]});
        } else if (i > 0 && j > 0) {
            vertices_.insert(vertices_.end(), {out[0], out[i], out[j]});
        }
    }
    ring.vertexCount += vertices_.size() - start;
    if (least <= 0.0f) {
        return true;
    }
    // The middle: every sample there is the uniform texel times the tint.
    const auto& u = shape.uniform;
    const SrgbColor k{
        static_cast<float>(u[0]) / 255.0f * tint.r, static_cast<float>(u[1]) / 255.0f * tint.g,
        static_cast<float>(u[2]) / 255.0f * tint.b, static_cast<float>(u[3]) / 255.0f * tint.a};
    if (k.a <= 0.0f) {
        return true;
    }
    for (int i = 0; i < sides; ++i) {
        in[i].r = k.r, in[i].g = k.g, in[i].b = k.b, in[i].a = k.a;
    }
    // A fan from the centre, as the corners need not make a convex polygon.
    Vertex2D centre = place(0.0f, 0, k);
    QuadRun& middle = runFor(QuadSource::Solid, nullptr, nullptr);
    const std::size_t first = vertices_.size();
    for (int i = 0; i < sides; ++i) {
        vertices_.insert(vertices_.end(), {centre, in[i], in[(i + 1) % sides]});
    }
    middle.vertexCount += vertices_.size() - first;
    return true;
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
