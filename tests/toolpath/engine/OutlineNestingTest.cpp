// Nesting and booleans of closed line-mesh outlines.

#include "tests/toolpath/engine/MeshFixtures.h"

#include "tests/support/EngineScene.h"
#include "toolpath/engine/OutlineContainment.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using meshfixture::signedArea;

// Shared base of both suites. GoogleTest builds a new object for every test, so scene, generator
// and outlines never carry over from one test to the next.
class OutlineScene : public ::testing::Test
{
protected:
    // The fixture keeps ownership and hands out a plain pointer. That pointer stays valid when the
    // vector grows, since only the owning pointers move and not the meshes. Outlines made here are
    // not added to the scene.
    Mesh* outline(const std::vector<glm::dvec2>& ring)
    {
        owned.emplace_back(meshfixture::lineMesh(ring));
        return owned.back().get();
    }
    AxisNodeMesh* node() { return fixture.scene.getCoordinateById(fixture.coordinateId); }

    // Returns a copy, so the points stay usable whatever later happens to the mesh.
    static std::vector<glm::vec3> vertices(const Mesh* mesh)
    {
        return mesh->geometry->position.data;
    }

    // Area of a vertex list read as a ring (repeats add nothing).
    static double area(const std::vector<glm::vec3>& v) { return std::abs(signedArea(v)); }

    // The declaration order matters: the generator's initialiser takes the address of the scene
    // inside the fixture, so the fixture must come first. Destruction runs in reverse, freeing the
    // owned outlines before the scene.
    brenwick::test::EngineScene fixture;
    PathGenerator generator{&fixture.scene};
    std::vector<std::unique_ptr<Mesh>> owned;
};

using NestingGroups = OutlineScene;
using MeshBooleans = OutlineScene;

