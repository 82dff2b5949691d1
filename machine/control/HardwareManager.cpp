/*
 * Checks requests for the auxiliary outputs, overrides and tools, and turns each accepted one into
 * a command text. A switch request passes the emergency-stop check where it has one, then its
 * power is checked, the command is sent, and recordSwitch stores the new state and announces it.
 * Public setters for the spindle, laser and vacuum wrap private switch methods without that check,
 * which emergencyStop uses to turn them off. The records and the tool number follow what was
 * commanded, without waiting for the machine to confirm it.
 */
#include "machine/control/HardwareManager.h"

#include "machine/control/ConfigManager.h"
#include "machine/protocol/MachineNumberText.h"

#include <QTimer>

#include <initializer_list>
#include <optional>
#include <string>

namespace {

std::string decimal(int value)
{
    return std::to_string(value);
}

// A tool text goes into a command line as it stands, so only a whole number
// is passed on: a line break or a second word would start another command.
bool isWholeToolNumber(const std::string& tool)
{
    // Index of the first digit, 1 after a minus sign. A lone "-" therefore fails the size test
    // below, and at most nine digits pass, so the largest number, 999999999, still fits a 32-bit
    // integer.
    const std::size_t digits = !tool.empty() && tool[0] == '-' ? 1 : 0;
    if (tool.size() <= digits || tool.size() > digits + 9)
        return false;
    for (std::size_t i = digits; i < tool.size(); ++i)
        if (tool[i] < '0' || tool[i] > '9')
            return false;
    return true;
}

struct ToolLetter
{
    const char* letter;
    const char* number;
};

// The tool number a tool text stands for, or nothing when the text is
// neither a whole number nor one of `letters`.
std::optional<std::string> toolNumberOf(const std::string& tool,
                                        std::initializer_list<ToolLetter> letters)
{
    // Letters are tried before the number test, which would refuse them. With "e" mapped to "0",
    // the text "e" yields "0", "12" yields itself, and "1 2" yields nothing.
    for (const ToolLetter& mapped : letters)
        if (tool == mapped.letter)
            return std::string(mapped.number);
    if (isWholeToolNumber(tool))
        return tool;
    return std::nullopt;
}

} // namespace

HardwareManager::HardwareManager(QObject* parent) : ModuleBase(parent)
{
    // A virtual call made while constructing runs this class's own version, not an override in a
    // derived class. The same holds for cleanup in the destructor.
    initialize();
}

HardwareManager::~HardwareManager()
{
    cleanup();
}

void HardwareManager::initialize()
{
    clearRecords();
    // The timer is made only when there is none, so a repeated initialize does not connect the
    // slot twice, while one after cleanup gets a new timer.
    if (!m_statusTimer) {
        m_statusTimer = new QTimer(this);
        connect(m_statusTimer, &QTimer::timeout, this, &HardwareManager::onStatusUpdateTimeout);
    }
    logInfo("HardwareManager initialized");
}

void HardwareManager::cleanup()
{
    if (m_statusTimer) {
        m_statusTimer->stop();
        // Deferred deletion lets cleanup run even from the timer's own timeout. Clearing the
        // pointer makes a second cleanup skip this block.
        m_statusTimer->deleteLater();
        m_statusTimer = nullptr;
    }
    logInfo("HardwareManager cleaned up");
}

void HardwareManager::onStatusUpdateTimeout()
{
    logDebug("Hardware status update cycle");
}

void HardwareManager::clearRecords()
{
    // The records go back to their defaults without hardwareStatusChanged, so a listener that
    // mirrors them has to read them again.
    for (HardwareState& record : m_records)
        record = HardwareState{};
}

size_t HardwareManager::indexOf(HardwareType type)
{
    const int index = static_cast<int>(type);
    // The bound equals the size of m_records. A tenth hardware type needs both raised, or its
    // index 9 would fall back to 0 and share the spindle's record.
    return (index >= 0 && index < 9) ? static_cast<size_t>(index) : 0;
}

HardwareStatus HardwareManager::getStatus(HardwareType type) const
{
    return m_records[indexOf(type)];
}
const HardwareManager::HardwareState& HardwareManager::getState(HardwareType type) const
{
    return m_records[indexOf(type)];
}
HardwareManager::HardwareState& HardwareManager::getState(HardwareType type)
{
    return m_records[indexOf(type)];
}

