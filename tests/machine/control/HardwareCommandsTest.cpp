// The hardware manager's command texts, ranges, records and the
// emergency-stop refusals, sent through a recording executor.
#include "machine/control/HardwareManager.h"
#include "tests/machine/control/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using manager_test::Recorder;
using manager_test::TempHome;
using Lines = std::vector<std::string>;

// Puts a real manager between a recording executor and a list of its status signals, so a test can
// compare what was sent, what was logged and what was announced. The order of the members matters,
// since they are destroyed from the last to the first.
struct HardwareCommands : testing::Test
{
    HardwareCommands()
    {
        // Supplies the command executor. Without one a switch call throws, as the last test here
        // shows.
        recorder.attach(manager);
        QObject::connect(&manager, &HardwareManager::hardwareStatusChanged,
                         [this](HardwareType type, const HardwareStatus& status) {
                             emitted.emplace_back(type, status);
                         });
    }
    TempHome home;
    Recorder recorder; // outlives the manager, which logs as it goes
    // Declared before the manager so that it outlives it: the lambda connected in the constructor
    // writes here for as long as the manager can emit.
    std::vector<std::pair<HardwareType, HardwareStatus>> emitted;
    HardwareManager manager;
};

TEST_F(HardwareCommands, OverridesAreSentOnlyInsideTheirRange)
{
    const struct
    {
        // A pointer to the setter lets one loop drive all three overrides.
        void (HardwareManager::*set)(int);
        int percent;
        const char* sent; // nullptr: nothing sent, an error logged
    } cases[] = {
        {&HardwareManager::setSpeedScale, 200, "M220 S200"},
        {&HardwareManager::setSpeedScale, 201, nullptr},
        {&HardwareManager::setSpeedScale, -1, nullptr},
        {&HardwareManager::setSpeedScale, 0, "M220 S0"},
        {&HardwareManager::setSpindleScale, 200, "M223 S200"},
        {&HardwareManager::setSpindleScale, 201, nullptr},
        {&HardwareManager::setLaserScale, 9, nullptr},
        {&HardwareManager::setLaserScale, 10, "M325 S10"},
        {&HardwareManager::setLaserScale, 100, "M325 S100"},
        {&HardwareManager::setLaserScale, 101, nullptr},
    };
    // The rows sit on both sides of the limits, which are themselves allowed: speed takes 0 to 200
    // and laser 10 to 100, so 10 is sent and 9 is not. A refused value is dropped, not clamped to
    // the nearest limit.
    for (const auto& c : cases) {
        recorder.clear();
        (manager.*c.set)(c.percent);
        if (c.sent) {
            EXPECT_EQ(recorder.commands, Lines{c.sent});
            EXPECT_FALSE(recorder.loggedAt(LogLevel::Error));
        } else {
            EXPECT_TRUE(recorder.commands.empty()) << c.percent;
            EXPECT_TRUE(recorder.loggedAt(LogLevel::Error)) << c.percent;
        }
    }
    recorder.clear();
    manager.setSpindleScale(50);
    EXPECT_TRUE(recorder.logged(LogLevel::Info, "Spindle scale set to 50%"));
}

TEST_F(HardwareCommands, SwitchesSendTheirCodesAndRecordTheState)
{
    // The second argument is kept in the record for off as well as on, so after these two calls
    // the laser's value is 2 although it is disabled.
    manager.setLaserSwitch(true, 1);
    manager.setLaserSwitch(false, 2);
    manager.setLaserMode(LaserMode::Continuous);
    manager.setLaserMode(LaserMode::Pulsed);
    // The speed does not reach the command, which is a bare M331. It shows in the log line, while
    // the record's value is 1 for on.
    manager.setSpindleSwitch(true, 12000);
    manager.setLightSwitch(true);
    manager.setToolSensorSwitch(false);
    manager.setAirSwitch(true);
    manager.setPWChargeSwitch(true);
    manager.setExtoutMode(true);
    manager.setVacuumMode(VacuumMode::Boost);
    // One command per call, in call order. The laser mode shares its codes with the laser switch:
    // Continuous sends M321 like on, Pulsed sends M322 like off.
    EXPECT_EQ(recorder.commands, (Lines{"M321", "M322", "M321", "M322", "M331", "M821", "M832",
                                        "M7", "M841", "M331.3", "M332"}));
    EXPECT_TRUE(recorder.logged(LogLevel::Info, "Spindle started at 12000 RPM"));
    EXPECT_TRUE(recorder.logged(LogLevel::Info, "Laser stopped"));

    const HardwareStatus laser = manager.getStatus(HardwareType::Laser);
    EXPECT_FALSE(laser.enabled);
    EXPECT_EQ(laser.value, 2);
    EXPECT_EQ(manager.getStatus(HardwareType::Spindle).value, 1);
    EXPECT_TRUE(manager.getStatus(HardwareType::Light).enabled);
    EXPECT_EQ(manager.laserMode(), LaserMode::Pulsed);
    EXPECT_EQ(manager.vacuumMode(), VacuumMode::Boost);
    // Laser on, laser off, spindle, light, tool sensor, air, power charge.
    ASSERT_EQ(emitted.size(), 7u);
    EXPECT_EQ(emitted[0].first, HardwareType::Laser);
    EXPECT_TRUE(emitted[0].second.enabled);
    // Index 3 is the light because laser on, laser off and spindle come before it.
    EXPECT_EQ(emitted[3].first, HardwareType::Light);
}

