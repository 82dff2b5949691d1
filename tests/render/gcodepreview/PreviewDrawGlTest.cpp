// The preview's programs and meshes drawn in a real context, judged by
// read-back pixels: colours, the line and kind filters, billboarded labels,
// the lighting and depth-shading floors, cutter transparency, a program
// that fails to link, and GL names given back.
#include "render/core/GlNameRelease.h"
#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PreviewMesh.h"
#include "render/gcodepreview/PreviewShaderSources.h"
#include "render/gcodepreview/Shader.h"
#include "render/gcodepreview/ToolMesh.h"
#include "render/gcodepreview/ToolMeshManager.h"
#include "tests/scene/GlTestContext.h"

#include "cutsim/CNC.h"
#include "cutsim/CNCToolInfo.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using Controller::LineGeometry;
using Controller::Mesh;
using Controller::Vertex;

namespace {

using Rgba = std::array<unsigned char, 4>;

// Looking down -z from z = 5 at the square (-1, -1)..(1, 1).
const glm::mat4 kView = glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0));
const glm::mat4 kProjection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 100.0f);

// The world coordinate of the centre of pixel k (64 pixels over -1..1).
float pixelCentre(int k)
{
    return -1.0f + (static_cast<float>(k) + 0.5f) / 32.0f;
}

// The inverse of pixelCentre for coordinates from -1 up to but not including 1: 0.7 gives
// floor(1.7 * 32) = floor(54.4) = 54, while 1 would give 64, one past the last pixel.
int pixelOf(float world)
{
    return static_cast<int>(std::floor((world + 1.0f) * 32.0f));
}

Point4D point(double x, double y, double z, float color, int line, int tool)
{
    Point4D p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.color = color;
    p.line = line;
    p.tool = tool;
    return p;
}

// Two counter-clockwise triangles over (-0.8, -0.8)..(0.8, 0.8); z given
// by a function of x and y.
template <typename Height> std::vector<Point4D> quad(float color, int line, int tool, Height z)
{
    // The triangles share the diagonal from corner 0 to corner 2. The height is asked for at the
    // corners only, so each triangle is flat whatever the function does in between.
    const double c[4][2] = {{-0.8, -0.8}, {0.8, -0.8}, {0.8, 0.8}, {-0.8, 0.8}};
    std::vector<Point4D> points;
    for (int k : {0, 1, 2, 0, 2, 3})
        points.push_back(point(c[k][0], c[k][1], z(c[k][0], c[k][1]), color, line, tool));
    return points;
}

std::vector<Point4D> flatQuad(float color, int line = 0, int tool = 1)
{
    return quad(color, line, tool, [](double, double) { return 0.0; });
}

// Scales 0..1 to a byte, rounding to the nearest: 0.6 becomes 153 and 0.345 becomes 88.
int channel(float value)
{
    return static_cast<int>(std::lround(value * 255.0f));
}

class PreviewDrawGl : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp makes googletest skip the test body, so no test draws without a
    // current context.
    void SetUp() override
    {
        ASSERT_TRUE(ctx.valid());
        ASSERT_TRUE(ctx.makeCurrent());
        ctx.clear();
    }
    void TearDown() override
    {
        // Drained while the context is still current, since GL names can only be deleted there.
        // Meshes local to a test body are destroyed before this runs, so names they hand over are
        // included.
        GlNameRelease::drainCurrent();
        ctx.context.doneCurrent();
    }

    Rgba at(float x, float y) { return ctx.pixel(pixelOf(x), pixelOf(y)); }

    // The pixel at (-0.5, -0.5) after drawing the mesh on black.
    Rgba drawnSample(Mesh& mesh)
    {
        ctx.clear();
        mesh.draw(kView, kProjection);
        return at(-0.5f, -0.5f);
    }

    GlTestContext ctx;
};

} // namespace

