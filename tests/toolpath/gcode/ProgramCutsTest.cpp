// Whether an operation's written program cuts: what decides that an
// operation with no cutting move is no success.
#include "toolpath/gcode/ProgramCuts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A cut needs a feed mode and a change of position. G1 to the point where the tool already stands
// gives false, while a bare X4 gives true because the G1 on the line before is still in force.
TEST(NoCutNoSuccess, ProgramCutsOnlyWithAFeedMoveOrACycle)
{
    struct Case
    {
        const char* what;
        std::string program;
        bool cuts;
    };
    // In the last case G81 has no axis words and counts as no stroke, and G80 ends the cycle
    // before G0 X3, which is a plain rapid.
    const Case cases[] = {
        {"empty", "", false},
        {"the start marker's comment alone", ";@KSW|TOOLPATH_START|toolpath_number=2\n", false},
        {"tool change and rapids", "T1 M6\nM03 S18000\nG0 Z5\nG0 X10 Y10\nX20\n", false},
        {"a feed move to where the tool is", "G0 X1 Y2 Z3\nG1 X1 Y2 Z3 F500\n", false},
        {"a feed word without axes", "G0 X1 Y2 Z3\nG1 F500\n", false},
        {"homing and setting A", "G28\nG92.4 A0\n", false},
        {"comment holding a move", "G0 Z5\n(G1 X10 Y10)\n; G1 Z-3\n", false},
        {"a plunge", "G0 X1 Y1 Z5\nG1 Z-2 F300\n", true},
        {"feed mode in force from an earlier line", "G1 F500\nG0 Z5\nG1\nX4\n", true},
        {"run together", "G0X1Y1Z5\nG1Z-2F300\n", true},
        {"an arc", "G0 X0 Y0 Z-1\nG2 X10 Y0 I5 J0 F400\n", true},
        {"a drilling cycle", "G0 X5 Y5 Z5\nG81 X5 Y5 Z-4 R2 F200\nG80\n", true},
        {"a turn of A at feed", "G0 A0\nG1 A90 F800\n", true},
        {"a rapid after a cycle ended", "G81 F200\nG80\nG0 X3\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gcode::programCuts(c.program), c.cuts) << c.what;
}

} // namespace
