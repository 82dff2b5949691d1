/*
 * Turns probing, calibration and job preparation requests into command text for executeCommand,
 * and sets up the state that the levelling and coordinate methods share. Construction runs
 * initialize, which clears that state, loads the grid settings and starts two repeating timers;
 * destruction runs cleanup, which stops them. The timers run whether or not work is under way, and
 * their slots act only while the matching in-progress flag is set. Methods that put coordinates or
 * lengths into a command check them for NaN and infinity first, so a bad number ends in a warning
 * instead of the command text.
 */
#include "machine/control/AdvancedProcessingManager.h"

#include "machine/control/ConfigManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/CommandNumberText.h"

#include <QDebug>
#include <QTimer>

#include <cmath>
#include <string>

using command_number::fixedDecimals;
using command_number::sixSignificant;

namespace {

std::string bufferPrefix(bool buffer)
{
    return buffer ? "buffer " : "";
}

} // namespace

AdvancedProcessingManager::AdvancedProcessingManager(QObject* parent) : ModuleBase(parent)
{
    initialize();
}

AdvancedProcessingManager::~AdvancedProcessingManager()
{
    cleanup();
}

// Zero means that there is no timer, as after cleanup; a timer started by initialize has at least
// 1 ms.
int AdvancedProcessingManager::probeTimerInterval() const
{
    return m_probeTimer ? m_probeTimer->interval() : 0;
}

int AdvancedProcessingManager::levelingTimerInterval() const
{
    return m_levelingTimer ? m_levelingTimer->interval() : 0;
}

int AdvancedProcessingManager::timerIntervalSetting(const QString& key, int defaultMs)
{
    // A timer of 0 ms fires on every pass of the event loop and a negative
    // one never, so a value below 1 (or no number) falls back to the default.
    const int intervalMs = ConfigManager::instance().getInt(key, defaultMs);
    if (intervalMs >= 1)
        return intervalMs;
    logWarn("Invalid " + key.toStdString() + ", using " + std::to_string(defaultMs) + " ms");
    return defaultMs;
}

// Needs a cleanup before a second call: the new timers replace the pointers, while the old ones,
// still owned by this object, would keep firing into the same slots.
void AdvancedProcessingManager::initialize()
{
    m_probingInProgress = false;
    m_lastProbeResult = ProbeResult{};
    m_probeOffsetX = m_probeOffsetY = m_probeOffsetZ = 0;
    m_approachSpeed = 100;
    m_touchSpeed = 10;
    m_levelingInProgress = false;
    m_levelingResult = LevelingResult{};
    m_currentPoint = m_totalPoints = 0;
    m_workCoordinates = AxisPosition{};
    m_machineCoordinates = AxisPosition{};

    const ConfigManager& config = ConfigManager::instance();
    // Loaded without a range check; autoLevelCommand applies the limits when a run is started.
    m_levelingGrid.xPoints = config.getInt(QStringLiteral("leveling/grid/x_points"), 3);
    m_levelingGrid.yPoints = config.getInt(QStringLiteral("leveling/grid/y_points"), 3);
    m_levelingGrid.height = config.getDouble(QStringLiteral("leveling/grid/height"), 5.0);

    m_probeTimer = new QTimer(this);
    connect(m_probeTimer, &QTimer::timeout, this, &AdvancedProcessingManager::onProbeTimeout);
    m_probeTimer->start(timerIntervalSetting(QStringLiteral("probe/timeout_interval"), 500));
    m_levelingTimer = new QTimer(this);
    connect(m_levelingTimer, &QTimer::timeout, this, &AdvancedProcessingManager::onLevelingTimeout);
    m_levelingTimer->start(timerIntervalSetting(QStringLiteral("leveling/timeout_interval"), 1000));

    logInfo("AdvancedProcessingManager initialized");
}

void AdvancedProcessingManager::cleanup()
{
    // Goes through the addresses of the members so that the pointers themselves become null. A
    // repeated call then skips the timers, as when the destructor follows an explicit cleanup, and
    // the interval getters return 0.
    for (QTimer** timer : {&m_probeTimer, &m_levelingTimer}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
            *timer = nullptr;
        }
    }
    logInfo("AdvancedProcessingManager cleaned up");
}

// Stops at the first NaN or infinity with one warning that names the operation; an empty list
// passes.
bool AdvancedProcessingManager::finiteOrWarn(std::initializer_list<double> values,
                                             const char* operation)
{
    for (double value : values) {
        if (!std::isfinite(value)) {
            logWarn(std::string("Invalid numeric value for ") + operation);
            return false;
        }
    }
    return true;
}

void AdvancedProcessingManager::calibrateToolProbe()
{
    executeCommand("M491");
    logInfo("Tool probe calibration started");
}

void AdvancedProcessingManager::calibrateProbeSystem()
{
    executeCommand("M494.1");
    logInfo("Probe system calibration started");
}

