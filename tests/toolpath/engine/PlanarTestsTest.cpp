// The planar tests on rings and line meshes, and the filled regions built
// from shapes.
#include "toolpath/engine/PlanarTests.h"
#include "tests/support/EngineScene.h"
#include "tests/toolpath/engine/EngineMeshes.h"
#include "toolpath/engine/FilledRegions.h"
#include "toolpath/engine/PathGenerator.h"

#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using enginetest::lineMesh;
using enginetest::rectangleMesh;
using Ring = std::vector<std::array<double, 2>>;

// Listed counter-clockwise, which the signed area test relies on: this order gives +1, and the
// same points read backwards give -1.
const Ring kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(PlanarTests, SignedAreaAndPointInPolygon)
{
    EXPECT_EQ(PathGenerator::signedArea(kUnitSquare), 1.0);
    EXPECT_EQ(PathGenerator::signedArea(Ring(kUnitSquare.rbegin(), kUnitSquare.rend())), -1.0);
    // Two points enclose nothing, so the area is exactly zero.
    EXPECT_EQ(PathGenerator::signedArea(Ring{{0, 0}, {1, 0}}), 0.0);

    // Points on the boundary follow a half-open rule: the bottom and left edges count as inside,
    // the top and right edges as outside. Under that rule (0.5, 1.0) is outside this square but
    // would be inside an equal square stacked on top, so a point on a shared edge belongs to one
    // of the two.
    struct Case
    {
        std::array<double, 2> point;
        bool inside;
    };
    const Case cases[] = {
        {{0.5, 0.5}, true},  {{1.5, 0.5}, false}, {{0.5, 1.0}, false}, // top edge
        {{0.5, 0.0}, true},                                            // bottom edge
        {{0.0, 0.5}, true},                                            // left edge
        {{1.0, 0.5}, false},                                           // right edge
    };
    brenwick::test::EngineScene world;
    PathGenerator generator(&world.scene);
    for (const Case& c : cases)
        EXPECT_EQ(generator.pointInPoly(c.point, kUnitSquare), c.inside)
            << c.point[0] << ", " << c.point[1];
    // An empty ring contains no point and must not be read from.
    EXPECT_FALSE(generator.pointInPoly({0.5, 0.5}, {}));
}

// The generator is built from the address of the scene, so `world` has to be declared before it:
// members are constructed in declaration order and destroyed in reverse.
class PlanarTestsMeshes : public ::testing::Test
{
protected:
    // Puts the mesh under the work frame first and then refreshes its bounding box. Returns the
    // same pointer so that a mesh can be made and registered in one expression.
    Mesh* own(Mesh* mesh)
    {
        world.scene.addToCoordinate(mesh);
        mesh->updateBoundingBox();
        return mesh;
    }

    brenwick::test::EngineScene world;
    PathGenerator generator{&world.scene};
};

