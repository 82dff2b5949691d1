#pragma once
// The machining-job wizard beside the control panel: stock mounting, the
// work origin (applied on the machine and confirmed from its status),
// automatic probing, assist options and a run summary, as the full
// step-by-step wizard or one page opened on its own. It commands nothing
// itself: every request leaves as a signal the panel carries out, and the
// choices travel in MachiningTaskConfig.
//
// The widget is a facade: its work lives in one object per page under the
// JobWizardNavigator it owns, and each member below forwards to them.

#include "machine/protocol/CNCStatus.h"
#include "ui/gcodepreview/StockMaterialInfo.h"
#include "ui/jobsetup/MachineDiagramRotaryMount.h"
#include "ui/jobsetup/MachineDiagramStockInfo.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class JobWizardNavigator;
class MachineDiagramWidget;
class QComboBox;
struct MachiningTaskManagerForm;

class MachiningTaskManager : public QWidget
{
    Q_OBJECT

public:
    enum class TaskPage : int {
        SetStock = 0,
        SetOrigin = 1,
        AutoProbe = 2,
        AssistOptions = 3,
        Run = 4
    };
    Q_ENUM(TaskPage)
    enum class PageEntrySource : int {
        Wizard = 0,
        DirectRunConfig = 1,
        ShortcutOrigin = 2,
        ShortcutProbe = 3,
        ShortcutZProbe = 4,
        ShortcutAutoLevel = 5,
    };
    Q_ENUM(PageEntrySource)
    enum class ResumeMode : int { RestoreCaptured = 0, FollowMachineOrigin = 1 };

    explicit MachiningTaskManager(QWidget* parent = nullptr);
    ~MachiningTaskManager() override;

    void setMachineDiagram(MachineDiagramWidget* diagram);
    void startTask(bool is4Axis, const StockMaterialInfo& stock, bool hasFile);
    void openConfigPage(TaskPage page, PageEntrySource source, bool is4Axis,
                        const StockMaterialInfo& stock, bool hasFile);
    void setCurrentPage(TaskPage page, PageEntrySource source);
    void resetTask();
    TaskPage currentPage() const;
    PageEntrySource pageEntrySource() const;
    static bool isStockInfoValid(const StockMaterialInfo& stock);

    // The 3D probing detour: the origin page's 3D-probe button keeps the
    // session before the wizard resets, and the panel brings it back when
    // the probing ends, as it was (cancelled) or following the origin the
    // probing set (finished). Only one session is kept; a new wizard start
    // or page, another file or the camera view closing forget it.
    void captureSessionForResume();
    // False, changing nothing, when no session is kept.
    bool restoreSuspendedSession(ResumeMode mode);
    bool hasSuspendedSession() const;
    void clearSuspendedSession();
    // Forgets the probe offsets last typed for the path origin; the panel
    // calls it when the machine disconnects.
    void clearPathOriginProbeOffsetRecord();

    void applyDirectRunSummaryDiagram(bool is4Axis, const StockMaterialInfo& stock);
    // Shows the assist rows the machine of model index `modelNumber` has;
    // -1 (not reported yet) leaves them as they are.
    void updateUiForModel(int modelNumber);
    // The assist switches follow the machine, except one the user clicked
    // within the hold-off.
    void updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut, bool antiStatic,
                            bool timeLapse);
    void setStopButtonEnabled(bool enabled);
    void set3DProbeEnable(bool is4Axis);
    // Asks before a toolpath at the machine's present origin reaches into
    // the tool-rack band; false when the user stops. Also the control
    // page's check before its own Run.
    static bool confirmToolRackCollisionRisk(QWidget* parent, bool is4Axis);

    // Follows the machine's origin into the page until the user edits it.
    void __beginWorkOriginFollowStatus();

    // Why the origin the page would set (anchor, X and Y offsets, as
    // sigWorkOriginConfigured carries them) may not be: the page that
    // talks to the machine holds it to the machine's travel. Empty: it
    // may. Without a check every origin may be set.
    using WorkOriginCheck = std::function<QString(int anchorIndex, double x, double y)>;
    void setWorkOriginCheck(WorkOriginCheck check) { m_workOriginCheck = std::move(check); }
    QString workOriginRefusal(int anchorIndex, double x, double y) const
    {
        return m_workOriginCheck ? m_workOriginCheck(anchorIndex, x, y) : QString();
    }

