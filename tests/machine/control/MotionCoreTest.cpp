// The motion controller's number form, line builder, checks, mode, feed,
// stop, reset and its coupling to the safety limits.
#include "tests/machine/control/MotionTestSupport.h"
#include "tests/support/NonFiniteValues.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using manager_test::MotionRig;
using Lines = std::vector<std::string>;

// Returns the text of the refusal, or a fixed text when the line could be built; the line itself
// is dropped, as the callers look only at errors.
std::string buildError(MotionController& motion, const char* word, double x, double y, double z,
                       double feed)
{
    try {
        motion.buildMoveCommand(word, x, y, z, feed);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

TEST(MotionCore, FormatCoordinateKeepsFourDecimalsWithoutTrailingZeros)
{
    // Values are rounded to four decimals and then trimmed: 12.34567 gives 12.3457, and 0.00004
    // becomes 0.0000 and then 0. A tiny negative value keeps its sign as "-0". Trimming stops at
    // the decimal point, so 100 stays whole, and large values get no exponent.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {10, "10"},       {1.5, "1.5"}, {12.34567, "12.3457"}, {0.00004, "0"},
        {-0.00001, "-0"}, {100, "100"}, {-2.5, "-2.5"},        {1234567.125, "1234567.125"}};
    // The locale object is made in both rounds and restores the process's locale when the round
    // ends; in the first, "C" is set over it to check the plain form.
    for (bool comma : {false, true}) {
        machine_test::CommaLocale locale;
        if (!comma)
            std::setlocale(LC_ALL, "C");
        for (const auto& c : cases)
            EXPECT_EQ(MotionController::formatCoordinate(c.value), c.text)
                << c.value << (comma ? " comma" : "");
    }
}

TEST(MotionCore, BuildMoveCommandWritesOnlyTheAxesGivenAndChecksTheFeed)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    EXPECT_EQ(motion.buildMoveCommand("G1", 10, kNaN, -2.5, 1500), "G1 X10 Z-2.5 F1500.000");
    // A feed of 0 or below means no F word, not an error. A NaN feed is different: it is refused
    // below, whereas a NaN coordinate just leaves its axis out.
    EXPECT_EQ(motion.buildMoveCommand("G0", kNaN, 5, kNaN, 0), "G0 Y5");
    EXPECT_EQ(motion.buildMoveCommand("G0", 1, 2, 3, -1), "G0 X1 Y2 Z3");
    EXPECT_EQ(buildError(motion, "G0", kNaN, kNaN, kNaN, 0),
              "No valid coordinates for move command");
    EXPECT_EQ(buildError(motion, "G1", 1, 2, 3, 200000),
              "Feedrate exceeds safety limit: 200000.000000");
    EXPECT_EQ(buildError(motion, "G1", kInf, 2, 3, 100), "Invalid numeric value");
    EXPECT_EQ(buildError(motion, "G1", 1, 2, -kInf, 100), "Invalid numeric value");
    EXPECT_EQ(buildError(motion, "G1", 1, 2, 3, kNaN), "Invalid numeric value");
    EXPECT_EQ(buildError(motion, "G1", 1, 2, 3, kInf), "Invalid numeric value");
    // Building a line is separate from sending it, so nothing reaches the port even for the valid
    // ones.
    EXPECT_TRUE(rig.port.lines.empty());
}

TEST(MotionCore, WithSafetyManagerTheSettingsCacheIsFixedAndFeedChecksGoToIt)
{
    MotionRig rig(false); // only for its home; the rig under test is built below
    ConfigManager::instance().setValue(QStringLiteral("motion/limits/max_feedrate"), 500.0);
    // Declared before the controller that holds pointers to them, the manager and the port are
    // destroyed after it.
    SafetyManager safety;
    manager_test::RecordingPort port;
    MotionController motion(&port, &safety);
    // The stored limit of 500 is ignored while a manager is present: a feed of 1000 passes until
    // the manager's own limit drops to 800. The controller without a manager takes the 500 and
    // refuses the same feed.
    EXPECT_EQ(motion.cachedMaxFeedrate(), 100000.0);
    EXPECT_TRUE(motion.checkFeedrateSafety(1000));
    safety.setFeedrateLimit(800);
    EXPECT_FALSE(motion.checkFeedrateSafety(1000));

    MotionController alone(&port, nullptr);
    EXPECT_EQ(alone.cachedMaxFeedrate(), 500.0);
    EXPECT_FALSE(alone.checkFeedrateSafety(1000));
}

