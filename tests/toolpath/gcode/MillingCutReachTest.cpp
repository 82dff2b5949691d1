// How far a milling program cuts past its stock's sides: the export asks
// before it writes a job whose cutter leaves the stock below its top, as it
// asks of a laser's burns. Hand-written programs state the rules: only
// feeds, arcs and drilling strokes below the top count, a move that dips
// below the top is measured from where it crosses it, and the moves are
// placed as the interpreter places them.
#include "toolpath/gcode/ProgramBurns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 100 x 60 x 10 stock with its top-left-front corner at the origin.
const glm::AABB kBlock(glm::vec3(0.0f, 0.0f, -10.0f), glm::vec3(100.0f, 60.0f, 0.0f));

TEST(MillingCutReach, WhatCutsAndWhatOnlyTravels)
{
    struct Case
    {
        const char* what;
        std::string program;
        double beyond;
    };
    const std::string start = "T1 M6\nS12000 M3\nG0 Z5\n";
    const std::vector<Case> cases = {
        {"a cut on the stock", start + "G0 X10 Y10\nG1 Z-2 F300\nG1 X90 Y50 F900\n", 0.0},
        {"a cut past its right side", start + "G0 X10 Y10\nG1 Z-2 F300\nG1 X131.6 F900\n", 31.6},
        {"a cut past its front", start + "G0 X10 Y10\nG1 Z-1 F300\nG1 Y-4 F900\n", 4.0},
        {"a rapid past it", start + "G0 X-40 Y10\nG0 X10\nG1 Z-2 F300\n", 0.0},
        {"a feed past it above the top", start + "G0 X10 Y10\nG1 X150 F900\n", 0.0},
        {"a plunge beside the stock", start + "G0 X-8 Y10\nG1 Z-3 F300\n", 8.0},
        {"a ramp down from outside, measured from the top",
         start + "G0 X-10 Y10 Z1\nG1 X-2 Z-1 F300\n", 6.0},
        {"relative moves", start + "G0 X90 Y10\nG1 Z-1 F300\nG91\nG1 X8 F900\nG1 X8\n", 6.0},
        {"inches", start + "G20\nG0 X1 Y1\nG1 Z-0.1 F10\nG1 X4.5 F30\n", 14.3},
        {"a half circle bulging past the back",
         start + "G0 X40 Y55\nG1 Z-1 F300\nG17 G2 X60 Y55 I10 J0 F900\n", 5.0},
        {"a drilling cycle beside it", start + "G0 X105 Y30\nG81 Z-4 R2 F200\nG80\n", 5.0},
        {"a refused line cuts nothing", start + "G0 X10 Y10\nG1 Z-1 F300\nG1 X150 F900 Q\n", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(gcode::cutBeyondSides(c.program, kBlock), c.beyond, 1e-3) << c.what << "\n"
                                                                              << c.program;
    EXPECT_EQ(gcode::cutBeyondSides(start + "G1 X500 Z-1\n", glm::AABB()), 0.0)
        << "no stock, no measure";
}

} // namespace
