#pragma once
// The Device page's control panel, for now what shows a local job: the
// G-code preview (in one view with the machine's camera picture), the
// job's text pages beside the machine console, the job name and thumbnail, the open button, the two
// pop-ups that hide tools or toolpaths and the job's progress read-outs. A file is checked for text
// content and its thumbnail block normalised, its text and header read, and
// loaded into the preview (once the preview's GL context exists). While the
// machine plays a job, its status reports move the read-outs, the text
// pages' highlight and the preview's drawn part.

#include "machine/protocol/CNCStatus.h"
#include "render/gcodepreview/ToolPathInfo.h"
#include "ui/device/DiagramOriginFollow.h"
#include "ui/device/JobElapsedTime.h"
#include "ui/device/JobEndWatch.h"
#include "ui/device/PanelStatusReadOuts.h"
#include "ui/device/ParsedMachineStatus.h"
#include "ui/device/QuickMoveCommand.h"
#include "ui/gcodepreview/KnifeWorkSettingDlg.h"
#include "ui/gcodepreview/StockMaterialInfo.h"
#include "ui/jobsetup/MachineRecognitionRequest.h"
#include "ui/jobsetup/MachiningProgressTracker.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MonotonicClock.h"
#include "ui/jobsetup/OperationRunConfig.h"

#include <QDialog>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class OperationDetailsCfgWorkOriginDlg;
class OperationDetailsDlg;
class CircularControlWidget;
class ControlPanelVideo;
class MachineVideoResolutionExchange;
class MachineWaitDialog;
class Probe3DProgressDlg;
class Probe3DTaskManager;
struct MachineRecognitionPoint;
class ProbeWizardPort;
class RecognitionPointMove;
class UnclosableProgressDialog;
struct RecognitionMoveTarget;
class CusComboBox;
class DisplayGCodeMDIWdg;
class GCodeGLWidget;
class MachineDiagramWidget;
class MachiningTaskManager;
class MachineController;
class PanelAssistSwitches;
class PanelValuePopups;
class QAction;
class QMenu;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class WirelessPairingDialog;

class ControlWidgetDisplayPanel : public QWidget
{
    Q_OBJECT

public:
    // A thumbnail block larger than this is ignored.
    static constexpr int kMaxThumbnailBase64Bytes = 8 * 1024 * 1024;

    explicit ControlWidgetDisplayPanel(QWidget* parent = nullptr);
    ~ControlWidgetDisplayPanel() override;