TEST(MotionCore, WithoutSafetyManagerTheSettingsDecide)
{
    MotionRig rig(false);
    ConfigManager& config = ConfigManager::instance();
    config.setValue(QStringLiteral("motion/limits/max_x"), 300.0);
    // The rig's controller was built before the limit was stored, so it needs this refresh to see
    // it. The limit itself is still allowed: 300 passes and 301 does not.
    rig.motion->updateSafetyCache();
    EXPECT_FALSE(rig.motion->performSafetyCheck("goto", 301, kNaN, kNaN, kNaN));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Error, "X coordinate out of range: 301.000000"));
    EXPECT_TRUE(rig.motion->performSafetyCheck("goto", 300, -9999, kNaN, kNaN));
    // A step is no position: the jog checks where it ends (from X 0 here).
    EXPECT_TRUE(rig.motion->checkJogSafety('x', 301));
    EXPECT_FALSE(rig.motion->checkJogSafety('x', kInf));
    // The step of 301 passed the check above, but the jog would end at 0 + 301, beyond 300, and so
    // sends nothing.
    rig.motion->jog('x', 301);
    EXPECT_TRUE(rig.port.lines.empty());
    EXPECT_FALSE(rig.motion->checkJogSafety('Q', 1));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Error, "Invalid axis identifier: Q"));

    config.setValue(QStringLiteral("motion/soft_limits_enabled"), false);
    config.setValue(QStringLiteral("motion/default_feedrate"), QStringLiteral("fast"));
    manager_test::RecordingPort port;
    // A new controller picks up both settings: with soft limits off even huge positions and feeds
    // pass, and a feed text that is no number reads as 0.
    MotionController motion(&port, nullptr);
    EXPECT_TRUE(motion.performSafetyCheck("goto", 1e9, -1e9, 1e9, 1e9));
    EXPECT_EQ(motion.currentFeedrate(), 0.0);
}

TEST(MotionCore, SetFeedrateRefusesNonPositiveAndNonFiniteFeeds)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    motion.setFeedrate(-5);
    // One refused feed logs two errors, first from the check and then from setFeedrate, which
    // catches the exception itself; the caller sees no throw.
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Error, "Feedrate must be positive: -5.000000"));
    EXPECT_TRUE(rig.recorder.logged(
        LogLevel::Error, "Exception in setFeedrate: Feedrate exceeds safety limit: -5.000000"));
    motion.setFeedrate(kNaN);
    motion.setFeedrate(kInf);
    EXPECT_EQ(motion.currentFeedrate(), 1000.0);
    motion.setFeedrate(2500);
    EXPECT_EQ(motion.currentFeedrate(), 2500.0);
    // Only the accepted feed is announced, so listeners never hear of the three refused ones.
    EXPECT_EQ(rig.events, Lines{"feed 2500.000000"});
}

TEST(MotionCore, SetAbsoluteModeSendsTheModeEvenWhenUnchanged)
{
    MotionRig rig(true);
    rig.motion->setAbsoluteMode(true);
    rig.motion->setAbsoluteMode(false);
    // The rig starts in absolute mode, yet G90 is sent and announced again: the call does not skip
    // a mode that is already set.
    EXPECT_EQ(rig.port.lines, (Lines{"G90", "G91"}));
    EXPECT_EQ(rig.events, (Lines{"mode absolute", "mode relative"}));
    EXPECT_FALSE(rig.motion->isAbsoluteMode());
}