void AdvancedProcessingManager::zProbeCommand(double c, double d, bool buffer)
{
    if (!finiteOrWarn({c, d}, "zProbeCommand"))
        return;
    executeCommand(bufferPrefix(buffer) + "M494 X0 Y0 C" + fixedDecimals(c, 3) + " D" +
                   fixedDecimals(d, 3) + "\n");
    logDebug("Z probe command executed");
}

// Sends the same M495 text as autoLevelCommand for the same arguments, but applies no limits to
// the counts and leaves the levelling progress untouched.
void AdvancedProcessingManager::autoProbeCommand(int xPoints, int yPoints, bool buffer)
{
    executeCommand(bufferPrefix(buffer) + "M495 X0 Y0 A100 B100 I" + std::to_string(xPoints) +
                   " J" + std::to_string(yPoints) + "\n");
    logDebug("Auto probe command executed");
}

void AdvancedProcessingManager::probeLevelCommand(int xPoints, int yPoints, bool buffer)
{
    executeCommand(bufferPrefix(buffer) + "M496 X0 Y0 A100 B100 I" + std::to_string(xPoints) +
                   " J" + std::to_string(yPoints) + "\n");
    logDebug("Probe level command executed");
}

void AdvancedProcessingManager::xyzProbe(double height, double diameter, bool buffer)
{
    if (!finiteOrWarn({height, diameter}, "xyzProbe"))
        return;
    executeCommand(bufferPrefix(buffer) + "M495.3 H" + fixedDecimals(height, 3) + " D" +
                   fixedDecimals(diameter, 3));
    logInfo("XYZ probe started: height=" + fixedDecimals(height, 6) +
            ", diameter=" + fixedDecimals(diameter, 6));
}

// Maps tab and mode to a cycle number. On tab 0 the mode is the cycle; on tab 1 it is shifted by
// 4, so mode 1 becomes cycle 5. Tab 2 uses cycle 9 for modes 1 to 3 and cycle 10 for modes 4 to 6.
// Other combinations return without sending or logging.
void AdvancedProcessingManager::execute3DProbe(int tabIndex, int modeId, double x, double y,
                                               double z, double d)
{
    // Signs are dropped, so -5 and 5 give the same command. NaN and infinity survive fabs and are
    // caught further down.
    x = std::fabs(x);
    y = std::fabs(y);
    z = std::fabs(z);
    d = std::fabs(d);
    int cycle = 0;
    if ((tabIndex == 0 || tabIndex == 1) && modeId > 0) {
        cycle = tabIndex == 0 ? modeId : modeId + 4;
    } else if (tabIndex == 2 && modeId >= 1 && modeId <= 6) {
        cycle = modeId <= 3 ? 9 : 10;
        // Mode 5 gives (5 - 1) % 3 = 1, so cycle 10 goes out with Y set to 0.
        const int axes = (modeId - 1) % 3; // 0 both, 1 X only, 2 Y only
        if (axes == 1)
            y = 0;
        else if (axes == 2)
            x = 0;
    } else {
        return;
    }
    // Checked after the unused axis was set to 0, so a NaN there does not stop a single-axis
    // probe.
    if (!finiteOrWarn({x, y, z, d}, "execute3DProbe"))
        return;
    const std::string text = "M480." + std::to_string(cycle) + " X" + fixedDecimals(x, 3) + " Y" +
                             fixedDecimals(y, 3) + " Z" + fixedDecimals(z, 3) + " D" +
                             fixedDecimals(d, 3);
    qDebug().noquote() << "3d probe" << QString::fromStdString(text);
    executeCommand(text);
}

void AdvancedProcessingManager::autoCommand(bool scanMargin, bool zProbe, bool fourAxis,
                                            bool autoLeveling, bool p1Flag, double maxX,
                                            double maxY, double minX, double minY, double zProbeX,
                                            double zProbeY, int xPoints, int yPoints,
                                            double levelingHeight, bool buffer)
{
    // A program starting beyond the machine's work area gets no preparation.
    const MachineConfig machine = CNCStateManager::getInstance().getMachineConfig();
    // A start exactly on the limit is accepted. NaN compares false and passes here; the finite
    // check below refuses it.
    if (std::fabs(minX) > machine.worksizeX || std::fabs(minY) > machine.worksizeY)
        return;
    if (!scanMargin && !zProbe && !autoLeveling && !p1Flag) {
        logError("No operation specified for auto command");
        return;
    }
    // Tests the values that the chosen operations will print. The probe point counts only when
    // neither fourAxis nor levelling replaces it with fixed words. A difference turns non-finite
    // if either end is, or if the subtraction overflows, so one test covers all of these.
    if (!finiteOrWarn({minX, minY}, "autoCommand") ||
        (scanMargin && !finiteOrWarn({maxX, maxY}, "autoCommand")) ||
        (zProbe && !fourAxis && !autoLeveling &&
         !finiteOrWarn({zProbeX, zProbeY}, "autoCommand")) ||
        (autoLeveling && !finiteOrWarn({maxX - minX, maxY - minY, levelingHeight}, "autoCommand")))
        return;

    std::string text =
        bufferPrefix(buffer) + "M495 X" + sixSignificant(minX) + "Y" + sixSignificant(minY);
    if (scanMargin)
        text += "C" + sixSignificant(maxX) + "D" + sixSignificant(maxY);
    // The order decides: with zProbe set, fourAxis wins over autoLeveling and gives O0 rather than
    // O0F0. Without zProbe, fourAxis adds R0.
    if (zProbe && fourAxis)
        text += "O0";
    else if (zProbe && autoLeveling)
        text += "O0F0";
    else if (zProbe)
        text += "O" + sixSignificant(zProbeX) + "F" + sixSignificant(zProbeY);
    else if (fourAxis)
        text += "R0";
    // A and B carry widths, not end positions: minX 10 and maxX 90 give 80 after A, while the C
    // word above holds 90 itself.
    if (autoLeveling)
        text += "A" + sixSignificant(maxX - minX) + "B" + sixSignificant(maxY - minY) + "I" +
                std::to_string(xPoints) + "J" + std::to_string(yPoints) + "H" +
                sixSignificant(levelingHeight);
    if (p1Flag)
        text += "P1";
    text += "\n";
    executeCommand(text);
    logInfo("Auto command executed: " + text);
}

