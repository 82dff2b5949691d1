// The mesh factory without an OpenGL context: node kinds, geometries,
// materials and placement, triangle meshes from arrays, the flatness
// queries, and the holding-tab wireframes.
#include "scene/MeshHelper.h"
#include "scene/CircleGeometry.h"
#include "scene/CubeFacingWireframeMaterial.h"
#include "scene/CubeGeometry.h"
#include "scene/CubeLineGeometry.h"
#include "scene/CuboidSupportGeometry.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshWireframeMaterial.h"
#include "scene/RectGeometry.h"
#include "scene/Sprite.h"
#include "scene/TriSupportGeometry.h"
#include "scene/TriangleGeometry.h"

#include "render/core/Camera.h"
#include "render/core/MeshInstanceLineMaterial.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

using Points = std::vector<glm::vec3>;

// Checks each component on its own, so a failure names the axis that is off. The default tolerance
// absorbs float rounding and rounded literals: 0.7071 passes for 0.70710678.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A flat square in the XY plane of the counter-clockwise triangles 0,1,2
// and 0,2,3, with vertex 3 lifted by `lift`.
std::unique_ptr<Mesh> square(float lift, const glm::mat4& frame = glm::mat4(1.0f))
{
    // Only the second triangle contains vertex 3, so a lift leaves the first one in z = 0 and
    // tilts the second, whose cross product becomes (lift, -lift, 1).
    Points p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, lift}};
    // The frame goes into the points before the mesh is built, so the derived normals turn with it
    // and the node's own matrix plays no part.
    for (glm::vec3& q : p)
        q = glm::vec3(frame * glm::vec4(q, 1.0f));
    // Empty normal and uv lists make the factory derive the normals from the triangles, which is
    // what the flatness tests rely on.
    return std::unique_ptr<Mesh>(MeshHelper::createMeshFrom(p, {0, 1, 2, 0, 2, 3}, {}, {}));
}

} // namespace

TEST(MeshHelperFactory, NodesCarryTheirGeometryKindAndBoxNode)
{
    // The factories return raw pointers that belong to the caller, hence the unique_ptr around
    // each result. The two vectors are the minimum and maximum corners, not a corner and a size.
    std::unique_ptr<Mesh> cube(MeshHelper::createCube({1, 2, 3}, {4, 6, 8}, {1, 0, 0}));
    ASSERT_NE(dynamic_cast<CubeLineGeometry*>(cube->geometry.get()), nullptr);
    EXPECT_EQ(cube->kind, MeshType::Model);
    EXPECT_EQ(cube->geometry->bounds.min, glm::vec3(1, 2, 3));
    EXPECT_EQ(cube->geometry->bounds.max, glm::vec3(4, 6, 8));
    EXPECT_NE(cube->boundingMesh, nullptr);
    EXPECT_EQ(cube->parent, nullptr);
    // No name was passed, so the node goes by its uuid.
    EXPECT_EQ(cube->name, cube->uuid);

    std::unique_ptr<Mesh> circle(MeshHelper::createCircle({5, 6, 7}, 2));
    EXPECT_EQ(circle->kind, MeshType::Vector2D);
    EXPECT_NE(dynamic_cast<MeshInstanceLineMaterial*>(circle->material.get()), nullptr);
    // NaN is listed because every ordered comparison with it is false: a plain "radius <= 0" check
    // would let it through, while zero and negative values would be caught.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        std::unique_ptr<Mesh> fallback(MeshHelper::createCircle({5, 6, 7}, bad));
        auto* g = dynamic_cast<CircleGeometry*>(fallback->geometry.get());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->radius, 10.0f);
        EXPECT_EQ(g->center, glm::vec2(5, 6));
        // The outline is flat: x and y of the centre reach the geometry, but the 7 given as z does
        // not.
        EXPECT_EQ(g->z, 0.0f);
    }

    std::unique_ptr<Mesh> rounded(MeshHelper::createRoundedRect({0, 0, 0}, 10, 4, 2));
    EXPECT_NE(rounded, nullptr) << "exactly half the shorter side";
    // Half the shorter side is 4 / 2 = 2, so 2.01 is refused with a null result instead of being
    // clamped. Callers have to check for null.
    EXPECT_EQ(MeshHelper::createRoundedRect({0, 0, 0}, 10, 4, 2.01f), nullptr);
    std::unique_ptr<Mesh> corners(MeshHelper::createRoundedRect({1, 1, 0}, 10, 4, 1, 0, 0, 0));
    EXPECT_NE(dynamic_cast<RectGeometry*>(corners->geometry.get()), nullptr);

    std::unique_ptr<Mesh> marker(MeshHelper::creatTriangle({3, 4, 5}, 1));
    EXPECT_EQ(marker->kind, MeshType::TabMarker);
    EXPECT_NE(dynamic_cast<TriangleGeometry*>(marker->geometry.get()), nullptr);
    // The point given to the factory has to come back as the node's world position.
    EXPECT_EQ(marker->getPosWorld(), glm::vec3(3, 4, 5));

    std::unique_ptr<Mesh> sphere(MeshHelper::createSphere({1, 2, 3}, 2));
    EXPECT_EQ(sphere->kind, MeshType::Vector2D);
    EXPECT_EQ(sphere->getPosWorld(), glm::vec3(1, 2, 3));

    std::unique_ptr<Mesh> ruler(MeshHelper::createXYRuler({0, 100, 0, 100}, 0));
    EXPECT_EQ(ruler->geometry->position.data.size(), 48u);
    EXPECT_EQ(ruler->material->currentColor, glm::vec3(0.5f));

    std::unique_ptr<Mesh> lines(MeshHelper::createLines({{0, 0, 0}, {1, 1, 1}}));
    // No colour is passed, so this is the default that createLines writes per vertex.
    EXPECT_EQ(lines->geometry->color.data.front(), glm::vec3(1, 0, 0.5f));

    // Outline errors reach the caller and leave nothing behind.
    EXPECT_THROW(MeshHelper::createEllipse({0, 0, 0}, 0, 1), std::out_of_range);
}

