/*
 * Sets up the motion controller, keeps its mode, feed and busy state, and supplies the checks and
 * the sending path that the motion operations share. Text lines leave through executeCommand,
 * which refuses without a port or during an emergency stop; stopping and clearing the queue go to
 * the port directly. Limits are asked of the safety manager when there is one, and otherwise come
 * from the values updateSafetyCache read from the configuration. The setters, stop and queue calls
 * log their failures, while executeCommand and buildMoveCommand throw to the operation that called
 * them.
 */
#include "machine/control/MotionController.h"

#include "machine/control/ConfigManager.h"
#include "machine/control/ControllerMotionPort.h"
#include "machine/control/MachineFrameTarget.h"
#include "machine/control/MotionCommandPort.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/CommandNumberText.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

using command_number::fixedDecimals;

// Wraps the controller in a port that this object will own. A null controller gives a null port:
// the object can still be built, but executeCommand then throws for every line.
MotionController::MotionController(MachineController* controller, SafetyManager* safetyManager,
                                   QObject* parent)
    : MotionController(controller ? std::make_unique<ControllerMotionPort>(controller) : nullptr,
                       safetyManager, parent)
{
}

// A delegating constructor cannot initialise members itself, so the raw pointer is passed on first
// and ownership is taken in the body. Moving the unique_ptr does not move the port, so m_port
// stays valid.
MotionController::MotionController(std::unique_ptr<MotionCommandPort> ownedPort,
                                   SafetyManager* safetyManager, QObject* parent)
    : MotionController(ownedPort.get(), safetyManager, parent)
{
    m_ownedPort = std::move(ownedPort);
}

// The port is not owned here and must outlive this object, because the destructor still clears the
// queue through it.
MotionController::MotionController(MotionCommandPort* port, SafetyManager* safetyManager,
                                   QObject* parent)
    : ModuleBase(parent), m_port(port), m_safetyManager(safetyManager)
{
    updateSafetyCache();
    // During construction the virtual call reaches this class's own initialize, not one in a
    // derived class.
    initialize();
}

// cleanup can still use an owned port, since members are destroyed only after this body has run.
MotionController::~MotionController()
{
    cleanup();
}

// Runs from the constructor. Calling it again without cleanup in between would connect the safety
// signals a second time, and each would then be handled twice.
void MotionController::initialize()
{
    m_currentFeedrate =
        ConfigManager::instance().getDouble(QStringLiteral("motion/default_feedrate"), 1000.0);
    if (m_safetyManager) {
        connectLimitSignal();
        connectSafetySignals();
    }
    logInfo(std::string("MotionController initialized") +
            (m_safetyManager ? " with SafetyManager" : " without SafetyManager"));
}

// clearMotionQueue logs its own failure, so a missing port or dispatcher does not keep the safety
// manager from being disconnected.
void MotionController::cleanup()
{
    try {
        clearMotionQueue();
        disconnectSafetyManager();
        logInfo("MotionController cleaned up");
    } catch (const std::exception& error) {
        logError(std::string("Exception in cleanup: ") + error.what());
    }
}

// Turns a passed limit into a readable safetyCheckFailed. With `this` as context, the connection
// ends when the controller is destroyed.
void MotionController::connectLimitSignal()
{
    connect(m_safetyManager, &SafetyManager::safetyLimitExceeded, this,
            [this](const QString& axis, double value, double limit) {
                emit safetyCheckFailed(
                    QStringLiteral("Safety limit exceeded: %1=%2, limit=%3")
                        .arg(axis, QString::fromStdString(command_number::sixSignificant(value)),
                             QString::fromStdString(command_number::sixSignificant(limit))));
            });
}

