#pragma once

#include "machine/control/LineLimits.h"
#include "machine/control/MachineFrameTarget.h"
#include "machine/control/MachineTravelRange.h"
#include "machine/control/SafetyLimitsFile.h"
#include "machine/control/TravelPath.h"
#include "machine/protocol/ModuleBase.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <string>

class MachineController;
class MotionCommandPort;
class SafetyManager;

// Turns the Device page's motion requests (jog, go to, home, unlock, reset,
// origin, safe moves, arcs) into G-code lines, asks the safety limits before
// each and hands the lines to the machine controller. It keeps the believed
// distance mode, the feed of its G1 moves and a busy flag, and never waits
// for the machine: a line is done once handed over.
//
// Refusals are std::runtime_error with an English sentence. Most operations
// catch them and report through moveFailed; jog by direction, unlockMachine,
// systemReset, jogXY, jogZ and jogA raise them to the caller.
class MotionController : public ModuleBase
{
    Q_OBJECT

public:
    // Sends through the controller's command path. Neither pointer is owned;
    // the safety manager may be null.
    MotionController(MachineController* controller, SafetyManager* safetyManager,
                     QObject* parent = nullptr);
    // Sends through the given port instead (tests record what arrives).
    MotionController(MotionCommandPort* port, SafetyManager* safetyManager,
                     QObject* parent = nullptr);
    ~MotionController() override;

    void setSafetyManager(SafetyManager* safetyManager);
    void updateSafetyCache();

    // Throws when it refuses; false when the line did not go out.
    bool executeCommand(const std::string& line);

    // A target in work coordinates (NaN: the axis stays), checked at the
    // work offset the machine last reported; a jog's step is finite here
    // and checked where it ends by the jog.
    bool performSafetyCheck(const std::string& name, double x, double y, double z, double a);
    bool checkJogSafety(char axis, double distance);
    // Why a move to a target in work coordinates (NaN: the axis stays)
    // would leave the travel range at the active work offset, naming the
    // axis after `what` ("Move refused: X would leave its travel range");
    // empty when the machine can reach it. The limit passed is signalled.
    // The refusal names the range ("... (-375.158 to 0.000 mm)"); a machine
    // that stands outside it already may move back towards it, and is told
    // so when it would not.
    std::string travelRefusal(const char* what, double x, double y, double z, double a);
    // The same for a target in the machine's own frame (G53, or a step from
    // where the machine stands).
    std::string machineTravelRefusal(const char* what, const AxisTarget& machine);
    // The same for every point of a path (a typed line's moves, arcs by
    // their extent), naming how far past the range it would reach: "Move
    // refused: X would leave its travel range (-375.158 to 0.000 mm) by
    // 124.842 mm, reaching -500.000 mm".
    std::string pathTravelRefusal(const char* what, const TravelBox& machine);
    // The range an axis is checked against (SafetyManager::travelRange, or
    // the motion settings' own limits without a safety manager).
    AxisLimits travelRange(char axis) const;
    // The same, or why the axis has none (SafetyManager::axisTravel).
    AxisTravel axisTravel(char axis) const;
    bool checkFeedrateSafety(double feedrate);
    // The feed and spindle ceilings a line is held to (the safety limits',
    // or the motion settings' own feed ceiling without them).
    LineLimits lineLimits() const;
    bool isSafeToMove() const;
    bool isEmergencyStopActive() const;

    static std::string formatCoordinate(double value);
    // NaN leaves an axis out; a feed of 0 or below adds no F word.
    std::string buildMoveCommand(const std::string& motionWord, double x, double y, double z,
                                 double feedrate);

    void setAbsoluteMode(bool absolute);
    void setFeedrate(double feedrate);
    void stopMotion();
    void clearMotionQueue();
    void reset();

    // Motion operations.
    void gotoPosition(double x, double y, double z, bool rapid);
    void jog(char axis, double distance);
    void jog(const std::string& direction, double step, bool rotary);
    void jogXY(double dx, double dy, double unused);
    void jogZ(double dz, double feedrate);
    void jogA(double da, double feedrate);
    void homeAllAxes();
    void homeAxis(char axis);
    void unlockMachine();
    void systemReset();
    void setCurrentAsOrigin();
    void safeMoveTo(double x, double y, double z, double safeHeight);
    void goToSafeHeight(double height);
    void arcMoveXY(double x, double y, double i, double j, bool clockwise, double feedrate);

    bool isAbsoluteMode() const { return m_absoluteMode; }
    bool isInchUnits() const { return m_inchUnits; }
    double currentFeedrate() const { return m_currentFeedrate; }
    bool isMoving() const { return m_moving; }
    double cachedMaxFeedrate() const { return m_maxFeedrate; }
    bool softLimitsEnabled() const { return m_softLimitsEnabled; }

public slots:
    void initialize() override;
    void cleanup() override;

signals:
    void moveStarted(QString command);
    void moveCompleted(QString command);
    void moveFailed(QString command, QString error);
    void jogStarted(char axis, double distance);
    void jogCompleted(char axis);
    void motionStopped();
    void motionPaused();
    void motionResumed();
    void coordinateModeChanged(bool absolute);
    void unitModeChanged(bool inch);
    void feedrateChanged(double feedrate);
    void safetyCheckFailed(QString reason);

private:
    MotionController(std::unique_ptr<MotionCommandPort> ownedPort, SafetyManager* safetyManager,
                     QObject* parent);

    void connectLimitSignal();
    void connectSafetySignals();
    void disconnectSafetyManager();
    // Reports a caught failure of a motion operation.
    void reportFailure(const char* label, const char* operation, const std::exception& error,
                       bool safetySignal);
    // Hands a line over with moveStarted before and moveCompleted after.
    void sendAnnounced(const std::string& line);
    void sendInRelativeMode(const std::string& line);
    // One relative G1 move of `axis` (Z or A) after the checks jogZ and jogA share.
    void jogAtFeedrate(char axis, double distance, double feedrate);

    // The travel limits hold in the machine's frame (MotionTravel.cpp).
    // Each throws, naming the axis, when a move would leave its travel
    // range: `requireTravel` for a target in work coordinates, reached at
    // the active work offset; `requireStepTravel` for a step of one axis
    // from the machine position (a jog). `what` begins the refusal.
    void requireTravel(const char* what, double x, double y, double z, double a);
    void requireStepTravel(const char* what, char axis, double step);
    // The first axis of a machine-frame target that would leave its range
    // from where the machine stands (keepsToTravel), or 0.
    char axisLeavingTravel(const AxisTarget& machine);

    // The port built for a machine controller.
    std::unique_ptr<MotionCommandPort> m_ownedPort;
    MotionCommandPort* m_port;
    QPointer<SafetyManager> m_safetyManager;
    bool m_absoluteMode = true;
    bool m_inchUnits = false;
    double m_currentFeedrate = 1000.0;
    bool m_moving = false;
    double m_minX = -10000.0, m_maxX = 10000.0;
    double m_minY = -10000.0, m_maxY = 10000.0;
    double m_minZ = -10000.0, m_maxZ = 10000.0;
    double m_minA = -3600000.0, m_maxA = 3600000.0;
    double m_maxFeedrate = 100000.0;
    bool m_softLimitsEnabled = true;
    bool m_localEmergencyStop = false;
};