TEST_F(HardwareCommands, PowerOutsideTheConfiguredRangeFallsBackToTheMinimum)
{
    // Unlike an override, a power out of range still switches the output on: 150 is past 100, so
    // the minimum of 20 is sent and recorded, with an error logged.
    manager.setVacuumSwitch(true, 150);
    EXPECT_EQ(recorder.commands, Lines{"M801 S20"});
    EXPECT_TRUE(recorder.logged(LogLevel::Error, "Vacuum power must be between 20 and 100"));
    EXPECT_EQ(manager.getStatus(HardwareType::Vacuum).value, 20);
    EXPECT_TRUE(manager.getStatus(HardwareType::Vacuum).enabled);

    recorder.clear();
    // Set after the manager was built, so the manager has to read the range when the switch is
    // called. With the minimum at 30, the 10 below becomes S30 and the 60 passes unchanged.
    ConfigManager::instance().setValue(QStringLiteral("hardware/extout/min_power"), 30);
    manager.setExtoutSwitch(true, 10);
    manager.setExtoutSwitch(true, 60);
    manager.setSpindlefanSwitch(true, 55);
    // Switching off sends no power, and the record goes to 0 whatever was passed, unlike the
    // laser's, which keeps the argument.
    manager.setSpindlefanSwitch(false, 55);
    manager.setVacuumSwitch(false, 0);
    EXPECT_EQ(recorder.commands, (Lines{"M851 S30", "M851 S60", "M811 S55", "M812", "M802"}));
    EXPECT_EQ(manager.getStatus(HardwareType::SpindleFan).value, 0);
}

TEST_F(HardwareCommands, ToolCommandsTranslateTheLetterCodes)
{
    const struct
    {
        const char* tool;
        const char* change; // nullptr: refused, an error logged
        int currentTool;
        const char* set;
    } cases[] = {
        {"12", "M6T12", 12, "M493.2T12"},    {"7", "M6T7", 7, "M493.2T7"},
        {"e", "M6T0", -1, "M493.2T0"},       {"r", "M6T8888", -1, "M493.2T8888"},
        {"d", "M6T9999", -1, "M493.2T9999"}, {"y", nullptr, -1, "M493.2T-1"},
    };
    // Letters stand for fixed tool numbers: e is 0, r is 8888, d is 9999. They leave currentTool()
    // at -1, where a plain number is stored as it is. The letter y has a number for setting, -1,
    // but none for changing.
    for (const auto& c : cases) {
        recorder.clear();
        manager.changeToolCommand(c.tool);
        manager.setToolCommand(c.tool);
        Lines expected;
        if (c.change)
            expected.push_back(c.change);
        expected.push_back(c.set);
        EXPECT_EQ(recorder.commands, expected) << c.tool;
        // For y the change was refused, so its row makes no claim about the current tool.
        if (c.change) {
            EXPECT_EQ(manager.currentTool(), c.currentTool) << c.tool;
        }
        // Both calls share one log, so this also shows that setToolCommand("y") logs no error: a
        // row without a refused change must have none.
        EXPECT_EQ(recorder.loggedAt(LogLevel::Error), c.change == nullptr) << c.tool;
    }
    // Still set after the table's last row, y, was refused: a refusal does not take back the
    // changes issued before it.
    EXPECT_TRUE(manager.toolChangeIssued());

    recorder.clear();
    manager.bufferChangeToolCommand("3");
    manager.dropToolCommand();
    manager.calibrateToolCommand();
    manager.pairWirelessProbe();
    EXPECT_EQ(recorder.commands, (Lines{"buffer M6T3", "M6T-1", "M491", "M471"}));
    EXPECT_EQ(manager.currentTool(), -1);
}

