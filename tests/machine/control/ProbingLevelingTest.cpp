// Probing, the job-preparation command and auto-levelling, sent through a
// recording executor.
#include "machine/control/AdvancedProcessingManager.h"
#include "tests/machine/control/ManagerTestSupport.h"
#include "tests/support/NonFiniteValues.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using manager_test::Recorder;
using manager_test::TempHome;
using Lines = std::vector<std::string>;

// Leveling signals are kept in events as short texts, while commands and log entries go to the
// recorder. The tests call the timer's handler themselves, so a run advances without an event loop
// or any waiting.
struct ProbingLeveling : testing::Test
{
    ProbingLeveling()
    {
        // The manager is already constructed here, so whatever it logged while starting up is not
        // in the recorder.
        recorder.attach(manager);
        QObject::connect(&manager, &AdvancedProcessingManager::levelingStarted,
                         [this] { events.push_back("started"); });
        QObject::connect(
            &manager, &AdvancedProcessingManager::levelingProgress, [this](int current, int total) {
                events.push_back(std::to_string(current) + "/" + std::to_string(total));
            });
        QObject::connect(&manager, &AdvancedProcessingManager::levelingCompleted,
                         [this](const LevelingResult& result) {
                             // The two texts tell whether the result carried heights; a run that
                             // is only ticked through must end with the plain "completed".
                             events.push_back(result.heights.isEmpty() ? "completed"
                                                                       : "completed with data");
                         });
    }
    TempHome home;
    Recorder recorder; // outlives the manager, which logs as it goes
    Lines events;
    AdvancedProcessingManager manager;
};

TEST_F(ProbingLeveling, PreparationCommandForEachCombination)
{
    // maxX, maxY, minX, minY = 100, 50, 0, 0; Z probe at (5, 5); 5 x 5 points at height 5.
    const struct
    {
        // The flags change each other's words. A Z probe alone sends its point as O5F5, with
        // leveling it becomes O0F0 although 5 and 5 are still passed, and with the fourth axis
        // only O0 is left. R0 appears when the fourth axis is chosen without the probe.
        bool scan, zProbe, fourAxis, leveling, p1, buffer;
        const char* sent;
    } cases[] = {
        {true, false, false, false, false, false, "M495 X0Y0C100D50\n"},
        {false, true, false, false, false, false, "M495 X0Y0O5F5\n"},
        {false, true, true, false, false, false, "M495 X0Y0O0\n"},
        {false, true, true, false, true, false, "M495 X0Y0O0P1\n"},
        {false, true, false, true, false, false, "M495 X0Y0O0F0A100B50I5J5H5\n"},
        {false, false, true, false, true, false, "M495 X0Y0R0P1\n"},
        {true, false, false, true, false, true, "buffer M495 X0Y0C100D50A100B50I5J5H5\n"},
    };
    for (const auto& c : cases) {
        recorder.clear();
        manager.autoCommand(c.scan, c.zProbe, c.fourAxis, c.leveling, c.p1, 100, 50, 0, 0, 5, 5, 5,
                            5, 5, c.buffer);
        // The whole list is compared, so a second command or a missing line ending fails as well.
        // The prefix "buffer " is how a buffered send shows up in the recorder.
        EXPECT_EQ(recorder.commands, Lines{c.sent});
        EXPECT_TRUE(
            recorder.logged(LogLevel::Info, std::string("Auto command executed: ") + c.sent));
    }
    recorder.clear();
    // Numbers are written with six significant digits: 1234567 goes out as 1.23457e+06, while
    // -2.25 and 12.5 keep their short form.
    manager.autoCommand(true, false, false, false, false, 1234567, 12.5, -2.25, 0, 0, 0, 3, 3, 5,
                        false);
    EXPECT_EQ(recorder.commands, Lines{"M495 X-2.25Y0C1.23457e+06D12.5\n"});
}

