/*
 * Presents the job wizard as one widget and leaves the decisions to a navigator and the objects it
 * hands out. Construction fills the form, connects the signals and shows the first page. From then
 * on a click, an edit or a public call lands in a short method here, which passes it to the
 * navigator, to a page object such as origin() or probe(), or to a helper such as sessions(),
 * preview() or originApply(). Machine status from CNCStateManager goes to the assist page. The
 * navigator must exist before any slot that uses it runs.
 */
#include "ui/jobsetup/MachiningTaskManager.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/AssistOptionsPage.h"
#include "ui/jobsetup/AutoProbePage.h"
#include "ui/jobsetup/ChuckClearanceChecks.h"
#include "ui/jobsetup/JobDiagramPreview.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/JobWizardSessions.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/RunSummaryPage.h"
#include "ui/jobsetup/StockMountPage.h"
#include "ui/jobsetup/ToolRackQuestion.h"
#include "ui/jobsetup/WorkOriginApply.h"
#include "ui/jobsetup/WorkOriginPage.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>

MachiningTaskManager::MachiningTaskManager(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<MachiningTaskManagerForm>())
{
    setObjectName(QStringLiteral("MachiningTaskManager"));
    ui->setupUi(this);
    // A QWidget subclass paints a style sheet background only with this attribute. The containers
    // below need it too, and WA_Hover makes them repaint when the mouse enters or leaves, so hover
    // rules take effect.
    setAttribute(Qt::WA_StyledBackground);
    for (QWidget* container :
         {ui->container_vacuum, ui->container_extout, ui->container_blow, ui->container_bedclean,
          ui->container_staticElecRemoval, ui->container_delayRecord}) {
        container->setAttribute(Qt::WA_StyledBackground);
        container->setAttribute(Qt::WA_Hover);
    }
    // Connects the slots named on_<object>_<signal> to the form's widgets, so it has to follow
    // setupUi, which creates and names them. Renaming such a widget or slot still compiles but
    // breaks the connection at run time. A second call would connect the slots twice.
    QMetaObject::connectSlotsByName(this);
    // The name is changed after the automatic connection; this is the one that style sheet
    // selectors and findChild see from here on.
    setObjectName(QStringLiteral("widget_machineTaskManager"));

    // The slots connected above already use navigator, so none of them may fire before this
    // assignment. setUp runs ahead of the connections below, so values it changes do not reach the
    // handlers connected there.
    navigator = std::make_unique<JobWizardNavigator>(*this, *ui);
    navigator->setUp();
    navigator->setClock(TimerClock::system());

    // toggled fires for the button that goes off as well as for the one that comes on, so one
    // change of choice in an exclusive group calls the slot twice. The checked argument tells the
    // two calls apart.
    for (QRadioButton* mount : {ui->rbMountAnchor1, ui->rbMountAnchor2, ui->rbMountCustom})
        connect(mount, &QRadioButton::toggled, this, &MachiningTaskManager::onMountModeChanged);
    for (QRadioButton* jaw : {ui->rbJawStandard, ui->rbJawReverse})
        connect(jaw, &QRadioButton::toggled, this, &MachiningTaskManager::on4AxisJawSetupChanged);
    // QOverload picks the signal by its argument type, which is needed where Qt also declares a
    // text overload of the same name. valueChanged and currentIndexChanged fire for changes made
    // by code too, not just for the user's edits.
    connect(ui->dStockDepth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &MachiningTaskManager::onStockDepthEdited);
    connect(ui->comboBox_origin, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MachiningTaskManager::onWorkOriginBaseChanged);
    // X and Y share one slot that receives neither the value nor the box, so the origin page is
    // told merely that an offset changed.
    for (UnitDoubleSpinBox* offset : {ui->dWorkOriginXOffset, ui->dWorkOriginYOffset})
        connect(offset, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
                &MachiningTaskManager::onOffsetEdited);
    connect(ui->chkSwitch_autoLevel, &QCheckBox::toggled, this,
            &MachiningTaskManager::onAutoLevelSwitchToggled);
    connect(ui->chkSwitch_autoZProbe, &QCheckBox::toggled, this,
            &MachiningTaskManager::onAutoZProbeSwitchToggled);
    // Both point counts and the clearance height lead to the same handler, which drops the index;
    // a change in one is treated like a change in another.
    for (QComboBox* box :
         {ui->comboBox_Ponints_X, ui->comboBox_Ponints_Y, ui->comboBox_ClearanceHeight})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &MachiningTaskManager::onLevelingPointsChanged);
    connect(ui->comboBox_probe, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MachiningTaskManager::onZProbeBaseChanged);
    for (UnitDoubleSpinBox* offset : {ui->dZProbeXOffset, ui->dZProbeYOffset})
        connect(offset, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
                &MachiningTaskManager::onZProbeOffsetEdited);

    // The status source is a process-wide instance. Passing this as the context ties the lambda to
    // the widget's lifetime and makes it run in the widget's thread.
    connect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated, this,
            [this](const CNCStatus& status) { navigator->assist().followStatus(status); });

    // Recorded before the page is shown, as in setCurrentPage, so a read of pageEntrySource()
    // while the page is being entered gets the new value.
    navigator->state().entrySource = PageEntrySource::Wizard;
    navigator->showFirstPage();
}

