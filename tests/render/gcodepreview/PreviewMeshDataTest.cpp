// The preview's meshes as CPU data, without a display: cutter solids from
// tool profiles, the tool mesh table, and the line mesh's axes, display
// position and masks.
#include "render/gcodepreview/PreviewCnc.h"
#include "render/gcodepreview/PreviewMesh.h"
#include "render/gcodepreview/ToolMesh.h"
#include "render/gcodepreview/ToolMeshManager.h"

#include "cutsim/CNC.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using Controller::LineGeometry;
using Controller::Mesh;
using Controller::ToolMesh;
using Controller::ToolMeshManager;
using Controller::Vertex;

namespace {

// The lists come in by value and are moved into the record, so a case can pass brace lists. Fields
// not set here keep their defaults. No length check is made: the rejection test below relies on
// passing three radii with two heights.
cutsim::CNCToolInfo profileTool(int number, float diameter, std::vector<float> radii,
                                std::vector<float> heights)
{
    cutsim::CNCToolInfo tool;
    tool.number = number;
    tool.diameter = diameter;
    tool.profileRadii = std::move(radii);
    tool.profileHeights = std::move(heights);
    return tool;
}

// low starts far above and high far below any expected vertex, so the first vertex replaces both.
// A mesh without vertices leaves low greater than high.
struct Extent
{
    float radius = 0.0f;
    float low = 1e30f;
    float high = -1e30f;
};

// Reads six floats per vertex and uses the first three as x, y, z. The radius is the distance from
// the Z axis, so it is the turned solid's largest radius whatever slice the vertex lies on.
Extent extentOf(const ToolMesh& mesh)
{
    Extent e;
    const std::vector<float>& data = mesh.vertexData();
    // The test on at + 5 keeps the reads inside the data: an incomplete last group is left out,
    // and empty data runs no pass.
    for (std::size_t at = 0; at + 5 < data.size(); at += 6) {
        e.radius = std::max(e.radius, std::hypot(data[at], data[at + 1]));
        e.low = std::min(e.low, data[at + 2]);
        e.high = std::max(e.high, data[at + 2]);
    }
    return e;
}

// Only X is spanned by the two vertices. The Y and Z extents reach the mesh through max alone, so
// the axis sizes tested with this geometry have to come from max and not from a walk over the
// vertices.
LineGeometry boxGeometry(const glm::vec3& max)
{
    LineGeometry geometry;
    Vertex a, b;
    b.x = max.x;
    b.line_no = a.line_no = 3.0f;
    geometry.vertices = {a, b};
    geometry.max = max;
    geometry.maxLine = 3;
    return geometry;
}

// Starting at 0 means a colour that no vertex carries gives 0, as does one with only negative
// coordinates. The exact comparison of colours works because the callers pass small whole numbers,
// which a float holds exactly.
float largestAlong(const std::vector<Vertex>& vertices, float color, int axis)
{
    float most = 0.0f;
    for (const Vertex& v : vertices) {
        if (v.color != color)
            continue;
        const float value = axis == 0 ? v.x : axis == 1 ? v.y : v.z;
        most = std::max(most, value);
    }
    return most;
}

} // namespace

// With 48 slices the expected counts are 864 = 48 * 18 for two profile samples and 1152 = 48 * 24
// for three, so one more sample costs six vertices per slice. The top lies 20 above the last
// profile height: 22 gives 42 and 4 gives 24.
TEST(PreviewMeshData, CutterSolidsFromProfiles)
{
    struct Case
    {
        const char* name;
        cutsim::CNCToolInfo tool;
        int vertices;
        float radius;
        float top;
    };
    const Case cases[] = {
        {"flat d6: a cylinder to 42", profileTool(1, 6, {3, 3}, {0, 22}), 864, 3.0f, 42.0f},
        {"diameter 0: the largest radius", profileTool(2, 0, {0, 1.5f, 2}, {0, 1, 4}), 1152, 2.0f,
         24.0f},
        {"last radius within 1e-4: no extra sample", profileTool(3, 6, {3, 2.99995f}, {0, 22}), 864,
         3.0f, 42.0f},
        {"last radius 2.9: the radius added", profileTool(4, 6, {3, 2.9f}, {0, 22}), 1152, 3.0f,
         42.0f},
    };
    for (const Case& c : cases) {
        ToolMesh mesh;
        mesh.createFromToolInfo(c.tool, 48);
        EXPECT_EQ(mesh.vertexCount(), c.vertices) << c.name;
        // Ties the two views of the mesh together: six floats for each counted vertex, the same
        // stride extentOf walks with.
        EXPECT_EQ(mesh.vertexData().size(), static_cast<std::size_t>(c.vertices) * 6) << c.name;
        const Extent e = extentOf(mesh);
        EXPECT_NEAR(e.radius, c.radius, 1e-4f) << c.name;
        EXPECT_NEAR(e.low, 0.0f, 1e-5f) << c.name;
        EXPECT_NEAR(e.high, c.top, 1e-4f) << c.name;
        EXPECT_EQ(mesh.toolNumber(), c.tool.number) << c.name;
    }
    // A tool without samples is no exception: it leaves a message on stderr and an empty mesh. The
    // capture has to start before the call, and fetching the text also ends it.
    ToolMesh none;
    testing::internal::CaptureStderr();
    none.createFromToolInfo(profileTool(5, 6, {}, {}), 48);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tool 5 has no profile data\n");
    EXPECT_EQ(none.vertexCount(), 0);
}

