// The motion operations: the lines they send, their signals, their
// refusals, and that nothing the limits forbid or no number could write
// ever goes out.
#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/control/MotionTestSupport.h"
#include "tests/support/NonFiniteValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using manager_test::MotionRig;
using Lines = std::vector<std::string>;

// Hands back the text of a std::runtime_error raised by the operation. The fixed text for a quiet
// run lets a missing refusal show up as a plain mismatch; an exception of another type passes
// through and fails the test.
std::string raised(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "nothing raised";
}

TEST(MotionCommands, GotoPositionSendsAbsoluteLinesAndRestoresTheMode)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    motion.gotoPosition(10, 20, 15, false);
    motion.gotoPosition(1.25, kNaN, kNaN, true);
    // NaN leaves an axis out of the line, so the second move names X alone. Only the G1 move
    // carries an F word, here the feed of 1000 with three decimals, while coordinates lose their
    // trailing zeros.
    EXPECT_EQ(rig.port.lines, (Lines{"G90 G1 X10 Y20 Z15 F1000.000", "G90 G0 X1.25"}));
    EXPECT_EQ(rig.events, (Lines{"started G90 G1 X10 Y20 Z15 F1000.000",
                                 "completed G90 G1 X10 Y20 Z15 F1000.000", "started G90 G0 X1.25",
                                 "completed G90 G0 X1.25"}));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Info, "Move completed: G90 G0 X1.25"));

    motion.setAbsoluteMode(false);
    rig.events.clear();
    motion.gotoPosition(kNaN, 3, 40, true);
    // The G90 in the line takes the machine out of relative mode, so the flag has to follow. The
    // change is announced between started and completed; the two moves above began in absolute
    // mode and announced none.
    EXPECT_EQ(rig.events,
              (Lines{"started G90 G0 Y3 Z40", "mode absolute", "completed G90 G0 Y3 Z40"}));
    EXPECT_TRUE(motion.isAbsoluteMode());
}

TEST(MotionCommands, GotoPositionRefusals)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    motion.gotoPosition(kNaN, kNaN, kNaN, true);
    // A refusal inside gotoPosition is not raised to the caller: the same text arrives twice, once
    // as a failed move with the operation's name and once as a safety signal.
    EXPECT_EQ(rig.events, (Lines{"failed GotoPosition: No valid coordinates for move command",
                                 "safety No valid coordinates for move command"}));
    rig.events.clear();
    motion.gotoPosition(10, 20, 5, false); // below the safe height of 10 with X and Y
    EXPECT_EQ(rig.events,
              (Lines{"failed GotoPosition: Safety check failed", "safety Safety check failed"}));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Warn,
                                    "XY move below safe Z height: z=5.000000, safe_z=10.000000"));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Warn, "Safety check failed for goto"));
    EXPECT_TRUE(
        rig.recorder.logged(LogLevel::Error, "Exception in gotoPosition: Safety check failed"));
    EXPECT_TRUE(rig.port.lines.empty());

    // The same Z of 5 that was refused above passes here, because the safe-height rule concerns
    // travel in X and Y and this move only changes Z.
    motion.gotoPosition(kNaN, kNaN, 5, false);
    EXPECT_EQ(rig.port.lines, Lines{"G90 G1 Z5 F1000.000"});
    EXPECT_FALSE(motion.isMoving());
}

TEST(MotionCommands, JogByDirectionWrapsTheStepInRelativeMode)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    motion.jog(std::string("X-"), 1, false);
    // In absolute mode the step is wrapped in two mode lines of its own, and both changes go
    // through the flag, which is why the events below show relative and then absolute. The minus
    // of "X-" becomes the sign of the step.
    EXPECT_EQ(rig.port.lines, (Lines{"G91", "G0 X-1.000000", "G90"}));
    EXPECT_EQ(rig.events, (Lines{"mode relative", "jogStarted X -1.000000", "started G0 X-1.000000",
                                 "mode absolute", "jogCompleted X", "completed G0 X-1.000000"}));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Info,
                                    "Executing jog command: G0 X-1.000000 (direction: X-)"));

    // Already in relative mode, a jog needs no wrapping and leaves the mode as it is, so each call
    // gives a single line. Lower-case directions are accepted and written in upper case.
    motion.setAbsoluteMode(false);
    rig.port.lines.clear();
    motion.jog(std::string("x+"), 0.1, false);
    motion.jog(std::string("a-"), 45, true);
    EXPECT_EQ(rig.port.lines, (Lines{"G0 X0.100000", "G0 A-45.000000"}));
}

