// The V-carve generator on scenes made in code: which outlines it reads,
// outline groups, the parameter check, progress, previews per cutter with
// their connection moves, the time estimate and the planner's errors.

#include "tests/toolpath/special/SpecialScene.h"

#include "scene/Sigs.h"
#include "toolpath/special/VCarvePreview.h"
#include "toolpath/special/VPathGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace specialtest;
using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using CarvingToolpath = ToolPathPlanner::LayerToolpath;

// The angle is the full angle between the cone's sides, so 90 means 45 to each side and a depth
// equal to the half width beyond the flat. The default step of 10 is more than a 10 mm square can
// sink, 4.5, so only a test that passes a smaller step divides the depth.
ContourParam vbitRecord(float angle = 90, float step = 10)
{
    ContourParam p;
    p.toolType = 2;
    p.toolAngle = angle;
    p.stepDown = step;
    p.tipRadius = 0.5f;
    p.stepOver = 50;
    p.feedRate = 600;
    p.plungeFeedRate = 300;
    return p;
}

// Sets neither angle, tip nor step: a carving depth that a test expects from a flat and V-bit pair
// has to come from the V-bit's record.
ContourParam flatRecord()
{
    ContourParam p;
    p.toolType = 1;
    p.toolRadius = 3;
    p.stepOver = 50;
    p.feedRate = 600;
    p.plungeFeedRate = 300;
    return p;
}

// What the progress signals carry while the recorder lives.
struct ProgressRecorder
{
    // The slots capture this, so a recorder must stay where it was built: a copy or a move would
    // leave them writing to the old object.
    ProgressRecorder()
    {
        Sigs* sigs = Sigs::get();
        connections.push_back(sigs->sigProgressStage.connect([this](const QString& text, int max) {
            captions.push_back(text.toStdString());
            maxima.push_back(max);
        }));
        connections.push_back(sigs->sigProgress.connect([this](int v) { values.push_back(v); }));
        connections.push_back(
            sigs->sigProgressVisible.connect([this](bool shown) { visible.push_back(shown); }));
    }
    // A plain boost connection does not disconnect when it is destroyed. Without this loop the
    // slots would stay on the shared signals and write into dead vectors during the next test's
    // run.
    ~ProgressRecorder()
    {
        for (auto& c : connections)
            c.disconnect();
    }
    // The maxima need no check of their own, since the stage slot adds one with each caption.
    bool silent() const { return captions.empty() && values.empty() && visible.empty(); }

    std::vector<std::string> captions;
    std::vector<int> maxima;
    std::vector<int> values;
    std::vector<bool> visible;
    std::vector<boost::signals2::connection> connections;
};

class VCarveGenerator : public ::testing::Test
{
protected:
    // Adds the mesh to the scene, which owns it, and selects it.
    Mesh* select(Mesh* mesh)
    {
        world.scene.add(mesh);
        selected.push_back(mesh);
        return mesh;
    }

    // Hands over the selection and the records afresh on each call, so one test can run several
    // cases. The status starts at 99, which is neither success (0) nor refusal (-1), so a run that
    // never writes it fails the comparison.
    int generate(std::vector<ContourParam> params)
    {
        generator.setSelectedMeshes(selected);
        generator.setContourParamList(params);
        int status = 99;
        generator.generateToScene(status);
        return status;
    }

    // Must stay above the generator, which takes the scene's address when it is built; members are
    // built in this order and destroyed in reverse.
    brenwick::test::EngineScene world;
    VPathGenerator generator{&world.scene};
    std::vector<Mesh*> selected;
};

// A line mesh whose vertices are the points as given (not segment pairs).
Mesh* rawOutline(const std::vector<glm::vec3>& points, int32_t kind = MeshType::Vector2D)
{
    // The mesh is built as a Model whatever the argument, and only its kind is changed afterwards.
    // An accepted outline and the "not a line mesh" case therefore differ in nothing but kind.
    auto* geometry = new Geometry();
    geometry->position.data = points;
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = kind;
    return mesh;
}

// The last point lies on the first edge at (gap, 0), so its distance from the first point is
// exactly the gap; 0 closes the square.
std::vector<glm::vec3> squareWithGap(float gap)
{
    return {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {gap, 0, 0}};
}

} // namespace