TEST(MeshHelperFactory, StockBoxNodes)
{
    std::unique_ptr<Mesh> grid(
        MeshHelper::createGridCube2({-200, -200, -5}, {200, 200, 5}, {0.529f, 0.529f, 0.529f}));
    auto* node = dynamic_cast<GridMesh*>(grid.get());
    // A failed cast gives null, so the test must stop here before the pointer is used.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name, "grid");
    EXPECT_NE(dynamic_cast<CubeGeometry*>(node->geometry.get()), nullptr);
    auto* facing = dynamic_cast<CubeFacingWireframeMaterial*>(node->material.get());
    ASSERT_NE(facing, nullptr);
    EXPECT_EQ(facing->name, "CubeFacingMaterial");
    EXPECT_TRUE(facing->dotted);
    // An assertion, not an expectation, because the next line and the resize checks index
    // children[0] and would read past the end of an empty list.
    ASSERT_EQ(node->children.size(), 1u);
    EXPECT_NE(dynamic_cast<CubeLineGeometry*>(node->children[0]->geometry.get()), nullptr);

    // Resizing has to reach both the box and its outline child. If one were missed, the faces and
    // the edges would show different stock sizes, and getWorldBounds would no longer match the
    // requested box.
    node->changeTo({0, 0, 0}, {100, 60, 40});
    EXPECT_EQ(node->geometry->bounds.max, glm::vec3(100, 60, 40));
    EXPECT_EQ(node->children[0]->geometry->bounds.max, glm::vec3(100, 60, 40));
    EXPECT_EQ(node->getWorldBounds().max, glm::vec3(100, 60, 40));

    std::unique_ptr<Mesh> plain(MeshHelper::createGridCube({0, 0, 0}, {1, 1, 1}, {1, 1, 1}));
    auto* wire = dynamic_cast<MeshWireframeMaterial*>(plain->material.get());
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->name, "MeshLineMaterial");
    // Cloned through the base type, the copy must still be the derived wireframe material, not a
    // plain one.
    std::unique_ptr<Material> copy(wire->clone());
    EXPECT_NE(dynamic_cast<MeshWireframeMaterial*>(copy.get()), nullptr);

    // Only kind-16 nodes are refitted by updateGridCubePt.
    MeshHelper::updateGridCubePt(plain.get(), {0, 0, 0}, {5, 5, 5});
    // The box still ends at 1: the node's kind does not match, so the call has no effect and
    // reports nothing. With only the kind changed, the same call below moves the corner to 5.
    EXPECT_EQ(plain->geometry->bounds.max, glm::vec3(1, 1, 1));
    plain->kind = MeshType::BoundingBox;
    MeshHelper::updateGridCubePt(plain.get(), {0, 0, 0}, {5, 5, 5});
    EXPECT_EQ(plain->geometry->bounds.max, glm::vec3(5, 5, 5));
}