TEST_F(ProbingLeveling, PreparationCommandOutsideTheWorkAreaOrWithoutStepsSendsNothing)
{
    // The first call cannot fail for its maxX of 500, since the test above sends 1234567 there;
    // its minX of 400 is what differs. The second has a minY of -241.
    manager.autoCommand(true, false, false, false, false, 500, 50, 400, 0, 0, 0, 3, 3, 5, false);
    manager.autoCommand(true, false, false, false, false, 50, 500, 0, -241, 0, 0, 3, 3, 5, false);
    EXPECT_TRUE(recorder.commands.empty());
    // Leaving the work area is refused without a log entry. This has to be checked before the next
    // call, which does log.
    EXPECT_TRUE(recorder.logs.empty());
    // The fourth axis alone is no operation; together with p1 it is one and sends R0P1, as in the
    // table above.
    manager.autoCommand(false, false, true, false, false, 100, 50, 0, 0, 0, 0, 3, 3, 5, false);
    EXPECT_TRUE(recorder.commands.empty());
    EXPECT_TRUE(recorder.logged(LogLevel::Error, "No operation specified for auto command"));
    // Each call puts the bad number into a value that its chosen operation uses: the scan's maxX,
    // the probe's point, the leveling height.
    manager.autoCommand(true, false, false, false, false, kInf, 50, 0, 0, 0, 0, 3, 3, 5, false);
    manager.autoCommand(false, true, false, false, false, 100, 50, 0, 0, kNaN, 5, 3, 3, 5, false);
    manager.autoCommand(false, false, false, true, false, 100, 50, 0, 0, 0, 0, 3, 3, kNaN, false);
    EXPECT_TRUE(recorder.commands.empty());
}

TEST_F(ProbingLeveling, TwoDecimalPreparationCommand)
{
    // With no operation chosen this variant sends P1 instead of logging an error. Its texts carry
    // two decimals and no line ending, and the spacing differs between the forms, so the strings
    // are compared exactly.
    manager.autoCommand_(false, 100, 50, 0, 0, false, 0, 0, 0, false, 3, 3, 5, true);
    // C takes the maximum as given, not the width: minX 1.5 and maxX 100 give C100.00, not C98.50.
    manager.autoCommand_(true, 100, 50, 1.5, 2, false, 0, 0, 0, false, 3, 3, 5, false);
    manager.autoCommand_(false, 100, 50, 0, 0, true, 5, 6, 2, true, 4, 3, 7.25, false);
    // The 0 after the probe point 5, 6 makes the probe part a bare O0 without the point, where the
    // 2 in the call before gave O5.00 F6.00 R2.
    manager.autoCommand_(false, 100, 50, 0, 0, true, 5, 6, 0, false, 4, 3, 7.25, false);
    EXPECT_EQ(recorder.commands,
              (Lines{"buffer M495 X0.00Y0.00P1", "M495 X1.50 Y2.00 C100.00 D50.00R0",
                     "M495 X0.00 Y0.00 O5.00 F6.00 R2 A100.00 B50.00 I4 J3 H7.25",
                     "M495 X0.00 Y0.00O0"}));
    // No length limit on the text.
    recorder.clear();
    manager.autoCommand_(true, 1e200, 1e200, -1e200, -1e200, true, 1e200, 1e200, 1, true, 3, 3, 5,
                         false);
    ASSERT_EQ(recorder.commands.size(), 1u);
    // With two decimals 1e200 takes 204 characters, so seven such numbers would stay below 1500.
    // Passing it takes all eight: X, Y, C, D, O, F, A and B.
    EXPECT_GT(recorder.commands[0].size(), 1500u);
    EXPECT_EQ(recorder.commands[0].find("nan"), std::string::npos);
}

TEST_F(ProbingLeveling, ProbeCommands)
{
    manager.zProbeCommand(20, 1.5, false);
    manager.zProbeCommand(20, 1.5, true);
    manager.autoProbeCommand(3, 4, false);
    manager.probeLevelCommand(5, 2, true);
    manager.xyzProbe(10, 6, false);
    manager.calibrateToolProbe();
    manager.calibrateProbeSystem();
    // These two refused calls add nothing to the list below, which holds seven lines for nine
    // calls.
    manager.zProbeCommand(kNaN, 1, false);
    manager.xyzProbe(kInf, 6, false);
    EXPECT_EQ(recorder.commands,
              (Lines{"M494 X0 Y0 C20.000 D1.500\n", "buffer M494 X0 Y0 C20.000 D1.500\n",
                     "M495 X0 Y0 A100 B100 I3 J4\n", "buffer M496 X0 Y0 A100 B100 I5 J2\n",
                     "M495.3 H10.000 D6.000", "M491", "M494.1"}));
    // The log writes six decimals where the command itself has three.
    EXPECT_TRUE(
        recorder.logged(LogLevel::Info, "XYZ probe started: height=10.000000, diameter=6.000000"));
    EXPECT_TRUE(recorder.logged(LogLevel::Warn, "Invalid numeric value for zProbeCommand"));
}

