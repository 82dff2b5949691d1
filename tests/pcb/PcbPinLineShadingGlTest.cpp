// The pin line material drawn into a framebuffer object and judged by its
// pixels: widths and dashes by highlight state, the dash running on across
// segments, dropped segments, the shader's guards, drawing in front of
// nearer geometry, and the depth and blend state left as found.
#include "tests/scene/ShadingFixtures.h"

#include "pcb/workflow/alignment/PCBRegistrationPinLineMaterial.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/ShaderProgram.h"
#include "scene/MeshType.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace {

using shading::near;
using shading::Rgba;

// Draws pin lines into the fixture's framebuffer and reads the result back as lit rows, row
// patterns or single pixels. A test styles the shared pin material first, clears the picture, then
// draws, because pixels from an earlier case would otherwise be counted. The draw helpers hand a
// clone to a temporary mesh, while the guard test issues its GL calls itself to overwrite a
// uniform in between. Expected dash patterns come from dashes, in the same text form that
// rowPattern produces.
const glm::vec3 kPin{1.0f, 0.0f, 0.85f};
const Rgba kPinRgba = shading::toRgba(kPin);
constexpr int kSize = GlTestContext::kSize;

// The caller receives a raw pointer and must pass it on or own it. With kLines the indices are
// read in pairs, so a polyline repeats its inner points.
Geometry* segments(const std::vector<glm::vec3>& points, const std::vector<uint32_t>& indices)
{
    auto* geometry = new Geometry();
    geometry->position.setData(points);
    geometry->indices.setData(indices);
    geometry->drawMode = Geometry::kLines;
    return geometry;
}

// The device x of the left edge of pixel column `column`.
float columnEdge(int column)
{
    // The cast comes before the division, which would otherwise be done in integers. With 64
    // columns, column 10 gives 10 / 64 * 2 - 1 = -0.6875.
    return static_cast<float>(column) / kSize * 2.0f - 1.0f;
}

class PcbPinLineShading : public shading::ShadingTest
{
protected:
    // Draws the segments with `material` (not owned) through a mesh.
    void draw(PCBRegistrationPinLineMaterial* material, const std::vector<glm::vec3>& points,
              const std::vector<uint32_t>& indices, const glm::mat4& model = glm::mat4(1.0f))
    {
        // The mesh gets a clone, so the caller's material stays free for the next draw, and the
        // picture shows the style as it was at this call. It also means that a field which clone
        // drops is missing from the pixels.
        Mesh mesh(segments(points, indices), material->clone(), MeshType::Model);
        mesh.localMatrix = model;
        mesh.draw(&gl.camera, false, 0);
    }
    // A horizontal line across the whole square at device y.
    void drawAcross(PCBRegistrationPinLineMaterial* material, float y)
    {
        draw(material, {{-1.0f, y, 0}, {1.0f, y, 0}}, {0, 1});
    }
    // Lit means differing from opaque black by more than the tolerance of 8, whatever the colour,
    // so dimmed lines count too.
    bool lit(int x, int y) { return !near(gl.pixel(x, y), {0, 0, 0, 255}, 8); }
    // The lit rows of a column, as "30-33".
    std::string litRows(int column)
    {
        // Records the outermost lit rows; a dark row between them would not show in the result.
        int first = -1, last = -1;
        for (int row = 0; row < kSize; ++row)
            if (lit(column, row)) {
                if (first < 0)
                    first = row;
                last = row;
            }
        return first < 0 ? "none" : std::to_string(first) + "-" + std::to_string(last);
    }
    // One character per column of a row: '#' lit, '.' dark.
    std::string rowPattern(int row)
    {
        std::string pattern;
        for (int x = 0; x < kSize; ++x)
            pattern += lit(x, row) ? '#' : '.';
        return pattern;
    }
    int litCount()
    {
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                count += lit(x, y) ? 1 : 0;
        return count;
    }

    PCBRegistrationPinLineMaterial pin{kPin};
};

// Repeats the on and off run until the row is full, then cuts it to size. For 64 columns,
// dashes(15, 5) is three periods of 20 and 4 lit columns. The two counts must not both be 0, or
// the loop would never end; an off count of 0 gives a solid row.
std::string dashes(int on, int off)
{
    std::string pattern;
    while (static_cast<int>(pattern.size()) < kSize)
        pattern += std::string(on, '#') + std::string(off, '.');
    return pattern.substr(0, kSize);
}

} // namespace