TEST_F(PlanarTestsMeshes, Containment)
{
    Mesh* big = own(rectangleMesh(0, 0, 100, 100));
    Mesh* small = own(rectangleMesh(25, 25, 50, 50));
    Mesh* crossing = own(rectangleMesh(50, 50, 100, 100));
    Mesh* apart = own(rectangleMesh(200, 0, 10, 10));
    Mesh* sharing = own(rectangleMesh(0, 0, 50, 50)); // two sides on big's
    // The first value is the relation: 1 when the second mesh lies inside the first, 2 when the
    // first lies inside the second, -1 when the outlines cross, 0 otherwise. The second value is
    // the smaller area over the larger whichever way round the meshes are passed, here 50 x 50 /
    // (100 x 100) = 0.25.
    const std::pair<int, float> inside{1, 0.25f};
    const std::pair<int, float> around{2, 0.25f};
    const std::pair<int, float> cross{-1, 0.0f};
    const std::pair<int, float> none{0, 0.0f};
    // Inside this loop `world` is the flag that selects world or local outlines, hiding the
    // fixture's scene. No mesh has been moved yet, so both settings must agree.
    for (bool world : {true, false}) {
        EXPECT_EQ(generator.contain2D(big, small, world), inside) << world;
        EXPECT_EQ(generator.contain2D(small, big, world), around) << world;
        EXPECT_EQ(generator.contain2D(big, crossing, world), cross) << world;
        EXPECT_EQ(generator.contain2D(big, apart, world), none) << world;
    }
    // Two shared stretches (meeting at a corner they share) run on as one.
    EXPECT_EQ(generator.contain2D(big, sharing, true).first, 1);

    // Moving the small square out in the world: its local outline still sits
    // inside, the world one does not.
    small->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(500, 0, 0)), true);
    small->updateBoundingBox();
    // In the world the small square now spans x from 525 to 575, well past the big one's right
    // side at 100.
    EXPECT_EQ(generator.contain2D(big, small, true), none);
    EXPECT_EQ(generator.contain2D(big, small, false), inside);

    // Only crossing boxes give -1. Separate boxes and nested ones both give 0, so a 0 alone does
    // not tell them apart.
    EXPECT_EQ(generator.boxIntersect(big, crossing), -1);
    EXPECT_EQ(generator.boxIntersect(big, apart), 0);
    EXPECT_EQ(generator.boxIntersect(big, own(rectangleMesh(10, 10, 5, 5))), 0); // inside

    // Unsuitable meshes.
    Mesh* line = own(lineMesh({{0, 0}, {1, 0}}, false)); // two vertices
    auto* model = own(new Mesh("model", nullptr, MeshType::Model));
    // Unsuitable input gives the same result as outlines that lie apart, not an error.
    EXPECT_EQ(generator.contain2D(big, line, true), none);
    EXPECT_EQ(generator.contain2D(model, big, true), none);
    EXPECT_EQ(generator.contain2D(nullptr, big, true), none);
    EXPECT_EQ(generator.boxIntersect(big, nullptr), 0);
}

// Corners run counter-clockwise from (x, y) in the plane z = 0.
std::vector<glm::vec3> squareShape(float x, float y, float side)
{
    return {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}};
}

// Sums signed areas in the xy plane, so triangles wound clockwise subtract. A total that matches
// the expected area therefore also depends on consistent counter-clockwise winding.
double triangleArea(const std::vector<glm::vec3>& p, const std::vector<uint32_t>& idx)
{
    double sum = 0.0;
    // Adding 2 to the index, rather than subtracting from the unsigned size, keeps an empty list
    // from wrapping round.
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
        const glm::vec3 a = p[idx[k]], b = p[idx[k + 1]], c = p[idx[k + 2]];
        sum += 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    return sum;
}

TEST(FilledRegions, NestedSquaresAreOneRegionWithAHole)
{
    brenwick::test::EngineScene world;
    PathGenerator generator(&world.scene);
    std::unique_ptr<Mesh> group(generator.buildFilledMeshesFromShapes(
        {squareShape(0, 0, 10), squareShape(3, 3, 4)}, 4, false, 2));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name, "filled_region");
    EXPECT_EQ(group->kind, MeshType::ModelLayer);
    ASSERT_EQ(group->children.size(), 1u);
    const Mesh* region = group->children[0];
    EXPECT_EQ(region->kind, MeshType::ModelLayer);
    EXPECT_FALSE(region->pickable);
    auto* material = dynamic_cast<MeshBasicMaterial*>(region->material.get());
    ASSERT_NE(material, nullptr);
    // The role follows the cover count modulo the last argument: 2 % 2 leaves 0, which gives role
    // 1.
    EXPECT_EQ(material->role, 1); // test point in the hole: covered twice
    EXPECT_FLOAT_EQ(material->alpha, 0.45f);
    EXPECT_EQ(region->lastColor, glm::vec3(0.8f, 0.9f, 1.0f));
    const Geometry& g = *region->geometry;
    // The inner 4 x 4 square is cut out of the triangles, leaving 84; filling over it would give
    // 100.
    EXPECT_NEAR(triangleArea(g.position.data, g.indices.data), 100.0 - 16.0, 1e-6);
    EXPECT_EQ(g.normal.data.size(), g.position.data.size());
    EXPECT_EQ(g.uv.data.size(), g.position.data.size());
    for (const glm::vec3& p : g.position.data)
        EXPECT_EQ(p.z, 0.0f);
}

