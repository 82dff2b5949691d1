// Coordinate systems, the rotary axis and the reference positions.
#include "machine/control/AdvancedProcessingManager.h"
#include "tests/machine/control/ManagerTestSupport.h"
#include "tests/support/NonFiniteValues.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using manager_test::Recorder;
using manager_test::TempHome;
using Lines = std::vector<std::string>;

// Calls an AdvancedProcessingManager directly and compares the exact command texts it sends with
// literal lists. The fixture attaches the recorder before each test body runs, so commands and log
// lines gather over the whole test, and a comparison covers their order as well as their content.
// NaN stands for an axis that is not given, while an infinite value makes a call send nothing.
// Some tests also check what the manager remembers or signals after a call.
struct AxisCoordinateCommands : testing::Test
{
    AxisCoordinateCommands() { recorder.attach(manager); }
    // Members are destroyed in reverse order, so this home exists before the manager is built and
    // outlasts it.
    TempHome home;
    Recorder recorder; // outlives the manager, which logs as it goes
    AdvancedProcessingManager manager;
};

TEST_F(AxisCoordinateCommands, CoordinateSystemsWriteOnlyTheAxesGiven)
{
    manager.setWorkCoordinateSystem(12.5, kNaN, kNaN, kNaN);
    manager.setWorkCoordinateSystem(kNaN, kNaN, kNaN, 90);
    // With no axis given the command still goes out, as the bare "G10L20P0".
    manager.setWorkCoordinateSystem(kNaN, kNaN, kNaN, kNaN);
    manager.setMachineCoordinateSystem(-10, kNaN, kNaN, kNaN);
    manager.setMachineCoordinateSystem(1, 2.25, -3.12345, 4);
    EXPECT_EQ(recorder.commands,
              (Lines{"G10L20P0 X12.5000", "G10L20P0 A90.0000", "G10L20P0", "G10L2P0 X-10.0000",
                     "G10L2P0 X1.0000 Y2.2500 Z-3.1235 A4.0000"}));
    // A NaN axis leaves the stored value alone: x keeps 12.5 from the first call although the
    // second passed only a = 90.
    const AxisPosition work = manager.workCoordinates();
    EXPECT_EQ(work.x, 12.5);
    EXPECT_EQ(work.y, 0);
    EXPECT_EQ(work.z, 0);
    EXPECT_EQ(work.a, 90);
    EXPECT_EQ(manager.machineCoordinates().y, 2.25);
    EXPECT_TRUE(recorder.logged(LogLevel::Info, "Work coordinate system updated"));

    recorder.clear();
    manager.setWorkCoordinateSystem(kInf, kNaN, kNaN, kNaN);
    // One infinite axis rejects the whole call, so the valid x = 1 beside it is not sent either.
    manager.setMachineCoordinateSystem(1, -kInf, kNaN, kNaN);
    EXPECT_TRUE(recorder.commands.empty());
    EXPECT_EQ(manager.workCoordinates().x, 12.5);
    EXPECT_EQ(manager.machineCoordinates().x, 1);
}

TEST_F(AxisCoordinateCommands, RotaryAxisCommands)
{
    manager.rapidMoveAaxis(90);
    // A rapid move without a finite angle sends and logs nothing, whereas setAaxis(NaN) below
    // still sends a bare "G92.4".
    manager.rapidMoveAaxis(kNaN);
    manager.rapidMoveAaxis(kInf);
    manager.setAaxis(-45.123456);
    manager.setAaxis(kNaN);
    manager.shrinkAaxis();
    EXPECT_EQ(recorder.commands,
              (Lines{"G92.4 A90.00000 R0", "G92.4 A-45.12346", "G92.4", "G92.4 A0 S0"}));
    EXPECT_TRUE(recorder.logged(LogLevel::Debug, "A-axis rapid move to 90.000000"));
    EXPECT_TRUE(recorder.logged(LogLevel::Debug, "A-axis set to nan"));
    EXPECT_FALSE(recorder.logged(LogLevel::Debug, "A-axis rapid move to nan"));
}

TEST_F(AxisCoordinateCommands, ReferencePositions)
{
    std::vector<int> reached;
    QObject::connect(
        &manager, &AdvancedProcessingManager::positionReached,
        [&](ReferencePosition position) { reached.push_back(static_cast<int>(position)); });
    manager.gotoReferencePosition(ReferencePosition::OriginXY, true);
    manager.gotoReferencePosition(ReferencePosition::Reference1, false);
    manager.gotoReferencePosition(ReferencePosition::Reference4, false);
    // Values outside the enumeration give an error line, but neither a command nor a signal.
    manager.gotoReferencePosition(static_cast<ReferencePosition>(5), false);
    manager.gotoReferencePosition(static_cast<ReferencePosition>(-1), false);
    // The number after the dot is the enumerator's value plus one: OriginXY is 4 and gives M496.5,
    // Reference1 is 0 and gives M496.1.
    EXPECT_EQ(recorder.commands, (Lines{"buffer M496.5 X0 Y0\n", "M496.1\n", "M496.4\n"}));
    EXPECT_EQ(reached, (std::vector<int>{4, 0, 3}));
    EXPECT_TRUE(recorder.logged(LogLevel::Error, "Unknown reference position"));
}

TEST_F(AxisCoordinateCommands, PairingAndLevellingData)
{
    manager.pairWorkpieceCoordinates();
    manager.clearAutoLeveling();
    EXPECT_EQ(recorder.commands, (Lines{"M471", "M370"}));
    EXPECT_TRUE(recorder.logged(LogLevel::Info, "Workpiece coordinates pairing started"));
    EXPECT_TRUE(recorder.logged(LogLevel::Info, "Auto leveling data cleared"));
}

TEST_F(AxisCoordinateCommands, TextsAreIdenticalUnderACommaDecimalLocale)
{
    // Must be active before the calls below, since a number formatted by this locale would read
    // "12,5000".
    machine_test::CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    manager.setWorkCoordinateSystem(12.5, -0.25, kNaN, kNaN);
    manager.rapidMoveAaxis(90.5);
    manager.xyzProbe(10.5, 6.25, false);
    manager.execute3DProbe(0, 1, 1.5, 2.5, 3.5, 4.5);
    // The two calls format the same sizes differently: this one with two decimals (C100.50), the
    // next without padding (C100.5) and with a line feed.
    manager.autoCommand_(true, 100.5, 50.25, 0, 0, false, 0, 0, 0, false, 3, 3, 5, false);
    manager.autoCommand(true, false, false, false, false, 100.5, 50.25, 0, 0, 0, 0, 3, 3, 5, false);
    EXPECT_EQ(recorder.commands,
              (Lines{"G10L20P0 X12.5000 Y-0.2500", "G92.4 A90.50000 R0", "M495.3 H10.500 D6.250",
                     "M480.1 X1.500 Y2.500 Z3.500 D4.500", "M495 X0.00 Y0.00 C100.50 D50.25R0",
                     "M495 X0Y0C100.5D50.25\n"}));
}

} // namespace
