/*
 * Checks how separate stage programs are joined into one, by comparing the text CombineGCode
 * returns, or the message it throws, with literals. Most tests pass a safety object whose check
 * logs its calls, so they see both the moves written and the moves put to the check, with the tool
 * used for each. That check writes into a vector owned by the test, which must outlive the safety
 * object and its copies. The last test instead runs the check that BindTransitionCheck builds from
 * the safety data.
 */
#include "toolpath/fouraxis/contours/PipelineMessages.h"
#include "toolpath/fouraxis/pipeline/CombineGCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace FourAxisPipeline;
using namespace FourAxisContours;

namespace {

struct Recorded
{
    int tool;
    MachineAxes from, to;
};

// A safety whose check records every call and answers `answer`.
GCodeSafety recordingSafety(std::vector<Recorded>& calls, double height = 15.000001,
                            bool answer = true)
{
    // The default height of 15.000001 has more than five decimals on purpose: the program writes
    // Z15.00001, so the height is rounded up and the written move never lies below it.
    GCodeSafety safety;
    safety.safeHeight = height;
    // `calls` is captured by reference and `answer` by value, so copies of this safety log into
    // the same vector.
    safety.transitionCheck = [&calls, answer](int tool, const MachineAxes& from,
                                              const MachineAxes& to) {
        calls.push_back({tool, from, to});
        return answer;
    };
    return safety;
}

// The setup lines, the tool change and M30 are here because the combination must take them out or
// move them: G21, G90, G94 and M30 appear once in the whole program. The A moves of 170 and then
// 180 degrees stay within the half turn a block may make.
const char* kRoughing = ";@KSW|TOOL|number=1|id=four_axis_cylindrical|name=rough\n"
                        "G21\nG90\nG94\nT1 M6\n"
                        "G0 X0.00000 Y0.00000 Z20.00000 A0.00000\n"
                        "G1 X1.50000 Y0 Z9.00000 A170.00000 F800\n"
                        "G1 A350.00000\n"
                        "M30\n";

// Spindle and coolant start before the tool change here, and both tool numbers say 1 although the
// section is given tool 3. The double space in the last move is kept while its number is
// shortened.
const char* kFinishing = "S12000 M3\nM8\n"
                         ";@KSW|TOOL|number=1|name=finish\n"
                         "T1 M6\n"
                         "G0 X2.00000 Y1.00000 Z12.00000 A5.00000\n"
                         "G1 X2.50000 A10.00000 F500\n"
                         "G1  X3.000\n";

// An empty result means the program was accepted, so a test can expect "" for input that must
// pass.
std::string errorOf(const std::vector<GCodeTextSection>& sections, const GCodeSafety& safety)
{
    try {
        CombineGCode(sections, safety);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Z20 lies above the default handoff height, so a section made only of this rapid ends without a
// retract move and without a check.
std::string opening(const std::string& a)
{
    return "G0 X0 Y0 Z20 A" + a + "\n";
}

} // namespace

TEST(CombinedProgram, TwoSectionsWithAHandoff)
{
    std::vector<Recorded> calls;
    const std::string program = CombineGCode(
        {{"ROUGHING", kRoughing, 1}, {"FINISHING", kFinishing, 3}}, recordingSafety(calls));
    // The shift comes from the last angle, 350, and the next start, 5: (350 - 5) / 360 is 0.96,
    // which rounds to one turn. All later A words of the section move with it, so 5 becomes 365
    // and 10 becomes 370.
    EXPECT_EQ(program, "; Combined rough / rest / finish four-axis program\n"
                       "G21\nG90\nG94\n"
                       "\n"
                       ";@KSW|TOOLPATH|number=1|tool_number=1|name=ROUGHING\n"
                       "; ===== BEGIN ROUGHING =====\n"
                       ";@KSW|TOOLPATH_START|toolpath_number=1\n"
                       "T1 M6\n"
                       ";@KSW|TOOL|number=1|id=four_axis_cylindrical|name=rough\n"
                       "G0 X0 Y0 Z20 A0\n"
                       "G1 X1.5 Y0 Z9 A170 F800\n"
                       "G1 A350\n"
                       "; Stage-end safety retract before tool change/end\n"
                       "G0 Z15.00001\n"
                       "M5\nM9\n"
                       "; ===== END ROUGHING =====\n"
                       "\n"
                       ";@KSW|TOOLPATH|number=2|tool_number=3|name=FINISHING\n"
                       "; ===== BEGIN FINISHING =====\n"
                       ";@KSW|TOOLPATH_START|toolpath_number=2\n"
                       "T3 M6\n"
                       "S12000 M3\nM8\n"
                       ";@KSW|TOOL|number=3|name=finish\n"
                       "; Safe tool handoff; A shift degrees: 360\n"
                       "G0 X1.5 Y0 Z15.00001 A350\n"
                       "G0 A365\n"
                       "G0 X2 Y1\n"
                       "G0 Z12\n"
                       "G1 X2.5 A370 F500\n"
                       "G1  X3\n"
                       "; Stage-end safety retract before tool change/end\n"
                       "G0 Z15.00001\n"
                       "M5\nM9\n"
                       "; ===== END FINISHING =====\n"
                       "M30\n");
    // the first stage's retract with its own tool, the handoff with the new one
    std::vector<int> tools;
    for (const Recorded& c : calls)
        tools.push_back(c.tool);
    // Call 0 is the roughing retract from Z9. Calls 1 to 4 are the handoff: standing still,
    // turning, crossing in X and Y, then plunging. Call 5 is the finishing retract from Z12.
    EXPECT_EQ(tools, (std::vector<int>{1, 3, 3, 3, 3, 3}));
    // The first handoff check has equal ends: the new tool is tested at the place where the old
    // one stopped, before it moves at all.
    EXPECT_EQ(calls[1].from, (MachineAxes{1.5, 0, 15.00001, 350}));
    EXPECT_EQ(calls[1].to, (MachineAxes{1.5, 0, 15.00001, 350}));
    // The plunge is checked at the shifted angle, 365, not at the 5 written in the stage's own
    // program.
    EXPECT_EQ(calls[4].to, (MachineAxes{2, 1, 12, 365}));
}

TEST(CombinedProgram, OneSectionAndItsRetract)
{
    std::vector<Recorded> calls;
    const std::string program =
        CombineGCode({{"ROUGHING", "G0 X1 Y2 Z30 A0\nG1 Z25\n", 2}}, recordingSafety(calls));
    EXPECT_EQ(program, "; Combined rough / rest / finish four-axis program\nG21\nG90\nG94\n\n"
                       ";@KSW|TOOLPATH|number=1|tool_number=2|name=ROUGHING\n"
                       "; ===== BEGIN ROUGHING =====\n"
                       ";@KSW|TOOLPATH_START|toolpath_number=1\nT2 M6\n"
                       "G0 X1 Y2 Z30 A0\nG1 Z25\n"
                       "; Stage-end safety retract before tool change/end\n"
                       "M5\nM9\n; ===== END ROUGHING =====\nM30\n");
    EXPECT_TRUE(calls.empty()); // already above the handoff height: no move, no check
    // The handoff block belongs between two sections, so a single section has none.
    EXPECT_EQ(program.find("handoff"), std::string::npos);
}

// The shift is the number of whole turns nearest to (end - start) / 360. For an end of -10 and a
// start of 170 that is -180 / 360 = -0.5, taken as -1, so the start is written as 170 - 360 =
// -190.
TEST(CombinedProgram, ShiftsByWholeTurns)
{
    struct Case
    {
        std::string endA, startA;
        const char* comment;
        const char* firstMove;
    } cases[] = {
        {"350", "5", "A shift degrees: 360", "G0 A365\n"},
        {"-10", "170", "A shift degrees: -360", "G0 A-190\n"}, // -0.5 turns rounds away from zero
        {"10", "5", "A shift degrees: 0", "G0 A5\n"},
    };
    for (const Case& c : cases) {
        std::vector<Recorded> calls;
        const std::string program =
            CombineGCode({{"A", "G0 X0 Y0 Z20 A" + c.endA + "\n", 1}, {"B", opening(c.startA), 1}},
                         recordingSafety(calls));
        EXPECT_NE(program.find(c.comment), std::string::npos) << c.startA;
        EXPECT_NE(program.find(c.firstMove), std::string::npos) << program;
    }
}

TEST(CombinedProgram, MalformedProgramsAreRefused)
{
    // An empty message marks text that must be accepted. A refused coordinate is reported with its
    // whole word, so X1Y2 without a space is one bad word and not two good ones.
    struct Case
    {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"a first G1", "G1 X0 Y0 Z20 A0\n", messages::kFirstMotionNotFullRapid},
        {"a first G0 without A", "G0 X0 Y0 Z20\n", messages::kFirstMotionNotFullRapid},
        {"X1.2.3", opening("0") + "G1 X1.2.3\n",
         std::string(messages::kInvalidCoordinate) + "X1.2.3"},
        {"Xabc", opening("0") + "G1 Xabc\n", std::string(messages::kInvalidCoordinate) + "Xabc"},
        {"Xinf", opening("0") + "G1 Xinf\n", std::string(messages::kInvalidCoordinate) + "Xinf"},
        {"a lone X", opening("0") + "G1 X Y1\n", std::string(messages::kInvalidCoordinate) + "X"},
        {"a turn beyond 180°", opening("0") + "G1 A180.00002\n", messages::kBlockTurnsTooFar},
        {"a turn of 180° is kept", opening("0") + "G1 A180\n", ""},
        {"words after a comment are not read", opening("0") + "G1 X1 ; Xabc\n", ""},
        {"nor inside parentheses", opening("0") + "G1 X1 (Xabc)\n", ""},
        {"words run together", opening("0") + "G1 X1Y2\n",
         std::string(messages::kInvalidCoordinate) + "X1Y2"},
        {"an out-of-range number", opening("0") + "G1 Z1e999\n",
         std::string(messages::kInvalidCoordinate) + "Z1e999"},
    };
    for (const Case& c : cases) {
        std::vector<Recorded> calls;
        // The sections end at or above Z20 in the accepted cases, so no check takes part and the
        // result depends on the text alone.
        EXPECT_EQ(errorOf({{"S", c.text, 1}}, recordingSafety(calls)), c.message) << c.name;
    }
}

TEST(CombinedProgram, ArgumentsAndRefusedHandoffs)
{
    std::vector<Recorded> calls;
    const GCodeSafety good = recordingSafety(calls);
    GCodeSafety noCheck = good;
    noCheck.transitionCheck = nullptr;
    GCodeSafety zero = good, notANumber = good;
    zero.safeHeight = 0.0;
    // NaN needs its own case because every ordered comparison with it is false: a test for `height
    // <= 0` alone would let it through.
    notANumber.safeHeight = std::numeric_limits<double>::quiet_NaN();
    const std::vector<GCodeTextSection> one{{"S", opening("0"), 1}};
    EXPECT_EQ(errorOf(one, noCheck), messages::kCombineNeedsSafety);
    EXPECT_EQ(errorOf(one, zero), messages::kCombineNeedsSafety);
    EXPECT_EQ(errorOf(one, notANumber), messages::kCombineNeedsSafety);
    EXPECT_EQ(errorOf({}, good), messages::kCombineNeedsSection);
    // The zero stands in the second section, behind a valid first one, so looking at the first
    // tool number alone is not enough.
    EXPECT_EQ(errorOf({{"S", opening("0"), 1}, {"T", opening("0"), 0}}, good),
              messages::kToolNumberNotPositive);

    std::vector<Recorded> refused;
    // Section A ends at Z5, below the height of 15, so its retract has to be checked and the
    // refusal comes before any handoff.
    EXPECT_EQ(errorOf({{"A", "G0 X0 Y0 Z5 A0\n", 1}, {"B", opening("0"), 2}},
                      recordingSafety(refused, 15.0, false)),
              messages::kHandoffRefused);
    EXPECT_EQ(refused.size(), 1u); // the first retract already ends it
}

TEST(CombinedProgram, ToolLinesRenumberedAndNumbersCompacted)
{
    std::vector<Recorded> calls;
    const std::string program =
        CombineGCode({{"S", ";@KSW|TOOL|number=1|id=x|name=a number=4\n" + opening("0"), 7}},
                     recordingSafety(calls));
    // Only the number field of the TOOL line takes the section's tool; the same words inside the
    // name, "number=4", stay as they are.
    EXPECT_NE(program.find(";@KSW|TOOL|number=7|id=x|name=a number=4\n"), std::string::npos);

    // Trailing zeros and a bare decimal point go, and a zero loses its sign, but an explicit plus
    // stays. Numbers in comments are left alone, both after a semicolon and in parentheses.
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"G1 X1.50000", "G1 X1.5"},
        {"G1 Z2.00000", "G1 Z2"},
        {"G1 A-0.00000", "G1 A0"}, // a zero has no sign
        {"G1 X.000", "G1 X0"},
        {"G1 X-.0", "G1 X0"},
        {"G1 F800", "G1 F800"},
        {"S12000 M3", "S12000 M3"},
        {"G1 X1.0 (X2.50)", "G1 X1 (X2.50)"},
        {"; X1.500", "; X1.500"},
        {"G2 I+0.250 J10.", "G2 I+0.25 J10"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompactGCodeNumbers(c.in), c.out) << c.in;
}

TEST(CombinedProgram, TransitionCheckFromTheSafetyData)
{
    GCodeSafety safety;
    safety.safeHeight = 10.0;
    safety.toolNumbers = {1, 2, 3};
    BindTransitionCheck(safety);
    ASSERT_TRUE(safety.transitionCheck);
    // `high` stands exactly at the safe height, which still counts as clear. Such moves pass
    // without looking up the tool, so even the unknown tool 9 is accepted.
    const MachineAxes high{0, 0, 10, 0}, higher{5, 0, 12, 90}, low{0, 0, 2, 0};
    EXPECT_TRUE(safety.transitionCheck(9, high, higher)); // above the safe height: clear
    EXPECT_FALSE(safety.transitionCheck(9, high, low));   // no stage has tool 9
    // Tool 2 is known, but the safety holds no mesh here. A low move that cannot be proved clear
    // is refused.
    EXPECT_FALSE(safety.transitionCheck(2, high, low));   // no model to prove it
}
