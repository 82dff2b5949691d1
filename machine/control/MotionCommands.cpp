// The motion operations of MotionController: go to, jog, home, unlock,
// reset, origin, safe moves and arcs.
#include "machine/control/MotionController.h"

#include "machine/control/MachineFrameTarget.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/CommandNumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <vector>

using command_number::fixedDecimals;

namespace {

// NaN stands for "this axis stays" in the travel and safety checks. NaN is not equal to itself, so
// code that receives it has to test with std::isnan; a comparison with == would not find it.
constexpr double kNoAxis = std::numeric_limits<double>::quiet_NaN();

// Used for log and error text alone; the lines sent to the machine format their numbers
// themselves.
std::string logNumber(double value)
{
    return fixedDecimals(value, 6);
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold.
char upperAxis(char axis)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(axis)));
}

// Expects a letter that upperAxis has already raised; a lower-case 'x' is refused here.
bool isMachineAxis(char upper)
{
    return upper == 'X' || upper == 'Y' || upper == 'Z' || upper == 'A';
}

// NaN may mean "axis left out"; an infinite value never goes into a line.
void requireNoInfinity(std::initializer_list<double> values)
{
    for (double value : values)
        if (std::isinf(value))
            throw std::runtime_error("Invalid numeric value");
}

// For values that cannot be left out of a line, such as a safe height or an arc's centre: here NaN
// is refused as well as infinity.
void requireFinite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
            throw std::runtime_error("Invalid numeric value");
}

// Clears a busy flag however the scope is left.
class BusyGuard
{
public:
    // Sets the flag without looking at it, and the destructor writes false rather than the earlier
    // value. Callers therefore test m_moving first: a guard nested in another would clear the flag
    // while the outer move still runs.
    explicit BusyGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = false; }
    // A copy would clear the flag when it dies, while the first guard is still in use.
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

// `label` goes to the listeners of moveFailed and `operation` to the log. `safetySignal` adds
// safetyCheckFailed with the same text; goto, both the single-axis jog and the safe move ask for
// it, while homing, origin, safe height and arcs do not.
void MotionController::reportFailure(const char* label, const char* operation,
                                     const std::exception& error, bool safetySignal)
{
    const QString text = QString::fromUtf8(error.what());
    emit moveFailed(QString::fromLatin1(label), text);
    if (safetySignal)
        emit safetyCheckFailed(text);
    logError(std::string("Exception in ") + operation + ": " + error.what());
}

// moveCompleted means that the line was handed over, not that the machine has arrived. If
// executeCommand throws, moveCompleted is left out and the caller's catch reports the failure
// instead.
void MotionController::sendAnnounced(const std::string& line)
{
    const QString text = QString::fromStdString(line);
    emit moveStarted(text);
    executeCommand(line);
    emit moveCompleted(text);
}

// In absolute mode three commands go out: G91, the line, G90. In relative mode the line goes
// alone. The mode changes pass through setAbsoluteMode, so the flag follows them and
// coordinateModeChanged is signalled for each. Callers must have checked the travel already, since
// nothing here does.
void MotionController::sendInRelativeMode(const std::string& line)
{
    const bool wasAbsolute = m_absoluteMode;
    if (wasAbsolute)
        setAbsoluteMode(false);
    executeCommand(line);
    if (wasAbsolute)
        setAbsoluteMode(true);
}