TEST_F(PreviewDrawGl, ColoursOfToolpathValues)
{
    // The vertex colour is a toolpath value that the shader turns into a shade. At 0.001 it is
    // red; above that, green is 0.15 + 0.85 * value, times the light: 0.5 gives 0.575 * 0.6 =
    // 0.345, or 88. Hiding uses another bound than colouring: 0.001 is red yet survives
    // hideFastMoves, while 0 goes. The past-stock value is negative and must survive too, so a
    // plain less-than test is not enough.
    struct Case
    {
        const char* name;
        float color;
        bool hideFast;
        int r, g, b;
    };
    // A plane facing the camera is lit by the floor 0.6; flat depth leaves
    // the depth shading at 1.
    const Case cases[] = {
        {"0.001 is a fast move, red, and not hidden", 0.001f, true, channel(0.6f), 0, 0},
        {"0.0011 is a cut, nearly dark green", 0.0011f, false, 0,
         channel((0.15f + 0.85f * 0.0011f) * 0.6f), 0},
        {"0.5 is (0, 0.575, 0) before lighting", 0.5f, false, 0, channel(0.575f * 0.6f), 0},
        {"1 is full green", 1.0f, false, 0, channel(0.6f), 0},
        {"0 is hidden with the fast moves", 0.0f, true, 0, 0, 0},
        {"-4 is a burn past the stock: the warning colour, unlit, kept with the fast moves "
         "hidden",
         Controller::kPastStockColor, true, 255, 51, 75},
    };
    for (const Case& c : cases) {
        Mesh mesh(flatQuad(c.color), false);
        mesh.hideFastMoves = c.hideFast;
        const Rgba px = drawnSample(mesh);
        EXPECT_NEAR(px[0], c.r, 2) << c.name;
        EXPECT_NEAR(px[1], c.g, 2) << c.name;
        EXPECT_NEAR(px[2], c.b, 2) << c.name;
    }
}

TEST_F(PreviewDrawGl, LightingAndDepthShadingFloors)
{
    // A plane whose normal points at the light: unlit by the floor, but its
    // depth changes fast enough for the depth shading to reach its floor
    // 0.3^0.7.
    Mesh tilted(quad(1.0f, 0, 1, [](double x, double y) { return -(x + y); }), false);
    const Rgba px = drawnSample(tilted);
    // 0.3^0.7 is about 0.43, so full green reads near 110 of 255. If the lighting were at its
    // floor of 0.6 as well, the value would be near 66.
    EXPECT_NEAR(px[1], channel(std::pow(0.3f, 0.7f)), 2);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[2], 0);
}

TEST_F(PreviewDrawGl, LineAndKindFilters)
{
    struct Case
    {
        const char* name;
        int displayIndex;
        int mask;
        bool drawn;
    };
    const Case cases[] = {
        {"display index -1: no line filter", -1, -1, true},
        {"display index 0 hides line 5", 0, -1, false},
        {"display index 5 shows line 5", 5, -1, true},
        {"mask -1: no kind filter", 5, -1, true},
        {"mask 4 hides tool 1", 5, 4, false},
        // The tool value is read as kind bits: mask 2 (kind 1) hides tool
        // 1, mask 1 shows it.
        {"mask 2 hides tool 1", 5, 2, false},
        {"mask 1 shows tool 1", 5, 1, true},
        {"mask 0: no kind filter", 5, 0, true},
    };
    // A burn past the stock is a toolpath line: the same filters hide it.
    for (const float color : {1.0f, Controller::kPastStockColor}) {
        for (const Case& c : cases) {
            Mesh mesh(flatQuad(color, 5, 1), false);
            mesh.setDisplayPos(c.displayIndex);
            mesh.setToolMask(c.mask);
            const Rgba px = drawnSample(mesh);
            // One threshold serves both colours: the lit green alone is 153, the warning colour's
            // red and green add up to 255 + 51 = 306, and a hidden quad leaves 0.
            EXPECT_EQ(px[0] + px[1] > 50, c.drawn) << c.name << " (colour " << color << ", red "
                                                   << int(px[0]) << ", green " << int(px[1]) << ")";
        }
    }
}

