// The bounding-box node factory and refit.
#include "scene/CubeGeometry.h"
#include "scene/CubeLineGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"

#include "render/core/Material.h"
#include "render/core/MeshLineMaterial.h"

#include <gtest/gtest.h>

#include <memory>

// The factory hands back a raw pointer the caller must delete, which is why each call here is
// wrapped in a unique_ptr. The box has no boundingMesh of its own, and its name falls back to its
// uuid.
TEST(BBoxNode, FactoryMakesAWireBoxWithoutItsOwnBox)
{
    std::unique_ptr<Mesh> box(
        MeshHelper::createBoundingBoxCube({1, 2, 3}, {4, 6, 8}, {0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(box->kind, MeshType::BoundingBox);
    EXPECT_EQ(box->boundingMesh, nullptr);
    EXPECT_EQ(box->parent, nullptr);
    EXPECT_EQ(box->name, box->uuid);
    ASSERT_NE(dynamic_cast<CubeLineGeometry*>(box->geometry.get()), nullptr);
    EXPECT_EQ(box->geometry->drawMode, 1u);
    EXPECT_EQ(box->geometry->bounds.min, glm::vec3(1, 2, 3));
    EXPECT_EQ(box->geometry->bounds.max, glm::vec3(4, 6, 8));
    auto* material = dynamic_cast<MeshLineMaterial*>(box->material.get());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->lineWidth, 2.0f);
    EXPECT_EQ(material->currentColor, glm::vec3(0.5f));
}

// A refit needs both the BoundingBox kind and wire geometry. Each refused case below breaks one of
// these conditions, and null is ignored.
TEST(BBoxNode, RefitTouchesOnlyBoundingBoxWireNodes)
{
    std::unique_ptr<Mesh> box(MeshHelper::createBoundingBoxCube({0, 0, 0}, {1, 1, 1}, {1, 1, 1}));
    MeshHelper::updateMeshCubePt(box.get(), {-1, -1, -1}, {2, 2, 2});
    EXPECT_EQ(box->geometry->bounds.min, glm::vec3(-1));
    // Checking a vertex as well as the bounds shows that the refit rewrites the drawn corners.
    // Index 6 is the corner where all three coordinates are at their maximum.
    EXPECT_EQ(box->geometry->position.data[6], glm::vec3(2));

    Mesh model(new CubeGeometry({0, 0, 0}, {1, 1, 1}), new Material(), MeshType::Model);
    const auto before = model.geometry->position.data;
    MeshHelper::updateMeshCubePt(&model, {5, 5, 5}, {6, 6, 6});
    EXPECT_EQ(model.geometry->position.data, before);

    Mesh solidBox(new CubeGeometry({0, 0, 0}, {1, 1, 1}), new Material(), MeshType::Model);
    // The kind is overwritten after construction, so the solid cube geometry is the only reason
    // left to refuse the refit.
    solidBox.kind = MeshType::BoundingBox;
    MeshHelper::updateMeshCubePt(&solidBox, {5, 5, 5}, {6, 6, 6});
    EXPECT_EQ(solidBox.geometry->bounds.max, glm::vec3(1));
    MeshHelper::updateMeshCubePt(nullptr, {}, {});
}

TEST(BBoxNode, NodeBoxFollowsGeometryAndWorldPosition)
{
    Mesh node("node", nullptr, MeshType::Model);
    // The node is moved before it has geometry, so the box built by setGeometry must include the
    // offset: a minimum x of 0 becomes 10.
    node.setPosLocal({10, 0, 0});
    node.setGeometry(new CubeGeometry({0, 0, 0}, {1, 1, 1}));
    ASSERT_NE(node.boundingMesh, nullptr);
    EXPECT_EQ(node.boundingMesh->name, "node_boundingbox");
    EXPECT_EQ(node.boundingMesh->geometry->bounds.min, glm::vec3(10, 0, 0));
    node.setBoundingMeshVisible(true);
    EXPECT_TRUE(node.boundingMesh->visible);
    node.highlight(0, true);
    EXPECT_FALSE(node.boundingMesh->visible);
}

// A layer made at the origin and then hung under a frame, or moved: its
// nodes are measured where they are now, never where they were made.
TEST(BBoxNode, BoundsFollowTheWholeSubtreeOfAMovedNode)
{
    Mesh frame("frame", nullptr, MeshType::Model);
    frame.setPosLocal({-50, -40, 0});
    auto* layer = new Mesh("layer", nullptr, MeshType::Model);
    auto* group = new Mesh("group", nullptr, MeshType::Model);
    auto* pad = new Mesh(new CubeGeometry({0, 0, 0}, {1, 1, 1}), new Material(), MeshType::Model);
    group->add(pad);
    layer->add(group);
    frame.add(layer);
    // The pad joined the group while the whole branch was detached, so adding the layer to the
    // frame has to refresh matrices two levels further down.
    EXPECT_EQ(glm::vec3(pad->worldMatrix[3]), glm::vec3(-50, -40, 0)) << "added with its parent";
    EXPECT_EQ(layer->getWorldBounds().min, glm::vec3(-50, -40, 0));

    // The layer's offset adds to the frame's: -50 + 5 = -45 and -40 + 3 = -37. The unit cube then
    // ends at (-44, -36, 1).
    layer->setPosLocal({5, 3, 0});
    const glm::AABB moved = layer->getWorldBounds();
    EXPECT_EQ(moved.min, glm::vec3(-45, -37, 0));
    EXPECT_EQ(moved.max, glm::vec3(-44, -36, 1));
    EXPECT_EQ(glm::vec3(pad->worldMatrix[3]), glm::vec3(-45, -37, 0));
}
