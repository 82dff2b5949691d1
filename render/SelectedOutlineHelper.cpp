/*
 * Draws a soft halo around the selected meshes, over whatever the frame already shows. The
 * selection is drawn white into a reduced-size mask, widened sideways into a second target, then
 * widened vertically while being blended over the viewport. Splitting the widening in two costs
 * one row and one column of samples per pixel instead of a full square. The mask is reused while
 * the recorded view still holds, and the GL state that the passes change is captured first and put
 * back on the way out.
 */
#include "render/SelectedOutlineHelper.h"

#include "render/FrameBuffer.h"
#include "render/OutlineScreenRect.h"
#include "render/ScreenPassGeometry.h"
#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/MeshOutlineMaterial.h"
#include "render/core/ShaderProgram.h"
#include "scene/Mesh.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <string>

namespace {

// Takes clip-space corners directly and is shared by both halo programs, so they sample the mask
// with the same uv.
const std::string kHaloVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
out vec2 v_uv;
void main()
{
    v_uv = uv;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// Weight 1 - |x| / (radius + 1): 1, 0.75, 0.5, 0.25 at distances 0 to 3.
const std::string kHaloAcross = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_mask;
uniform vec2 u_texel_size;
uniform int u_radius;
out vec4 FragColor;
void main()
{
    float value = 0.0;
    for (int x = -3; x <= 3; ++x) {
        if (abs(x) > u_radius)
            continue;
        float weight = 1.0 - float(abs(x)) / float(u_radius + 1);
        value = max(value, texture(u_mask, v_uv + vec2(float(x), 0.0) * u_texel_size).r * weight);
    }
    FragColor = vec4(value, 0.0, 0.0, 1.0);
}
)";

// Finishes the widening vertically, so the two weights multiply. With radius 3, a pixel whose
// nearest mask texel is 1 across and 2 down gets 0.75 * 0.5 = 0.375; fade is then 0.625, and
// alphas of 1 near and 0 far give an alpha of 0.375. The loops here and in the sideways pass stop
// at 3, so a larger radius would change the weights without reaching further.
const std::string kHaloComposite = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_mask;
uniform sampler2D u_horizontal_mask;
uniform vec2 u_texel_size;
uniform int u_radius;
uniform vec3 u_outline_near_color;
uniform vec3 u_outline_far_color;
uniform float u_outline_near_alpha;
uniform float u_outline_far_alpha;
out vec4 FragColor;
void main()
{
    // No halo over the objects themselves.
    if (texture(u_mask, v_uv).r > 0.5)
        discard;
    float expanded = 0.0;
    for (int y = -3; y <= 3; ++y) {
        if (abs(y) > u_radius)
            continue;
        float weight = 1.0 - float(abs(y)) / float(u_radius + 1);
        expanded = max(expanded,
                       texture(u_horizontal_mask, v_uv + vec2(0.0, float(y)) * u_texel_size).r
                           * weight);
    }
    if (expanded <= 0.0)
        discard;
    float fade = 1.0 - clamp(expanded, 0.0, 1.0);
    FragColor = vec4(mix(u_outline_near_color, u_outline_far_color, fade),
                     mix(u_outline_near_alpha, u_outline_far_alpha, fade));
}
)";

// Two counter-clockwise triangles, six vertices of x, y, u, v each, matching locations 0 and 1 of
// the halo vertex stage.
std::vector<float> haloQuad()
{
    return {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0.0f, 1.0f,  1.0f, 1.0f, 1.0f,
            -1.0f, -1.0f, 0.0f, 0.0f, 1.0f, 1.0f,  1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 1.0f};
}

