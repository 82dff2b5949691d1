#pragma once

#include "machine/control/ProbingTypes.h"
#include "machine/protocol/CNCStatus.h"
#include "machine/protocol/ModuleBase.h"

#include <QList>

#include <initializer_list>
#include <string>

class QTimer;

// Job preparation, probing and auto-levelling commands, and the coordinate-
// system and rotary-axis commands of the Device side. Every command leaves
// through the command executor as one text; nothing waits for a reply. A
// levelling run counts its points by a timer, one per tick.
class AdvancedProcessingManager : public ModuleBase
{
    Q_OBJECT

public:
    explicit AdvancedProcessingManager(QObject* parent = nullptr);
    ~AdvancedProcessingManager() override;

    // Probing and calibration.
    void calibrateToolProbe();
    void calibrateProbeSystem();
    void zProbeCommand(double c, double d, bool buffer);
    void autoProbeCommand(int xPoints, int yPoints, bool buffer);
    void probeLevelCommand(int xPoints, int yPoints, bool buffer);
    void xyzProbe(double height, double diameter, bool buffer);
    void execute3DProbe(int tabIndex, int modeId, double x, double y, double z, double d);

    // The preparation command before a job: scan margin, Z probe, levelling.
    void autoCommand(bool scanMargin, bool zProbe, bool fourAxis, bool autoLeveling, bool p1Flag,
                     double maxX, double maxY, double minX, double minY, double zProbeX,
                     double zProbeY, int xPoints, int yPoints, double levelingHeight, bool buffer);
    // The same command with two-decimal numbers and blanks between words.
    void autoCommand_(bool scanMargin, double maxX, double maxY, double minX, double minY,
                      bool zProbe, double zProbeX, double zProbeY, int zProbeMode,
                      bool autoLeveling, int xPoints, int yPoints, double levelingHeight,
                      bool buffer);

    // Levelling.
    void autoLevelCommand(int xPoints, int yPoints, bool buffer);
    bool validateLevelingGrid(const LevelingGrid& grid);
    void setLevelingGrid(const LevelingGrid& grid);
    LevelingGrid getLevelingGrid() const { return m_levelingGrid; }
    QList<ProbePoint> generateProbePoints() const;
    void cancelLeveling();
    void cancelProbing();
    bool isProbingInProgress() const { return m_probingInProgress; }
    bool isLevelingInProgress() const { return m_levelingInProgress; }
    int currentPoint() const { return m_currentPoint; }
    int totalPoints() const { return m_totalPoints; }
    ProbeResult getLastProbeResult(ProbeType type) const;
    LevelingResult getLevelingResult() const { return m_levelingResult; }
    void setProbeOffset(double x, double y, double z);
    void setProbeSpeed(double approach, double touch);

    // Coordinate systems and the rotary axis. NaN leaves an axis out.
    void setWorkCoordinateSystem(double x, double y, double z, double a);
    void setMachineCoordinateSystem(double x, double y, double z, double a);
    void setAaxis(double a);
    void shrinkAaxis();
    void rapidMoveAaxis(double a);
    void gotoReferencePosition(ReferencePosition position, bool buffer);
    void pairWorkpieceCoordinates();
    void clearAutoLeveling();
    AxisPosition workCoordinates() const { return m_workCoordinates; }
    AxisPosition machineCoordinates() const { return m_machineCoordinates; }

    int probeTimerInterval() const;
    int levelingTimerInterval() const;

public slots:
    void initialize() override;
    void cleanup() override;
    void onProbeTimeout();
    void onLevelingTimeout();

signals:
    void probeStarted(ProbeType type);
    void probeCompleted(ProbeType type, ProbeResult result);
    void levelingStarted();
    void levelingProgress(int current_point, int total_points);
    void levelingCompleted(LevelingResult result);
    void positionReached(ReferencePosition position);

private:
    // Logs a warning and returns false when a value that goes into a
    // command is not finite.
    bool finiteOrWarn(std::initializer_list<double> values, const char* operation);
    // The interval setting under key in milliseconds, at least 1.
    int timerIntervalSetting(const QString& key, int defaultMs);
    // False, with a warning and nothing sent, for an infinite value.
    bool sendCoordinateSystem(const char* prefix, double x, double y, double z, double a,
                              AxisPosition& record);
    void finishLeveling();

    bool m_probingInProgress = false;
    ProbeType m_lastProbeType = ProbeType::ZProbe;
    ProbeResult m_lastProbeResult;
    double m_probeOffsetX = 0;
    double m_probeOffsetY = 0;
    double m_probeOffsetZ = 0;
    double m_approachSpeed = 100;
    double m_touchSpeed = 10;
    bool m_levelingInProgress = false;
    LevelingGrid m_levelingGrid;
    LevelingResult m_levelingResult;
    int m_currentPoint = 0;
    int m_totalPoints = 0;
    AxisPosition m_workCoordinates;
    AxisPosition m_machineCoordinates;
    QTimer* m_probeTimer = nullptr;
    QTimer* m_levelingTimer = nullptr;
};
