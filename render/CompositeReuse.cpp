/*
 * Copies a finished composite into a texture and blits it back while nothing that decides it has
 * changed. Each frame calls putKept first; when it returns false the caller draws and then calls
 * keep. The flag m_mayKeep carries permission from the first call to the second, and m_haveKept
 * tells whether the texture holds a usable picture.
 */
#include "render/CompositeReuse.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/TextureTarget.h"

#include <QOpenGLFunctions_4_1_Core>

// Floats are compared exactly, so the slightest camera or setting change leads to a fresh drawing.
bool CompositeReuse::Settings::operator==(const Settings& other) const
{
    return projection == other.projection && width == other.width && height == other.height &&
           radiusPixels == other.radiusPixels && aoStrength == other.aoStrength &&
           debugView == other.debugView;
}

CompositeReuse::~CompositeReuse()
{
    release();
}

void CompositeReuse::release()
{
    // The names are handed over with their context and serial, so this must come before those
    // members are reset.
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Framebuffer, m_framebuffer);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Texture, m_texture);
    m_framebuffer = m_texture = 0;
    m_textureWidth = m_textureHeight = 0;
    m_context = nullptr;
    m_serial = 0;
    m_haveKept = m_mayKeep = false;
}

bool CompositeReuse::targetTakesPart() const
{
    // The blit that puts the kept pixels back would keep to a scissor box.
    return texture_target::boundPlainColourTarget().plain &&
           !RenderGl::functions()->glIsEnabled(GL_SCISSOR_TEST);
}

bool CompositeReuse::ensureTarget(int width, int height)
{
    if (m_framebuffer && m_textureWidth == width && m_textureHeight == height)
        return true;
    const bool complete = texture_target::resize(m_framebuffer, m_texture, width, height,
                                                 {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE});
    // An incomplete target is recorded as 0 by 0, which matches no accepted size, so the next keep
    // tries again.
    m_textureWidth = complete ? width : 0;
    m_textureHeight = complete ? height : 0;
    return complete;
}

bool CompositeReuse::putKept(const Settings& settings, bool occlusionKept, std::uint32_t colour)
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    m_mayKeep = false;
    if (!gl || !context)
        return false;
    // A new context can reuse the address of a destroyed one, so the serial is checked as well as
    // the pointer.
    if (m_context && (m_context != context || !GlNameRelease::sameContext(m_context, m_serial))) {
        release();
        m_colour.forget();
    }
    if (!RenderGl::softwareRasteriser() || !targetTakesPart() || settings.width < 1 ||
        settings.height < 1) {
        release();
        m_colour.forget();
        return false;
    }
    if (!m_context) {
        m_context = context;
        m_serial = GlNameRelease::contextSerial(context);
    }
    // Called outside the condition below: short-circuiting there could skip the read and leave an
    // outdated colour record for the next frame.
    const bool sameColour =
        m_colour.readSame({{colour, GL_RGBA8, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 4}});
    const bool same = m_haveKept && occlusionKept && sameColour && m_settings == settings;
    m_settings = settings;
    m_mayKeep = true;
    if (!same) {
        // The old picture no longer fits, and stays invalid until keep has copied a new one.
        m_haveKept = false;
        return false;
    }
    // Only the read binding changes; the blit writes to the draw framebuffer the caller has bound.
    GLint savedRead = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl->glBlitFramebuffer(0, 0, settings.width, settings.height, 0, 0, settings.width,
                          settings.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(savedRead));
    // Put once more, the pixels stay kept; nothing is drawn to keep again.
    m_mayKeep = false;
    return true;
}

void CompositeReuse::keep()
{
    auto* gl = RenderGl::functions();
    // Cleared first, so every early return leaves no picture marked as kept.
    m_haveKept = false;
    if (!gl || !m_mayKeep)
        return;
    m_mayKeep = false;
    const int width = m_settings.width, height = m_settings.height;
    if (!ensureTarget(width, height))
        return;
    GLint savedRead = 0, savedDraw = 0, savedReadBuffer = GL_NONE, drawBuffer = GL_NONE;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedDraw);
    gl->glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(savedDraw));
    // The read buffer belongs to the bound framebuffer, so it is queried after the target is bound
    // for reading, and put back below while the target is still bound. In between, reading is
    // pointed at the buffer the composite was drawn to.
    gl->glGetIntegerv(GL_READ_BUFFER, &savedReadBuffer);
    gl->glReadBuffer(GLenum(drawBuffer));
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    gl->glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    gl->glReadBuffer(GLenum(savedReadBuffer));
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(savedDraw));
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(savedRead));
    m_haveKept = true;
}