    void setMachineController(MachineController* controller);
    void setOpenGLRenderingPaused(bool paused);
    // Checks and loads a G-code file; true when loaded or waiting for the
    // preview's context. The user is told why a file was refused.
    bool loadGCode(const QString& path);
    void setSelectLocalFilePath(const QString& path);
    QString getSelectLocalFilePath() const { return m_selectLocalFilePath; }
    // The machine's selected file, or failing that the local one.
    bool hasFile() const;
    // Normalises the file's thumbnail block; false when it cannot be.
    static bool processThumbnailBlock(const QString& path);
    // The file's thumbnail picture; null when the block is missing, too
    // large, declares a picture past the bounds or does not decode.
    static QImage thumbnailImage(const QByteArray& base64);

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
    void setCurrentState(const CNCState& state) { m_currentState = state; }
    // The progress read-outs and the preview back to their idle look.
    void resetWidgetStatus();
    // Which controls a user may reach in the machine's present state.
    void updateUiState();
    // The pause button's look from the machine's state, left alone for a
    // while after the user pressed it.
    void updateBtnPauseState();
    // The three preparation lamps of a running job.
    void setPreparationStatus(bool scanMargin, bool zProbe, bool leveling);
    // Adapts the panel to the connected machine's model.
    void connectMachineUpdateUI(const int& modelIndex);
    // The Device page has started a job: the wizard flow ends with it when
    // `exitFlow`.
    void hideStartWidget(bool exitFlow);
    // The Device page prepares a job (its upload, the tool question): the
    // wizard's Run and Start wait until it is sent or given up.
    void setRunPreparing(bool preparing);
    bool isRunPreparing() const { return m_runPreparing; }
    // The box that tells the user the machine has finished the job; null
    // when none is up.
    QDialog* jobFinishedBox() const { return m_jobFinishedBox; }
    // The table diagram drawn anew for the machine and the loaded program.
    void __refreshMachineDiagram();
    float rapidMoveSpeed() const { return m_rapidMoveSpeed; }
    bool isExpanded() const { return m_expanded; }
    // One wizard page on its own, as the shortcut buttons open it.
    void __enterShortcutConfigPage(MachiningTaskManager::TaskPage page,
                                   MachiningTaskManager::PageEntrySource source);
    // Re-applies the style sheet to one button, as after a change of its
    // object name or "selected" property.
    static void updateStyleSheet(QPushButton* button);
    void reset() {}
    // The preview's first tool number, 0 without a program.
    int getFirstToolNumber() const;
    QMap<int, QString> getToolsName() const { return m_toolNames; }
    void setGCodeMDIWdgDisplayMode(int mode);
    // What the panel knows of the machine, from the last status record it
    // was handed.
    bool isConnected() const;
    // The start-up sequence or a file transfer holds the link: typed
    // commands wait.
    bool isLinkBusy() const;
    bool isIdle() const { return m_currentState == CNCState::Idle; }
    bool isRun() const { return m_currentState == CNCState::Run; }
    bool isPause() const
    {
        return m_currentState == CNCState::Pause || m_currentState == CNCState::Hold;
    }
    bool isAlarm() const { return m_currentState == CNCState::Alarm; }
    bool isSleep() const { return m_currentState == CNCState::Sleep; }
    bool isHome() const { return m_currentState == CNCState::Home; }
    bool isJobRunning() const { return m_currentLine > 0; }
    bool isQuenby() const;
    bool isDV1ATC() const;
    bool isWirelessProbeEnable() const;
    bool has4Axis() const { return isFourAxisProgram(); }
    bool isInMachiningTaskFlow() const { return m_inMachiningTaskFlow; }
    // The job's time estimate and its seconds-to-lines mapping, again.
    void calcaulateEstRunTime() { refreshProgressMapping(); }
    float estimatedSeconds() const { return m_estimatedSeconds; }
    // The program's own time from its header; 0 when it gives none.
    double programSeconds() const { return m_programSeconds; }
    const MachiningProgressTracker& progressTracker() const { return m_progressTracker; }
    // The clock of every interval the panel measures (elapsed machining
    // time, the pause button's hold-off); the steady system clock unless a
    // test sets one.
    // Also the job wizard's.
    void setClock(std::shared_ptr<MonotonicClock> clock);
    const std::shared_ptr<MonotonicClock>& clock() const { return m_clock; }

    // Whether the file's first 4096 bytes look like text; `opened` tells
    // whether the file could be read at all.
    static bool isTextFileByContent(const QString& path, bool* opened);
    // Whether the file's first 100 lines hold the CAM side's whole header
    // (GCodeHeaderCheck.h); loading does not depend on it.
    static bool __validateFileHeader(const QString& path);

    GCodeGLWidget* glWidget() const { return m_glWidget; }
    // The preview and the camera picture in one view, and the camera stream.
    ControlPanelVideo* video() const { return m_video; }
    void updateWindowLayout();
    // The machine link is torn down: the camera stops and is not offered,
    // the job wizard forgets what it kept for this machine and the task
    // flow ends.
    void closeVideo();
    // The connection address of a Wi-Fi machine that has a camera; its host
    // part is where the camera stream is reached.
    void setConnectAddress(std::string address);
    // Made with the first controller; lives as long as the panel.
    WirelessPairingDialog* pairingDialog() const { return m_pairingDialog; }
    DisplayGCodeMDIWdg* gcodeText() const { return m_gcodeMdi; }
    KnifeWorkSettingDlg* toolChoice() const { return m_knifeWorkSettingDlg.get(); }
    KnifeWorkSettingDlg* toolPathChoice() const { return m_toolPathSettingDlg.get(); }
    const QMap<int, QString>& toolNames() const { return m_toolNames; }
    const StockMaterialInfo& stockMaterialInfo() const { return m_stockMaterialInfo; }
    CircularControlWidget* circularControl() const { return m_circularControl; }
    // Whether the machining-task flow occupies the panel.
    void setInMachiningTaskFlow(bool active) { m_inMachiningTaskFlow = active; }
    MachineDiagramWidget* machineDiagram() const { return m_machineDiagram; }
    MachiningTaskManager* taskManager() const { return m_taskManager; }