// Works on the currently active unit and leaves no 2D texture bound there.
void setFilter(QOpenGLFunctions_4_1_Core* gl, uint32_t texture, GLint filter)
{
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

// The program must already be in use and its nextTextureUnit reset to 0 for the pass; successive
// calls then take units 0, 1 and so on. The unit taken stays active afterwards.
void bindHaloSampler(QOpenGLFunctions_4_1_Core* gl, ShaderProgram& program, const char* name,
                     uint32_t texture)
{
    const int unit = program.nextTextureUnit++;
    gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    program.setUniformInt(name, unit);
}

// Everything the halo changes, as found.
struct SavedHaloState
{
    // Needs a current context. The program, viewport and texture bindings are not captured; draw
    // deals with those itself.
    explicit SavedHaloState(QOpenGLFunctions_4_1_Core* functions) : gl(functions)
    {
        depthTest = gl->glIsEnabled(GL_DEPTH_TEST);
        cull = gl->glIsEnabled(GL_CULL_FACE);
        blend = gl->glIsEnabled(GL_BLEND);
        scissor = gl->glIsEnabled(GL_SCISSOR_TEST);
        gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        gl->glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
        gl->glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        // This query can write two values, front and back, hence the array of two.
        gl->glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        gl->glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        gl->glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        gl->glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        gl->glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        gl->glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        gl->glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearStencil);
    }

    // There is no destructor doing this, so a new early return in draw after the capture must call
    // it explicitly.
    void restore() const
    {
        const auto set = [this](GLenum cap, GLboolean on) {
            if (on)
                gl->glEnable(cap);
            else
                gl->glDisable(cap);
        };
        // Colour and alpha factors are restored separately because the frame may have set them
        // apart, while the halo's glBlendFunc overwrites both.
        gl->glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                                static_cast<GLenum>(blendSrcAlpha),
                                static_cast<GLenum>(blendDstAlpha));
        set(GL_BLEND, blend);
        set(GL_CULL_FACE, cull);
        set(GL_DEPTH_TEST, depthTest);
        gl->glDepthFunc(static_cast<GLenum>(depthFunc));
        gl->glDepthMask(depthMask);
        gl->glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
        // A core profile accepts one mode for both faces, so the first value is enough.
        gl->glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygonMode[0]));
        gl->glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        set(GL_SCISSOR_TEST, scissor);
        gl->glActiveTexture(static_cast<GLenum>(activeTexture));
        gl->glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        gl->glClearStencil(clearStencil);
    }

    // Borrowed, not owned; it must outlive this object.
    QOpenGLFunctions_4_1_Core* gl;
    GLboolean depthTest = GL_FALSE, cull = GL_FALSE, blend = GL_FALSE, scissor = GL_FALSE;
    GLboolean depthMask = GL_TRUE;
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint depthFunc = GL_LESS, polygonMode[2] = {GL_FILL, GL_FILL};
    GLint scissorBox[4] = {0, 0, 0, 0};
    GLint activeTexture = GL_TEXTURE0;
    GLint blendSrcRgb = GL_ONE, blendDstRgb = GL_ZERO, blendSrcAlpha = GL_ONE,
          blendDstAlpha = GL_ZERO;
    GLfloat clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GLint clearStencil = 0;
};

} // namespace

namespace Utility {

// Both are defined here, where FrameBuffer, ShaderProgram and ScreenPassGeometry are complete
// types, as destroying a std::unique_ptr to them requires.
SelectedOutlineHelper::SelectedOutlineHelper() = default;

SelectedOutlineHelper::~SelectedOutlineHelper() = default;

// Takes the reduced mask size, not the viewport's. The two targets are created and resized
// together, so checking the mask target alone is enough.
void SelectedOutlineHelper::ensureResources(int width, int height)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return;
    if (maskTarget && maskTarget->width == width && maskTarget->height == height)
        return;
    if (maskTarget) {
        maskTarget->resize(width, height);
        dilateTarget->resize(width, height);
    } else {
        // The mask target differs in its third argument: it is the one drawn into with depth
        // testing and a stencil clear.
        maskTarget = std::make_unique<FrameBuffer>(width, height, true,
                                                   std::vector<uint32_t>{FrameBuffer::kRedBytes});
        dilateTarget = std::make_unique<FrameBuffer>(width, height, false,
                                                     std::vector<uint32_t>{FrameBuffer::kRedBytes});
    }
    // Nearest keeps mask texels unblended for the composite's 0.5 test, while linear smooths the
    // halo when the smaller target is stretched over the viewport. Both are set again after a
    // resize as well as after creation.
    setFilter(gl, maskTarget->attachments[0].first, GL_NEAREST);
    setFilter(gl, dilateTarget->attachments[0].first, GL_LINEAR);
}