TEST_F(VCarveGenerator, WhichSelectedMeshesGiveOutlines)
{
    struct Case
    {
        const char* name;
        Mesh* mesh;
        int status;
    };
    auto* noGeometry = rawOutline(squareWithGap(0));
    // The pointer is cleared after the delete so that the mesh, which goes into the scene later,
    // holds no dangling geometry.
    delete noGeometry->geometry;
    noGeometry->geometry = nullptr;
    // 0.1 and 0.1001 enclose the closing tolerance, with 0.1 itself still closed. The two vertices
    // of the last case coincide, so a gap cannot be the reason for its refusal; the count is.
    const Case cases[] = {
        {"closed line mesh", rawOutline(squareWithGap(0)), 0},
        {"last point 0.1 from the first", rawOutline(squareWithGap(0.1f)), 0},
        {"a little more: open", rawOutline(squareWithGap(0.1001f)), -1},
        {"not a line mesh", rawOutline(squareWithGap(0), MeshType::Model), -1},
        {"no geometry", noGeometry, -1},
        {"two vertices", rawOutline({{0, 0, 0}, {0, 0, 0}}), -1},
    };
    for (const Case& c : cases) {
        // Only the selection is emptied. Meshes of earlier cases stay in the scene, so the status
        // also shows that unselected outlines are not read.
        selected.clear();
        select(c.mesh);
        EXPECT_EQ(generate({vbitRecord()}), c.status) << c.name;
    }
}

TEST_F(VCarveGenerator, FigureEightCarvesItsLargerLobe)
{
    // The lobes meet at (10, 4): the left one has area 30, the right one 120.
    select(rawOutline({{0, 0, 0}, {30, 12, 0}, {30, 0, 0}, {0, 6, 0}, {0, 0, 0}}));
    ASSERT_EQ(generate({vbitRecord()}), 0);
    const auto meshes = previewMeshes(world.scene, generator.getGcodeMeshesUuidMap());
    ASSERT_EQ(meshes.size(), 1u);
    const GCodeGeometry* line = polylineOf(meshes[0]);
    ASSERT_NE(line, nullptr);
    // An empty line would let the loop below pass without checking a single point.
    ASSERT_FALSE(line->position.data.empty());
    for (const glm::vec3& p : line->position.data)
        EXPECT_GE(p.x, 9.9f);
}