signals:
    void sigWorkOriginConfigured(int anchorIndex, double x, double y);
    void sigExecCommand(QString cmd);
    void sigScanMarginRequested();
    void sigAutoLevelingRunRequested(int nx, int ny, int clearanceHeight, int zProbeOriginRef,
                                     double zProbeOffsetX, double zProbeOffsetY);
    void sigZProbeRunRequested(int originRef, double offsetX, double offsetY);
    void sigTaskRunRequested();
    void sigTaskCancelled();
    void sig3DProbeRequested();
    void sigConfirmedBackToSummary();
    void sigShortcutActionFinished();
    void sigWizardDirectRunAllowed(bool allowed);
    void sigStopProcess();

private slots:
    // Bound by name.
    void on_btnMain_nextOrRun_clicked();
    void on_btnTxt_back_clicked();
    void on_btnTxt_cancel_clicked();
    void on_btnMain_ConfirmOrExec_clicked();
    void on_btn3DProbe_clicked();
    void on_btnImgStop_clicked();
    void on_btnTxt_StepSetStock_clicked();
    void on_btnTxt_StepSetOrigin_clicked();
    void on_btnTxt_StepAutoProbe_clicked();
    void on_btnTxt_StepAssist_clicked();
    void on_btnTxt_StepRun_clicked();
    void on_btnTxt_AutoSetOffset_clicked();
    void on_btnTxt_setOrigin_clicked();
    void on_chkSwitch_scanMargin_toggled(bool checked);
    void on_btnTxt_ScanMargin_clicked();
    void on_btnTxt_AutoLevel_clicked();
    void on_btnTxt_ZProbe_clicked();
    void on_btnTxt_recSetZProbe_clicked();
    void on_chkSwitch_AutoVacuum_clicked(bool checked);
    void on_chkSwitch_AutoBlow_clicked(bool checked);
    void on_chkSwitch_AutoBedClean_clicked(bool checked);
    void on_chkSwitch_AutoExtOut_clicked(bool checked);
    void on_chkSwitch_AutoStaticElecRemoval_clicked(bool checked);
    void on_chkSwitch_AutoDelayRecord_clicked(bool checked);

    void onMountModeChanged(bool checked);
    void on4AxisJawSetupChanged(bool checked);
    void onStockDepthEdited();
    void onWorkOriginBaseChanged(int index);
    void onOffsetEdited();
    void onAutoLevelSwitchToggled(bool checked);
    void onAutoZProbeSwitchToggled(bool checked);
    void onLevelingPointsChanged(int index);
    void onZProbeBaseChanged(int index);
    void onZProbeOffsetEdited();

    void __onOriginWaitTick();
    void __onStatusUpdatedWhileWaiting(const CNCStatus& status);
    void __onStatusUpdatedWhileFollowing(const CNCStatus& status);

