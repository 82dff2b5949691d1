// Knife paths: the selected outlines merged and grouped by area, each ring
// cut with the corner rule at minus the end depth, and one preview whose
// points carry the blade angle the writer turns the C axis to.

#include "tests/toolpath/special/SpecialScene.h"

#include "toolpath/special/BladeGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace specialtest;

// Shoelace sum over neighbouring points. It adds no closing edge of its own, so the ring must
// repeat its first point at the end. Counter-clockwise rings come out positive and clockwise ones
// negative: square(0, 0, 10) gives 100, and square(2, 2, 4, true) gives -16.
double signedArea(const glm::polygon& p)
{
    double sum = 0.0;
    // Written as k + 1 < size because size() - 1 would wrap round to a huge number on a polygon
    // without points.
    for (size_t k = 0; k + 1 < p.points.size(); ++k)
        sum += p.points[k].x * p.points[k + 1].y - p.points[k + 1].x * p.points[k].y;
    return sum / 2.0;
}

// Five points, the first repeated at the end. Reversing them turns the direction but keeps the
// same start, since both ends are one point.
glm::polygon square(double x, double y, double w, bool clockwise = false)
{
    std::vector<glm::dvec2> points{{x, y}, {x + w, y}, {x + w, y + w}, {x, y + w}, {x, y}};
    if (clockwise)
        std::reverse(points.begin(), points.end());
    return glm::polygon(points);
}

// Whether `actual` is `expected` turned round to another start.
bool sameCycle(const std::vector<glm::dvec2>& actual, const std::vector<glm::dvec2>& expected)
{
    if (actual.size() != expected.size())
        return false;
    // Tries each point of the expected ring as the start. Two empty lists never enter this loop
    // and so count as different, which makes a path without plunges fail the comparison.
    for (size_t shift = 0; shift < expected.size(); ++shift) {
        bool all = true;
        for (size_t k = 0; k < expected.size() && all; ++k) {
            const glm::dvec2 d = actual[k] - expected[(k + shift) % expected.size()];
            all = std::abs(d.x) < 1e-6 && std::abs(d.y) < 1e-6;
        }
        if (all)
            return true;
    }
    return false;
}

// Holds one scene and one generator for a test. Previews that a later run replaces are collected
// in `removed`, so a test may still read them until it ends.
class KnifePaths : public ::testing::Test
{
protected:
    ~KnifePaths() override
    {
        // This body runs before the members are destroyed, so the scene and generator still exist
        // while the replaced previews are freed.
        for (Mesh* mesh : removed)
            delete mesh;
    }

    Mesh* add(Mesh* mesh)
    {
        world.scene.add(mesh);
        return mesh;
    }

    std::vector<Mesh*> run(const std::vector<Mesh*>& meshes)
    {
        // The earlier previews have to be looked up before generating. The call takes them out of
        // the scene, and afterwards their uuids find nothing there.
        for (Mesh* mesh : previewMeshes(world.scene, generator.getMapGcodeMeshesUuid()))
            if (mesh != nullptr)
                removed.push_back(mesh);
        generator.setSelectedMeshes(meshes);
        // Starts away from 0 so that the check below shows the generator itself set the index.
        int index = 7;
        const auto map = generator.generateToScene(param, index, true);
        EXPECT_EQ(index, 0);
        return previewMeshes(world.scene, map);
    }

    // Plunges (cut moves straight down) of the knife vertices, in order.
    std::vector<glm::dvec2> plunges() const
    {
        std::vector<glm::dvec2> out;
        const auto& v = generator.getPathVertices();
        // Starts at the second vertex because each one is compared with the vertex before it. A
        // plunge keeps x and y exactly and lowers z; a sloping cut or a lift does not count.
        for (size_t k = 1; k < v.size(); ++k)
            if (v[k].moveKind == PathVertex::kCut && v[k].z < v[k - 1].z && v[k].x == v[k - 1].x &&
                v[k].y == v[k - 1].y)
                out.emplace_back(v[k].x, v[k].y);
        return out;
    }

    brenwick::test::EngineScene world;
    // Declared after `world`, whose scene it points to, so it is built later and destroyed
    // earlier.
    BladeGenerator generator{&world.scene};
    // The values reappear in the expectations: endDepth 1 puts the cuts at z = -1, startZ 5 is the
    // travel height, and toolRadius 1 sets how far the plunges lie from the corners.
    ContourParam param = [] {
        ContourParam p;
        p.endDepth = 1.0f;
        p.startZ = 5.0f;
        p.toolRadius = 1.0f;
        p.feedRate = 1000.0f;
        p.plungeFeedRate = 300.0f;
        return p;
    }();
    std::vector<Mesh*> removed;
};

TEST_F(KnifePaths, SquareWithItsPlungesBeforeEachSide)
{
    const auto previews = run({add(rectangleOutline(0, 0, 10, 10))});
    ASSERT_EQ(previews.size(), 1u);
    // Each plunge lies one tool radius before its side's first corner, on the line of that side.
    // The bottom side runs from (0, 0) to (10, 0) and starts at (-1, 0); the right side starts at
    // (10, -1). The comparison leaves open which side is cut first.
    EXPECT_TRUE(sameCycle(plunges(), {{-1, 0}, {10, -1}, {11, 10}, {0, 11}}));
    for (const PathVertex& v : generator.getPathVertices()) {
        EXPECT_TRUE(v.z == -1.0 || v.z == 5.0);
        EXPECT_EQ(v.attribute, 0);
    }
    EXPECT_NE(generator.getProcessingTime(), 3210.0);

    GCodeGeometry* line = polylineOf(previews[0]);
    ASSERT_NE(line, nullptr);
    // The preview holds one value per point. The loop below indexes both arrays with the same k,
    // so their sizes must agree first.
    ASSERT_EQ(line->vertexValues.size(), line->position.data.size());
    // A blade turn without movement: two points at one place, two angles.
    bool turnInPlace = false;
    // Points are read in pairs, as the two ends of one segment, hence the step of two. Equal ends
    // with different values are a turn on the spot.
    for (size_t k = 0; k + 1 < line->position.data.size(); k += 2)
        turnInPlace = turnInPlace || (line->position.data[k] == line->position.data[k + 1] &&
                                      line->vertexValues[k] != line->vertexValues[k + 1]);
    EXPECT_TRUE(turnInPlace);
}