TEST(MeshHelperFactory, MeshFromArrays)
{
    // Triangle 0,1,2 has the normal (0, 0, 1) and triangle 0,3,1 has (0, 1, 0). Vertices 0 and 1
    // belong to both, vertices 2 and 3 to one each, and vertex 4 to none.
    std::unique_ptr<Mesh> mesh(MeshHelper::createMeshFrom(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}}, {0, 1, 2, 0, 3, 1}, {}, {}));
    ASSERT_NE(mesh, nullptr);
    const Points& n = mesh->geometry->normal.data;
    // The shared vertices get the plain mean of both normals, (0, 0.5, 0.5). Its length is about
    // 0.707, so the result is not normalised again.
    expectNear(n[0], {0, 0.5f, 0.5f});
    expectNear(n[1], {0, 0.5f, 0.5f});
    expectNear(n[2], {0, 0, 1});
    expectNear(n[3], {0, 1, 0});
    // A vertex that no triangle uses falls back to (0, 1, 0) instead of keeping a zero normal.
    expectNear(n[4], {0, 1, 0});
    EXPECT_EQ(mesh->kind, MeshType::Model);

    // Bad input gives null, not an exception: no positions, no indices, or an index out of range.
    // With three positions the highest valid index is 2.
    EXPECT_EQ(MeshHelper::createMeshFrom({}, {0, 1, 2}, {}, {}), nullptr);
    EXPECT_EQ(MeshHelper::createMeshFrom({{0, 0, 0}}, {}, {}, {}), nullptr);
    EXPECT_EQ(MeshHelper::createMeshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}, {}, {}),
              nullptr)
        << "an index beyond the positions";

    // Given normals and uvs are used as they are; a degenerate triangle
    // contributes no normal.
    std::unique_ptr<Mesh> given(
        MeshHelper::createMeshFrom({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2},
                                   {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {{0, 0}, {1, 0}, {1, 1}}));
    // The three points lie on one line, so a derived normal would be the fallback (0, 1, 0).
    // Finding (1, 0, 0) proves that the given list was kept.
    EXPECT_EQ(given->geometry->normal.data[2], glm::vec3(1, 0, 0));
    EXPECT_TRUE(given->geometry->uv.enabled);
    std::unique_ptr<Mesh> flat(
        MeshHelper::createMeshFrom({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}, {}, {}));
    // The cross product of collinear edges is zero. Normalising it would give NaN, so these
    // vertices get the same fallback as an unused one.
    EXPECT_EQ(flat->geometry->normal.data[0], glm::vec3(0, 1, 0));
}

