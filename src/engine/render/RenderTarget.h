#pragma once
// An offscreen picture of a given size: a multisampled colour and depth buffer to draw into
// (when the context has multisampling), resolved into a plain RGBA8 texture that can be drawn
// on in 2D, read back, shown in a window or sampled. A picture the 3D scene is never drawn into
// (only stretched over it, then drawn on in 2D) can do without the depth buffer. Reading back goes
// through a pixel buffer: startRead() asks for the copy and returns at once, finishRead() waits for
// it.

#include "engine/render/RgbaImage.h"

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
    // Whether the picture has a depth buffer (it has by default); takes effect with the next
    // resize().
    void setDepth(bool depth);
    // Sets the size; the buffers are made again only when it or the sample count changes.
    void resize(int width, int height);
    // Makes this the draw target with a viewport over all of it.
    void bindForDrawing();
    // Copies the drawn picture into the resolved texture (a no-op without multisampling).
    void resolve();
    // Makes the resolved picture the draw target (no depth buffer), for what is drawn in 2D.
    void bindResolvedForDrawing();
    // Stretches `source`'s resolved picture over all of this one's, filtered linearly (a scene
    // drawn at a render scale below 1 into the full-size picture).
    void upscaleFrom(const RenderTarget& source);
    // Starts copying the resolved picture into the pixel buffer; what is drawn afterwards does
    // not change what finishRead() gives.
    void startRead();
    // The picture of the last startRead() as 8-bit RGBA, rows from the top down; false when no
    // read was started since the last finishRead().
    bool finishRead(RgbaImage& out);

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    bool hasDepth() const { return depthBuffer_ != 0; }
    unsigned resolvedFramebuffer() const { return resolvedFbo_; }
    unsigned resolvedTexture() const { return resolvedTexture_; }

private:
    void release();

    int requestedSamples_;
    int samples_ = 1;
    bool depth_ = true;
    int width_ = 0;
    int height_ = 0;
    unsigned drawFbo_ = 0;
    unsigned colourBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    unsigned resolvedFbo_ = 0;
    unsigned resolvedTexture_ = 0;
    unsigned pixelBuffer_ = 0;
    long long pixelBufferBytes_ = 0;
    // The size of the picture in the pixel buffer, while a read is under way.
    int readWidth_ = 0;
    int readHeight_ = 0;
    bool reading_ = false;
};

} // namespace wb
