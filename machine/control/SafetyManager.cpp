/*
 * Keeps the configured limits together with the emergency stop and override flags, and judges
 * moves, jogs, feeds, spindle speeds and tool numbers against them. Construction loads the limits
 * from the config file or falls back to defaults; the limit setters mark them unsaved, and
 * destruction writes them back if that mark is set. Travel checks go through axisTravel, which
 * brings the configured range together with the travel the machine itself reports. Refusals are
 * logged, and travel refusals also emit a signal.
 */
#include "machine/control/SafetyManager.h"

#include "machine/control/MachineFrameTarget.h"
#include "machine/control/MachineTravelRange.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/CommandNumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace {

std::string number(double value)
{
    return command_number::fixedDecimals(value, 6);
}
std::string text(const QString& value)
{
    return value.toStdString();
}

// Setters and getters both go through this key, so "x" and "X" reach the same entry.
QByteArray axisKey(const QString& axis)
{
    return axis.toUpper().toUtf8();
}

} // namespace

// The path has to be set before the body runs, because initialize() loads from it.
SafetyManager::SafetyManager(QObject* parent)
    : ModuleBase(parent), m_configPath(defaultConfigPath())
{
    initialize();
}

SafetyManager::~SafetyManager()
{
    cleanup();
}

QString SafetyManager::defaultConfigPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/safety_limits.json");
}

void SafetyManager::initialize()
{
    loadSafetyLimits(m_configPath);
    logInfo("SafetyManager initialized");
}

void SafetyManager::cleanup()
{
    saveIfChanged();
    logInfo("SafetyManager cleaned up");
}

// A session that changes no limit leaves the file untouched.
void SafetyManager::saveIfChanged()
{
    if (m_unsaved)
        saveSafetyLimits(m_configPath);
}

// An empty path means the current config path. Another path becomes the config path only once it
// has loaded, so after a failed load later saves still go to the former file. A missing file
// counts as success, with defaults in force.
bool SafetyManager::loadSafetyLimits(const QString& path)
{
    const QString chosen = path.isEmpty() ? m_configPath : path;
    const SafetyLimitsRead read = readSafetyLimitsFile(chosen);
    switch (read.outcome) {
    case SafetyLimitsRead::Outcome::Missing:
        logWarn("Safety config file not found: " + text(chosen) + ", using defaults");
        applyDefaults();
        // The defaults are written at clean-up only where they lose nothing.
        if (chosen == m_configPath)
            m_unsaved = true;
        return true;
    case SafetyLimitsRead::Outcome::Invalid:
        logError("JSON missing 'safety_limits' object");
        // Both failures end in defaults and false. The unsaved mark is not set here, so these
        // defaults do not by themselves cause the rejected file to be overwritten.
        [[fallthrough]];
    case SafetyLimitsRead::Outcome::Unreadable:
        logError("Exception in loadSafetyLimits: " + read.error);
        applyDefaults();
        return false;
    case SafetyLimitsRead::Outcome::Loaded:
        break;
    }
    // Applied before the signal, so that listeners reading the limits back get the new ones.
    applyRecord(read.limits);
    if (!path.isEmpty())
        m_configPath = path;
    emit safetyLimitsChanged();
    logInfo("Safety limits loaded from: " + text(chosen));
    return true;
}

QJsonObject SafetyManager::loadJsonFile(const QString& path)
{
    return readSafetyLimitsJson(path);
}

// Reads into a separate record first, so a false return leaves the current limits alone. Unlike
// loadSafetyLimits it emits no signal and does not touch the config path.
bool SafetyManager::jsonToLimits(const QJsonObject& root)
{
    SafetyLimitsRecord limits;
    if (!safetyLimitsFromJson(root, limits)) {
        logError("JSON missing 'safety_limits' object");
        return false;
    }
    applyRecord(limits);
    return true;
}

// A file naming only X leaves the ranges held for Y, Z and A in place.
void SafetyManager::applyRecord(const SafetyLimitsRecord& limits)
{
    // The file's axes join those already known; the others are replaced.
    for (auto it = limits.axes.begin(); it != limits.axes.end(); ++it)
        m_axisLimits.insert(it.key(), it.value());
    m_feedrateLimit = limits.feedrateLimit;
    m_spindleRpmLimit = limits.spindleRpmLimit;
    m_toolNumberLimit = limits.toolNumberLimit;
    m_safeZHeight = limits.safeZHeight;
}