TEST_F(NestingGroups, ContainmentTellsInsideCrossingAndApart)
{
    Mesh* big = outline(meshfixture::square(0, 0, 100));
    Mesh* centred = outline(meshfixture::square(25, 25, 50));
    Mesh* crossing = outline(meshfixture::square(80, 80, 50));
    Mesh* apart = outline(meshfixture::square(300, 0, 10));
    Mesh* cornerTouch = outline(meshfixture::square(100, 100, 10));
    Mesh* edgeInside = outline(meshfixture::square(0, 10, 20)); // shares a stretch of the left edge
    struct Case
    {
        const char* name;
        Mesh* a;
        Mesh* b;
        int relation;
        float ratio;
    };
    // The relation is 1 when b lies in a, 2 when a lies in b, -1 when they cross and 0 otherwise.
    // For a nested pair the ratio is the inner area over the outer: 50 * 50 / (100 * 100) = 0.25,
    // and 20 * 20 / (100 * 100) = 0.04. Touching in a corner counts as apart, while sharing part
    // of an edge from within still counts as inside.
    const Case cases[] = {
        {"b inside a", big, centred, 1, 0.25f},
        {"a inside b", centred, big, 2, 0.25f},
        {"crossing", big, crossing, -1, 0.0f},
        {"apart", big, apart, 0, 0.0f},
        {"touching in a corner", big, cornerTouch, 0, 0.0f},
        {"one shared stretch", big, edgeInside, 1, 0.04f},
        {"not an outline", big, nullptr, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [relation, ratio] = MeshContours::outlineContainment(c.a, c.b, true);
        EXPECT_EQ(relation, c.relation);
        EXPECT_NEAR(ratio, c.ratio, 1e-6);
    }
}

TEST_F(NestingGroups, ContainmentHoldsWhenNeitherBoxHoldsTheOther)
{
    // A flat outline and a smaller one inside it whose far side rises to z 1:
    // the boxes only partly overlap, yet one outline lies in the other.
    Mesh* flat = outline(meshfixture::square(0, 0, 100));
    Mesh* rising = outline(meshfixture::square(25, 25, 50));
    for (glm::vec3& v : rising->geometry->position.data)
        if (v.y > 50.0f)
            v.z = 1.0f;
    // The vertices were edited directly, so the boxes of the geometry and of the mesh are both
    // recomputed to take in the new height. With stale flat boxes this case would be ordinary
    // nesting.
    rising->geometry->updateBoundingBox();
    rising->updateBoundingBox();
    for (bool world : {true, false}) {
        SCOPED_TRACE(world);
        const auto inside = MeshContours::outlineContainment(flat, rising, world);
        EXPECT_EQ(inside.first, 1);
        EXPECT_NEAR(inside.second, 0.25f, 1e-6);
        const auto around = MeshContours::outlineContainment(rising, flat, world);
        EXPECT_EQ(around.first, 2);
        EXPECT_NEAR(around.second, 0.25f, 1e-6);
        // The nesting takes the flat outline as the container in either order.
        EXPECT_EQ(generator.computeInsideOrNot({flat, rising}, world), (std::vector<int>{-1, 0}));
        EXPECT_EQ(generator.computeInsideOrNot({rising, flat}, world), (std::vector<int>{1, -1}));
    }
}

TEST_F(NestingGroups, SquareWithTwoHolesIsOneGroupFormedAtTheFirstHole)
{
    // The hole is listed ahead of its container on purpose, so a container has to be found later
    // in the list as well as earlier.
    Mesh* hole1 = outline(meshfixture::square(10, 10, 20));
    Mesh* plate = outline(meshfixture::square(0, 0, 100));
    Mesh* hole2 = outline(meshfixture::square(50, 50, 20));
    const std::vector<Mesh*> list{hole1, plate, hole2};
    // Each entry is the index of the outline's container in the same list, or -1 for none; both
    // holes point at index 1, the plate.
    EXPECT_EQ(generator.computeInsideOrNot(list, true), (std::vector<int>{1, -1, 1}));
    // The container leads its group although it is listed second, and the holes follow in list
    // order.
    EXPECT_EQ(generator.groupMeshesForOffsetNew(list, list),
              (std::vector<std::vector<Mesh*>>{{plate, hole1, hole2}}));
}

TEST_F(NestingGroups, NestedOutlinesTakeTheInnermostContainer)
{
    Mesh* a = outline(meshfixture::square(0, 0, 100));
    Mesh* b = outline(meshfixture::square(10, 10, 80));
    Mesh* c = outline(meshfixture::square(20, 20, 60));
    // The square c lies in both a and b, yet its entry is 1 and not 0: the innermost container
    // wins. The reversed list below gives the same chain with the indices mirrored.
    EXPECT_EQ(generator.computeInsideOrNot({a, b, c}, false), (std::vector<int>{-1, 0, 1}));
    EXPECT_EQ(generator.computeInsideOrNot({c, b, a}, true), (std::vector<int>{1, 2, -1}));
    // Groups pair an outline with the ones directly inside it. As b is already the hole of a, c is
    // not added to that group but starts one of its own.
    EXPECT_EQ(generator.groupMeshesForOffsetNew({a, b, c}, {a, b, c}),
              (std::vector<std::vector<Mesh*>>{{a, b}, {c}}));
}

TEST_F(NestingGroups, ManyClustersNestWithinThemselvesInAnyOrder)
{
    // Clusters of concentric squares in rows and columns, neighbours'
    // boxes touching along a whole edge, listed shuffled: each ring's
    // container is the next larger ring of its own cluster, and one ring
    // crossing into a neighbour spoils the answer however far down it comes.
    constexpr int kSide = 6, kDepth = 4;
    std::vector<Mesh*> rings;
    std::vector<int> level, cluster;
    for (int c = 0; c < kSide * kSide; ++c)
        for (int k = 0; k < kDepth; ++k) {
            // The inset grows by 4 per level, so the sides of a cluster are 40, 32, 24 and 16. The
            // outermost square fills its 40 by 40 cell and therefore shares its edges with the
            // neighbours.
            const double x = (c % kSide) * 40.0, y = (c / kSide) * 40.0, inset = 4.0 * k;
            rings.push_back(outline(meshfixture::square(x + inset, y + inset, 40.0 - 2 * inset)));
            level.push_back(k);
            cluster.push_back(c);
        }
    std::vector<std::size_t> order(rings.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = (i * 37) % order.size(); // 37 is prime to 144: a permutation
    std::vector<Mesh*> listed;
    for (std::size_t i : order)
        listed.push_back(rings[i]);

    // The result speaks of positions in the shuffled list, so both the index and the value have to
    // go through the order table to reach a ring's level and cluster.
    const std::vector<int> parent = generator.computeInsideOrNot(listed, true);
    ASSERT_EQ(parent.size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const std::size_t ring = order[i];
        SCOPED_TRACE("ring " + std::to_string(ring));
        // Outermost rings touch their neighbours along whole edges, which must not be taken for
        // nesting.
        if (level[ring] == 0) {
            EXPECT_EQ(parent[i], -1);
            continue;
        }
        ASSERT_GE(parent[i], 0);
        const std::size_t up = order[std::size_t(parent[i])];
        EXPECT_EQ(cluster[up], cluster[ring]);
        EXPECT_EQ(level[up], level[ring] - 1);
    }

    // Its sides run from 36 to 44 around (40, 40), the corner where four cells meet, so it crosses
    // their outer rings. It is appended last, after 144 outlines that nest cleanly, and still has
    // to empty the whole result.
    listed.push_back(outline(meshfixture::square(36, 36, 8))); // across four clusters
    EXPECT_TRUE(generator.computeInsideOrNot(listed, true).empty());
}

TEST_F(NestingGroups, TheNestingIsThePlainLoopOfTheContainmentTest)
{
    // Seeded families of squares and diamonds on a half-millimetre grid
    // (so sides and corners often touch), nested, apart and, in some
    // seeds, crossing: the nesting, which measures each outline once and
    // tries only the pairs whose boxes meet, answers what contain2D over
    // every pair in a plain double loop answers.
    int crossingFamilies = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        // The seed fixes the engine's sequence, but the standard leaves the distributions'
        // algorithm to the library, so another standard library may draw other families. The
        // closing bounds on the number of crossing families depend on these draws.
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> cell(0, 60), size(1, 16), shape(0, 3);
        std::vector<Mesh*> rings;
        // Families have three to six outlines, depending on the seed's remainder by 4.
        for (int k = 0; k < 3 + static_cast<int>(seed % 4); ++k) {
            const double x = cell(random) * 0.5, y = cell(random) * 0.5, side = size(random) * 0.5;
            if (shape(random) == 0) {
                const double h = side / 2;
                rings.push_back(
                    outline({{x + h, y}, {x + side, y + h}, {x + h, y + side}, {x, y + h}}));
            } else {
                rings.push_back(outline(meshfixture::square(x, y, side)));
            }
        }
        for (const bool world : {false, true}) {
            std::vector<int> parent(rings.size(), -1);
            std::vector<float> best(rings.size(), 0.0f);
            bool crossing = false;
            // Visits each unordered pair once and stops at the first crossing, because one
            // crossing decides the answer for the whole family.
            for (std::size_t i = 0; i < rings.size() && !crossing; ++i)
                for (std::size_t j = i + 1; j < rings.size() && !crossing; ++j) {
                    const auto [relation, score] = generator.contain2D(rings[i], rings[j], world);
                    crossing = relation == -1;
                    // A higher ratio means a tighter container: for an outline of area 1, a
                    // container of area 4 scores 0.25 and one of area 16 only 0.0625. The strict
                    // comparison lets the first container found win a tie.
                    if (relation == 1 && score > best[j]) {
                        parent[j] = static_cast<int>(i);
                        best[j] = score;
                    } else if (relation == 2 && score > best[i]) {
                        parent[i] = static_cast<int>(j);
                        best[i] = score;
                    }
                }
            // Containers found before the crossing was met are thrown away, since the expected
            // answer for such a family is an empty list and not a partial one.
            if (crossing)
                parent.clear();
            // Counted in the world pass only, so a seed adds at most one and the total can be held
            // against the 24 seeds below.
            crossingFamilies += crossing && world;
            EXPECT_EQ(generator.computeInsideOrNot(rings, world), parent)
                << "seed " << seed << (world ? ", world" : ", local");
        }
        // The same rings spread apart so that none crosses: a nesting of
        // many levels and neighbours sharing sides.
        std::vector<Mesh*> apart;
        for (int k = 0; k < 12; ++k) {
            // The integer division gives the level, 0 to 2, and the remainder the column. For even
            // seeds the sides are 10, 8 and 6, and neighbouring outer squares share a side; for
            // odd seeds an extra inset of 0.5 gives 9, 7 and 5 and leaves a gap of 1 between
            // columns.
            const double x = (k % 4) * 10.0, inset = (k / 4) * 1.0 + 0.5 * (seed % 2);
            apart.push_back(outline(meshfixture::square(x + inset, inset, 10.0 - 2 * inset)));
        }
        std::vector<int> expected(apart.size(), -1);
        // Four squares make a level, so the container of square k is the one in the same column a
        // level further out, k - 4. The first four keep -1.
        for (std::size_t k = 4; k < apart.size(); ++k)
            expected[k] = static_cast<int>(k - 4);
        EXPECT_EQ(generator.computeInsideOrNot(apart, true), expected) << "seed " << seed;
    }
    // The families hold both kinds of answer.
    EXPECT_GT(crossingFamilies, 0);
    EXPECT_LT(crossingFamilies, 24);
}

TEST_F(NestingGroups, SeparateOutlinesFormOwnGroupsAndCrossingOnesNone)
{
    Mesh* a = outline(meshfixture::square(0, 0, 10));
    Mesh* b = outline(meshfixture::square(20, 0, 10));
    Mesh* crossing = outline(meshfixture::square(5, 5, 10));
    EXPECT_EQ(generator.computeInsideOrNot({a}, true), std::vector<int>{-1});
    // The groups come out in the order of the second list, which must be as long as the first; the
    // call with one entry too few throws.
    EXPECT_EQ(generator.groupMeshesForOffsetNew({a, b}, {b, a}),
              (std::vector<std::vector<Mesh*>>{{b}, {a}}));
    // Only a and the 5 to 15 square cross, while b stands clear of both; even so b gets no entry
    // and no group.
    EXPECT_TRUE(generator.computeInsideOrNot({a, b, crossing}, true).empty());
    EXPECT_TRUE(generator.groupMeshesForOffsetNew({a, b, crossing}, {a, b, crossing}).empty());
    EXPECT_TRUE(generator.computeInsideOrNot({}, true).empty());
    EXPECT_THROW(generator.groupMeshesForOffsetNew({a, b}, {a}), std::invalid_argument);
    EXPECT_TRUE(generator.meshesClipping({a}, {b, crossing}).empty());
    EXPECT_TRUE(generator.meshesClipping({}, {b}).empty());
}

TEST_F(MeshBooleans, OverlappingSquaresUniteIntoOneClosedOutline)
{
    const std::vector<Mesh*> made = generator.unionTheseInteresectedMeshes(
        {outline(meshfixture::square(0, 0, 10)), outline(meshfixture::square(5, 5, 10))});
    ASSERT_EQ(made.size(), 1u);
    // The caller owns the united mesh: it has no parent that would free it.
    std::unique_ptr<Mesh> merged(made[0]);
    EXPECT_EQ(merged->kind, MeshType::Vector2D);
    EXPECT_EQ(merged->parent, nullptr);
    const std::vector<glm::vec3> v = vertices(merged.get());
    ASSERT_GE(v.size(), 4u);
    EXPECT_EQ(v[v.size() - 2], v[v.size() - 3]); // the last point repeated
    EXPECT_EQ(v.back(), v.front());              // then the first
    // The squares overlap in a 5 by 5 corner, so the union covers 100 + 100 - 25 = 175.
    EXPECT_NEAR(area(v), 175.0, 1e-3);
}

TEST_F(MeshBooleans, SubtractionGivesTheOuterSquareAndTheHoleRing)
{
    std::vector<Mesh*> made = generator.subtractMesh({outline(meshfixture::square(0, 0, 100))},
                                                     {outline(meshfixture::square(25, 25, 50))});
    // Takes ownership of the returned meshes, while the plain pointers in the other vector remain
    // in use for the checks.
    std::vector<std::unique_ptr<Mesh>> keep(made.begin(), made.end());
    ASSERT_EQ(made.size(), 2u);
    std::vector<double> areas;
    for (const Mesh* mesh : made) {
        const std::vector<glm::vec3> v = vertices(mesh);
        EXPECT_EQ(v.size(), 4u);
        EXPECT_NE(v.front(), v.back()); // no closing point
        // The signed area is kept here, unlike in the union tests, because the sign is what tells
        // the hole from the outer ring.
        areas.push_back(signedArea(v));
    }
    // Sorting puts the negative hole first, so the checks do not depend on the order in which the
    // rings are returned.
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], -2500.0, 1e-3); // the hole runs clockwise
    EXPECT_NEAR(areas[1], 10000.0, 1e-3);
}

