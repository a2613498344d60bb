#include "engine/render/RenderTarget.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstring>

namespace wb {

// The context's own limit is applied in resize(), so this makes no OpenGL call.
RenderTarget::RenderTarget(int samples) : requestedSamples_(std::max(1, samples)) {}

RenderTarget::~RenderTarget() {
    release();
    if (pixelBuffer_ != 0) {
        glDeleteBuffers(1, &pixelBuffer_);
    }
}

void RenderTarget::release() {
    // With one sample both names are the same framebuffer, which is then deleted once, below.
    if (drawFbo_ != 0 && drawFbo_ != resolvedFbo_) {
        glDeleteFramebuffers(1, &drawFbo_);
    }
    if (resolvedFbo_ != 0) {
        glDeleteFramebuffers(1, &resolvedFbo_);
    }
    if (colourBuffer_ != 0) {
        glDeleteRenderbuffers(1, &colourBuffer_);
    }
    if (depthBuffer_ != 0) {
        glDeleteRenderbuffers(1, &depthBuffer_);
    }
    if (resolvedTexture_ != 0) {
        glDeleteTextures(1, &resolvedTexture_);
    }
    // Zeroed handles let release() run again harmlessly, and a zero resolvedFbo_ tells resize() to
    // rebuild even at an unchanged size.
    drawFbo_ = colourBuffer_ = depthBuffer_ = resolvedFbo_ = resolvedTexture_ = 0;
}

void RenderTarget::setSamples(int samples) {
    samples = std::max(1, samples);
    if (samples != requestedSamples_) {
        requestedSamples_ = samples;
        // Dropping the buffers is what makes the next resize() rebuild them at the same size;
        // until then there is nothing here to draw into or read from.
        release();
    }
}

void RenderTarget::setDepth(bool depth) {
    if (depth != depth_) {
        depth_ = depth;
        release();
    }
}

void RenderTarget::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_ && resolvedFbo_ != 0) {
        return;
    }
    release();
    width_ = width;
    height_ = height;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(requestedSamples_, 1, std::max(1, static_cast<int>(maxSamples)));

    glGenTextures(1, &resolvedTexture_);
    glBindTexture(GL_TEXTURE_2D, resolvedTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &resolvedFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedTexture_,
                           0);

    if (samples_ > 1) {
        glGenRenderbuffers(1, &colourBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colourBuffer_);
    } else {
        drawFbo_ = resolvedFbo_;
    }
    if (depth_) {
        // Depth alone: nothing draws with a stencil, and a packed depth-and-stencil buffer makes
        // a software rasteriser clear and test the stencil's share of every sample too.
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        if (samples_ > 1) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24,
                                             width_, height_);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::bindForDrawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::resolve() {
    if (drawFbo_ == resolvedFbo_) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
    // Resolving multisampled colour needs source and destination rectangles of the same size.
    // Depth is not copied.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::bindResolvedForDrawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::upscaleFrom(const RenderTarget& source) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.resolvedFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
    glBlitFramebuffer(0, 0, source.width_, source.height_, 0, 0, width_, height_,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::startRead() {
    if (pixelBuffer_ == 0) {
        glGenBuffers(1, &pixelBuffer_);
    }
    // Widened before multiplying, so that the product is not computed in int; 1920 x 1080 gives
    // 8,294,400 bytes.
    const auto bytes = static_cast<GLsizeiptr>(width_) * height_ * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pixelBuffer_);
    // The storage is reused while the byte count stays the same, even if the shape differs: 200 x
    // 100 and 100 x 200 both take 80,000 bytes.
    if (bytes != pixelBufferBytes_) {
        glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
        pixelBufferBytes_ = bytes;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    // Rows must lie exactly width * 4 bytes apart, as finishRead() assumes; an alignment of 8
    // would pad a 3-pixel row from 12 bytes to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Into the bound pixel buffer: the call returns before the GPU has copied anything.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Remembered apart from width_ and height_, which a resize() may change before finishRead() is
    // called.
    readWidth_ = width_;
    readHeight_ = height_;
    reading_ = true;
}

bool RenderTarget::finishRead(RgbaImage& picture) {
    if (!reading_) {
        return false;
    }
    // Cleared before mapping, so a read is used up even when the mapping fails.
    reading_ = false;
    const std::size_t row = static_cast<std::size_t>(readWidth_) * 4;
    const std::size_t bytes = row * static_cast<std::size_t>(readHeight_);
    picture.width = readWidth_;
    picture.height = readHeight_;
    std::vector<std::uint8_t>& out = picture.pixels;
    out.resize(bytes);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pixelBuffer_);
    const auto* mapped = static_cast<const std::uint8_t*>(
        glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT));
    if (mapped != nullptr) {
        // OpenGL reads from the bottom row up; pictures are stored from the top down.
        for (int y = 0; y < readHeight_; ++y) {
            // With three rows, picture row 0 comes from mapped row 2 and row 2 from mapped row 0.
            std::memcpy(out.data() + row * static_cast<std::size_t>(y),
                        mapped + row * static_cast<std::size_t>(readHeight_ - 1 - y), row);
        }
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    } else {
        // A failed mapping still leaves a picture of the right size, all zeros, along with the
        // false result.
        std::fill(out.begin(), out.end(), std::uint8_t{0});
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return mapped != nullptr;
}

} // namespace wb
