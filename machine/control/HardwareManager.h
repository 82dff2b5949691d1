#pragma once

#include "machine/control/HardwareStatus.h"
#include "machine/protocol/ModuleBase.h"

#include <array>
#include <cstdint>
#include <string>

class QTimer;

// Turns the switches and sliders of the machine's auxiliary hardware
// (spindle, laser, vacuum, light, tool sensor, air, spindle fan, power
// charge, external output), its overrides and its tool commands into M-code
// texts sent through the command executor. It keeps the last commanded state
// of each output and announces changes.
class HardwareManager : public ModuleBase
{
    Q_OBJECT

public:
    using HardwareState = HardwareStatus;

    explicit HardwareManager(QObject* parent = nullptr);
    ~HardwareManager() override;

    // Overrides, each sent only inside its range.
    void setSpeedScale(int percent);   // 0..200
    void setSpindleScale(int percent); // 0..200
    void setLaserScale(int percent);   // 10..100

    void setSpindleSwitch(bool on, int speed);
    void setLaserSwitch(bool on, int value);
    void setLaserMode(LaserMode mode);
    void setLaserTest(bool on);
    void setVacuumSwitch(bool on, int power);
    void setVacuumMode(VacuumMode mode);
    void setLightSwitch(bool on);
    void setToolSensorSwitch(bool on);
    void setAirSwitch(bool on);
    void setSpindlefanSwitch(bool on, int power);
    void setPWChargeSwitch(bool on);
    void setExtoutSwitch(bool on, int power);
    void setExtoutMode(bool on);

    void dropToolCommand();
    void calibrateToolCommand();
    void changeToolCommand(const std::string& tool);
    void setToolCommand(const std::string& tool);
    void bufferChangeToolCommand(const std::string& tool);
    void pairWirelessProbe();

    // A type outside the table yields the spindle's record.
    HardwareStatus getStatus(HardwareType type) const;
    const HardwareState& getState(HardwareType type) const;
    HardwareState& getState(HardwareType type);

    bool isHardwareReady() const;
    bool isEmergencyStopActive() const { return m_emergencyStop; }
    int currentTool() const { return m_currentTool; }
    bool toolChangeIssued() const { return m_toolChangeIssued; }
    LaserMode laserMode() const { return m_laserMode; }
    VacuumMode vacuumMode() const { return m_vacuumMode; }
    bool laserTestActive() const { return m_laserTest; }

    void updateHardwareStatus(HardwareType type, const HardwareState& state);
    bool validatePower(int power, int min, int max, const std::string& name);
    bool validateRPM(int speed, const std::string& name);

    void emergencyStop();
    void resetHardware();

public slots:
    void initialize() override;
    void cleanup() override;
    void onStatusUpdateTimeout();

signals:
    void hardwareStatusChanged(HardwareType type, HardwareStatus status);
    void emergencyStopTriggered();

private:
    static size_t indexOf(HardwareType type);
    // Records the switch position and level and announces the output.
    void recordSwitch(HardwareType type, bool on, int32_t value);
    // The requested power when it lies in the configured range, else the
    // configured minimum.
    int checkedPower(int power, const char* minKey, int minDefault, const char* maxKey,
                     int maxDefault, const std::string& name);
    bool refusedInEmergencyStop(const char* what);
    // The switches without the emergency-stop refusal.
    void switchSpindle(bool on, int speed);
    void switchLaser(bool on, int value);
    void switchVacuum(bool on, int power);
    // An output switched on at a checked power ("<onCode> S<power>") and off
    // by one code.
    struct PoweredOutput
    {
        HardwareType type;
        const char* onCode;
        const char* offCode;
        const char* minKey;
        int minDefault;
        const char* maxKey;
        const char* name;
    };
    void switchPowered(const PoweredOutput& output, bool on, int power);
    // An output switched by one code each way that keeps its recorded level.
    void switchKeepingLevel(HardwareType type, bool on, const char* onCode, const char* offCode,
                            const char* onText, const char* offText);
    bool validateScale(int percent, int min, int max, const std::string& name);
    void clearRecords();

    std::array<HardwareState, 9> m_records;
    bool m_emergencyStop = false;
    bool m_fault = false;
    int32_t m_secondTool = -1;
    int32_t m_currentTool = -1;
    bool m_toolChangeIssued = false;
    LaserMode m_laserMode = LaserMode::Continuous;
    VacuumMode m_vacuumMode = VacuumMode::Standard;
    bool m_laserTest = false;
    QTimer* m_statusTimer = nullptr;
};