// Unlike autoCommand, this variant prints two fixed decimals, does not compare the start with the
// work area, and takes zProbeMode where the other takes fourAxis.
void AdvancedProcessingManager::autoCommand_(bool scanMargin, double maxX, double maxY, double minX,
                                             double minY, bool zProbe, double zProbeX,
                                             double zProbeY, int zProbeMode, bool autoLeveling,
                                             int xPoints, int yPoints, double levelingHeight,
                                             bool buffer)
{
    if (!finiteOrWarn({minX, minY}, "autoCommand_") ||
        (scanMargin && !finiteOrWarn({maxX, maxY}, "autoCommand_")) ||
        (zProbe && zProbeMode != 0 && !finiteOrWarn({zProbeX, zProbeY}, "autoCommand_")) ||
        (autoLeveling && !finiteOrWarn({maxX - minX, maxY - minY, levelingHeight}, "autoCommand_")))
        return;
    const auto two = [](double value) { return fixedDecimals(value, 2); };
    std::string text = bufferPrefix(buffer) + "M495 ";
    // With no operation chosen, the start position goes out with P1, where autoCommand without its
    // p1Flag logs an error.
    if (!scanMargin && !zProbe && !autoLeveling) {
        text += "X" + two(minX) + "Y" + two(minY) + "P1";
        executeCommand(text);
        return;
    }
    text += "X" + two(minX) + " Y" + two(minY);
    if (scanMargin)
        text += " C" + two(maxX) + " D" + two(maxY);
    // Mode 0 sends O0 without the probe point, which is why the check above ignores the point in
    // that mode. Another mode sends the point and then its own number after R.
    if (!zProbe)
        text += "R0";
    else if (zProbeMode != 0)
        text += " O" + two(zProbeX) + " F" + two(zProbeY) + " R" + std::to_string(zProbeMode);
    else
        text += "O0";
    if (autoLeveling)
        text += " A" + two(maxX - minX) + " B" + two(maxY - minY) + " I" + std::to_string(xPoints) +
                " J" + std::to_string(yPoints) + " H" + two(levelingHeight);
    executeCommand(text);
    logInfo("Auto command executed: " + text);
}

// One result is kept together with its type; asking for a different type gives a
// default-constructed result.
ProbeResult AdvancedProcessingManager::getLastProbeResult(ProbeType type) const
{
    return type == m_lastProbeType ? m_lastProbeResult : ProbeResult{};
}

// Stores and logs the offsets without sending a command; initialize sets them back to 0.
void AdvancedProcessingManager::setProbeOffset(double x, double y, double z)
{
    m_probeOffsetX = x;
    m_probeOffsetY = y;
    m_probeOffsetZ = z;
    logInfo("Probe offsets set: X=" + fixedDecimals(x, 6) + " Y=" + fixedDecimals(y, 6) +
            " Z=" + fixedDecimals(z, 6));
}

void AdvancedProcessingManager::setProbeSpeed(double approach, double touch)
{
    m_approachSpeed = approach;
    m_touchSpeed = touch;
    logInfo("Probe speeds set: approach=" + fixedDecimals(approach, 6) +
            "mm/min, touch=" + fixedDecimals(touch, 6) + "mm/min");
}

void AdvancedProcessingManager::onProbeTimeout()
{
    if (m_probingInProgress)
        logDebug("Probe operation in progress...");
}

// An idle call returns before the send, so the 0x18 byte goes out only while probing is marked as
// running. The flag drops after executeCommand, so the cancel can be repeated if that throws.
void AdvancedProcessingManager::cancelProbing()
{
    if (!m_probingInProgress)
        return;
    executeCommand(std::string(1, '\x18'));
    m_probingInProgress = false;
    logInfo("Probing cancelled");
}
