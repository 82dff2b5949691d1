// The direct-run summary's lines from the job's record of choices.
#include "ui/jobsetup/DirectRunSummaryText.h"
#include "ui/jobsetup/MachiningTaskConfig.h"

#include <gtest/gtest.h>

// Anchor indexes 1, 2 and 4 have their own names; 3 and 9 fall back to Anchor1.
TEST(RunFlowControls, TheDirectRunSummarySaysTheOriginTheGridAndTheProbePoint)
{
    MachiningTaskConfig config;
    struct OriginCase
    {
        int anchor;
        const char* text;
    };
    const OriginCase origins[] = {
        {1, "(12.346, -7.500) from Anchor1"}, {2, "(12.346, -7.500) from Anchor2"},
        {3, "(12.346, -7.500) from Anchor1"}, {4, "(12.346, -7.500) from Headstock"},
        {9, "(12.346, -7.500) from Anchor1"},
    };
    // Origin offsets are written with three decimals, so 12.3456 rounds to 12.346 and -7.5 is
    // padded to -7.500.
    config.workOriginOffsetX = 12.3456;
    config.workOriginOffsetY = -7.5;
    for (const OriginCase& c : origins) {
        config.workOriginAnchorIndex = c.anchor;
        EXPECT_EQ(directRunSummaryText(config).origin, c.text) << c.anchor;
    }

    config.levelingNx = 7;
    config.levelingNy = 3;
    config.clearanceHeight = 12;
    EXPECT_EQ(directRunSummaryText(config).leveling, "X Points:7 Y Points: 3 Height: 12");

    // Probe offsets take two decimals, so 20 reads 20.00.
    config.zProbeOffsetX = 1.5;
    config.zProbeOffsetY = 20;
    config.zProbeOriginRef = 1;
    EXPECT_EQ(directRunSummaryText(config).zProbe, "(1.50, 20.00) from Work Origin");
    config.zProbeOriginRef = 2;
    EXPECT_EQ(directRunSummaryText(config).zProbe, "(1.50, 20.00) from Path Origin");
    // The offsets and the reference are still set here, but a four-axis job's probe point does not
    // depend on them and the text drops them.
    config.is4Axis = true;
    EXPECT_EQ(directRunSummaryText(config).zProbe, "Fixed Pos");
}
