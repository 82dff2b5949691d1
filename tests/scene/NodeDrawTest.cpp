// Nodes drawn into a framebuffer object: pass filtering, visibility, clones,
// per-context vertex arrays and stock clipping.
#include "tests/scene/GlTestContext.h"

#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/PlaneGeometry.h"

#include "render/core/Material.h"
#include "render/core/ShaderProgram.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <memory>
#include <sstream>

namespace {

using Rgba = std::array<unsigned char, 4>;
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

// A flat square of the given half size around (cx, cy) at height z.
Mesh* square(float cx, float cy, float half, float z, glm::vec3 colour)
{
    auto* material = new Material();
    material->setColor(colour);
    material->setCurrentColor(colour);
    return new Mesh(new PlaneGeometry({cx - half, cy - half, z}, {cx - half, cy + half, z},
                                      {cx + half, cy + half, z}, {cx + half, cy - half, z}),
                    material, MeshType::Model);
}

class NodeDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
    }
    // The active stock state is a static pointer, and a test may aim it at a local that dies with
    // the test body. Resetting it here, which also happens after a failed assertion, keeps the
    // next test from reading it.
    void TearDown() override { Mesh::setActiveStockBoundaryState(nullptr); }

    GlTestContext gl;
};

} // namespace

TEST_F(NodeDraw, PassTableDecidesWhatDrawsItself)
{
    // The nodes are made before any draw: their upload waits for the context.
    std::unique_ptr<Mesh> model(square(-0.5f, 0, 0.3f, 0, {1, 0, 0}));
    std::unique_ptr<Mesh> image(square(0.5f, 0, 0.3f, 0, {0, 1, 0}));
    image->kind = MeshType::Image;

    struct Case
    {
        int pass;
        Rgba modelPixel;
        Rgba imagePixel;
    };
    // With no stock active, pass 0 draws both kinds, pass 1 the model alone and pass 2 the image
    // alone; 3 and 7 draw neither.
    for (const Case& c : {Case{0, kRed, kGreen}, Case{1, kRed, kBlack}, Case{2, kBlack, kGreen},
                          Case{3, kBlack, kBlack}, Case{7, kBlack, kBlack}}) {
        gl.clear();
        // The squares span x from -0.8 to -0.2 and from 0.2 to 0.8, so each sample point sees one
        // node and both can share a framebuffer.
        model->draw(&gl.camera, false, c.pass);
        image->draw(&gl.camera, false, c.pass);
        // glClear obeys the depth mask, so depth writes are turned back on in case a pass left
        // them off; otherwise old depth could survive the next clear and reject fragments.
        gl.gl->glDepthMask(GL_TRUE);
        EXPECT_EQ(gl.pixelAt(-0.5f, 0), c.modelPixel) << "pass " << c.pass;
        EXPECT_EQ(gl.pixelAt(0.5f, 0), c.imagePixel) << "pass " << c.pass;
    }
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(NodeDraw, StockActiveNodesDrawInStockPassesOnly)
{
    StockBoundaryRenderState stock;
    stock.active = true;
    stock.halfSize = {10, 10, 10};
    Mesh::setActiveStockBoundaryState(&stock);
    std::unique_ptr<Mesh> model(square(0, 0, 0.3f, 0, {1, 0, 0}));
    model->setStockBoundaryEffect(true);
    // Unlike in the pass table test, pass 1 no longer draws the model and pass 3 now does, because
    // the node takes part in stock clipping.
    for (int pass : {0, 1, 3, 4, 5}) {
        gl.clear();
        model->draw(&gl.camera, false, pass);
        gl.gl->glDepthMask(GL_TRUE);
        // Pass 5 draws only outside the stock, where this square is not.
        const bool drawn = pass == 0 || pass == 3 || pass == 4;
        EXPECT_EQ(gl.pixelAt(0, 0), drawn ? kRed : kBlack) << "pass " << pass;
    }
}

TEST_F(NodeDraw, HiddenOrUnpickableParentsHideTheirSubtree)
{
    Mesh root("root", nullptr, MeshType::Model);
    Mesh* child = square(0, 0, 0.3f, 0, {1, 0, 0});
    root.add(child);

    root.draw(&gl.camera, false, 0);
    EXPECT_EQ(gl.pixelAt(0, 0), kRed);

    gl.clear();
    root.pickable = false;
    // The child is itself still pickable and visible, so a black pixel shows that the walk stops
    // at the root.
    root.draw(&gl.camera, true, 0);
    EXPECT_EQ(gl.pixelAt(0, 0), kBlack);

    gl.clear();
    root.pickable = true;
    root.visible = false;
    root.draw(&gl.camera, false, 0);
    root.drawMatVisible(&gl.camera, child->material);
    EXPECT_EQ(gl.pixelAt(0, 0), kBlack);

    // drawMat ignores visibility; the caller applies the material.
    Material override;
    override.setCurrentColor({0, 1, 0});
    override.apply(&gl.camera);
    root.drawMat(&gl.camera, &override);
    EXPECT_EQ(gl.pixelAt(0, 0), kGreen);
}

TEST_F(NodeDraw, ChildrenFollowTheParentTransform)
{
    Mesh root("root", nullptr, MeshType::Model);
    // The square is built around the origin and moved by 0.5, so it covers 0.3 to 0.7 on both axes
    // and leaves the origin black.
    root.setPosLocal({0.5f, 0.5f, 0});
    root.add(square(0, 0, 0.2f, 0, {1, 0, 0}));
    root.draw(&gl.camera, false, 0);
    EXPECT_EQ(gl.pixelAt(0.5f, 0.5f), kRed);
    EXPECT_EQ(gl.pixelAt(0, 0), kBlack);
}

TEST_F(NodeDraw, CoordinateNodeDrawsChildrenAndAttachedUnlessHidden)
{
    AxisNodeMesh axis("frame", nullptr);
    axis.add(square(-0.5f, 0, 0.2f, 0, {1, 0, 0}));
    std::unique_ptr<Mesh> toolpath(square(0.5f, 0, 0.2f, 0, {0, 1, 0}));
    toolpath->kind = MeshType::Toolpath;
    axis.add(toolpath.get());
    axis.draw(&gl.camera, false, 1);
    EXPECT_EQ(gl.pixelAt(-0.5f, 0), kRed);
    EXPECT_EQ(gl.pixelAt(0.5f, 0), kGreen);

    gl.clear();
    axis.visible = false;
    axis.draw(&gl.camera, false, 1);
    EXPECT_EQ(gl.pixelAt(-0.5f, 0), kBlack);
    EXPECT_EQ(gl.pixelAt(0.5f, 0), kBlack);
    // toolpath is declared after axis and so is destroyed first. It is detached here, or axis
    // would reach its own destructor holding a dangling pointer.
    axis.remove(toolpath.get());
}

TEST_F(NodeDraw, CloneDrawsWhileTheSourceStaysDrawable)
{
    std::unique_ptr<Mesh> source(square(-0.5f, 0, 0.2f, 0, {1, 0, 0}));
    source->draw(&gl.camera, false, 0); // uploads the source
    std::unique_ptr<Mesh> copy(source->clone());
    // The vertices sit around x = -0.5, so moving the copy by 1 puts it at 0.5, clear of the
    // source.
    copy->setPosLocal({1.0f, 0, 0});
    gl.clear();
    copy->draw(&gl.camera, false, 0);
    source->draw(&gl.camera, false, 0);
    EXPECT_EQ(gl.pixelAt(-0.5f, 0), kRed);
    EXPECT_EQ(gl.pixelAt(0.5f, 0), kRed);
    EXPECT_NE(copy->geometry->indexBuffer, source->geometry->indexBuffer);
}

TEST_F(NodeDraw, VertexArraysAreRebuiltInASecondContext)
{
    std::unique_ptr<Mesh> node(square(0, 0, 0.3f, 0, {1, 0, 0}));
    node->draw(&gl.camera, false, 0);
    EXPECT_EQ(gl.pixelAt(0, 0), kRed);
    Geometry& geometry = *node->geometry;
    const uint32_t firstVao = geometry.vao;
    EXPECT_EQ(geometry.ownerContext, &gl.context);

    // Contexts in a share group share buffers but not vertex array objects, so an array made in
    // the first context cannot be bound in this one.
    GlTestContext second(&gl);
    ASSERT_TRUE(second.valid());
    ASSERT_TRUE(second.makeCurrent());
    second.clear();
    std::ostringstream notices;
    // std::clog is captured during the draw and put back before notices goes out of scope, since
    // the stream would otherwise write into a destroyed buffer.
    auto* previous = std::clog.rdbuf(notices.rdbuf());
    node->draw(&second.camera, false, 0);
    std::clog.rdbuf(previous);
    EXPECT_EQ(second.pixelAt(0, 0), kRed);
    EXPECT_EQ(geometry.ownerContext, &second.context);
    EXPECT_EQ(second.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Back in the first context the vertex array is made anew once more.
    ASSERT_TRUE(gl.makeCurrent());
    gl.clear();
    node->draw(&gl.camera, false, 0);
    EXPECT_EQ(gl.pixelAt(0, 0), kRed);
    EXPECT_EQ(geometry.ownerContext, &gl.context);
    // Only non-zero is checked: vertex array names are unique per context, so a rebuilt one may
    // get the same number. ownerContext is what tells them apart.
    EXPECT_TRUE(firstVao != 0);
}

TEST_F(NodeDraw, ReleasedGpuObjectsAreUploadedAgain)
{
    std::unique_ptr<Mesh> node(square(0, 0, 0.3f, 0, {1, 0, 0}));
    node->draw(&gl.camera, false, 0);
    // Releasing zeroes the buffer name but has to keep the CPU arrays, because the next draw
    // uploads from them again.
    node->geometry->releaseGpuObjects();
    EXPECT_EQ(node->geometry->position.buffer, 0u);
    gl.clear();
    node->draw(&gl.camera, false, 0);
    EXPECT_EQ(gl.pixelAt(0, 0), kRed);
    EXPECT_NE(node->geometry->position.buffer, 0u);
}
