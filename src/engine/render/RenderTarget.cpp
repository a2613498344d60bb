#include "engine/render/RenderTarget.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstring>

namespace wb {

RenderTarget::RenderTarget(int samples) : requestedSamples_(std::max(1, samples)) {}

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::release() {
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
    drawFbo_ = colourBuffer_ = depthBuffer_ = resolvedFbo_ = resolvedTexture_ = 0;
}

void RenderTarget::setSamples(int samples) {
    samples = std::max(1, samples);
    if (samples != requestedSamples_) {
        requestedSamples_ = samples;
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

    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    if (samples_ > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_,
                                         height_);
        glGenRenderbuffers(1, &colourBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colourBuffer_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
        drawFbo_ = resolvedFbo_;
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthBuffer_);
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
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::readRgba(std::vector<std::uint8_t>& out) const {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    out.resize(row * static_cast<std::size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL reads from the bottom row up; pictures are stored from the top down.
    std::vector<std::uint8_t> swap(row);
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = out.data() + row * static_cast<std::size_t>(top);
        std::uint8_t* b = out.data() + row * static_cast<std::size_t>(bottom);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
}

} // namespace wb
