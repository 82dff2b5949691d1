#pragma once
// The Device page's control panel: the G-code preview in one view with the
// machine's camera picture, its player and the job's file and progress
// read-outs, the status tiles with their value pop-ups, the jog area, the
// command buttons over the G-code text pages and console, and the pages of
// the job wizard, 3D probing and vision calibration. The panel never talks
// to the machine: every request leaves through its signals, which the
// Device page carries out.
//
// The panel is a facade: its form and one collaborator per concept (the
// G-code file, the preview player, the job's read-outs, the machine's
// controls, the jog area, the value pop-ups, the assist switches, the
// task-flow host, the direct-run summary, probing, the camera's probe
// resolution, vision calibration, the camera view) do the work; its own
// members forward to them. User-interface thread only.

#include "machine/protocol/CNCStatus.h"
#include "ui/device/ControlPanelParts.h"
#include "ui/device/PanelStatusReadOuts.h"
#include "ui/device/ParsedMachineStatus.h"
#include "ui/device/QuickMoveCommand.h"
#include "ui/gcodepreview/KnifeWorkSettingDlg.h"
#include "ui/gcodepreview/StockMaterialInfo.h"
#include "ui/jobsetup/MachiningProgressTracker.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/OperationRunConfig.h"

#include <QDialog>
#include <QImage>
#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>
#include <string>

class CircularControlWidget;
class DisplayGCodeMDIWdg;
class GCodeGLWidget;
class MachineController;
class MachineDiagramWidget;
class MachineVideoResolutionExchange;
class MachineWaitDialog;
class OperationDetailsCfgWorkOriginDlg;
class OperationDetailsDlg;
class Probe3DProgressDlg;
class Probe3DTaskManager;
class ProbeWizardPort;
class QMenu;
class QPushButton;
class RecognitionPointMove;
class UnclosableProgressDialog;
class WirelessPairingDialog;
struct ControlPanelForm;
struct MachineRecognitionPoint;
struct RecognitionMoveTarget;

class ControlWidgetDisplayPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ControlWidgetDisplayPanel(QWidget* parent = nullptr);
    ~ControlWidgetDisplayPanel() override;

    // --- The machine link and the camera view ---
    void setMachineController(MachineController* controller);
    void setOpenGLRenderingPaused(bool paused);
    void updateWindowLayout();
    // The machine link is torn down: the camera stops and is not offered,
    // the job wizard forgets what it kept for this machine and the task
    // flow ends.
    void closeVideo();
    // The connection address of a Wi-Fi machine that has a camera; its host
    // part is where the camera stream is reached.
    void setConnectAddress(std::string address);

    // --- The G-code file (PanelGCodeFile.h) ---
    // Checks and loads a G-code file; true when loaded or waiting for the
    // preview's context. The user is told why a file was refused.
    bool loadGCode(const QString& path);
    void setSelectLocalFilePath(const QString& path);
    QString getSelectLocalFilePath() const;
    // The machine's selected file, or failing that the local one.
    bool hasFile() const;
    // Normalises the file's thumbnail block; false when it cannot be.
    static bool processThumbnailBlock(const QString& path);
    // Whether the file's first 4096 bytes look like text; `opened` tells
    // whether the file could be read at all.
    static bool __isTextFileByContent(const QString& path, bool* opened);
    // Whether the file's first 100 lines hold the CAM side's whole header
    // (GCodeHeaderCheck.h); loading does not depend on it.
    static bool __validateFileHeader(const QString& path);
    // The file's text lines, kept as the last count (totalFileLines); 0
    // for a file that cannot be opened, the kept count left alone.
    qint64 __countFileLines(const QString& path);
    qint64 totalFileLines() const;
    QMap<int, QString> getToolsName() const;

    // --- The machine's status and the job's read-outs (PanelJobProgress.h) ---
    // One status record of the machine: the status tiles, the popups' parts
    // of it, and the job's progress while it plays.
    void slotUpdateStatusData(const CNCStatus& status);
    // Before a job starts: 2 or 3 when the user should confirm the tool in
    // the spindle (`tip` names it), 1 or 0 when not (ToolConfirmRule.h).
    int tipForCurrentTool(int currentTool, QString& tip);
    // One raw status line read on its own; the panel's display reads the
    // status manager's record instead.
    static ParsedMachineStatus parseMachineStatus(const QByteArray& data);
    // The eight status tiles, X, Y, Z, A, feed, spindle, tool, laser.
    const QList<QWidget*>& statusTiles() const { return m_statusReadOuts.tiles(); }
    // The progress read-outs and the preview back to their idle look.
    void resetWidgetStatus();
    // The same at a new link's start-up, unless the read-outs hold a job
    // the lost link left (PanelJobProgress::resetForNewLink).
    void resetWidgetStatusForNewLink();
    // The machine's link dropped, or came back (PanelJobProgress::onLinkLost).
    void jobLinkLost();
    void jobLinkRestored();
    // The job's time estimate and its seconds-to-lines mapping, again.
    void calcaulateEstRunTime();

    // --- The machine's controls (PanelMachineControls.h) ---
    void setCurrentState(const CNCState& state);
    // Which controls a user may reach in the machine's present state.
    void updateUiState();
    // The pause button's look from the machine's state, left alone for a
    // while after the user pressed it.
    void updateBtnPauseState();
    // The three preparation lamps of a running job.
    void setPreparationStatus(bool scanMargin, bool zProbe, bool leveling);
    // Adapts the panel to the connected machine's model.
    void connectMachineUpdateUI(const int& modelIndex);
    // The table diagram drawn anew for the machine and the loaded program.
    void __refreshMachineDiagram();
    // Re-applies the style sheet to one button, as after a change of its
    // object name or "selected" property.
    static void updateStyleSheet(QPushButton* button);
    void reset() {}
    // What the panel knows of the machine, from the last status record it
    // was handed.
    bool isConnected() const;
    bool isIdle() const;
    bool isRun() const;
    bool isPause() const;
    bool isAlarm() const;
    bool isSleep() const;
    bool isHome() const;
    bool isJobRunning() const;
    bool isQuenby() const;
    bool isDV1ATC() const;
    bool isWirelessProbeEnable() const;
    bool has4Axis() const;

    // --- The preview player and its filters (PanelPreviewPlayer.h) ---
    // The preview's first tool number, 0 without a program.
    int getFirstToolNumber() const;
    void setGCodeMDIWdgDisplayMode(int mode);

    // --- The task flow (PanelTaskFlowHost.h) ---
    // The Device page has started a job: the wizard flow ends with it when
    // `exitFlow`.
    void hideStartWidget(bool exitFlow);
    // One wizard page on its own, as the shortcut buttons open it.
    void __enterShortcutConfigPage(MachiningTaskManager::TaskPage page,
                                   MachiningTaskManager::PageEntrySource source);

    // --- The jog area, the value pop-ups and the assist switches ---
    // The eight value fields' popups (PanelValuePopups.h): each built on
    // first use and kept.
    QWidget* __bulidSetPointWdg(const QString& axis, const QString& value);
    QWidget* __bulidSetParametWdg(const QString& key, const QString& value);
    QWidget* __bulidSetParametPrincipalAxisWdg(const QString& key, const QString& value);
    QWidget* __bulidSetParametPrincipalAxisTLOWdg(const QString& key, const QString& value);
    QWidget* __bulidSetParametLaserWdg(const QString& key, const QString& value);
    // Sends the machine to one of its fixed positions; nothing when there
    // is no such position (QuickMoveCommand.h).
    void gotoPosition(QuickMoveType target);
    // The direct-run page's assist switches (PanelAssistSwitches.h): they
    // follow every status record except for two seconds after a click.
    void updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut, bool antiStatic,
                            bool delayRecord);
    void markWidgetAsOperated(QObject* widget);
    bool shouldUpdateWidget(QObject* widget) const;
    // A modal confirmation box over the panel; true only when its confirm
    // button was pressed.
    bool execBlockingDialog(const QString& title, const QString& text, const QString& confirmText,
                            const QString& cancelText);
    // A left press outside the open popup closes it; a press on a value
    // field opens the field's popup.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // --- Probing, the camera's probe resolution, vision calibration ---
    // The camera's probe resolution before the probing page opens; the page
    // opens once the machine confirms. Models without the setting open it
    // at once.
    void setMachineVideoResolutionForProbe();
    bool isVisionCalibrationSupported() const;

    // --- For the Device page ---

