// The pass materials from read-back pixels: pick numbers as colours, the
// G-buffer's depth and octahedral normal, and STEP edges that win the depth
// test against their own faces.
#include "tests/scene/ShadingFixtures.h"

#include "render/FrameBuffer.h"
#include "render/core/GbufferMaterial.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/PickMaterial.h"
#include "render/core/ShaderProgram.h"
#include "render/core/StepBoundaryMaterial.h"
#include "scene/Line3DGeometry.h"
#include "scene/MeshType.h"
#include "scene/StockBoundaryRenderState.h"

#include <memory>

namespace {

using shading::near;
using shading::Rgba;

// Draws small quads and lines through the pick, G-buffer and STEP edge materials and checks the
// pixels that come back. Pick and edge colours are read from the fixture's own framebuffer, while
// G-buffer tests draw into a separate float target between bind and release and read it through
// gbufferAt. That helper maps a point of the -1..1 square to a pixel, takes depth from attachment
// 0 and the encoded normal from attachment 1, then binds the fixture's framebuffer for reading
// again so that later pixel reads use it.
class PassShading : public shading::ShadingTest
{
protected:
    // Depth and normal of the G-buffer at the pixel where (x, y) lands.
    struct GbufferTexel
    {
        float depth;
        float normal[2];
    };
    GbufferTexel gbufferAt(FrameBuffer& target, float x, float y)
    {
        const int px = static_cast<int>((x + 1.0f) * 0.5f * GlTestContext::kSize);
        const int py = static_cast<int>((y + 1.0f) * 0.5f * GlTestContext::kSize);
        GbufferTexel texel{};
        gl.gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
        gl.gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
        gl.gl->glReadPixels(px, py, 1, 1, GL_RED, GL_FLOAT, &texel.depth);
        gl.gl->glReadBuffer(GL_COLOR_ATTACHMENT1);
        gl.gl->glReadPixels(px, py, 1, 1, GL_RG, GL_FLOAT, texel.normal);
        // The read buffer is state of the bound framebuffer, so it is reset while the target is
        // still bound.
        gl.gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
        gl.gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.fbo->handle());
        return texel;
    }
};

} // namespace

TEST_F(PassShading, PickNumbersAreDrawnAsLowByteFirstColours)
{
    PickMaterial pick;
    pick.apply(&gl.camera);
    Mesh plain(shading::quads({{-1, -1, 0, 1, 0}}), new MeshBasicMaterial({1, 1, 1}, ""),
               MeshType::Model);
    int next = 0x123456;
    plain.drawPickMesh(&gl.camera, &pick, next);
    EXPECT_EQ(next, 0x123457);
    // The low byte goes to red: 0x123456 becomes 0x56, 0x34, 0x12.
    EXPECT_EQ(gl.pixelAt(-0.5f, 0), (Rgba{0x56, 0x34, 0x12, 255}));

    // A STEP model numbers its faces from the start of its range.
    Mesh step(shading::quads({{0, -1, 0.5f, 1, 0}, {0.5f, -1, 1, 1, 0}}, {0, 0, 1}, {1.0f, 5.0f}),
              new MeshBasicMaterial({1, 1, 1}, ""), MeshType::StepModel);
    step.stepFaceCount = 5;
    // Face numbers in the mesh start at 1, so face 1 gets 10 + 0 and face 5 gets 10 + 4 = 14. The
    // counter advances by stepFaceCount, although only two faces have geometry.
    next = 10;
    step.drawPickMesh(&gl.camera, &pick, next);
    EXPECT_EQ(next, 15);
    EXPECT_EQ(gl.pixelAt(0.25f, 0), (Rgba{10, 0, 0, 255}));
    EXPECT_EQ(gl.pixelAt(0.75f, 0), (Rgba{14, 0, 0, 255}));
}

