// Laser vector paths: the parts of a selection (outlines with their holes,
// or single outlines), their nearest-first order, the passes of each mode as
// previews, the codes of open and crossing outlines, and the checks that
// keep a failed generation from leaving previews no operation names.

#include "tests/toolpath/special/SpecialScene.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Sigs.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/special/LaserPathGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using namespace specialtest;

LaserVectorParam vectorRecord(int mode)
{
    LaserVectorParam p;
    p.laserMode = mode;
    p.lineInterval = 1.0f;
    p.scanAngle = 0;
    return p;
}

struct Segment
{
    glm::vec3 a;
    glm::vec3 b;
};

// The burning (blue) segments of a preview, zero-length ones left out.
std::vector<Segment> burns(Mesh* preview)
{
    std::vector<Segment> out;
    GCodeGeometry* line = polylineOf(preview);
    if (line == nullptr)
        return out;
    const auto& p = line->position.data;
    const auto& c = line->color.data;
    // Vertices are read as pairs, one segment per two entries, so k steps by 2 and the k + 1 bound
    // drops an unpaired last vertex. The colour of the first vertex decides for the whole segment.
    for (size_t k = 0; k + 1 < p.size(); k += 2)
        if (c[k] == glm::vec3(0, 0, 1) && p[k] != p[k + 1])
            out.push_back({p[k], p[k + 1]});
    return out;
}

// Each test adds outlines with add() and generates with run(), which returns the previews now in
// the scene. One generator serves the whole test, so a second run() also exercises how it replaces
// the previews of the first.
class LaserVectorPaths : public ::testing::Test
{
protected:
    ~LaserVectorPaths() override
    {
        // working_height is a static and outlives the fixture, so the value read at construction
        // is put back before the next test. This body runs before the members are destroyed, so
        // the collected meshes are deleted while the scene still exists.
        PathContant::working_height = savedHeight;
        for (Mesh* mesh : removed)
            delete mesh;
    }

    Mesh* add(Mesh* mesh)
    {
        world.scene.add(mesh);
        return mesh;
    }

    std::vector<Mesh*> run(const std::vector<Mesh*>& meshes, LaserVectorParam param, int& code)
    {
        // The earlier previews are looked up while the map still names them. After the next
        // generation the map names new ones, and these could no longer be found for deletion in
        // the destructor.
        for (Mesh* mesh : previewMeshes(world.scene, generator.getGcodeMeshesUuidMap()))
            if (mesh != nullptr)
                removed.push_back(mesh);
        generator.setSelectedMeshes(meshes);
        // No case expects 99, so a generation that leaves the code unset fails the caller's check
        // of it.
        code = 99;
        const auto map = generator.generateToScene(param, code);
        EXPECT_EQ(map, generator.getGcodeMeshesUuidMap());
        return previewMeshes(world.scene, map);
    }

    // Members are initialised in this order: the height is read before the scene and generator are
    // built, and the generator takes the address of a scene that exists already and is destroyed
    // after it.
    double savedHeight = PathContant::working_height;
    brenwick::test::EngineScene world;
    LaserPathGenerator generator{&world.scene};
    std::vector<Mesh*> removed;
};

TEST_F(LaserVectorPaths, FillHatchesTheRingBetweenBoundaryAndHole)
{
    Mesh* plate = add(rectangleOutline(0, 0, 20, 10));
    Mesh* hole = add(circleOutline(10, 5, 3));
    int code = 0;
    const auto previews = run({plate, hole}, vectorRecord(1), code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0]->name, "gcode_polyline");
    ASSERT_EQ(generator.getOutlinePolygons().size(), 2u);
    // The hatch lines run along x (the passes also trace the outlines);
    // none burns across the hole, and the rows beside it are split by it.
    std::vector<Segment> hatch;
    // Rows strictly between y 0 and 10 leave out the plate's own bottom and top edges, and the
    // equal y values leave out its sides.
    for (const Segment& s : burns(previews[0]))
        if (s.a.y == s.b.y && s.a.y > 0.0f && s.a.y < 10.0f)
            hatch.push_back(s);
    ASSERT_FALSE(hatch.empty());
    int piecesInHoleRow = 0;
    for (const Segment& s : hatch) {
        EXPECT_EQ(s.a.z, 0.0f);
        const glm::vec3 mid = (s.a + s.b) / 2.0f;
        // The midpoint shows whether a row was split. Unsplit, the row at y 5 would run from x 0
        // to 20 with its midpoint at the hole's centre, distance 0. Its left piece from 0 to 7 has
        // its midpoint at 3.5, distance 6.5. The bound of 2.9 instead of 3 leaves room for the
        // circle being made of chords.
        EXPECT_GE(std::hypot(mid.x - 10.0f, mid.y - 5.0f), 2.9f);
        EXPECT_GE(std::min(s.a.x, s.b.x), -1e-4f);
        EXPECT_LE(std::max(s.a.x, s.b.x), 20.0f + 1e-4f);
        // With rows 1 apart, a window of 0.6 to each side of the centre takes in at least one row,
        // which must come in two pieces, left and right of the hole.
        piecesInHoleRow += std::abs(s.a.y - 5.0f) < 0.6f ? 1 : 0;
    }
    EXPECT_GE(piecesInHoleRow, 2);
}

