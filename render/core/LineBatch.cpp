#include "render/core/LineBatch.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <cmath>

LineBatch::LineBatch()
    : m_pulling(std::make_unique<ShaderProgram>(MeshInstanceLineMaterial::endPointSources(),
                                                ShaderProgram::Builds::SharedPerContext))
{
}

LineBatch::~LineBatch()
{
    release();
}

void LineBatch::release()
{
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Buffer, m_quad);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Buffer, m_buffer);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::VertexArray, m_vao);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Texture, m_ends);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::VertexArray, m_plainVao);
    m_quad = m_buffer = m_vao = m_ends = m_plainVao = 0;
    m_pulled = false;
    m_context = nullptr;
    m_serial = 0;
    m_segments = 0;
    m_filled = false;
}

bool LineBatch::livesInCurrentContext() const
{
    return m_context && m_context == RenderGl::currentContext() &&
           GlNameRelease::sameContext(m_context, m_serial);
}

bool LineBatch::holds(std::uint64_t key) const
{
    return m_filled && m_key == key && livesInCurrentContext();
}

void LineBatch::fill(std::uint64_t key, const std::vector<glm::vec3>& ends)
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl || !context)
        return;
    // A vertex array belongs to one context: another context (or one made
    // at a dead one's address) gets its own.
    if (m_vao && !livesInCurrentContext())
        release();
    GLint savedArrayBuffer = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedArrayBuffer);
    if (!m_vao) {
        m_context = context;
        m_serial = GlNameRelease::contextSerial(context);
        const float corners[8] = {0.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
        gl->glGenVertexArrays(1, &m_vao);
        gl->glGenBuffers(1, &m_quad);
        gl->glBindBuffer(GL_ARRAY_BUFFER, m_quad);
        gl->glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        gl->glGenBuffers(1, &m_buffer);
    }
    m_segments = ends.size() / 2;
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(2 * m_segments * sizeof(glm::vec3)),
                     ends.empty() ? nullptr : ends.data(), GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(savedArrayBuffer));
    pullFromBuffer();
    m_key = key;
    m_filled = true;
}

void LineBatch::pullFromBuffer()
{
    auto* gl = RenderGl::functions();
    GLint mostTexels = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &mostTexels);
    m_pulled = m_segments > 0 && m_segments <= MeshInstanceLineMaterial::kMostPulledSegments &&
               2 * m_segments <= std::size_t(std::max(mostTexels, 0));
    if (!m_pulled)
        return;
    if (!m_plainVao)
        gl->glGenVertexArrays(1, &m_plainVao);
    if (!m_ends)
        gl->glGenTextures(1, &m_ends);
    GLint savedBufferTexture = 0;
    gl->glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &savedBufferTexture);
    gl->glBindTexture(GL_TEXTURE_BUFFER, m_ends);
    gl->glTexBuffer(GL_TEXTURE_BUFFER, GL_RGB32F, m_buffer);
    gl->glBindTexture(GL_TEXTURE_BUFFER, static_cast<GLuint>(savedBufferTexture));
}

bool LineBatch::draw(MeshInstanceLineMaterial& look, Camera* camera, const glm::mat4& model)
{
    if (!m_filled || !camera || !livesInCurrentContext() || look.dotted)
        return false;
    // A view without a usable size places no segment, as a line material
    // drawing its own outline does.
    const float width = camera->viewportWidth;
    const float height = camera->viewportHeight;
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0.0f || height <= 0.0f)
        return true;
    if (m_pulled)
        return look.drawEndPoints(camera, model, *m_pulling, m_plainVao, m_ends, m_segments);
    return look.drawSegments(camera, model, m_vao, m_quad, m_buffer, m_segments, false);
}