// Moves to a target in work coordinates, with NaN for an axis that stays. All refusals come before
// the first signal and end in moveFailed and safetyCheckFailed, so nothing is thrown to the caller
// for them.
void MotionController::gotoPosition(double x, double y, double z, bool rapid)
{
    try {
        requireNoInfinity({x, y, z});
        // Asked before performSafetyCheck because its refusal names the axis, while a failure of
        // the check below gives only a general sentence.
        requireTravel("Move", x, y, z, kNoAxis);
        if (!performSafetyCheck("goto", x, y, z, kNoAxis))
            throw std::runtime_error("Safety check failed");
        if (m_moving)
            throw std::runtime_error("Another move is in progress");
        if (!isSafeToMove())
            throw std::runtime_error("Not safe to move");
        // A rapid move carries no feed, so the stored feed is tested for G1 moves alone.
        if (!rapid && !checkFeedrateSafety(m_currentFeedrate))
            throw std::runtime_error("Feedrate exceeds safety limit: " +
                                     logNumber(m_currentFeedrate));
        // G90 stands in the line itself, so the target is absolute whatever mode was active. A
        // rapid passes 0 as its feed, which makes buildMoveCommand leave the F word out. With x, y
        // and z all NaN it throws, and the move is reported as failed.
        const std::string line = "G90 " + buildMoveCommand(rapid ? "G0" : "G1", x, y, z,
                                                           rapid ? 0.0 : m_currentFeedrate);
        const QString text = QString::fromStdString(line);
        {
            BusyGuard busy(m_moving);
            emit moveStarted(text);
            executeCommand(line);
            // The G90 in the line has changed the machine's mode, so the flag follows. It is set
            // directly because setAbsoluteMode refuses while m_moving is set, and would send a
            // second G90.
            if (!m_absoluteMode) {
                m_absoluteMode = true;
                emit coordinateModeChanged(true);
            }
        }
        // Comes after the guard's scope, so a slot called directly finds the controller idle and
        // can start the next move.
        emit moveCompleted(text);
        logInfo("Move completed: " + line);
    } catch (const std::exception& error) {
        reportFailure("GotoPosition", "gotoPosition", error, true);
    }
}

// Steps one axis with G91 inside the line and leaves m_absoluteMode untouched. Lower-case letters
// are accepted: the line gets the upper-case letter, while jogStarted and jogCompleted carry the
// letter as it was given.
void MotionController::jog(char axis, double distance)
{
    try {
        // Must come first: it refuses letters other than X, Y, Z and A, so the travel check below
        // gets an axis it can look up.
        if (!checkJogSafety(axis, distance))
            throw std::runtime_error("Jog safety check failed");
        requireStepTravel("Jog", axis, distance);
        if (m_moving)
            throw std::runtime_error("Cannot jog while moving");
        if (!isSafeToMove())
            throw std::runtime_error("Not safe to move");
        if (isEmergencyStopActive())
            throw std::runtime_error("Emergency stop is active");
        const std::string line =
            std::string("G91 G0 ") + upperAxis(axis) + formatCoordinate(distance);
        const QString text = QString::fromStdString(line);
        {
            BusyGuard busy(m_moving);
            emit jogStarted(axis, distance);
            emit moveStarted(text);
            executeCommand(line);
            // Back to absolute distance mode, as the flag says.
            if (m_absoluteMode)
                executeCommand("G90");
        }
        emit jogCompleted(axis);
        emit moveCompleted(text);
        logInfo("Jog completed: " + line);
    } catch (const std::exception& error) {
        reportFailure("Jog", "jog", error, true);
    }
}

// Takes the axis from the first character and the sign from the second. "X-" with step 5 gives -5,
// "X" or "X+" gives 5, and "X-" with step -5 gives 5 again. A wrong axis or a failed jog check is
// only logged; a busy machine, an unsafe state or a step out of the travel range throws to the
// caller.
void MotionController::jog(const std::string& direction, double step, bool rotary)
{
    const char first = direction.empty() ? '\0' : direction[0];
    // The length is tested first because a direction such as "Y" has no second character.
    const double signedStep = (direction.size() >= 2 && direction[1] == '-') ? -step : step;
    const char axis = upperAxis(first);
    const std::string allowed = rotary ? "AB" : "XYZ";
    if (first == '\0' || allowed.find(axis) == std::string::npos) {
        logError(std::string("Invalid ") + (rotary ? "rotary" : "linear") +
                 " axis identifier: " + direction);
        return;
    }
    if (!checkJogSafety(axis, signedStep)) {
        logError("Jog safety check failed for axis " + direction);
        return;
    }
    if (m_moving)
        throw std::runtime_error("Cannot jog while moving");
    if (!isSafeToMove())
        throw std::runtime_error("Not safe to move");
    if (isEmergencyStopActive())
        throw std::runtime_error("Emergency stop is active");
    // The travel range holds for the position the jog ends at; the limits
    // report the one it would pass (safetyLimitExceeded).
    requireStepTravel("Jog", axis, signedStep);

    // The mode is switched before the guard is made and restored after its scope ends, since
    // setAbsoluteMode refuses while m_moving is set.
    const bool wasAbsolute = m_absoluteMode;
    if (wasAbsolute)
        setAbsoluteMode(false);
    const std::string line = std::string("G0 ") + axis + fixedDecimals(signedStep, 6);
    const QString text = QString::fromStdString(line);
    {
        BusyGuard busy(m_moving);
        emit jogStarted(axis, signedStep);
        emit moveStarted(text);
        logInfo("Executing jog command: " + line + " (direction: " + direction + ")");
        executeCommand(line);
    }
    if (wasAbsolute)
        setAbsoluteMode(true);
    emit jogCompleted(axis);
    emit moveCompleted(text);
    logInfo("Jog completed: " + line);
}

