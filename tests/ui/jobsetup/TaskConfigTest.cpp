#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "ui/jobsetup/MachiningTaskConfig.h"

#include <gtest/gtest.h>

namespace {

// Every case starts from the process's first values, an empty program
// and a machine reporting nothing.
class TaskConfig : public ::testing::Test
{
protected:
    void SetUp() override { clearAll(); }
    void TearDown() override { clearAll(); }

    static void clearAll()
    {
        MachiningTaskConfig::resetInstanceForTests();
        CNC::vars.resetDefaults();
        CNCStateManager::getInstance().updateStatus(CNCStatus());
    }

    static void reportPositions(double machineX, double machineY, double workX, double workY)
    {
        CNCStatus status;
        status.machinePos.x = machineX;
        status.machinePos.y = machineY;
        status.workPos.x = workX;
        status.workPos.y = workY;
        CNCStateManager::getInstance().updateStatus(status);
    }

    static void loadProgramExtent(double xmin, double xmax, double ymin, double ymax)
    {
        CNC::vars.set("xmin", xmin);
        CNC::vars.set("xmax", xmax);
        CNC::vars.set("ymin", ymin);
        CNC::vars.set("ymax", ymax);
    }

    static StockMaterialInfo stock(double length, double width, double height)
    {
        StockMaterialInfo info;
        info.length = length;
        info.width = width;
        info.height = height;
        return info;
    }

