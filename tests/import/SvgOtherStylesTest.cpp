// Drawings written in other programs' idioms read as the shapes they draw:
// over a seeded family (tests/import/SvgStyleFamily.h) each style gives one
// closed outline per closed shape, within a few micrometres of the true
// outline both ways, at its size and place in millimetres; and the faults
// each idiom showed, on small fixtures, with the refusals of what cannot be
// drawn.

#include "tests/import/ImportFiles.h"
#include "tests/import/RingCells.h"
#include "tests/import/SvgStyleFamily.h"

#include "geometry/FileHelper.h"
#include "import/svg/SvgParser.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using svgstyles::Ring;
using svgstyles::Style;

// What the reader made: each child's polyline, and whether it closes.
struct ReadLine
{
    Ring ring;
    bool closed = false;
};

class SvgOtherStylesFixture : public importtest::ImportFolder
{
protected:
    std::vector<ReadLine> read(const std::string& text)
    {
        std::unique_ptr<Mesh> group(
            SvgParser().load(Utility::utf8ToWstring(write("styled.svg", text))));
        std::vector<ReadLine> out;
        if (!group)
            return out;
        for (Mesh* child : group->children) {
            const std::vector<glm::vec3>& pairs = child->geometry->position.data;
            ReadLine line;
            for (const glm::vec3& p : pairs)
                if (line.ring.empty() || glm::dvec2(p) != line.ring.back())
                    line.ring.emplace_back(p);
            line.closed =
                line.ring.size() > 2 && glm::length(line.ring.front() - line.ring.back()) < 1e-4;
            if (line.closed)
                line.ring.pop_back();
            out.push_back(std::move(line));
        }
        return out;
    }
    std::string refusal(const std::string& text)
    {
        try {
            read(text);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

class SvgOtherStylesFamily : public SvgOtherStylesFixture,
                             public ::testing::WithParamInterface<Style>
{
};

// Both ways within 5 micrometres: the reader flattens within 0.01 px
// (2.6 micrometres) and keeps its points in single precision.
constexpr double kShapeTolerance = 0.005;

TEST_P(SvgOtherStylesFamily, EverySeedReadsAsTheOutlinesItDraws)
{
    const Style style = GetParam();
    double worst = 0.0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const svgstyles::StyledSvg drawing = svgstyles::makeStyledSvg(style, seed);
        const std::string where = std::string(svgstyles::styleName(style)) + " seed " +
                                  std::to_string(seed) + " (" + drawing.description + ")";
        std::vector<ReadLine> lines;
        try {
            lines = read(drawing.text);
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << where << ": refused: " << e.what();
            worst = 1.0;
            continue;
        }
        ASSERT_EQ(lines.size(), drawing.truth.size()) << where << "\n" << drawing.text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].closed) << where << ": outline " << i << " is open";
            const Ring& truth = drawing.truth[i];
            const double away = importtest::farthest(lines[i].ring, truth);
            const double missed = importtest::farthest(truth, lines[i].ring);
            worst = std::max({worst, away, missed});
            EXPECT_LE(away, kShapeTolerance) << where << ": outline " << i << " strays";
            EXPECT_LE(missed, kShapeTolerance) << where << ": outline " << i << " misses";
        }
    }
    std::printf("[ shape ] %-15s worst distance %.5f mm over 8 seeds\n",
                svgstyles::styleName(style), worst);
}

using SvgOtherStyles = SvgOtherStylesFixture;

std::string page(const std::string& body, const std::string& root = "width=\"100mm\" "
                                                                    "height=\"100mm\" "
                                                                    "viewBox=\"0 0 100 100\"")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
           root + ">" + body + "</svg>";
}

double highest(const std::vector<ReadLine>& lines)
{
    double top = -1e300;
    for (const ReadLine& line : lines)
        for (const glm::dvec2& p : line.ring)
            top = std::max(top, p.y);
    return top;
}

// An S whose halves bow either side of the chord has its midpoint on the
// chord: flattened by the midpoint alone it was one straight line.
TEST_F(SvgOtherStyles, AnSCurveKeepsBothBows)
{
    const std::vector<ReadLine> lines = read(page("<path d=\"M0 50 C0 0 100 100 100 50\"/>"));
    ASSERT_EQ(lines.size(), 1u);
    // The cubic's extremes: y = 50 -+ 150 t (1 - t)(1 - 2t) at t = (3 -+ sqrt 3) / 6.
    const double t = (3.0 - std::sqrt(3.0)) / 6.0;
    const double bow = 150.0 * t * (1 - t) * (1 - 2 * t);
    EXPECT_NEAR(highest(lines), 50.0 + bow, 0.005);
}

// A bare pixel is the program's own, 1/72 inch; a page 72 px wide is an
// inch.
TEST_F(SvgOtherStyles, BarePixelsAreSeventyTwoAnInch)
{
    const std::vector<ReadLine> lines =
        read(page("<rect width=\"72\" height=\"36\"/>", "width=\"72\" height=\"36\""));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(highest(lines), 12.7, 1e-4);
}

