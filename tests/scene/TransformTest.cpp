// Node placement operations, cached world and stock bounds, and baking the
// local matrix into the vertices.
#include "render/core/Geometry.h"
#include "scene/CubeGeometry.h"
#include "scene/Line3DGeometry.h"
#include "scene/Mesh.h"

#include "render/core/Material.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>

namespace {

// Compares each component on its own with an absolute tolerance. A failure is reported at these
// lines and not at the caller's, so in a loop a SCOPED_TRACE is what tells the case.
void expectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The default cube has a corner at its origin and its centre at (1, 1, 1), so operations about the
// centre and about the origin give different results.
std::unique_ptr<Mesh> cubeNode(glm::vec3 a = {0, 0, 0}, glm::vec3 b = {2, 2, 2})
{
    return std::make_unique<Mesh>(new CubeGeometry(a, b), new Material(), MeshType::Model);
}

// Applies the local matrix only. The fourth component is 1, so the translation counts; for a node
// without a parent the result is also the world position.
glm::vec3 parentPoint(const Mesh& node, const glm::vec3& local)
{
    return glm::vec3(node.localMatrix * glm::vec4(local, 1.0f));
}

} // namespace

TEST(Transform, SetPosWorldUndoesParentTranslationAndScale)
{
    Mesh parent("parent", nullptr, MeshType::Model);
    // The matrix scales first and then shifts, so a child at local x lands at 4 + 2x. World x = 10
    // therefore needs local x = (10 - 4) / 2 = 3.
    parent.setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(4, 0, 0)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(2)),
                        false);
    auto* child = new Mesh("child", nullptr, MeshType::Model);
    parent.add(child);
    child->setPosWorld({10, 0, 0});
    expectVec3Near(child->getPosLocal(), {3, 0, 0});
    expectVec3Near(child->getPosWorld(), {10, 0, 0});
    // The decomposed world transform has to follow the placement too, including the scale of 2
    // that the child takes over from its parent.
    expectVec3Near(child->worldTransform->position, {10, 0, 0});
    expectVec3Near(child->worldTransform->scale, {2, 2, 2});
}

// Notes where a chosen local point lies in parent space, applies one operation and expects the
// point to be there still.
TEST(Transform, PlacementOperationsKeepTheirFixedPoint)
{
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    struct Case
    {
        const char* name;
        // A plain function pointer takes only lambdas without captures, which is why the rotation
        // comes in as an argument.
        void (*apply)(Mesh&, const glm::quat&);
        glm::vec3 fixedLocalPoint; // in the node's own space
    };
    const Case cases[] = {
        {"scale about centre",
         [](Mesh& m, const glm::quat&) {
             m.scale({2, 2, 2});
         },
         {1, 1, 1}},
        {"scaleTo about centre",
         [](Mesh& m, const glm::quat&) {
             m.scaleTo({3, 3, 3}, true);
         },
         {1, 1, 1}},
        {"scaleTo about origin",
         [](Mesh& m, const glm::quat&) {
             m.scaleTo({3, 3, 3}, false);
         },
         {0, 0, 0}},
        {"rotate about origin", [](Mesh& m, const glm::quat& q) { m.rotate(q, false); }, {0, 0, 0}},
        {"rotate about centre", [](Mesh& m, const glm::quat& q) { m.rotate(q, true); }, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto node = cubeNode();
        // Away from the parent's origin, a rotation or scale about the wrong point shows up: the
        // node's origin now lies at (5, 0, 0) and its centre at (6, 1, 1), and neither would stay
        // put under a turn about the parent's origin.
        node->setPosLocal({5, 0, 0});
        const glm::vec3 before = parentPoint(*node, c.fixedLocalPoint);
        c.apply(*node, quarter);
        expectVec3Near(parentPoint(*node, c.fixedLocalPoint), before);
        // Each operation must mark the cached world box as outdated, or later queries would return
        // the box from before the change.
        EXPECT_TRUE(node->worldBoundsDirty) << c.name;
    }
    auto node = cubeNode();
    // Moves add up: (1, 2, 3) and (1, 0, 0) give (2, 2, 3).
    node->move({1, 2, 3});
    node->move({1, 0, 0});
    expectVec3Near(node->getPosLocal(), {2, 2, 3});
}

// Compares applyTransform in parent space with a hand-made product, then checks the variant that
// works in the node's own space about its centre.
TEST(Transform, ApplyTransformInParentSpaceEqualsPremultiply)
{
    const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)),
                                    glm::radians(30.0f), glm::vec3(0, 1, 0));
    for (bool aboutCentre : {false, true}) {
        auto a = cubeNode();
        auto b = cubeNode();
        a->setPosLocal({5, 0, 0});
        b->setPosLocal({5, 0, 0});
        a->applyTransform(m, aboutCentre, false);
        b->setTransform(m * b->localMatrix, false);
        // The comparison is exact, without tolerance, so both ways must do the same float
        // arithmetic. Since it holds for both values of aboutCentre, that flag has no influence in
        // parent space.
        EXPECT_EQ(a->localMatrix, b->localMatrix);
    }
    auto local = cubeNode();
    // In local space the centre does matter: a bare scale by 2 would carry (1, 1, 1) to (2, 2, 2),
    // while here it stays.
    local->applyTransform(glm::scale(glm::mat4(1.0f), glm::vec3(2)), true, true);
    expectVec3Near(parentPoint(*local, {1, 1, 1}), {1, 1, 1});
}