    MachiningTaskConfig& config = MachiningTaskConfig::instance();
};

TEST_F(TaskConfig, StartsWithTheFirstValuesAndTheTestResetRestoresThem)
{
    config.setWorkOrigin(2, 4, 5);
    config.setLeveling(true, 9, 9, 15);
    config.setZProbe(true, 1, 3, 4);
    config.setScanMarginEnabled(true);
    MachiningTaskConfig::resetInstanceForTests();
    EXPECT_FALSE(config.is4Axis);
    EXPECT_EQ(config.workOriginAnchorIndex, 1);
    EXPECT_EQ(config.workOriginOffsetX, 0);
    EXPECT_EQ(config.workOriginOffsetY, 0);
    EXPECT_FALSE(config.levelingEnabled);
    EXPECT_EQ(config.levelingNx, 5);
    EXPECT_EQ(config.levelingNy, 5);
    EXPECT_EQ(config.clearanceHeight, 5);
    EXPECT_FALSE(config.scanMarginEnabled);
    EXPECT_FALSE(config.zProbeEnabled);
    EXPECT_EQ(config.zProbeOriginRef, 2);
    EXPECT_EQ(&config, &MachiningTaskConfig::instance());
}

TEST_F(TaskConfig, ThreeAxisOriginIsMeasuredFromAnchorOne)
{
    reportPositions(10, -20, -5, 4);
    config.setScanMarginEnabled(true);
    config.resetToDefault(false, StockMaterialInfo());
    EXPECT_EQ(config.workOriginAnchorIndex, 1);
    EXPECT_NEAR(config.workOriginOffsetX, 375.158, 1e-9);
    EXPECT_NEAR(config.workOriginOffsetY, -24 + 234.568, 1e-9);
    EXPECT_FALSE(config.scanMarginEnabled);
}

TEST_F(TaskConfig, FourAxisResetUsesTheRotaryOriginAndNeverLevels)
{
    reportPositions(10, -20, -5, 4);
    loadProgramExtent(0, 200, 0, 120);
    config.setLeveling(true, 9, 9, 15);
    for (const StockMaterialInfo& s : {stock(100, 80, 2), stock(0, 0, 20), StockMaterialInfo()}) {
        config.resetToDefault(true, s);
        EXPECT_TRUE(config.is4Axis);
        EXPECT_EQ(config.workOriginAnchorIndex, 4);
        EXPECT_NEAR(config.workOriginOffsetX, 375.158 + 8, 1e-9);
        EXPECT_EQ(config.workOriginOffsetY, 0);
        EXPECT_FALSE(config.levelingEnabled);
        EXPECT_FALSE(config.zProbeEnabled);
        EXPECT_EQ(config.levelingNx, 5);
        EXPECT_EQ(config.levelingNy, 5);
        EXPECT_EQ(config.clearanceHeight, 5);
    }
}

TEST_F(TaskConfig, ProbePointsForASpan)
{
    const std::pair<double, int> cases[] = {{90, 3},  {91, 5},   {150, 5}, {151, 9},
                                            {270, 9}, {271, 15}, {0, 5},   {-4, 5}};
    for (const auto& [span, points] : cases)
        EXPECT_EQ(MachiningTaskConfig::__calcLevelingPointsForSize(span), points) << span;
}

TEST_F(TaskConfig, ProgramExtentSetsTheGridAndTheProbePoint)
{
    loadProgramExtent(-10, 141, 5, 95);
    config.resetToDefault(false, stock(200, 100, 10));
    EXPECT_EQ(config.levelingNx, 9);
    EXPECT_EQ(config.levelingNy, 3);
    EXPECT_EQ(config.zProbeOriginRef, 2);
    EXPECT_DOUBLE_EQ(config.zProbeOffsetX, 75.5);
    EXPECT_DOUBLE_EQ(config.zProbeOffsetY, 45);

    // Without a program both spans are 0: five points, probe at the corner.
    CNC::vars.resetDefaults();
    config.resetToDefault(false, stock(200, 100, 10));
    EXPECT_EQ(config.levelingNx, 5);
    EXPECT_EQ(config.levelingNy, 5);
    EXPECT_EQ(config.zProbeOffsetX, 0);
    EXPECT_EQ(config.zProbeOffsetY, 0);
}

TEST_F(TaskConfig, ThinOrFootprintlessStockIsLevelledAndProbed)
{
    struct StockCase
    {
        StockMaterialInfo stock;
        bool levelled;
    };
    const StockCase cases[] = {
        {stock(100, 80, 2), true},  {stock(100, 80, 3), false}, {stock(0, 80, 20), true},
        {stock(100, -1, 20), true}, {stock(0, 0, 0), false},    {stock(100, 80, 0), false},
    };
    for (const StockCase& c : cases) {
        config.resetToDefault(false, c.stock);
        EXPECT_EQ(config.levelingEnabled, c.levelled) << c.stock.length << " " << c.stock.height;
        EXPECT_EQ(config.zProbeEnabled, c.levelled) << c.stock.length << " " << c.stock.height;
    }
}

TEST_F(TaskConfig, SettersKeepTheInvariants)
{
    config.setLeveling(true, 0, -3, 0);
    EXPECT_TRUE(config.levelingEnabled);
    EXPECT_EQ(config.levelingNx, 5);
    EXPECT_EQ(config.levelingNy, 5);
    EXPECT_EQ(config.clearanceHeight, 5);

    config.setZProbe(true, 7, 1.5, 2.5);
    EXPECT_EQ(config.zProbeOriginRef, 2);
    EXPECT_DOUBLE_EQ(config.zProbeOffsetX, 1.5);
    EXPECT_DOUBLE_EQ(config.zProbeOffsetY, 2.5);
    config.setZProbe(false, 1, 0, 0);
    EXPECT_EQ(config.zProbeOriginRef, 1);

    config.setWorkOrigin(2, 12.5, 30);
    EXPECT_DOUBLE_EQ(config.workOriginOffsetY, 30);

    config.resetToDefault(true, StockMaterialInfo());
    config.setLeveling(true, 9, 9, 15);
    EXPECT_FALSE(config.levelingEnabled);
    EXPECT_EQ(config.levelingNx, 9);
    config.setWorkOrigin(4, 12.5, 30);
    EXPECT_EQ(config.workOriginAnchorIndex, 4);
    EXPECT_DOUBLE_EQ(config.workOriginOffsetX, 12.5);
    EXPECT_EQ(config.workOriginOffsetY, 0);
}

} // namespace
