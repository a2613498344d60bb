#pragma once
// An offscreen picture of a given size: a multisampled colour and depth buffer to draw into
// (when the context has multisampling), resolved into a plain RGBA8 texture that can be read
// back, shown in a window or sampled.

#include <cstdint>
#include <vector>

namespace wb {

class RenderTarget {
public:
    // `samples` is clamped to what the context offers; 1 draws straight into the texture.
    explicit RenderTarget(int samples = 4);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Asks for another sample count (clamped as above); takes effect with the next resize().
    void setSamples(int samples);
    // Sets the size; the buffers are made again only when it or the sample count changes.
    void resize(int width, int height);
    // Makes this the draw target with a viewport over all of it.
    void bindForDrawing();
    // Copies the drawn picture into the resolved texture (a no-op without multisampling).
    void resolve();
    // The resolved picture as 8-bit RGBA, rows from the top down.
    void readRgba(std::vector<std::uint8_t>& out) const;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    unsigned resolvedFramebuffer() const { return resolvedFbo_; }
    unsigned resolvedTexture() const { return resolvedTexture_; }

private:
    void release();

    int requestedSamples_;
    int samples_ = 1;
    int width_ = 0;
    int height_ = 0;
    unsigned drawFbo_ = 0;
    unsigned colourBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    unsigned resolvedFbo_ = 0;
    unsigned resolvedTexture_ = 0;
};

} // namespace wb