TEST(MotionCommands, JogByDirectionLogsBadAxesAndRaisesItsRefusals)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    // The last argument marks a rotary jog, which rules out Z although it is a known axis; B is
    // turned down by the axis check. Neither raises: a throw here would fail the test, as these
    // calls are not wrapped in raised().
    motion.jog(std::string("Z+"), 1, true);
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Error, "Invalid rotary axis identifier: Z+"));
    motion.jog(std::string("B+"), 1, true);
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Error, "Invalid axis identifier: B"));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Error, "Jog safety check failed for axis B+"));
    // An empty direction must end without a line or an event, like the two bad axes before it.
    motion.jog(std::string(""), 1, false);
    EXPECT_TRUE(rig.port.lines.empty());
    EXPECT_TRUE(rig.events.empty());

    // A jog asked for while another is being handed over.
    std::string nested;
    // The slot runs inside the outer jog, while that jog still counts as moving, so the inner one
    // meets the refusal. The test for an empty string keeps the first outcome when later moves
    // fire the signal again.
    QObject::connect(&motion, &MotionController::moveStarted, [&] {
        if (nested.empty())
            nested = raised([&] { motion.jog(std::string("Y+"), 1, false); });
    });
    motion.jog(std::string("X+"), 1, false);
    EXPECT_EQ(nested, "Cannot jog while moving");

    rig.safety->emergencyStop();
    EXPECT_EQ(raised([&] { motion.jog(std::string("X+"), 1, false); }), "Not safe to move");
    // The override lifts the general safety check, and only then does the separate check for the
    // emergency stop show. The jog stays refused, with a different text, so an override alone does
    // not free a stopped machine.
    rig.safety->setSafetyOverride(true);
    EXPECT_EQ(raised([&] { motion.jog(std::string("X+"), 1, false); }), "Emergency stop is active");
}

TEST(MotionCommands, JogByDirectionBeyondTheTravelRangeIsRefusedAndSendsNothing)
{
    // The reported position lives in an instance shared by the whole process. It is emptied before
    // the report is parsed and again at the end, so that other tests do not measure their jogs
    // from X 8 and Z -2.
    CNCStateManager::getInstance().reset();
    CNCStateManager::getInstance().parseStatusReport("<Idle|MPos:8,0,-2,0|WPos:8,0,-2,0>");
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    rig.safety->setAxisLimit(QStringLiteral("X"), -10, 10);
    rig.safety->setAxisLimit(QStringLiteral("Z"), -5, 0);
    // With X limited to -10..10 and Z to -5..0, the ends work out as follows: X 8 + 2 = 10 lies on
    // the limit and passes, 8 + 2.5 = 10.5 does not; 8 - 18 = -10 passes, 8 - 18.5 = -10.5 does
    // not; Z -2 - 3 = -5 passes, -2 + 3 = 1 does not.
    struct Case
    {
        const char* direction;
        double step;
        bool refused;
    };
    // From X 8 and Z -2: the end of the jog counts, not its length.
    for (const Case& c : {Case{"X+", 2, false}, Case{"X+", 2.5, true}, Case{"X-", 18, false},
                          Case{"X-", 18.5, true}, Case{"Z-", 3, false}, Case{"Z+", 3, true}}) {
        SCOPED_TRACE(std::string(c.direction) + " " + std::to_string(c.step));
        rig.port.lines.clear();
        rig.events.clear();
        const std::string outcome =
            raised([&] { motion.jog(std::string(c.direction), c.step, false); });
        if (c.refused) {
            EXPECT_EQ(manager_test::withoutRange(outcome), std::string("Jog refused: ") +
                                                               c.direction[0] +
                                                               " would leave its travel range");
            EXPECT_TRUE(rig.port.lines.empty());
            // An assertion that ends the test, since the next check reads the first event and must
            // not do so on an empty list.
            ASSERT_EQ(rig.events.size(), 1u);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; the figures that follow in the text are left open.
            EXPECT_EQ(rig.events[0].rfind("safety Safety limit exceeded: ", 0), 0u)
                << rig.events[0];
        } else {
            EXPECT_EQ(outcome, "nothing raised");
            // The three lines are G91, the step and G90, as the rig is in absolute mode.
            EXPECT_EQ(rig.port.lines.size(), 3u);
        }
    }
    CNCStateManager::getInstance().reset();
}

