#include "render/core/TextureTarget.h"

#include "render/core/GlFunctions.h"

#include <QOpenGLFunctions_4_1_Core>

bool texture_target::resize(std::uint32_t& framebuffer, std::uint32_t& texture, int width,
                            int height, const Format& format)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return false;
    GLint savedTexture = 0, savedDraw = 0, savedRead = 0;
    gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedDraw);
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
    if (!texture)
        gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(format.internal), width, height, 0,
                     GLenum(format.format), GLenum(format.type), nullptr);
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
