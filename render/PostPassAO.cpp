/*
 * Computes an occlusion texture from the G-buffer at half resolution, blurs it in two passes and
 * composites it with the scene colour into the framebuffer bound at entry. draw runs these stages
 * in a fixed order, with aoTarget and blurTarget carrying the result between them; the finished
 * occlusion ends in aoTarget. occlusionReuse can skip the occlusion and blur, compositeReuse the
 * composite. The fixed GL state is saved just before the first change to it, and the paths out
 * after that restore it.
 */
#include "render/PostPassAO.h"

#include "render/CompositeReuse.h"
#include "render/FrameBuffer.h"
#include "render/OcclusionReuse.h"
#include "render/ScreenPassGeometry.h"
#include "render/SsaoKernel.h"
#include "render/SsaoShaders.h"
#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/matrix_inverse.hpp>

#include <iostream>
#include <utility>

namespace {

// One triangle that covers the viewport: no seam down a diagonal.
std::vector<float> fullScreenTriangle()
{
    // The corners are (-1, -1), (3, -1) and (-1, 3), with uv running from 0 to 2. At clip x = 1,
    // halfway along the edge, u is 1, so the visible part sees exactly 0 to 1 and the rest is
    // clipped away.
    return {-1.0f, -1.0f, 0.0f, 0.0f, 3.0f, -1.0f, 2.0f, 0.0f, -1.0f, 3.0f, 0.0f, 2.0f};
}

// Binds `texture` on the program's next unit and points `sampler` at it.
void bindSampler(QOpenGLFunctions_4_1_Core* gl, ShaderProgram& program, const char* sampler,
                 uint32_t texture)
{
    // Relies on useProgram having reset the counter: the first sampler of a pass then gets unit 0,
    // the next unit 1. The unit used last stays active.
    const int unit = program.nextTextureUnit++;
    gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    program.setUniformInt(sampler, unit);
}

// Makes the program current and restarts its texture units at 0, so that each pass numbers its
// samplers afresh. When use() fails, the counter is left as it was.
bool useProgram(ShaderProgram& program)
{
    if (!program.use())
        return false;
    program.nextTextureUnit = 0;
    return true;
}

// The fixed state a pass changes, as found on entry.
struct SavedPassState
{
    // The constructor only reads. There is no destructor that writes the state back, so a path
    // that leaves after construction has to call restore itself. Viewport, framebuffer and texture
    // bindings are not part of what is saved.
    explicit SavedPassState(QOpenGLFunctions_4_1_Core* functions) : gl(functions)
    {
        depthTest = gl->glIsEnabled(GL_DEPTH_TEST);
        blend = gl->glIsEnabled(GL_BLEND);
        cull = gl->glIsEnabled(GL_CULL_FACE);
        gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    }
    void restore() const
    {
        const auto set = [this](GLenum cap, GLboolean on) {
            if (on)
                gl->glEnable(cap);
            else
                gl->glDisable(cap);
        };
        set(GL_DEPTH_TEST, depthTest);
        set(GL_BLEND, blend);
        set(GL_CULL_FACE, cull);
        gl->glDepthMask(depthMask);
        gl->glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        gl->glActiveTexture(static_cast<GLenum>(activeTexture));
    }

    QOpenGLFunctions_4_1_Core* gl;
    GLboolean depthTest = GL_FALSE, blend = GL_FALSE, cull = GL_FALSE, depthMask = GL_TRUE;
    GLfloat clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GLint activeTexture = GL_TEXTURE0;
};

} // namespace

// The three programs share one vertex shader because each pass draws the same triangle.
PostPassAO::PostPassAO()
    : kernel(makeSsaoKernel()),
      occlusionProgram(std::make_unique<ShaderProgram>(
          SsaoShaders::kVertex, SsaoShaders::kOcclusionFragment, std::string())),
      blurProgram(std::make_unique<ShaderProgram>(SsaoShaders::kVertex, SsaoShaders::kBlurFragment,
                                                  std::string())),
      compositeProgram(std::make_unique<ShaderProgram>(
          SsaoShaders::kVertex, SsaoShaders::kCompositeFragment, std::string())),
      triangle(std::make_unique<ScreenPassGeometry>(fullScreenTriangle())),
      occlusionReuse(std::make_unique<OcclusionReuse>()),
      compositeReuse(std::make_unique<CompositeReuse>())
{
}