// Half circles of a large radius: the centre an arc's ends place (in single
// precision it moved by 1e-4 of the radius) and quarter-turn cubics (5e-4
// of the radius) both kept a 300 mm circle 0.08 mm off.
TEST_F(SvgOtherStyles, LargeArcsAndCirclesStayOnTheirCircle)
{
    for (const char* body : {"<circle cx=\"400.123457\" cy=\"400.234568\" r=\"312.345679\"/>",
                             "<path d=\"M87.777778 400.234568A312.345679 312.345679 0 0 1 "
                             "712.469136 400.234568A312.345679,312.345679 0 1,1 87.777778 "
                             "400.234568z\"/>"}) {
        SCOPED_TRACE(body);
        const std::vector<ReadLine> lines =
            read(page(body, "width=\"800mm\" height=\"800mm\" viewBox=\"0 0 800 800\""));
        ASSERT_EQ(lines.size(), 1u);
        double worst = 0.0;
        for (const glm::dvec2& p : lines[0].ring)
            worst = std::max(
                worst, std::abs(glm::length(p - glm::dvec2(400.123457, 399.765432)) - 312.345679));
        EXPECT_LT(worst, 0.005);
    }
}

// A use draws what it names, from defs or a symbol, even defined after it;
// a symbol or defs is never drawn where it stands.
TEST_F(SvgOtherStyles, UseDrawsDefinitionsAndSymbolsWhereItStands)
{
    const std::vector<ReadLine> lines =
        read(page("<use xlink:href=\"#sq\" x=\"10\" y=\"20\"/><defs><rect id=\"sq\" width=\"5\" "
                  "height=\"5\"/></defs><symbol id=\"dot\"><circle r=\"2\"/></symbol>"
                  "<g transform=\"translate(50 50)\"><use href=\"#dot\"/></g>"));
    ASSERT_EQ(lines.size(), 2u);
    // The square from (10, 20) down to (15, 25): y up from 100.
    EXPECT_NEAR(lines[0].ring.front().x, 10.0, 1e-4);
    EXPECT_NEAR(highest({lines[0]}), 80.0, 1e-4);
    EXPECT_NEAR(highest({lines[1]}), 52.0, 1e-3);
}

// What cannot be drawn is refused naming the element and its line, not
// skipped or drawn half.
TEST_F(SvgOtherStyles, WhatCannotBeDrawnIsRefusedNamingTheElement)
{
    struct Case
    {
        const char* body;
        const char* says;
    };
    const Case cases[] = {
        {"<text x=\"1\" y=\"1\">PART 7</text>", "the <text> element at line 2 holds lettering"},
        {"<text>\n<tspan x=\"1\">PART 7</tspan></text>", "the <text> element at line 2 holds"},
        {"<svg x=\"5\" viewBox=\"0 0 1 1\"><rect width=\"1\" height=\"1\"/></svg>",
         "the <svg> element at line 2 is a nested drawing"},
        {"<use href=\"other.svg#a\"/>", "refers outside the file"},
        {"<use href=\"#nothing\"/>", "which the file does not hold"},
        {"<g id=\"loop\"><use href=\"#loop\"/></g>", "which holds this use itself"},
        {"<path d=\"M0 0 L10 10 X5 5\"/>", "an unknown command 'X' at character 13 (the <path> "
                                           "element at line 2)"},
        {"<path d=\"L10 10 M0 0 L5 0\"/>", "does not begin with a move"},
        {"<path d=\"M0 0 L10\"/>", "too few numbers for the command 'L'"},
        {"<path d=\"M0 0 A5 5 0 2 1 10 0\"/>", "an arc flag that is neither 0 nor 1"},
        {"<polygon points=\"0,0 10,0 10\"/>", "an odd number of coordinates"},
        {"<rect width=\"1\" height=\"1\" transform=\"translate(1 1) bogus(3)\"/>",
         "\"bogus\" is not a transform function"},
        {"<rect width=\"1furlong\" height=\"1\"/>", "has a unit that cannot be measured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string said = refusal(page(std::string("\n") + c.body));
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
    // Blank text and a use of nothing draw nothing and refuse nothing.
    EXPECT_TRUE(read(page("<text> </text><use/><rect width=\"1\" height=\"1\"/>")).size() == 1u);
}

// Packed numbers: a sign or a second point starts the next number, an
// exponent belongs to its number, and arc flags stand alone.
TEST_F(SvgOtherStyles, PackedNumbersAndFlagsReadAsWritten)
{
    const std::vector<ReadLine> lines =
        read(page("<path d=\"M10-5e-1L.5.5 20,2e1l-.5-1.5e1a5 5 0 0110 0z\"/>"));
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<glm::dvec2> corners{
        {10, 100.5}, {0.5, 99.5}, {20, 80}, {19.5, 95}, {29.5, 95}};
    for (const glm::dvec2& c : corners) {
        double nearest = 1e300;
        for (const glm::dvec2& p : lines[0].ring)
            nearest = std::min(nearest, glm::length(p - c));
        EXPECT_LT(nearest, 1e-3) << c.x << " " << c.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, SvgOtherStylesFamily, ::testing::ValuesIn(svgstyles::allStyles()),
                         [](const ::testing::TestParamInfo<Style>& info) {
                             std::string name = svgstyles::styleName(info.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