TEST_F(LaserVectorPaths, FillAtNinetyDegreesAlternatesTheLines)
{
    Mesh* plate = add(rectangleOutline(0, 0, 10, 10));
    LaserVectorParam p = vectorRecord(1);
    p.scanAngle = 90;
    p.bidirectional = true;
    int code = 0;
    const auto previews = run({plate}, p, code);
    ASSERT_EQ(previews.size(), 1u);
    // The interior hatch lines, in the order burnt.
    std::vector<Segment> lines;
    // At 90 degrees the hatch lines have a constant x. The strict bounds leave out the plate's
    // sides at x 0 and 10.
    for (const Segment& s : burns(previews[0]))
        if (s.a.x == s.b.x && s.a.x > 0.0f && s.a.x < 10.0f)
            lines.push_back(s);
    ASSERT_GE(lines.size(), 4u);
    for (size_t k = 1; k < lines.size(); ++k) {
        EXPECT_GT(lines[k].a.x, lines[k - 1].a.x) << k;
        // Compares whether each line burns upward with whether the one before did; bidirectional
        // lines must differ at each step, while x keeps growing.
        EXPECT_NE(lines[k].b.y > lines[k].a.y, lines[k - 1].b.y > lines[k - 1].a.y) << k;
    }
}

TEST_F(LaserVectorPaths, OpenCrossingAndEmptySelections)
{
    Mesh* plate = add(rectangleOutline(0, 0, 10, 10));
    Mesh* open = add(rectangleOutline(20, 0, 5, 5));
    open->geometry->position.data.pop_back(); // the last segment no longer closes
    open->geometry->position.data.pop_back();
    // Covers x and y from 5 to 15, so it shares only the square from 5 to 10 with the plate and
    // neither outline holds the other.
    Mesh* crossing = add(rectangleOutline(5, 5, 10, 10));
    struct Case
    {
        const char* name;
        std::vector<Mesh*> meshes;
        LaserVectorParam param;
        int code;
        size_t previews;
    };
    LaserVectorParam insetLine = vectorRecord(0);
    insetLine.indentDistance = 0.5f;
    // NaN compares unequal to every number, zero included, so this case pins down which branch
    // such an inset takes.
    LaserVectorParam nanInset = vectorRecord(0);
    nanInset.indentDistance = std::numeric_limits<float>::quiet_NaN();
    // Grouping is what makes a selection fail: crossing outlines give -1 only in the cases that
    // group. An empty selection is an error for a fill but not for lines, which return 0 and no
    // previews.
    const std::vector<Case> cases = {
        {"fill with an open outline", {plate, open}, vectorRecord(1), -2, 0},
        {"rings over crossing outlines", {plate, crossing}, vectorRecord(2), -1, 0},
        {"fill with nothing selected", {}, vectorRecord(1), -1, 0},
        {"lines with nothing selected", {}, vectorRecord(0), 0, 0},
        {"lines with an inset take open outlines", {open}, insetLine, 0, 1},
        {"a NaN inset groups, and crossing outlines stop it", {plate, crossing}, nanInset, -1, 0},
        {"lines without an inset never group", {plate, crossing}, vectorRecord(0), 0, 2},
    };
    for (const Case& c : cases) {
        // An earlier preview of the operation goes whatever the outcome.
        int first = 0;
        ASSERT_EQ(run({plate}, vectorRecord(0), first).size(), 1u);
        // Copied as a string, because the next run() changes the map it comes from.
        const std::string earlier = generator.getGcodeMeshesUuidMap().at(0).front();
        int code = 0;
        EXPECT_EQ(run(c.meshes, c.param, code).size(), c.previews) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(world.scene.getMeshById(earlier), nullptr) << c.name;
    }
}

TEST_F(LaserVectorPaths, PartsFollowNearestFirstFromThePartBefore)
{
    // Line mode without an inset: each outline a part, ordered by the
    // distance of its first vertex from the last vertex of the one before.
    Mesh* a = add(outlineMesh({{0, 0}, {5, 0}, {5, 5}}));
    Mesh* b = add(outlineMesh({{100, 0}, {105, 0}, {105, 5}}));
    Mesh* c = add(outlineMesh({{10, 0}, {15, 0}, {15, 5}}));
    int code = 0;
    // Each outline starts at a different x, so the first vertex of a preview tells which outline
    // it was made from.
    auto firstX = [](Mesh* preview) { return polylineOf(preview)->position.data.front().x; };
    // From any vertex of a, c's start at (10, 0) is about 11 away at most and b's at (100, 0) at
    // least 95, so c goes before b although it was selected last.
    const auto three = run({a, b, c}, vectorRecord(0), code);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(firstX(three[0]), 0.0f);
    EXPECT_EQ(firstX(three[1]), 10.0f);
    EXPECT_EQ(firstX(three[2]), 100.0f);

    // Two parts keep the selection order.
    const auto two = run({b, a}, vectorRecord(0), code);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(firstX(two[0]), 100.0f);
    EXPECT_EQ(firstX(two[1]), 0.0f);
}

