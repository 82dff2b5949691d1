/*
 * Tells whether textures changed by reading them back strip by strip, comparing with the bytes of
 * the previous read and overwriting those in the same pass. readSame checks the format and size of
 * the planes first, then attaches them one after another to a single framebuffer, while
 * SavedReadState puts bindings and pack settings back on every way out. The kept bytes, plane list
 * and size count as one record only while m_haveKept is set; a changed context or a failed read
 * drops it whole through forget.
 */
#include "render/TexelRecord.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <cstring>

namespace {

// Rows read at a time: a strip stays in the cache while it is compared.
constexpr int kStripRows = 32;

struct TextureShape
{
    GLint internalFormat = 0, width = 0, height = 0;
    // The most bits a channel stores.
    GLint channelBits = 0;
};

// Leaves the texture bound, so it must run while a SavedReadState is alive to restore the caller's
// binding.
TextureShape shapeOf(QOpenGLFunctions_4_1_Core& gl, std::uint32_t texture)
{
    TextureShape shape;
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT,
                                &shape.internalFormat);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &shape.width);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &shape.height);
    for (const GLenum size : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE,
                              GL_TEXTURE_ALPHA_SIZE}) {
        GLint bits = 0;
        gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, size, &bits);
        // The widest channel decides, since a single one wider than the read type is enough to
        // lose bits.
        shape.channelBits = std::max(shape.channelBits, bits);
    }
    return shape;
}

// Whether the texture is of the plane's format, read without loss.
bool ofFormat(const TextureShape& shape, const TexelRecord::Plane& plane)
{
    if (GLuint(shape.internalFormat) == plane.internalFormat)
        return true;
    // An unsized format leaves the stored precision to the driver. A channel of more than 8 bits
    // would be rounded to a byte, and two different contents could then compare equal.
    return plane.unsizedFormat != 0 && GLuint(shape.internalFormat) == plane.unsizedFormat &&
           plane.type == GL_UNSIGNED_BYTE && shape.channelBits > 0 && shape.channelBits <= 8;
}

// The pack state and bindings a read back changes, as found.
struct SavedReadState
{
    explicit SavedReadState(QOpenGLFunctions_4_1_Core& functions) : gl(functions)
    {
        gl.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
        gl.glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        gl.glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        gl.glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
        gl.glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
        gl.glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
        // With a pack buffer bound, glReadPixels would take the strip's address as an offset into
        // that buffer.
        gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        // Alignment 1 and row length 0 pack the rows without padding, as the rowBytes arithmetic
        // in readSame expects.
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        gl.glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        gl.glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    }
    ~SavedReadState()
    {
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
        gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(packBuffer));
        gl.glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        gl.glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        gl.glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        gl.glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
        gl.glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
    }
    SavedReadState(const SavedReadState&) = delete;
    SavedReadState& operator=(const SavedReadState&) = delete;

    QOpenGLFunctions_4_1_Core& gl;
    GLint readFramebuffer = 0, packBuffer = 0, texture = 0;
    GLint alignment = 4, rowLength = 0, skipRows = 0, skipPixels = 0;
};

// Texture names are left out on purpose: another texture with the same layout and the same texels
// still counts as unchanged.
bool samePlanes(const std::vector<TexelRecord::Plane>& a, const std::vector<TexelRecord::Plane>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TexelRecord::Plane& x, const TexelRecord::Plane& y) {
                          return x.internalFormat == y.internalFormat &&
                                 x.unsizedFormat == y.unsizedFormat && x.format == y.format &&
                                 x.type == y.type && x.bytes == y.bytes;
                      });
}

} // namespace

TexelRecord::~TexelRecord()
{
    forget();
}

void TexelRecord::forget()
{
    // The name is handed over with its context and serial, so this has to come before they are
    // reset.
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Framebuffer, m_framebuffer);
    m_framebuffer = 0;
    m_context = nullptr;
    m_serial = 0;
    m_haveKept = false;
    m_planes.clear();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(m_kept);
    std::vector<std::uint8_t>().swap(m_strip);
}

bool TexelRecord::readSame(const std::vector<Plane>& planes)
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl || !context || planes.empty()) {
        forget();
        return false;
    }
    // The serial is checked besides the pointer because a new context can be given the address of
    // a destroyed one.
    if (m_context && (m_context != context || !GlNameRelease::sameContext(m_context, m_serial)))
        forget();
    const SavedReadState saved(*gl);
    int width = 0, height = 0;
    for (const Plane& plane : planes) {
        const TextureShape shape = plane.texture ? shapeOf(*gl, plane.texture) : TextureShape{};
        if (&plane == &planes.front()) {
            width = shape.width;
            height = shape.height;
        }
        // Texture name 0 yields a shape of zeros; the size test turns it away even if the plane's
        // format is 0 too.
        if (!ofFormat(shape, plane) || shape.width != width || shape.height != height ||
            width < 1 || height < 1 || plane.bytes < 1) {
            forget();
            return false;
        }
    }
    if (!m_context) {
        m_context = context;
        m_serial = GlNameRelease::contextSerial(context);
    }
    if (!m_framebuffer)
        gl->glGenFramebuffers(1, &m_framebuffer);
    std::size_t total = 0;
    for (const Plane& plane : planes)
        total += std::size_t(plane.bytes) * std::size_t(width) * std::size_t(height);
    // Must be worked out before m_kept is resized, or the size test would compare the total with
    // itself.
    bool same = m_haveKept && samePlanes(m_planes, planes) && m_width == width &&
                m_height == height && m_kept.size() == total;
    // The kept bytes are about to be overwritten, so the record stays invalid until the last plane
    // is read.
    m_haveKept = false;
    m_kept.resize(total);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
    std::uint8_t* kept = m_kept.data();
    bool complete = true;
    for (const Plane& plane : planes) {
        const std::size_t rowBytes = std::size_t(plane.bytes) * std::size_t(width);
        m_strip.resize(rowBytes * kStripRows);
        gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   plane.texture, 0);
        if (gl->glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            complete = false;
            break;
        }
        // A height of 100 is read as strips of 32, 32, 32 and 4 rows.
        for (int row = 0; row < height; row += kStripRows) {
            const int rows = std::min(kStripRows, height - row);
            const std::size_t bytes = rowBytes * std::size_t(rows);
            gl->glReadPixels(0, row, width, rows, plane.format, plane.type, m_strip.data());
            // After the first difference `same` stays false, so later strips are copied without
            // comparing. Strips that match are already in place and need no copy.
            if (!same || std::memcmp(kept, m_strip.data(), bytes) != 0) {
                same = false;
                std::memcpy(kept, m_strip.data(), bytes);
            }
            kept += bytes;
        }
    }
    // The framebuffer holds no texture between reads.
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // Planes read before the failure have already replaced older texels, so nothing of the mixture
    // may be kept.
    if (!complete) {
        forget();
        return false;
    }
    m_planes = planes;
    m_width = width;
    m_height = height;
    m_haveKept = true;
    return same;
}