bool HardwareManager::isHardwareReady() const
{
    return !m_emergencyStop && !m_fault;
}

void HardwareManager::updateHardwareStatus(HardwareType type, const HardwareState& state)
{
    // Only announces the state it is given and does not store it. A caller that wants getStatus to
    // agree must write the record first, as recordSwitch does.
    emit hardwareStatusChanged(type, state);
}

void HardwareManager::recordSwitch(HardwareType type, bool on, int32_t value)
{
    // The record is changed in place before the signal goes out, so a directly connected slot that
    // calls getStatus already sees the new state. The signal is sent even when nothing differs
    // from before.
    HardwareState& record = getState(type);
    record.enabled = on;
    record.value = value;
    updateHardwareStatus(type, record);
}

bool HardwareManager::validatePower(int power, int min, int max, const std::string& name)
{
    if (power >= min && power <= max)
        return true;
    logError(name + " power must be between " + decimal(min) + " and " + decimal(max));
    return false;
}

bool HardwareManager::validateRPM(int speed, const std::string& name)
{
    const int maximum =
        ConfigManager::instance().getInt(QStringLiteral("hardware/spindle/max_rpm"), 24000);
    if (speed >= 0 && speed <= maximum)
        return true;
    logError(name + " RPM must be between 0 and " + decimal(maximum));
    return false;
}

int HardwareManager::checkedPower(int power, const char* minKey, int minDefault, const char* maxKey,
                                  int maxDefault, const std::string& name)
{
    const ConfigManager& config = ConfigManager::instance();
    const int min = config.getInt(QString::fromLatin1(minKey), minDefault);
    const int max = config.getInt(QString::fromLatin1(maxKey), maxDefault);
    // An unsuitable power does not stop the output from being switched on. With a range of 20 to
    // 100, a request for 60 stays 60, while both 10 and 150 log an error and become 20.
    return validatePower(power, min, max, name) ? power : min;
}

bool HardwareManager::refusedInEmergencyStop(const char* what)
{
    // True means the caller must drop the request, and the error is already logged by then. The
    // flag stays up until resetHardware.
    if (!m_emergencyStop)
        return false;
    logError(std::string("Emergency stop active, cannot control ") + what);
    return true;
}

bool HardwareManager::validateScale(int percent, int min, int max, const std::string& name)
{
    if (percent >= min && percent <= max)
        return true;
    logError(name + " scale must be between " + decimal(min) + " and " + decimal(max));
    return false;
}

void HardwareManager::setSpeedScale(int percent)
{
    // A value outside the range is dropped, not clamped: 150 sends "M220 S150", while 250 sends
    // nothing and leaves the earlier override in force.
    if (!validateScale(percent, 0, 200, "Speed"))
        return;
    executeCommand("M220 S" + decimal(percent));
    logInfo("Speed scale set to " + decimal(percent) + "%");
}

void HardwareManager::setSpindleScale(int percent)
{
    if (!validateScale(percent, 0, 200, "Spindle"))
        return;
    executeCommand("M223 S" + decimal(percent));
    logInfo("Spindle scale set to " + decimal(percent) + "%");
}

void HardwareManager::setLaserScale(int percent)
{
    if (!validateScale(percent, 10, 100, "Laser"))
        return;
    executeCommand("M325 S" + decimal(percent));
    logInfo("Laser scale set to " + decimal(percent) + "%");
}

void HardwareManager::setSpindleSwitch(bool on, int speed)
{
    // The check covers off as well as on. That is why emergencyStop calls switchSpindle directly:
    // this setter would refuse it once the flag is up.
    if (!refusedInEmergencyStop("spindle"))
        switchSpindle(on, speed);
}

void HardwareManager::switchSpindle(bool on, int speed)
{
    executeCommand(on ? "M331" : "M332");
    logInfo(on ? "Spindle started at " + decimal(speed) + " RPM" : std::string("Spindle stopped"));
    recordSwitch(HardwareType::Spindle, on, on ? 1 : 0);
}

void HardwareManager::setLaserSwitch(bool on, int value)
{
    if (!refusedInEmergencyStop("laser"))
        switchLaser(on, value);
}