void SelectedOutlineHelper::ensureShader()
{
    // Programs that fail to build are still held, so they are not rebuilt every frame; draw
    // notices through use() and gives up.
    if (dilateProgram && outlineProgram)
        return;
    dilateProgram = std::make_unique<ShaderProgram>(kHaloVertex, kHaloAcross, std::string());
    outlineProgram = std::make_unique<ShaderProgram>(kHaloVertex, kHaloComposite, std::string());
}

void SelectedOutlineHelper::ensureFullscreenQuad()
{
    if (!quad)
        quad = std::make_unique<ScreenPassGeometry>(haloQuad());
}

// The array buffer binding is not part of vertex array state, so it is saved and restored
// alongside the vertex array.
void SelectedOutlineHelper::drawFullscreenQuad() const
{
    auto* gl = RenderGl::functions();
    if (!quad || !gl)
        return;
    GLint previous = 0;
    gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
    GLint previousBuffer = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    quad->bind();
    gl->glDrawArrays(GL_TRIANGLES, 0, quad->vertexCount());
    gl->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
    gl->glBindVertexArray(static_cast<GLuint>(previous));
}

// Expects draw to have made the targets and set the material to white. Depth testing runs against
// the mask target rather than the frame, so a selected mesh hidden behind unselected ones still
// marks the mask.
void SelectedOutlineHelper::drawMask(Camera* camera, MeshOutlineMaterial* material,
                                     const std::vector<Mesh*>& selected,
                                     const OutlineScreenRect::PixelRect& half, int hw, int hh)
{
    auto* gl = RenderGl::functions();
    // glClear obeys the scissor box, so a scissor left on by the caller would leave old stencil
    // values outside it.
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glViewport(0, 0, hw, hh);
    maskTarget->bind();
    gl->glClearStencil(0);
    gl->glClear(GL_STENCIL_BUFFER_BIT);
    gl->glEnable(GL_SCISSOR_TEST);
    // The box is in mask pixels and needs no viewport offset, because this pass's viewport starts
    // at 0, 0.
    gl->glScissor(half.x0, half.y0, half.x1 - half.x0, half.y1 - half.y0);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_BLEND);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glDepthMask(GL_TRUE);
    // Must follow the colour and alpha that draw sets on the material.
    material->apply(camera);
    for (Mesh* mesh : selected)
        if (OutlineScreenRect::eligible(mesh))
            mesh->drawMatVisible(camera, material);
    maskTarget->release();
    gl->glDisable(GL_SCISSOR_TEST);
}

