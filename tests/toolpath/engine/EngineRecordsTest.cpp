// Records shared by the toolpath engines.
#include "model/Pocket2DPath.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathVertex.h"

#include <gtest/gtest.h>

// Pins the values a fresh ContourParam, PathVertex and PathContant start with, and checks that
// copies of a ContourParam are independent of their source. The tests share no fixture and each
// builds its own records. The last one also reads PathContant::working_height, a mutable static,
// so it holds only while code that changes it puts the old value back.
TEST(EngineRecords, ContourParamDefaults)
{
    const ContourParam p;
    EXPECT_EQ(p.endDepth, 5.0f);
    EXPECT_EQ(p.stepOver, 1.0);
    EXPECT_EQ(p.safeZ, 15.0f);
    EXPECT_EQ(p.startZ, 15.0f);
    EXPECT_EQ(p.workDirection, 1);
    EXPECT_EQ(p.toolRadius, 1.0f);
    EXPECT_EQ(p.tipRadius, 1.0f);
    EXPECT_EQ(p.stepDown, 1.0f);
    EXPECT_EQ(p.feedRate, 1.0f);
    EXPECT_EQ(p.plungeFeedRate, 1.0f);
    EXPECT_EQ(p.spindleSpeed, 1000.0f);
    EXPECT_EQ(p.tabWidth, 1.0f);
    // 0.001 has no exact binary form, so the exact comparison needs the literal in float: a float
    // field would not equal the double 0.001.
    EXPECT_EQ(p.tabHeight, 0.001f);
    EXPECT_EQ(p.rampingDistance, 1.0f);
    EXPECT_EQ(p.rampAngle, 1.0f);
    EXPECT_EQ(p.rampAngle2, 1.0f);
    EXPECT_EQ(p.rampingZ, 1.0f);
    EXPECT_EQ(p.finishStepDown, 1.0f);
    EXPECT_TRUE(p.isSquareStockShape);
    EXPECT_EQ(p.passesNum, 1);
    EXPECT_EQ(p.pathAngle, -1.0);
    EXPECT_EQ(p.fluteLength, 15.0f);
    EXPECT_EQ(p.maxFeedRate, 3000.0);
    EXPECT_TRUE(p.restMachining);

    EXPECT_EQ(p.contourType, 0);
    EXPECT_EQ(p.positionOffset, 0.0f);
    EXPECT_EQ(p.startDepth, 0.0f);
    EXPECT_EQ(p.offsetDirection, 0);
    EXPECT_EQ(p.toolType, 0);
    EXPECT_EQ(p.tabsOn, 0.0f);
    EXPECT_FALSE(p.useRamping || p.helixRamp || p.coolant || p.isDrill || p.isThread ||
                 p.chamferMode);
    EXPECT_FALSE(p.enableLastLayer || p.enableStartPosition || p.isForPreview || p.spiral ||
                 p.useHelix);
    EXPECT_TRUE(p.toolId.empty() && p.toolName.empty() && p.supports.empty() &&
                p.prePaths.isEmpty());
    EXPECT_EQ(p.threadPitch, 0.0);
    EXPECT_EQ(p.retractLayerDepth, 0.0);
}

TEST(EngineRecords, ContourParamCopiesOwnTheirData)
{
    // Declared before the records that point to it, so it is destroyed after them.
    Pocket2DPath earlier;
    ContourParam source;
    source.toolName = "Flat 3";
    source.supports.push_back(support{});
    source.supports[0].idmesh = "{tab}";
    source.prePaths.append(&earlier);

    // The copy is then changed in each way that could reach shared storage: text appended, an
    // element edited in place, and both lists grown.
    ContourParam copy = source;
    copy.toolName += " copy";
    copy.supports[0].idmesh = "{other}";
    copy.supports.push_back(support{});
    copy.prePaths.append(nullptr);
    EXPECT_EQ(source.toolName, "Flat 3");
    ASSERT_EQ(source.supports.size(), 1u);
    EXPECT_EQ(source.supports[0].idmesh, "{tab}");
    EXPECT_EQ(source.prePaths.size(), 1);
    EXPECT_EQ(copy.prePaths.first(), &earlier); // borrowed, the same operation

    ContourParam assigned;
    // Assignment to an object that already exists is a different operator from the copy
    // construction above, so it is checked separately.
    assigned = source;
    EXPECT_EQ(assigned.supports[0].idmesh, "{tab}");
}

TEST(EngineRecords, VertexAndEngineValues)
{
    // Only the first four members are given; the three zeros below come from the record's own
    // defaults.
    const PathVertex vertex{1.5, -2.0, -0.5, PathVertex::kRapid};
    EXPECT_EQ(vertex.moveKind, 0xff0000);
    EXPECT_EQ(vertex.spindleAngle, 0.0);
    EXPECT_EQ(vertex.flag, 0);
    EXPECT_EQ(vertex.attribute, 0);
    EXPECT_EQ(PathVertex::kCut, 0xffff);
    EXPECT_EQ(PathVertex::kRamp, 0xffff00);

    EXPECT_EQ(PathContant::safe_height, 1.0);
    EXPECT_EQ(PathContant::working_height, 0.0);
    EXPECT_EQ(PathContant::tab_thickness, 1.0);
    EXPECT_EQ(PathContant::cengshu, 1);
}