void MotionController::connectSafetySignals()
{
    // The stop goes out before the signal, so the machine does not wait for whatever the listeners
    // do.
    connect(m_safetyManager, &SafetyManager::emergencyStopTriggered, this, [this] {
        stopMotion();
        emit safetyCheckFailed(QStringLiteral("Emergency stop triggered"));
    });
    connect(m_safetyManager, &SafetyManager::unsafeConditionDetected, this,
            [this](const QString& condition) { emit safetyCheckFailed(condition); });
}

// The null arguments cover all signals of the manager and all receivers in this object.
// m_safetyManager is a QPointer and turns null if the manager is deleted first, so the test covers
// that case too.
void MotionController::disconnectSafetyManager()
{
    if (m_safetyManager)
        disconnect(m_safetyManager, nullptr, this, nullptr);
}

// Null is allowed and switches the checks to the configured limits.
void MotionController::setSafetyManager(SafetyManager* safetyManager)
{
    if (safetyManager == m_safetyManager)
        return;
    // Has to run before the pointer is replaced, because it disconnects the manager that
    // m_safetyManager still names.
    disconnectSafetyManager();
    m_safetyManager = safetyManager;
    updateSafetyCache();
    if (m_safetyManager)
        connectLimitSignal();
    logInfo("SafetyManager set for MotionController");
}

// Refreshes the limits kept in this object. They must be read again whenever the safety manager is
// set or removed, since the source depends on it.
void MotionController::updateSafetyCache()
{
    // With a manager, the move, jog and feed checks ask it directly and these wide values are not
    // its limits. m_maxFeedrate still counts in one place: it caps the plunge feed in safeMoveTo.
    if (m_safetyManager) {
        m_minX = m_minY = m_minZ = -10000.0;
        m_maxX = m_maxY = m_maxZ = 10000.0;
        m_minA = -3600000.0;
        m_maxA = 3600000.0;
        m_maxFeedrate = 100000.0;
        m_softLimitsEnabled = true;
    } else {
        const ConfigManager& config = ConfigManager::instance();
        m_minX = config.getDouble(QStringLiteral("motion/limits/min_x"), -10000.0);
        m_maxX = config.getDouble(QStringLiteral("motion/limits/max_x"), 10000.0);
        m_minY = config.getDouble(QStringLiteral("motion/limits/min_y"), -10000.0);
        m_maxY = config.getDouble(QStringLiteral("motion/limits/max_y"), 10000.0);
        m_minZ = config.getDouble(QStringLiteral("motion/limits/min_z"), -10000.0);
        m_maxZ = config.getDouble(QStringLiteral("motion/limits/max_z"), 10000.0);
        m_minA = config.getDouble(QStringLiteral("motion/limits/min_a"), -3600000.0);
        m_maxA = config.getDouble(QStringLiteral("motion/limits/max_a"), 3600000.0);
        m_maxFeedrate = config.getDouble(QStringLiteral("motion/limits/max_feedrate"), 100000.0);
        m_softLimitsEnabled = config.getBool(QStringLiteral("motion/soft_limits_enabled"), true);
    }
    // isSafeToMove and isEmergencyStopActive read this flag only when there is no safety manager.
    m_localEmergencyStop = false;
}

// Has three outcomes: it throws when refused, returns false when the port did not send the line,
// and true when it did. The line's content is not examined, so travel and feed must be checked by
// the caller.
bool MotionController::executeCommand(const std::string& line)
{
    if (!m_port)
        throw std::runtime_error("Parent controller not available");
    // Holds for every text line, including G90, G91, "$X" and "reset".
    if (isEmergencyStopActive())
        throw std::runtime_error("Emergency stop is active, cannot execute command");
    return m_port->sendLine(line);
}

bool MotionController::isSafeToMove() const
{
    return m_safetyManager ? m_safetyManager->isSafeToMove() : !m_localEmergencyStop;
}

bool MotionController::isEmergencyStopActive() const
{
    return m_safetyManager ? m_safetyManager->isEmergencyStopActive() : m_localEmergencyStop;
}