PostPassAO::~PostPassAO() = default;

uint32_t PostPassAO::textureFor(const std::string& sampler) const
{
    // find instead of operator[], which would add an empty entry for a missing sampler and could
    // not be used in a const method.
    const auto found = textures.find(sampler);
    return found == textures.end() ? 0u : found->second.name;
}

void PostPassAO::draw(Camera* camera, int width, int height)
{
    auto* gl = RenderGl::functions();
    // Building the programs here (use) tells a broken one from a good one
    // before any state changes: without the composite the scene colour
    // would never reach the view.
    const bool ready = camera && gl && width > 0 && height > 0 && occlusionProgram && blurProgram &&
                       compositeProgram && occlusionProgram->use() && blurProgram->use() &&
                       compositeProgram->use();
    // The checks above leave a program current; it is unbound here on both the ready and the
    // failing path.
    if (gl)
        gl->glUseProgram(0);
    if (!ready) {
        std::cout << "POSTPass AO shader not ready" << std::flush;
        return;
    }
    const uint32_t colour = textureFor("rt_map");
    const uint32_t depth = textureFor("gDepth");
    const uint32_t normal = textureFor("gNormal");
    if (colour == 0 || depth == 0 || normal == 0)
        return;

    // Plain names, not a structured binding: the blur's lambda below takes
    // them, which C++17 allows of variables only.
    const std::pair<int, int> half = ssaoHalfSize(width, height);
    const int halfWidth = half.first, halfHeight = half.second;
    // Both targets always get the same half size, since the blur goes from one to the other with a
    // single texelSize and viewport.
    if (!aoTarget)
        aoTarget = std::make_unique<FrameBuffer>(halfWidth, halfHeight, false,
                                                 std::vector<uint32_t>{FrameBuffer::kRedHalf});
    else
        aoTarget->resize(halfWidth, halfHeight);
    if (!blurTarget)
        blurTarget = std::make_unique<FrameBuffer>(halfWidth, halfHeight, false,
                                                   std::vector<uint32_t>{FrameBuffer::kRedHalf});
    else
        blurTarget->resize(halfWidth, halfHeight);
    if (!aoTarget->complete || !blurTarget->complete)
        return;

    // Has to come before the first glDisable below, or the pass's own settings would be put back
    // in place of the caller's.
    const SavedPassState saved(gl);
    // The passes must write each pixel they cover as it is: a depth test or culling could drop
    // fragments, and blending would mix them with old contents.
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDepthMask(GL_FALSE);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_CULL_FACE);

    const glm::mat4 projection = camera->projectionMatrix();
    const glm::vec2 fullResolution(static_cast<float>(width), static_cast<float>(height));
    const glm::vec2 texelSize(1.0f / static_cast<float>(halfWidth),
                              1.0f / static_cast<float>(halfHeight));
    // Read after the targets are made or resized, because a resize may give the attachments new
    // names.
    const uint32_t aoMap = aoTarget->attachments[0].first;
    const uint32_t blurMap = blurTarget->attachments[0].first;

    // A settled view draws the G-buffer it drew the last frame: the occlusion
    // drawn from it then still lies in aoTarget.
    const OcclusionReuse::Settings settings{projection, width,  height, radiusPixels, biasRatio,
                                            aoPower,    kernel, aoMap,  blurMap};
    // The settings hold what the occlusion and blur passes use besides the G-buffer textures. A
    // new parameter of those passes has to be added to them, or changing it could leave the old
    // occlusion on screen.
    const bool occlusionKept = occlusionReuse->sameAsLast(settings, depth, normal);
    if (!occlusionKept) {
        // Occlusion at half resolution; the clear leaves unoccluded white.
        aoTarget->bind();
        gl->glViewport(0, 0, halfWidth, halfHeight);
        gl->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        useProgram(*occlusionProgram);
        occlusionProgram->setUniformMat4("projection", projection);
        occlusionProgram->setUniformMat4("inverseProjection", glm::inverse(projection));
        occlusionProgram->setUniformVec2("fullResolution", fullResolution);
        occlusionProgram->setUniformF("radiusPixels", radiusPixels);
        occlusionProgram->setUniformF("biasRatio", biasRatio);
        occlusionProgram->setUniformF("aoPower", aoPower);
        // The count is in vectors, not floats. The vec3 entries lie packed one after another, so
        // the address of the first x serves as a float array; kernel must hold at least one entry.
        gl->glUniform3fv(gl->glGetUniformLocation(occlusionProgram->id, "samples"),
                         static_cast<GLsizei>(kernel.size()), &kernel[0].x);
        bindSampler(gl, *occlusionProgram, "gDepth", depth);
        bindSampler(gl, *occlusionProgram, "gNormal", normal);
        triangle->draw();
        gl->glUseProgram(0);
        aoTarget->release();

        // The separable blur: across into blurTarget, then down back into aoTarget.
        const auto blur = [&](FrameBuffer& into, uint32_t source, const glm::vec2& direction) {
            // `source` must not be the texture attached to `into`: sampling a texture while
            // rendering into it is undefined in OpenGL, which is why the blur needs a second
            // target.
            into.bind();
            gl->glViewport(0, 0, halfWidth, halfHeight);
            // The clear colour is still the white set for the occlusion pass.
            gl->glClear(GL_COLOR_BUFFER_BIT);
            useProgram(*blurProgram);
            blurProgram->setUniformVec2("aoTexelSize", texelSize);
            blurProgram->setUniformVec2("blurDirection", direction);
            blurProgram->setUniformMat4("projection", projection);
            blurProgram->setUniformVec2("fullResolution", fullResolution);
            blurProgram->setUniformF("radiusPixels", radiusPixels);
            bindSampler(gl, *blurProgram, "aoMap", source);
            bindSampler(gl, *blurProgram, "gDepth", depth);
            bindSampler(gl, *blurProgram, "gNormal", normal);
            triangle->draw();
            gl->glUseProgram(0);
            into.release();
        };
        // Going through blurTarget first makes the result end in aoTarget, which the composite
        // reads and a later frame may keep. The second pass overwrites the unblurred occlusion
        // there.
        blur(*blurTarget, aoMap, glm::vec2(1.0f, 0.0f));
        blur(*aoTarget, blurMap, glm::vec2(0.0f, 1.0f));
    }

    // Composite into the framebuffer that was bound on entry, unless that
    // view stands and its composite is kept.
    gl->glViewport(0, 0, width, height);
    // aoPower and biasRatio are absent because they act on the occlusion, whose reuse is passed
    // separately as occlusionKept. aoStrength and debugView are the reverse case: they affect the
    // composite alone, so changing them does not cost a new occlusion.
    const CompositeReuse::Settings look{projection,   width,      height,
                                        radiusPixels, aoStrength, debugView};
    // On true the view already has its picture, so only the result name and the caller's state
    // remain to be set.
    if (compositeReuse->putKept(look, occlusionKept, colour)) {
        aoTexture = aoMap;
        saved.restore();
        return;
    }
    useProgram(*compositeProgram);
    bindSampler(gl, *compositeProgram, "rt_map", colour);
    bindSampler(gl, *compositeProgram, "aoMap", aoMap);
    bindSampler(gl, *compositeProgram, "gDepth", depth);
    bindSampler(gl, *compositeProgram, "gNormal", normal);
    compositeProgram->setUniformVec2("aoTexelSize", texelSize);
    compositeProgram->setUniformMat4("projection", projection);
    compositeProgram->setUniformVec2("fullResolution", fullResolution);
    compositeProgram->setUniformF("radiusPixels", radiusPixels);
    compositeProgram->setUniformF("aoStrength", aoStrength);
    compositeProgram->setUniformInt("debugView", debugView);
    triangle->draw();
    gl->glUseProgram(0);
    // Comes after the draw, when the framebuffer holds the finished composite.
    compositeReuse->keep();
    // Covers the four samplers bound for the composite, units 3 down to 0; a fifth sampler would
    // need a higher start.
    for (int unit = 3; unit >= 0; --unit) {
        gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }

    // Set only once the pass has run through, so an early return leaves the name of the last
    // completed draw.
    aoTexture = aoMap;
    gl->glBindVertexArray(0);
    saved.restore();
}
