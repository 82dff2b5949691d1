// The board's holes go through it: the two-sided board of the fixture on
// its 1.6 mm laminate, generated as the Design page runs it, its 0.8 mm
// holes (drilled from the Top with the pins) milled by the 0.6 mm corn bit and its 1 mm hole
// drilled by the 1 mm twist drill (118° point). A flat cutter ends 0.1 mm below the board, a twist
// drill further by its point (0.30 mm for 1 mm), so that its full diameter leaves the board; the
// dowel pins keep their own depth. A hole deeper than the cutter's 8 mm flute is refused with what
// the user can do, as the other drilling operations refuse it.

#include "tests/pcb/PcbBoardJobFixture.h"

#include <cmath>

namespace {

class PcbThroughHoles : public PcbBoardJobFixture
{
protected:
    // The processes by hand, the 1 mm holes on the twist drill of their
    // size.
    void arrange()
    {
        ASSERT_NO_FATAL_FAILURE(importAndAlignBoard());
        ASSERT_NO_FATAL_FAILURE(arrangeProcessesByHand());
        bool drilled = false;
        for (PCBDrillGroupInfo& group : pcb().drillGroups)
            if (group.executionSide == Side::Top && group.nominalToolDiameterMm == 1.0) {
                group.toolId = PcbCutterLibrary::drillId(1.0);
                drilled = true;
            }
        ASSERT_TRUE(drilled);
    }
    std::vector<std::string> generationRefusal()
    {
        PCBToolpathGeneration generation;
        QString error;
        EXPECT_FALSE(generation.canGenerate(scene(), &error, nullptr, nullptr));
        return {error.toStdString()};
    }
};

} // namespace

TEST_F(PcbThroughHoles, HolesLeaveTheBoardByTheirCuttersPoint)
{
    ASSERT_NO_FATAL_FAILURE(arrange());
    ASSERT_NO_FATAL_FAILURE(generate());
    Coordinates* bottom = project().lstCoordinate.value(1);
    ASSERT_NE(bottom, nullptr);
    ASSERT_EQ(top->getPath().size(), 6);
    ASSERT_EQ(bottom->getPath().size(), 2);
    const double point = 0.5 / std::tan(59.0 * 3.14159265358979 / 180.0);
    // The job gives hundredths.
    EXPECT_NEAR(deepest(jobOf(top->getPath()[3], 0)), -(1.6 + 0.1), 0.006);
    const std::vector<Move> drilled = jobOf(top->getPath()[4], 0);
    expectPlungesAt(drilled, {{30, 35}});
    EXPECT_NEAR(deepest(drilled), -(1.6 + point + 0.1), 0.006);
    // The dowel pins keep their depth; the outline breaks through as a
    // flat cutter's hole does.
    EXPECT_NEAR(deepest(jobOf(top->getPath()[5], 0)), -8.0, 1e-6);
    EXPECT_NEAR(deepest(jobOf(bottom->getPath()[1], 1)), -(1.6 + 0.1), 1e-6);
}

TEST_F(PcbThroughHoles, AHoleDeeperThanTheFluteIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(arrange());
    // Every cutter of the test library has an 8 mm flute.
    PCBLayerStrategyInfo* drill = nullptr;
    for (PCBLayerStrategyInfo& process : pcb().layerStrategies)
        if (process.layerType == Layer::Drill && process.executionSide == Side::Top)
            drill = &process;
    ASSERT_NE(drill, nullptr);
    drill->parameters.insert(QStringLiteral("registrationPinEndDepthMm"), 9.0);
    EXPECT_EQ(generationRefusal(),
              std::vector<std::string>{
                  "The Dowel Pins holes are 9.00 mm deep, deeper than the 8.00 mm flute of their "
                  "drill: its chips could not leave them. Set a shallower Dowel Pins depth or "
                  "choose a drill with a longer flute."});
    drill->parameters.insert(QStringLiteral("registrationPinEndDepthMm"), 8.0);

    // A board as thick as the flute is long: its holes go 0.1 mm further.
    project().stStockInfo.height = 8.0;
    const std::vector<std::string> refusal = generationRefusal();
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_NE(refusal[0].find("go 8.10 mm deep to pass through the board, deeper than the 8.00 mm "
                              "flute of its tool"),
              std::string::npos)
        << refusal[0];
    EXPECT_NE(refusal[0].find("Choose a tool with a longer flute."), std::string::npos);
}