TEST_F(PreviewDrawGl, LabelStrokesFaceTheCamera)
{
    // A toolpath of extent below 1 sets the axes' length 0.25: anchors at
    // 0.32. The drawing is moved up by 0.25 (8 pixels).
    const int row = 10;
    // The stroke runs through the centre of a pixel row, so it cannot fall on the border between
    // two; pixelCentre(10) is -0.671875, and 8 whole pixels up is again a centre.
    const float y = pixelCentre(row);
    struct Case
    {
        const char* name;
        float color;
        float tool;
        int litRow;
        float litX;
        float darkX;
        float red, green;
    };
    // A label's stroke runs from 0.5 left to 0.5 right of its anchor. At the X anchor it covers
    // -0.18 to 0.82, so 0.7 is lit and -0.4 dark. The Z anchor lies on the line of sight at x = 0,
    // so there the two swap. A stroke that is no label keeps its own x and moves up with
    // displayOrigin.
    const Case cases[] = {
        {"tool 100 at the X anchor, not moved", -1.0f, 100.0f, row, 0.7f, -0.4f, 0.95f, 0.18f},
        {"tool 99.4 is no label: moved with the drawing", -1.0f, 99.4f, row + 8, 0.0f, 0.7f, 0.95f,
         0.18f},
        {"tool 105 at the Z anchor", -1.0f, 105.0f, row, -0.4f, 0.7f, 0.95f, 0.18f},
        {"a laser's (tool 321) burn past the stock is no label: moved with the drawing",
         Controller::kPastStockColor, 321.0f, row + 8, 0.0f, 0.7f, 1.0f, 0.2f},
    };
    for (const Case& c : cases) {
        LineGeometry geometry;
        Vertex a, b;
        a.x = 0.9f;
        a.y = b.y = 0.9f;
        b.x = 0.95f;
        a.line_no = b.line_no = 1.0f;
        Vertex s0, s1;
        s0.x = -0.5f;
        s1.x = 0.5f;
        s0.y = s1.y = y;
        s0.color = s1.color = c.color;
        s0.tool = s1.tool = c.tool;
        geometry.vertices = {a, b, s0, s1};
        geometry.max = glm::vec3(0.5f, 0.5f, 0.0f);
        geometry.maxLine = 1;
        Mesh mesh(geometry);
        mesh.displayOrigin = glm::vec3(0.0f, 0.25f, 0.0f);
        ctx.clear();
        mesh.draw(kView, kProjection);
        const Rgba lit = ctx.pixel(pixelOf(c.litX), c.litRow);
        const Rgba dark = ctx.pixel(pixelOf(c.darkX), c.litRow);
        EXPECT_NEAR(lit[0], channel(c.red), 3) << c.name;
        EXPECT_NEAR(lit[1], channel(c.green), 3) << c.name;
        EXPECT_EQ(dark[0], 0) << c.name;
        // The stroke must show in one place only: the row of the other outcome stays dark at x =
        // 0.
        const int otherRow = c.litRow == row ? row + 8 : row;
        EXPECT_EQ(ctx.pixel(pixelOf(0.0f), otherRow)[0], 0) << c.name;
    }
}