TEST(Transform, DecomposedTransformsFollowTheMatrices)
{
    auto node = cubeNode();
    Object::Transform t;
    t.position = {1, 2, 3};
    t.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    t.scale = {2, 3, 4};
    node->setTransform(t, false);
    expectVec3Near(node->localTransform->position, t.position);
    expectVec3Near(node->localTransform->scale, t.scale);
    // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or -1
    // and only its size is compared.
    EXPECT_NEAR(std::abs(glm::dot(node->localTransform->rotation, t.rotation)), 1.0f, 1e-5f);

    // A mirrored matrix reports a negative x scale.
    node->setTransform(glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)), false);
    expectVec3Near(node->localTransform->scale, {-1, 1, 1});

    // World transform given to a child is made relative to the parent.
    Mesh parent("parent", nullptr, MeshType::Model);
    parent.setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)), false);
    auto* child = new Mesh("child", nullptr, MeshType::Model);
    parent.add(child);
    Object::Transform world;
    world.position = {12, 0, 0};
    // The parent sits at x = 10, so world x = 12 becomes local x = 2.
    child->setTransform(world, true);
    expectVec3Near(child->getPosLocal(), {2, 0, 0});
    expectVec3Near(child->getPosWorld(), {12, 0, 0});

    // Scale, then rotations about x, y, z in degrees, then translation.
    node->setTransform(glm::vec3(2, 2, 2), glm::vec3(0, 0, 90), glm::vec3(1, 0, 0));
    // Traced for (1, 0, 0): the scale gives (2, 0, 0), the quarter turn about z gives (0, 2, 0),
    // and the shift gives (1, 2, 0).
    expectVec3Near(parentPoint(*node, {1, 0, 0}), {1, 2, 0});
}

TEST(Transform, ComponentScalesNearZeroAreRaisedToAThousandth)
{
    // A zero scale would make the node's matrix singular: it could no
    // longer be picked, inverted or scaled back.
    const float tiny[] = {0.0f, 1e-8f, -1e-8f};
    // Zero and tiny values of either sign are covered; the checks below measure column lengths,
    // which do not depend on the sign.
    for (float s : tiny) {
        SCOPED_TRACE(s);
        Mesh node("node", nullptr, MeshType::Model);
        node.setTransform(glm::vec3(s, 2.0f, s), glm::vec3(0, 0, 0), glm::vec3(1, 2, 3));
        // Without rotation, the length of a matrix column is the scale of its axis. Columns 0 and
        // 2 come out at 0.001, while the ordinary 2 on y must pass unchanged.
        EXPECT_NEAR(glm::length(glm::vec3(node.localMatrix[0])), 0.001f, 1e-7f);
        EXPECT_NEAR(glm::length(glm::vec3(node.localMatrix[1])), 2.0f, 1e-6f);
        EXPECT_NEAR(glm::length(glm::vec3(node.localMatrix[2])), 0.001f, 1e-7f);
        // Inverting a singular matrix divides by zero and yields values that are not finite. With
        // the raised scales the determinant is about 0.001 x 2 x 0.001 = 2e-6, which can still be
        // inverted.
        EXPECT_TRUE(std::isfinite(glm::determinant(glm::inverse(node.worldMatrix))));
        expectVec3Near(node.getPosLocal(), {1, 2, 3});
    }
}