MachiningTaskManager::~MachiningTaskManager()
{
    // Both calls go through navigator, which still exists here because members are destroyed after
    // the destructor's body. They run whether or not a wait or a follow was started, so cancelWait
    // and endFollowStatus have to cope with being idle.
    __cancelWorkOriginApplyWait();
    __endWorkOriginFollowStatus();
}

void MachiningTaskManager::setMachineDiagram(MachineDiagramWidget* diagram)
{
    // Just stores the pointer; no redraw is requested here, so a caller that wants the picture
    // refreshed has to cause that separately.
    navigator->state().diagram = diagram;
}

// Takes no page and no entry source, unlike openConfigPage; both are left to the session object.
void MachiningTaskManager::startTask(bool is4Axis, const StockMaterialInfo& stock, bool hasFile)
{
    navigator->sessions().startTask(is4Axis, stock, hasFile);
}

void MachiningTaskManager::openConfigPage(TaskPage page, PageEntrySource source, bool is4Axis,
                                          const StockMaterialInfo& stock, bool hasFile)
{
    navigator->sessions().openConfigPage(page, source, is4Axis, stock, hasFile);
}

void MachiningTaskManager::setCurrentPage(TaskPage page, PageEntrySource source)
{
    // The source has to be set first, because enterPage may lead to code that asks how the page
    // was opened. Swapping the two lines would show that code the previous source.
    navigator->state().entrySource = source;
    navigator->enterPage(page);
}

void MachiningTaskManager::resetTask()
{
    navigator->sessions().resetTask();
}

MachiningTaskManager::TaskPage MachiningTaskManager::currentPage() const
{
    return navigator->currentPage();
}

MachiningTaskManager::PageEntrySource MachiningTaskManager::pageEntrySource() const
{
    return navigator->state().entrySource;
}

// Needs a positive length and width and an origin index from 0 to 4. The height is not looked at:
// a stock of 100 by 50 with index 4 and height 0 passes, and the same stock with index 5 does not.
bool MachiningTaskManager::isStockInfoValid(const StockMaterialInfo& stock)
{
    return stock.length > 0 && stock.width > 0 && stock.originIndex >= 0 && stock.originIndex <= 4;
}

// Capture, restore, query and clear all go to the same session object; this widget's methods keep
// no copy of the suspended session.
void MachiningTaskManager::captureSessionForResume()
{
    navigator->sessions().captureForResume();
}

bool MachiningTaskManager::restoreSuspendedSession(ResumeMode mode)
{
    return navigator->sessions().restoreSuspended(mode);
}

bool MachiningTaskManager::hasSuspendedSession() const
{
    return navigator->sessions().hasSuspended();
}

void MachiningTaskManager::clearSuspendedSession()
{
    navigator->sessions().clearSuspended();
}

// Goes to the same probe page as __rememberPathOriginProbeOffsets, its counterpart.
void MachiningTaskManager::clearPathOriginProbeOffsetRecord()
{
    navigator->probe().clearPathOriginProbeOffsetRecord();
}

