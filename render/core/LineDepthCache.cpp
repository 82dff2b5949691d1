/*
 * Skips repeated vertex work for an unchanged line batch by keeping its nearest depths in a float
 * texture. step compares the frame's view and GL state with the last ones and names the work to
 * do. A view seen for the first time is drawn as usual, the second time it is recorded between
 * beginRecord and endRecord, and from then on merge alone writes the kept texture into the depth
 * buffer. The GL names belong to the context they were made in, so a change of context drops them
 * and the recording together.
 */
#include "render/core/LineDepthCache.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/ShaderProgram.h"
#include "render/core/TextureTarget.h"

#include <QOpenGLFunctions_4_1_Core>

#include <memory>
#include <string>

namespace {

// One triangle over the whole viewport; each fragment takes the nearest
// depth kept for its pixel, and none where the batch left nothing.
const std::string kMergeVertex = R"(#version 330 core
void main()
{
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// The texel is looked up by window pixel, so the texture has to reach from the window origin to
// the far edge of the viewport. A texel still at the clear value 1.0 is discarded and leaves the
// depth already there. Any smaller value goes out as the fragment's depth and passes through the
// current depth test.
const std::string kMergeFragment = R"(#version 330 core
uniform sampler2D u_nearest;
out vec4 color;
void main()
{
    float z = texelFetch(u_nearest, ivec2(gl_FragCoord.xy), 0).r;
    if (z >= 1.0)
        discard;
    gl_FragDepth = z;
    color = vec4(0.0);
}
)";

std::shared_ptr<const ShaderSources> mergeSources()
{
    static const auto sources = std::make_shared<const ShaderSources>(
        ShaderSources{kMergeVertex, kMergeFragment, std::string()});
    return sources;
}

} // namespace

// Floats are compared exactly, so the smallest camera move counts as a new view. A NaN in any of
// them makes a view unequal even to itself, and such a view is drawn in full every time.
bool LineDepthCache::View::operator==(const View& other) const
{
    return batch == other.batch && model == other.model && view == other.view &&
           projection == other.projection && resolution == other.resolution &&
           lineWidth == other.lineWidth && viewport == other.viewport && scissor == other.scissor &&
           framebuffer == other.framebuffer && depthFunc == other.depthFunc &&
           depthRange == other.depthRange;
}

LineDepthCache::LineDepthCache()
    : m_merge(
          std::make_unique<ShaderProgram>(mergeSources(), ShaderProgram::Builds::SharedPerContext))
{
}

LineDepthCache::~LineDepthCache()
{
    release();
}

void LineDepthCache::release()
{
    // The names are queued under the context and serial they were made with, so both must still
    // hold their values here and are cleared only afterwards.
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Framebuffer, m_framebuffer);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Texture, m_texture);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::VertexArray, m_vao);
    m_framebuffer = m_texture = m_vao = 0;
    m_width = m_height = 0;
    m_context = nullptr;
    m_serial = 0;
    // m_last keeps its old contents, but with this flag clear step does not read them.
    m_haveLast = false;
    m_recorded = false;
}

// Takes the view by value because it fills in the fields read from the context before comparing.
// With a still camera three frames give Draw, Record and Reuse. With a moving one each frame gives
// Draw, so nothing is spent on a recording that the next frame would throw away.
LineDepthCache::Step LineDepthCache::step(View view)
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl || !context)
        return Step::Draw;
    // A new context can be allocated at the address of a destroyed one, so equal pointers are not
    // enough and the serial is checked as well.
    if (m_context && (m_context != context || !GlNameRelease::sameContext(m_context, m_serial)))
        release();
    // Only where the kept depth is the depth pass's own: one sample a pixel,
    // no stencil writes, no offset or clamp, a test that keeps the nearer.
    GLint samples = 0;
    gl->glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    gl->glGetIntegerv(GL_DEPTH_FUNC, &view.depthFunc);
    // Returning here leaves m_last and the recording as they are, so a later frame with the old
    // view and suitable state can still reuse them.
    if (samples != 0 || !gl->glIsEnabled(GL_DEPTH_TEST) || gl->glIsEnabled(GL_STENCIL_TEST) ||
        gl->glIsEnabled(GL_POLYGON_OFFSET_FILL) || gl->glIsEnabled(GL_DEPTH_CLAMP) ||
        (view.depthFunc != GL_LESS && view.depthFunc != GL_LEQUAL))
        return Step::Draw;
    gl->glGetIntegerv(GL_VIEWPORT, view.viewport.data());
    // GL rejects negative scissor sizes, so the width and height of -1 cannot equal a real box,
    // and switching the test on or off always counts as a change.
    if (gl->glIsEnabled(GL_SCISSOR_TEST))
        gl->glGetIntegerv(GL_SCISSOR_BOX, view.scissor.data());
    else
        view.scissor = {0, 0, -1, -1};
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &view.framebuffer);
    gl->glGetFloatv(GL_DEPTH_RANGE, view.depthRange.data());
    // The texture is addressed by window pixel from (0, 0), so a viewport starting at a negative
    // pixel has no texels for part of its area.
    if (view.viewport[2] <= 0 || view.viewport[3] <= 0 || view.viewport[0] < 0 ||
        view.viewport[1] < 0)
        return Step::Draw;
    // Any difference makes the kept depth stale, so the recording is dropped before the new view
    // becomes the one to compare with.
    if (!m_haveLast || !(view == m_last)) {
        m_last = view;
        m_haveLast = true;
        m_recorded = false;
        return Step::Draw;
    }
    // Only endRecord sets this flag. If the caller is told to record and does not finish, the next
    // equal frame is told to record again.
    if (m_recorded)
        return Step::Reuse;
    // The size covers the viewport's offset too: a viewport of {100, 50, 800, 600} needs a texture
    // of 900 by 650.
    return ensureTarget(view.viewport[0] + view.viewport[2], view.viewport[1] + view.viewport[3])
               ? Step::Record
               : Step::Draw;
}

