/*
 * Sets up a framebuffer with one texture as its colour target, and reads the current context's
 * state to judge whether the bound target can be copied through such a texture without loss. Both
 * functions fetch the GL functions of the current context and give a negative answer when there
 * are none. The first restores the bindings it touches; the second only queries, and leaves its
 * result not plain until the last test has passed.
 */
#include "render/core/TextureTarget.h"

#include "render/core/GlFunctions.h"

#include <QOpenGLFunctions_4_1_Core>

bool texture_target::resize(std::uint32_t& framebuffer, std::uint32_t& texture, int width,
                            int height, const Format& format)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return false;
    // Draw and read bindings are saved apart because they can name different framebuffers, while
    // binding GL_FRAMEBUFFER below replaces both.
    GLint savedTexture = 0, savedDraw = 0, savedRead = 0;
    gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedDraw);
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
    if (!texture)
        gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(format.internal), width, height, 0,
                     GLenum(format.format), GLenum(format.type), nullptr);
    // The default minifying filter wants mipmaps; with level 0 alone the texture would be
    // incomplete for sampling.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    if (!framebuffer)
        gl->glGenFramebuffers(1, &framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(savedDraw));
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(savedRead));
    return complete;
}

texture_target::PlainColourTarget texture_target::boundPlainColourTarget()
{
    PlainColourTarget target;
    auto* gl = RenderGl::functions();
    if (!gl)
        return target;
    GLint framebuffer = 0, samples = 0, drawBuffer = GL_NONE;
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    gl->glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    gl->glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
    // Framebuffer 0 has no colour attachments to query, so it must drop out before the attachment
    // queries.
    if (framebuffer == 0 || samples != 0 || drawBuffer < GL_COLOR_ATTACHMENT0 ||
        drawBuffer > GL_COLOR_ATTACHMENT15 || gl->glIsEnabled(GL_RASTERIZER_DISCARD) ||
        gl->glIsEnabled(GL_COLOR_LOGIC_OP))
        return target;
    // Slot 0 was read above; OpenGL 4.1 guarantees at least eight draw buffers, so slots 1 to 7
    // can be queried.
    for (GLenum i = 1; i < 8; ++i) {
        GLint other = GL_NONE;
        gl->glGetIntegerv(GLenum(GL_DRAW_BUFFER0 + i), &other);
        if (other != GL_NONE)
            return target;
    }
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    gl->glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    if (!mask[0] || !mask[1] || !mask[2] || !mask[3])
        return target;
    const auto attachment = [&](GLenum name) {
        GLint value = 0;
        gl->glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GLenum(drawBuffer), name,
                                                  &value);
        return value;
    };
    // The object type comes first, since with no attached object the other queries are errors.
    if (attachment(GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_NONE ||
        attachment(GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE) != GL_UNSIGNED_NORMALIZED ||
        attachment(GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING) != GL_LINEAR)
        return target;
    for (const GLenum size :
         {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
          GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE})
        if (attachment(size) > 8)
            return target;
    target.plain = true;
    target.framebuffer = framebuffer;
    target.drawBuffer = GLenum(drawBuffer);
    return target;
}
