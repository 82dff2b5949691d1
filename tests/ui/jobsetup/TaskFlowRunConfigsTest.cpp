// The run records of the machining-task flow: the program's extent in
// each, the probe point moved to the path origin when it was given from
// the work origin, and the defaults of what a request does not set.
#include "ui/jobsetup/TaskFlowRunConfigs.h"

#include <QMetaType>

#include <gtest/gtest.h>

TEST(PanelEnableRules, ARunRecordAsksForNoPreparationByDefault)
{
    const OperationRunConfig config;
    EXPECT_FALSE(config.bZProbe);
    EXPECT_FALSE(config.bAutoLevel);
    EXPECT_FALSE(config.bScanMargin);
    EXPECT_FALSE(config.b4Axis);
    EXPECT_EQ(config.nProbeOrigin, 1);
    EXPECT_EQ(config.nLevelPointsX, 5);
    EXPECT_EQ(config.nLevelPointsY, 5);
    EXPECT_DOUBLE_EQ(config.dLevelHeight, 5.0);
    for (double value :
         {config.dXMin, config.dYMin, config.dXMax, config.dYMax, config.dProbeX, config.dProbeY})
        EXPECT_EQ(value, 0.0);

    registerOperationRunConfig();
    registerOperationRunConfig();
    EXPECT_EQ(QMetaType::type("OperationRunConfig"), qMetaTypeId<OperationRunConfig>());
}

TEST(PanelLayoutVideo, AZProbePointFromTheWorkOriginIsMovedToThePathOrigin)
{
    const ProgramExtent extent{4, 5, 40, 50};
    struct Case
    {
        int originRef;
        double expectedX, expectedY;
    };
    for (const Case& c : {Case{1, 6, 15}, Case{2, 10, 20}}) {
        SCOPED_TRACE(c.originRef);
        const OperationRunConfig probe = zProbeRunConfig(extent, false, c.originRef, 10, 20);
        EXPECT_TRUE(probe.bZProbe);
        EXPECT_FALSE(probe.bAutoLevel);
        EXPECT_FALSE(probe.bScanMargin);
        EXPECT_EQ(probe.nProbeOrigin, c.originRef);
        EXPECT_DOUBLE_EQ(probe.dProbeX, c.expectedX);
        EXPECT_DOUBLE_EQ(probe.dProbeY, c.expectedY);
        EXPECT_EQ(probe.nLevelPointsX, 5);
        EXPECT_DOUBLE_EQ(probe.dLevelHeight, 5.0);
        EXPECT_DOUBLE_EQ(probe.dXMax, 40);
        EXPECT_DOUBLE_EQ(probe.dYMax, 50);

        const OperationRunConfig level =
            autoLevelingRunConfig(extent, true, 7, 3, 12, c.originRef, 10, 20);
        EXPECT_TRUE(level.bZProbe);
        EXPECT_TRUE(level.bAutoLevel);
        EXPECT_TRUE(level.b4Axis);
        EXPECT_EQ(level.nLevelPointsX, 7);
        EXPECT_EQ(level.nLevelPointsY, 3);
        EXPECT_DOUBLE_EQ(level.dLevelHeight, 12.0);
        EXPECT_DOUBLE_EQ(level.dProbeX, c.expectedX);
        EXPECT_DOUBLE_EQ(level.dProbeY, c.expectedY);
    }
}

TEST(PanelLayoutVideo, AScanMarginBeforeAnyProgramCarriesAnEmptyExtent)
{
    const OperationRunConfig config = scanMarginRunConfig(ProgramExtent{}, false);
    EXPECT_TRUE(config.bScanMargin);
    EXPECT_FALSE(config.bZProbe);
    EXPECT_FALSE(config.bAutoLevel);
    EXPECT_EQ(config.dXMin, 0.0);
    EXPECT_EQ(config.dYMin, 0.0);
    EXPECT_EQ(config.dXMax, 0.0);
    EXPECT_EQ(config.dYMax, 0.0);
    EXPECT_EQ(config.nProbeOrigin, 1);
}