TEST(Transform, WorldBoundsAreCachedAndInvalidated)
{
    Mesh parent("parent", nullptr, MeshType::Model);
    auto* child = new Mesh(new CubeGeometry({0, 0, 0}, {1, 1, 1}), new Material(), MeshType::Model);
    parent.add(child);
    // Asking for the bounds computes them and clears the dirty flag, as the next line checks.
    expectVec3Near(parent.getWorldBounds().max, {1, 1, 1});
    EXPECT_FALSE(parent.worldBoundsDirty);

    // A change in a child has to mark its ancestors as well, because their boxes enclose it: the
    // parent's maximum goes from 1 to 6.
    child->move({5, 0, 0});
    EXPECT_TRUE(parent.worldBoundsDirty);
    expectVec3Near(parent.getWorldBounds().max, {6, 1, 1});

    // The other direction: moving the parent shifts the child's world box without any call on the
    // child.
    parent.move({0, 0, 10});
    expectVec3Near(child->getWorldBounds().min, {5, 0, 10});

    // Hidden nodes still count; tab markers do not, except for themselves.
    child->visible = false;
    auto* tab = new Mesh(new CubeGeometry({0, 0, 0}, {100, 1, 1}), new Material(), MeshType::Model);
    // The marker is 100 units long, so if it counted, the parent's maximum x would be 100 and not
    // 6.
    tab->kind = MeshType::TabMarker;
    parent.add(tab);
    expectVec3Near(parent.getWorldBounds().max, {6, 1, 11});
    EXPECT_EQ(tab->getWorldBounds().max.x, 100.0f);

    // The bounding-box node is refitted to the new bounds.
    ASSERT_NE(child->boundingMesh, nullptr);
    child->updateBoundingBox();
    // The box node's geometry is compared with the child's world box directly, so its vertices
    // must hold world coordinates.
    expectVec3Near(child->boundingMesh->geometry->bounds.max, child->worldBounds.max);
}

TEST(Transform, StepMeshBoundsFollowThePickedFaceWithoutDirtyMarking)
{
    auto* geometry = new Geometry();
    geometry->position.setData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
    // Ids are given per vertex: the triangle at the origin is face 1, the one near (5, 5, 5) is
    // face 3, and face 2 has no vertices.
    geometry->face_id.setData({1, 1, 1, 3, 3, 3});
    geometry->indices.setData({0, 1, 2, 3, 4, 5});
    Mesh step(geometry, new Material(), MeshType::Model);
    step.kind = MeshType::StepModel;
    step.stepFaceCount = 3;
    expectVec3Near(step.getWorldBounds().min, {0, 0, 0});
    // This is a plain field assignment that cannot mark anything dirty, so getWorldBounds must
    // notice the new face by itself instead of returning the cached box of the whole mesh.
    step.pickedFace = 3;
    expectVec3Near(step.getWorldBounds().min, {5, 5, 5});
    expectVec3Near(step.getWorldBounds().max, {6, 6, 5});
    // With -1 no face is picked, and the box covers the whole mesh again.
    step.pickedFace = -1;
    expectVec3Near(step.getWorldBounds().min, {0, 0, 0});
}

TEST(Transform, LargeMeshBoundsMatchAcrossThreads)
{
    // Above the parallel threshold the per-thread boxes merge to the same box.
    auto* geometry = new Geometry();
    std::vector<glm::vec3> points;
    // x runs over 0..996 and y over -6..6 many times, but z grows with the index, so its extremes
    // are the first and last points alone. Losing the box of either end in the merge would show in
    // z.
    for (int i = 0; i < 60000; ++i)
        points.emplace_back(static_cast<float>(i % 997), static_cast<float>(i % 13) - 6.0f,
                            static_cast<float>(i) * 0.001f);
    geometry->position.setData(points);
    Mesh node(geometry, new Material(), MeshType::Model);
    node.setPosLocal({1, 1, 1});
    const glm::AABB box = node.getWorldBounds();
    expectVec3Near(box.min, {1, -5, 1});
    // The node's shift by 1 is included: 996 + 1, 6 + 1 and 59.999 + 1.
    expectVec3Near(box.max, {997, 7, 60.999f}, 1e-3f);
}