void HardwareManager::switchLaser(bool on, int value)
{
    // The firmware takes the level as part of the code, on and off alike.
    executeCommand("M32" + decimal(value));
    logInfo(on ? "Laser started at " + decimal(value) + "% power" : std::string("Laser stopped"));
    recordSwitch(HardwareType::Laser, on, value);
}

void HardwareManager::setLaserMode(LaserMode mode)
{
    // Any mode other than Continuous counts as Pulsed, both in the command and in the field, so
    // the two cannot disagree.
    const bool continuous = mode == LaserMode::Continuous;
    executeCommand(continuous ? "M321" : "M322");
    m_laserMode = continuous ? LaserMode::Continuous : LaserMode::Pulsed;
    logInfo(continuous ? "Laser mode set to continuous" : "Laser mode set to pulsed");
}

void HardwareManager::setLaserTest(bool on)
{
    // The test fires the laser: no more allowed in an emergency stop than the
    // laser switch itself. Switching it off always is.
    if (on && refusedInEmergencyStop("laser"))
        return;
    executeCommand(on ? "M323" : "M324");
    // Reached only when the request was not refused, so laserTestActive keeps its earlier answer
    // after a refusal.
    m_laserTest = on;
    logInfo(on ? "Laser test mode enabled" : "Laser test mode disabled");
}

void HardwareManager::setVacuumSwitch(bool on, int power)
{
    if (!refusedInEmergencyStop("vacuum"))
        switchVacuum(on, power);
}

// Sends the on code with a checked power, or the off code alone. For the vacuum with its default
// range, on at 60 sends "M801 S60" and records 60; off sends "M802", ignores the power argument
// and records 0.
void HardwareManager::switchPowered(const PoweredOutput& output, bool on, int power)
{
    const std::string name = output.name;
    int value = 0;
    if (on) {
        // The checked value is what gets sent, logged and recorded, so a request of 10 raised to a
        // minimum of 20 shows as 20 everywhere. The upper default of 100 is shared by all powered
        // outputs.
        value = checkedPower(power, output.minKey, output.minDefault, output.maxKey, 100, name);
        executeCommand(std::string(output.onCode) + " S" + decimal(value));
    } else {
        executeCommand(output.offCode);
    }
    logInfo(on ? name + " started at " + decimal(value) + "% power" : name + " stopped");
    recordSwitch(output.type, on, value);
}

void HardwareManager::switchKeepingLevel(HardwareType type, bool on, const char* onCode,
                                         const char* offCode, const char* onText,
                                         const char* offText)
{
    executeCommand(on ? onCode : offCode);
    logInfo(on ? onText : offText);
    // Passing the recorded level back in means that only the enabled flag changes in the record.
    recordSwitch(type, on, getState(type).value);
}

void HardwareManager::switchVacuum(bool on, int power)
{
    switchPowered({HardwareType::Vacuum, "M801", "M802", "hardware/vacuum/min_power", 20,
                   "hardware/vacuum/max_power", "Vacuum"},
                  on, power);
}

void HardwareManager::setVacuumMode(VacuumMode mode)
{
    const bool standard = mode == VacuumMode::Standard;
    executeCommand(standard ? "M331" : "M332");
    m_vacuumMode = standard ? VacuumMode::Standard : VacuumMode::Boost;
    logInfo(standard ? "Vacuum mode set to standard" : "Vacuum mode set to boost");
}

void HardwareManager::setLightSwitch(bool on)
{
    switchKeepingLevel(HardwareType::Light, on, "M821", "M822", "Light turned on",
                       "Light turned off");
}

void HardwareManager::setToolSensorSwitch(bool on)
{
    switchKeepingLevel(HardwareType::ToolSensor, on, "M831", "M832", "Tool sensor enabled",
                       "Tool sensor disabled");
}

// Has no emergency-stop check, and emergencyStop depends on that: it calls this with false after
// raising the flag. Adding a check here would leave the air on in a stop.
void HardwareManager::setAirSwitch(bool on)
{
    switchKeepingLevel(HardwareType::AirAssist, on, "M7", "M9", "Air assist enabled",
                       "Air assist disabled");
}

void HardwareManager::setSpindlefanSwitch(bool on, int power)
{
    switchPowered({HardwareType::SpindleFan, "M811", "M812", "hardware/spindle_fan/min_power", 20,
                   "hardware/spindle_fan/max_power", "Spindle fan"},
                  on, power);
}

