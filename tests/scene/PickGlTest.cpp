// Colour-id picking through the scene: clicks, rubber bands with and
// without enclosedOnly, the filters, axis sprites, STEP face and edge
// meshes, and the one-pixel pick that selects.
#include "tests/scene/GlTestContext.h"
#include "tests/scene/SceneDrawFixtures.h"

#include "scene/Scene.h"

#include "render/core/Material.h"
#include "render/core/PickMaterial.h"
#include "scene/PlaneGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// Window pixel of a point of the square (-1..1).
int px(float v)
{
    return static_cast<int>((v + 1.0f) * 0.5f * GlTestContext::kSize);
}

class PickScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
        auto* system = new AxisNodeMesh("system", nullptr);
        system->active = 1;
        left = flatSquare(-0.5f, 0, 0.2f, 0);
        right = flatSquare(0.5f, 0, 0.2f, 0);
        system->add(left);
        system->add(right);
        scene.layers["Coordinate"] = {system};
        scene.currentCoordinateId = system->uuid;
    }

    std::vector<Mesh*> click(float x, float y)
    {
        return scene.pickRectMesh(&gl.camera, px(x) - 3, px(y) - 3, 6, 6, false, false, nullptr);
    }

    GlTestContext gl;
    Scene scene;
    Mesh* left = nullptr;
    Mesh* right = nullptr;
};

} // namespace

TEST_F(PickScene, ClickTakesTheNodeNearestTheCentre)
{
    EXPECT_EQ(click(-0.5f, 0), std::vector<Mesh*>{left});
    EXPECT_EQ(click(0.5f, 0), std::vector<Mesh*>{right});
    EXPECT_TRUE(click(0, 0.8f).empty()) << "background";
    // A click rectangle partly outside the window is moved inside it.
    EXPECT_TRUE(scene.pickRectMesh(&gl.camera, -10, -10, 6, 6, false, false, nullptr).empty());
}

TEST_F(PickScene, RubberBandAndEnclosedOnly)
{
    // Over both squares: both, in draw order.
    EXPECT_EQ(scene.pickRectMesh(&gl.camera, px(-0.8f), px(-0.3f), px(0.8f) - px(-0.8f), 20, false,
                                 false, nullptr),
              (std::vector<Mesh*>{left, right}));
    // All of the left square but only part of the right one: enclosedOnly
    // keeps the left one alone.
    const int x = px(-0.75f), y = px(-0.25f), w = px(0.5f) - x, h = px(0.25f) - y;
    EXPECT_EQ(scene.pickRectMesh(&gl.camera, x, y, w, h, false, false, nullptr).size(), 2u);
    EXPECT_EQ(scene.pickRectMesh(&gl.camera, x, y, w, h, true, false, nullptr),
              std::vector<Mesh*>{left});
    // A node cut only by the window edge still counts as enclosed.
    Mesh* edge = flatSquare(-1.0f, 0.7f, 0.2f, 0);
    scene.layers["Coordinate"][0]->add(edge);
    EXPECT_EQ(scene.pickRectMesh(&gl.camera, 0, px(0.4f), px(-0.6f), px(0.99f) - px(0.4f), true,
                                 false, nullptr),
              std::vector<Mesh*>{edge});
}

TEST_F(PickScene, FiltersAndAxisSprites)
{
    scene.pickFilter = 2;
    EXPECT_TRUE(click(-0.5f, 0).empty()) << "no reference: everything refused";
    scene.pickReference = left;
    EXPECT_TRUE(click(-0.5f, 0).empty());
    EXPECT_EQ(click(0.5f, 0), std::vector<Mesh*>{right});

    scene.pickFilter = 1;
    EXPECT_TRUE(click(0.5f, 0).empty()) << "empty selection";
    scene.selectedMeshes = {right};
    EXPECT_EQ(click(0.5f, 0), std::vector<Mesh*>{right});

    // Axis sprites are returned whatever the filter says.
    Mesh* sprite = flatSquare(0, 0.6f, 0.2f, 0);
    scene.layers["axis_sprite"] = {sprite};
    EXPECT_EQ(click(0, 0.6f), std::vector<Mesh*>{sprite});
}