TEST(MotionCommands, JogByAxisReturnsToAbsoluteModeWithoutChangingTheFlag)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    motion.jog('x', -2.5);
    // This form puts G91 in the same line as the step and sends G90 alone afterwards. The flag
    // stays absolute throughout, hence no mode events, unlike the jog by direction.
    EXPECT_EQ(rig.port.lines, (Lines{"G91 G0 X-2.5", "G90"}));
    EXPECT_EQ(rig.events, (Lines{"jogStarted x -2.500000", "started G91 G0 X-2.5", "jogCompleted x",
                                 "completed G91 G0 X-2.5"}));
    rig.events.clear();
    // An unknown axis is reported through signals here, neither raised nor merely logged as in the
    // jog by direction.
    motion.jog('q', 1);
    EXPECT_EQ(rig.events,
              (Lines{"failed Jog: Jog safety check failed", "safety Jog safety check failed"}));
    // The port was not cleared, so the two lines are those of the first jog and the refused one
    // added none.
    EXPECT_EQ(rig.port.lines.size(), 2u);
}

TEST(MotionCommands, RelativeJogsOfXYZAndA)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    motion.jogXY(1.5, kNaN, 0);
    motion.jogZ(-0.5, 1500.5);
    motion.jogA(90, 1000);
    // A feed of 0 gives a rapid G0 without an F word, a positive feed gives G1 with it. The feed
    // is written like a coordinate, F1500.5, not with the three decimals of gotoPosition.
    EXPECT_EQ(rig.port.lines, (Lines{"G91", "G0 X1.5", "G90", "G91", "G1 Z-0.5 F1500.5", "G90",
                                     "G91", "G1 A90 F1000", "G90"}));
    rig.port.lines.clear();
    motion.setAbsoluteMode(false);
    motion.jogXY(kNaN, -3, 0);
    motion.jogXY(kNaN, kNaN, 0);
    motion.jogZ(kNaN, 100);
    motion.jogA(kNaN, 100);
    // The G91 comes from setAbsoluteMode, called after the lines were cleared. The jog itself adds
    // only its step, and the three calls without a number add nothing but a warning.
    EXPECT_EQ(rig.port.lines, (Lines{"G91", "G0 Y-3"}));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Warn, "Both dx and dy are NaN for jogXY"));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Warn, "dz is NaN for jogZ"));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Warn, "da is NaN for jogA"));
}

TEST(MotionCommands, HomeUnlockResetAndOrigin)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    motion.homeAllAxes();
    motion.homeAxis('y');
    motion.homeAxis('q');
    motion.unlockMachine();
    motion.systemReset();
    motion.setCurrentAsOrigin();
    // The refused axis q leaves no line between "$H Y" and "$X", and the later operations still
    // run. The axis letter is written in upper case whatever the caller gave.
    EXPECT_EQ(rig.port.lines, (Lines{"$H", "$H Y", "$X", "reset", "G92 X0 Y0 Z0 A0"}));
    // Here systemReset sends its line without a started or completed event, and the unlock events
    // carry a longer text than the line that goes out. Listeners that match on these texts depend
    // on both.
    EXPECT_EQ(rig.events, (Lines{"started $H", "completed $H", "started $H Y", "completed $H Y",
                                 "failed HomeAxis: Invalid axis identifier: q",
                                 "started UnlockMachine$X", "completed UnlockMachine$X",
                                 "started G92 X0 Y0 Z0 A0", "completed G92 X0 Y0 Z0 A0"}));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Info, "Axis y homed"));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Info, "Machine unlocked (alarm cleared)"));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Info, "System reset completed"));
}