void HardwareManager::setPWChargeSwitch(bool on)
{
    switchKeepingLevel(HardwareType::PowerCharge, on, "M841", "M842", "Power charge enabled",
                       "Power charge disabled");
}

void HardwareManager::setExtoutSwitch(bool on, int power)
{
    // The default minimum is 5 here, against 20 for the vacuum and the spindle fan, so a power of
    // 10 is sent as it stands.
    switchPowered({HardwareType::ExtOut, "M851", "M852", "hardware/extout/min_power", 5,
                   "hardware/extout/max_power", "External output"},
                  on, power);
}

void HardwareManager::setExtoutMode(bool on)
{
    executeCommand(on ? "M331.3" : "M332.3");
}

void HardwareManager::dropToolCommand()
{
    executeCommand("M6T-1");
    // Here -1 stands for no tool. It is set as soon as the command is issued, not when the machine
    // has dropped the tool.
    m_currentTool = -1;
    logInfo("Tool drop command executed");
}

void HardwareManager::calibrateToolCommand()
{
    executeCommand("M491");
    logInfo("Tool calibration started");
}

void HardwareManager::changeToolCommand(const std::string& tool)
{
    // The letters are shorthands for fixed numbers: "r" sends "M6T8888" and "3" sends "M6T3".
    // Anything else returns before the command, leaving the tool number and the issued flag as
    // they were.
    const auto number = toolNumberOf(tool, {{"e", "0"}, {"r", "8888"}, {"d", "9999"}});
    if (!number) {
        logError("Tool change refused: not a tool number");
        return;
    }
    executeCommand("M6T" + *number);
    // Read from the text as given, not from the mapped number, with -1 when no number can be read
    // from it. After "3" the current tool is 3; for a letter it is not taken from the number sent.
    m_currentTool = machine_text::readLeadingInt32(tool).value_or(-1);
    m_toolChangeIssued = true;
    logInfo("Tool change command executed: " + tool);
}

void HardwareManager::setToolCommand(const std::string& tool)
{
    // Accepts one letter more than a tool change does: "y" sends "M493.2T-1". The current tool
    // recorded here does not change.
    const auto number = toolNumberOf(tool, {{"e", "0"}, {"r", "8888"}, {"d", "9999"}, {"y", "-1"}});
    if (!number) {
        logError("Tool set refused: not a tool number");
        return;
    }
    executeCommand("M493.2T" + *number);
    logInfo("Tool set command executed: " + tool);
}

void HardwareManager::bufferChangeToolCommand(const std::string& tool)
{
    // Letters are not mapped for a buffered change, so "e" is refused while "3" sends "buffer
    // M6T3". The current tool stays as it was, since this only passes the command on.
    if (!isWholeToolNumber(tool)) {
        logError("Buffered tool change refused: not a tool number");
        return;
    }
    executeCommand("buffer M6T" + tool);
    logInfo("Buffered tool change command: " + tool);
}

void HardwareManager::pairWirelessProbe()
{
    executeCommand("M471");
    logInfo("Wireless probe pairing command executed");
}

void HardwareManager::emergencyStop()
{
    // Raised before anything is sent, so a slot that reacts to the status signals below by
    // switching the spindle, laser or vacuum back on is already refused.
    m_emergencyStop = true;
    // The outputs go off although the flag now refuses the switches.
    switchSpindle(false, 0);
    // The level is part of the code, so 0 sends "M320" and records the laser as off at level 0.
    switchLaser(false, 0);
    switchVacuum(false, 0);
    setAirSwitch(false);
    // Goes out as a text of one character, after the four off commands. The stop is announced
    // last, when the flag and the records are already up to date.
    executeCommand(std::string(1, '\x18'));
    logError("Emergency stop triggered");
    emit emergencyStopTriggered();
}

void HardwareManager::resetHardware()
{
    // The flag drops before the command below is sent, and the spindle, laser and vacuum setters
    // work again from here. No output is switched back on: the records start again as off.
    m_emergencyStop = false;
    m_fault = false;
    clearRecords();
    m_secondTool = -1;
    m_currentTool = -1;
    m_toolChangeIssued = false;
    m_laserMode = LaserMode::Continuous;
    m_vacuumMode = VacuumMode::Standard;
    m_laserTest = false;
    executeCommand("$X");
    logInfo("Hardware reset completed");
}
