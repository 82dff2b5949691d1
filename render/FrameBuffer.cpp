/*
 * Builds and rebuilds an off-screen target from a list of format codes. The constructor and resize
 * both go through generate, which validates the codes, disposes of the old attachments, creates
 * new ones and checks the result. A pass is bracketed by bind and release, which switch to the
 * target and back. Disposal has two routes: direct deletion when the context that made the names
 * is current, and a deferred list otherwise and in the destructor.
 */
#include "render/FrameBuffer.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"

#include <QOpenGLFunctions_4_1_Core>

#include <cstdio>
#include <stdexcept>

namespace {

struct TextureStorage
{
    GLint internalFormat;
    GLenum pixelFormat;
    GLenum pixelType;
    GLint filter;
};

// False for a code outside the table.
bool storageFor(uint32_t code, TextureStorage& storage)
{
    switch (code) {
    case FrameBuffer::kRgbaBytes:
        storage = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR};
        return true;
    case FrameBuffer::kRgbaFloat:
        storage = {GL_RGBA32F, GL_RGBA, GL_FLOAT, GL_NEAREST};
        return true;
    case FrameBuffer::kRedBytes:
        storage = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_LINEAR};
        return true;
    case FrameBuffer::kRedHalf:
        storage = {GL_R16F, GL_RED, GL_FLOAT, GL_LINEAR};
        return true;
    case FrameBuffer::kRedFloat:
        storage = {GL_R32F, GL_RED, GL_FLOAT, GL_NEAREST};
        return true;
    case FrameBuffer::kRedGreenHalf:
        storage = {GL_RG16F, GL_RG, GL_FLOAT, GL_NEAREST};
        return true;
    default:
        return false;
    }
}

} // namespace

FrameBuffer::FrameBuffer(int w, int h, bool depth, const std::vector<uint32_t>& formats)
{
    generate(w, h, depth, formats);
}

FrameBuffer::~FrameBuffer()
{
    dropAttachments();
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Framebuffer, fbo);
}

// Leaves fbo alone; both callers queue that name themselves right after.
void FrameBuffer::dropAttachments()
{
    for (const auto& [texture, format] : attachments)
        GlNameRelease::later(madeIn, GlNameRelease::Kind::Texture, texture);
    attachments.clear();
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Renderbuffer, depthRenderbuffer);
    depthRenderbuffer = 0;
}

void FrameBuffer::generate(int w, int h, bool depth, const std::vector<uint32_t>& formats)
{
    // A call that arrives while another is still rebuilding is ignored, since it would delete
    // attachments the outer call is creating.
    if (generating)
        return;
    // Every code is checked before anything changes, so a refused call
    // leaves the target as it was and the next call works.
    std::vector<TextureStorage> storages(formats.size());
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (!storageFor(formats[i], storages[i]))
            throw std::invalid_argument("unknown fbo texture format");
    auto* gl = RenderGl::functions();
    if (!gl)
        return;
    GLint previous = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    generating = true;
    // Stored only once the GL functions are known to be available: without them a resize returns
    // earlier and keeps the old size, so repeating it later is not mistaken for no change.
    width = w;
    height = h;

    // The old names are deleted at once, in this context (the one that made
    // them, or one sharing with it); names of another context wait for it.
    QOpenGLContext* context = RenderGl::currentContext();
    if (madeIn == context) {
        for (const auto& [texture, format] : attachments)
            gl->glDeleteTextures(1, &texture);
        attachments.clear();
        if (depthRenderbuffer != 0)
            gl->glDeleteRenderbuffers(1, &depthRenderbuffer);
        depthRenderbuffer = 0;
    } else {
        dropAttachments();
        // Framebuffer objects are not shared between contexts, so this name is given up, and the 0
        // makes the code below generate a new one. A first call comes this way too, with madeIn
        // still null and nothing attached.
        GlNameRelease::later(madeIn, GlNameRelease::Kind::Framebuffer, fbo);
        fbo = 0;
    }
    madeIn = context;
    if (fbo == 0)
        gl->glGenFramebuffers(1, &fbo);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);

    std::vector<GLenum> drawBuffers;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const TextureStorage& storage = storages[i];
        GLuint texture = 0;
        gl->glGenTextures(1, &texture);
        gl->glBindTexture(GL_TEXTURE_2D, texture);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, storage.filter);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, storage.filter);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Null data reserves storage without filling it; the contents are undefined until the
        // target is cleared or drawn to.
        gl->glTexImage2D(GL_TEXTURE_2D, 0, storage.internalFormat, w, h, 0, storage.pixelFormat,
                         storage.pixelType, nullptr);
        // Texture i becomes colour attachment i and draw buffer i, so fragment output i of a pass
        // writes the texture made from formats[i].
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        attachments.emplace_back(texture, formats[i]);
        drawBuffers.push_back(attachment);
    }
    if (depth) {
        gl->glGenRenderbuffers(1, &depthRenderbuffer);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      depthRenderbuffer);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    // A new framebuffer object names colour attachment 0 as its draw buffer by default, so a
    // target without colour textures has to be switched to none.
    if (drawBuffers.empty())
        gl->glDrawBuffer(GL_NONE);
    else
        gl->glDrawBuffers(static_cast<GLsizei>(drawBuffers.size()), drawBuffers.data());
    // Checked once every attachment is in place: only then does the answer
    // describe the target that passes will use.
    complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        std::printf("FBO Create Fail\n");
        std::fflush(stdout);
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    generating = false;
}

void FrameBuffer::resize(int w, int h)
{
    if (w == width && h == height)
        return;
    // Copied out first, because generate empties attachments before it creates the new ones.
    std::vector<uint32_t> codes;
    codes.reserve(attachments.size());
    for (const auto& [texture, format] : attachments)
        codes.push_back(format);
    generate(w, h, depthRenderbuffer != 0, codes);
}

void FrameBuffer::bind()
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return;
    // Only one name is remembered, so a bind has to be released before the next bind of the same
    // target; a second bind would store this target's own name.
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void FrameBuffer::release()
{
    if (auto* gl = RenderGl::functions())
        gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
}
