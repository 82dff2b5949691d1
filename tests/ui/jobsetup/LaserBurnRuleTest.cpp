// Every reader of a laser program's burns gives one answer: the export's
// question (how far the job burns past the stock), the simulation's
// burning moves, the preview's drawn burns and marks past the stock, and
// the Device page's past-stock box over the area the preview reports.
// Hand-written programs state what burns and what only travels; seeded
// programs mixing every word the rule reads hold the readers together.
#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PastStock.h"
#include "scene/PlaneGeometry.h"
#include "simulation/ProgramParser.h"
#include "tests/support/ProgramNumberText.h"
#include "toolpath/gcode/BurnRule.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/ProgramBurns.h"
#include "ui/jobsetup/MachineDiagramRenderer.h"

#include "cutsim/CNC.h"

#include <QImage>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>

using brenwick::test::numberText;

namespace {

// The stock's corners from the program's origin for each header corner.
glm::dvec2 stockLow(double length, double width, int originId)
{
    const glm::dvec2 corners[5] = {
        {0, 0}, {length, 0}, {length / 2, width / 2}, {0, width}, {length, width}};
    return -corners[originId % 5];
}

std::string header(double length, double width, int originId)
{
    return ";@KSW|BEGIN\n;@KSW|STOCK|id=cuboid|length=" + numberText(length) +
           "|width=" + numberText(width) +
           "|height=10|diameter=0\n;@KSW|ORIGIN|id=" + std::to_string(originId) +
           "|type_name=corner|x=0|y=0|z=0\n;@KSW|TOOLPATH|number=1|tool_number=0|name=Vector\n"
           ";@KSW|END\n";
}

// What each reader answers about one program.
struct Answers
{
    double exportReach = 0.0;                // gcode::burnBeyondSides
    double previewReach = 0.0;               // the preview's marks past the stock (0 unmarked)
    double deviceReach = 0.0;                // the Device page's past-stock box (0 without one)
    std::set<std::uint64_t> ruleLines;       // lines whose feeds burn by the rule
    std::set<std::uint64_t> simulationLines; // lines of the simulation's burning moves
    std::set<std::uint64_t> previewLines;    // lines the preview draws as burns
};

// The Device page's box: the preview's area of cutting moves placed at the
// origin, marked where it passes the stock, as the diagram widget takes
// it (an area without width or height is no area there).
double deviceReach(const CutBounds& area, const glm::dvec2& low, double length, double width)
{
    if (!(area.xmin < area.xmax && area.ymin < area.ymax))
        return 0.0;
    MachineDiagramData d;
    d.stock.valid = true;
    d.stock.rect = QRectF(low.x, low.y, length, width);
    d.toolpathVisible = true;
    d.toolpathRect = QRectF(area.xmin, area.ymin, area.xmax - area.xmin, area.ymax - area.ymin);
    d.pastStockMarked = true;
    double reach = 0.0;
    const QVector<QRectF> bands = MachineDiagramRenderer::pastStockRects(d, &reach);
    return bands.isEmpty() ? 0.0 : reach;
}

Answers answersOf(const std::string& program, double length, double width, int originId)
{
    Answers a;
    const glm::dvec2 low = stockLow(length, width, originId);
    a.exportReach =
        gcode::burnBeyondSides(program, glm::AABB(glm::vec3(low.x, low.y, -10.0),
                                                  glm::vec3(low.x + length, low.y + width, 0.0)));

    std::istringstream in(program);
    const std::vector<bool> lines = gcode::burningLines(in);
    for (std::size_t line = 0; line < lines.size(); ++line)
        if (lines[line])
            a.ruleLines.insert(line);

    for (const tridexel::ProgramMove& move :
         tridexel::parseProgram(program, tridexel::LoadOptions{}).moves)
        if (move.burns && glm::distance(move.startPosition, move.endPosition) > 1e-6)
            a.simulationLines.insert(move.sourceLine);

    Controller::GcodeViewer viewer;
    viewer.prepareFromContent(program);
    const Controller::PastStockMarks& marks = viewer.pastStockMarks();
    a.previewReach = marks.moves.empty() ? 0.0 : marks.reach;
    for (const Controller::Vertex& v : viewer.getPendingGeometry().vertices)
        if (v.color == Controller::kPastStockColor || v.color > 0.001f)
            a.previewLines.insert(static_cast<std::uint64_t>(v.line_no));
    a.deviceReach = deviceReach(viewer.cutBounds(), low, length, width);
    return a;
}

std::string linesText(const std::set<std::uint64_t>& lines)
{
    std::string text;
    for (std::uint64_t line : lines)
        text += " " + std::to_string(line);
    return text;
}

// The lines the simulation and the preview burn are the rule's lines that
// move, the same for both.
void expectSameLines(const Answers& a)
{
    EXPECT_EQ(linesText(a.previewLines), linesText(a.simulationLines));
    EXPECT_TRUE(std::includes(a.ruleLines.begin(), a.ruleLines.end(), a.simulationLines.begin(),
                              a.simulationLines.end()))
        << "rule:" << linesText(a.ruleLines) << "\nsimulation:" << linesText(a.simulationLines);
}

// The beam opened as the writers open it, and a burn on the stock first so
// that the area burnt has a width and a height.
const char* const kOpened = "M321\nG0 Z0\nS0\nM3\nG0 X10 Y10\nG1 X20 Y20 S500 F900\n";

TEST(LaserOnePlacementBurnRule, EveryReaderAnswersAlikeOnSmallPrograms)
{
    struct Case
    {
        const char* what;
        std::string body;
        double beyond; // past the 100 x 60 stock, millimetres
    };
    const std::string on = kOpened;
    const std::vector<Case> cases = {
        {"S0, then a bare feed", on + "S0\nG1 X130\n", 0.0},
        {"a feed at S0 on its own line", on + "G1 X130 S0\n", 0.0},
        {"S0, then a feed with its own power", on + "S0\nG1 X130 S300\n", 30.0},
        {"the power carried to feeds without S", on + "G1 X40\nG1 X130\n", 30.0},
        {"S alone, then the feeds",
         "M321\nG0 Z0\nS0\nM3\nG0 X10 Y10\nS500\nG1 X20 Y20 F900\n"
         "G1 X135\n",
         35.0},
        {"the beam off between", on + "M5\nG1 X130\n", 0.0},
        {"the beam off and on again", on + "M5\nG1 X30\nM3\nG1 X130\n", 30.0},
        {"the beam off on the feed's own line", on + "G1 X130 M5\n", 0.0},
        {"a rapid with the beam on", on + "G0 X130\n", 0.0},
        {"inches", on + "G20\nG1 X5\n", 27.0},
        {"relative moves", on + "G91\nG1 X50\nG1 X50\n", 20.0},
        {"an offset origin", on + "G92 X0\nG1 X90\n", 10.0},
        {"an arc bulging past the back", on + "G0 X40 Y55\nG2 X60 Y55 I10 J0\n", 5.0},
        {"M4 switches the beam on as M3 does", on + "M5\nM4\nG1 X130 S500\n", 30.0},
        {"after the laser section", on + "M322\nG1 X130\n", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program = header(100, 60, 0) + c.body;
        const Answers a = answersOf(program, 100, 60, 0);
        EXPECT_NEAR(a.exportReach, c.beyond, 1e-3);
        EXPECT_NEAR(a.previewReach, c.beyond, 0.05);
        EXPECT_NEAR(a.deviceReach, c.beyond, 0.05);
        expectSameLines(a);
        EXPECT_FALSE(a.previewLines.empty()) << "the burn on the stock";
    }
}

// M4 is the beam on at a power that follows the feed, as the machine reads
// it: every reader burns its feeds as after M3, S in force and M5 alike.
TEST(BurnRuleM4, M4IsTheBeamOnForEveryReader)
{
    struct Case
    {
        const char* what;
        std::string body;
        double beyond; // past the 100 x 60 stock, millimetres
    };
    const std::string m4 = "M321\nG0 Z0\nS0\nM4\nG0 X10 Y10\nG1 X20 Y20 S500 F900\n";
    const std::vector<Case> cases = {
        {"opened with M4", m4 + "G1 X130\n", 30.0},
        {"M04", "M321\nG0 Z0\nS0\nM04\nG0 X10 Y10\nG1 X20 Y20 S500 F900\nG1 X125\n", 25.0},
        {"M4 and the feed on one line",
         "M321\nG0 Z0\nG0 X10 Y10\nM4 G1 X20 Y20 S500 F900\nG1 X140\n", 40.0},
        {"M4 at S0 in force", m4 + "S0\nG1 X130\n", 0.0},
        {"M5 after M4", m4 + "M5\nG1 X130\n", 0.0},
        {"M4 after M5", m4 + "M5\nG1 X30\nM4\nG1 X110\n", 10.0},
        {"M4 outside a laser section", "M3 S500\nG1 X20 Y20 F900\nM4\nG1 X130\n", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program = header(100, 60, 0) + c.body;
        const Answers a = answersOf(program, 100, 60, 0);
        EXPECT_NEAR(a.exportReach, c.beyond, 1e-3);
        EXPECT_NEAR(a.previewReach, c.beyond, 0.05);
        expectSameLines(a);
        // libcutsim's sweep burns the moves the rule burns, and none at S0.
        const cutsim::CNC deliverable(program, "m4.nc", false, false, false, false);
        std::set<std::uint64_t> swept;
        for (const cutsim::CNCMove& move : deliverable.moves)
            if (move.burns)
                swept.insert(move.lineNumber);
        EXPECT_TRUE(
            std::includes(a.ruleLines.begin(), a.ruleLines.end(), swept.begin(), swept.end()))
            << "rule:" << linesText(a.ruleLines) << "\nswept:" << linesText(swept);
        EXPECT_EQ(linesText(swept), linesText(a.simulationLines));
    }
}

// At S0 the beam is on and burns nothing: libcutsim's sweep leaves the
// stock whole there, as every other reader does.
TEST(BurnRuleM4, NoReaderBurnsAtS0)
{
    const std::string program = header(100, 60, 0) +
                                "M321\nG0 Z0\nM3 S0\nG0 X10 Y10\nG1 X20 Y20 F900\nG1 X30 S0\n"
                                "S0\nG1 X40\nG1 X50 S1\nM322\n";
    const cutsim::CNC deliverable(program, "s0.nc", false, false, false, false);
    std::set<std::uint64_t> on, swept;
    for (const cutsim::CNCMove& move : deliverable.moves) {
        if (move.laserOn && move.command != "G0")
            on.insert(move.lineNumber);
        if (move.burns)
            swept.insert(move.lineNumber);
    }
    EXPECT_EQ(linesText(on), " 10 11 13 14");
    EXPECT_EQ(linesText(swept), " 14");
    const Answers a = answersOf(program, 100, 60, 0);
    EXPECT_EQ(linesText(a.ruleLines), " 14");
}

// A line the interpreter refuses stops the count with its reason: what the
// beam does after it is not known, so no later burn is counted as none.
TEST(BurnRuleM4, ARefusedLineStopsTheCountWithItsReason)
{
    const glm::AABB stock(glm::vec3(0.0f, 0.0f, -10.0f), glm::vec3(100.0f, 60.0f, 0.0f));
    const std::string opened = std::string(kOpened);
    const gcode::BurnCount whole = gcode::countBurnsBeyondSides(opened + "G1 X130\n", stock);
    EXPECT_NEAR(whole.beyond, 30.0, 1e-6);
    EXPECT_EQ(whole.stoppedAt, 0u);
    EXPECT_EQ(whole.reason, "");
    const gcode::BurnCount stopped =
        gcode::countBurnsBeyondSides(opened + "G1 X110\nG1 X1,5\nG1 X180\n", stock);
    EXPECT_NEAR(stopped.beyond, 10.0, 1e-6);
    EXPECT_EQ(stopped.stoppedAt, 8u);
    EXPECT_EQ(stopped.reason, "G-code line 8, column 6: the character ',' belongs to no word");
    EXPECT_NEAR(gcode::burnBeyondSides(opened + "G1 X110\nG1 X1,5\nG1 X180\n", stock), 10.0, 1e-6);
    // A line the interpreter refuses after its words read stops it too.
    const gcode::BurnCount arc =
        gcode::countBurnsBeyondSides(opened + "G2 X40 Y20 R1\nG1 X180\n", stock);
    EXPECT_EQ(arc.stoppedAt, 7u);
    EXPECT_EQ(arc.reason.rfind("G-code line 7: ", 0), 0u) << arc.reason;
    EXPECT_NEAR(arc.beyond, 0.0, 1e-6);
}

// A program of random moves on a random stock: feeds with and without
// their own power, S0 lines, the beam switched off and on, rapids with the
// beam on, inches, relative moves and arcs, all on a half-millimetre grid
// so that a burn is either on the stock or clearly past it, the end points
// within `margin` of the stock.
std::string generatedProgram(std::mt19937& rng, double length, double width, int originId,
                             double margin)
{
    const glm::dvec2 low = stockLow(length, width, originId);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> step(-20, 20);
    const auto along = [&](double from, double size) {
        return from - margin + 0.5 * std::floor((size + 2 * margin) * (pick(rng) / 50.0));
    };
    const auto alongX = [&] { return along(low.x, length); };
    const auto alongY = [&] { return along(low.y, width); };
    const auto to = [&] { return " X" + numberText(alongX()) + " Y" + numberText(alongY()); };
    std::string text = header(length, width, originId) + "M321\nG0 Z0\nS0\nM3\nG0" + to() + "\n";
    const int lines = 20 + pick(rng) / 2;
    for (int k = 0; k < lines; ++k) {
        const int p = pick(rng);
        if (p < 25)
            text += "G1" + to() + " S" + std::to_string(pick(rng) * 10) + " F1200\n";
        else if (p < 40)
            text += "G1" + to() + "\n";
        else if (p < 47)
            text += "S0\n";
        else if (p < 52)
            text += "S" + std::to_string(100 + pick(rng)) + "\n";
        else if (p < 57)
            text += "M5\n";
        else if (p < 65)
            text += "M3\n";
        else if (p < 72)
            text += "G0" + to() + "\n";
        else if (p < 78) {
            // A few relative feeds, then back to absolute positions.
            text += "G91\n";
            for (int r = 0; r < 3; ++r)
                text += "G1 X" + numberText(0.5 * step(rng)) + " Y" + numberText(0.5 * step(rng)) +
                        "\n";
            text += "G90\n";
        } else if (p < 83) {
            // Half-inch steps: 12.7 mm, never within a tenth of the grid.
            text += "G20\nG1 X" + numberText(0.5 * std::round(alongX() / 12.7)) + " Y" +
                    numberText(0.5 * std::round(alongY() / 12.7)) + "\nG21\n";
        } else if (p < 93) {
            // A half circle about a centre on the grid.
            const double cx = alongX(), cy = alongY();
            const double r = 0.5 * (1 + pick(rng) / 5);
            text += "G0 X" + numberText(cx - r) + " Y" + numberText(cy) + "\n" +
                    (p % 2 ? "G2" : "G3") + " X" + numberText(cx + r) + " Y" + numberText(cy) +
                    " I" + numberText(r) + " J0\n";
        } else {
            text += "G1" + to() + " S0\n";
        }
    }
    return text + "S0\nM5\nM322\n";
}

TEST(LaserOnePlacementBurnRule, SeededProgramsReadAlikeByEveryReader)
{
    int past = 0;
    int on = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> size(40, 300);
        const double length = 0.5 * size(rng), width = 0.5 * size(rng);
        const int originId = static_cast<int>(seed % 10);
        // A third of the programs keep their end points on the stock.
        const double margin = seed % 3 == 0 ? 0.0 : 20.0;
        const std::string program = generatedProgram(rng, length, width, originId, margin);
        const Answers a = answersOf(program, length, width, originId);
        expectSameLines(a);
        // The preview and the Device page measure an arc by its chords.
        EXPECT_NEAR(a.previewReach, a.exportReach, 0.05) << program;
        EXPECT_NEAR(a.deviceReach, a.exportReach, 0.05) << program;
        (a.exportReach > 0.0 ? past : on) += 1;
    }
    // The family holds programs burning past the stock and programs that
    // stay on it.
    EXPECT_GT(past, 20);
    EXPECT_GT(on, 10);
}

// Pictures as the raster writer writes them (S0.0 over the white runs, the
// power on the dark ones), placed on, across and off the stock: every
// reader burns the dark runs alone.
TEST(LaserOnePlacementBurnRule, PicturesAsTheRasterWriterWritesThem)
{
    int past = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> pixels(3, 14);
        std::uniform_int_distribution<int> coin(0, 2);
        QImage image(pixels(rng), pixels(rng), QImage::Format_RGB32);
        for (int r = 0; r < image.height(); ++r)
            for (int c = 0; c < image.width(); ++c)
                image.setPixel(c, r, coin(rng) == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        // Half-millimetre pixels, the picture's corner on that grid.
        const float pitch = 0.5f;
        const glm::vec2 size(pitch * image.width(), pitch * image.height());
        std::uniform_int_distribution<int> alongX(-30, 210), alongY(-30, 130);
        const glm::vec3 corner(0.5f * alongX(rng), 0.5f * alongY(rng), 0.0f);
        PlaneGeometry plane(corner + glm::vec3(0, size.y, 0), corner,
                            corner + glm::vec3(size.x, 0, 0),
                            corner + glm::vec3(size.x, size.y, 0));
        ContourParam param;
        param.toolType = -1;
        param.toolRadius = pitch;
        param.contourType = seed % 2 ? 2 : 3; // one way, or back and forth
        param.parallelAngle = seed % 4 < 2 ? 0.0f : 90.0f;
        param.feedRate = 1500.0f;
        param.spindleSpeed = 300.0f;
        GCodeGenerator writer;
        const std::string program =
            header(100, 60, 0) + writer.getGCode(&plane, param, image, true) + "M5\nM322\n";
        const Answers a = answersOf(program, 100, 60, 0);
        expectSameLines(a);
        EXPECT_NEAR(a.previewReach, a.exportReach, 0.02) << program;
        EXPECT_NEAR(a.deviceReach, a.exportReach, 0.02) << program;
        past += a.exportReach > 0.0 ? 1 : 0;
    }
    EXPECT_GT(past, 5);
}

} // namespace