TEST_F(PcbPinLineShading, HighlightStatesGiveTheirWidthsAndDashes)
{
    // Odd widths are centred on a row and even widths on the edge between two rows, so the borders
    // fall between pixel centres. Width 3 around row 32 covers 31 to 33, and width 4 around the
    // boundary covers 30 to 33.
    const float centre = shading::rowCentre(32);
    const float boundary = 0.0f; // between rows 31 and 32
    struct Case
    {
        int state;
        float y;
        const char* rows;
        std::string pattern; // of a row inside the line
    };
    const Case cases[] = {
        {1, centre, "31-33", dashes(kSize, 0)},   {0, boundary, "31-32", dashes(kSize, 0)},
        {5, boundary, "31-32", dashes(kSize, 0)}, {2, boundary, "31-32", dashes(5, 5)},
        {4, boundary, "30-33", dashes(15, 5)},
    };
    for (const Case& c : cases) {
        pin.setHighlightState(c.state);
        gl.clear();
        drawAcross(&pin, c.y);
        // Column 2 lies inside the first dash of the 5 and 15 pixel patterns alike, so the height
        // can be measured for dotted states too.
        EXPECT_EQ(litRows(2), c.rows) << "state " << c.state;
        EXPECT_EQ(rowPattern(32), c.pattern) << "state " << c.state;
        EXPECT_TRUE(near(gl.pixel(2, 32), kPinRgba)) << "state " << c.state;
    }
}

TEST_F(PcbPinLineShading, TheDashRunsOnAcrossTheSegmentsOfAPolyline)
{
    // Half a device unit is 16 pixels, while the dash period is 20. A dash restarting at the first
    // joint would light columns 16 to 19, which the running pattern leaves dark.
    pin.setHighlightState(4);
    gl.clear();
    draw(&pin, {{-1, 0, 0}, {-0.5f, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}},
         {0, 1, 1, 2, 2, 3, 3, 4});
    EXPECT_EQ(rowPattern(32), dashes(15, 5));
}

TEST_F(PcbPinLineShading, DegenerateSegmentsDrawNothing)
{
    // A solid style, so an empty picture cannot be the gap of a dash.
    pin.setHighlightState(1);
    glm::mat4 onTheCameraPlane(1.0f);
    onTheCameraPlane[2][3] = -1.0f; // w = 1 - z: an end at z 1 lies at w 0
    struct Case
    {
        const char* label;
        std::vector<glm::vec3> points;
        glm::mat4 model;
        bool drawn;
    };
    const float y = shading::rowCentre(20);
    const Case cases[] = {
        {"both ends on one point", {{0.1f, y, 0}, {0.1f, y, 0}}, glm::mat4(1.0f), false},
        {"a fraction of a pixel between pixel centres",
         {{columnEdge(10) + 0.6f / 32, y, 0}, {columnEdge(10) + 0.9f / 32, y, 0}},
         glm::mat4(1.0f),
         false},
        {"an end at w 0", {{-0.5f, y, 0}, {0.5f, y, 1.0f}}, onTheCameraPlane, false},
        {"an end at w 0.5", {{-0.5f, y, 0}, {0.5f, y, 0.5f}}, onTheCameraPlane, true},
    };
    for (const Case& c : cases) {
        gl.clear();
        draw(&pin, c.points, {0, 1}, c.model);
        // Counts over the whole square, since the divide by w moves the far end away from row 20.
        EXPECT_EQ(litCount() > 0, c.drawn) << c.label;
    }
}