// The axis mode and the stock come from the caller, and no session is prepared here first.
void MachiningTaskManager::applyDirectRunSummaryDiagram(bool is4Axis,
                                                        const StockMaterialInfo& stock)
{
    navigator->preview().applyDirectRunSummary(is4Axis, stock);
}

void MachiningTaskManager::updateUiForModel(int modelNumber)
{
    navigator->assist().updateUiForModel(modelNumber);
}

// Six bools in a row: swapping two arguments still compiles. The order is vacuum, blow, bed
// cleaning, extraction, antistatic, time lapse, which differs from the order of the containers in
// the constructor.
void MachiningTaskManager::updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut,
                                              bool antiStatic, bool timeLapse)
{
    navigator->assist().updateSwitchStatus(vacuum, blow, bedClean, extOut, antiStatic, timeLapse);
}

void MachiningTaskManager::setStopButtonEnabled(bool enabled)
{
    ui->btnImgStop->setEnabled(enabled);
}

// The argument is the job type, not the wanted button state: passing true disables the button.
void MachiningTaskManager::set3DProbeEnable(bool is4Axis)
{
    ui->btn3DProbe->setEnabled(!is4Axis);
}

// Has no origin parameter, so the helper it calls supplies one;
// __confirmToolRackCollisionRiskForOrigin is the variant for an origin chosen by the caller.
bool MachiningTaskManager::confirmToolRackCollisionRisk(QWidget* parent, bool is4Axis)
{
    return confirmToolRackRiskAtMachineOrigin(parent, is4Axis);
}

// Started here and ended by __endWorkOriginFollowStatus, which the destructor also calls.
void MachiningTaskManager::__beginWorkOriginFollowStatus()
{
    navigator->originApply().beginFollowStatus();
}

void MachiningTaskManager::on_btnMain_nextOrRun_clicked()
{
    navigator->nextOrRun();
}

void MachiningTaskManager::on_btnTxt_back_clicked()
{
    navigator->back();
}

void MachiningTaskManager::on_btnTxt_cancel_clicked()
{
    navigator->cancel();
}

void MachiningTaskManager::on_btnMain_ConfirmOrExec_clicked()
{
    navigator->confirmOrExec();
}

void MachiningTaskManager::on_btn3DProbe_clicked()
{
    navigator->request3DProbe();
}

// Just emits the signal. Stopping the machine is up to whatever is connected to it, and neither
// the page nor the button changes here.
void MachiningTaskManager::on_btnImgStop_clicked()
{
    emit sigStopProcess();
}

// The five step buttons differ in their target page alone. They go through jumpToWizardPage and
// leave the entry source as it is, whereas setCurrentPage overwrites it and enters the page
// directly.
void MachiningTaskManager::on_btnTxt_StepSetStock_clicked()
{
    navigator->jumpToWizardPage(TaskPage::SetStock);
}

void MachiningTaskManager::on_btnTxt_StepSetOrigin_clicked()
{
    navigator->jumpToWizardPage(TaskPage::SetOrigin);
}

void MachiningTaskManager::on_btnTxt_StepAutoProbe_clicked()
{
    navigator->jumpToWizardPage(TaskPage::AutoProbe);
}

void MachiningTaskManager::on_btnTxt_StepAssist_clicked()
{
    navigator->jumpToWizardPage(TaskPage::AssistOptions);
}

void MachiningTaskManager::on_btnTxt_StepRun_clicked()
{
    navigator->jumpToWizardPage(TaskPage::Run);
}

// Where signals are not blocked, an offset box changed by this call comes back through
// onOffsetEdited, because valueChanged also fires for setValue.
void MachiningTaskManager::on_btnTxt_AutoSetOffset_clicked()
{
    navigator->origin().fillOffsetsFromCam();
}

void MachiningTaskManager::on_btnTxt_setOrigin_clicked()
{
    navigator->origin().applySettings();
}