signals:
    void sigOpenProject(QString fileName);
    // The machine requests of the panel's controls; the Device page hands
    // each to the controller's part that carries it out.
    void sigPauseProcess();
    void sigResumeProcess();
    void sigAbortProcess();
    void sigStopProcess();
    void sigSetCoordinateOriginPt(double x, double y, double z, double a);
    void sigSetJog(std::string direction, double step, bool isRotaryAxis);
    void sigSetHomeAllAxes();
    void sigUnlock();
    void sigReset();
    void sigZClear();
    void sigFastMove(double value);
    void sigSetSpeedVal(int val);
    void sigSetspindleSHVal(bool switchOn, int rpm);
    void sigExtoutMode(bool on);
    void sigSetspindleVal(int scale);
    void sigSetEnbleLaserVal(bool switchOn, int power);
    void sigSetLaserScale(int val);
    void sigSetLaserVal(bool val);
    void sigSetCalibrate();
    void sigDropTool();
    void sigSetchangeTLO(std::string command);
    void sigSetTLO(std::string command);
    void sigExecCommand(QString command);
    // An automatic run: the job itself when `bBuffer`, else one preparation.
    void sigRunConfig(OperationRunConfig stconfigInfo, bool bBuffer);
    // The parts of every status record, for the value popups.
    void sigUpdateZMaxDelta(double maxDelta);
    void sigUpdateToolInfo(ToolInfo tool);
    void sigUpdateFeedState(FeedState feed);
    void sigUpdateLaserState(LaserState laser);
    void sigUpdateSpindleState(CNCStatus status);
    // A probing request went out; the progress dialog follows it.
    void sig3DProbeProgress();

public slots:
    // The host page offers the camera view ("radioButton_OpenCamera")
    // exactly when `showVideo` is true.
    void onShowVideo(bool showVideo);
    void on_btnOpenGCode_clicked();
    void on_btnTxt_Unlock_clicked();
    void on_btnTxt_Reset_clicked();
    // One page of the job wizard on its own.
    void on_btnTxt_SetOrigin_clicked();
    void on_btnTxt_AutoProbe_clicked();
    // Hides or shows the status tiles and the command buttons.
    void on_btnCollapseExpand_clicked();
    // The direct-run summary: its settings buttons open one wizard page,
    // its Run hands the run configuration on.
    void on_btnTxt_directRun_clicked();
    void on_btnTxt_directCancel_clicked();
    void on_btnSetWorkOrigin_clicked();
    void on_btnSetAutoLeveling_clicked();
    void on_btnSetAutoZProbe_clicked();
    void on_chkSwitchLeveling_clicked(bool checked);
    void on_btnBack_clicked();
    void on_btnMainRun_clicked();
    void __refreshDirectRunSummaryFromConfig();
    void __updateDirectRunPageForAxis(bool fourAxis);
    void __onTaskConfirmedBackToSummary();
    // The preview's player: play or pause, the jumps, the speed.
    void on_btnGcodePlayOrStop_clicked();
    void on_btnPlayToStart_clicked();
    void on_btnPlayToEnd_clicked();
    void on_btnPlaySpeedDown_clicked();
    void on_btnPlaySpeedUp_clicked();
    void on_cmbPlaySpeed_currentIndexChanged(int index);
    void on_btnTxt_WpPairing_clicked();
    void on_pushButton_KnifeWorkSetting_clicked();
    void sltBtnToolPathSettingClicked();
    void sltSelectionChanged(QVector<int> ids, KnifeWorkSettingDlg::DisplayMode mode);
    // Moves the preview slider unless the user holds it.
    void updateProgressUI(float fraction);
    // Dragging the slider shows the job up to its place; a playing preview
    // pauses for the drag.
    void on_sliderGcodePlay_sliderPressed();
    void on_sliderGcodePlay_valueChanged(int value);
    void on_sliderGcodePlay_sliderReleased();
    // Puts the X and Y work origin at an offset from an anchor; a point
    // that is not a finite number sends nothing.
    void onSetWorkOrigin(int anchorIndex, double x, double y);
    void on_btnAddA_clicked();
    void on_btnSubA_clicked();
    void on_btnAddZ_clicked();
    void on_btnSubZ_clicked();
    // The popups' requests, re-emitted as the panel's own.
    void sltGetControlPointValue(QString name, double value);
    void sltGetControlSpeedValue(int vaule);
    void sltGetControlSpindleSwitchVal(bool switch_on, int rpm);
    void sltGetControlExtOutMode(bool mode);
    void sltGetControlSpindleVal(int scale);
    void sltGetControlSetTLO(std::string tool);
    void sltGetControlChangeTLO(std::string tool);
    void sltGetControlDropTool();
    void sltGetControlCalibrate();
    void sltGetControlLaserVal(bool val);
    void sltGetControlLaserScale(int val);
    void sltGetControlEnbleLaserVal(bool switch_onint, int power);
    // No field stays marked once its popup closed.
    void sltDoPopupClosed();
    // The probing wizard's requests, checked by ProbeSafety before anything
    // is sent, and the ends of a probing task.
    void slt3DProbeRequested(int tabIndex, int modeId, double x, double y, double z, double d);
    void slt3DProbeXYZRequested(double height, double diameter, bool buffer);
    void stopProcess3DProbeState();
    void finished3DProbe();
    void slt3DProbeProgress();
    void on_btnTxt_3DProbeCancel_clicked();
    void sltBtn3DProbeClicked();
    // Recognition is not in this build: the answer says so.
    void prepareMachineRecognition(int probeType);
    // Moves the probe above a recognised point; a point without a usable
    // approach position fails before any motion.
    void moveToMachineRecognitionPoint(const MachineRecognitionPoint& point, int probeTool);
    // The vision calibration page and its run.
    void updateVisionCalibrationUi();
    void on_btnTxt_VisionCal_clicked();
    void on_btnCancelVCal_clicked();
    void on_btnStartVCal_clicked();
    void onVisionCalibrationFinished(bool succeeded, QString message);
    // The recording time shows exactly while the switch is on.
    void on_radioButton_StartRecode_toggled(bool checked);
    // A raw status packet; the panel reads the status manager's record.
    void onStatusPacketReceived(QByteArray packet);