TEST_F(KnifePaths, OutlinesMergeAndGroupByArea)
{
    struct Case
    {
        const char* name;
        std::vector<glm::polygon> outlines;
        std::vector<std::vector<double>> areas; // signed, per group, in cutting order
    };
    // Areas by hand: two 10 x 10 squares sharing a 5 x 5 corner leave 100 + 100 - 25 = 175, and
    // the triangle has 4 * 3 / 2 = 6. Inner braces list the rings of one group, so a hole stands
    // beside its outline while separate rings form two groups.
    const std::vector<Case> cases = {
        {"overlapping rectangles merge", {square(0, 0, 10), square(5, 5, 10)}, {{175.0}}},
        {"an opposite inner ring is a hole, cut first",
         {square(0, 0, 10), square(2, 2, 4, true)},
         {{-16.0, 100.0}}},
        {"an inner ring of the same direction is absorbed",
         {square(0, 0, 10), square(2, 2, 4)},
         {{100.0}}},
        {"separate rings: the smaller first",
         {square(0, 0, 10), square(20, 0, 4)},
         {{16.0}, {100.0}}},
        {"an open triangle closes, a straight line disappears",
         {glm::polygon(std::vector<glm::dvec2>{{0, 0}, {4, 0}, {0, 3}}),
          glm::polygon(std::vector<glm::dvec2>{{10, 0}, {20, 0}})},
         {{6.0}}},
    };
    for (const Case& c : cases) {
        const auto groups = generator.groupMeshes(c.outlines);
        // Asserted rather than expected, because the loops below index the expected areas with the
        // same g and r.
        ASSERT_EQ(groups.size(), c.areas.size()) << c.name;
        for (size_t g = 0; g < groups.size(); ++g) {
            ASSERT_EQ(groups[g].size(), c.areas[g].size()) << c.name;
            for (size_t r = 0; r < groups[g].size(); ++r) {
                EXPECT_NEAR(signedArea(groups[g][r]), c.areas[g][r], 1e-6) << c.name;
                EXPECT_TRUE(groups[g][r].closed) << c.name;
            }
        }
    }
    EXPECT_TRUE(generator.groupMeshes({}).empty());
    EXPECT_EQ(generator.groupIndependentMeshes({square(0, 0, 10), square(20, 0, 4)}).size(), 2u);
}

TEST_F(KnifePaths, GroupNodesLinesAndRegeneration)
{
    // The node has no geometry of its own; only its children carry outlines. Selecting the node
    // alone must still cut both, and into a single preview.
    auto* node = new Mesh("node", nullptr, MeshType::Model);
    node->add(rectangleOutline(0, 0, 10, 10));
    node->add(rectangleOutline(20, 0, 4, 4));
    add(node);
    const auto first = run({node});
    ASSERT_EQ(first.size(), 1u);
    const size_t once = generator.getPathVertices().size();
    // Two rectangles with four sides each, one plunge per side.
    EXPECT_EQ(plunges().size(), 8u);
    const double time = generator.getProcessingTime();

    // Again: the first preview leaves the scene, one copy of the path.
    const auto second = run({node});
    ASSERT_EQ(second.size(), 1u);
    // The uuid can still be read here, since `run` only put the old preview aside and the fixture
    // frees it at the end.
    EXPECT_EQ(world.scene.getMeshById(first[0]->uuid), nullptr);
    // An equal count shows that the second call starts its vertex list afresh instead of adding to
    // the first.
    EXPECT_EQ(generator.getPathVertices().size(), once);
    EXPECT_DOUBLE_EQ(generator.getProcessingTime(), time);

    // A straight line alone cuts nothing: no preview, the time stays.
    testing::internal::CaptureStdout();
    // The message is compared whole, so it has to come without a line break and with nothing else
    // printed during the call.
    const auto none = run({add(outlineMesh({{0, 0}, {10, 0}}))});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no valid vertices generated!");
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(generator.getMapGcodeMeshesUuid().empty());
    EXPECT_DOUBLE_EQ(generator.getProcessingTime(), time);
}

TEST_F(KnifePaths, OutlinesAreReadInTheActiveCoordinates)
{
    // The new origin lies at x = 5, so the outline's corner at (0, 0) reads as (-5, 0) below.
    const std::string shifted = world.scene.addCoordinate(glm::vec3(5, 0, 0), glm::vec3(0, 1, 0),
                                                          glm::vec3(0, 0, 1), "Shifted");
    ASSERT_TRUE(world.scene.activateCoordinate(shifted));
    Mesh* outline = add(rectangleOutline(0, 0, 10, 10));
    const auto polygons = generator.getSelectedMeshesPolygon({outline});
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].points.front(), glm::dvec2(-5, 0));
    EXPECT_TRUE(polygons[0].closed);
}

} // namespace
