// The bottom outlines of selected closed holes: rims of through and blind
// holes, the merging grid, the vertices left out and the degenerate
// outlines dropped.

#include "cad/step/selection/HoleBottomContours.h"
#include "geometry/MathConstants.h"
#include "tests/cad/step/StepMeshFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace StepFaceSelection;
using namespace stepmeshfixture;
using Point = std::pair<float, float>;

std::vector<Point> ring(float cx, float cy, float r, int n)
{
    std::vector<Point> points;
    for (int k = 0; k < n; ++k) {
        const double a = Math::kTwoPi * k / n;
        points.emplace_back(cx + r * float(std::cos(a)), cy + r * float(std::sin(a)));
    }
    return points;
}

// A wall of face `face` standing on the open chain of bottom points, from
// `low` to `high`: two triangles per step.
void addWall(Geometry& g, float face, const std::vector<Point>& bottom, float low, float high,
             bool closed = true)
{
    const std::size_t steps = closed ? bottom.size() : bottom.size() - 1;
    for (std::size_t i = 0; i < steps; ++i) {
        const Point& a = bottom[i];
        const Point& b = bottom[(i + 1) % bottom.size()];
        addQuad(g, {face,
                    {{{a.first, a.second, low},
                      {b.first, b.second, low},
                      {b.first, b.second, high},
                      {a.first, a.second, high}}}});
    }
}

class HoleBottomContours : public StepMeshScene
{
protected:
    // A model of one bore (face 1, about (0, 0), radius 3, z 0 to 10) and a
    // floor plane (face 2), its wall standing on `bottom`.
    Mesh* boreModel(const std::vector<Point>& bottom, bool withFloor = false, float low = 0)
    {
        // Without its triangles the floor keeps its stored height, far below.
        const float floorZ = withFloor ? low : -50.0f;
        Mesh* mesh = stepMesh({boreRecord(1, 0, 0, 3, low, 10, Math::kTwoPi),
                               planeRecord(2, {0, 0, 1}, floorZ, floorZ)},
                              {{2}, {1}}, {});
        addWall(*mesh->geometry, 1, bottom, low, 10);
        if (withFloor)
            addQuad(*mesh->geometry, level(2, -1, -1, 1, 1, low));
        return mesh;
    }
};

TEST_F(HoleBottomContours, RimsOfThroughAndBlindHoles)
{
    Mesh* through = boreModel(ring(0, 0, 3, 8));
    Mesh* blind = boreModel(ring(0, 0, 3, 8), true, 6);
    auto contours = collectSelectedClosedHoleBottomContours({{through->uuid, {1}}});
    ASSERT_EQ(contours.size(), 1u);
    const ClosedHoleBottomContour& rim = contours[0];
    EXPECT_EQ(rim.meshUuid, through->uuid);
    EXPECT_GE(rim.closedHoleId, 1);
    EXPECT_FALSE(rim.blind);
    EXPECT_DOUBLE_EQ(rim.bottomZ, 0.0);
    ASSERT_EQ(rim.points.size(), 8u);
    double previous = -10.0;
    for (const auto& p : rim.points) {
        EXPECT_NEAR(std::hypot(p[0], p[1]), 3.0, 1e-5);
        EXPECT_EQ(p[2], 0.0f);
        const double angle = std::atan2(p[1], p[0]);
        EXPECT_GT(angle, previous) << "counter-clockwise";
        previous = angle;
    }

    contours = collectSelectedClosedHoleBottomContours({{blind->uuid, {2, 1, 1}}});
    ASSERT_EQ(contours.size(), 1u) << "the floor is no hole face";
    EXPECT_TRUE(contours[0].blind);
    EXPECT_DOUBLE_EQ(contours[0].bottomZ, 6.0);
    EXPECT_EQ(contours[0].points.size(), 8u) << "the floor's corners do not count";

    // Holes of two meshes in the selection's key order; nothing without a
    // scene or a selection.
    contours = collectSelectedClosedHoleBottomContours({{through->uuid, {1}}, {blind->uuid, {1}}});
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(contours[0].meshUuid, std::min(through->uuid, blind->uuid));
    EXPECT_TRUE(collectSelectedClosedHoleBottomContours({}).empty());
    SceneView::install(nullptr);
    EXPECT_TRUE(collectSelectedClosedHoleBottomContours({{through->uuid, {1}}}).empty());
}

TEST_F(HoleBottomContours, GridMergingAndVerticesLeftOut)
{
    struct Case
    {
        const char* what;
        std::vector<Point> bottom;
        std::size_t corners; // 0: no outline
    };
    std::vector<Point> square{{3, -3}, {3, 3}, {-3, 3}, {-3, -3}};
    const auto with = [&square](std::initializer_list<Point> extra) {
        std::vector<Point> points = square;
        points.insert(points.begin() + 1, extra);
        return points;
    };
    const Case cases[] = {
        {"one cell", with({{2.00001f, -3}, {2.00004f, -3}}), 5},
        {"two cells", with({{2.00004f, -3}, {2.00006f, -3}}), 6},
        {"a coordinate too large for the grid", with({{1e15f, -3}}), 4},
        {"fewer than three", {{3, 0}, {-3, 0}}, 0},
        {"collinear", {{-3, 0}, {0, 0}, {3, 0}, {1, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh* mesh = boreModel(c.bottom);
        const auto contours = collectSelectedClosedHoleBottomContours({{mesh->uuid, {1}}});
        ASSERT_EQ(contours.size(), c.corners == 0 ? 0u : 1u);
        if (c.corners != 0) {
            EXPECT_EQ(contours[0].points.size(), c.corners);
        }
        scene.remove(mesh);
        delete mesh;
    }
}

TEST_F(HoleBottomContours, HeightBandAndBadIndices)
{
    // Two extra wall vertices 0.009 and 0.011 above the bottom.
    Mesh* mesh = boreModel(ring(0, 0, 3, 4));
    Geometry& g = *mesh->geometry;
    addQuad(g, {1.0f, {{{0, -4, 0.009f}, {1, -4, 0.011f}, {1, -4, 5}, {0, -4, 5}}}});
    // An index beyond the positions and face ids.
    g.indices.data.push_back(static_cast<uint32_t>(g.position.data.size() + 3));
    auto contours = collectSelectedClosedHoleBottomContours({{mesh->uuid, {1}}});
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours[0].points.size(), 5u) << "0.009 kept, 0.011 left out";

    g.indices.data.clear();
    EXPECT_TRUE(collectSelectedClosedHoleBottomContours({{mesh->uuid, {1}}}).empty())
        << "no index list, no outline";
}

} // namespace
