// Outline reading and grouping of selected meshes: which line mesh lies in
// which, the groups of one outer boundary with its direct holes, and the
// outline a generator reads from a selected mesh's subtree.

#include "tests/toolpath/special/SpecialScene.h"

#include "toolpath/special/LaserPathGenerator.h"
#include "toolpath/special/OutlineGrouping.h"
#include "toolpath/special/OutlineReading.h"
#include "toolpath/special/Screw2DGenerator.h"
#include "toolpath/special/Thread3DGenerator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace specialtest;

// Meshes the test owns, freed when it ends.
class OwnedMeshes
{
public:
    // Hands back the pointer it was given, so a mesh can be built, owned and used in one
    // expression. The pointers stay valid as the vector grows, since only the owners move.
    Mesh* operator()(Mesh* mesh)
    {
        owned.emplace_back(mesh);
        return mesh;
    }

private:
    std::vector<std::unique_ptr<Mesh>> owned;
};

TEST(LineMeshGrouping, BoundariesTakeTheirDirectHolesAndIslandsStartGroups)
{
    OwnedMeshes own;
    Mesh* rectangle = own(rectangleOutline(0, 0, 100, 60));
    Mesh* circle1 = own(circleOutline(25, 30, 15));
    Mesh* circle2 = own(circleOutline(75, 30, 15));
    Mesh* square = own(rectangleOutline(20, 25, 10, 10));
    // The grouping calls below work from the meshes passed in, so the generator gets no scene.
    LaserPathGenerator laser(nullptr);
    const std::vector<Mesh*> meshes{rectangle, circle1, circle2, square};
    // Each entry is the index of the tightest outline around that mesh, or -1 for none. The square
    // spans 20 to 30 by 25 to 35, and its corners lie about 7.1 from the centre of circle1, whose
    // radius is 15. So its parent is 1, not the rectangle at 0 that holds it too.
    EXPECT_EQ(laser.computeInsideOrNot(meshes), (std::vector<int>{-1, 0, 0, 1}));
    const auto groups = laser.groupMeshesForOffset(meshes);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (std::vector<Mesh*>{rectangle, circle1, circle2}));
    // The square lies two levels deep, inside a hole, so it is solid again and starts a group of
    // its own.
    EXPECT_EQ(groups[1], std::vector<Mesh*>{square});

    // The same outlines listed inner first: the tightest container still
    // wins and the groups follow the input order of their first member.
    const std::vector<Mesh*> reversed{square, circle2, circle1, rectangle};
    // The indices now refer to the reversed list: the square's parent is circle1 at 2, and both
    // circles have the rectangle at 3.
    EXPECT_EQ(laser.computeInsideOrNot(reversed), (std::vector<int>{2, 3, 3, -1}));
    const auto again = laser.groupMeshesForOffset(reversed);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0], std::vector<Mesh*>{square});
    // The boundary comes first even though it was listed last; its holes keep the input order,
    // circle2 before circle1.
    EXPECT_EQ(again[1], (std::vector<Mesh*>{rectangle, circle2, circle1}));
}