TEST(FilledRegions, DisjointSquaresAndIslandsAreRegionsOfTheirOwn)
{
    brenwick::test::EngineScene world;
    PathGenerator generator(&world.scene);
    std::unique_ptr<Mesh> two(generator.buildFilledMeshesFromShapes(
        {squareShape(0, 0, 10), squareShape(20, 0, 5)}, 4, false, 2));
    ASSERT_EQ(two->children.size(), 2u);
    double total = 0.0;
    for (const Mesh* region : two->children) {
        // Each square is covered once, and 1 % 2 leaves 1, hence role 2 and the other colour.
        EXPECT_EQ(dynamic_cast<MeshBasicMaterial*>(region->material.get())->role, 2);
        EXPECT_EQ(region->lastColor, glm::vec3(1.0f, 0.65f, 0.2f));
        total += triangleArea(region->geometry->position.data, region->geometry->indices.data);
    }
    // 10 x 10 plus 5 x 5.
    EXPECT_NEAR(total, 125.0, 1e-6);

    // An island inside a hole: two regions, the island's area on its own.
    std::unique_ptr<Mesh> nested(generator.buildFilledMeshesFromShapes(
        {squareShape(0, 0, 30), squareShape(5, 5, 20), squareShape(10, 10, 10), {{1, 1, 0}}}, 4,
        false, 2));
    // Four shapes leave two regions: the 20-wide square becomes the hole of the outer one, and the
    // single-point shape adds nothing.
    ASSERT_EQ(nested->children.size(), 2u);
    std::vector<double> areas;
    for (const Mesh* region : nested->children)
        areas.push_back(
            triangleArea(region->geometry->position.data, region->geometry->indices.data));
    // Sorted so that the checks do not depend on the order in which the regions are built.
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 100.0, 1e-6);
    EXPECT_NEAR(areas[1], 900.0 - 400.0, 1e-6);
}

TEST(FilledRegions, EmptyInputAndRefusedModulus)
{
    brenwick::test::EngineScene world;
    PathGenerator generator(&world.scene);
    std::unique_ptr<Mesh> empty(generator.buildFilledMeshesFromShapes({}, 4, false, 2));
    // With nothing to fill the result is still a named group without children, not null.
    EXPECT_EQ(empty->name, "filled_region");
    EXPECT_TRUE(empty->children.empty());
    std::unique_ptr<Mesh> tooShort(
        generator.buildFilledMeshesFromShapes({{{0, 0, 0}, {1, 0, 0}}}, 4, false, 2));
    EXPECT_TRUE(tooShort->children.empty());
    // The shape itself is valid, so the exception comes from the modulus alone; zero could not
    // serve as a divisor.
    for (int modulus : {0, -3})
        EXPECT_THROW(
            generator.buildFilledMeshesFromShapes({squareShape(0, 0, 1)}, 4, false, modulus),
            std::invalid_argument);
    // Modulus 1: every region counts as even.
    std::unique_ptr<Mesh> one(
        generator.buildFilledMeshesFromShapes({squareShape(0, 0, 1)}, 4, false, 1));
    ASSERT_EQ(one->children.size(), 1u);
    // Covered once, yet 1 % 1 leaves 0, so the role is 1 where modulus 2 would give 2.
    EXPECT_EQ(dynamic_cast<MeshBasicMaterial*>(one->children[0]->material.get())->role, 1);
}

} // namespace