TEST(Transform, LocalBoundingIgnoresDescendantTransforms)
{
    Mesh group("group", nullptr, MeshType::ModelLayer);
    auto* child = new Mesh(new CubeGeometry({0, 0, 0}, {1, 1, 1}), new Material(), MeshType::Model);
    child->setPosLocal({5, 0, 0});
    group.add(child);
    // The child stands at x = 5, yet the group's box ends at 1: the child's geometry is gathered
    // without its own placement.
    expectVec3Near(group.getLocalBounding().max, {1, 1, 1});
    expectVec3Near(group.getCenterToOrigin(), {0.5f, 0.5f, 0.5f});
    // Unlike getLocalBounding, this box covers the node's own geometry only, and the group has
    // none.
    EXPECT_TRUE(group.getLocalBounds().isEmpty());

    child->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(7, 0, 0)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(2, 3, 1)),
                        false);
    // The node's scale enters its local bounds but its translation does not: a maximum of (2, 3,
    // 1), with no trace of the 7.
    expectVec3Near(child->getLocalBounds().max, {2, 3, 1});

    // A mirror flips the box on its own axis only.
    struct Case
    {
        glm::vec3 factors;
        glm::vec3 min, max;
    };
    // A negative factor swaps the two ends of its axis: with -2 on y, 0..1 becomes -2..0, and the
    // minimum must still be the smaller value.
    const Case cases[] = {{{-1, 1, 1}, {-1, 0, 0}, {0, 1, 1}},
                          {{1, -2, 1}, {0, -2, 0}, {1, 0, 1}},
                          {{2, 3, -1}, {0, 0, -1}, {2, 3, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factors.x << " " << c.factors.y << " " << c.factors.z);
        child->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(7, 0, 0)) *
                                glm::scale(glm::mat4(1.0f), c.factors),
                            false);
        expectVec3Near(child->getLocalBounds().min, c.min);
        expectVec3Near(child->getLocalBounds().max, c.max);
    }

    // The corner order is part of the contract: indices 1, 2 and 4 are the corners where only x,
    // only y or only z is at its maximum.
    std::array<glm::vec3, 8> corners;
    Mesh::getAABBCorners(glm::AABB(glm::vec3(0), glm::vec3(1, 2, 3)), corners);
    expectVec3Near(corners[1], {1, 0, 0});
    expectVec3Near(corners[2], {0, 2, 0});
    expectVec3Near(corners[4], {0, 0, 3});
}

TEST(Transform, ClosedOutlineTest)
{
    struct Case
    {
        float gap;
        bool closed;
    };
    // The outline's last point lies at distance gap from its first, so the two cases enclose a
    // closing tolerance of a thousandth.
    for (const Case& c : {Case{0.0009f, true}, Case{0.0011f, false}}) {
        Mesh outline(new Line3DGeometry({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {c.gap, 0, 0}}),
                     new Material(), MeshType::Model);
        EXPECT_EQ(outline.bCloseOrOpenGraphic(), c.closed) << c.gap;
    }
    // A node without geometry counts as open.
    Mesh empty("empty", nullptr, MeshType::Model);
    EXPECT_FALSE(empty.bCloseOrOpenGraphic());
}

TEST(Transform, StockBoundaryEffectOnlyForModelKinds)
{
    Mesh group("group", nullptr, MeshType::ModelLayer);
    // The toolpath's cube is larger than the model's, so it would show in the group's bounds if it
    // were counted.
    auto* toolpath =
        new Mesh(new CubeGeometry({0, 0, 0}, {9, 9, 9}), new Material(), MeshType::Model);
    toolpath->kind = MeshType::Toolpath;
    auto* model = new Mesh(new CubeGeometry({0, 0, 0}, {1, 1, 1}), new Material(), MeshType::Model);
    group.add(toolpath);
    group.add(model);
    // The call on the group passes down to its children, but each node takes the flag only if its
    // kind allows it, and the group's own kind does not.
    group.setStockBoundaryEffect(true);
    EXPECT_FALSE(toolpath->stockBoundaryEffect);
    EXPECT_TRUE(model->stockBoundaryEffect);
    EXPECT_FALSE(group.stockBoundaryEffect);
    expectVec3Near(group.getStockClassificationBounds().max, {1, 1, 1});
    // The classification bounds must not go stale when a flagged node moves: the maximum x becomes
    // 1 + 2 = 3.
    model->move({2, 0, 0});
    expectVec3Near(group.getStockClassificationBounds().max, {3, 1, 1});
}