// Rapid step of X, Y or both, with NaN leaving an axis out. Two NaN values or an infinite one only
// log a warning; a step that would leave the travel range throws to the caller.
void MotionController::jogXY(double dx, double dy, double unused)
{
    Q_UNUSED(unused)
    if (std::isnan(dx) && std::isnan(dy)) {
        logWarn("Both dx and dy are NaN for jogXY");
        return;
    }
    if (std::isinf(dx) || std::isinf(dy)) {
        logWarn("Invalid numeric value for jogXY");
        return;
    }
    // Both axes are checked before the line is built, so a refused Y step also keeps the X step
    // from going out.
    if (!std::isnan(dx))
        requireStepTravel("Jog", 'X', dx);
    if (!std::isnan(dy))
        requireStepTravel("Jog", 'Y', dy);
    std::string line = "G0";
    if (!std::isnan(dx))
        line += " X" + formatCoordinate(dx);
    if (!std::isnan(dy))
        line += " Y" + formatCoordinate(dy);
    sendInRelativeMode(line);
}

void MotionController::jogZ(double dz, double feedrate)
{
    jogAtFeedrate('Z', dz, feedrate);
}

void MotionController::jogA(double da, double feedrate)
{
    jogAtFeedrate('A', da, feedrate);
}

// Unusable numbers and a feed past the ceiling are logged and dropped without an exception. A step
// out of the travel range, a missing port or an active emergency stop throws to the caller.
void MotionController::jogAtFeedrate(char axis, double distance, double feedrate)
{
    const std::string name = std::string("jog") + axis;
    if (std::isnan(distance)) {
        logWarn(std::string("d") + char(std::tolower(static_cast<unsigned char>(axis))) +
                " is NaN for " + name);
        return;
    }
    // Catches a NaN, infinite, zero or negative feed before checkFeedrateSafety, so what that
    // check can still refuse is a feed past the ceiling, as the warning below says.
    if (std::isinf(distance) || !std::isfinite(feedrate) || feedrate <= 0) {
        logWarn("Invalid numeric value for " + name);
        return;
    }
    if (!checkFeedrateSafety(feedrate)) {
        logWarn("Feedrate exceeds safety limit for " + name + ": " + logNumber(feedrate));
        return;
    }
    requireStepTravel("Jog", axis, distance);
    sendInRelativeMode(std::string("G1 ") + axis + formatCoordinate(distance) + " F" +
                       command_number::sixSignificant(feedrate));
}

// Homing has no target to hold against the travel range, so a busy controller, a missing port and
// an emergency stop are what can refuse it.
void MotionController::homeAllAxes()
{
    try {
        if (m_moving)
            throw std::runtime_error("Cannot home while moving");
        sendAnnounced("$H");
        logInfo("All axes homed");
    } catch (const std::exception& error) {
        reportFailure("HomeAllAxes", "homeAllAxes", error, false);
    }
}

