// The preview's mark of laser burns past the stock: where the header puts
// the stock, which segments are marked (over seeded jobs of outlines that
// cross the stock's sides, for every origin corner), how the drawn lines
// are split at the stock's edge, and the jobs that are never marked.
#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PastStock.h"
#include "tests/support/ProgramNumberText.h"

#include "cutsim/CNC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using brenwick::test::numberText;
using Controller::GcodeViewer;
using Controller::kPastStockColor;
using Controller::StockPlace;

namespace {

// Where the program's origin lies from the stock's front-left corner, by
// the corner the header names (the bottom side's ids 5-9 name the same).
glm::vec2 originInStock(float length, float width, int id)
{
    const glm::vec2 corners[5] = {
        {0, 0}, {length, 0}, {length / 2, width / 2}, {0, width}, {length, width}};
    return corners[id % 5];
}

std::string header(double length, double width, int originId, const std::string& stockId = "cuboid")
{
    return ";@KSW|BEGIN\n;@KSW|STOCK|id=" + stockId + "|length=" + numberText(length) +
           "|width=" + numberText(width) +
           "|height=10|diameter=0\n;@KSW|ORIGIN|id=" + std::to_string(originId) +
           "|type_name=corner|x=0|y=0|z=0\n;@KSW|TOOLPATH|number=1|tool_number=0|name=Vector\n"
           ";@KSW|END\n";
}

std::string xy(double x, double y)
{
    return " X" + numberText(x) + " Y" + numberText(y);
}

// Program numbers on the header's 0.01 mm grid.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// How far the point lies past the stock's farthest side.
float overshoot(const glm::vec3& p, const glm::vec2& low, const glm::vec2& high)
{
    return std::max({low.x - p.x, p.x - high.x, low.y - p.y, p.y - high.y});
}

// A job of laser outlines around the stock, some crossing its sides, with
// rapids, moves at S0, the laser switched off and on, and a milling
// outline past the stock at the end.
std::string generatedJob(std::mt19937& rng, double length, double width, int originId)
{
    const glm::vec2 o = originInStock(length, width, originId);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const auto around = [&](double size, double from) {
        return round2(from - 25.0 + (size + 50.0) * u(rng));
    };
    std::string text = header(length, width, originId) + "M321\nG0 Z0\nS0\nM3\n";
    const int outlines = 2 + static_cast<int>(u(rng) * 4);
    for (int k = 0; k < outlines; ++k) {
        text += "G0" + xy(around(length, -o.x), around(width, -o.y)) + "\n";
        const int corners = 2 + static_cast<int>(u(rng) * 6);
        for (int c = 0; c < corners; ++c) {
            const float pick = u(rng);
            if (pick < 0.1f)
                text += "G1" + xy(around(length, -o.x), around(width, -o.y)) + " S0\n";
            else if (pick < 0.15f)
                text += "M5\nG1" + xy(around(length, -o.x), around(width, -o.y)) + "\nM3\n";
            else
                text += "G1" + xy(around(length, -o.x), around(width, -o.y)) + " S" +
                        numberText(round2(0.05 + 0.95 * u(rng))) + " F1500\n";
        }
    }
    text += "S0\nM5\nM322\nT1 M6\nG0" + xy(-o.x - 5, -o.y - 5) + " Z5\nG1 Z-1 F600\nG1" +
            xy(length - o.x + 5, -o.y - 5) + "\nG0 Z5\n";
    return text;
}

bool burns(const cutsim::CNCMove& previous, const cutsim::CNCMove& move)
{
    return move.laserMode && move.command != "G0" && move.power > 0.0f &&
           previous.toolNumber == move.toolNumber;
}

} // namespace

