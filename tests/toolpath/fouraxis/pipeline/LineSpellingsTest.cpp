// The pipeline's three readers of its stage programs (the display, the
// engagement check, the combined program) read a line by what it does, not
// by how it is spelt: each spelling moves the tool alike in all three, the
// motion in force carried from the line before.
#include "toolpath/fouraxis/contours/PipelineMessages.h"
#include "toolpath/fouraxis/pipeline/CombineGCode.h"
#include "toolpath/fouraxis/pipeline/ProgramDisplay.h"
#include "toolpath/fouraxis/pipeline/StageEngagement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace FourAxisPipeline;

namespace {

enum class Move { None, Rapid, Feed };

struct Spelling
{
    const char* line;
    const char* before; // a line ahead of it, whose motion stays in force
    Move move;
    double endX; // where the tool stands after the line
    // The combined program rewrites its lines by their words, which our
    // writers set apart by blanks: packed words are refused there by name.
    bool packed = false;
};

// The tool starts at X -5, off the end of a bar of radius 10 from X 0 to
// 20, at a tip radius of 8; every program ends with a short feed sideways
// where the spelling left the tool.
const char* kOpening = "G0 X-5 Y0 Z8 A0\n";
const char* kProbe = "G1 Y0.5\n";
constexpr double kStart = -5.0;

const Spelling kSpellings[] = {
    {"G0 X12", "", Move::Rapid, 12.0},
    {"G00X12", "", Move::Rapid, 12.0, true},
    {"G1 X5 F800", "", Move::Feed, 5.0},
    {"G1X5", "", Move::Feed, 5.0, true},
    {"X5", "G1 X2 F800", Move::Feed, 5.0},
    {"X12", "G0 X2", Move::Rapid, 12.0},
    {"g1 x5", "", Move::None, kStart}, // lower case is no word of our writers
    {"(G1 X5)", "", Move::None, kStart},
    {"; G1 X5", "", Move::None, kStart},
    {"G28", "", Move::None, kStart},
    {"G28 X5", "", Move::None, kStart}, // a set-up, as the header time reads it
    {"T2 M6", "", Move::None, kStart},
};

std::string programOf(const Spelling& s)
{
    std::string text = kOpening;
    if (*s.before != '\0')
        text += std::string(s.before) + "\n";
    return text + s.line + "\n" + kProbe;
}

ToolGeometry flatEnd()
{
    return {0, 1, 4.0, 4.0, 30.0, 30.0, 0.0};
}

TEST(StageLineSpellings, TheDisplayDrawsEachSpellingAsTheMoveItIs)
{
    for (const Spelling& s : kSpellings) {
        GenerateResult result;
        AppendDisplayLines("T1 M6\n" + programOf(s), glm::mat4(1.0f), {1, 2, 3}, result);
        const std::size_t before = *s.before != '\0' ? 1 : 0;
        const std::size_t moves = 2 + before + (s.move != Move::None ? 1 : 0);
        EXPECT_EQ(result.moveCount, moves) << s.line;
        if (std::string(s.line).rfind('T', 0) == 0) {
            EXPECT_TRUE(result.toolpathLines.empty()) << "no line across a tool change";
            continue;
        }
        ASSERT_EQ(result.toolpathLines.size(), moves - 1) << s.line;
        EXPECT_FLOAT_EQ(result.toolpathLines.back().start.x, float(s.endX)) << s.line;
        if (s.move != Move::None) {
            EXPECT_EQ(result.toolpathLines[moves - 3].rapid, s.move == Move::Rapid) << s.line;
        }
    }
}

TEST(StageLineSpellings, TheEngagementCheckCutsWhereEachSpellingFeeds)
{
    // Points of the bar 1 mm above the tip's path, at X.
    const auto standingAt = [](const StandingStockGrid& stock, double x) {
        return stock.standingAt({0.0, 9.0, x});
    };
    for (const Spelling& s : kSpellings) {
        StandingStockGrid stock(10.0, 0.0, 20.0, 0.25);
        const std::size_t whole = stock.standing();
        PlayStage(stock, programOf(s), flatEnd(), HUGE_VAL);
        if (s.move == Move::None) {
            EXPECT_EQ(stock.standing(), whole) << s.line;
            continue;
        }
        // The feed sideways cuts where the line left the tool, and a feed
        // from the start cuts all the way there.
        EXPECT_FALSE(standingAt(stock, s.endX)) << s.line;
        EXPECT_TRUE(standingAt(stock, s.endX + 3.5)) << s.line;
        EXPECT_EQ(standingAt(stock, 1.0), s.move == Move::Rapid) << s.line;
    }
}

TEST(StageLineSpellings, TheCombinedProgramStandsTheToolWhereEachSpellingLeavesIt)
{
    for (const Spelling& s : kSpellings) {
        std::vector<MachineAxes> from;
        GCodeSafety safety;
        safety.safeHeight = 15.0;
        safety.transitionCheck = [&from](int, const MachineAxes& at, const MachineAxes&) {
            from.push_back(at);
            return true;
        };
        const std::string program = programOf(s);
        if (s.packed) {
            try {
                CombineGCode({{"S", program, 1}}, safety);
                ADD_FAILURE() << s.line << " combined";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(),
                          std::string(FourAxisContours::messages::kInvalidCoordinate) + s.line);
            }
            continue;
        }
        const std::string combined = CombineGCode({{"S", program, 1}}, safety);
        // The stage-end retract goes from where the tool stands.
        ASSERT_EQ(from.size(), 1u) << s.line;
        EXPECT_EQ(from[0], (MachineAxes{s.endX, 0.5, 8.0, 0.0})) << s.line;
        const bool toolChange = std::string(s.line).rfind('T', 0) == 0;
        EXPECT_EQ(combined.find(std::string("\n") + s.line + "\n") != std::string::npos,
                  !toolChange)
            << s.line;
    }
}

} // namespace