TEST_F(MeshBooleans, UnionAllUsesAMeshOfBothListsOnce)
{
    Mesh* shared = outline(meshfixture::square(0, 0, 10));
    Mesh* other = outline(meshfixture::square(20, 0, 10));
    // The shared ring is counted among the second list's: cut away.
    std::vector<Mesh*> made = generator.meshesUnionAll({other, shared}, {shared});
    std::vector<std::unique_ptr<Mesh>> keep(made.begin(), made.end());
    // The squares lie 10 apart, so nothing merges and each gives its own ring of 10 * 10 = 100.
    ASSERT_EQ(made.size(), 2u);
    std::vector<double> areas{area(vertices(made[0])), area(vertices(made[1]))};
    EXPECT_NEAR(areas[0], 100.0, 1e-3);
    EXPECT_NEAR(areas[1], 100.0, 1e-3);
}

TEST_F(MeshBooleans, CrossingGroupsMergeAndTheDestroyedMeshLeavesTheScene)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        // Held by the scene, as outlines in the workspace are.
        Mesh* first =
            fixture.scene.addToCoordinate(meshfixture::lineMesh(meshfixture::square(0, 0, 10)));
        Mesh* second =
            fixture.scene.addToCoordinate(meshfixture::lineMesh(meshfixture::square(50, 0, 10)));
        Mesh* third =
            fixture.scene.addToCoordinate(meshfixture::lineMesh(meshfixture::square(5, 5, 10)));
        ASSERT_EQ(node()->children.size(), 3u);

        // The first and third squares overlap and are merged; the second touches neither and is
        // passed through.
        const std::vector<Mesh*> result = generator.meshesUnion({first, second, third}, destroy);
        ASSERT_EQ(result.size(), 2u);
        // The merged outline names the node as its parent but is not among the node's children, as
        // the comparison below shows, so the test has to free it itself.
        std::unique_ptr<Mesh> merged(result[0]);
        EXPECT_EQ(merged->parent, node());
        EXPECT_NEAR(area(vertices(merged.get())), 175.0, 1e-3);
        // The untouched outline comes back as the very same pointer. It still belongs to the node,
        // so it must not be wrapped in an owning pointer here.
        EXPECT_EQ(result[1], second);
        // With the flag set only the third mesh leaves the node; the first stays, although it too
        // went into the merged outline.
        const std::vector<Mesh*> expected =
            destroy ? std::vector<Mesh*>{first, second} : std::vector<Mesh*>{first, second, third};
        EXPECT_EQ(node()->children, expected);
        // Frees just what the node still lists, then empties the list, so that the next round
        // again counts three children and no deleted pointer stays behind in the scene.
        for (Mesh* mesh : node()->children)
            delete mesh;
        node()->children.clear();
    }
}

