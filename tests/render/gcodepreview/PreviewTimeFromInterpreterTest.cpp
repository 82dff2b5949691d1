// The preview's time estimate (which gives the Device page's remaining time
// when a header has none) reads its moves through the one interpreter:
// full circles along the arc, helices of P turns, drilling cycles (G82's
// dwell among them), G92, units, dwells and digits apart from their letter, against times worked
// by hand.
#include "render/gcodepreview/GcodeViewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(PreviewTimeFromInterpreter, TimesAreTheMovesAsTheMachineRunsThem)
{
    struct Case
    {
        const char* what;
        const char* program; // after "G1 X0 Y0 Z0 F600", at F600 = 10 mm/s
        double seconds;      // worked by hand; rapids at 6000 mm/min = 100 mm/s
    };
    const Case cases[] = {
        {"a full circle of radius 5 is its circumference", "G2 X0 Y0 I5 J0\n", 2 * kPi * 5 / 10},
        {"a half circle", "G3 X10 Y0 I5 J0\n", kPi * 5 / 10},
        {"a helix of three turns down 3 mm (P)", "G3 X0 Y0 Z-3 I5 J0 P3\n",
         std::hypot(3 * 2 * kPi * 5, 3.0) / 10},
        {"a full circle in the XZ plane", "G18 G2 X0 Z0 I5 K0\n", 2 * kPi * 5 / 10},
        {"a radius arc (R) of a quarter turn", "G2 X5 Y-5 R5\n", kPi * 5 / 2 / 10},
        // Rapid 10 across at Z0, down... the cycle starts at Z0 below R:
        // first up to Z5, then the hole.
        {"a drilling cycle: rapids to R, the feed down, back to R (G99)",
         "G0 Z5\nG99 G81 X10 Y0 Z-2 R1 F60\n",
         5.0 / 100 + 10.0 / 100 + 4.0 / 100 + 3.0 / 1 + 3.0 / 100},
        // G82 waits P seconds at each hole's bottom; P stays in force for
        // the cycle's next hole and is forgotten with the cycle.
        {"a dwell cycle (G82) waits P at the bottom", "G0 Z5\nG99 G82 X10 Y0 Z-2 R1 P1.5 F60\n",
         5.0 / 100 + 10.0 / 100 + 4.0 / 100 + 3.0 / 1 + 1.5 + 3.0 / 100},
        {"the next hole of G82 keeps its dwell", "G0 Z5\nG99 G82 X10 Y0 Z-2 R1 P1.5 F60\nX20\n",
         5.0 / 100 + (10.0 / 100 + 4.0 / 100 + 3.0 + 1.5 + 3.0 / 100) +
             (10.0 / 100 + 3.0 + 1.5 + 3.0 / 100)},
        {"a new G82 after G80 has no dwell until P is given",
         "G0 Z1\nG99 G82 X10 Y0 Z-2 R1 P2 F60\nG80\nG99 G82 X20 Y0 Z-2 R1\n",
         1.0 / 100 + (10.0 / 100 + 3.0 + 2.0 + 3.0 / 100) + (10.0 / 100 + 3.0 + 3.0 / 100)},
        {"G92 moves the frame: X10 after G92 X0 is 10 mm further", "G1 X10\nG92 X0\nG1 X10\n",
         1.0 + 1.0},
        {"inches: 1 inch at F10 inch/min", "G20 G1 X1 F10\n", 25.4 / (254.0 / 60)},
        {"a dwell of 2.5 s", "G4 P2.5\n", 2.5},
        {"digits apart from their letter", "G1 X 1 0\n", 1.0},
        {"nothing after M30 is timed", "G1 X10\nM30\nG1 X100\n", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Controller::GcodeViewer viewer;
        viewer.setFastMoveSpeed(6000.0f);
        viewer.prepareFromContent(std::string("G1 X0 Y0 Z0 F600\n") + c.program);
        EXPECT_NEAR(viewer.GetEstimatedTotalCuttingTime(), c.seconds, 1e-3 * c.seconds + 1e-4);
    }
}

} // namespace
