/*
 * Replaces a repeated colour pass by a copy of its earlier result when the pixels beneath it and
 * the state recorded with them are unchanged. `matches` reads the bound target into the `m_read`
 * set and compares it with the `m_kept` set. On true the caller uses `put`; on false it draws the
 * pass and calls `keep`, which copies the result into a texture and turns the read set into the
 * kept one. The same target must stay bound from `matches` through to `put` or `keep`.
 */
#include "render/core/LineColourCache.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/TextureTarget.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <cstring>

namespace {

// Lets floats sit in the integer state array and compare by bit pattern, so 0.0 and -0.0 count as
// different.
int bitsOf(float value)
{
    int bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The box the pass can write: the viewport, within the scissor box when
// the test is on.
std::array<int, 4> writableBox(QOpenGLFunctions_4_1_Core& gl)
{
    std::array<int, 4> viewport{};
    gl.glGetIntegerv(GL_VIEWPORT, viewport.data());
    int x0 = viewport[0], y0 = viewport[1];
    int x1 = viewport[0] + viewport[2], y1 = viewport[1] + viewport[3];
    if (gl.glIsEnabled(GL_SCISSOR_TEST)) {
        std::array<int, 4> scissor{};
        gl.glGetIntegerv(GL_SCISSOR_BOX, scissor.data());
        // The overlap of both boxes: a viewport of 0, 0, 800, 600 with a scissor box of 700, 500,
        // 200, 200 leaves 700, 500, 100, 100.
        x0 = std::max(x0, scissor[0]);
        y0 = std::max(y0, scissor[1]);
        x1 = std::min(x1, scissor[0] + scissor[2]);
        y1 = std::min(y1, scissor[1] + scissor[3]);
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    // Boxes that do not overlap give a width or height of 0, not a negative one, and `takesPart`
    // then declines.
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

} // namespace

bool LineColourCache::View::operator==(const View& other) const
{
    // Floats are compared exactly, so the smallest move of the camera is a miss and the pass is
    // drawn again.
    return batch == other.batch && model == other.model && view == other.view &&
           projection == other.projection && resolution == other.resolution &&
           lineWidth == other.lineWidth && diffuse == other.diffuse && box == other.box &&
           state == other.state;
}

LineColourCache::~LineColourCache()
{
    release();
}

// The names are handed over with the context and serial they belong to, since another context, or
// none, may be current here. Clearing the flags is enough to retire the pixel vectors, which keep
// their memory.
void LineColourCache::release()
{
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Framebuffer, m_framebuffer);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Texture, m_texture);
    m_framebuffer = m_texture = 0;
    m_width = m_height = 0;
    m_context = nullptr;
    m_serial = 0;
    m_haveKept = m_haveRead = false;
}

bool LineColourCache::takesPart(View& view) const
{
    // A graphics card draws the pass sooner than the frame is read back.
    if (!RenderGl::softwareRasteriser())
        return false;
    auto* gl = RenderGl::functions();
    const texture_target::PlainColourTarget target = texture_target::boundPlainColourTarget();
    // The stencil buffer is not read back, so a pass that depends on it could change without the
    // comparison noticing.
    if (!target.plain || gl->glIsEnabled(GL_STENCIL_TEST))
        return false;
    const GLint framebuffer = target.framebuffer;
    const GLint drawBuffer = GLint(target.drawBuffer);
    auto attachment = [&](GLenum which, GLenum name) {
        GLint value = 0;
        gl->glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, which, name, &value);
        return value;
    };
    // Without a depth attachment there is no depth to read, and its component type cannot be
    // queried.
    if (attachment(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_NONE)
        return false;
    const GLint depthType =
        attachment(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE);
    // `readBack` knows just these two ways of reading depth.
    if (depthType != GL_FLOAT && depthType != GL_UNSIGNED_NORMALIZED)
        return false;
    view.box = writableBox(*gl);
    if (view.box[2] <= 0 || view.box[3] <= 0)
        return false;
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    gl->glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    GLfloat lineWidth = 1.0f;
    gl->glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    GLfloat depthRange[2] = {0.0f, 1.0f};
    gl->glGetFloatv(GL_DEPTH_RANGE, depthRange);
    // The order matters: `readBack` and `keep` take the framebuffer from entry 0 and its colour
    // buffer from entry 1, and `readBack` takes the depth type from entry 2. The zeros at 5 to 8
    // and 15 are places filled by the queries below.
    view.state = {framebuffer,
                  drawBuffer,
                  depthType,
                  polygonMode[0],
                  gl->glIsEnabled(GL_CULL_FACE),
                  0,
                  0,
                  0,
                  0,
                  bitsOf(lineWidth),
                  bitsOf(depthRange[0]),
                  bitsOf(depthRange[1]),
                  gl->glIsEnabled(GL_DEPTH_TEST),
                  gl->glIsEnabled(GL_POLYGON_OFFSET_FILL),
                  gl->glIsEnabled(GL_DEPTH_CLAMP),
                  0};
    gl->glGetIntegerv(GL_CULL_FACE_MODE, &view.state[5]);
    gl->glGetIntegerv(GL_FRONT_FACE, &view.state[6]);
    gl->glGetIntegerv(GL_BLEND_EQUATION_RGB, &view.state[7]);
    gl->glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &view.state[8]);
    gl->glGetIntegerv(GL_DEPTH_FUNC, &view.state[15]);
    return true;
}

