// How stock-clip roots are found and classified against the stock solid.
#include "scene/CubeLineGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneStockClip.h"

#include "render/core/MeshBasicMaterial.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

namespace {

// A stock-flagged node whose world box runs from lo to hi.
std::unique_ptr<Mesh> boxNode(const glm::vec3& lo, const glm::vec3& hi)
{
    // The node gets no transform, so its matrix stays at the default and lo and hi serve as world
    // coordinates directly.
    auto node =
        std::make_unique<Mesh>(new CubeLineGeometry(lo, hi),
                               new MeshBasicMaterial({1, 1, 1}, std::string()), MeshType::Model);
    node->setStockBoundaryEffect(true);
    return node;
}

} // namespace

// Classifies node boxes against one box stock and one cylinder stock, then covers the inputs for
// which there is nothing to compare.
TEST(DrawPassStockClass, BoxAndCylinder)
{
    using namespace SceneStockClip;
    StockBoundaryRenderState box;
    box.active = true;
    // The stock is centred on its local origin, so half sizes of 1 span -1 to 1 on each axis.
    box.halfSize = {1, 1, 1};
    struct Case
    {
        glm::vec3 lo, hi;
        int expected;
    };
    // One axis is enough to decide: x from 0.5 to 1.5 crosses the face at 1, and x from 1.01
    // starts beyond it.
    const Case boxCases[] = {
        {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Inside},
        {{-1.00005f, -1, -1}, {1, 1, 1.00005f}, Inside}, // within the tolerance
        {{0.5f, 0, 0}, {1.5f, 0.5f, 0.5f}, Straddling},
        {{1.01f, 0, 0}, {2, 1, 1}, Outside},
    };
    for (const Case& c : boxCases)
        EXPECT_EQ(classifyStockMesh(boxNode(c.lo, c.hi).get(), box), c.expected) << c.lo.x;

    // The record's world-to-local matrix moves the stock.
    box.worldToLocal = glm::translate(glm::mat4(1.0f), {-10, 0, 0});
    // The shift by -10 brings x from 9.5..10.5 to -0.5..0.5, well within the stock.
    EXPECT_EQ(classifyStockMesh(boxNode({9.5f, 0, 0}, {10.5f, 0.5f, 0.5f}).get(), box), Inside);

    StockBoundaryRenderState cylinder;
    cylinder.active = true;
    cylinder.shape = StockBoundaryShape::Cylinder;
    // For a cylinder only the x half size counts, as the half length; y and z can stay 0.
    cylinder.halfSize = {5, 0, 0};
    cylinder.radius = 1;
    // Corner distances from the axis decide: (0.5, 0.5) lies at 0.71, inside radius 1. (0.8, 0.8)
    // lies at 1.13, outside although each coordinate is below 1. From (0.6, 0.6) to (0.9, 0.9) the
    // distance runs from 0.85 to 1.27, across the wall.
    const Case cylinderCases[] = {
        {{-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}, Inside},
        {{-1, 0.8f, 0.8f}, {1, 0.9f, 0.9f}, Outside}, // beyond the radius diagonally
        {{-1, 0.6f, 0.6f}, {1, 0.9f, 0.9f}, Straddling},
        {{4, -0.1f, -0.1f}, {6, 0.1f, 0.1f}, Straddling},
        {{6, 0, 0}, {7, 0.1f, 0.1f}, Outside},
    };
    for (const Case& c : cylinderCases)
        EXPECT_EQ(classifyStockMesh(boxNode(c.lo, c.hi).get(), cylinder), c.expected)
            << c.lo.x << "," << c.lo.y;

    // An inactive record, no mesh or an empty box: inside.
    StockBoundaryRenderState off = box;
    // The copy keeps the shift by -10, so an active record would find the node at 5..6 outside.
    off.active = false;
    EXPECT_EQ(classifyStockMesh(boxNode({5, 5, 5}, {6, 6, 6}).get(), off), Inside);
    EXPECT_EQ(classifyStockMesh(nullptr, box), Inside);
    Mesh empty(std::string(), nullptr, MeshType::Model);
    EXPECT_EQ(classifyStockMesh(&empty, box), Inside);
}

TEST(DrawPassStockClass, RootsAreTheTopmostFlaggedNodes)
{
    Scene scene;
    auto* outer = boxNode({0, 0, 0}, {1, 1, 1}).release();
    Mesh* inner = boxNode({0, 0, 0}, {1, 1, 1}).release();
    outer->add(inner);
    auto* plain = new Mesh(std::string(), nullptr, MeshType::Model);
    Mesh* flaggedChild = boxNode({0, 0, 0}, {1, 1, 1}).release();
    plain->add(flaggedChild);
    // Both outer and inner carry the flag, but only outer is a root. The search goes on below the
    // unflagged plain node and finds its child; the empty layer adds nothing.
    scene.layers["a"] = {outer, plain};
    scene.layers["nosave"] = {};
    const std::vector<Mesh*> roots = SceneStockClip::collectStockModelRoots(&scene);
    EXPECT_EQ(roots, (std::vector<Mesh*>{outer, flaggedChild}));
}