TEST_F(PickScene, StepModelsGiveFacesAndEdgesTogether)
{
    auto* step = new Mesh("step", nullptr, MeshType::Model);
    Mesh* faces = flatSquare(0, 0.6f, 0.2f, 0);
    faces->kind = MeshType::StepModel;
    Mesh* edges = flatSquare(0, 0.6f, 0.1f, 0.01f);
    edges->kind = MeshType::StepEdges;
    step->add(faces);
    step->add(edges);
    scene.layers["Coordinate"][0]->add(step);

    scene.stepSelectAll = true;
    EXPECT_EQ(click(0, 0.6f), (std::vector<Mesh*>{faces, edges}));
    scene.stepSelectAll = false;
    EXPECT_EQ(click(0.15f, 0.6f), std::vector<Mesh*>{faces});
    // The edge mesh is dropped, and the face under it is taken.
    EXPECT_EQ(click(0, 0.6f), std::vector<Mesh*>{faces});
}

TEST_F(PickScene, ANarrowFaceUnderItsEdgeLinesIsPicked)
{
    // A face two pixels high (a narrow chamfer seen from above) with its
    // edge lines drawn over all of it, in front.
    const float pixel = 2.0f / GlTestContext::kSize;
    const auto strip = [](float halfHigh, float z, int kind) {
        return new Mesh(new PlaneGeometry({-0.5f, 0.6f - halfHigh, z}, {-0.5f, 0.6f + halfHigh, z},
                                          {0.5f, 0.6f + halfHigh, z}, {0.5f, 0.6f - halfHigh, z}),
                        new Material(), kind);
    };
    auto* step = new Mesh("step", nullptr, MeshType::Model);
    Mesh* face = strip(pixel, 0, MeshType::StepModel);
    Mesh* edges = strip(2.0f * pixel, 0.01f, MeshType::StepEdges);
    step->add(face);
    step->add(edges);
    scene.layers["Coordinate"][0]->add(step);

    scene.stepSelectAll = false;
    EXPECT_EQ(click(0, 0.6f), std::vector<Mesh*>{face}) << "the face under the pointer";
    EXPECT_EQ(click(0.3f, 0.6f + 0.5f * pixel), std::vector<Mesh*>{face});
    scene.stepSelectAll = true;
    EXPECT_EQ(click(0, 0.6f), (std::vector<Mesh*>{face, edges})) << "the whole model";
}

TEST_F(PickScene, PixelPickSkipsToolpathSubtreesInBothWalks)
{
    // A toolpath preview at the top of a layer that sorts first, holding a
    // model: the draw leaves it out, so the decode must as well.
    auto* preview = new Mesh("preview", nullptr, MeshType::Toolpath);
    preview->add(flatSquare(0, 0.6f, 0.2f, 0));
    scene.layers["A"] = {preview};
    Mesh* hit = scene.pickMesh(&gl.camera, px(0.5f), px(0), false);
    EXPECT_EQ(hit, right);
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{right});

    EXPECT_EQ(scene.pickMesh(&gl.camera, px(0), px(0.9f), false), nullptr);
    EXPECT_TRUE(scene.selectedMeshes.empty()) << "a miss clears the selection";
}

TEST_F(PickScene, FrustumPickTakesTheActiveSystemsMeshes)
{
    glm::myfrustum box;
    box.planes[0] = {{-0.8f, 0, 0}, {1, 0, 0}};
    box.planes[1] = {{0, 0.5f, 0}, {0, -1, 0}};
    box.planes[2] = {{-0.1f, 0, 0}, {-1, 0, 0}};
    box.planes[3] = {{0, -0.5f, 0}, {0, 1, 0}};
    const std::vector<Mesh*> found = scene.pickFrustumMesh(&gl.camera, box, true);
    EXPECT_NE(std::find(found.begin(), found.end(), left), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), right), found.end());
}

TEST_F(PickScene, IdsBeyondTwentyFourBitsAreNeverDrawn)
{
    // 0xFFFFFE is the last id a colour can carry apart from the white
    // background; later nodes are counted but not drawn.
    for (const auto& [start, drawn] :
         {std::pair<int, bool>{0xFFFFFE, true}, {0xFFFFFF, false}, {0x1000005, false}}) {
        gl.clear();
        scene.pickMaterial->apply(&gl.camera);
        int counter = start;
        left->drawPickMesh(&gl.camera, scene.pickMaterial, counter);
        EXPECT_EQ(counter, start + 1);
        const auto rgba = gl.pixelAt(-0.5f, 0);
        const int id = rgba[0] + 256 * rgba[1] + 65536 * rgba[2];
        EXPECT_EQ(id, drawn ? 0xFFFFFE : 0) << std::hex << start;
    }
}