// Unlike gotoPosition, which turns a refusal into signals, these operations let the exception
// reach the caller. Code that calls them has to catch it, and the texts are what it gets to show.
TEST(MotionCommands, OperationsThatRaiseGiveTheirTextsToTheCaller)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    rig.safety->emergencyStop();
    const std::string stopText = "Emergency stop is active, cannot execute command";
    EXPECT_EQ(raised([&] { motion.unlockMachine(); }), stopText);
    EXPECT_EQ(raised([&] { motion.systemReset(); }), stopText);
    EXPECT_EQ(raised([&] { motion.jogXY(1, 1, 0); }), stopText);
    EXPECT_EQ(raised([&] { motion.jogZ(1, 100); }), stopText);
    EXPECT_EQ(raised([&] { motion.jogA(1, 100); }), stopText);
    EXPECT_TRUE(rig.port.lines.empty());

    // A controller with neither port nor safety manager: the reset has nowhere to go and raises.
    MotionController orphan(static_cast<MotionCommandPort*>(nullptr), nullptr);
    EXPECT_EQ(raised([&] { orphan.systemReset(); }), "Parent controller not available");
    std::string nested;
    // gotoPosition announces its start before it finds that there is no controller. The unlock
    // asked for in that moment reports the move under way, which shows that this check comes ahead
    // of the one for the missing controller.
    QObject::connect(&orphan, &MotionController::moveStarted, [&] {
        if (nested.empty())
            nested = raised([&] { orphan.unlockMachine(); });
    });
    orphan.gotoPosition(1, 1, 20, true);
    EXPECT_EQ(nested, "Cannot unlock machine while moving");
}

TEST(MotionCommands, SafeMoveTravelsAtTheSafeHeightAndPlungesAtHalfFeed)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    motion.safeMoveTo(10, 20, 15, 30);
    // The order keeps the tool clear of the work: lift to 30, travel in X and Y at that height,
    // and only then go down to the target. The plunge runs at half the current feed, 1000 / 2 =
    // 500.
    EXPECT_EQ(rig.port.lines, (Lines{"G0 Z30", "G0 X10 Y20", "G1 Z15 F500.000000"}));
    EXPECT_TRUE(rig.recorder.logged(LogLevel::Info,
                                    "Safe move completed to X=10.000000 Y=20.000000 Z=15.000000"));
    rig.port.lines.clear();
    // Without a target Z there is no plunge, but the lift is still sent.
    motion.safeMoveTo(kNaN, kNaN, kNaN, 30);
    EXPECT_EQ(rig.port.lines, (Lines{"G0 Z30", "G0"}));

    rig.port.lines.clear();
    rig.events.clear();
    motion.safeMoveTo(10, 20, 5, 30); // target below the safe Z with X and Y
    motion.safeMoveTo(10, 20, 15, 5); // the travel itself below the safe Z
    // Both heights are checked before the first line, so a refused safe move does not even lift
    // the tool.
    EXPECT_TRUE(rig.port.lines.empty());
    EXPECT_EQ(rig.events, (Lines{"failed SafeMove: Safety check failed for safe move",
                                 "safety Safety check failed for safe move",
                                 "failed SafeMove: Safety check failed for safe move",
                                 "safety Safety check failed for safe move"}));

    // An emergency stop raised while the lines go out ends the sequence.
    rig.port.lines.clear();
    rig.events.clear();
    // The slot runs as soon as the lift is reported complete, between two lines of the sequence.
    // The stop has to be looked at again before each further line; checked only at the start, the
    // travel would still go out.
    QObject::connect(&motion, &MotionController::moveCompleted,
                     [&] { rig.safety->emergencyStop(); });
    motion.safeMoveTo(10, 20, 15, 30);
    EXPECT_EQ(rig.port.lines, Lines{"G0 Z30"});
    EXPECT_TRUE(rig.hasEvent("failed SafeMove: Emergency stop triggered during safe move"));
    EXPECT_FALSE(motion.isMoving());
}

