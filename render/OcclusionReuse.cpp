#include "render/OcclusionReuse.h"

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
};

TextureShape shapeOf(QOpenGLFunctions_4_1_Core& gl, std::uint32_t texture)
{
    TextureShape shape;
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT,
                                &shape.internalFormat);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &shape.width);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &shape.height);
    return shape;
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
        gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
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

} // namespace

bool OcclusionReuse::Settings::operator==(const Settings& other) const
{
    return projection == other.projection && width == other.width && height == other.height &&
           radiusPixels == other.radiusPixels && biasRatio == other.biasRatio &&
           aoPower == other.aoPower && kernel == other.kernel &&
           occlusionTarget == other.occlusionTarget && blurTarget == other.blurTarget;
}

OcclusionReuse::~OcclusionReuse()
{
    release();
}

void OcclusionReuse::release()
{
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Framebuffer, m_framebuffer);
    m_framebuffer = 0;
    m_context = nullptr;
    m_serial = 0;
    m_haveKept = false;
    std::vector<std::uint8_t>().swap(m_kept);
    std::vector<std::uint8_t>().swap(m_strip);
}

bool OcclusionReuse::sameAsLast(const Settings& settings, std::uint32_t depth, std::uint32_t normal)
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl || !context)
        return false;
    if (m_context && (m_context != context || !GlNameRelease::sameContext(m_context, m_serial)))
        release();
    if (!RenderGl::softwareRasteriser() || depth == 0 || normal == 0) {
        release();
        return false;
    }
    const SavedReadState saved(*gl);
    const TextureShape depthShape = shapeOf(*gl, depth);
    const TextureShape normalShape = shapeOf(*gl, normal);
    if (depthShape.internalFormat != GL_R32F || normalShape.internalFormat != GL_RG16F ||
        depthShape.width != normalShape.width || depthShape.height != normalShape.height ||
        depthShape.width < 1 || depthShape.height < 1) {
        release();
        return false;
    }
    if (!m_context) {
        m_context = context;
        m_serial = GlNameRelease::contextSerial(context);
    }
    if (!m_framebuffer)
        gl->glGenFramebuffers(1, &m_framebuffer);
    const std::size_t rowBytes = 4 * std::size_t(depthShape.width);
    const std::size_t planeBytes = rowBytes * std::size_t(depthShape.height);
    bool same = m_haveKept && m_settings == settings && m_kept.size() == 2 * planeBytes;
    m_haveKept = false;
    m_kept.resize(2 * planeBytes);
    m_strip.resize(rowBytes * kStripRows);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Each texture read as it is stored, so that no two contents read alike.
    const struct
    {
        std::uint32_t texture;
        GLenum format, type;
    } planes[2] = {{depth, GL_RED, GL_FLOAT}, {normal, GL_RG, GL_HALF_FLOAT}};
    for (int p = 0; p < 2; ++p) {
        gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   planes[p].texture, 0);
        if (gl->glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0,
                                       0);
            return false;
        }
        std::uint8_t* kept = m_kept.data() + std::size_t(p) * planeBytes;
        for (int row = 0; row < depthShape.height; row += kStripRows) {
            const int rows = std::min(kStripRows, depthShape.height - row);
            const std::size_t bytes = rowBytes * std::size_t(rows);
            gl->glReadPixels(0, row, depthShape.width, rows, planes[p].format, planes[p].type,
                             m_strip.data());
            std::uint8_t* into = kept + rowBytes * std::size_t(row);
            if (same && std::memcmp(into, m_strip.data(), bytes) == 0)
                continue;
            same = false;
            std::memcpy(into, m_strip.data(), bytes);
        }
    }
    // The texture stays nobody's: its framebuffer holds no name between
    // frames.
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    m_settings = settings;
    m_haveKept = true;
    return same;
}