TEST_F(HardwareCommands, AToolTextThatIsNoToolNumberSendsNothing)
{
    // A line break would start a second command on the machine.
    const char* const refused[] = {"12\nM3", "", "7 ", " 7", "7b", "e\n", "1234567890", "-", "+7"};
    // The whole text has to be a number or a known letter. Spaces, a sign, a trailing character or
    // a line break spoil it, also after a valid letter as in "e\n", and ten digits are too many.
    for (const char* tool : refused) {
        recorder.clear();
        manager.changeToolCommand(tool);
        manager.setToolCommand(tool);
        manager.bufferChangeToolCommand(tool);
        EXPECT_TRUE(recorder.commands.empty()) << tool;
        EXPECT_TRUE(recorder.loggedAt(LogLevel::Error)) << tool;
    }
    recorder.clear();
    // The buffered form is narrower than changeToolCommand(), which turns "e" into M6T0: here the
    // letter sends nothing.
    manager.bufferChangeToolCommand("e");
    EXPECT_TRUE(recorder.commands.empty());
}

TEST_F(HardwareCommands, EmergencyStopRefusesSpindleLaserAndVacuumUntilReset)
{
    int stops = 0;
    QObject::connect(&manager, &HardwareManager::emergencyStopTriggered, [&] { ++stops; });
    // Turns the spindle on first, so that the check for a cleared record after the stop has
    // something to show.
    manager.setSpindleSwitch(true, 1000);
    recorder.clear();
    manager.emergencyStop();
    // The outputs are switched off first and the byte 0x18 comes last. That is Ctrl-X, the soft
    // reset in Grbl's protocol.
    EXPECT_EQ(recorder.commands, (Lines{"M332", "M320", "M802", "M9", "\x18"}));
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(manager.isHardwareReady());
    EXPECT_FALSE(manager.getStatus(HardwareType::Spindle).enabled);

    recorder.clear();
    manager.setSpindleSwitch(true, 1000);
    manager.setLaserSwitch(true, 50);
    manager.setVacuumSwitch(true, 50);
    manager.setLaserTest(true);
    EXPECT_TRUE(recorder.commands.empty());
    EXPECT_TRUE(recorder.logged(LogLevel::Error, "Emergency stop active, cannot control spindle"));
    EXPECT_TRUE(recorder.logged(LogLevel::Error, "Emergency stop active, cannot control laser"));
    EXPECT_TRUE(recorder.logged(LogLevel::Error, "Emergency stop active, cannot control vacuum"));
    // A refused test leaves the flag down as well, so the manager does not claim a laser test that
    // was not sent.
    EXPECT_FALSE(manager.laserTestActive());

    // Outputs that fire nothing, and switching the laser test off, still go.
    manager.setLightSwitch(true);
    manager.setLaserTest(false);
    EXPECT_EQ(recorder.commands, (Lines{"M821", "M324"}));

    recorder.clear();
    // Sends the unlock $X alone. The light was on, and its record is cleared without an off
    // command being sent.
    manager.resetHardware();
    EXPECT_EQ(recorder.commands, Lines{"$X"});
    EXPECT_TRUE(manager.isHardwareReady());
    EXPECT_FALSE(manager.getStatus(HardwareType::Light).enabled);
    manager.setLaserTest(true);
    EXPECT_EQ(recorder.commands.back(), "M323");
    EXPECT_TRUE(manager.laserTestActive());
}

TEST_F(HardwareCommands, TypeOutsideTheTableYieldsTheSpindleRecord)
{
    // Gives the spindle's record values that differ from an untouched one, so the fallback can be
    // recognised below.
    manager.setSpindleSwitch(true, 500);
    const HardwareStatus outside = manager.getStatus(static_cast<HardwareType>(9));
    EXPECT_TRUE(outside.enabled);
    EXPECT_EQ(outside.value, 1);
    // Compares addresses: an index below the table gives the spindle's own record, not a copy or
    // an empty one.
    EXPECT_EQ(&manager.getState(static_cast<HardwareType>(-1)),
              &manager.getState(HardwareType::Spindle));
}

TEST_F(HardwareCommands, SpindleSpeedCheckReadsTheConfiguredMaximum)
{
    EXPECT_TRUE(manager.validateRPM(24000, "Spindle"));
    EXPECT_FALSE(manager.validateRPM(-1, "Spindle"));
    // The limit is read again at the next call: 24000 passed a moment ago, and now 18001 is
    // refused.
    ConfigManager::instance().setValue(QStringLiteral("hardware/spindle/max_rpm"), 18000);
    EXPECT_FALSE(manager.validateRPM(18001, "Spindle"));
    EXPECT_TRUE(recorder.logged(LogLevel::Error, "Spindle RPM must be between 0 and 18000"));
}

TEST_F(HardwareCommands, WithoutExecutorTheOperationThrowsBeforeItsRecordChanges)
{
    manager.setCommandExecutor(nullptr);
    try {
        manager.setLightSwitch(true);
        FAIL() << "no executor must throw";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Command executor not set in HardwareManager");
    }
    // The command goes out before the record is written, so a throw from the missing executor
    // leaves the light recorded as off.
    EXPECT_FALSE(manager.getStatus(HardwareType::Light).enabled);
}

} // namespace