TEST_F(ProbingLeveling, ThreeDimensionalProbeCycles)
{
    // Offsets go out by their size, so -20 and -2 become 20 and 2. On tab 2 the mode also picks
    // which offset is zeroed: modes 3 and 6 drop X, mode 2 drops Y, modes 1 and 4 keep both. An
    // unknown tab or mode sends nothing.
    const struct
    {
        int tab, mode;
        const char* sent; // nullptr: nothing
    } cases[] = {
        {2, 3, "M480.9 X0.000 Y15.000 Z2.000 D2.000"},
        {2, 2, "M480.9 X20.000 Y0.000 Z2.000 D2.000"},
        {2, 1, "M480.9 X20.000 Y15.000 Z2.000 D2.000"},
        {2, 4, "M480.10 X20.000 Y15.000 Z2.000 D2.000"},
        {2, 6, "M480.10 X0.000 Y15.000 Z2.000 D2.000"},
        {0, 2, "M480.2 X20.000 Y15.000 Z2.000 D2.000"},
        {1, 4, "M480.8 X20.000 Y15.000 Z2.000 D2.000"},
        {1, 0, nullptr},
        {2, 7, nullptr},
        {3, 1, nullptr},
    };
    for (const auto& c : cases) {
        recorder.clear();
        manager.execute3DProbe(c.tab, c.mode, -20, 15, -2, 2);
        EXPECT_EQ(recorder.commands, c.sent ? Lines{c.sent} : Lines{}) << c.tab << " " << c.mode;
    }
}

TEST_F(ProbingLeveling, LevelingRunCountsToTheTotalThenCompletes)
{
    manager.autoLevelCommand(3, 3, true);
    EXPECT_EQ(recorder.commands, Lines{"buffer M495 X0 Y0 A100 B100 I3 J3\n"});
    EXPECT_TRUE(manager.isLevelingInProgress());
    // A 3 by 3 grid needs nine ticks to count its points; the ones left over must add no progress
    // and no second completion.
    for (int tick = 0; tick < 12; ++tick)
        manager.onLevelingTimeout();
    // Progress is announced once at 0/9 on starting, before any tick.
    Lines expected{"started", "0/9"};
    for (int point = 1; point <= 9; ++point)
        expected.push_back(std::to_string(point) + "/9");
    expected.push_back("completed");
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(manager.isLevelingInProgress());

    // A new run is accepted after completion.
    manager.autoLevelCommand(2, 2, false);
    EXPECT_EQ(recorder.commands.back(), "M495 X0 Y0 A100 B100 I2 J2\n");
}

TEST_F(ProbingLeveling, SecondRunIsRefusedUntilCancelled)
{
    manager.autoLevelCommand(3, 3, false);
    // The refused run must leave the first one alone: one command stays sent, and the cancel below
    // still finds a run to stop.
    manager.autoLevelCommand(4, 4, false);
    EXPECT_TRUE(recorder.logged(LogLevel::Error, "Leveling already in progress"));
    EXPECT_EQ(recorder.commands.size(), 1u);
    manager.cancelLeveling();
    // Cancelling sends the single control character 0x18 (Ctrl-X), with no line ending.
    EXPECT_EQ(recorder.commands.back(), "\x18");
    EXPECT_TRUE(recorder.logged(LogLevel::Info, "Leveling cancelled"));
    manager.cancelLeveling(); // nothing running: nothing sent
    manager.autoLevelCommand(4, 4, false);
    EXPECT_EQ(recorder.commands,
              (Lines{"M495 X0 Y0 A100 B100 I3 J3\n", "\x18", "M495 X0 Y0 A100 B100 I4 J4\n"}));
}

TEST_F(ProbingLeveling, AFailedSendLeavesNoRunInProgress)
{
    // Without an executor the send throws. The run must not stay marked as in progress, or every
    // later one would be refused as already running.
    manager.setCommandExecutor(nullptr);
    EXPECT_THROW(manager.autoLevelCommand(3, 3, false), std::runtime_error);
    EXPECT_FALSE(manager.isLevelingInProgress());
    recorder.attach(manager);
    manager.autoLevelCommand(3, 3, false);
    EXPECT_EQ(recorder.commands.size(), 1u);
}

TEST_F(ProbingLeveling, GridAndHeightRefusals)
{
    // 1 and 11 lie just outside the allowed 2 to 10, one on each axis, and each axis has its own
    // message.
    manager.autoLevelCommand(1, 5, false);
    EXPECT_TRUE(
        recorder.logged(LogLevel::Error, "Leveling grid X points must be between 2 and 10"));
    manager.autoLevelCommand(5, 11, false);
    EXPECT_TRUE(
        recorder.logged(LogLevel::Error, "Leveling grid Y points must be between 2 and 10"));
    EXPECT_TRUE(recorder.commands.empty());
    EXPECT_FALSE(manager.isLevelingInProgress());

    const struct
    {
        double height;
        // Both ends of the range are allowed: 0.1 and 50 pass, 0.05 and 50.5 do not, and NaN is
        // refused too.
        bool valid;
    } heights[] = {{0.05, false}, {50.5, false}, {0.1, true}, {50, true}, {kNaN, false}};
    for (const auto& h : heights)
        EXPECT_EQ(manager.validateLevelingGrid(LevelingGrid{3, 3, h.height}), h.valid) << h.height;
    EXPECT_TRUE(recorder.logged(LogLevel::Error,
                                "Leveling probe height must be between 0.1 and 50.000000mm"));

    // The height of 60 is refused, and a refused grid leaves the stored one as it was: xPoints
    // does not become 4.
    manager.setLevelingGrid(LevelingGrid{4, 4, 60});
    EXPECT_EQ(manager.getLevelingGrid().xPoints, 5); // the counts of the refused run above
    manager.setLevelingGrid(LevelingGrid{4, 6, 2.5});
    EXPECT_EQ(manager.getLevelingGrid().yPoints, 6);
    EXPECT_TRUE(recorder.logged(LogLevel::Info, "Leveling grid set: 4x6, height=2.500000"));
}