void SelectedOutlineHelper::draw(Camera* camera, MeshOutlineMaterial* material,
                                 const std::vector<Mesh*>& selected)
{
    auto* gl = RenderGl::functions();
    // Cleared before any early return, so it is true only after a draw that reused the mask.
    m_maskKept = false;
    if (!camera || !material || !gl || !OutlineScreenRect::anyEligible(selected))
        return;
    GLint viewport[4] = {0, 0, 1, 1};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    // At least 1, so an empty viewport cannot lead to zero-sized targets or a division by zero in
    // the texel size.
    const int width = std::max(viewport[2], 1), height = std::max(viewport[3], 1);
    const glm::mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    // Gathers what the mask depends on: selection, combined matrix, viewport and material.
    const HaloMaskKeep::View view{
        selected, viewProjection, {viewport[0], viewport[1], viewport[2], viewport[3]}, material};
    // A missing or incomplete target cannot hold a usable mask, so the record is not even asked
    // then.
    const OutlineScreenRect::PixelRect* keptRect =
        maskTarget && maskTarget->complete ? m_keep.holdsFor(view) : nullptr;
    if (!keptRect)
        m_keep.beginMask();
    // The kept rectangle is copied, so the later call to keep does not read through the pointer
    // m_keep handed out.
    const auto rect = keptRect
                          ? std::optional<OutlineScreenRect::PixelRect>(*keptRect)
                          : OutlineScreenRect::screenRect(viewProjection, selected, width, height);
    // Nothing to outline on screen. The record is dropped so a later frame draws its mask afresh,
    // and no GL state has been changed yet.
    if (!rect) {
        m_keep.forget();
        return;
    }
    const int hw = OutlineScreenRect::halfSide(width), hh = OutlineScreenRect::halfSide(height);
    const OutlineScreenRect::PixelRect half = OutlineScreenRect::halfRect(*rect, width, height);

    // Captured before resources are made and passes run; both exits below restore it.
    const SavedHaloState saved(gl);
    ensureResources(hw, hh);
    ensureShader();
    ensureFullscreenQuad();
    // Also leaves a program current on success, which is why it is reset to 0 on either path.
    if (!maskTarget->complete || !dilateTarget->complete || !dilateProgram->use() ||
        !outlineProgram->use()) {
        gl->glUseProgram(0);
        m_keep.forget();
        saved.restore();
        return;
    }
    gl->glUseProgram(0);
    const glm::vec2 texelSize(1.0f / static_cast<float>(hw), 1.0f / static_cast<float>(hh));
    const uint32_t maskTexture = maskTarget->attachments[0].first;
    const uint32_t acrossTexture = dilateTarget->attachments[0].first;

    // The mask: the selection alone, white, at half resolution (unless the
    // last frame's holds).
    material->screenOffset = glm::vec2(0.0f);
    // White at full alpha puts 1 in the red channel, well above the composite's 0.5 test. These
    // values stay on the material after the draw.
    material->outlineColor = glm::vec3(1.0f);
    material->outlineAlpha = 1.0f;
    if (keptRect)
        m_maskKept = true;
    else
        drawMask(camera, material, selected, half, hw, hh);
    // Recorded only once the mask is in place, so a failed setup cannot be taken for a usable
    // mask.
    m_keep.keep(view, *rect);

    // Widened across into the second target.
    dilateTarget->bind();
    // The viewport covers the whole target so that uv lines up with the mask; the scissor merely
    // limits which pixels are computed.
    gl->glViewport(0, 0, hw, hh);
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(half.x0, half.y0, half.x1 - half.x0, half.y1 - half.y0);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDepthMask(GL_FALSE);
    gl->glDisable(GL_BLEND);
    dilateProgram->use();
    dilateProgram->nextTextureUnit = 0;
    bindHaloSampler(gl, *dilateProgram, "u_mask", maskTexture);
    dilateProgram->setUniformVec2("u_texel_size", texelSize);
    dilateProgram->setUniformInt("u_radius", kRadius);
    drawFullscreenQuad();
    gl->glUseProgram(0);
    dilateTarget->release();

    // Widened down while blending over the frame, outside the mask only.
    gl->glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // The rectangle is relative to the viewport but glScissor takes window coordinates. With the
    // viewport at x 100 and a rectangle from 20 to 60, the box starts at 120 and is 40 wide.
    gl->glScissor(viewport[0] + rect->x0, viewport[1] + rect->y0, rect->x1 - rect->x0,
                  rect->y1 - rect->y0);
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    outlineProgram->use();
    outlineProgram->nextTextureUnit = 0;
    bindHaloSampler(gl, *outlineProgram, "u_mask", maskTexture);
    bindHaloSampler(gl, *outlineProgram, "u_horizontal_mask", acrossTexture);
    // Still the mask's texel size though this pass runs at viewport resolution, so the radius
    // counts mask texels, each about two viewport pixels wide.
    outlineProgram->setUniformVec2("u_texel_size", texelSize);
    outlineProgram->setUniformInt("u_radius", kRadius);
    const glm::vec3 colour(kColour[0], kColour[1], kColour[2]);
    outlineProgram->setUniformVec3("u_outline_near_color", colour);
    // Near and far share one colour, so the halo fades through alpha alone.
    outlineProgram->setUniformVec3("u_outline_far_color", colour);
    outlineProgram->setUniformF("u_outline_near_alpha", 1.0f);
    outlineProgram->setUniformF("u_outline_far_alpha", 0.0f);
    drawFullscreenQuad();
    gl->glUseProgram(0);
    // Unbinds the two units the composite took, counting down so that unit 0 ends up active before
    // the saved unit is restored.
    for (int unit = 1; unit >= 0; --unit) {
        gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }

    saved.restore();
}

} // namespace Utility