// Each bad tool is tried twice. Called directly, createFromToolInfo throws with the exact reason;
// through the manager the same error becomes one stderr line naming the tool, and the rest of the
// table is still built.
TEST(PreviewMeshData, BadProfilesAreRejectedOneByOne)
{
    const struct
    {
        cutsim::CNCToolInfo tool;
        const char* message;
    } bad[] = {
        {profileTool(2, -6, {-3, -3}, {0, 22}),
         "xs must be non-negative because they are revolution radii."},
        {profileTool(2, 6, {3, 3, 3}, {0, 22}), "xs and ys must have the same number of samples."},
    };
    for (const auto& b : bad) {
        ToolMesh direct;
        try {
            direct.createFromToolInfo(b.tool, 48);
            // Reached only when the call returns normally, so a profile that is wrongly accepted
            // fails here instead of passing unnoticed.
            ADD_FAILURE() << "no error: " << b.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), b.message);
        }

        cutsim::CNC program;
        // The bad tool stands between two good ones. Finding tool 3 in the table afterwards shows
        // that the loop goes on after the failure, and finding tool 1 shows that earlier meshes
        // are kept.
        program.tools = {profileTool(1, 6, {3, 3}, {0, 22}), b.tool,
                         profileTool(3, 4, {2, 2}, {0, 10})};
        ToolMeshManager manager;
        testing::internal::CaptureStderr();
        manager.createFromParsedCNC(program);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Failed to create tool mesh for tool #2\n");
        // Together with the two counts below, a size of 2 means that tool 2 has no entry at all,
        // not even an empty mesh.
        ASSERT_EQ(manager.meshTable().size(), 2u);
        EXPECT_EQ(manager.meshTable().count(1), 1u);
        EXPECT_EQ(manager.meshTable().count(3), 1u);
    }
}

// Six entries end as three meshes: numbers 0 and -1 are skipped without a word, and the two
// entries for number 1 share one place in the table.
TEST(PreviewMeshData, ToolTableNumbersAndColours)
{
    cutsim::CNC program;
    program.tools = {profileTool(0, 6, {3, 3}, {0, 22}), profileTool(-1, 6, {3, 3}, {0, 22}),
                     profileTool(1, 6, {3, 3}, {0, 22}), profileTool(1, 2, {1, 1}, {0, 5}),
                     profileTool(2, 6, {3, 3}, {0, 22}), profileTool(3, 6, {3, 3}, {0, 22})};
    ToolMeshManager manager;
    testing::internal::CaptureStderr();
    manager.createFromParsedCNC(program);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "numbers 0 and -1: no message";
    ASSERT_EQ(manager.meshTable().size(), 3u);
    // The first entry for tool 1 has radius 3 and the second radius 1, so a radius of 1 shows that
    // the later one replaced the earlier.
    EXPECT_NEAR(extentOf(*manager.meshTable().at(1)).radius, 1.0f, 1e-4f)
        << "the later entry of a repeated number";

    // Tools 2 and 3 have the same profile but expect different colours, so the colour cannot come
    // from the shape. Tool n is found at index n - 1.
    const glm::vec3 expected[3] = {
        {0.131f, 0.392f, 0.977f}, {0.544f, 0.910f, 0.047f}, {0.804f, 0.004f, 0.691f}};
    for (int n = 1; n <= 3; ++n) {
        const glm::vec3 colour = manager.meshTable().at(n)->color();
        EXPECT_NEAR(colour.r, expected[n - 1].r, 2e-3f) << "tool " << n;
        EXPECT_NEAR(colour.g, expected[n - 1].g, 2e-3f) << "tool " << n;
        EXPECT_NEAR(colour.b, expected[n - 1].b, 2e-3f) << "tool " << n;
    }
    manager.clear();
    EXPECT_TRUE(manager.meshTable().empty());
}