    // The eight value fields' popups (PanelValuePopups.h): each built on
    // first use and kept.
    QWidget* __bulidSetPointWdg(const QString& axis, const QString& value);
    QWidget* __bulidSetParametWdg(const QString& key, const QString& value);
    QWidget* __bulidSetParametPrincipalAxisWdg(const QString& key, const QString& value);
    QWidget* __bulidSetParametPrincipalAxisTLOWdg(const QString& key, const QString& value);
    QWidget* __bulidSetParametLaserWdg(const QString& key, const QString& value);
    PanelValuePopups* valuePopups() const { return m_valuePopups; }
    // Sends the machine to one of its fixed positions; nothing when there
    // is no such position (QuickMoveCommand.h).
    void gotoPosition(QuickMoveType target);
    QMenu* quickMoveMenu() const { return m_quickMoveMenu; }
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

    // 3D probing (ControlWidgetDisplayPanelProbing.cpp): the wizard as the
    // probing steps reach it, and the frame of the probing page it sits in.
    void setProbeWizard(std::shared_ptr<ProbeWizardPort> wizard);
    const std::shared_ptr<ProbeWizardPort>& probeWizard() const { return m_probeWizard; }
    // The template of every recognition request.
    const MachineRecognitionRequest& recognitionRequest() const { return m_recognitionRequest; }
    QWidget* probeWizardFrame() const;
    // The wizard on the probing page (`widget_3DProbeTaskManager`).
    Probe3DTaskManager* probeTaskManager() const { return m_probeTaskManager; }
    // The progress dialog of a running probing task; made with the first.
    Probe3DProgressDlg* probeProgressDialog() const { return m_probeProgressDlg; }
    // Built hidden; the page never shows them.
    OperationDetailsDlg* operationDetailsDialog() const { return m_operationDetailsDlg; }
    OperationDetailsCfgWorkOriginDlg* workOriginConfigDialog() const { return m_workOriginCfgDlg; }
    // Moves the probe above a recognised point (RecognitionPointMove.h);
    // a move already under way is left to finish.
    void moveProbeAboveRecognitionTarget(const RecognitionMoveTarget& target, int probeTool);
    RecognitionPointMove* recognitionMove() const { return m_recognitionMove; }
    void setRecognitionMoveLimitMs(int milliseconds) { m_recognitionMoveLimitMs = milliseconds; }
    // The camera's probe resolution before the probing page opens; the page
    // opens when `finished` brings true. Models without the setting open it
    // at once.
    void setMachineVideoResolutionForProbe();
    MachineVideoResolutionExchange* videoResolutionExchange() const { return m_resolutionExchange; }
    MachineWaitDialog* videoResolutionDialog() const { return m_resolutionDialog; }
    void setVideoResolutionLimitMs(int milliseconds) { m_resolutionLimitMs = milliseconds; }
    // Vision calibration (ControlWidgetDisplayPanelVision.cpp).
    bool isVisionCalibrationSupported() const;
    bool isVisionCalibrating() const { return m_visionCalibrating; }
    UnclosableProgressDialog* visionCalibrationProgress() const { return m_visionCalProgressDlg; }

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
    // How a probing task the panel started ended, for its progress dialog.
    void sig3DProbeEnded(bool succeeded);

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
    void on_pushButton_ToolPathSetting_clicked();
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
    void on_btnTxt_QuickMove_clicked();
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
    void on_btnTxt_3DProbe_clicked();
    // Recognition is not in this build: the answer says so.
    void prepareMachineRecognition(int probeType);
    // Moves the probe above a recognised point; a point without a usable
    // approach position fails before any motion.
    void moveToMachineRecognitionPoint(const MachineRecognitionPoint& point, int probeTool);
    // Runs the recognition routine in the background on the wizard's two
    // frames; its result reaches the wizard only while the wizard exists
    // and its request counter is the one it asked under.
    void sltMachineRecognitionRequested(int probeType, QImage firstFrame, QImage secondFrame);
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
    void initVideoSystem(QWidget* viewArea, QCheckBox* cameraToggle);
    bool doLoadGCodeOnGL(const QString& path);
    // The preview's load of `path` has ended: the last one asked for gets
    // its verdict.
    void onPreviewLoadFinished(const QString& path);
    // The file's checks and the panel's side of a load, once the preview
    // holds the program; false (the user told why) when it has no motion.
    bool judgeLoadedGCode(const QString& path);
    void buildProgressArea(QBoxLayout* into);
    // Start and the preparation lamps.
    void buildRunArea(QBoxLayout* into);
    // The pages under the jog area: the command buttons over the G-code
    // text view and console first.
    QWidget* buildControlPages();
    // The task page with the direct-run summary, page 1 of the control
    // pages; no operation of the panel shows it.
    void buildTaskPage(QStackedWidget* pages);
    // The 3D probing page (2) and the vision calibration page (3).
    void buildProbePage(QStackedWidget* pages);
    void buildVisionCalibrationPage(QStackedWidget* pages);
    // The recording switch beside the camera's, with its time.
    void buildRecordingSwitch(QBoxLayout* into);
    void showControlPage(const char* name);
    // The monitor and the console, as after every probing or calibration.
    void showMonitorAndConsole();
    // Why a probing cycle may not start, or empty.
    QString probeCycleRefusalNow(double offsetX, double offsetY, double depth,
                                 double diameter) const;
    void refuseProbeCycle(const QString& refusal);
    void openProbePage();
    void buildProbeWizard(QWidget* frame);
    template <class W> W* part(const char* name) const
    {
        return findChild<W*>(QLatin1String(name));
    }
    // A widget of the direct-run summary. Both wizards hold rows and labels
    // of the same names (and the console a "page_2"), so the summary's are
    // looked up on its own page.
    template <class W> W* summaryPart(const QString& name) const
    {
        return directRunSummary()->findChild<W*>(name);
    }
    QWidget* directRunSummary() const;
    // Page 0 of the task page: a second wizard nothing drives.
    void buildSpareWizardPage(QStackedWidget* task);
    // The player's buttons and speed box round the preview's slider.
    QBoxLayout* buildPlayerRow(QSlider* slider);
    void showPlayState(bool playing);
    std::int64_t nowMs() const { return m_clock->now(); }
    QWidget* buildNavigationArea();
    void __setupCircularWdg(QWidget* sector);
    // The value fields' popups and the quick-move menu.
    void __setupValuePopups();
    // The older operation-details dialog and the second work-origin dialog.
    void __setupOperationDetailsDialogs();
    void __handleWidgetClick(QWidget* widget);
    void __setSelectedWidget(QWidget* widget);
    bool isFourAxisProgram() const;
    void refreshProgressMapping();
    void showJobProgress(const CNCStatus& status, int total);
    // The line at which the program's motion is done: the timeline's last
    // line, else the motion count.
    int programEndLine(int total) const;
    // The machine left its play after the program's end: the read-outs
    // show the whole job and a box says so.
    void showJobFinished();
    void wireJobEnd();
    // The preview player's six controls: out of reach while a job plays.
    void setPreviewPlayerEnabled(bool enabled);
    void lookUpMaterial();
    void showThumbnail(const QByteArray& base64);
    void forgetFailedLoad();
    void renamePauseButton(const char* name, const QString& tip);
    void showChoice(KnifeWorkSettingDlg* dialog, KnifeWorkSettingDlg* other, QPushButton* under);
    // The monitor page around `monitor`, and the page of the table
    // diagram above the job wizard.
    QStackedWidget* buildMainPages(QLayout* monitor);
    void wireTaskManager();
    void startWizardSession(bool fourAxis);
    // A new job leaves the task flow; the diagram takes its axis count.
    void afterJobLoaded();
    // The diagram follows the machine's work origin from every status.
    void followWorkOriginOnDiagram(const CNCStatus& status);

