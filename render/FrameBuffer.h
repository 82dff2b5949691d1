#pragma once
// An off-screen render target: one framebuffer object with an ordered list of
// colour textures, each described by one format code, and an optional
// depth-stencil renderbuffer. It creates, resizes, binds and releases the
// target; it never draws. Users sample the texture of an attachment in a
// later pass.
//
// All operations but the destructor need the drawing context current. The
// destructor calls no OpenGL: the names go to the deferred-release list of
// the context that made them (GlNameRelease).

#include <cstdint>
#include <utility>
#include <vector>

class QOpenGLContext;

class FrameBuffer
{
public:
    // Format codes (OpenGL enumerator values) and the storage they select.
    static constexpr uint32_t kRgbaBytes = 0x1401;    // GL_UNSIGNED_BYTE: RGBA8, linear
    static constexpr uint32_t kRgbaFloat = 0x1406;    // GL_FLOAT: RGBA32F, nearest
    static constexpr uint32_t kRedBytes = 0x1903;     // GL_RED: R8, linear
    static constexpr uint32_t kRedHalf = 0x822D;      // GL_R16F, linear
    static constexpr uint32_t kRedFloat = 0x822E;     // GL_R32F, nearest
    static constexpr uint32_t kRedGreenHalf = 0x822F; // GL_RG16F, nearest

    // Throws std::invalid_argument, before any OpenGL call, for a format code
    // outside the list above.
    FrameBuffer(int width, int height, bool depth, const std::vector<uint32_t>& formats);
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;
    ~FrameBuffer();

    // (Re)creates every attachment: new texture names, the same framebuffer
    // object. Throws std::invalid_argument "unknown fbo texture format"
    // before changing anything when a code is not in the list; a later call
    // works as usual. Prints "FBO Create Fail" and leaves `complete` clear
    // when the finished target is incomplete.
    void generate(int width, int height, bool depth, const std::vector<uint32_t>& formats);
    // Nothing when the size is unchanged; otherwise regenerates with the same
    // formats and depth choice.
    void resize(int width, int height);
    // Remembers the bound framebuffer, binds this one and clears colour (to
    // transparent black) and depth. The viewport is the caller's.
    void bind();
    // Binds the framebuffer that was bound at `bind` (the view's own is not 0).
    void release();

    uint32_t fbo = 0;
    int32_t previousFramebuffer = 0;
    int32_t width = 0;
    int32_t height = 0;
    // {texture name, format code}; entry i is colour attachment i.
    std::vector<std::pair<uint32_t, uint32_t>> attachments;
    uint32_t depthRenderbuffer = 0;
    bool generating = false;
    // Whether the last generation gave a complete target; passes skip a
    // target that is not.
    bool complete = false;

private:
    // Lists the textures and the renderbuffer for deletion in their context.
    void dropAttachments();

    QOpenGLContext* madeIn = nullptr;
};