// The key names must stay equal to those safetyLimitsFromJson reads; a renamed key would come back
// as its default at the next load.
QJsonObject SafetyManager::limitsToJson() const
{
    QJsonObject axes;
    for (auto it = m_axisLimits.begin(); it != m_axisLimits.end(); ++it) {
        QJsonObject axis;
        axis.insert(QStringLiteral("min"), it.value().min);
        axis.insert(QStringLiteral("max"), it.value().max);
        axes.insert(QString::fromUtf8(it.key()), axis);
    }
    QJsonObject limits;
    limits.insert(QStringLiteral("axes"), axes);
    limits.insert(QStringLiteral("max_feedrate"), m_feedrateLimit);
    limits.insert(QStringLiteral("max_spindle_rpm"), m_spindleRpmLimit);
    limits.insert(QStringLiteral("max_tool_number"), m_toolNumberLimit);
    limits.insert(QStringLiteral("safe_z_height"), m_safeZHeight);
    QJsonObject root;
    root.insert(QStringLiteral("safety_limits"), limits);
    return root;
}

// Creates the folder if needed and reports failure by return value. Saving to another path writes
// a copy: the config path stays the same.
bool SafetyManager::saveSafetyLimits(const QString& path)
{
    const QString chosen = path.isEmpty() ? m_configPath : path;
    try {
        const QString folder = QFileInfo(chosen).absolutePath();
        if (!QDir(folder).exists() && !QDir().mkpath(folder))
            throw std::runtime_error("Failed to create config directory");
        if (!saveJsonFile(chosen, limitsToJson()))
            throw std::runtime_error("Failed to save JSON file");
        // Only a write to the config file settles the pending changes; after a copy elsewhere they
        // are still saved at clean-up.
        if (chosen == m_configPath)
            m_unsaved = false;
        logInfo("Safety limits saved to: " + text(chosen));
        return true;
    } catch (const std::exception& error) {
        logError(std::string("Exception in saveSafetyLimits: ") + error.what());
        return false;
    }
}

bool SafetyManager::saveJsonFile(const QString& path, const QJsonObject& object)
{
    // Written beside the old file and renamed into place, so a failed save
    // leaves the old limits as they were.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        logError("Cannot open file for writing: " + text(path));
        return false;
    }
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        logError("Failed to write all data to file: " + text(path));
        // Discards the temporary file, so a partial write never reaches the target.
        file.cancelWriting();
        return false;
    }
    // The old file is replaced only here, so a failure at this point also has to count as a failed
    // save.
    if (!file.commit()) {
        logError("Failed to write all data to file: " + text(path));
        return false;
    }
    return true;
}

// Clearing first drops axes added under other names. The unsaved mark is left to the caller, since
// loadSafetyLimits also comes here when a file could not be used.
void SafetyManager::applyDefaults()
{
    m_axisLimits.clear();
    m_axisLimits.insert("X", AxisLimits{-10000.0, 10000.0});
    m_axisLimits.insert("Y", AxisLimits{-10000.0, 10000.0});
    m_axisLimits.insert("Z", AxisLimits{-10000.0, 10000.0});
    m_axisLimits.insert("A", AxisLimits{-3600000.0, 3600000.0});
    m_feedrateLimit = 100000.0;
    m_spindleRpmLimit = 24000.0;
    m_toolNumberLimit = 20;
    m_safeZHeight = 10.0;
    m_emergencyStopActive = false;
    m_safetyOverride = false;
    emit safetyLimitsChanged();
    logInfo("Safety limits reset to defaults");
}

void SafetyManager::resetToDefaults()
{
    applyDefaults();
    m_unsaved = true;
}

// Takes work coordinates, with NaN for an axis the move does not name. The tests run from the
// emergency stop through the offset and travel to the safe Z height, and the first failure ends
// them. The override lifts only the emergency stop test.
bool SafetyManager::validateMove(double x, double y, double z, double a,
                                 const AxisPosition& workOffset)
{
    if (m_emergencyStopActive && !m_safetyOverride) {
        logWarn("Move blocked: Emergency stop active");
        return false;
    }
    AxisTarget machine{};
    if (!machineFrameTarget({x, y, z, a}, workOffset, machine)) {
        logWarn("Move blocked: the machine work coordinate offset is invalid");
        return false;
    }
    const AxisPosition standing = CNCStateManager::getInstance().getCurrentStatus().machinePos;
    if (axisLeavingTravel(machine, {standing.x, standing.y, standing.z, standing.a}) != 0)
        return false;
    // The safe height is compared with the work Z as passed in, not with the machine target.
    return !checkSoftwareZCollision(z, x, y);
}