TEST_F(PreviewDrawGl, CuttersAreEightyPercentOpaque)
{
    cutsim::CNCToolInfo tool;
    tool.number = 1;
    // The two profile lists run in parallel: radius 3 at height 0 and again at 22 makes a plain
    // cylinder, matching the diameter of 6.
    tool.diameter = 6.0f;
    tool.profileRadii = {3.0f, 3.0f};
    tool.profileHeights = {0.0f, 22.0f};
    Controller::ToolMesh mesh;
    mesh.createFromToolInfo(tool, 48);
    const glm::vec3 colour(0.131f, 0.392f, 0.977f);
    mesh.setColor(colour);
    // From below: the tip's cap (drawn before the top's) is nearest.
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, -50), glm::vec3(0), glm::vec3(0, 1, 0));
    // Ten units across 64 pixels is 6.4 pixels a unit, so the sample taken 10 pixels from the
    // centre lies about 1.56 out, inside the cap of radius 3.
    const glm::mat4 projection = glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 1.0f, 200.0f);
    Rgba over[2];
    for (int white = 0; white < 2; ++white) {
        ctx.clear();
        ctx.gl->glClearColor(float(white), float(white), float(white), 1.0f);
        ctx.gl->glClear(GL_COLOR_BUFFER_BIT);
        mesh.draw(view, projection, glm::vec3(0.0f, 0.0f, 5.0f), 0.0f);
        // Seen from -z, world x = 1.5 lands left of the centre.
        over[white] = ctx.pixel(32 - 10, 32);
    }
    // Ambient 0.3 plus the diffuse term of a normal along +z; no highlight.
    const float lit = 0.3f + 0.57735f;
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(over[0][k], channel(0.8f * lit * colour[k]), 3) << "channel " << k;
        // The background's share is what changes between black and white: 0.2 of 255, or 51. A
        // second blended surface would leave 0.2 * 0.2 = 0.04, about 10, so this also shows that a
        // single layer was blended.
        EXPECT_NEAR(over[1][k] - over[0][k], channel(0.2f), 3) << "channel " << k;
    }
}

TEST_F(PreviewDrawGl, OnlyToolsWithAPoseAreDrawn)
{
    cutsim::CNC program;
    for (int n = 1; n <= 2; ++n) {
        cutsim::CNCToolInfo tool;
        tool.number = n;
        tool.diameter = 0.2f;
        tool.profileRadii = {0.1f, 0.1f};
        tool.profileHeights = {0.0f, 1.0f};
        program.tools.push_back(tool);
    }
    Controller::ToolMeshManager manager;
    manager.createFromParsedCNC(program);
    // Both cutters have a mesh, so tool 1 is left out below for want of a pose, not of a mesh.
    ASSERT_EQ(manager.meshTable().size(), 2u);
    manager.setToolPosition(2, glm::vec3(0.5f, 0.5f, 0.0f), 0.0f);
    const auto drawnAt = [&](float x, float y) {
        const Rgba px = at(x, y);
        return px[0] + px[1] + px[2] > 0;
    };
    ctx.clear();
    manager.drawAll(kView, kProjection);
    EXPECT_TRUE(drawnAt(0.5f, 0.5f)) << "tool 2 at its pose";
    EXPECT_FALSE(drawnAt(0.0f, 0.0f)) << "tool 1 has no pose";

    manager.visible = false;
    ctx.clear();
    manager.drawAll(kView, kProjection);
    EXPECT_FALSE(drawnAt(0.5f, 0.5f));
    // Switched back on before the poses are cleared; otherwise the last check would pass through
    // the flag alone.
    manager.visible = true;
    manager.clearToolPositions();
    ctx.clear();
    manager.drawAll(kView, kProjection);
    EXPECT_FALSE(drawnAt(0.5f, 0.5f));
}