TEST_F(MeshBooleans, UnionPreviewIsOneCyanPolylineUnderTheActiveNode)
{
    generator.mesh_union(
        {outline(meshfixture::square(0, 0, 100)), outline(meshfixture::square(25, 25, 50))}, 1);
    // An empty input still attaches a preview mesh, one without vertices, which is why two meshes
    // are expected below.
    generator.mesh_union({}, 0);
    std::vector<std::unique_ptr<Mesh>> drawn;
    for (Mesh* mesh : node()->attached)
        drawn.emplace_back(mesh);
    // The owning pointers above now free these meshes, so the node must let go of them before the
    // test ends.
    node()->attached.clear();
    ASSERT_EQ(drawn.size(), 2u);
    for (const auto& mesh : drawn) {
        EXPECT_EQ(mesh->name, "gcode_test");
        EXPECT_EQ(mesh->kind, MeshType::Toolpath);
    }
    // Two rings (the square and its hole), each closed with two extra points.
    EXPECT_EQ(drawn[0]->geometry->position.data.size(), 2u * (5 + 2));
    // Full green and blue without red is cyan; only the first vertex's colour is looked at.
    EXPECT_EQ(drawn[0]->geometry->color.data.front(), glm::vec3(0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(drawn[1]->geometry->position.data.empty());
}

} // namespace