// Here the tools come from comment lines read by the viewer's own CNC class, not from cutsim::CNC.
// Tool 2 gives a flute length of 12 and a top of 32, the same 20 above the profile as in the
// solids test. For tool 3 a halfAngle of 0 beside angle=90 must still give the full radius of 3.
TEST(PreviewMeshData, ToolsFromTheViewerParser)
{
    CNC cnc;
    cnc.parseLine("; T1 - 3*", 1);
    cnc.parseLine(";@KSW|TOOL|number=2|type=Flat End|diameter=6|flutelength=12", 2);
    cnc.parseLine(";@KSW|TOOL|number=3|type=V-bit|diameter=6|angle=90|halfAngle=0", 3);
    ToolMeshManager manager;
    manager.createFromCNC(cnc);
    ASSERT_EQ(manager.meshTable().size(), 3u);
    EXPECT_NEAR(extentOf(*manager.meshTable().at(1)).radius, 3.0f, 1e-4f);
    EXPECT_NEAR(extentOf(*manager.meshTable().at(2)).high, 32.0f, 1e-4f);
    EXPECT_NEAR(extentOf(*manager.meshTable().at(3)).radius, 3.0f, 1e-4f);
}

TEST(PreviewMeshData, PosesTurnTheCutterAboutX)
{
    // With w = 0 this is a direction, so the translation in the placement drops out and only the
    // turn is left to compare.
    const glm::vec4 axis(0.0f, 0.0f, 1.0f, 0.0f);
    const glm::vec3 upright = glm::vec3(ToolMesh::placement({1, 2, 3}, 0.0f) * axis);
    EXPECT_NEAR(glm::distance(upright, glm::vec3(0, 0, 1)), 0.0f, 1e-6f);
    // A turn by 90 degrees about X takes (0, 0, 1) to (0, -sin 90, cos 90) = (0, -1, 0). A turn
    // the other way would give +Y.
    const glm::vec3 turned = glm::vec3(ToolMesh::placement({1, 2, 3}, 90.0f) * axis);
    EXPECT_NEAR(glm::distance(turned, glm::vec3(0, -1, 0)), 0.0f, 1e-6f);
    // With w = 1 the origin is a point and picks up the translation. The turn multiplies only
    // zeros here, so the exact comparison holds.
    const glm::vec4 tip = ToolMesh::placement({1, 2, 3}, 90.0f) * glm::vec4(0, 0, 0, 1);
    EXPECT_EQ(glm::vec3(tip), glm::vec3(1, 2, 3)) << "the cutter turns about its tip";
}

// Sizes scale with the longest extent, taken as at least 1. For 400 the tip is 0.29 * 400 = 116
// and the label anchor 0.32 * 400 = 128; for 0.5 the results are the plain factors 0.29 and 0.32,
// as for a length of 1.
TEST(PreviewMeshData, AxisSizesFollowTheExtent)
{
    struct Case
    {
        const char* name;
        glm::vec3 max;
        float shaftEnd, tip, anchor, half;
    };
    const Case cases[] = {
        {"extent below 1", {0.5f, 0.2f, 0.0f}, 0.262f, 0.29f, 0.32f, 0.045f},
        {"400 long in X", {400.0f, 10.0f, 5.0f}, 104.8f, 116.0f, 128.0f, 18.0f},
    };
    for (const Case& c : cases) {
        Mesh mesh(boxGeometry(c.max));
        const std::vector<Vertex>& axes = mesh.axisVertices();
        ASSERT_FALSE(axes.empty()) << c.name;
        // The colours -1, -2 and -3 mark the X, Y and Z axes. The tolerance grows with the tip,
        // because a fixed one would be too strict for a tip at 116 or too loose for one at 0.29.
        EXPECT_NEAR(largestAlong(axes, -1.0f, 0), c.tip, 1e-4f * c.tip) << c.name;
        EXPECT_NEAR(largestAlong(axes, -2.0f, 1), c.tip, 1e-4f * c.tip) << c.name;
        EXPECT_NEAR(largestAlong(axes, -3.0f, 2), c.tip, 1e-4f * c.tip) << c.name;
        // The shaft ends where the cone begins.
        float shaft = 0.0f;
        // The first 32 of the 64 vertices of the X axis make up its shaft. Another vertex order in
        // the mesh would let the cone's tip into this maximum.
        for (std::size_t k = 0; k < 32; ++k)
            shaft = std::max(shaft, axes[k].x);
        EXPECT_NEAR(shaft, c.shaftEnd, 1e-4f * c.tip) << c.name;
        EXPECT_NEAR(mesh.labelAnchors()[0].x, c.anchor, 1e-4f * c.tip) << c.name;
        EXPECT_NEAR(mesh.labelAnchors()[2].z, c.anchor, 1e-4f * c.tip) << c.name;
        // The label strokes follow the geometry's own two vertices.
        const std::vector<Vertex>& lines = mesh.pendingLineVertices();
        ASSERT_EQ(lines.size(), 2u + 16u) << c.name;
        EXPECT_EQ(mesh.arrayVertexCount(), 18u) << c.name;
        // Starts behind the geometry's two vertices. The strokes are stored around zero and not at
        // their anchor: in the long case x stays within 18 while the anchor is at 128. Tool values
        // from 100 to 102 tell the labels apart from program lines.
        for (std::size_t k = 2; k < lines.size(); ++k) {
            EXPECT_LE(std::fabs(lines[k].x), c.half * 1.0001f) << c.name;
            EXPECT_GE(lines[k].tool, 100.0f) << c.name;
        }
        EXPECT_NEAR(lines[2].x, -c.half, 1e-4f * c.tip) << c.name;
        EXPECT_EQ(lines[2].tool, 100.0f);
        EXPECT_EQ(lines.back().tool, 102.0f);
        EXPECT_EQ(axes.size(), 3u * 64u) << c.name;
        EXPECT_EQ(mesh.axisIndices().size(), 3u * (96u + 48u)) << c.name;
    }
    // A geometry with nothing drawn removes the axes.
    Mesh mesh(boxGeometry({5, 5, 5}));
    // The label strokes go together with the axes, so the count falls to 0 and not to the 16
    // stroke vertices.
    mesh.setLineGeometry(LineGeometry());
    EXPECT_TRUE(mesh.axisVertices().empty());
    EXPECT_EQ(mesh.arrayVertexCount(), 0u);
}