// Drops any source, because machineTravel prefers a source over the stored value and would
// otherwise ignore this one.
void SafetyManager::setMachineTravel(const MachineTravel& travel)
{
    m_machineTravel = travel;
    m_travelSource = nullptr;
}

// An empty function returns machineTravel to the value last stored by setMachineTravel.
void SafetyManager::setMachineTravelSource(std::function<MachineTravel()> source)
{
    m_travelSource = std::move(source);
}

// A source is called again at every query, and axisLeavingTravel queries once for each axis it
// examines, so the source should be cheap.
MachineTravel SafetyManager::machineTravel() const
{
    return m_travelSource ? m_travelSource() : m_machineTravel;
}

// Loses the information whether the range is known; callers that depend on it need axisTravel.
AxisLimits SafetyManager::travelRange(char axis) const
{
    return axisTravel(axis).range;
}

AxisTravel SafetyManager::axisTravel(char axis) const
{
    const QString name(QChar::fromLatin1(axis));
    return axisTravelOf(axis, {getAxisMin(name), getAxisMax(name)}, machineTravel());
}

// For a target with no starting point. The NaN positions equal nothing, so a named axis whose
// travel is unknown is always refused.
char SafetyManager::axisBeyondTravel(double x, double y, double z, double a)
{
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    return axisLeavingTravel({x, y, z, a}, {unknown, unknown, unknown, unknown});
}

// Returns the first refused axis in the order X, Y, Z, A, or 0. Since the loop stops there, one
// call emits at most one signal, even if several axes are out.
char SafetyManager::axisLeavingTravel(const AxisTarget& target, const AxisTarget& standing)
{
    // These ranges are what the motion controller asks before every move,
    // in the machine's own frame.
    const std::tuple<char, double, double> axes[] = {{'X', target.x, standing.x},
                                                     {'Y', target.y, standing.y},
                                                     {'Z', target.z, standing.z},
                                                     {'A', target.a, standing.a}};
    for (const auto& [axis, value, from] : axes) {
        // NaN means the move leaves this axis out.
        if (std::isnan(value))
            continue;
        const AxisTravel travel = axisTravel(axis);
        // An axis named where it stands is not moved.
        if (!travel.known() && !(value == from)) {
            const std::string why = unknownTravelText(axis, travel.unknown);
            logWarn(why);
            emit unsafeConditionDetected(QString::fromStdString(why));
            return axis;
        }
        const AxisLimits& range = travel.range;
        // An axis with unknown travel gets this far only when it stays where it stands; it has no
        // range to compare and is passed over.
        if (!travel.known() || keepsToTravel(from, value, range))
            continue;
        // Picks the bound to report: with a range of 0 to 300, a target of -5 names 0 and a target
        // of 320 names 300.
        const double limit = value < range.min ? range.min : range.max;
        logWarn(std::string(1, axis) + " target " + number(value) + " outside limit " +
                number(limit));
        emit safetyLimitExceeded(QString(QChar::fromLatin1(axis)), value, limit);
        return axis;
    }
    return 0;
}

// Returns true when the move is to be blocked. With a safe height of 10, an X move at Z 5 is
// blocked and one at Z 10 is not. A move without Z is not judged.
bool SafetyManager::checkSoftwareZCollision(double z, double x, double y)
{
    if (std::isnan(z) || !(z < m_safeZHeight))
        return false;
    // A pure Z move has to pass, or the tool could never be lowered below the safe height.
    if (std::isnan(x) && std::isnan(y))
        return false;
    logWarn("XY move below safe Z height: z=" + number(z) + ", safe_z=" + number(m_safeZHeight));
    return true;
}

// Judges only the axis letter and that the distance is finite. Either direction and zero are
// accepted, and travel is not looked at.
bool SafetyManager::validateJog(const QString& axis, double distance)
{
    const QString upper = axis.toUpper();
    if (upper != QLatin1String("X") && upper != QLatin1String("Y") && upper != QLatin1String("Z") &&
        upper != QLatin1String("A")) {
        logError("Invalid axis identifier: " + text(axis));
        return false;
    }
    if (!std::isfinite(distance)) {
        logError("Invalid jog distance: " + number(distance));
        return false;
    }
    return true;
}

bool SafetyManager::validateJog(char axis, double distance)
{
    return validateJog(QString(QChar::fromLatin1(axis)).toUpper(), distance);
}