TEST_F(PassShading, TheGbufferHoldsViewDepthAndTheNormalFacingTheEye)
{
    FrameBuffer target(GlTestContext::kSize, GlTestContext::kSize, true,
                       {FrameBuffer::kRedFloat, FrameBuffer::kRedGreenHalf});
    ASSERT_TRUE(target.complete);
    GbufferMaterial material;
    struct Case
    {
        const char* label;
        float z;          // the quad's height; the eye is at 10
        glm::vec3 normal; // as stored
        float encoded[2];
    };
    // The orthographic view keeps what lies behind the eye, where a normal
    // along -z faces the eye and is kept.
    const Case cases[] = {
        {"facing the eye", 0.0f, {0, 0, 1}, {0.5f, 0.5f}},
        {"turned away, flipped", 0.0f, {0, 0, -1}, {0.5f, 0.5f}},
        {"behind the eye", 20.0f, {0, 0, -1}, {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        Mesh quad(shading::quads({{-1, -1, 1, 1, c.z}}, c.normal),
                  new MeshBasicMaterial({1, 1, 1}, ""), MeshType::Model);
        target.bind();
        gl.gl->glEnable(GL_DEPTH_TEST);
        // Lets the quad write its texel whatever depth the target already holds; GL_LESS is put
        // back after the draw.
        gl.gl->glDepthFunc(GL_ALWAYS);
        material.apply(&gl.camera);
        quad.drawAO(&gl.camera, &material, 0);
        target.release();
        gl.gl->glDepthFunc(GL_LESS);
        const GbufferTexel texel = gbufferAt(target, 0.0f, 0.0f);
        // View depth is negative in front of the eye: 0 - 10 = -10, while the quad at 20 gives
        // +10.
        EXPECT_FLOAT_EQ(texel.depth, c.z - 10.0f) << c.label;
        EXPECT_NEAR(texel.normal[0], c.encoded[0], 1e-3) << c.label;
        EXPECT_NEAR(texel.normal[1], c.encoded[1], 1e-3) << c.label;
    }
}

TEST_F(PassShading, TheGbufferClipsToTheStockOnlyInModeOne)
{
    FrameBuffer target(GlTestContext::kSize, GlTestContext::kSize, true,
                       {FrameBuffer::kRedFloat, FrameBuffer::kRedGreenHalf});
    GbufferMaterial material;
    StockBoundaryRenderState stock;
    stock.active = true;
    // The quad reaches x = 1, so the probe at 0 lies inside the stock and the one at 0.75 outside
    // it.
    stock.halfSize = {0.5f, 0.5f, 0.5f};
    Mesh::setActiveStockBoundaryState(&stock);
    Mesh quad(shading::quads({{-1, -1, 1, 1, 0}}), new MeshBasicMaterial({1, 1, 1}, ""),
              MeshType::Model);
    quad.stockBoundaryEffect = true;
    for (const int mode : {1, 2}) {
        target.bind();
        gl.gl->glEnable(GL_DEPTH_TEST);
        material.apply(&gl.camera);
        // The pass draws with mode 1; mode 2 is set by hand, as no pass of
        // the G-buffer uses it.
        quad.drawAO(&gl.camera, &material, 4);
        if (mode == 2) {
            // Set after drawAO, which draws with mode 1, and followed by a second draw that fills
            // in the part the first one clipped.
            material.program->setUniformInt("u_stock_clip_mode", 2);
            quad.drawMat(&gl.camera, &material);
        }
        target.release();
        EXPECT_FLOAT_EQ(gbufferAt(target, 0.0f, 0.0f).depth, -10.0f) << mode;
        // 0 is what the target holds where the quad left no fragment.
        EXPECT_FLOAT_EQ(gbufferAt(target, 0.75f, 0.0f).depth, mode == 1 ? 0.0f : -10.0f) << mode;
    }
}

TEST_F(PassShading, EdgesShowOverTheirFacesAndIgnoreHighlightStates)
{
    // Puts the line through the middle of pixel row 32, the row that is read back.
    const float y = shading::rowCentre(32);
    const Rgba edge{38, 39, 38, 255};
    struct Case
    {
        int state;
        float opacity;
        Rgba want;
    };
    // The three highlight states must give the same colour. Half opacity blends with the white
    // face: (38 + 255) / 2 = 146.5, read as 147.
    const Case cases[] = {
        {0, 1.0f, edge}, {2, 1.0f, edge}, {-1, 1.0f, edge}, {0, 0.5f, {147, 147, 147, 255}}};
    for (const Case& c : cases) {
        Mesh face(shading::quads({{-1, -1, 1, 1, 0}}), new MeshBasicMaterial({1, 1, 1}, ""),
                  MeshType::Model);
        auto* material = new StepBoundaryMaterial(1.0f);
        material->setHighlightState(c.state);
        material->setOpacity(c.opacity);
        // The line lies at z = 0 exactly like the face, so it shows only if the edge material wins
        // the depth test at equal height.
        Mesh edges(new Line3DGeometry({{-1, y, 0}, {1, y, 0}}), material, MeshType::Model);
        gl.clear();
        face.draw(&gl.camera, false, 0);
        edges.draw(&gl.camera, false, 0);
        // glClear obeys the depth mask, so depth writes must be on for the next round's clear to
        // reset the depth buffer.
        gl.gl->glDepthMask(GL_TRUE);
        EXPECT_TRUE(near(gl.pixel(20, 32), c.want)) << c.state << " " << c.opacity;
    }
}