TEST_F(PreviewDrawGl, MissingUniformIsReported)
{
    Controller::Shader shader;
    ASSERT_TRUE(shader.loadFromContent(Controller::tool_vert, Controller::tool_frag));
    shader.use();
    const glm::mat4 first = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
    shader.setMat4("model", first);
    // Capture starts after the first setMat4, so the text compared comes from the unknown name
    // alone. That call must leave "model" as it was and raise no GL error.
    testing::internal::CaptureStdout();
    shader.setMat4("nowhere", glm::mat4(2.0f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "nowhere not exit in shader\n");
    float read[16] = {};
    ctx.gl->glGetUniformfv(shader.program, ctx.gl->glGetUniformLocation(shader.program, "model"),
                           read);
    EXPECT_EQ(glm::make_mat4(read), first);
    EXPECT_EQ(ctx.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    Controller::Shader missing;
    testing::internal::CaptureStderr();
    // Neither file exists, yet one message is expected: loading stops at the vertex file, and
    // program stays 0.
    EXPECT_FALSE(missing.loadFromFile("/nonexistent/a.vert", "/nonexistent/a.frag"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Failed to open vertex shader file: /nonexistent/a.vert\n");
    EXPECT_EQ(missing.program, 0u);
}

TEST_F(PreviewDrawGl, ProgramThatFailsToLinkDrawsNothing)
{
    // The fragment stage reads vColor as another type than the vertex
    // stage writes: each compiles, the link fails.
    const std::string badFragment = "#version 330 core\nin vec3 vColor;\nout vec4 FragColor;\n"
                                    "void main() { FragColor = vec4(vColor, 1.0); }\n";
    LineGeometry geometry;
    Vertex a, b;
    a.x = -0.9f;
    b.x = 0.9f;
    a.y = b.y = pixelCentre(20);
    a.color = b.color = 1.0f;
    a.line_no = b.line_no = 1.0f;
    geometry.vertices = {a, b};
    geometry.max = glm::vec3(1.8f, 0.0f, 0.0f);
    geometry.maxLine = 1;
    testing::internal::CaptureStderr();
    Mesh broken(geometry, Mesh::ProgramTexts{Controller::color_vert, badFragment});
    broken.setDisplayPos(1);
    for (int frame = 0; frame < 3; ++frame)
        broken.draw(kView, kProjection);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Shader program linking error: "), std::string::npos) << err;
    EXPECT_EQ(ctx.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(ctx.pixel(32, 20)[1], 0);
    EXPECT_EQ(broken.glNames()[0], 0u) << "no vertex array made for a broken program";

    // The same geometry without the replaced program texts shows up at the pixel checked above, so
    // the geometry was not the cause of the empty picture.
    Mesh good(geometry);
    good.setDisplayPos(1);
    good.draw(kView, kProjection);
    EXPECT_GT(ctx.pixel(32, 20)[1], 50);
    EXPECT_EQ(ctx.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PreviewDrawGl, NoNameLeftAfterRelease)
{
    Controller::GcodeViewer viewer;
    viewer.loadContent(";@KSW|TOOL|number=1|type=Flat End|diameter=0.2|flutelength=1\n"
                       "T1\nG1 X0 Y0 Z0 F100\nG1 X0.5 Y0.2\n");
    ASSERT_FALSE(viewer.toolMeshes().meshTable().empty());
    viewer.render(kView, kProjection);
    EXPECT_EQ(ctx.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Copied before the release, because glNames() gives zeros afterwards. Zero entries are left
    // out of the count and of the checks at the end.
    std::vector<std::uint32_t> names = viewer.lineMesh()->glNames();
    const std::vector<std::uint32_t> cutter = viewer.toolMeshes().meshTable().at(1)->glNames();
    names.insert(names.end(), cutter.begin(), cutter.end());
    std::size_t made = 0;
    for (std::uint32_t name : names)
        made += name != 0;
    EXPECT_EQ(made, 9u) << "line: 2 arrays, 3 buffers, a program; cutter: array, buffer, program";

    viewer.releaseGL();
    for (std::uint32_t name : viewer.lineMesh()->glNames())
        EXPECT_EQ(name, 0u);
    // The names given up by releaseGL are still waiting at this point and are deleted here, with
    // the context current. The check is a lower bound, so further names may go in the same drain.
    EXPECT_GE(GlNameRelease::drainCurrent(), made);
    auto* gl = ctx.gl;
    // The last program drawn with stays current (and so alive) until
    // another takes its place.
    gl->glUseProgram(0);
    for (std::uint32_t name : names) {
        if (name == 0)
            continue;
        // The list mixes buffers, arrays and programs, so each number is tried as all three. A
        // live object of another kind that happens to share a number would fail the check too.
        EXPECT_FALSE(gl->glIsBuffer(name) || gl->glIsVertexArray(name) || gl->glIsProgram(name))
            << "name " << name;
    }
}