TEST_F(PcbPinLineShading, ShaderGuardsHoldForAZeroResolutionAndAnEmptyPattern)
{
    // Dotted with a pattern of length 0: nothing is cut away.
    pin.setHighlightState(2);
    // Set after the state, which writes dash and gap itself and would undo these zeros.
    pin.dashSize = 0.0f;
    pin.gapSize = 0.0f;
    gl.clear();
    drawAcross(&pin, 0.0f);
    EXPECT_EQ(rowPattern(32), dashes(kSize, 0));

    // A viewport of (0, 0) pixels: the shader takes one pixel, so the
    // three-pixel line is three device units wide and covers the square.
    pin.setHighlightState(1);
    std::unique_ptr<Geometry> geometry(segments({{-0.5f, 0, 0}, {0.5f, 0, 0}}, {0, 1}));
    gl.clear();
    // The order matters: apply has to come first so that the program is built and its uniforms can
    // be replaced, and the zero resolution must be written after it and before the draw call.
    pin.apply(&gl.camera);
    ASSERT_TRUE(pin.program->isBuilt());
    pin.program->setUniformVec2("u_resolution", glm::vec2(0.0f));
    pin.program->setUniformMat4("model", glm::mat4(1.0f));
    geometry->generate(true, false);
    ASSERT_TRUE(geometry->bindVertexArray());
    pin.bindGeometry(geometry.get());
    // With an element buffer bound through the vertex array, the null pointer means offset 0 into
    // the indices.
    gl.gl->glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, nullptr);
    EXPECT_TRUE(near(gl.pixel(32, 2), kPinRgba));
    EXPECT_TRUE(near(gl.pixel(32, 61), kPinRgba));
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PcbPinLineShading, ItDrawsOverNearerGeometryAndLeavesTheStateAsFound)
{
    Mesh nearer(shading::quads({{-1, -1, 1, 1, 5.0f}}), new MeshBasicMaterial({0, 0, 1}, ""),
                MeshType::Model);
    gl.clear();
    nearer.draw(&gl.camera, false, 0);
    // Confirms that the blue quad covers the centre; without it the later pixel check would not
    // show the line winning over anything.
    ASSERT_TRUE(near(gl.pixel(32, 32), {0, 0, 255, 255}));

    // Sets these values by hand, so the comparison does not depend on what drawing the quad left
    // behind.
    gl.gl->glEnable(GL_BLEND);
    gl.gl->glBlendFunc(GL_ONE, GL_ZERO);
    gl.gl->glDepthFunc(GL_LESS);
    auto state = [&] {
        std::vector<GLint> values;
        for (GLenum name : {GL_DEPTH_FUNC, GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB}) {
            // A query that failed would leave -1 in place, which stands out from a real value.
            GLint value = -1;
            gl.gl->glGetIntegerv(name, &value);
            values.push_back(value);
        }
        GLboolean mask = GL_FALSE;
        gl.gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        values.push_back(mask);
        values.push_back(gl.gl->glIsEnabled(GL_DEPTH_TEST));
        values.push_back(gl.gl->glIsEnabled(GL_BLEND));
        return values;
    };
    // Taken after the setup and before the line is drawn, so a difference can come only from the
    // line's draw.
    const std::vector<GLint> before = state();
    pin.setHighlightState(1);
    drawAcross(&pin, shading::rowCentre(32));
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(near(gl.pixel(32, 32), kPinRgba));
    // The line covers rows 31 to 33, so row 36 must still show the quad.
    EXPECT_TRUE(near(gl.pixel(32, 36), {0, 0, 255, 255}));
}

TEST_F(PcbPinLineShading, DimThenPlainRestoresTheColourAndACloneDrawsLikeItsSource)
{
    const Rgba dim = shading::toRgba(pin.dimColor);
    pin.setHighlightState(-1);
    gl.clear();
    drawAcross(&pin, 0.0f);
    EXPECT_TRUE(near(gl.pixel(10, 32), dim));
    // Same material as the dimmed draw, so this shows that the dim colour does not stick.
    pin.setHighlightState(0);
    gl.clear();
    drawAcross(&pin, 0.0f);
    EXPECT_TRUE(near(gl.pixel(10, 32), kPinRgba));

    // The state goes first because it sets width and colour itself; the values below then replace
    // them.
    pin.setHighlightState(1);
    pin.lineWidth = 5.0f;
    pin.currentColor = {0.0f, 1.0f, 0.0f};
    pin.dimColor = {1.0f, 1.0f, 0.0f};
    std::unique_ptr<Material> copy(pin.clone());
    auto* clone = dynamic_cast<PCBRegistrationPinLineMaterial*>(copy.get());
    ASSERT_NE(clone, nullptr);
    gl.clear();
    drawAcross(clone, shading::rowCentre(32));
    EXPECT_EQ(litRows(10), "30-34");
    EXPECT_TRUE(near(gl.pixel(10, 32), {0, 255, 0, 255}));
    clone->setHighlightState(-1);
    gl.clear();
    drawAcross(clone, shading::rowCentre(32));
    // The clone dims to the default colour, not to the yellow set on its source.
    EXPECT_TRUE(near(gl.pixel(10, 32), shading::toRgba(Material().dimColor)));
}