// Reacts to toggled, so setting the switch from code, for instance while loading a configuration,
// gets here too unless signals are blocked.
void MachiningTaskManager::on_chkSwitch_scanMargin_toggled(bool checked)
{
    navigator->origin().onScanMarginToggled(checked);
}

void MachiningTaskManager::on_btnTxt_ScanMargin_clicked()
{
    navigator->origin().scanNow();
}

void MachiningTaskManager::on_btnTxt_AutoLevel_clicked()
{
    navigator->probe().levelNow();
}

void MachiningTaskManager::on_btnTxt_ZProbe_clicked()
{
    navigator->probe().probeNow();
}

void MachiningTaskManager::on_btnTxt_recSetZProbe_clicked()
{
    navigator->probe().recommendZProbePoint();
}

// The six assist switches react to clicked, which Qt emits for the user's click but not for
// setChecked. Showing a machine state in a switch therefore does not come back here as a command.
// The box is passed along so that one handler can serve all six.
void MachiningTaskManager::on_chkSwitch_AutoVacuum_clicked(bool checked)
{
    navigator->assist().onSwitchClicked(ui->chkSwitch_AutoVacuum, checked);
}

void MachiningTaskManager::on_chkSwitch_AutoBlow_clicked(bool checked)
{
    navigator->assist().onSwitchClicked(ui->chkSwitch_AutoBlow, checked);
}

void MachiningTaskManager::on_chkSwitch_AutoBedClean_clicked(bool checked)
{
    navigator->assist().onSwitchClicked(ui->chkSwitch_AutoBedClean, checked);
}

void MachiningTaskManager::on_chkSwitch_AutoExtOut_clicked(bool checked)
{
    navigator->assist().onSwitchClicked(ui->chkSwitch_AutoExtOut, checked);
}

void MachiningTaskManager::on_chkSwitch_AutoStaticElecRemoval_clicked(bool checked)
{
    navigator->assist().onSwitchClicked(ui->chkSwitch_AutoStaticElecRemoval, checked);
}

void MachiningTaskManager::on_chkSwitch_AutoDelayRecord_clicked(bool checked)
{
    navigator->assist().onSwitchClicked(ui->chkSwitch_AutoDelayRecord, checked);
}

void MachiningTaskManager::onMountModeChanged(bool checked)
{
    navigator->mount().onMountModeChanged(checked);
}

// sender() is valid while the slot runs because of a signal. Called as a plain function from
// outside a slot it gives null, the cast then gives null as well, and the mount page would not
// learn which jaw button changed.
void MachiningTaskManager::on4AxisJawSetupChanged(bool checked)
{
    navigator->mount().on4AxisJawSetupChanged(qobject_cast<QRadioButton*>(sender()), checked);
}

void MachiningTaskManager::onStockDepthEdited()
{
    navigator->mount().onStockDepthEdited();
}

// The list index is not passed on; the origin page is told that the base changed, and
// __workOriginAnchorIndex asks that same page for the anchor.
void MachiningTaskManager::onWorkOriginBaseChanged(int)
{
    navigator->origin().onWorkOriginBaseChanged();
}

void MachiningTaskManager::onOffsetEdited()
{
    navigator->origin().onOffsetEdited();
}

void MachiningTaskManager::onAutoLevelSwitchToggled(bool checked)
{
    navigator->probe().onAutoLevelSwitchToggled(checked);
}

// The new state is dropped here, while onAutoLevelSwitchToggled passes it on; the probe page has
// to get it from elsewhere, such as the switch.
void MachiningTaskManager::onAutoZProbeSwitchToggled(bool)
{
    navigator->probe().onAutoZProbeSwitchToggled();
}

void MachiningTaskManager::onLevelingPointsChanged(int)
{
    navigator->probe().onLevelingPointsChanged();
}

void MachiningTaskManager::onZProbeBaseChanged(int)
{
    navigator->probe().onZProbeBaseChanged();
}

void MachiningTaskManager::onZProbeOffsetEdited()
{
    navigator->probe().onZProbeOffsetEdited();
}

void MachiningTaskManager::__onOriginWaitTick()
{
    navigator->originApply().onWaitTick();
}

