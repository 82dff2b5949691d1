// Materials of one look share one program object a context: each draw must
// still show its own colour and place, and a draw that sets no stock clip
// must not take the clip another material's draw left in the object.
#include "tests/scene/ShadingFixtures.h"

#include "render/core/MeshLineMaterial.h"
#include "render/core/ShaderProgram.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Line3DGeometry.h"
#include "scene/MeshType.h"
#include "scene/StockBoundaryRenderState.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using shading::near;

using shading::flatMatcap;

const shading::Rgba kSharedRed{255, 0, 0, 255}, kSharedGreen{0, 255, 0, 255},
    kSharedBackground{0, 0, 0, 255};

class SharedPrograms : public shading::ShadingTest
{
};

// Both built, into the same object.
::testing::AssertionResult shareOneObject(const Material& a, const Material& b)
{
    if (!a.program->isBuilt() || a.program->id != b.program->id)
        return ::testing::AssertionFailure()
               << "programs " << a.program->id << " and " << b.program->id;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(SharedPrograms, LineMaterialsKeepTheirOwnColourAndPlace)
{
    const float top = shading::rowCentre(48);
    Mesh red(new Line3DGeometry({{-1, top, 0}, {1, top, 0}}), new MeshLineMaterial({1, 0, 0}, 2.0f),
             MeshType::Model);
    // The same line moved down by its model matrix.
    Mesh green(new Line3DGeometry({{-1, top, 0}, {1, top, 0}}),
               new MeshLineMaterial({0, 1, 0}, 2.0f), MeshType::Model);
    green.setTransform(glm::translate(glm::mat4(1.0f), {0.0f, -1.0f, 0.0f}), false);
    red.draw(&gl.camera, false, 0);
    green.draw(&gl.camera, false, 0);
    EXPECT_TRUE(shareOneObject(*red.material, *green.material));
    EXPECT_TRUE(near(gl.pixel(32, 48), kSharedRed));
    EXPECT_TRUE(near(gl.pixel(32, 16), kSharedGreen));
}

TEST_F(SharedPrograms, MatcapMaterialsKeepTheirOwnColourAndClip)
{
    Mesh left(shading::quads({{-1, -1, 0, 1, 0}}), flatMatcap({1, 0, 0}), MeshType::Model);
    Mesh right(shading::quads({{0, -1, 1, 1, 0}}), flatMatcap({0, 1, 0}), MeshType::Model);
    left.draw(&gl.camera, false, 0);
    right.draw(&gl.camera, false, 0);
    EXPECT_TRUE(shareOneObject(*left.material, *right.material));
    EXPECT_TRUE(near(gl.pixel(16, 32), kSharedRed));
    EXPECT_TRUE(near(gl.pixel(48, 32), kSharedGreen));

    // A part straddling the stock is drawn clipped to it; a coordinate
    // node's own look, drawn after it with no clip of its own, covers the
    // whole square.
    StockBoundaryRenderState stock;
    stock.active = true;
    stock.halfSize = {0.5f, 0.5f, 0.5f};
    Mesh::setActiveStockBoundaryState(&stock);
    Mesh part(shading::quads({{-1, -1, 1, 1, 0}}), flatMatcap({1, 0, 0}), MeshType::Model);
    part.stockBoundaryEffect = true;
    AxisNodeMesh node("frame", nullptr);
    node.setGeometry(shading::quads({{-1, -1, 1, 1, 0}}));
    node.material = flatMatcap({0, 1, 0});
    gl.clear();
    part.draw(&gl.camera, false, 4);
    EXPECT_TRUE(near(gl.pixel(32, 32), kSharedRed));
    EXPECT_TRUE(near(gl.pixel(2, 2), kSharedBackground));
    gl.clear();
    node.draw(&gl.camera, false, 0);
    EXPECT_TRUE(near(gl.pixel(2, 2), kSharedGreen));
    EXPECT_TRUE(near(gl.pixel(32, 32), kSharedGreen));
}