// Accepts either case and sends upper case: 'x' goes out as "$H X". Any letter but X, Y, Z and A
// is refused before a signal is sent.
void MotionController::homeAxis(char axis)
{
    try {
        if (m_moving)
            throw std::runtime_error("Cannot home axis while moving");
        const char upper = upperAxis(axis);
        if (!isMachineAxis(upper))
            throw std::runtime_error(std::string("Invalid axis identifier: ") + axis);
        sendAnnounced(std::string("$H ") + upper);
        logInfo(std::string("Axis ") + axis + " homed");
    } catch (const std::exception& error) {
        reportFailure("HomeAxis", "homeAxis", error, false);
    }
}

// Raises its refusals to the caller instead of reporting moveFailed. As $X goes through
// executeCommand, it is refused while the emergency stop is active.
void MotionController::unlockMachine()
{
    if (m_moving)
        throw std::runtime_error("Cannot unlock machine while moving");
    // The signals carry this label, not the line that is sent, so a listener that compares texts
    // must look for the label.
    const QString label = QStringLiteral("UnlockMachine$X");
    emit moveStarted(label);
    executeCommand("$X");
    emit moveCompleted(label);
    logInfo("Machine unlocked (alarm cleared)");
}

// Sends the machine's own command and leaves this object's mode, feed and busy flag as they are;
// reset() is what sets those back.
void MotionController::systemReset()
{
    executeCommand("reset");
    logInfo("System reset completed");
}

// G92 moves nothing: it gives the present position the coordinates 0 on all four axes, and later
// targets in work coordinates count from there.
void MotionController::setCurrentAsOrigin()
{
    try {
        if (m_moving)
            throw std::runtime_error("Cannot set origin while moving");
        sendAnnounced("G92 X0 Y0 Z0 A0");
        logInfo("Current position set as origin");
    } catch (const std::exception& error) {
        reportFailure("SetCurrentAsOrigin", "setCurrentAsOrigin", error, false);
    }
}

// Goes in up to three lines: Z to the safe height, X and Y at that height, then down to z at a
// reduced feed. NaN leaves out x, y or z, and without z the tool stays at the safe height, which
// itself must be finite.
void MotionController::safeMoveTo(double x, double y, double z, double safeHeight)
{
    try {
        requireNoInfinity({x, y, z});
        requireFinite({safeHeight});
        requireTravel("Safe move", x, y, z, kNoAxis);
        requireTravel("Safe move", x, y, safeHeight, kNoAxis);
        if (!performSafetyCheck("safe_move", x, y, z, kNoAxis))
            throw std::runtime_error("Safety check failed for safe move");
        // The travel runs at the safe height: it must pass the limits too.
        if (!performSafetyCheck("safe_move", x, y, safeHeight, kNoAxis))
            throw std::runtime_error("Safety check failed for safe move");
        if (m_moving)
            throw std::runtime_error("Cannot perform safe move while moving");
        if (!isSafeToMove())
            throw std::runtime_error("Not safe to move");

        // The lines are all built before the first is sent, so a feed that cannot be used refuses
        // the whole move while the tool still stands where it was.
        std::vector<std::string> lines;
        lines.push_back("G0 Z" + formatCoordinate(safeHeight));
        std::string travel = "G0";
        if (!std::isnan(x))
            travel += " X" + formatCoordinate(x);
        if (!std::isnan(y))
            travel += " Y" + formatCoordinate(y);
        lines.push_back(travel);
        if (!std::isnan(z)) {
            // Half the current feed, held to the ceiling: a feed of 1000 plunges at 500, or at 400
            // if the ceiling is 400.
            const double plunge = std::min(m_maxFeedrate, m_currentFeedrate / 2);
            // The current feed needs its own test because std::min hides a bad one: with NaN or
            // infinity as second argument it returns m_maxFeedrate, a plunge that looks valid.
            if (!std::isfinite(m_currentFeedrate) || !std::isfinite(plunge) || plunge <= 0)
                throw std::runtime_error("Invalid numeric value");
            lines.push_back("G1 Z" + formatCoordinate(z) + " F" + fixedDecimals(plunge, 6));
        }

        // The targets are absolute, so the mode is set first, and before the guard, because
        // setAbsoluteMode refuses during a move. The controller stays in absolute mode afterwards.
        if (!m_absoluteMode)
            setAbsoluteMode(true);
        {
            BusyGuard busy(m_moving);
            for (const std::string& line : lines) {
                sendAnnounced(line);
                // Looked at after each line, so that a stop raised while one was handed over keeps
                // the next from being announced. The throw also clears the busy flag before the
                // failure is reported.
                if (isEmergencyStopActive())
                    throw std::runtime_error("Emergency stop triggered during safe move");
            }
        }
        logInfo("Safe move completed to X=" + logNumber(x) + " Y=" + logNumber(y) +
                " Z=" + logNumber(z));
    } catch (const std::exception& error) {
        reportFailure("SafeMove", "safeMoveTo", error, true);
    }
}