// Answers with false instead of throwing, also when a check inside raises an exception; the reason
// is then in the log. `name` serves only the log.
bool MotionController::performSafetyCheck(const std::string& name, double x, double y, double z,
                                          double a)
{
    try {
        // The target is in work coordinates; the travel limits are in the
        // machine's frame, reached at the work offset of the last status.
        const AxisPosition offset = CNCStateManager::getInstance().getWorkOffset();
        // The offset is passed along so that the manager can compare the work target with limits
        // in the machine's frame.
        if (m_safetyManager) {
            if (!m_safetyManager->validateMove(x, y, z, a, offset)) {
                logWarn("Safety check failed for " + name);
                return false;
            }
            if (m_safetyManager->isEmergencyStopActive()) {
                logError("Emergency stop is active");
                return false;
            }
            return true;
        }
        // Without a manager the same steps are done here: convert the target to the machine's
        // frame, then compare it with the travel range.
        AxisTarget machine{};
        if (!machineFrameTarget({x, y, z, a}, offset, machine)) {
            logError("The machine work coordinate offset is invalid.");
            return false;
        }
        // The result is the letter of the first axis that would leave its range, and 0 when all of
        // them stay inside.
        if (axisLeavingTravel(machine) != 0)
            return false;
        if (m_localEmergencyStop) {
            logError("Emergency stop is active");
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        logError(std::string("Exception in performSafetyCheck: ") + error.what());
        return false;
    }
}

// Accepts either case and refuses any letter but X, Y, Z and A before the safety manager is asked.
bool MotionController::checkJogSafety(char axis, double distance)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(axis)));
    if (upper != 'X' && upper != 'Y' && upper != 'Z' && upper != 'A') {
        logError(std::string("Invalid axis identifier: ") + axis);
        return false;
    }
    if (m_safetyManager)
        return m_safetyManager->validateJog(upper, distance);
    if (!std::isfinite(distance)) {
        logError("Invalid jog distance: " + fixedDecimals(distance, 6));
        return false;
    }
    // A step is no position: where it ends is checked against the travel
    // range by the jog itself (requireStepTravel).
    return true;
}

// Without a manager the ceiling itself is allowed: with 100000 as limit, 100000 passes and 100001
// does not. Zero, negative and NaN feeds are refused and logged in both cases.
bool MotionController::checkFeedrateSafety(double feedrate)
{
    // Written so that a NaN feed is refused as well.
    if (!(feedrate > 0)) {
        logError("Feedrate must be positive: " + fixedDecimals(feedrate, 6));
        return false;
    }
    return m_safetyManager ? m_safetyManager->validateFeedrate(feedrate)
                           : feedrate <= m_maxFeedrate;
}

LineLimits MotionController::lineLimits() const
{
    if (m_safetyManager)
        return {m_safetyManager->feedrateLimit(), m_safetyManager->spindleRpmLimit()};
    // Infinity means no spindle ceiling: no finite speed compares greater than it.
    return {m_maxFeedrate, std::numeric_limits<double>::infinity()};
}

std::string MotionController::formatCoordinate(double value)
{
    return command_number::trimmedFourDecimals(value);
}

// Builds the words in the order X, Y, Z, F after `motionWord`, and adds no distance mode;
// gotoPosition puts G90 in front itself.
std::string MotionController::buildMoveCommand(const std::string& motionWord, double x, double y,
                                               double z, double feedrate)
{
    // A NaN feed has to be refused here: NaN > 0 is false, so the F word would otherwise be
    // dropped without notice. NaN coordinates are allowed, as they leave an axis out.
    if (std::isinf(x) || std::isinf(y) || std::isinf(z) || std::isnan(feedrate) ||
        std::isinf(feedrate))
        throw std::runtime_error("Invalid numeric value");
    // Otherwise the result would be a bare motion word with no target.
    if (std::isnan(x) && std::isnan(y) && std::isnan(z))
        throw std::runtime_error("No valid coordinates for move command");
    std::string line = motionWord;
    if (!std::isnan(x))
        line += " X" + formatCoordinate(x);
    if (!std::isnan(y))
        line += " Y" + formatCoordinate(y);
    if (!std::isnan(z))
        line += " Z" + formatCoordinate(z);
    // A rapid passes 0 and gets no F word; a G1 move's feed is checked again before it is written.
    if (feedrate > 0) {
        if (!checkFeedrateSafety(feedrate))
            throw std::runtime_error("Feedrate exceeds safety limit: " +
                                     fixedDecimals(feedrate, 6));
        line += " F" + fixedDecimals(feedrate, 3);
    }
    return line;
}

