// The preview of one pocket group and its time estimate.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include "scene/GCodeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using pockettest::PocketScene;

class PocketPreviewTime : public ::testing::Test, protected PocketScene
{
};

TEST_F(PocketPreviewTime, LinksAfterACutGetTheirZeroLengthEnds)
{
    // w above 0.5: the last point of a cut; the move after it is a link.
    const glm::vec4 v[] = {{0, 0, -1, 0},    {5, 0, -1, 1},    {5, 5, 3, 0},
                           {0, 5, -1, 0.1f}, {0, 9, -1, 0.7f}, {9, 9, -1, 0.1f}};
    // The path is put straight into the engine, so the preview is tested without machining
    // anything.
    pocket.engine().pathVertex.assign(std::begin(v), std::end(v));
    ContourParam q = flatRecord();
    pocket.genGCodeGeometryToScene(q);

    const std::vector<Mesh*> shown = previews(pocket.getMapGcodeMeshesUuid());
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_NE(shown[0], nullptr);
    EXPECT_EQ(shown[0]->name, "gcode_polyline");
    EXPECT_EQ(shown[0]->kind, MeshType::Toolpath);
    EXPECT_EQ(shown[0]->parent, scene.getCoordinateById(coordinateId));
    auto* g = dynamic_cast<GCodeGeometry*>(shown[0]->geometry.get());
    ASSERT_NE(g, nullptr);
    // Four extra points only where a link ends on w exactly 0.
    const int order[] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 5};
    ASSERT_EQ(g->position.data.size(), std::size(order));
    const glm::vec3 red(1, 0, 0), blue(0, 0, 1);
    // Cuts are blue and links are red, with the zero-length pairs coloured as the link they belong
    // to. The move from 4 to 5 is red because point 4 has w 0.7, above 0.5.
    const glm::vec3 colours[] = {blue, blue, red,  red,  red,  red, red,
                                 red,  blue, blue, blue, blue, red, red};
    for (std::size_t k = 0; k < std::size(order); ++k) {
        EXPECT_EQ(g->position.data[k], glm::vec3(v[order[k]])) << k;
        EXPECT_EQ(g->color.data[k], colours[k]) << k;
        // The first vertex carries code 1 and the rest carry 0.
        EXPECT_EQ(g->vertexCodes[k], k == 0 ? 1 : 0) << k;
    }
    EXPECT_EQ(pocket.getContourParams().size(), 1u);
}

TEST_F(PocketPreviewTime, AOnePointPathMakesNoPreview)
{
    // One point makes no segment, so neither a preview nor a parameter record may be stored.
    pocket.engine().pathVertex = {glm::vec4(1, 2, 3, 0)};
    pocket.genGCodeGeometryToScene(flatRecord());
    EXPECT_TRUE(pocket.getMapGcodeMeshesUuid().empty());
    EXPECT_TRUE(pocket.getContourParams().empty());
}

TEST_F(PocketPreviewTime, ARunsTimeIsTheSumOfItsPreviews)
{
    ContourParam q = flatRecord();
    int result = 0;
    // Sets the time to 0 before previews are added by hand, since each preview adds its estimate
    // to the running total.
    pocket.generateToScene(q, result, false); // nothing selected: a run of no time
    EXPECT_DOUBLE_EQ(pocket.getProcessingTime(), 0.0);
    const std::vector<glm::vec4> first = {{0, 0, -1, 0}, {3, 4, -1, 1}, {3, 4, 5, 0}};
    const std::vector<glm::vec4> second = {{0, 0, -2, 0}, {0, 8, -2, 0}};
    double sum = 0.0;
    for (const auto& path : {first, second}) {
        pocket.engine().pathVertex = path;
        pocket.genGCodeGeometryToScene(q);
        // The static estimate gets the same path and parameters as the preview, so both sums are
        // built from equal terms.
        sum += Pocket3DGenerator::getEstimatedProcessingTimeFromPathvertex(path, q);
    }
    // Without this check the comparison below would also hold if both sides were 0.
    EXPECT_GT(sum, 0.0);
    EXPECT_DOUBLE_EQ(pocket.getProcessingTime(), sum);
    EXPECT_EQ(pocket.getContourParams().size(), 2u);
}

TEST_F(PocketPreviewTime, TwoPointEstimates)
{
    const std::vector<glm::vec4> path = {{0, 0, -1, 0}, {3, 4, -1, 0}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        bool startPosition;
        double feed;
        double seconds;
    };
    // Retract 5 at 3000 (0.1 s), plunge 11 at 300 (2.2 s), the segment 5
    // at 600 (0.5 s), the start position 5 away at 3000 (0.1 s).
    const Case cases[] = {
        {"vertical approach and the segment", false, 600.0, 2.8},
        {"with the start position", true, 600.0, 2.9},
        {"a zero feed adds nothing", false, 0.0, 2.3},
        {"a feed that is no number adds nothing", false, nan, 2.3},
    };
    for (const Case& c : cases) {
        ContourParam q = flatRecord();
        // From 15 down to 10 is the stretch of 5, and from 10 down to the path's first z of -1 is
        // the plunge of 11.
        q.safeZ = 15.0f;
        q.startZ = 10.0f;
        // The start (-3, -4) is 5 away from the path's first point (0, 0).
        q.startX = -3.0f;
        q.startY = -4.0f;
        q.enableStartPosition = c.startPosition;
        q.feedRate = float(c.feed);
        EXPECT_NEAR(Pocket3DGenerator::getEstimatedProcessingTimeFromPathvertex(path, q), c.seconds,
                    1e-9)
            << c.name;
    }
    // A path of one point costs nothing at all: not even the vertical approach is counted.
    EXPECT_EQ(Pocket3DGenerator::getEstimatedProcessingTimeFromPathvertex({path[0]}, flatRecord()),
              0.0);
}

} // namespace