// Moves Z alone to a height in work coordinates and leaves the controller in absolute mode.
void MotionController::goToSafeHeight(double height)
{
    try {
        if (m_moving)
            throw std::runtime_error("Cannot move to safe height while moving");
        // Must precede the sign test: NaN <= 0 is false, so NaN would pass that one.
        requireFinite({height});
        if (height <= 0)
            throw std::runtime_error("Safe height must be positive");
        requireTravel("Move to safe height", kNoAxis, kNoAxis, height, kNoAxis);
        if (!performSafetyCheck("safe_height", kNoAxis, kNoAxis, height, kNoAxis))
            throw std::runtime_error("Safety check failed for safe height");
        if (!m_absoluteMode)
            setAbsoluteMode(true);
        const std::string line = "G0 Z" + formatCoordinate(height);
        {
            BusyGuard busy(m_moving);
            sendAnnounced(line);
        }
        logInfo("Moved to safe height: " + logNumber(height));
    } catch (const std::exception& error) {
        reportFailure("GoToSafeHeight", "goToSafeHeight", error, false);
    }
}

// x and y are the end point in work coordinates; i and j give the centre as an offset from the
// start. All four are required, so NaN does not mean "axis stays" here.
void MotionController::arcMoveXY(double x, double y, double i, double j, bool clockwise,
                                 double feedrate)
{
    try {
        if (m_moving)
            throw std::runtime_error("Cannot perform arc move while moving");
        if (std::isnan(x) || std::isnan(y) || std::isnan(i) || std::isnan(j))
            throw std::runtime_error("Invalid arc move parameters (NaN detected)");
        requireFinite({x, y, i, j, feedrate});
        if (feedrate <= 0)
            throw std::runtime_error("Feedrate must be positive");
        if (!checkFeedrateSafety(feedrate))
            throw std::runtime_error("Feedrate exceeds safety limit: " + logNumber(feedrate));
        // The arc starts where the machine stands and may bulge past both
        // of its ends.
        const AxisPosition from = CNCStateManager::getInstance().getCurrentStatus().workPos;
        // The end points alone would miss part of the path. A clockwise arc from X0 Y0 to X10 Y0
        // with I5 J0 has both ends at Y0 but climbs to Y5 halfway.
        const ArcBox box = arcBoxXY(from.x, from.y, x, y, i, j, clockwise);
        // The lowest and the highest corner together cover the full extent on both axes, so two
        // checks are enough.
        requireTravel("Arc move", box.minX, box.minY, kNoAxis, kNoAxis);
        requireTravel("Arc move", box.maxX, box.maxY, kNoAxis, kNoAxis);
        if (!performSafetyCheck("arc_move", x, y, kNoAxis, kNoAxis))
            throw std::runtime_error("Safety check failed for arc move");
        if (!m_absoluteMode)
            setAbsoluteMode(true);
        const std::string line = std::string(clockwise ? "G2" : "G3") + " X" + formatCoordinate(x) +
                                 " Y" + formatCoordinate(y) + " I" + formatCoordinate(i) + " J" +
                                 formatCoordinate(j) + " F" + fixedDecimals(feedrate, 3);
        {
            BusyGuard busy(m_moving);
            sendAnnounced(line);
        }
        logInfo("XY arc move completed");
    } catch (const std::exception& error) {
        reportFailure("ArcMoveXY", "arcMoveXY", error, false);
    }
}