void LineColourCache::readBack(std::vector<std::uint8_t>& colour,
                               std::vector<std::uint32_t>& depth) const
{
    auto* gl = RenderGl::functions();
    const std::array<int, 4>& box = m_read.box;
    GLint savedRead = 0, savedPack = 0, savedReadBuffer = GL_NONE;
    GLint savedAlignment = 4, savedRowLength = 0, savedSkipRows = 0, savedSkipPixels = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
    gl->glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &savedPack);
    gl->glGetIntegerv(GL_PACK_ALIGNMENT, &savedAlignment);
    gl->glGetIntegerv(GL_PACK_ROW_LENGTH, &savedRowLength);
    gl->glGetIntegerv(GL_PACK_SKIP_ROWS, &savedSkipRows);
    gl->glGetIntegerv(GL_PACK_SKIP_PIXELS, &savedSkipPixels);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_read.state[0]));
    // The read buffer belongs to the framebuffer object, so it is saved after binding and restored
    // before the old binding returns.
    gl->glGetIntegerv(GL_READ_BUFFER, &savedReadBuffer);
    gl->glReadBuffer(GLenum(m_read.state[1]));
    // With a pack buffer bound, glReadPixels would take the pointers as offsets into that buffer.
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Rows must be packed without gaps to fit the vectors. A colour and a depth value both take 4
    // bytes a pixel, so a box of 100 x 50 needs 20000 colour bytes and 5000 depth words.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl->glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    gl->glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    const std::size_t pixels = std::size_t(box[2]) * std::size_t(box[3]);
    colour.resize(4 * pixels);
    depth.resize(pixels);
    gl->glReadPixels(box[0], box[1], box[2], box[3], GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
    // The depth as stored: a float buffer read as floats, a fixed-point
    // one as unsigned integers, so that no two depths read the same.
    gl->glReadPixels(box[0], box[1], box[2], box[3], GL_DEPTH_COMPONENT,
                     m_read.state[2] == GL_FLOAT ? GL_FLOAT : GL_UNSIGNED_INT, depth.data());
    gl->glReadBuffer(GLenum(savedReadBuffer));
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(savedRead));
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(savedPack));
    gl->glPixelStorei(GL_PACK_ALIGNMENT, savedAlignment);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, savedRowLength);
    gl->glPixelStorei(GL_PACK_SKIP_ROWS, savedSkipRows);
    gl->glPixelStorei(GL_PACK_SKIP_PIXELS, savedSkipPixels);
}

bool LineColourCache::matches(View view)
{
    // Cleared first, so that after an early return `keep` finds nothing read and keeps nothing.
    m_haveRead = false;
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl || !context)
        return false;
    // The serial is checked beside the pointer because a new context can be created at the address
    // of a destroyed one.
    if (m_context && (m_context != context || !GlNameRelease::sameContext(m_context, m_serial)))
        release();
    if (!takesPart(view))
        return false;
    m_read = view;
    readBack(m_readColour, m_readDepth);
    m_haveRead = true;
    // The view is compared before the pixel vectors, which cost far more. The read back comes
    // first regardless, because `keep` needs those pixels after a miss.
    return m_haveKept && m_framebuffer && m_kept == m_read && m_keptColour == m_readColour &&
           m_keptDepth == m_readDepth;
}

bool LineColourCache::ensureTarget(int width, int height)
{
    if (m_framebuffer && m_width == width && m_height == height)
        return true;
    // The first target made ties the cache to the current context, until `release` lets go of it.
    if (!m_context) {
        m_context = RenderGl::currentContext();
        m_serial = GlNameRelease::contextSerial(m_context);
    }
    const bool complete = texture_target::resize(m_framebuffer, m_texture, width, height,
                                                 {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE});
    // After a failure the size is 0, so the next call does not take the target for a usable one
    // and tries again.
    m_width = complete ? width : 0;
    m_height = complete ? height : 0;
    return complete;
}

void LineColourCache::put()
{
    auto* gl = RenderGl::functions();
    if (!gl || !m_haveKept || !m_framebuffer)
        return;
    const std::array<int, 4>& b = m_kept.box;
    GLint savedRead = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
    // Only the read binding changes; the blit writes to whichever draw framebuffer the caller has
    // bound. A scissor test cuts nothing off while it is as `matches` found it, since the box
    // already lies within it.
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl->glBlitFramebuffer(b[0], b[1], b[0] + b[2], b[1] + b[3], b[0], b[1], b[0] + b[2],
                          b[1] + b[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(savedRead));
}

void LineColourCache::keep()
{
    auto* gl = RenderGl::functions();
    // Dropped before anything else, because `ensureTarget` may replace the texture. If a later
    // step returns early, `put` then does nothing.
    m_haveKept = false;
    if (!gl || !m_haveRead)
        return;
    const std::array<int, 4>& b = m_read.box;
    // The copy keeps the target's own coordinates, so the texture reaches from 0 to the box's far
    // corner: a box of 700, 500, 100, 100 needs 800 x 600.
    if (!ensureTarget(b[0] + b[2], b[1] + b[3]))
        return;
    GLint savedRead = 0, savedDraw = 0, savedReadBuffer = GL_NONE;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedDraw);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_read.state[0]));
    gl->glGetIntegerv(GL_READ_BUFFER, &savedReadBuffer);
    gl->glReadBuffer(GLenum(m_read.state[1]));
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    gl->glBlitFramebuffer(b[0], b[1], b[0] + b[2], b[1] + b[3], b[0], b[1], b[0] + b[2],
                          b[1] + b[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl->glReadBuffer(GLenum(savedReadBuffer));
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(savedDraw));
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(savedRead));
    m_kept = m_read;
    // These are the pixels from before the pass, which the next `matches` compares with; the
    // pass's result is in the texture alone. Swapping avoids a copy and leaves the old storage for
    // the next read back.
    m_keptColour.swap(m_readColour);
    m_keptDepth.swap(m_readDepth);
    m_haveKept = true;
    // The read vectors now hold older pixels, so another `keep` needs a new `matches` first.
    m_haveRead = false;
}