TEST(MeshHelperPlane, FlatnessAndAngles)
{
    // The temporary square lives until the end of this full expression, long enough for the call.
    // The result is held by value and does not need the mesh afterwards.
    const MeshPlaneInfo flat = MeshHelper::isMeshOnPlane(square(0).get(), 0.001f);
    EXPECT_TRUE(flat.onPlane);
    EXPECT_EQ(flat.normal, glm::vec3(0, 0, 1));
    EXPECT_EQ(flat.point, glm::vec3(0, 0, 0));
    // The first triangle sets the plane z = 0 with its normal up. Vertex 3 stands 0.002 above it,
    // more than the 0.001 allowed, whereas the -5 in the next check lies on the negative side and
    // passes.
    EXPECT_FALSE(MeshHelper::isMeshOnPlane(square(0.002f).get(), 0.001f).onPlane);
    EXPECT_TRUE(MeshHelper::isMeshOnPlane(square(-5.0f).get(), 0.001f).onPlane)
        << "the test is one-sided";

    // A node without geometry must be answered, not dereferenced. The result is then not flat,
    // with the default normal (0, 1, 0).
    Mesh empty(std::string(), nullptr, MeshType::Model);
    const MeshPlaneInfo failed = MeshHelper::isMeshOnPlane(&empty, 0.001f);
    EXPECT_FALSE(failed.onPlane);
    EXPECT_EQ(failed.normal, glm::vec3(0, 1, 0));

    // The square turned to stand upright has the normal (0, -1, 0)... any
    // pair of planes gives an angle between 0 and 180 degrees, never NaN.
    const glm::mat4 upright = glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0),
                                        glm::vec4(0, -1, 0, 0), glm::vec4(0, 0, 0, 1));
    auto a = square(0);
    // glm takes the matrix by columns, so y turns to z and z to -y. The normals (0, 0, 1) and (0,
    // -1, 0) have a dot product of 0, which is 90 degrees.
    auto b = square(0, upright);
    const auto right = MeshHelper::checkTwoPlaneMeshAngle(a.get(), b.get());
    EXPECT_TRUE(right.first);
    EXPECT_NEAR(right.second, 90.0f, 1e-3f);

    const auto same = MeshHelper::checkTwoPlaneMeshAngle(a.get(), a.get());
    EXPECT_TRUE(same.first);
    // The arc cosine of anything above 1 is NaN, and the dot product of two equal unit normals can
    // round to just that.
    EXPECT_FALSE(std::isnan(same.second));
    EXPECT_NEAR(same.second, 0.0f, 1e-3f);

    // Normals whose dot product rounds beyond 1 (a slightly tilted copy).
    const glm::mat4 tilt = glm::mat4(glm::vec4(0.6f, 0, 0.8f, 0), glm::vec4(0, 1, 0, 0),
                                     glm::vec4(-0.8f, 0, 0.6f, 0), glm::vec4(0, 0, 0, 1));
    auto c = square(0, tilt);
    auto d = square(0, tilt);
    const auto tilted = MeshHelper::checkTwoPlaneMeshAngle(c.get(), d.get());
    EXPECT_FALSE(std::isnan(tilted.second));

    // With one mesh not flat there is no angle to report. The 0 is only a filler, equal to the
    // answer for parallel planes, so callers must read the flag first.
    const auto notFlat = MeshHelper::checkTwoPlaneMeshAngle(square(1).get(), a.get());
    EXPECT_FALSE(notFlat.first);
    EXPECT_EQ(notFlat.second, 0.0f);
}