TEST(MotionCore, ResetStopsClearsAndAnnouncesThreeStates)
{
    MotionRig rig(true);
    rig.motion->setFeedrate(3000);
    rig.motion->setAbsoluteMode(false);
    // The setup above sends a mode line and emits events of its own, which would otherwise mix
    // with those of the reset.
    rig.events.clear();
    rig.port.lines.clear();
    rig.motion->reset();
    EXPECT_EQ(rig.events, (Lines{"stopped", "mode absolute", "mm", "feed 1000.000000"}));
    // The reset returns the flag to absolute and announces it without sending G90; what reaches
    // the port is the emergency stop and the clearing of the queue.
    EXPECT_TRUE(rig.port.lines.empty());
    EXPECT_EQ(rig.port.emergencyStops, 1);
    EXPECT_GE(rig.port.queueClears, 1);
    EXPECT_TRUE(rig.motion->isAbsoluteMode());
    EXPECT_EQ(rig.motion->currentFeedrate(), 1000.0);
}

TEST(MotionCore, SafetyManagerSignalsReachTheController)
{
    MotionRig rig(true);
    rig.safety->emergencyStop();
    EXPECT_EQ(rig.port.emergencyStops, 1);
    // The manager's stop runs through the controller to the port exactly once, and the stop event
    // comes before the safety text.
    EXPECT_EQ(rig.events, (Lines{"stopped", "safety Emergency stop triggered"}));
    try {
        rig.motion->executeCommand("G0 X1");
        FAIL() << "an active emergency stop must refuse";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Emergency stop is active, cannot execute command");
    }
    EXPECT_TRUE(rig.port.lines.empty());

    rig.events.clear();
    // The signals are emitted by hand, so the figures need not match a real limit; what counts is
    // the text built from them. Numbers have six significant digits, which turns 1234567 into
    // 1.23457e+06 further down.
    emit rig.safety->safetyLimitExceeded(QStringLiteral("X"), 20000.0, 10000.0);
    emit rig.safety->unsafeConditionDetected(QStringLiteral("Door open"));
    EXPECT_EQ(rig.events,
              (Lines{"safety Safety limit exceeded: X=20000, limit=10000", "safety Door open"}));

    // A manager set later forwards only its limit signal.
    SafetyManager other;
    rig.motion->setSafetyManager(&other);
    rig.events.clear();
    other.emergencyStop();
    emit other.safetyLimitExceeded(QStringLiteral("Z"), 1234567.0, -10000.0);
    EXPECT_EQ(rig.events, Lines{"safety Safety limit exceeded: Z=1.23457e+06, limit=-10000"});
    // The second manager is declared after the rig and destroyed before it, so it is taken out of
    // the controller while both still exist.
    rig.motion->setSafetyManager(nullptr);
}

TEST(MotionCore, WithoutControllerNothingGoesOut)
{
    MotionRig rig(false);
    MotionController motion(static_cast<MotionCommandPort*>(nullptr), nullptr);
    manager_test::Recorder recorder;
    // The rig's recorder listens to another controller, so this one needs its own. No command
    // executor is installed, which leaves the controller to look for a port and not find one.
    recorder.attach(motion, false);
    // The bare command raises, while stopMotion and gotoPosition catch the same kind of failure
    // and only log it.
    EXPECT_THROW(motion.executeCommand("$H"), std::runtime_error);
    motion.stopMotion();
    EXPECT_TRUE(recorder.logged(LogLevel::Error,
                                "Exception in stopMotion: Command dispatcher not available"));
    motion.gotoPosition(1, 2, 30, true);
    EXPECT_TRUE(recorder.logged(LogLevel::Error,
                                "Exception in gotoPosition: Parent controller not available"));
    // A move that fails on the way out must let go of the moving state, or each later jog would be
    // refused.
    EXPECT_FALSE(motion.isMoving());
}

} // namespace