private slots:
    // The run requests of the machining-task flow.
    void __onTaskScanMarginRequested();
    void __onTaskAutoLevelingRunRequested(int nx, int ny, int clearanceHeight, int zProbeOriginRef,
                                          double zProbeOffsetX, double zProbeOffsetY);
    void __onTaskZProbeRunRequested(int originRef, double offsetX, double offsetY);
    // Pauses a job the machine runs, or resumes one it holds.
    void on_btnImgProgressPause_clicked();
    // Halts the machine at once and greys the job's read-outs and lamps.
    void on_btnImgProgressStop_clicked();
    void on_btnImgProgressEnd_clicked();
    // Start opens the machining-task flow for the selected file.
    void on_btnTxtMain_Start_Progress_clicked();
    void __startMachiningTaskFlow();
    // The machining-task flow's way out and its answers from the wizard.
    void __exitMachiningTaskFlow();
    void __onTaskRunRequested();
    void __onTaskShortcutActionFinished();
    void __onWizardDirectRunAllowed(bool allowed);
    // The job wizard asks for 3D probing: its flow ends and the probing
    // page opens as from the panel's button.
    void __onTask3DProbeRequested();
    // Back from the probing page into the job wizard's suspended session.
    void __resumeMachiningTaskFlow(MachiningTaskManager::ResumeMode mode);
    void __exit3DProbeTaskFlow(MachiningTaskManager::ResumeMode mode);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initVideoSystem();

    std::unique_ptr<ControlPanelForm> m_form;
    ControlPanelParts m_parts;
    PanelStatusReadOuts m_statusReadOuts;
    MachineController* m_machineController = nullptr;
    // Made with the first controller; lives as long as the panel.
    WirelessPairingDialog* m_wirelessPairingDlg = nullptr;
    // Built hidden; the page never shows them.
    OperationDetailsDlg* m_operationDetailsDlg = nullptr;
    OperationDetailsCfgWorkOriginDlg* m_workOriginCfgDlg = nullptr;
};