// The status that came with the signal is not forwarded, here or in
// __onStatusUpdatedWhileFollowing. The handlers have to obtain the machine state themselves.
void MachiningTaskManager::__onStatusUpdatedWhileWaiting(const CNCStatus&)
{
    navigator->originApply().onStatusWhileWaiting();
}

void MachiningTaskManager::__onStatusUpdatedWhileFollowing(const CNCStatus&)
{
    navigator->originApply().onStatusWhileFollowing();
}

void MachiningTaskManager::__prepareSession(bool is4Axis, const StockMaterialInfo& stock)
{
    navigator->sessions().prepareSession(is4Axis, stock);
}

void MachiningTaskManager::__applyWizardUiFromConfigDefaults()
{
    navigator->sessions().applyWizardUiFromConfigDefaults();
}

void MachiningTaskManager::__enterPage(TaskPage page)
{
    navigator->enterPage(page);
}

// Returns the navigator's answer, whereas __enterPage reports nothing; a caller that depends on
// the page change should check it.
bool MachiningTaskManager::__navigateToPage(TaskPage page)
{
    return navigator->navigateToPage(page);
}

void MachiningTaskManager::__updateNavButtons()
{
    navigator->updateNavButtons();
}

void MachiningTaskManager::__updateStepNavUi()
{
    navigator->updateStepNavUi();
}

// Like __prevPage, this calls a static function, so the answer is computed without the navigator
// object and from no argument but the page.
MachiningTaskManager::TaskPage MachiningTaskManager::__nextPage(TaskPage page)
{
    return JobWizardNavigator::nextPage(page);
}

MachiningTaskManager::TaskPage MachiningTaskManager::__prevPage(TaskPage page)
{
    return JobWizardNavigator::prevPage(page);
}

void MachiningTaskManager::__jumpToWizardPage(TaskPage page)
{
    navigator->jumpToWizardPage(page);
}

// Handled by the navigator itself, while the other four-axis clearance questions further down go
// to clearance().
bool MachiningTaskManager::__offer4AxisAutomaticClearanceOnRun()
{
    return navigator->offer4AxisAutomaticClearanceOnRun();
}

void MachiningTaskManager::__flushWizardConfigBeforeRun()
{
    navigator->flushWizardConfigBeforeRun();
}

void MachiningTaskManager::__initAutoZProbeUi()
{
    navigator->probe().setUpZProbe();
}

void MachiningTaskManager::__initAutoLevelingUi()
{
    navigator->probe().setUpLeveling();
}

int MachiningTaskManager::__currentLevelingNx() const
{
    return navigator->probe().currentLevelingNx();
}

int MachiningTaskManager::__currentLevelingNy() const
{
    return navigator->probe().currentLevelingNy();
}

int MachiningTaskManager::__currentClearanceHeight() const
{
    return navigator->probe().currentClearanceHeight();
}

int MachiningTaskManager::__zProbeOriginRef() const
{
    return navigator->probe().zProbeOriginRef();
}

// This and __toolpathCenterOffsets call static functions of the probe page, so they need no page
// object and no wizard session.
QPointF MachiningTaskManager::__toolpathLocalBoundsSize()
{
    return AutoProbePage::toolpathLocalBoundsSize();
}

QPointF MachiningTaskManager::__toolpathCenterOffsets()
{
    return AutoProbePage::toolpathCenterOffsets();
}

// The origin is a parameter, so the probe point can be worked out for an origin that has not been
// applied to the machine.
QPointF MachiningTaskManager::__probePointFromWorkOrigin(const QPointF& origin) const
{
    return navigator->probe().probePointFromWorkOrigin(origin);
}

void MachiningTaskManager::__resetAutoLevelingToDefault()
{
    navigator->probe().resetAutoLevelingToDefault();
}

void MachiningTaskManager::__resetAutoZProbeToDefault()
{
    navigator->probe().resetAutoZProbeToDefault();
}

void MachiningTaskManager::__applyPathOriginProbeUiForEnter()
{
    navigator->probe().applyPathOriginProbeUiForEnter();
}

void MachiningTaskManager::__applyZProbePathCenterDefaults()
{
    navigator->probe().applyZProbePathCenterDefaults();
}