    GCodeGLWidget* m_glWidget = nullptr;
    ControlPanelVideo* m_video = nullptr;
    DisplayGCodeMDIWdg* m_gcodeMdi = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_thumbnailLabel = nullptr;
    QPushButton* m_openButton = nullptr;
    QPushButton* m_toolButton = nullptr;
    QPushButton* m_toolPathButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressValue = nullptr;
    QLabel* m_playLines = nullptr;
    QLabel* m_elapsedTime = nullptr;
    QLabel* m_remainingTime = nullptr;
    QSlider* m_playSlider = nullptr;
    QPushButton* m_playButton = nullptr;
    CusComboBox* m_playSpeed = nullptr;
    QPushButton* m_pauseButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QWidget* m_navigation = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_collapseButton = nullptr;
    bool m_expanded = true;
    QLabel* m_scanMarginLamp = nullptr;
    QLabel* m_zProbeLamp = nullptr;
    QLabel* m_levelingLamp = nullptr;
    CircularControlWidget* m_circularControl = nullptr;
    PanelValuePopups* m_valuePopups = nullptr;
    PanelAssistSwitches* m_assistSwitches = nullptr;
    QMenu* m_quickMoveMenu = nullptr;
    QAction* m_anchor2Action = nullptr;
    CusComboBox* m_aStepBox = nullptr;
    CusComboBox* m_zStepBox = nullptr;
    bool m_inMachiningTaskFlow = false;
    QStackedWidget* m_mainPages = nullptr;
    MachineDiagramWidget* m_machineDiagram = nullptr;
    MachiningTaskManager* m_taskManager = nullptr;
    MachineController* m_machineController = nullptr;
    WirelessPairingDialog* m_pairingDialog = nullptr;
    QString m_selectLocalFilePath;
    QString m_pendingGCodePath;
    // The load asked for last, until the preview reports its end, and the
    // verdict of a load that ended within its own call.
    QString m_awaitedLoad;
    std::optional<bool> m_loadVerdict;
    QMap<int, QString> m_toolNames;
    StockMaterialInfo m_stockMaterialInfo;
    // Pop-ups without a parent, as top-level windows of their own.
    std::unique_ptr<KnifeWorkSettingDlg> m_knifeWorkSettingDlg;
    std::unique_ptr<KnifeWorkSettingDlg> m_toolPathSettingDlg;
    KnifeWorkSettingDlg* m_lastOpenedChoice = nullptr;

