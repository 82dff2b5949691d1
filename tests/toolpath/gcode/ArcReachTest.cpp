// How far an arc reaches past the stock's sides: the farthest point of the
// circle it passes, not of points stepped along it. A step of a degree on
// a radius of a metre falls short of the circle's extreme by up to 0.04
// mm; below the top a milling arc is measured from where it crosses it,
// also when Z goes round the circle (G18, G19).
#include "toolpath/gcode/ProgramBurns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 100 x 60 x 10 stock with its top-left-front corner at the origin.
const glm::AABB kArcBlock(glm::vec3(0.0f, 0.0f, -10.0f), glm::vec3(100.0f, 60.0f, 0.0f));

struct ArcCase
{
    const char* what;
    const char* start; // where the arc starts, "X.. Y.. Z.."
    const char* arc;   // the arc line
    double cut;        // how far a mill cuts past the sides (below the top)
    double burn;       // how far a beam burns past them (at any height)
};

// The expected reaches are the circles' own extremes, worked from the
// centres and radii the lines give: 59.5 - 1000 + hypot(50, 1000) - 60,
// and so on.
const std::vector<ArcCase> kArcCases = {
    {"a metre's radius bulging past the back", "X0 Y59.5 Z-1", "G17 G2 X80 Y60.2997 I50 J-1000",
     0.749219725, 0.749219725},
    {"a metre's radius bulging past the right side", "X100 Y5 Z-1",
     "G17 G3 X100.0705 Y52 I-1000 J25", 0.312451187, 0.312451187},
    {"a metre's radius bulging past the front", "X10 Y0.2 Z-1", "G17 G3 X70 Y-0.5496 I40 J800",
     0.799375780, 0.799375780},
    {"a half circle past the left side", "X5 Y38 Z-1", "G17 G3 X5 Y22 I0 J-8", 3.0, 3.0},
    {"a whole circle", "X85 Y30 Z-1", "G17 G2 X85 Y30 I10 J0", 5.0, 5.0},
    {"a half circle in XZ past the right side", "X100 Y30 Z-8", "G18 G2 X100 Z-2 I0 K3", 3.0, 3.0},
    {"an arc in XZ whose extreme lies above the top", "X100 Y30 Z-3", "G18 G2 X105 Z2 I0 K5",
     4.582575695, 5.0},
    {"an arc in YZ whose extreme lies above the top", "X50 Y58 Z-3", "G19 G3 Y62 Z1 J0 K4",
     1.872983346, 2.0},
    {"a helix rising through the top before its extreme", "X100 Y35 Z-1",
     "G17 G2 X100 Y25 Z3 I0 J-5", 3.535533906, 5.0},
};

TEST(ArcReach, TheFarthestPointOfTheCircleItPasses)
{
    for (const ArcCase& c : kArcCases) {
        const std::string milling = std::string("T1 M6\nS12000 M3\nG0 Z5\nG0 ") + c.start +
                                    "\nG1 F300\n" + c.arc + " F900\n";
        EXPECT_NEAR(gcode::cutBeyondSides(milling, kArcBlock), c.cut, 1e-6) << c.what << "\n"
                                                                            << milling;
        const std::string laser =
            std::string("M321\nG0 Z0\nS0\nM3\nG0 ") + c.start + "\n" + c.arc + " S500 F900\n";
        EXPECT_NEAR(gcode::burnBeyondSides(laser, kArcBlock), c.burn, 1e-6) << c.what << "\n"
                                                                            << laser;
    }
}

} // namespace
