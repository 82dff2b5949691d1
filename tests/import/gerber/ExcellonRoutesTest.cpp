// Excellon routes and holes: routed arcs, the hole meshes of a tool and the
// bounds on what a small file may ask for.

#include "geometry/MathConstants.h"
#include "import/gerber/OutlineBudget.h"
#include "render/core/Geometry.h"
#include "render/core/Material.h"
#include "render/core/ShaderProgram.h"
#include "scene/Mesh.h"
#include "tests/import/gerber/BoardFiles.h"
#include "tests/import/gerber/ShapeFixtures.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <memory>
#include <sstream>

namespace {

using boardtest::errorOf;

class ExcellonRoutesAndHoles : public boardtest::BoardFileTest
{
protected:
    std::vector<ShapeData> outlines(const std::string& text)
    {
        reader.layers.clear();
        reader.isDrill = true;
        EXPECT_TRUE(reader.loadDrill(text));
        std::vector<ShapeData> out;
        reader.render(reader.layers.back(), out);
        return out;
    }
};

TEST_F(ExcellonRoutesAndHoles, RoutedArcsRunFromTheCurrentPointAtTheRoutedWidth)
{
    // A quarter turn of radius 10 about the origin, 0.2 wide, from (10, 0)
    // to (0, 10): by radius counter-clockwise, by centre offset clockwise
    // the other way.
    const std::string header = "M48\nMETRIC\nT1C0.2\n%\nT1\n";
    const struct
    {
        const char* what;
        std::string route;
    } cases[] = {
        {"G03 by radius", "G00X10.0Y0.0\nM15\nG03X0.0Y10.0A10.0\nM16\n"},
        {"G02 by centre", "G00X0.0Y10.0\nM15\nG02X10.0Y0.0I0.0J-10.0\nM16\n"},
    };
    const double area = 0.25 * 2 * Math::kPi * 10 * 0.2 + Math::kPi * 0.01;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ShapeData> out = outlines(header + c.route + "M30\n");
        double total = 0.0;
        for (const ShapeData& s : out) {
            total += std::fabs(boardtest::signedRingArea(s.points));
            for (const glm::vec3& p : s.points) {
                const double r = glm::length(glm::dvec2(p.x, p.y));
                // Chords of five degrees inside, the stroke's grid of 0.01 outside.
                EXPECT_GE(r, 9.9 - 0.012);
                EXPECT_LE(r, 10.1 + 0.01);
                EXPECT_GE(p.x, -0.1 - 0.01);
                EXPECT_GE(p.y, -0.1 - 0.01);
            }
        }
        EXPECT_NEAR(total, area, 0.01 * area);
    }
    // A radius too short for the chord is refused.
    EXPECT_EQ(errorOf([&] { reader.loadDrill(header + "G00X0Y0\nG03X10.0Y0A2.0\n"); }),
              "A routed arc of radius 2 cannot run from (0, 0) to (10, 0)");
}

TEST_F(ExcellonRoutesAndHoles, HolesOfOneToolShareAParentAndTheShaderText)
{
    reader.layers.clear();
    reader.isDrill = true;
    ASSERT_TRUE(reader.loadDrill("M48\nMETRIC\nT1C0.8\nT2C1.0\n%\nT1\nX1.0Y1.0\nX2.0Y1.0\n"
                                 "X3.0Y1.0\nT2\nX1.0Y5.0\nX2.0Y5.0\nM30\n"));
    const std::vector<Mesh*> groups = reader.toMeshes();
    std::vector<std::unique_ptr<Mesh>> owned(groups.begin(), groups.end());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->name, "0.800 mm");
    EXPECT_EQ(groups[1]->name, "1.000 mm");
    const ShaderSources* texts = nullptr;
    std::size_t holes = 0;
    for (const Mesh* group : groups) {
        EXPECT_EQ(group->geometry, nullptr);
        for (const Mesh* hole : group->children) {
            ++holes;
            ASSERT_NE(hole->geometry, nullptr);
            EXPECT_FALSE(hole->geometry->position.data.empty());
            EXPECT_EQ(hole->boundingMesh, nullptr);
            ASSERT_TRUE(hole->material && hole->material->program);
            const ShaderSources* mine = &hole->material->program->sourceTexts();
            if (!texts)
                texts = mine;
            EXPECT_EQ(mine, texts);
        }
    }
    EXPECT_EQ(holes, 5u);
}

TEST_F(ExcellonRoutesAndHoles, HolesAndRoutedPiecesPastTheTotalFail)
{
    // 10 000 holes written out allow repeat codes twenty times as many, and
    // their 90 kB of content more than the total.
    std::string written = "M48\nT1C0.1\n%\nT1\n";
    for (int k = 0; k < 10000; ++k)
        written += "X" + std::to_string(k) + "Y0\n";
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"repeats past the hole total", written + "R20000X1\nR20001X1\n"},
        {"routes past the total", written + "R39999X1\nG00X0Y0\nG01X5Y5\n"},
        {"routed arcs past the total", written + "R39999X1\nG00X0Y0\nG03X2Y0A1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] { reader.loadDrill(c.text); }),
                  "The drill file holds more than the limit of 50000 holes and routed pieces");
        EXPECT_TRUE(reader.layers.empty());
    }
    // Up to the bound the file is read.
    reader.layers.clear();
    EXPECT_TRUE(reader.loadDrill(written + "R39999X1\nG00X0Y0\n"));
    EXPECT_EQ(reader.layers.back().commands.size(), 50000u);
}

