// The audit's measure of material left standing where a chosen cutter
// reaches, on parts and programs made by hand: a 40 x 40 block whose part
// top lies 5 mm under the stock's top, with or without a slot in it, faced
// or not by a 6 mm flat end. What stands over the part counts only where
// the cutter fits: a slot narrower than the cutter is no place it reaches.
#include "tests/audit/ReachableStanding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// An upward face from (x0, y0) to (x1, y1) at height z, two triangles.
void face(std::vector<glm::vec3>& out, float x0, float y0, float x1, float y1, float z)
{
    const glm::vec3 a(x0, y0, z), b(x1, y0, z), c(x1, y1, z), d(x0, y1, z);
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The part's top at -5, with a slot along X of `slot` mm across the middle
// down to -9 (none when 0).
std::vector<glm::vec3> partWithSlot(float slot)
{
    std::vector<glm::vec3> part;
    if (slot <= 0.0f) {
        face(part, 0, 0, 40, 40, -5);
        return part;
    }
    const float y0 = 20.0f - slot / 2.0f, y1 = 20.0f + slot / 2.0f;
    face(part, 0, 0, 40, y0, -5);
    face(part, 0, y1, 40, 40, -5);
    face(part, 0, y0, 40, y1, -9);
    return part;
}

std::string program(bool faced)
{
    std::string text = ";@KSW|BEGIN\n"
                       ";@KSW|TOOL|number=1|id=|name=Flat 6|type=Flat End|handlediameter=6|"
                       "sticklength=20|shoulderlength=0|flutelength=15|diameter=6|tipdiameter=0|"
                       "cornerradius=0|angle=0|halfAngle=0\n"
                       ";@KSW|END\nG90 G21\nT1 M6\nG0 Z5\nG0 X-4 Y-4\n";
    if (!faced)
        return text + "G0 X50 Y50\n";
    text += "G1 Z-5 F300\n";
    bool right = true;
    for (int y = -4; y <= 44; y += 2) {
        text += "G1 Y" + std::to_string(y) + " F1000\n";
        text += right ? "G1 X44\n" : "G1 X-4\n";
        right = !right;
    }
    return text + "G0 Z5\n";
}

TEST(ReachableStanding, MaterialCountsOnlyWhereACutterFits)
{
    audit::StockRecord stock;
    stock.length = stock.width = 40.0;
    stock.height = 10.0;
    stock.low[2] = -10.0;
    stock.high[0] = stock.high[1] = 40.0;
    struct Case
    {
        const char* what;
        float slot;
        bool faced;
        double standing;
    };
    const std::vector<Case> cases = {
        {"nothing cut", 0.0f, false, 5.0},
        {"faced down to the part", 0.0f, true, 0.0},
        {"a slot narrower than the cutter, faced round it", 2.0f, true, 0.0},
        {"a slot wider than the cutter, never entered", 8.0f, true, 4.0},
        {"nothing cut over a slot wider than the cutter", 8.0f, false, 9.0},
    };
    for (const Case& c : cases) {
        const audit::ProgramRecord job = audit::readProgram(program(c.faced));
        ASSERT_EQ(job.cutters.size(), 1u) << c.what;
        const audit::ReachableStanding found =
            audit::standingWhereCuttersReach(partWithSlot(c.slot), job, stock, 0.0);
        // The material model's cells are at most half a millimetre.
        EXPECT_NEAR(found.height, c.standing, 0.1) << c.what;
        if (c.standing > 0.0) {
            EXPECT_GT(found.cells, 0) << c.what;
        }
        if (c.slot > 6.0f && c.faced) {
            EXPECT_NEAR(found.y, 20.0, c.slot / 2.0) << c.what << ": in the slot";
        }
    }
    // An allowance the job leaves is not standing material.
    const audit::ReachableStanding left = audit::standingWhereCuttersReach(
        partWithSlot(0.0f), audit::readProgram(program(false)), stock, 5.0);
    EXPECT_NEAR(left.height, 0.0, 0.1);
    // A bar is not measured.
    audit::StockRecord bar = stock;
    bar.bar = true;
    EXPECT_TRUE(std::isnan(audit::standingWhereCuttersReach(
                               partWithSlot(0.0f), audit::readProgram(program(true)), bar, 0.0)
                               .height));
}

} // namespace