TEST_F(ProbingLeveling, ProbePointsCoverA100MillimetreSquareXMajor)
{
    // Points are spread from 0 to 100 with both ends included, so the spacing is 100 / (count -
    // 1): three in X stand at 0, 50 and 100, two in Y at 0 and 100. Y runs through its values
    // before X moves on.
    manager.setLevelingGrid(LevelingGrid{3, 2, 5});
    std::vector<std::pair<double, double>> points;
    for (const ProbePoint& point : manager.generateProbePoints())
        points.emplace_back(point.x, point.y);
    EXPECT_EQ(points, (std::vector<std::pair<double, double>>{
                          {0, 0}, {0, 100}, {50, 0}, {50, 100}, {100, 0}, {100, 100}}));
    // Settings may allow one point per axis: it stands at 0.
    ConfigManager::instance().setValue(QStringLiteral("leveling/grid/min_points"), 1);
    // The lowered minimum applies to a manager that already exists. With a single X point the
    // spacing would divide by zero, so that point needs a case of its own.
    manager.setLevelingGrid(LevelingGrid{1, 2, 5});
    points.clear();
    for (const ProbePoint& point : manager.generateProbePoints())
        points.emplace_back(point.x, point.y);
    EXPECT_EQ(points, (std::vector<std::pair<double, double>>{{0, 0}, {0, 100}}));
}

TEST(ProbingLevelingSettings, GridAndTimersComeFromTheSettings)
{
    // The home comes first and the settings are written before the manager is built, because its
    // constructor reads them.
    TempHome home;
    ConfigManager& config = ConfigManager::instance();
    config.setValue(QStringLiteral("leveling/grid/x_points"), 4);
    config.setValue(QStringLiteral("leveling/grid/height"), 2.5);
    config.setValue(QStringLiteral("leveling/timeout_interval"), 250);
    AdvancedProcessingManager manager;
    EXPECT_EQ(manager.getLevelingGrid().xPoints, 4);
    // The Y count and the probe interval are not set here, so 3 and 500 are their defaults.
    EXPECT_EQ(manager.getLevelingGrid().yPoints, 3);
    EXPECT_EQ(manager.getLevelingGrid().height, 2.5);
    EXPECT_EQ(manager.levelingTimerInterval(), 250);
    EXPECT_EQ(manager.probeTimerInterval(), 500);
}

// A timer of 0 ms would fire on every pass of the event loop and a negative
// one never: values below 1 and text that is no number take the defaults.
TEST(ProbingLevelingSettings, IntervalsBelowOneFallBackToTheDefaultsWithAWarning)
{
    for (const QVariant& value : {QVariant(0), QVariant(-5), QVariant(QStringLiteral("x"))}) {
        // A new home for each value, so that a round does not start from the settings of the one
        // before.
        TempHome home;
        ConfigManager& config = ConfigManager::instance();
        config.setValue(QStringLiteral("probe/timeout_interval"), value);
        config.setValue(QStringLiteral("leveling/timeout_interval"), value);
        Recorder recorder;
        AdvancedProcessingManager manager;
        recorder.attach(manager);
        // The constructor read the settings before the recorder was attached, so its warnings went
        // unheard; starting the manager a second time reads them again and repeats the warnings.
        manager.cleanup();
        manager.initialize(); // again, with the recorder listening
        EXPECT_EQ(manager.probeTimerInterval(), 500) << value.toString().toStdString();
        EXPECT_EQ(manager.levelingTimerInterval(), 1000) << value.toString().toStdString();
        EXPECT_TRUE(
            recorder.logged(LogLevel::Warn, "Invalid probe/timeout_interval, using 500 ms"));
        EXPECT_TRUE(
            recorder.logged(LogLevel::Warn, "Invalid leveling/timeout_interval, using 1000 ms"));
    }
}

} // namespace