TEST(MeshHelperSupport, TabPrismPositions)
{
    // The size is measured in the prism's own frame: 2 along the direction, 3 along the side and 4
    // up z. The base is centred on the given point and the ridge stands over its middle at z = 4.
    TriSupportGeometry prism({0, 0, 0}, {2, 3, 4}, {1, 0, 0});
    const Points expected = {{-1, 1.5f, 0},  {1, 1.5f, 0},   {-1, 1.5f, 0},  {0, 1.5f, 4},
                             {1, 1.5f, 0},   {0, 1.5f, 4},   {-1, -1.5f, 0}, {1, -1.5f, 0},
                             {-1, -1.5f, 0}, {0, -1.5f, 4},  {1, -1.5f, 0},  {0, -1.5f, 4},
                             {-1, 1.5f, 0},  {-1, -1.5f, 0}, {1, 1.5f, 0},   {1, -1.5f, 0},
                             {0, 1.5f, 4},   {0, -1.5f, 4}};
    // Read in pairs, the points are the nine edges: three around the end at y = 1.5, three around
    // the end at y = -1.5 and three joining them. Exact equality works because halves have exact
    // float values.
    EXPECT_EQ(prism.position.data, expected);
    EXPECT_EQ(prism.indices.data.size(), 18u);
    EXPECT_EQ(prism.side, glm::vec3(0, 1, 0));

    TriSupportGeometry along({0, 0, 0}, {2, 3, 4}, {0, 2, 0});
    // The direction is normalised, so its length of 2 does not stretch the prism. The side equals
    // z cross direction: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
    EXPECT_EQ(along.direction, glm::vec3(0, 1, 0));
    EXPECT_EQ(along.side, glm::vec3(-1, 0, 0));

    TriSupportGeometry tilted({0, 0, 0}, {2, 3, 4}, {1, 0, 1});
    // The base follows the tilted direction, also in z: half the length, 1, times (0.7071, 0,
    // 0.7071). The ridge is still raised straight up z, to 4.
    expectNear(tilted.position.data[0], {-0.7071f, 1.5f, -0.7071f});
    expectNear(tilted.position.data[1], {0.7071f, 1.5f, 0.7071f});
    expectNear(tilted.position.data[3], {0, 1.5f, 4});

    // The point is the centre of the bottom face. Along y the box runs 6 -/+ 1, across x 5 -/+
    // 1.5, and upwards from 7 to 7 + 4 = 11.
    CuboidSupportGeometry box({5, 6, 7}, {2, 3, 4}, {0, 2, 0});
    EXPECT_EQ(box.position.data.size(), 24u);
    EXPECT_EQ(box.position.data[0], glm::vec3(3.5f, 5, 7));
    EXPECT_EQ(box.position.data[1], glm::vec3(3.5f, 7, 7));
    for (const glm::vec3& p : box.position.data) {
        EXPECT_TRUE(p.x == 3.5f || p.x == 6.5f);
        EXPECT_TRUE(p.y == 5 || p.y == 7);
        EXPECT_TRUE(p.z == 7 || p.z == 11);
    }

    // A vertical or zero direction still gives a finite frame.
    for (const glm::vec3& direction : {glm::vec3(0, 0, 1), glm::vec3(0)}) {
        // Both directions make the cross product with z vanish. Normalising that zero vector would
        // spread NaN over all the points, so the geometry needs a substitute frame.
        TriSupportGeometry odd({0, 0, 0}, {2, 3, 4}, direction);
        for (const glm::vec3& p : odd.position.data)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }

    std::unique_ptr<Mesh> node(MeshHelper::createCuboidSupport({10, 0, 0}, {2, 3, 4}, {1, 0, 0}));
    EXPECT_EQ(node->getPosWorld(), glm::vec3(10, 0, 0));
    EXPECT_EQ(node->material->currentColor, glm::vec3(1));
    // The copy must keep its derived type along with the points and the size.
    std::unique_ptr<Geometry> copy(node->geometry->clone());
    auto* cuboid = dynamic_cast<CuboidSupportGeometry*>(copy.get());
    ASSERT_NE(cuboid, nullptr);
    EXPECT_EQ(cuboid->position.data, node->geometry->position.data);
    EXPECT_EQ(cuboid->size, glm::vec3(2, 3, 4));
}

TEST(MeshHelperSprite, FacesTheCameraAndScalesAlongWorldAxes)
{
    Sprite sprite(nullptr);
    EXPECT_EQ(sprite.name, "sprite");
    Camera camera(800, 600);
    camera.eye = {10, 0, 0};
    camera.target = {0, 0, 0};
    camera.up = {0, 0, 1};
    // Seen along -X with up +Z: the quad lies in the y-z plane.
    const glm::mat4 facing = sprite.billboardMatrix(camera);
    // A w of 0 leaves the translation out. The quad's x axis lands on the camera's right, its y
    // axis on up, and its z axis points back towards the eye.
    expectNear(glm::vec3(facing * glm::vec4(1, 0, 0, 0)), {0, 1, 0});
    expectNear(glm::vec3(facing * glm::vec4(0, 1, 0, 0)), {0, 0, 1});
    expectNear(glm::vec3(facing * glm::vec4(0, 0, 1, 0)), {1, 0, 0});

    // The node's scale acts after the turn, along the world axes; its
    // translation places the quad.
    sprite.localMatrix =
        glm::translate(glm::mat4(1.0f), {1, 2, 3}) * glm::scale(glm::mat4(1.0f), {2, 3, 4});
    const glm::mat4 scaled = sprite.billboardMatrix(camera);
    // The quad's x axis is first turned to world y and then scaled by the y factor 3. Scaling
    // before the turn would give (0, 2, 0).
    expectNear(glm::vec3(scaled * glm::vec4(1, 0, 0, 0)), {0, 3, 0});
    expectNear(glm::vec3(scaled * glm::vec4(0, 0, 0, 1)), {1, 2, 3});

    sprite.noBillboard = true;
    // Without billboarding the camera is ignored and the local matrix alone applies, so x stays x
    // and takes the factor 2.
    expectNear(glm::vec3(sprite.billboardMatrix(camera) * glm::vec4(1, 0, 0, 0)), {2, 0, 0});
}