// Failures are logged and not thrown, so a caller is not told directly when the change was
// refused.
void MotionController::setAbsoluteMode(bool absolute)
{
    try {
        // Moves that need a mode change make it outside their BusyGuard for this reason.
        if (m_moving)
            throw std::runtime_error("Cannot change coordinate mode while moving");
        m_absoluteMode = absolute;
        executeCommand(absolute ? "G90" : "G91");
        emit coordinateModeChanged(m_absoluteMode);
        logInfo(absolute ? "Coordinate mode set to absolute (G90)"
                         : "Coordinate mode set to relative (G91)");
    } catch (const std::exception& error) {
        logError(std::string("Exception in setAbsoluteMode: ") + error.what());
    }
}

// Sends nothing to the machine. The stored feed goes into the next G1 move of gotoPosition and,
// halved, into the plunge of safeMoveTo; a refused value leaves the old feed in place.
void MotionController::setFeedrate(double feedrate)
{
    try {
        if (!checkFeedrateSafety(feedrate))
            throw std::runtime_error("Feedrate exceeds safety limit: " +
                                     fixedDecimals(feedrate, 6));
        m_currentFeedrate = feedrate;
        emit feedrateChanged(feedrate);
        logInfo("Feedrate set to: " + fixedDecimals(feedrate, 6));
    } catch (const std::exception& error) {
        logError(std::string("Exception in setFeedrate: ") + error.what());
    }
}

// Goes to the port directly, because executeCommand refuses while an emergency stop is active,
// which is just when the safety manager's signal calls this.
void MotionController::stopMotion()
{
    try {
        if (!m_port || !m_port->hasDispatcher())
            throw std::runtime_error("Command dispatcher not available");
        m_port->sendEmergencyStop();
        // Cleared at once, even if an operation further up the call stack still holds its
        // BusyGuard.
        m_moving = false;
        emit motionStopped();
        logInfo("Motion stopped");
    } catch (const std::exception& error) {
        logError(std::string("Exception in stopMotion: ") + error.what());
    }
}

// Logs a missing port or dispatcher instead of throwing, so cleanup can call it from the
// destructor.
void MotionController::clearMotionQueue()
{
    try {
        if (!m_port || !m_port->hasDispatcher())
            throw std::runtime_error("Command dispatcher not available");
        m_port->clearCommandQueue();
        logInfo("Motion queue cleared");
    } catch (const std::exception& error) {
        logError(std::string("Exception in clearMotionQueue: ") + error.what());
    }
}

// Stops the machine and empties the queue before the state is set back. Both calls log their own
// failures, so the fields are reset even without a dispatcher.
void MotionController::reset()
{
    try {
        stopMotion();
        clearMotionQueue();
        m_absoluteMode = true;
        m_inchUnits = false;
        m_currentFeedrate = 1000.0;
        m_moving = false;
        updateSafetyCache();
        // Signalled only after all fields and limits are set, so a slot that reads the controller
        // sees the complete new state.
        emit coordinateModeChanged(m_absoluteMode);
        emit unitModeChanged(m_inchUnits);
        emit feedrateChanged(m_currentFeedrate);
        logInfo("Motion controller reset");
    } catch (const std::exception& error) {
        logError(std::string("Exception in reset: ") + error.what());
    }
}