    // The machine's side, from its status records.
    CNCState m_currentState = CNCState::Unknown;
    int m_currentLine = 0;
    MachiningProgressTracker m_progressTracker;
    float m_estimatedSeconds = 0.0f;
    double m_programSeconds = 0.0;
    float m_rapidMoveSpeed = 0.0f;
    JobEndWatch m_jobEnd;
    QPointer<QDialog> m_jobFinishedBox;
    bool m_runPreparing = false;
    JobElapsedTime m_elapsed;
    PanelStatusReadOuts m_statusReadOuts;
    DiagramOriginFollow m_diagramOrigin;
    bool m_progressRunStarted = false;
    bool m_jobProgressShown = false;
    bool m_wasPlayingBeforeDrag = false;
    std::shared_ptr<MonotonicClock> m_clock = MonotonicClock::system();
    // The last press of the pause button on m_clock; none yet when negative.
    std::int64_t m_lastPauseClickMs = -1;
    int m_pauseHoldOffMs = 2000;

    // 3D probing and vision calibration.
    std::shared_ptr<ProbeWizardPort> m_probeWizard;
    Probe3DTaskManager* m_probeTaskManager = nullptr;
    OperationDetailsDlg* m_operationDetailsDlg = nullptr;
    OperationDetailsCfgWorkOriginDlg* m_workOriginCfgDlg = nullptr;
    Probe3DProgressDlg* m_probeProgressDlg = nullptr;
    MachineRecognitionRequest m_recognitionRequest;
    RecognitionPointMove* m_recognitionMove = nullptr;
    int m_recognitionMoveLimitMs = 120000;
    MachineVideoResolutionExchange* m_resolutionExchange = nullptr;
    MachineWaitDialog* m_resolutionDialog = nullptr;
    int m_resolutionLimitMs = 10000;
    bool m_visionCalibrating = false;
    UnclosableProgressDialog* m_visionCalProgressDlg = nullptr;
};