TEST_F(LaserVectorPaths, AGroupNodeStandsForItsLastLineMesh)
{
    auto* node = new Mesh("node", nullptr, MeshType::Model);
    node->add(rectangleOutline(0, 0, 2, 2));
    node->add(rectangleOutline(50, 0, 4, 4));
    add(node);
    auto* empty = add(new Mesh("empty", nullptr, MeshType::Model));
    int code = 0;
    const auto previews = run({node, empty}, vectorRecord(1), code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(previews.size(), 1u);
    // Only the second child, at x 50 to 54, is read. The first child adds no polygon, and the node
    // without line meshes adds no part and no error.
    ASSERT_EQ(generator.getOutlinePolygons().size(), 1u);
    EXPECT_EQ(generator.getOutlinePolygons()[0].points[0], glm::dvec2(50, 0));
    for (const Segment& s : burns(previews[0]))
        EXPECT_GE(s.a.x, 50.0f);
}

TEST_F(LaserVectorPaths, ProgressCountsTheParts)
{
    Mesh* a = add(rectangleOutline(0, 0, 2, 2));
    Mesh* b = add(rectangleOutline(10, 0, 2, 2));
    std::vector<std::string> heard;
    Sigs* sigs = Sigs::get();
    // The connections are declared after the list their handlers write to, so they disconnect
    // before it is destroyed. Sigs is shared, and a handler left connected would write to a dead
    // vector in a later test.
    boost::signals2::scoped_connection stage =
        sigs->sigProgressStage.connect([&](QString caption, int max) {
            heard.push_back("stage " + caption.toStdString() + " " + std::to_string(max));
        });
    boost::signals2::scoped_connection value =
        sigs->sigProgress.connect([&](int v) { heard.push_back("value " + std::to_string(v)); });
    boost::signals2::scoped_connection shown =
        sigs->sigProgressVisible.connect([&](bool on) { heard.push_back(on ? "show" : "hide"); });
    int code = 0;
    run({a, b}, vectorRecord(1), code);
    // The stage names 2 as its maximum, one per part. The bar is set to 1 before it is shown, then
    // counts 1 and 2 as the parts go by, and is hidden last.
    EXPECT_EQ(heard, (std::vector<std::string>{"stage 1/1 2", "value 1", "show", "value 1",
                                               "value 2", "hide"}));
}

TEST_F(LaserVectorPaths, LineIntervalOfAFillIsCheckedBeforeAnythingChanges)
{
    Mesh* plate = add(rectangleOutline(0, 0, 10, 10));
    int code = 0;
    ASSERT_EQ(run({plate}, vectorRecord(0), code).size(), 1u);
    // A copy of the map, which each refused call below must leave unchanged.
    const auto before = generator.getGcodeMeshesUuidMap();
    for (int mode : {1, 2}) {
        // Zero, negative, NaN and infinite intervals are refused, and so is 0.0002, which is
        // positive but tiny; all give the same message.
        for (float interval : {0.0f, -1.0f, 0.0002f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()}) {
            LaserVectorParam p = vectorRecord(mode);
            p.lineInterval = interval;
            generator.setSelectedMeshes({plate});
            // The code must still be 7 after the exception, which shows the check comes before the
            // generator writes its result.
            code = 7;
            try {
                generator.generateToScene(p, code);
                ADD_FAILURE() << mode << " " << interval;
            } catch (const std::invalid_argument& error) {
                EXPECT_STREQ(error.what(), "The line interval must be greater than 0.");
            }
            EXPECT_EQ(code, 7);
            EXPECT_EQ(generator.getGcodeMeshesUuidMap(), before);
            EXPECT_NE(world.scene.getMeshById(before.at(0).front()), nullptr);
        }
    }
    // The outline mode does not space lines.
    LaserVectorParam line = vectorRecord(0);
    line.lineInterval = 0.0f;
    EXPECT_EQ(run({plate}, line, code).size(), 1u);
}

TEST_F(LaserVectorPaths, AnEngineErrorTakesThisCallsPreviewsOut)
{
    Mesh* near = add(rectangleOutline(0, 0, 10, 10));
    // The near outline is one the generator can fill, so the call fails on a selection that is
    // only partly out of range.
    Mesh* far = add(rectangleOutline(6000, 0, 10, 10)); // beyond the scan-line sweep
    const size_t before = world.scene.getMeshById(near->uuid) ? 1 : 0;
    ASSERT_EQ(before, 1u);
    generator.setSelectedMeshes({near, far});
    LaserVectorParam p = vectorRecord(1);
    int code = 7;
    EXPECT_THROW(generator.generateToScene(p, code), std::invalid_argument);
    EXPECT_TRUE(generator.getGcodeMeshesUuidMap().empty());
    // No preview of the failed call is left in the scene.
    Mesh* node = world.scene.getCoordinateById(world.coordinateId);
    ASSERT_NE(node, nullptr);
    for (Mesh* child : node->children)
        EXPECT_NE(child->name, "gcode_polyline");
}

} // namespace