TEST(PreviewMeshData, DisplayLineAndMasks)
{
    Mesh ranged(boxGeometry({1, 1, 1}));
    // This geometry has no vertices, only a last line, so the limits checked below come from
    // maxLine: -3 is raised to 0, 500 is cut to 120 and 60 stays.
    ranged.setLineGeometry([] {
        LineGeometry g;
        g.maxLine = 120;
        return g;
    }());
    struct Case
    {
        int line;
        int expected;
    };
    for (const Case& c : {Case{-3, 0}, Case{500, 120}, Case{60, 60}}) {
        ranged.setDisplayLine(c.line);
        EXPECT_EQ(ranged.getDisplayPos().first, c.expected) << c.line;
    }
    // With a last line of 0 there is no upper limit yet, and a requested 500 is kept as it is.
    Mesh unranged(LineGeometry{});
    unranged.setDisplayLine(500);
    EXPECT_EQ(unranged.getDisplayPos(), (std::pair<int, int>{500, 0}));

    struct MaskCase
    {
        std::vector<int> kinds;
        int mask;
    };
    // Kind k sets bit k: {1, 3} gives 2 + 8 = 10. A repeated 1 changes nothing, where adding would
    // give 12. The kinds 0, 8 and -2 set no bit, while 7 still gives 128.
    for (const MaskCase& c : {MaskCase{{1, 3}, 10}, MaskCase{{1, 1, 3}, 10},
                              MaskCase{{0, 8, -2}, 0}, MaskCase{{}, 0}, MaskCase{{7}, 128}}) {
        EXPECT_EQ(Mesh::assembleMask(c.kinds), c.mask);
        unranged.setToolMask(c.kinds);
        EXPECT_EQ(unranged.toolMask(), c.mask);
    }
}

// The point (0, 1, 0) with A = 90 ends at (0, cos 90, sin 90) = (0, 0, 1) when the flag is true.
// The angle itself is kept in w, next to the line and tool numbers.
TEST(PreviewMeshData, ProgramPointsTurnAboutX)
{
    Point4D p;
    p.y = 1.0;
    p.a = 90.0;
    p.color = 1.0f;
    p.line = 4;
    p.tool = 2;
    Mesh mesh(std::vector<Point4D>{p}, true);
    ASSERT_FALSE(mesh.vertices().empty());
    const Vertex& v = mesh.vertices()[0];
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 0.0f, 1e-6f);
    EXPECT_NEAR(v.z, 1.0f, 1e-6f);
    EXPECT_EQ(v.w, 90.0f);
    EXPECT_EQ(v.line_no, 4.0f);
    EXPECT_EQ(v.tool, 2.0f);
    EXPECT_EQ(mesh.getDisplayPos().second, 4);
    // One point gives axes of length 0.25, and its label strokes are
    // indexed after it.
    EXPECT_EQ(mesh.vertices().size(), 1u + 16u);
    EXPECT_EQ(mesh.indices().size(), 1u + 16u);
    EXPECT_NEAR(mesh.labelAnchors()[1].y, 0.32f, 1e-6f);

    // With the flag false the same point keeps y = 1. A later set takes its own flag, so one mesh
    // can change between the two ways.
    Mesh flat(std::vector<Point4D>{p}, false);
    EXPECT_EQ(flat.vertices()[0].y, 1.0f);
    flat.set(std::vector<Point4D>{p, p}, true);
    EXPECT_NEAR(flat.vertices()[1].z, 1.0f, 1e-6f);
    EXPECT_EQ(flat.getDisplayPos().second, 4);
}