void MachiningTaskManager::__applyZProbeWorkOriginDefaults()
{
    navigator->probe().applyZProbeWorkOriginDefaults();
}

// A change of the selection also emits currentIndexChanged, which leads to onZProbeBaseChanged
// unless the signals are blocked.
void MachiningTaskManager::__setProbeOriginCombo(int originRef)
{
    navigator->probe().setProbeOriginCombo(originRef);
}

// The function called is static, so the box to change has to be passed in.
void MachiningTaskManager::__setPointsComboValue(QComboBox* box, int value)
{
    AutoProbePage::setPointsComboValue(box, value);
}

void MachiningTaskManager::__loadLevelingFromConfig()
{
    navigator->probe().loadLevelingFromConfig();
}

void MachiningTaskManager::__loadZProbeFromConfig()
{
    navigator->probe().loadZProbeFromConfig();
}

// Does not consult __shouldPersistToConfig, and neither do the other persist methods here; that
// decision has to be made by the caller or by the page.
void MachiningTaskManager::__persistLevelingToConfig()
{
    navigator->probe().persistLevelingToConfig();
}

void MachiningTaskManager::__persistZProbeToConfig()
{
    navigator->probe().persistZProbeToConfig();
}

void MachiningTaskManager::__configureAutoLevelingFromStock()
{
    navigator->probe().configureAutoLevelingFromStock();
}

void MachiningTaskManager::__configureAutoZProbePage()
{
    navigator->probe().configureAutoZProbePage();
}

void MachiningTaskManager::__rememberPathOriginProbeOffsets()
{
    navigator->probe().rememberPathOriginProbeOffsets();
}

void MachiningTaskManager::__updateAutoLevelingControlsEnabled()
{
    navigator->probe().updateAutoLevelingControlsEnabled();
}

void MachiningTaskManager::__updateZProbeControlsEnabled()
{
    navigator->probe().updateZProbeControlsEnabled();
}

void MachiningTaskManager::__updateProbeSwitchMutualExclusion()
{
    navigator->probe().updateProbeSwitchMutualExclusion();
}

void MachiningTaskManager::__configureOnOffPage()
{
    navigator->assist().configure();
}

void MachiningTaskManager::__syncOnOffSwitchesFromStatus()
{
    navigator->assist().syncFromStatus();
}

// Pairs with __shouldUpdateWidget. Both go to the assist page and identify a switch by its object
// pointer, so a caller has to use the same widget in both.
void MachiningTaskManager::__markWidgetAsOperated(QObject* widget)
{
    navigator->assist().markWidgetAsOperated(widget);
}

bool MachiningTaskManager::__shouldUpdateWidget(QObject* widget) const
{
    return navigator->assist().shouldUpdateWidget(widget);
}

void MachiningTaskManager::__applyMetalStaticElecRemovalConstraint()
{
    navigator->assist().applyMetalStaticElecRemovalConstraint();
}

void MachiningTaskManager::__configureRunPage()
{
    navigator->summary().configure();
}

int MachiningTaskManager::__currentMountMode() const
{
    return navigator->mount().currentMountMode();
}

int MachiningTaskManager::__workOriginAnchorIndex() const
{
    return navigator->origin().workOriginAnchorIndex();
}

bool MachiningTaskManager::__isFreeWorkOriginBaseSelect() const
{
    return navigator->origin().isFreeWorkOriginBaseSelect();
}

QPointF MachiningTaskManager::__currentWorkOriginMachinePos() const
{
    return navigator->origin().currentWorkOriginMachinePos();
}

QPointF MachiningTaskManager::__previewWorkOriginMachinePos() const
{
    return navigator->origin().previewWorkOriginMachinePos();
}

std::pair<double, double> MachiningTaskManager::__currentWorkOriginOffsets() const
{
    return navigator->origin().currentWorkOriginOffsets();
}

bool MachiningTaskManager::__isPreviewMatchingCurrentWorkOrigin() const
{
    return navigator->origin().isPreviewMatchingCurrentWorkOrigin();
}

