#pragma once

namespace offscreen {

class GlContext;

// A framebuffer object of width by height pixels with one RGBA8 colour
// buffer and nothing else (no depth, stencil or multisampling), so that
// what is drawn is clamped to 0..1 and stored in 8 bits per channel like a
// window's 32-bit colour buffer. Throws ContextError for an unusable size.
class FrameTarget {
public:
    FrameTarget(const GlContext& context, int width, int height);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Makes it the draw and read framebuffer, with the viewport covering it.
    void bind() const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();

    int width_;
    int height_;
    unsigned int framebuffer_ = 0;
    unsigned int colour_buffer_ = 0;
};

}  // namespace offscreen