TEST(MotionCommands, SafeHeightAndArcs)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    motion.goToSafeHeight(0);
    motion.arcMoveXY(10, 0, 5, 0, true, 0);
    motion.arcMoveXY(10, kNaN, 5, 0, true, 800);
    // These failures come without the safety signal that gotoPosition adds. An arc needs all its
    // numbers, so a NaN end point is an error here, where a plain move would leave the axis out.
    EXPECT_EQ(rig.events, (Lines{"failed GoToSafeHeight: Safe height must be positive",
                                 "failed ArcMoveXY: Feedrate must be positive",
                                 "failed ArcMoveXY: Invalid arc move parameters (NaN detected)"}));
    EXPECT_TRUE(rig.port.lines.empty());

    motion.setAbsoluteMode(false);
    motion.goToSafeHeight(25);
    motion.arcMoveXY(10, 0, 5, 0, true, 800);
    motion.arcMoveXY(-1.5, 2, 0.25, -3, false, 1200.5);
    // The first G91 is from setAbsoluteMode. goToSafeHeight then sends G90 ahead of its move,
    // since in relative mode Z25 would mean 25 further up and not the height 25. The arcs follow
    // in absolute mode, G2 for true and G3 for false.
    EXPECT_EQ(rig.port.lines, (Lines{"G91", "G90", "G0 Z25", "G2 X10 Y0 I5 J0 F800.000",
                                     "G3 X-1.5 Y2 I0.25 J-3 F1200.500"}));
}

TEST(MotionCommands, NoLineCarriesAnInfiniteOrMissingNumber)
{
    // Built without a safety manager, so the controller's own checks have to stop these values.
    MotionRig rig(false);
    MotionController& motion = *rig.motion;
    const struct
    {
        const char* name;
        std::function<void()> call;
        const char* failure; // the moveFailed it reports, or nullptr for a logged refusal
    } cases[] = {
        {"goto", [&] { motion.gotoPosition(kInf, 1, 1, true); },
         "GotoPosition: Invalid numeric value"},
        {"goto z", [&] { motion.gotoPosition(1, 1, -kInf, false); },
         "GotoPosition: Invalid numeric value"},
        {"safe move", [&] { motion.safeMoveTo(1, kInf, 1, 30); },
         "SafeMove: Invalid numeric value"},
        {"safe move height", [&] { motion.safeMoveTo(1, 1, 1, kNaN); },
         "SafeMove: Invalid numeric value"},
        {"safe height", [&] { motion.goToSafeHeight(kInf); },
         "GoToSafeHeight: Invalid numeric value"},
        {"safe height nan", [&] { motion.goToSafeHeight(kNaN); },
         "GoToSafeHeight: Invalid numeric value"},
        {"arc", [&] { motion.arcMoveXY(1, 1, kInf, 0, true, 100); },
         "ArcMoveXY: Invalid numeric value"},
        {"arc feed", [&] { motion.arcMoveXY(1, 1, 1, 0, true, kInf); },
         "ArcMoveXY: Invalid numeric value"},
        {"jog", [&] { motion.jog('z', kInf); }, "Jog: Jog safety check failed"},
        {"jog direction", [&] { motion.jog(std::string("Z-"), kNaN, false); }, nullptr},
        {"jog xy", [&] { motion.jogXY(kInf, 1, 0); }, nullptr},
        {"jog z", [&] { motion.jogZ(-kInf, 100); }, nullptr},
        {"jog z feed", [&] { motion.jogZ(1, kNaN); }, nullptr},
        {"jog a feed", [&] { motion.jogA(1, kInf); }, nullptr},
        {"jog a zero feed", [&] { motion.jogA(1, 0); }, nullptr},
    };
    // Events and logs are emptied for each case, or a report left by an earlier one could satisfy
    // the check. The lines are kept, because none may appear in the whole run.
    for (const auto& c : cases) {
        rig.events.clear();
        rig.recorder.logs.clear();
        c.call();
        EXPECT_TRUE(rig.port.lines.empty()) << c.name;
        if (c.failure)
            EXPECT_TRUE(rig.hasEvent(std::string("failed ") + c.failure)) << c.name;
        else
            EXPECT_TRUE(rig.recorder.loggedAt(LogLevel::Warn) ||
                        rig.recorder.loggedAt(LogLevel::Error))
                << c.name;
        EXPECT_FALSE(motion.isMoving()) << c.name;
    }
    // A feed setting that reads as not a number never reaches an F word.
    ConfigManager::instance().setValue(QStringLiteral("motion/default_feedrate"),
                                       QStringLiteral("nan"));
    // Created after the setting is stored, so that it starts with that feed, and tied to the rig's
    // port, where a line would show. The safe move must be refused as a whole: its plunge feed
    // derives from the same value, and the lift may not go out first.
    MotionController fromSettings(&rig.port, nullptr);
    fromSettings.gotoPosition(1, 1, 1, false);
    fromSettings.safeMoveTo(1, 1, 1, 5);
    EXPECT_TRUE(rig.port.lines.empty());
}