QPointF MachiningTaskManager::__selectedAnchorMachinePos() const
{
    return navigator->origin().selectedAnchorMachinePos();
}

std::pair<double, double> MachiningTaskManager::__stockOriginOffsetFromBL() const
{
    return navigator->origin().stockOriginOffsetFromBL();
}

void MachiningTaskManager::__prepareOriginCombo()
{
    navigator->origin().prepareOriginCombo();
}

void MachiningTaskManager::__setOriginComboAnchor(int anchorIndex)
{
    navigator->origin().setOriginComboAnchor(anchorIndex);
}

void MachiningTaskManager::__syncOffsetFromCurrentWorkOrigin()
{
    navigator->origin().syncOffsetFromCurrentWorkOrigin();
}

void MachiningTaskManager::__markWorkOriginSynced()
{
    navigator->origin().markSynced();
}

void MachiningTaskManager::__markWorkOriginDirty()
{
    navigator->origin().markDirty();
}

// Commit and restore belong together: both work on the origin page, which is where the snapshot
// has to be kept, since nothing is returned or stored here.
void MachiningTaskManager::__commitWorkOriginUiSnapshot()
{
    navigator->origin().commitUiSnapshot();
}

void MachiningTaskManager::__restoreWorkOriginUiFromCommitted()
{
    navigator->origin().restoreFromCommitted();
}

void MachiningTaskManager::__updateWorkOriginPageUi()
{
    navigator->origin().updatePageUi();
}

void MachiningTaskManager::__updateSetOriginControlsEnabled()
{
    navigator->origin().updateSetOriginControlsEnabled();
}

void MachiningTaskManager::__updateAutoSetOffsetEnabled()
{
    navigator->origin().updateAutoSetOffsetEnabled();
}

void MachiningTaskManager::__persistWorkOriginToConfig()
{
    navigator->origin().persistWorkOriginToConfig();
}

void MachiningTaskManager::__loadWorkOriginFromConfig()
{
    navigator->origin().loadWorkOriginFromConfig();
}

void MachiningTaskManager::__persistScanMarginToConfig()
{
    navigator->origin().persistScanMarginToConfig();
}

void MachiningTaskManager::__loadScanMarginFromConfig()
{
    navigator->origin().loadScanMarginFromConfig();
}

void MachiningTaskManager::__applyDiagramPreview()
{
    navigator->preview().apply();
}

MachineDiagramStockInfo MachiningTaskManager::__makeStockInfo(const QRectF& rect) const
{
    return navigator->preview().makeStockInfo(rect);
}

void MachiningTaskManager::__drawStockAtMountAnchor()
{
    navigator->preview().drawStockAtMountAnchor();
}

void MachiningTaskManager::__drawStockRelativeToWorkOrigin()
{
    navigator->preview().drawStockRelativeToWorkOrigin();
}

void MachiningTaskManager::__drawStockOnRotary()
{
    navigator->preview().drawStockOnRotary();
}

void MachiningTaskManager::__clearDiagramStock()
{
    navigator->preview().clearDiagramStock();
}

void MachiningTaskManager::__applyLevelingDiagram()
{
    navigator->preview().applyLevelingDiagram();
}

void MachiningTaskManager::__applyZProbeDiagram()
{
    navigator->preview().applyZProbeDiagram();
}

QPointF MachiningTaskManager::__previewZProbeMachinePos() const
{
    return navigator->preview().previewZProbeMachinePos();
}

void MachiningTaskManager::__init4AxisMountUi()
{
    navigator->mount().setUp();
}

void MachiningTaskManager::__update4AxisMountUi()
{
    navigator->mount().update4AxisMountUi();
}

void MachiningTaskManager::__reset4AxisMountUiToDefault()
{
    navigator->mount().reset4AxisMountUiToDefault();
}

void MachiningTaskManager::__selectReverseTooth(bool outer)
{
    navigator->mount().selectReverseTooth(outer);
}

MachineDiagramRotaryMount MachiningTaskManager::__current4AxisMount() const
{
    return navigator->mount().current4AxisMount();
}