TEST(LineMeshGrouping, LoneCrossingAndSeparatedOutlines)
{
    OwnedMeshes own;
    struct Case
    {
        const char* name;
        std::vector<Mesh*> meshes;
        std::vector<std::vector<int>> groups; // indices into meshes
    };
    // An empty group list means the grouping as a whole failed, as for the partial overlap, not
    // that the meshes stand alone. The two height cases enclose the tolerance of the box test:
    // 1e-6 apart still nests, 3e-6 does not. The zero-area outline has its three points on the
    // line y 2, inside the rectangle, yet gets no parent.
    const std::vector<Case> cases = {
        {"two disjoint rectangles",
         {own(rectangleOutline(0, 0, 10, 10)), own(rectangleOutline(20, 0, 10, 10))},
         {{0}, {1}}},
        {"two rectangles overlapping partly",
         {own(rectangleOutline(0, 0, 10, 10)), own(rectangleOutline(5, 5, 10, 10))},
         {}},
        {"nested, heights 1e-6 apart: still nested",
         {own(rectangleOutline(0, 0, 10, 10, 0.0f)), own(rectangleOutline(2, 2, 2, 2, 1e-6f))},
         {{0, 1}}},
        {"nested in x and y, heights 3e-6 apart: boxes disjoint",
         {own(rectangleOutline(0, 0, 10, 10, 0.0f)), own(rectangleOutline(2, 2, 2, 2, 3e-6f))},
         {{0}, {1}}},
        {"an outline of zero area assigns no parent",
         {own(rectangleOutline(0, 0, 10, 10)), own(outlineMesh({{2, 2}, {4, 2}, {3, 2}}))},
         {{0}, {1}}},
        {"a mesh that is no line mesh stands alone",
         {own(rectangleOutline(0, 0, 10, 10)),
          [&] {
              Mesh* m = own(rectangleOutline(2, 2, 2, 2));
              // Only the kind changes; the outline geometry stays and lies inside the rectangle,
              // so the kind alone keeps it from being grouped as a hole.
              m->kind = MeshType::Model;
              return m;
          }()},
         {{0}, {1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto groups = SpecialPaths::groupMeshesForOffset(c.meshes);
        ASSERT_EQ(groups.size(), c.groups.size());
        for (size_t g = 0; g < groups.size(); ++g) {
            std::vector<Mesh*> expected;
            // The indices become pointers in the listed order, and the comparison below checks
            // that order too, boundary first.
            for (int i : c.groups[g])
                expected.push_back(c.meshes[static_cast<size_t>(i)]);
            EXPECT_EQ(groups[g], expected) << g;
        }
    }
}

TEST(LineMeshGrouping, RelationFollowsTheOutlineTestedAsContainer)
{
    OwnedMeshes own;
    Mesh* outer = own(rectangleOutline(0, 0, 10, 10));
    Mesh* inner = own(rectangleOutline(2, 2, 4, 4));
    // The first value is 1 when the second outline lies in the first, 2 when the first lies in the
    // second and -1 when they cross. The ratio is the smaller area over the larger, here 4 x 4
    // over 10 x 10, or 0.16.
    const auto [inside, ratio] = SpecialPaths::contain2D(outer, inner);
    EXPECT_EQ(inside, 1);
    EXPECT_FLOAT_EQ(ratio, 16.0f / 100.0f);
    EXPECT_EQ(SpecialPaths::contain2D(inner, outer).first, 2);
    EXPECT_EQ(SpecialPaths::contain2D(outer, own(rectangleOutline(5, 5, 10, 10))).first, -1);

    // Outlines at several heights: the boxes only partly overlap, so neither
    // holds the other, and the second is tested inside the first.
    auto tilted = [&](double x, double y, double w, float z0, float z1) {
        Mesh* m = own(rectangleOutline(x, y, w, w));
        auto& points = m->geometry->position.data;
        // Vertices in the right half get z1 and the others z0, so the outline spans a range of
        // heights without changing in x and y.
        for (size_t k = 0; k < points.size(); ++k)
            points[k].z = points[k].x > x + w / 2 ? z1 : z0;
        // The points were edited in place, so the geometry's box is computed anew and the mesh's
        // bounds are marked stale; otherwise the tests of the boxes could use the flat outline.
        m->geometry->updateBoundingBox();
        m->markBoundsDirty();
        return m;
    };
    Mesh* high = tilted(0, 0, 10, 0.0f, 2.0f);
    // Its heights run from 1 to 3 against 0 to 2 for the other, so the boxes share only 1 to 2,
    // while in x and y it lies wholly inside, from 2 to 6 within 0 to 10.
    Mesh* low = tilted(2, 2, 4, 1.0f, 3.0f);
    EXPECT_EQ(SpecialPaths::contain2D(high, low).first, 1);
    const auto groups = SpecialPaths::groupMeshesForOffset({high, low});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], (std::vector<Mesh*>{high, low}));
}

TEST(LineMeshGrouping, OutlineOfTheLastLineMeshInTheSubtree)
{
    brenwick::test::EngineScene world;
    Scene& scene = world.scene;
    // The active coordinate has its origin at x 10, so reading in active coordinates shows as a
    // shift of -10 in x.
    const std::string shifted =
        scene.addCoordinate(glm::vec3(10, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Shifted");
    ASSERT_TRUE(scene.activateCoordinate(shifted));
    Screw2DGenerator generator(&scene);

    OwnedMeshes own;
    Mesh* group = own(new Mesh("group", nullptr, MeshType::Model));
    Mesh* first = rectangleOutline(0, 0, 1, 1);
    Mesh* second = rectangleOutline(0, 0, 2, 2);
    second->add(rectangleOutline(0, 0, 3, 3)); // under a qualifying mesh: not read
    group->add(first);
    group->add(second);
    // With false the points come back unshifted, although another coordinate is active. The corner
    // (2, 2) identifies the second child: the first would give (1, 1) and the nested one (3, 3).
    const glm::polygon own2 = generator.GetPolygonFromMesh(group, false);
    ASSERT_EQ(own2.points.size(), 5u); // four corners and the closing repeat
    EXPECT_EQ(own2.points[2], glm::dvec2(2, 2));
    EXPECT_TRUE(own2.closed);

    Mesh* moved = own(rectangleOutline(0, 0, 1, 1));
    moved->setPosLocal(glm::vec3(5, 0, 0));
    const glm::polygon active = generator.GetPolygonFromMesh(moved, true);
    ASSERT_FALSE(active.points.empty());
    // The corner at x 0 moves by the mesh's 5 and is read from the origin at 10: 0 + 5 - 10 = -5.
    // The next corner, at x 1, gives -4.
    EXPECT_NEAR(active.points[0].x, -5.0, 1e-6);
    EXPECT_NEAR(active.points[1].x, -4.0, 1e-6);

    EXPECT_TRUE(generator.GetPolygonFromMesh(own(new Mesh("empty", nullptr, MeshType::Model)), true)
                    .points.empty());
}

TEST(LineMeshGrouping, StepFacesGiveTheVerticesOfTheSelectedFaces)
{
    brenwick::test::EngineScene world;
    Thread3DGenerator generator(&world.scene);
    auto* geometry = new Geometry();
    geometry->position.data = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {5, 5, 1}, {6, 5, 1}, {6, 6, 1}};
    // Nine indices but six face ids: the ids belong to the vertices. The third triangle reuses
    // vertices 2, 1 and 0 in reverse and so counts as face 1 without an entry of its own.
    geometry->indices.data = {0, 1, 2, 3, 4, 5, 2, 1, 0};
    geometry->face_id.data = {1, 1, 1, 2, 2, 2};
    std::unique_ptr<Mesh> model(new Mesh(geometry, nullptr, MeshType::Model));
    model->kind = MeshType::StepModel;

    struct Case
    {
        const char* name;
        std::vector<int32_t> committed;
        int32_t current;
        std::vector<glm::dvec2> points;
    };
    // The points follow the index order, and a repeat of the point just before is dropped. Face 1
    // alone gives vertices 0, 1, 2, 2, 1, 0, and the doubled 2 comes out once, leaving five
    // points. A vertex that returns later is kept. Picking both faces gives the same nine points
    // as no selection.
    const std::vector<Case> cases = {
        {"no selection: every indexed vertex",
         {},
         0,
         {{0, 0}, {1, 0}, {1, 1}, {5, 5}, {6, 5}, {6, 6}, {1, 1}, {1, 0}, {0, 0}}},
        {"a committed face", {2}, -1, {{5, 5}, {6, 5}, {6, 6}}},
        {"the current face alone", {}, 1, {{0, 0}, {1, 0}, {1, 1}, {1, 0}, {0, 0}}},
        {"committed and current",
         {2},
         1,
         {{0, 0}, {1, 0}, {1, 1}, {5, 5}, {6, 5}, {6, 6}, {1, 1}, {1, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        // All cases share one model, so both fields are set each time; a value left from the case
        // before would add its face to the outline.
        model->selectedFaces = c.committed;
        model->pickedFace = c.current;
        const glm::polygon outline = generator.GetPolygonFromMesh(model.get(), true);
        EXPECT_EQ(outline.points, c.points) << c.name;
    }
}

} // namespace