private:
    // Session start and end
    void __prepareSession(bool is4Axis, const StockMaterialInfo& stock);
    void __applyWizardUiFromConfigDefaults();

    // Page entry and navigation
    void __enterPage(TaskPage page);
    bool __navigateToPage(TaskPage page);
    void __updateNavButtons();
    void __updateStepNavUi();
    static TaskPage __nextPage(TaskPage page);
    static TaskPage __prevPage(TaskPage page);
    void __jumpToWizardPage(TaskPage page);
    bool __offer4AxisAutomaticClearanceOnRun();
    void __flushWizardConfigBeforeRun();

    // Auto-levelling and Z-probe page
    void __initAutoZProbeUi();
    void __initAutoLevelingUi();
    int __currentLevelingNx() const;
    int __currentLevelingNy() const;
    int __currentClearanceHeight() const;
    int __zProbeOriginRef() const;
    static QPointF __toolpathLocalBoundsSize();
    static QPointF __toolpathCenterOffsets();
    QPointF __probePointFromWorkOrigin(const QPointF& origin) const;
    void __resetAutoLevelingToDefault();
    void __resetAutoZProbeToDefault();
    void __applyPathOriginProbeUiForEnter();
    void __applyZProbePathCenterDefaults();
    void __applyZProbeWorkOriginDefaults();
    void __setProbeOriginCombo(int originRef);
    static void __setPointsComboValue(QComboBox* box, int value);
    void __loadLevelingFromConfig();
    void __loadZProbeFromConfig();
    void __persistLevelingToConfig();
    void __persistZProbeToConfig();
    void __configureAutoLevelingFromStock();
    void __configureAutoZProbePage();
    void __rememberPathOriginProbeOffsets();
    void __updateAutoLevelingControlsEnabled();
    void __updateZProbeControlsEnabled();
    void __updateProbeSwitchMutualExclusion();

    // Assist options and run summary
    void __configureOnOffPage();
    void __syncOnOffSwitchesFromStatus();
    void __markWidgetAsOperated(QObject* widget);
    bool __shouldUpdateWidget(QObject* widget) const;
    void __applyMetalStaticElecRemovalConstraint();
    void __configureRunPage();

    // Work-origin page
    int __currentMountMode() const;
    int __workOriginAnchorIndex() const;
    bool __isFreeWorkOriginBaseSelect() const;
    QPointF __currentWorkOriginMachinePos() const;
    QPointF __previewWorkOriginMachinePos() const;
    std::pair<double, double> __currentWorkOriginOffsets() const;
    bool __isPreviewMatchingCurrentWorkOrigin() const;
    QPointF __selectedAnchorMachinePos() const;
    std::pair<double, double> __stockOriginOffsetFromBL() const;
    void __prepareOriginCombo();
    void __setOriginComboAnchor(int anchorIndex);
    void __syncOffsetFromCurrentWorkOrigin();
    void __markWorkOriginSynced();
    void __markWorkOriginDirty();
    void __commitWorkOriginUiSnapshot();
    void __restoreWorkOriginUiFromCommitted();
    void __updateWorkOriginPageUi();
    void __updateSetOriginControlsEnabled();
    void __updateAutoSetOffsetEnabled();
    void __persistWorkOriginToConfig();
    void __loadWorkOriginFromConfig();
    void __persistScanMarginToConfig();
    void __loadScanMarginFromConfig();

    // Job preview on the diagram
    void __applyDiagramPreview();
    MachineDiagramStockInfo __makeStockInfo(const QRectF& rect) const;
    void __drawStockAtMountAnchor();
    void __drawStockRelativeToWorkOrigin();
    void __drawStockOnRotary();
    void __clearDiagramStock();
    void __applyLevelingDiagram();
    void __applyZProbeDiagram();
    QPointF __previewZProbeMachinePos() const;

    // Four-axis mount and chuck clearance
    void __init4AxisMountUi();
    void __update4AxisMountUi();
    void __reset4AxisMountUiToDefault();
    void __selectReverseTooth(bool outer);
    MachineDiagramRotaryMount __current4AxisMount() const;
    double __current4AxisInsertionDepth() const;
    double __stockOriginOffsetX4Axis() const;
    bool __is4AxisToolpathBelowClearance(const QPointF& origin) const;
    bool __is4AxisOriginBelowClearance() const;
    double __recommended4AxisOriginOffsetX() const;
    void __apply4AxisOriginClearance();
    void __fillRecommended4AxisOriginOffset();
    bool __confirm4AxisClearanceRisk();
    bool __ask4AxisAutomaticClearance();
    bool __offer4AxisAppliedClearanceOnLeave();

    // Tool-rack check
    static bool __confirmToolRackCollisionRiskForOrigin(QWidget* parent, const CNCStatus& status,
                                                        bool is4Axis, const QPointF& origin);
    static bool __toolpathEntersToolRackWarning(const CNCStatus& status, bool is4Axis,
                                                const QPointF& origin);

    // Apply and wait
    void __startWorkOriginApply();
    void __beginWorkOriginApplyWait();
    void __finishWorkOriginApplyWait();
    void __onWorkOriginApplySucceeded();
    void __onWorkOriginApplyFailed();
    void __cancelWorkOriginApplyWait();
    bool __isPendingWorkOriginMatched() const;
    void __endWorkOriginFollowStatus();

    bool __isWizardFlow() const;
    bool __isDirectRunConfig() const;
    bool __isShortcutEntry() const;
    bool __isShortcutProbeEntry() const;
    bool __shouldPersistToConfig() const;

    // Declared in this order so that the pages go before the form.
    std::unique_ptr<MachiningTaskManagerForm> ui;
    std::unique_ptr<JobWizardNavigator> navigator;
    WorkOriginCheck m_workOriginCheck;
};