bool SafetyManager::validateFeedrate(double feedrate)
{
    // Written so that a NaN feed is refused as well.
    if (!(feedrate > 0)) {
        logError("Feedrate must be positive: " + number(feedrate));
        return false;
    }
    // The limit itself is still allowed, as with the spindle and tool limits below.
    if (feedrate > m_feedrateLimit) {
        logWarn("Feedrate " + number(feedrate) + " exceeds limit " + number(m_feedrateLimit));
        return false;
    }
    return true;
}

bool SafetyManager::validateSpindleRpm(double rpm)
{
    // Zero is accepted here, unlike a zero feed.
    if (rpm < 0) {
        logError("Spindle RPM must be non-negative: " + number(rpm));
        return false;
    }
    if (rpm > m_spindleRpmLimit) {
        logWarn("Spindle RPM " + number(rpm) + " exceeds limit " + number(m_spindleRpmLimit));
        return false;
    }
    return true;
}

bool SafetyManager::validateToolChange(int toolNumber)
{
    if (toolNumber < 0) {
        logError("Tool number must be non-negative: " + std::to_string(toolNumber));
        return false;
    }
    // With the default limit of 20, tools 0 to 20 are accepted.
    if (toolNumber > m_toolNumberLimit) {
        logWarn("Tool number " + std::to_string(toolNumber) + " exceeds limit " +
                std::to_string(m_toolNumberLimit));
        return false;
    }
    return true;
}

bool SafetyManager::isSafeToMove() const
{
    return !m_emergencyStopActive || m_safetyOverride;
}
bool SafetyManager::isSafeToSpindleStart() const
{
    return !m_emergencyStopActive || m_safetyOverride;
}
// The override has no say here: an active emergency stop blocks a tool change even when moves are
// let through.
bool SafetyManager::isSafeToToolChange() const
{
    return !m_emergencyStopActive;
}

void SafetyManager::setAxisLimit(const QString& axis, double min, double max)
{
    const QByteArray key = axisKey(axis);
    m_axisLimits.insert(key, AxisLimits{min, max});
    // Marked before the signal, so a listener that calls saveIfChanged writes the new range.
    // Without the mark the change would be lost at clean-up.
    m_unsaved = true;
    emit safetyLimitsChanged();
    logInfo("Axis limit set: " + key.toStdString() + " min=" + number(min) + " max=" + number(max));
}

// An axis without an entry gets the same bound as a default AxisLimits, so a caller cannot tell it
// from a configured one.
double SafetyManager::getAxisMin(const QString& axis) const
{
    const auto it = m_axisLimits.constFind(axisKey(axis));
    return it == m_axisLimits.constEnd() ? -10000.0 : it->min;
}

double SafetyManager::getAxisMax(const QString& axis) const
{
    const auto it = m_axisLimits.constFind(axisKey(axis));
    return it == m_axisLimits.constEnd() ? 10000.0 : it->max;
}

// Takes effect at the next validateMove, through checkSoftwareZCollision.
void SafetyManager::setSafeZHeight(double height)
{
    m_safeZHeight = height;
    m_unsaved = true;
    emit safetyLimitsChanged();
    logInfo("Safe Z height set to: " + number(height));
}

// The value is stored unchecked: a limit of 0 would make validateFeedrate refuse every feed.
void SafetyManager::setFeedrateLimit(double limit)
{
    m_feedrateLimit = limit;
    m_unsaved = true;
    emit safetyLimitsChanged();
}

void SafetyManager::setSpindleRpmLimit(double limit)
{
    m_spindleRpmLimit = limit;
    m_unsaved = true;
    emit safetyLimitsChanged();
}

void SafetyManager::setToolNumberLimit(int limit)
{
    m_toolNumberLimit = limit;
    m_unsaved = true;
    emit safetyLimitsChanged();
}

// A repeated call does nothing, so listeners hear of each stop once. The flag is set before the
// signal, so a directly connected listener asking isSafeToMove already sees the stop.
void SafetyManager::emergencyStop()
{
    if (m_emergencyStopActive)
        return;
    m_emergencyStopActive = true;
    emit emergencyStopTriggered();
    logError("Emergency stop activated");
}

// Emits only when a stop was active, and leaves the override as it was.
void SafetyManager::clearEmergencyStop()
{
    if (!m_emergencyStopActive)
        return;
    m_emergencyStopActive = false;
    emit emergencyStopCleared();
    logInfo("Emergency stop cleared");
}

// The override is not part of limitsToJson, so changing it neither marks the limits unsaved nor
// reaches the file.
void SafetyManager::setSafetyOverride(bool enabled)
{
    if (m_safetyOverride == enabled)
        return;
    m_safetyOverride = enabled;
    logWarn(std::string("Safety override ") + (enabled ? "enabled" : "disabled"));
}