bool LineDepthCache::ensureTarget(int width, int height)
{
    auto* gl = RenderGl::functions();
    if (m_framebuffer && m_width == width && m_height == height)
        return true;
    // The owner is noted before any name is made, so that release can hand the names back to the
    // right context.
    if (!m_context) {
        m_context = RenderGl::currentContext();
        m_serial = GlNameRelease::contextSerial(m_context);
    }
    const bool complete = texture_target::resize(m_framebuffer, m_texture, width, height,
                                                 {GL_R32F, GL_RED, GL_FLOAT});
    if (!m_vao)
        gl->glGenVertexArrays(1, &m_vao);
    // A failed resize stores 0, which no requested size equals as step asks for at least 1 by 1,
    // so the next call tries again instead of taking the early return.
    m_width = complete ? width : 0;
    m_height = complete ? height : 0;
    return complete;
}

// Sets up the target and its clear value only; colour writes and the minimum blending of the depth
// pass are up to the caller. An enabled scissor test limits the clear to its box, which is also
// the box merge will draw in, since the scissor is part of the view.
bool LineDepthCache::beginRecord()
{
    auto* gl = RenderGl::functions();
    if (!gl || !m_framebuffer)
        return false;
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_savedFramebuffer);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    GLfloat savedClear[4] = {0, 0, 0, 0};
    GLboolean savedMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, savedClear);
    gl->glGetBooleanv(GL_COLOR_WRITEMASK, savedMask);
    // Nothing nearer than the far plane yet.
    gl->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // glClear obeys the colour mask, and a depth pass runs with colour writes off, so the mask is
    // opened for the clear and then put back.
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glClearColor(savedClear[0], savedClear[1], savedClear[2], savedClear[3]);
    gl->glColorMask(savedMask[0], savedMask[1], savedMask[2], savedMask[3]);
    return true;
}

// Call it only after beginRecord returned true, since it binds the framebuffer saved there. From
// here on step answers Reuse for the same view.
void LineDepthCache::endRecord()
{
    auto* gl = RenderGl::functions();
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_savedFramebuffer));
    m_recorded = true;
}

// Changes the state its triangle needs and puts it back afterwards. The depth test is left as
// found, because the kept depths must compete with the depth buffer just as the batch's own
// fragments would.
void LineDepthCache::merge()
{
    auto* gl = RenderGl::functions();
    if (!gl || !m_texture || !m_vao)
        return;
    GLint savedProgram = 0, savedVao = 0, savedActive = 0, savedTexture = 0;
    // The query may write a front and a back mode, hence room for two values.
    GLint savedPolygonMode[2] = {GL_FILL, GL_FILL};
    GLboolean savedDepthMask = GL_TRUE;
    GLboolean savedMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    const GLboolean savedCull = gl->glIsEnabled(GL_CULL_FACE);
    gl->glGetIntegerv(GL_POLYGON_MODE, savedPolygonMode);
    gl->glGetIntegerv(GL_CURRENT_PROGRAM, &savedProgram);
    gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &savedVao);
    gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &savedActive);
    gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &savedDepthMask);
    gl->glGetBooleanv(GL_COLOR_WRITEMASK, savedMask);
    if (m_merge->use()) {
        gl->glActiveTexture(GL_TEXTURE0);
        // The binding is kept per texture unit, so it is read after unit 0 becomes active and
        // restored below before the caller's unit is selected again.
        gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
        gl->glBindTexture(GL_TEXTURE_2D, m_texture);
        m_merge->setUniformInt("u_nearest", 0);
        gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        gl->glDepthMask(GL_TRUE);
        gl->glDisable(GL_CULL_FACE);
        gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        gl->glBindVertexArray(m_vao);
        // No attributes are read: vertex ids 0, 1 and 2 become the corners (-1, -1), (3, -1) and
        // (-1, 3), a triangle that covers the whole clip square.
        gl->glDrawArrays(GL_TRIANGLES, 0, 3);
        gl->glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    }
    gl->glUseProgram(static_cast<GLuint>(savedProgram));
    gl->glBindVertexArray(static_cast<GLuint>(savedVao));
    gl->glActiveTexture(static_cast<GLenum>(savedActive));
    if (savedCull)
        gl->glEnable(GL_CULL_FACE);
    gl->glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(savedPolygonMode[0]));
    gl->glDepthMask(savedDepthMask);
    gl->glColorMask(savedMask[0], savedMask[1], savedMask[2], savedMask[3]);
}
