#pragma once

#include "machine/control/MachineFrameTarget.h"
#include "machine/control/MachineTravel.h"
#include "machine/control/MachineTravelRange.h"
#include "machine/control/SafetyLimitsFile.h"
#include "machine/protocol/CNCStatus.h"
#include "machine/protocol/ModuleBase.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>

// The motion safety limits: a travel range per axis, feed, spindle-speed and
// tool-number ceilings and a safe Z height, kept in "safety_limits.json" in
// the application's configuration folder; plus the emergency-stop and
// safety-override flags. It answers questions and sends nothing.
class SafetyManager : public ModuleBase
{
    Q_OBJECT

public:
    explicit SafetyManager(QObject* parent = nullptr);
    ~SafetyManager() override;

    static QString defaultConfigPath();
    QString configPath() const { return m_configPath; }

    // Persistence; an empty path means the configured one.
    bool loadSafetyLimits(const QString& path = QString());
    bool saveSafetyLimits(const QString& path = QString());
    void resetToDefaults();
    QJsonObject loadJsonFile(const QString& path); // throws std::runtime_error
    bool jsonToLimits(const QJsonObject& root);
    QJsonObject limitsToJson() const;
    bool saveJsonFile(const QString& path, const QJsonObject& object);

    // Questions. A NaN coordinate is an axis that does not move. A move's
    // target is in work coordinates, which the machine reaches at the work
    // offset (machine position minus work position): it is refused in an
    // emergency stop (unless overridden), when the target plus the offset
    // lies outside its axis's travel range, or when it carries X or Y below
    // the safe Z (a height above the work, so in work coordinates).
    bool validateMove(double x, double y, double z, double a, const AxisPosition& workOffset);
    // The first axis of a point in the machine's frame that lies outside its
    // travel range ('X', 'Y', 'Z', 'A'; safetyLimitExceeded tells the value
    // and the limit), or 0 when every given axis is inside. An axis left at
    // the built-in range is checked against the machine's travel when that
    // is known (MachineTravelRange.h).
    char axisBeyondTravel(double x, double y, double z, double a);
    // The same for a move of a machine standing at `standing` (machine
    // frame, NaN: not known): an axis outside its range may still move
    // closer to it (keepsToTravel).
    char axisLeavingTravel(const AxisTarget& target, const AxisTarget& standing);
    // The range an axis is checked against: the limits' own, or the
    // machine's travel for an axis left at the built-in range.
    AxisLimits travelRange(char axis) const;
    // The same, or why the axis has none to be checked against (its
    // machine window tells no travel); moves on such an axis are refused.
    AxisTravel axisTravel(char axis) const;
    bool checkSoftwareZCollision(double z, double x, double y); // true: refused
    bool validateJog(const QString& axis, double distance);
    bool validateJog(char axis, double distance);
    bool validateFeedrate(double feedrate);
    bool validateSpindleRpm(double rpm);
    bool validateToolChange(int toolNumber);
    bool isSafeToMove() const;
    bool isSafeToSpindleStart() const;
    bool isSafeToToolChange() const;
    bool isEmergencyStopActive() const { return m_emergencyStopActive; }
    bool isSafetyOverrideActive() const { return m_safetyOverride; }

    // Changes.
    void setAxisLimit(const QString& axis, double min, double max);
    double getAxisMin(const QString& axis) const;
    double getAxisMax(const QString& axis) const;
    const QHash<QByteArray, AxisLimits>& axisLimits() const { return m_axisLimits; }
    void setSafeZHeight(double height);
    void setFeedrateLimit(double limit);
    void setSpindleRpmLimit(double limit);
    void setToolNumberLimit(int limit);
    double safeZHeight() const { return m_safeZHeight; }
    double feedrateLimit() const { return m_feedrateLimit; }
    double spindleRpmLimit() const { return m_spindleRpmLimit; }
    int toolNumberLimit() const { return m_toolNumberLimit; }

    // The connected machine's travel, from its configuration or model; the
    // default (nothing known) when no machine is connected. Not saved.
    // A source is asked afresh at every check, so that the travel follows
    // whatever tells it (the link, the open project) in whichever order
    // they come; a fixed travel replaces the source.
    void setMachineTravel(const MachineTravel& travel);
    void setMachineTravelSource(std::function<MachineTravel()> source);
    MachineTravel machineTravel() const;

    void emergencyStop();
    void clearEmergencyStop();
    void setSafetyOverride(bool enabled);

public slots:
    void initialize() override;
    void cleanup() override;

signals:
    void safetyLimitExceeded(QString axis, double value, double limit);
    void emergencyStopTriggered();
    void emergencyStopCleared();
    void unsafeConditionDetected(QString condition);
    void safetyLimitsChanged();

private:
    void applyDefaults();
    void applyRecord(const SafetyLimitsRecord& limits);
    // Saves at clean-up only what would otherwise be lost: the defaults when
    // no file existed, or limits changed by an operation. A file that failed
    // to load is left as the user wrote it.
    void saveIfChanged();

    QHash<QByteArray, AxisLimits> m_axisLimits;
    MachineTravel m_machineTravel;
    std::function<MachineTravel()> m_travelSource;
    double m_feedrateLimit = 100000.0;
    double m_spindleRpmLimit = 24000.0;
    int m_toolNumberLimit = 20;
    double m_safeZHeight = 10.0;
    bool m_emergencyStopActive = false;
    bool m_safetyOverride = false;
    QString m_configPath;
    bool m_unsaved = false;
};