// Over seeded jobs on stocks of every origin corner: the marked moves are
// exactly the burns with an end past the stock, the reach is the farthest
// end past it, and the drawn lines of each burn are split at the stock's
// edge, the pieces past it in the warning colour, the rest as before.
TEST(LaserFitsStockPreview, BurnsPastTheStockAreMarkedWhereTheyLeaveIt)
{
    int markedJobs = 0;
    for (int seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(static_cast<unsigned>(seed));
        std::uniform_real_distribution<float> size(20.0f, 200.0f);
        const double length = round2(size(rng));
        const double width = round2(size(rng));
        const int originId = seed % 10;
        GcodeViewer viewer;
        const std::string job = generatedJob(rng, length, width, originId);
        viewer.prepareFromContent(job);

        const glm::vec2 low = -originInStock(float(length), float(width), originId);
        const glm::vec2 high = low + glm::vec2(length, width);
        ASSERT_TRUE(viewer.stockPlace().has_value());
        const StockPlace& place = *viewer.stockPlace();
        EXPECT_NEAR(place.minX, low.x, 1e-4);
        EXPECT_NEAR(place.minY, low.y, 1e-4);
        EXPECT_NEAR(place.maxX, high.x, 1e-4);
        EXPECT_NEAR(place.maxY, high.y, 1e-4);

        const std::vector<cutsim::CNCMove>& moves = viewer.parsedProgram()->moves;
        std::vector<std::size_t> expected;
        float reach = 0.0f;
        std::map<std::uint64_t, std::size_t> moveOfLine;
        for (std::size_t m = 1; m < moves.size(); ++m) {
            moveOfLine[moves[m].lineNumber] = m;
            if (!burns(moves[m - 1], moves[m]))
                continue;
            const float past = std::max(overshoot(moves[m - 1].programPosition, low, high),
                                        overshoot(moves[m].programPosition, low, high));
            // On the 0.01 mm grid an end is past the stock by 0.01 at
            // most, or by 0.02 at least.
            if (past > 0.015f) {
                expected.push_back(m);
                reach = std::max(reach, past);
            }
        }
        EXPECT_EQ(viewer.pastStockMarks().moves, expected);
        EXPECT_NEAR(viewer.pastStockMarks().reach, reach, 1e-4);
        markedJobs += expected.empty() ? 0 : 1;

        // The drawn pieces of each move: marked ones lie past the stock,
        // the burns' others on it, and together they cover the segment.
        const std::vector<Controller::Vertex>& v = viewer.getPendingGeometry().vertices;
        std::map<std::size_t, float> drawnLength;
        std::set<std::size_t> markedDrawn;
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
            const glm::vec3 a(v[k].x, v[k].y, v[k].z), b(v[k + 1].x, v[k + 1].y, v[k + 1].z);
            const std::size_t m = moveOfLine.at(static_cast<std::uint64_t>(v[k].line_no));
            drawnLength[m] += glm::distance(a, b);
            const float mid = overshoot((a + b) * 0.5f, low, high);
            if (v[k].color == kPastStockColor) {
                ASSERT_EQ(v[k + 1].color, kPastStockColor);
                markedDrawn.insert(m);
                EXPECT_GT(mid, 0.0f) << "a marked piece on the stock, line " << v[k].line_no;
            } else if (burns(moves[m - 1], moves[m])) {
                EXPECT_LE(mid, 0.0102f) << "an unmarked burn past the stock, line " << v[k].line_no;
            }
        }
        EXPECT_EQ(std::vector<std::size_t>(markedDrawn.begin(), markedDrawn.end()), expected);
        for (const auto& [m, drawn] : drawnLength)
            EXPECT_NEAR(drawn,
                        glm::distance(moves[m - 1].programPosition, moves[m].programPosition), 1e-3)
                << "line " << moves[m].lineNumber;
    }
    // The family crosses the stock's sides in most jobs.
    EXPECT_GT(markedJobs, 40);
}