TEST(Transform, ApplyMatrixBakesOnlyScaledOrMirroredMatrices)
{
    auto moved = cubeNode();
    moved->setPosLocal({1, 2, 3});
    // The pointer is kept to show that a pure translation leaves the node with the same geometry
    // object and its matrix in place.
    const Geometry* before = moved->geometry;
    moved->applyMatrix();
    EXPECT_EQ(moved->geometry, before);
    expectVec3Near(moved->getPosLocal(), {1, 2, 3});

    // A mirror in x: positions mirrored, matrix identity, world box kept,
    // normals turned and triangles flipped so they still face outwards.
    auto mirrored = cubeNode({0, 0, 0}, {1, 1, 1});
    Geometry& g = *mirrored->geometry;
    // The cube has 8 vertices and needs one normal for each; all point along x so that the
    // mirror's effect is easy to read.
    g.normal.data.assign(8, glm::vec3(1, 0, 0));
    mirrored->setTransform(glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)), false);
    // The box is copied by value, as the reference for a bake that must not change where the node
    // appears.
    const glm::AABB worldBefore = mirrored->getWorldBounds();
    const std::vector<uint32_t> indicesBefore = g.indices.data;
    mirrored->applyMatrix();
    EXPECT_EQ(mirrored->localMatrix, glm::mat4(1.0f));
    expectVec3Near(mirrored->getWorldBounds().min, worldBefore.min);
    expectVec3Near(mirrored->getWorldBounds().max, worldBefore.max);
    // From here the geometry is reached through the node and not through g, so the checks hold
    // even if the bake gives the node another object.
    expectVec3Near(mirrored->geometry->position.data[1], {-1, 0, 0});
    expectVec3Near(mirrored->geometry->normal.data[0], {-1, 0, 0});
    // A mirror reverses the winding of a triangle; exchanging its second and third index restores
    // it.
    EXPECT_EQ(mirrored->geometry->indices.data[1], indicesBefore[2]);
    EXPECT_EQ(mirrored->geometry->indices.data[2], indicesBefore[1]);

    // A non-uniform scale turns normals by the inverse transpose.
    auto stretched = cubeNode();
    stretched->geometry->normal.data.assign(8, glm::normalize(glm::vec3(1, 1, 0)));
    stretched->setTransform(glm::scale(glm::mat4(1.0f), glm::vec3(2, 1, 1)), false);
    stretched->applyMatrix();
    // The inverse transpose of a scale by (2, 1, 1) is a scale by (0.5, 1, 1), so (1, 1, 0) turns
    // into (0.5, 1, 0) before it is normalised.
    expectVec3Near(stretched->geometry->normal.data[0], glm::normalize(glm::vec3(0.5f, 1, 0)));
    // A positive scale does not mirror, so the triangles must keep their index order.
    EXPECT_EQ(stretched->geometry->indices.data, cubeNode()->geometry->indices.data);

    // Normals held as one value for every vertex turn as the full array
    // does, and stay one value.
    auto flat = cubeNode();
    // Unlike assign above, fill stores the value once together with a count of 8, and isRepeated
    // tells the two forms apart.
    flat->geometry->normal.data.fill(8, glm::normalize(glm::vec3(1, 1, 0)));
    flat->setTransform(glm::scale(glm::mat4(1.0f), glm::vec3(2, 1, 1)), false);
    flat->applyMatrix();
    EXPECT_TRUE(flat->geometry->normal.data.isRepeated());
    EXPECT_EQ(flat->geometry->normal.data, stretched->geometry->normal.data);

    // Without positions the bake fails and leaves the node as it was.
    Mesh empty(new Geometry(), new Material(), MeshType::Model);
    empty.setTransform(glm::scale(glm::mat4(1.0f), glm::vec3(2)), false);
    const Geometry* emptyGeometry = empty.geometry;
    // The failure must come before anything is changed: the node keeps its geometry object and its
    // scaled matrix, so the caller can carry on with it after catching the exception.
    EXPECT_THROW(empty.applyMatrix(), std::out_of_range);
    EXPECT_EQ(empty.geometry, emptyGeometry);
    EXPECT_NE(empty.localMatrix, glm::mat4(1.0f));
}
