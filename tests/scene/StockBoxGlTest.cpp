// The stock box and its wireframe materials on screen: the box seen from
// above shows the outline of its top face without the diagonal that splits
// it, and the line strips leave out each triangle's longest edge; sprites
// draw in the passes of their kind.
#include "tests/scene/GlTestContext.h"

#include "render/core/Geometry.h"
#include "scene/CubeFacingWireframeMaterial.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/MeshWireframeMaterial.h"
#include "scene/Sprite.h"

#include "render/core/ShaderProgram.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

namespace {

class DrawPassStockBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
    }

    bool lit(float x, float y)
    {
        const auto rgba = gl.pixelAt(x, y);
        return rgba[0] > 60 && rgba[1] > 60 && rgba[2] > 60;
    }
    // Some pixel lit within one pixel of (x, y).
    bool litNear(float x, float y)
    {
        const float p = 2.0f / GlTestContext::kSize;
        for (float dx : {-p, 0.0f, p})
            for (float dy : {-p, 0.0f, p})
                if (lit(x + dx, y + dy))
                    return true;
        return false;
    }

    GlTestContext gl;
};

} // namespace

TEST_F(DrawPassStockBox, TopFaceEdgesWithoutDiagonal)
{
    std::unique_ptr<Mesh> box(MeshHelper::createGridCube2({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f},
                                                          {0.529f, 0.529f, 0.529f}));
    static_cast<GridMesh*>(box.get())->children[0]->show(false); // the dotted outline child
    box->draw(&gl.camera, false, 1);
    // The four edges of the top face.
    EXPECT_TRUE(litNear(0.5f, 0.1f));
    EXPECT_TRUE(litNear(-0.5f, -0.2f));
    EXPECT_TRUE(litNear(0.2f, 0.5f));
    EXPECT_TRUE(litNear(-0.1f, -0.5f));
    // No diagonal of any face, and nothing inside.
    for (float t : {-0.3f, -0.1f, 0.15f, 0.3f}) {
        EXPECT_FALSE(lit(t, t)) << t;
        EXPECT_FALSE(lit(t, -t)) << t;
    }
}

TEST_F(DrawPassStockBox, LineStripsLeaveOutTheLongestEdge)
{
    // Right triangles in the view plane, their hypotenuse between the given
    // corners; with `dotted` clear every triangle draws.
    struct Case
    {
        std::vector<glm::vec3> corners;
        glm::vec2 hypotenuseMiddle;
    };
    const Case cases[] = {
        {{{-0.6f, -0.6f, 0}, {0.6f, 0.6f, 0}, {0.6f, -0.6f, 0}}, {0, 0}}, // p0-p1
        {{{0.6f, -0.6f, 0}, {-0.6f, -0.6f, 0}, {0.6f, 0.6f, 0}}, {0, 0}}, // p1-p2
        {{{-0.6f, -0.6f, 0}, {0.6f, -0.6f, 0}, {0.6f, 0.6f, 0}}, {0, 0}}, // p0-p2
    };
    for (const Case& c : cases) {
        gl.clear();
        auto* geometry = new Geometry();
        geometry->position.setData(c.corners);
        geometry->normal.setData({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
        geometry->indices.setData({0, 1, 2});
        auto* material = new CubeFacingWireframeMaterial({1, 1, 1}, 2.0f);
        material->dotted = false;
        Mesh triangle(geometry, material, MeshType::Model);
        triangle.boundingMesh->show(false);
        triangle.draw(&gl.camera, false, 1);
        EXPECT_TRUE(litNear(0.6f, 0.0f)) << "the vertical leg";
        EXPECT_TRUE(litNear(0.0f, -0.6f)) << "the horizontal leg";
        EXPECT_FALSE(lit(c.hypotenuseMiddle.x, c.hypotenuseMiddle.y)) << "the hypotenuse";
        EXPECT_FALSE(lit(-0.2f, 0.2f));
    }
}

TEST_F(DrawPassStockBox, MissingProgramWarnsAndSetsNothing)
{
    MeshWireframeMaterial material({1, 1, 1}, 2.0f);
    delete material.program;
    material.program = nullptr;
    testing::internal::CaptureStdout();
    material.apply(&gl.camera);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "warning: program is empty. need generate?\n");
}

TEST_F(DrawPassStockBox, SpritesDrawInThePassesOfTheirKind)
{
    struct Case
    {
        bool image;
        int pass;
        bool draws;
    };
    const Case cases[] = {{false, 0, true}, {false, 1, true}, {false, 2, false}, {true, 0, true},
                          {true, 1, false}, {true, 2, true},  {false, 3, false}};
    for (const Case& c : cases) {
        gl.clear();
        Sprite sprite(nullptr);
        sprite.localMatrix = glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
        if (c.image)
            sprite.kind = MeshType::Image;
        sprite.draw(&gl.camera, false, c.pass);
        gl.gl->glDepthMask(GL_TRUE);
        EXPECT_EQ(lit(0, 0), c.draws) << "image " << c.image << " pass " << c.pass;
        EXPECT_FALSE(lit(0.8f, 0.8f));
    }
}