// Where the header gives no block to pass, or the job is not burnt where
// its moves go, nothing is marked.
TEST(LaserFitsStockPreview, JobsWithNothingToMark)
{
    const std::string burn = "M321\nM3\nG0 X0 Y0\nG1 X150 Y10 S0.5 F1500\nM5\nM322\n";
    struct Case
    {
        const char* name;
        std::string text;
        bool stockKnown;
    };
    const Case cases[] = {
        {"no header", burn, false},
        {"the header not on the first line", "G21\n" + header(100, 100, 0) + burn, false},
        {"a round bar", header(100, 100, 0, "cylinder") + burn, false},
        {"no length", header(0, 100, 0) + burn, false},
        {"a stock line after the header's end",
         ";@KSW|BEGIN\n;@KSW|END\n;@KSW|STOCK|id=cuboid|length=100|width=100\n" + burn, false},
        {"a burn that stays on the stock", header(150.01f, 100, 0) + burn, true},
        {"a burn at power 0", header(100, 100, 0) + "M321\nM3\nG1 X150 S0 F1500\nM322\n", true},
        {"the laser off", header(100, 100, 0) + "M321\nM5\nG1 X150 S0.5 F1500\nM322\n", true},
        {"a cutter past the stock", header(100, 100, 0) + "T1 M6\nG1 X150 Y10 Z-1 F600\n", true},
        {"a rotary job", header(100, 100, 0) + "M321\nM3\nG1 X150 A90 S0.5 F1500\nM322\n", true},
    };
    for (const Case& c : cases) {
        GcodeViewer viewer;
        viewer.prepareFromContent(c.text);
        EXPECT_EQ(viewer.stockPlace().has_value(), c.stockKnown) << c.name;
        EXPECT_TRUE(viewer.pastStockMarks().moves.empty()) << c.name;
        for (const Controller::Vertex& v : viewer.getPendingGeometry().vertices)
            ASSERT_NE(v.color, kPastStockColor) << c.name;
    }
}

// The bottom side's corners place the stock as the top's, and a burn
// whose end passes the stock by the header's grid alone is not marked.
TEST(LaserFitsStockPreview, CornersAndTheGrid)
{
    struct Case
    {
        int originId;
        float toX;
        float reach;
    };
    const Case cases[] = {
        {0, 115.0f, 15.0f}, {5, 115.0f, 15.0f}, {2, 65.0f, 15.0f},  {7, 65.0f, 15.0f},
        {1, 15.0f, 15.0f},  {4, 0.01f, 0.0f},   {0, 100.01f, 0.0f}, {0, 100.02f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("origin " + std::to_string(c.originId) + " to X" + numberText(c.toX));
        GcodeViewer viewer;
        viewer.prepareFromContent(header(100, 80, c.originId) + "M321\nM3\nG0" +
                                  xy(c.toX - 1, 0.0f) + "\nG1" + xy(c.toX, 0.0f) +
                                  " S0.5 F1500\nM322\n");
        EXPECT_NEAR(viewer.pastStockMarks().reach, c.reach, 1e-3);
        EXPECT_EQ(viewer.pastStockMarks().moves.size(), c.reach > 0 ? 1u : 0u);
    }
}

// The power a line leaves in force burns the moves after it that carry no S
// word of their own: a job that sets S once and then only moves is marked
// where it leaves the stock.
TEST(LaserFitsStockPreview, BurnsAtThePowerInForceAreMarked)
{
    for (const char* power : {"S800", "S0.5", "S1"}) {
        GcodeViewer viewer;
        viewer.prepareFromContent(header(100, 100, 0) + "M321\nM3\n" + power +
                                  "\nG0 X0 Y0\nG1 X150 Y10 F1500\nG1 X50 Y50\nM5\nM322\n");
        // The move out to X150 and the one back from it.
        EXPECT_EQ(viewer.pastStockMarks().moves, (std::vector<std::size_t>{1, 2})) << power;
        EXPECT_NEAR(viewer.pastStockMarks().reach, 50.0f, 1e-3) << power;
    }
}