// The points a layer's outlines will need are known from its commands
// before any outline is made; a file whose tools or pens are so wide that
// its outlines would pass the reader's bound is refused with a message.
class WideOutlineBounds : public ExcellonRoutesAndHoles
{
};

TEST_F(WideOutlineBounds, TheEstimateFollowsTheOutlinesAStrokeMakes)
{
    std::size_t previous = 0;
    for (const double width : {0.1, 0.5, 5.0, 50.0, 999.0}) {
        SCOPED_TRACE(width);
        // The width as a file writes it, whatever the locale.
        std::ostringstream tool;
        tool.imbue(std::locale::classic());
        tool << width;
        const std::vector<ShapeData> out =
            outlines("M48\nMETRIC\nT1C" + tool.str() + "\n%\nT1\nX0.0Y0.0G85X10.0Y0.0\n");
        std::size_t made = 0;
        for (const ShapeData& shape : out)
            made += shape.points.size();
        const std::size_t estimate = gerber::strokeOutlinePoints(width);
        EXPECT_GE(double(estimate), 0.8 * double(made));
        EXPECT_LE(double(estimate), 1.25 * double(made) + 8.0);
        // Above the thin tracks, which are stroked finer, wider pens take
        // no fewer points.
        if (width > 0.15) {
            EXPECT_GE(estimate, previous);
            previous = estimate;
        }
    }
}

TEST_F(WideOutlineBounds, FilesOfVeryWideToolsOrPensAreRefusedAndKeepNothing)
{
    // Some 6 000 slots of a 999 inch tool in a file of about 120 KB.
    std::string slotLines;
    for (int k = 0; k < 6000; ++k)
        slotLines +=
            "X" + std::to_string(k % 90) + ".0Y1.0G85X" + std::to_string(k % 90 + 5) + ".0Y2.0\n";
    const std::string wide = "M48\nINCH\nT1C999.0\n%\nT1\n" + slotLines;
    const std::string error = errorOf([&] { reader.loadDrill(wide); });
    EXPECT_NE(error.find("The layer's outlines would need about"), std::string::npos) << error;
    EXPECT_NE(error.find("its tools or pens are too wide"), std::string::npos) << error;
    EXPECT_TRUE(reader.layers.empty());
    // The same slots with a 1 mm tool read, as does a 999 mm one.
    EXPECT_TRUE(reader.loadDrill("M48\nMETRIC\nT1C1.0\n%\nT1\n" + slotLines));
    EXPECT_TRUE(reader.loadDrill("M48\nMETRIC\nT1C999.0\n%\nT1\n" + slotLines));

    // A Gerber layer drawn with a 999 inch pen.
    std::string draws = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,999.0*%\nD10*\n";
    for (int k = 0; k < 4000; ++k)
        draws +=
            "X" + std::to_string(k * 10) + "Y0D02*\nX" + std::to_string(k * 10 + 5) + "Y5D01*\n";
    reader.layers.clear();
    const std::string layerError = errorOf([&] { read("wide.gtl", draws + "M02*\n"); });
    EXPECT_NE(layerError.find("its tools or pens are too wide"), std::string::npos) << layerError;
    EXPECT_TRUE(reader.layers.empty());
}

// Strokes piled on one another many times over unite a few at a time and
// then pairwise; the copper is still their one outline.
TEST_F(WideOutlineBounds, APileOfWideStrokesUnitesIntoItsOneOutline)
{
    const struct
    {
        const char* name;
        double shift;  // mm from one stroke to the next along x
        double length; // of the whole pile's centre line
    } cases[] = {
        {"200 strokes on one another", 0.0, 10.0},
        {"200 strokes each 0.1 on", 0.1, 10.0 + 199 * 0.1},
    };
    for (const auto& c : cases) {
        std::string draws = "%ADD10C,5.0*%\nD10*\n";
        for (int k = 0; k < 200; ++k) {
            const long x = std::lround(k * c.shift * 1e4);
            draws +=
                "X" + std::to_string(x) + "Y0D02*\nX" + std::to_string(x + 100000) + "Y0D01*\n";
        }
        reader.layers.clear();
        ASSERT_TRUE(read("pile.gtl", boardtest::gerberLayer(draws))) << c.name;
        std::vector<ShapeData> out;
        reader.render(reader.layers.back(), out);
        ASSERT_EQ(out.size(), 1u) << c.name;
        const double area = std::fabs(boardtest::signedRingArea(out[0].points));
        const double stadium = c.length * 5.0 + Math::kPi * 2.5 * 2.5;
        EXPECT_NEAR(area, stadium, 0.002 * stadium) << c.name;
    }
}

} // namespace
