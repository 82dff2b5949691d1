#pragma once

#include "machine/protocol/CNCStatus.h"
#include "machine/protocol/MachineMetaTypes.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <string>

class QTimer;

// The one picture of the connected machine. Status, diagnose and information
// texts are parsed into the current record on the machine input/output
// thread; the monitor, reset and configuration load run on the user-interface
// thread. One mutex guards the record and the manager's values; signals are
// emitted after it is released, so receivers may call back in.
class CNCStateManager : public QObject
{
    Q_OBJECT

public:
    using MessageCallback = std::function<void(int32_t, const std::string&)>;

    static CNCStateManager& getInstance();

    // The program uses getInstance(); tests build managers of their own.
    explicit CNCStateManager(QObject* parent = nullptr);
    ~CNCStateManager() override;

    // The status monitor (every 100 ms); the process's manager runs it on
    // the interface thread and stops it when the application ends.
    void stopMonitoring();
    bool isMonitoring() const;

    // Copies of the current record and its parts.
    CNCStatus getCurrentStatus() const;
    CNCState getCurrentState() const;
    std::string getStateString() const;
    MachineInfo getMachineInfo() const;
    MachineConfig getMachineConfig() const;
    SpindleState getSpindleState() const;
    LaserState getLaserState() const;
    VacuumState getVacuumState() const;
    ToolInfo getToolInfo() const;
    FeedState getFeedState() const;
    AxisPosition getWorkOffset() const;
    // Writes nothing for a type other than Machine or Work.
    void getCoordinates(CoordinateType type, double& x, double& y, double& z, double& a) const;

    bool isInchMode() const;
    bool isAbsoluteMode() const;
    double getUnitScale() const;
    double toDisplayUnits(double value) const;
    double toMachineUnits(double value) const;

    void setStrSelectFilePath(const std::string& path);
    std::string getStrSelectFilePath() const;
    QString getFtype() const;
    QString getMachingSN() const;
    void setMachingSN(const QString& serialNumber);
    QStringList getSystime() const;
    void setSystime(const QStringList& parts);

    static QString stateToString(CNCState state);
    static StateColor getStateColor(CNCState state);
    static QString getModelNameFromCode(int code);
    static int getMachineModelCode(int modelNumber, int flags);

    // Status reports and the commit.
    void parseStatusReport(const std::string& text);
    void updateStatus(const CNCStatus& status);
    void checkForStateChanges();
    void reset();
    static bool validateStatus(const CNCStatus& status);

    bool isHomed() const;
    bool isPaused() const;
    bool isPlayingFile() const;
    bool isInAlarm() const;
    bool isRunning() const;
    bool canJog() const;
    bool isMachineReady() const;
    bool canRunProgram() const;
    bool canStart() const;
    bool isSafeToMove() const;

    void setMessageCallback(MessageCallback fn);
    void sendMessage(int32_t code, const std::string& text);

    // Diagnose reports and information texts.
    void parseDiagnoseReport(const std::string& text);
    void parseNormalInfo(const std::string& text);

    // Controller configuration file.
    bool loadConfigFile(const QString& path);
    void parseContent(const QString& text);
    double getFloat(const QString& key, double defaultValue) const;
    bool getBool(const QString& key, bool defaultValue) const;
    QString getValue(const QString& key, const QString& defaultValue) const;

    // Tool change, alarms and halt reasons.
    void notifyToolChange(int32_t oldTool, int32_t newTool);
    void clearAlarm();
    static const QMap<int32_t, QString>& getHaltReasonMap();
    static const QMap<int32_t, QString> HALT_REASON_MAP;

signals:
    void sigStatusUpdated(CNCStatus status);
    void sigSpindleOverheated(qlonglong heartbeatTimeUs);
    void sigStateChanged(CNCState old_state, CNCState new_state);
    void positionChanged(double x, double y, double z, double a);
    void toolChanged(int old_tool, int new_tool);
    void spindleStateChanged(SpindleState state);
    void alarmTriggered(const std::string& alarm_message);
    void machineHomed();
    void playbackProgress(int percent, int current_line, int total_lines);
    void sendMachineType(int modelCode);
    void sigConfigLoaded();
    void sigWpPairingSuccess();
    void sigVisionCalibrationFinished(bool succeeded, QString message);
    void sigSpecialToolAction(int tool, bool installing);
    void sigSpecialToolConfirmation(int tool);
    void sigModelInfo(QStringList modelList);
    void sigGetFTypeFinished();

public slots:
    void onUpdateTimeout();

private:
    // What a commit announces, gathered under the lock, emitted after it.
    struct CommitNotice
    {
        CNCStatus committed;
        CNCState oldState = CNCState::Unknown;
        bool modelChanged = false;
    };

    CommitNotice commitLocked(const CNCStatus& status);
    void emitCommit(const CommitNotice& notice);
    // Start values; the configuration is kept when keepConfig is set.
    void resetRecord(bool keepConfig);
    void announceToolChange(int32_t oldTool, int32_t newTool);
    void parseModelLine(const QString& text);
    template <typename Fn> bool readStatus(Fn&& predicate) const;
    // Moves the process's manager to the application's thread, starts its
    // monitor there and stops it when the application object goes.
    void keepOnInterfaceThread();

    mutable std::mutex m_mutex;
    MessageCallback m_messageCallback;
    CNCStatus m_status;
    double m_unitScale = 1.0;
    std::string m_selectedFilePath;
    QString m_ftype;
    QString m_serialNumber;
    QStringList m_sysTime;
    // The monitor's own memory, for the life of the manager.
    bool m_lastPlaying = false;
    double m_lastAnnouncedSpeed = 0;
    // The monitor has told of the position beyond the plausible bound that
    // the record still shows.
    bool m_positionBeyondBoundTold = false;
    QTimer* m_monitorTimer = nullptr;
};