TEST(MotionCommands, MovesTheLimitsForbidAreNeverSent)
{
    MotionRig rig(true);
    MotionController& motion = *rig.motion;
    rig.safety->setAxisLimit(QStringLiteral("X"), 0, 340);
    rig.safety->setAxisLimit(QStringLiteral("Z"), -50, 60);
    rig.safety->setFeedrateLimit(2000);
    rig.events.clear();
    motion.gotoPosition(400, 10, 20, true);
    EXPECT_TRUE(rig.hasEvent("safety Safety limit exceeded: X=400, limit=340"));
    // Each call breaks one limit: X -1 lies under 0, travel at 80 and a safe height of 61 lie over
    // 60, and the feeds of 2500 exceed 2000. The refused setFeedrate must also leave the current
    // feed at 1000.
    motion.safeMoveTo(-1, 10, 20, 30);
    motion.safeMoveTo(10, 10, 20, 80); // travel height above the Z range
    motion.goToSafeHeight(61);
    motion.arcMoveXY(10, 0, 5, 0, true, 2500);
    motion.setFeedrate(2500);
    motion.jogZ(1, 2500);
    motion.jogA(1, 2500);
    EXPECT_TRUE(rig.port.lines.empty());
    EXPECT_EQ(motion.currentFeedrate(), 1000.0);

    MotionRig alone(false);
    ConfigManager::instance().setValue(QStringLiteral("motion/limits/max_x"), 300.0);
    // Without a safety manager the limits come from a cache of the settings, so a value changed
    // after construction counts only once the cache is refreshed. From X 0, the jog of 300.5 then
    // ends beyond 300.
    alone.motion->updateSafetyCache();
    alone.motion->gotoPosition(301, 0, 0, true);
    alone.motion->safeMoveTo(301, 0, 0, 10);
    alone.motion->jog('x', 300.5);
    EXPECT_TRUE(alone.port.lines.empty());
}

TEST(MotionCommands, LinesAreIdenticalUnderACommaDecimalLocale)
{
    // Builds a new rig for each run, so both start from the same mode, feed and limits and differ
    // only in the locale.
    const auto run = [] {
        MotionRig rig(true);
        MotionController& motion = *rig.motion;
        motion.gotoPosition(10.125, 20.5, 15.75, false);
        motion.jog(std::string("Y-"), 0.25, false);
        motion.jog('z', 1.5);
        motion.jogZ(-0.5, 1500.5);
        motion.safeMoveTo(1.5, 2.5, 12.5, 30.5);
        motion.arcMoveXY(10.5, 0.5, 5.25, 0, true, 800.5);
        return rig.port.lines;
    };
    machine_test::CommaLocale restore; // puts back the process's locale at the end
    std::setlocale(LC_ALL, "C");
    const Lines plain = run();
    machine_test::CommaLocale comma;
    // Without that locale the second run would use the same number format as the first and prove
    // nothing.
    if (!comma.active())
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    EXPECT_EQ(run(), plain);
    // Pins one line to its exact text as well, since two runs that were wrong in the same way
    // would still be equal.
    EXPECT_EQ(plain.front(), "G90 G1 X10.125 Y20.5 Z15.75 F1000.000");
}

} // namespace