TEST(VCarveGeneratorGrouping, NestedRingsAndGroupOrder)
{
    // Lists the corners counterclockwise, which Clipper2 counts as positive area; the nested rings
    // are reversed to start out negative.
    auto square = [](double x, double y, double side) {
        return PathD{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    };
    // Three nested rings, given clockwise: the outer with the middle as its
    // hole, and the innermost alone.
    const PathsD nested = {Clipper2Lib::ReversePath(square(0, 0, 30)),
                           Clipper2Lib::ReversePath(square(5, 5, 20)),
                           Clipper2Lib::ReversePath(square(10, 10, 10))};
    const auto groups = groupContoursWithHoles(nested);
    ASSERT_EQ(groups.size(), 2u);
    // Each area is the ring's own, not the net of the group: 30 x 30 = 900 for the outer and 20 x
    // 20 = 400 for its hole. The signs show that the winding is set by the role, outer positive
    // and hole negative, whatever the input had. The 10 x 10 ring lies inside the hole, so it is
    // solid again and opens a second group.
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_NEAR(Clipper2Lib::Area(groups[0][0]), 900, 1e-9);
    EXPECT_NEAR(Clipper2Lib::Area(groups[0][1]), -400, 1e-9);
    ASSERT_EQ(groups[1].size(), 1u);
    EXPECT_NEAR(Clipper2Lib::Area(groups[1][0]), 100, 1e-9);

    // Equal x: the larger y first; contours of two points are dropped.
    const auto ordered =
        groupContoursWithHoles({square(0, 0, 5), PathD{{1, 1}, {2, 2}}, square(0, 20, 5)});
    ASSERT_EQ(ordered.size(), 2u);
    // The first corner of each square tells the two apart: y is 20 for one and 0 for the other,
    // the reverse of the order they were given in.
    EXPECT_EQ(ordered[0][0].front().y, 20);
    EXPECT_EQ(ordered[1][0].front().y, 0);
}

TEST_F(VCarveGenerator, ParameterCheckAndProgress)
{
    select(rectangleOutline(0, 0, 10, 10));
    select(rectangleOutline(20, 0, 10, 10));
    select(rectangleOutline(40, 0, 10, 10));
    struct Case
    {
        const char* name;
        std::vector<ContourParam> params;
        int status;
    };
    const Case refused[] = {
        {"no record", {}, -1},
        {"one flat end", {flatRecord()}, -1},
        // No V-bit among several records: nothing to carve with either.
        {"two flat ends", {flatRecord(), flatRecord()}, -1},
    };
    for (const Case& c : refused) {
        ProgressRecorder progress;
        // A made-up entry stands in for an earlier result. A refused run has to leave it as it is
        // and send no progress signal at all, which shows that the check comes before either is
        // touched.
        generator.setGcodeMeshesUuidMap({{0, {"kept"}}});
        EXPECT_EQ(generate(c.params), c.status) << c.name;
        EXPECT_TRUE(progress.silent()) << c.name;
        EXPECT_EQ(generator.getGcodeMeshesUuidMap(), (VPathGenerator::PreviewMap{{0, {"kept"}}}))
            << c.name;
    }

    // Drops the made-up id, so the previews read below are only those of the coming run.
    generator.setGcodeMeshesUuidMap({});
    ProgressRecorder progress;
    ASSERT_EQ(generate({flatRecord(), vbitRecord()}), 0);
    EXPECT_EQ(progress.captions, std::vector<std::string>{"1/1"});
    EXPECT_EQ(progress.maxima, std::vector<int>{7});
    // A successful run ends at 4 of 7 and leaves the progress shown: the only visibility signal is
    // the opening true.
    EXPECT_EQ(progress.values, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(progress.visible, std::vector<bool>{true});
    // Planned with the V-bit's angle, step and flat: each square sinks to
    // where its 0.5 mm flat and its cone meet the sides, (5 - 0.5) / tan 45.
    float deepest = 0;
    for (Mesh* mesh : previewMeshes(world.scene, generator.getGcodeMeshesUuidMap())) {
        ASSERT_NE(polylineOf(mesh), nullptr);
        for (const glm::vec3& p : polylineOf(mesh)->position.data)
            deepest = std::min(deepest, p.z);
    }
    EXPECT_NEAR(deepest, -4.5, 1e-3);
    EXPECT_GT(generator.getProcessingTime(), 0);
}

TEST_F(VCarveGenerator, TwoCuttersTwoPreviewsAppended)
{
    select(rectangleOutline(0, 0, 20, 20));
    generator.setGcodeMeshesUuidMap({{0, {"earlier0"}}, {1, {"earlier1"}}});
    // By the same rule a 20 mm square could sink (10 - 0.5) / tan 45 = 9.5, so a step of 2 is well
    // short of the full depth.
    ContourParam vbit = vbitRecord(90, 2);
    ASSERT_EQ(generate({flatRecord(), vbit}), 0);
    const auto map = generator.getGcodeMeshesUuidMap();
    ASSERT_EQ(map.size(), 2u);
    for (int key : {0, 1}) {
        ASSERT_EQ(map.at(key).size(), 2u) << key;
        // The new id goes behind the one already stored under its key. Only the second is looked
        // up in the scene, as the first names no mesh.
        EXPECT_EQ(map.at(key)[0], "earlier" + std::to_string(key));
        Mesh* mesh = world.scene.getMeshById(map.at(key)[1]);
        ASSERT_NE(mesh, nullptr) << key;
        EXPECT_EQ(mesh->name, "gcode_polyline");
        EXPECT_EQ(mesh->kind, MeshType::Toolpath);
    }
}

TEST(VCarveGeneratorPreview, ConnectionsAndClosingSegments)
{
    brenwick::test::EngineScene world;
    auto tp = [](std::vector<std::array<float, 3>> pts, bool closed) {
        CarvingToolpath t;
        t.points = std::move(pts);
        t.closed = closed;
        return t;
    };
    const std::vector<CarvingToolpath> toolpaths = {
        tp({{0, 0, 0}, {1, 0, 0}}, false),
        tp({{1, 0, 0}, {2, 0, 0}}, false),                      // starts where the last ended
        tp({{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 5, 0}}, true), // closed, already round
        tp({{9, 9, -1}}, false),                                // too short: skipped
        tp({{7, 7, -1}, {8, 7, -1}, {8, 8, -1}}, true),         // closed by a cut
        tp({{0, 0, -2}, {1, 1, -2}}, false),
    };
    const std::string id = vcarve::publishCarvingPreview(world.scene, toolpaths);
    const GCodeGeometry* line = polylineOf(world.scene.getMeshById(id));
    ASSERT_NE(line, nullptr);
    struct Segment
    {
        glm::vec3 a, b;
        bool cut;
    };
    // A connection starts where the cutter really stands: after the toolpath closed by a cut that
    // is (7, 7, -1), not its last listed point (8, 8, -1). The skipped single point leaves no
    // trace, so the move before it runs from (5, 5, 0) straight to (7, 7, -1). A ring that already
    // repeats its first point gets no extra closing segment.
    const std::vector<Segment> expected = {
        {{0, 0, 0}, {1, 0, 0}, true},    {{1, 0, 0}, {2, 0, 0}, true},
        {{2, 0, 0}, {5, 5, 0}, false},   {{5, 5, 0}, {6, 5, 0}, true},
        {{6, 5, 0}, {6, 6, 0}, true},    {{6, 6, 0}, {5, 5, 0}, true},
        {{5, 5, 0}, {7, 7, -1}, false},  {{7, 7, -1}, {8, 7, -1}, true},
        {{8, 7, -1}, {8, 8, -1}, true},  {{8, 8, -1}, {7, 7, -1}, true},
        {{7, 7, -1}, {0, 0, -2}, false}, {{0, 0, -2}, {1, 1, -2}, true},
    };
    // Every segment stores both its ends, even where it shares one with its neighbour: 12 segments
    // make 24 vertices.
    ASSERT_EQ(line->position.data.size(), 2 * expected.size());
    ASSERT_EQ(line->vertexCodes.size(), 2 * expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(line->position.data[2 * k], expected[k].a) << k;
        EXPECT_EQ(line->position.data[2 * k + 1], expected[k].b) << k;
        const glm::vec3 colour = expected[k].cut ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        EXPECT_EQ(line->color.data[2 * k], colour) << k;
        EXPECT_EQ(line->vertexCodes[2 * k], expected[k].cut ? 0 : 1) << k;
        EXPECT_EQ(line->vertexCodes[2 * k + 1], expected[k].cut ? 0 : 1) << k;
    }
}

TEST(VCarveGeneratorPreview, TimeEstimate)
{
    ContourParam p;
    p.safeZ = 15;
    p.startZ = 10;
    p.startX = 3;
    p.startY = 4;
    p.stepDown = 1;
    p.feedRate = 60;       // 1 mm/s
    p.plungeFeedRate = 30; // 0.5 mm/s
    p.maxFeedRate = 600;   // 10 mm/s
    auto tp = [](std::vector<std::array<float, 3>> pts) {
        CarvingToolpath t;
        t.points = std::move(pts);
        return t;
    };
    struct Case
    {
        const char* name;
        bool startPosition;
        std::vector<CarvingToolpath> toolpaths;
        double seconds;
    };
    // In seconds the cases come to 0, 12.5, 28 and 21.1. Without toolpaths even the rapid from
    // safeZ 15 to startZ 10 is left out. The first descent of 12 runs at the feed rate, 12 s,
    // unless the start position is enabled; then it runs at the plunge rate, 24 s, and the 5 mm
    // between (3, 4) and (0, 0) are added as rapid.
    const Case cases[] = {
        {"nothing", false, {}, 0},
        // 5 of rapid, 12 of cut.
        {"one point at -2", false, {tp({{0, 0, -2}})}, 5.0 / 10 + 12.0},
        // 5 + 5 of rapid, 12 of plunge, 3 of cut.
        {"from the start position", true, {tp({{0, 0, -2}, {3, 0, -2}})}, 1.0 + 24.0 + 3.0},
        // 5 rapid + 12 cut + 4 cut; then |10 + 2| + 4 + |-2 + 2 - 10| = 26 of
        // rapid and 2 of cut.
        {"two toolpaths",
         false,
         {tp({{0, 0, -2}, {4, 0, -2}}), tp({{4, 4, -2}})},
         (5.0 + 26.0) / 10 + 12.0 + 4.0 + 2.0},
    };
    for (const Case& c : cases) {
        p.enableStartPosition = c.startPosition;
        EXPECT_NEAR(vcarve::carvingTime(c.toolpaths, p), c.seconds, 1e-9) << c.name;
    }
}

TEST_F(VCarveGenerator, PlannerErrorsHideTheProgressAndChangeNothing)
{
    // 10 km out: beyond the medial axis's integer range once scaled.
    select(rectangleOutline(1e7, 0, 10, 10));
    generator.setGcodeMeshesUuidMap({{0, {"kept"}}});
    ProgressRecorder progress;
    // The setters are called outside EXPECT_THROW, so only the planning itself can satisfy it.
    generator.setSelectedMeshes(selected);
    std::vector<ContourParam> params{vbitRecord()};
    generator.setContourParamList(params);
    int status = 99;
    EXPECT_THROW(generator.generateToScene(status), std::overflow_error);
    // Unlike a refused parameter list, this run has already shown the progress when it fails, so
    // it must hide it again before the exception leaves.
    EXPECT_EQ(progress.visible, (std::vector<bool>{true, false}));
    EXPECT_EQ(generator.getGcodeMeshesUuidMap(), (VPathGenerator::PreviewMap{{0, {"kept"}}}));
    EXPECT_EQ(generator.getProcessingTime(), 0);
}