// Answered by the clearance checks rather than the mount page, although __current4AxisMount just
// above asks the mount page.
double MachiningTaskManager::__current4AxisInsertionDepth() const
{
    return navigator->clearance().current4AxisInsertionDepth();
}

double MachiningTaskManager::__stockOriginOffsetX4Axis() const
{
    return navigator->clearance().stockOriginOffsetX4Axis();
}

// Tests the origin it is given; __is4AxisOriginBelowClearance takes none and leaves the choice to
// the clearance object.
bool MachiningTaskManager::__is4AxisToolpathBelowClearance(const QPointF& origin) const
{
    return navigator->clearance().is4AxisToolpathBelowClearance(origin);
}

bool MachiningTaskManager::__is4AxisOriginBelowClearance() const
{
    return navigator->clearance().is4AxisOriginBelowClearance();
}

double MachiningTaskManager::__recommended4AxisOriginOffsetX() const
{
    return navigator->clearance().recommended4AxisOriginOffsetX();
}

void MachiningTaskManager::__apply4AxisOriginClearance()
{
    navigator->clearance().apply4AxisOriginClearance();
}

void MachiningTaskManager::__fillRecommended4AxisOriginOffset()
{
    navigator->clearance().fillRecommended4AxisOriginOffset();
}

bool MachiningTaskManager::__confirm4AxisClearanceRisk()
{
    return navigator->clearance().confirm4AxisClearanceRisk();
}

bool MachiningTaskManager::__ask4AxisAutomaticClearance()
{
    return navigator->clearance().ask4AxisAutomaticClearance();
}

bool MachiningTaskManager::__offer4AxisAppliedClearanceOnLeave()
{
    return navigator->clearance().offer4AxisAppliedClearanceOnLeave();
}

// Status, axis mode and origin all come from the caller, so the question can be put for an origin
// before it is sent to the machine.
bool MachiningTaskManager::__confirmToolRackCollisionRiskForOrigin(QWidget* parent,
                                                                   const CNCStatus& status,
                                                                   bool is4Axis,
                                                                   const QPointF& origin)
{
    return confirmToolRackRisk(parent, status, is4Axis, origin);
}

// Takes the same inputs as the question above but no parent widget, and returns the plain answer
// of the check.
bool MachiningTaskManager::__toolpathEntersToolRackWarning(const CNCStatus& status, bool is4Axis,
                                                           const QPointF& origin)
{
    return toolpathEntersToolRackWarning(status, is4Axis, origin);
}

void MachiningTaskManager::__startWorkOriginApply()
{
    navigator->originApply().start();
}

void MachiningTaskManager::__beginWorkOriginApplyWait()
{
    navigator->originApply().beginWait();
}

void MachiningTaskManager::__finishWorkOriginApplyWait()
{
    navigator->originApply().finishWait();
}

void MachiningTaskManager::__onWorkOriginApplySucceeded()
{
    navigator->originApply().onSucceeded();
}

void MachiningTaskManager::__onWorkOriginApplyFailed()
{
    navigator->originApply().onFailed();
}

// The destructor calls this unconditionally, so it has to stay harmless when no wait is running.
void MachiningTaskManager::__cancelWorkOriginApplyWait()
{
    navigator->originApply().cancelWait();
}

bool MachiningTaskManager::__isPendingWorkOriginMatched() const
{
    return navigator->originApply().isPendingWorkOriginMatched();
}

void MachiningTaskManager::__endWorkOriginFollowStatus()
{
    navigator->originApply().endFollowStatus();
}

// This and the four queries below read the navigator's shared state on every call, so their
// answers follow a change of entry source at once.
bool MachiningTaskManager::__isWizardFlow() const
{
    return navigator->state().isWizardFlow();
}

bool MachiningTaskManager::__isDirectRunConfig() const
{
    return navigator->state().isDirectRunConfig();
}

bool MachiningTaskManager::__isShortcutEntry() const
{
    return navigator->state().isShortcutEntry();
}

bool MachiningTaskManager::__isShortcutProbeEntry() const
{
    return navigator->state().isShortcutProbeEntry();
}

bool MachiningTaskManager::__shouldPersistToConfig() const
{
    return navigator->state().shouldPersistToConfig();
}
