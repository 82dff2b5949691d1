#include "ui/jobsetup/MachiningTaskManager.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

bool hasNoSecondAnchor(const std::string& modelName)
{
    return modelName == "OV1" || modelName == "OV1Pro";
}

} // namespace

MachiningTaskManager::MachiningTaskManager(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<MachiningTaskManagerForm>())
{
    setObjectName(QStringLiteral("MachiningTaskManager"));
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    for (QWidget* container :
         {ui->container_vacuum, ui->container_extout, ui->container_blow, ui->container_bedclean,
          ui->container_staticElecRemoval, ui->container_delayRecord}) {
        container->setAttribute(Qt::WA_StyledBackground);
        container->setAttribute(Qt::WA_Hover);
    }
    QMetaObject::connectSlotsByName(this);
    setObjectName(QStringLiteral("widget_machineTaskManager"));

    ui->rbMountAnchor1->setChecked(true);
    ui->widget_4axis->hide();
    ui->btnTxt_recSetLevel->hide();
    ui->lbltitle_setOrigin->hide();
    ui->lbltitle_probe->hide();
    __init4AxisMountUi();
    __initAutoZProbeUi();
    __initAutoLevelingUi();
    setClock(MonotonicClock::system());

    for (QRadioButton* mount : {ui->rbMountAnchor1, ui->rbMountAnchor2, ui->rbMountCustom})
        connect(mount, &QRadioButton::toggled, this, &MachiningTaskManager::onMountModeChanged);
    for (QRadioButton* jaw : {ui->rbJawStandard, ui->rbJawReverse})
        connect(jaw, &QRadioButton::toggled, this, &MachiningTaskManager::on4AxisJawSetupChanged);
    connect(ui->dStockDepth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &MachiningTaskManager::onStockDepthEdited);
    connect(ui->comboBox_origin, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MachiningTaskManager::onWorkOriginBaseChanged);
    for (UnitDoubleSpinBox* offset : {ui->dWorkOriginXOffset, ui->dWorkOriginYOffset})
        connect(offset, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
                &MachiningTaskManager::onOffsetEdited);
    connect(ui->chkSwitch_autoLevel, &QCheckBox::toggled, this,
            &MachiningTaskManager::onAutoLevelSwitchToggled);
    connect(ui->chkSwitch_autoZProbe, &QCheckBox::toggled, this,
            &MachiningTaskManager::onAutoZProbeSwitchToggled);
    for (QComboBox* box :
         {ui->comboBox_Ponints_X, ui->comboBox_Ponints_Y, ui->comboBox_ClearanceHeight})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &MachiningTaskManager::onLevelingPointsChanged);
    connect(ui->comboBox_probe, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MachiningTaskManager::onZProbeBaseChanged);
    for (UnitDoubleSpinBox* offset : {ui->dZProbeXOffset, ui->dZProbeYOffset})
        connect(offset, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
                &MachiningTaskManager::onZProbeOffsetEdited);

    connect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated, this,
            &MachiningTaskManager::__onStatusUpdatedForSwitches);

    entrySource = PageEntrySource::Wizard;
    ui->stackedWidget->setCurrentIndex(0);
    __updateNavButtons();
    __refreshDiagramPreview();
    emit sigWizardDirectRunAllowed(true);
}

MachiningTaskManager::~MachiningTaskManager()
{
    __cancelWorkOriginApplyWait();
    __endWorkOriginFollowStatus();
}

void MachiningTaskManager::setClock(std::shared_ptr<MonotonicClock> monotonic)
{
    const bool running = waitTimer && waitTimer->isActive();
    clock = std::move(monotonic);
    operatedAt.setClock(clock);
    waitTimer = clock->repeatingTimer(this, [this] { __onOriginWaitTick(); });
    waitTimer->setInterval(kOriginWaitTickMs);
    if (running)
        waitTimer->start();
}

void MachiningTaskManager::setMachineDiagram(MachineDiagramWidget* widget)
{
    diagram = widget;
}

bool MachiningTaskManager::isStockInfoValid(const StockMaterialInfo& stock)
{
    return stock.length > 0 && stock.width > 0 && stock.originIndex >= 0 && stock.originIndex <= 4;
}

MachiningTaskManager::TaskPage MachiningTaskManager::currentPage() const
{
    const int index = ui->stackedWidget->currentIndex();
    return (index >= 0 && index <= 4) ? static_cast<TaskPage>(index) : TaskPage::SetStock;
}

void MachiningTaskManager::__prepareSession(bool fourAxis, const StockMaterialInfo& stock)
{
    __cancelWorkOriginApplyWait();
    __endWorkOriginFollowStatus();

    is4Axis = fourAxis;
    stockInfo = stock;
    hasStock = is4Axis ? (stock.length > 0 && stock.width > 0) : isStockInfoValid(stock);

    committedValid = false;
    levelingLoaded = false;
    zProbeLoaded = false;
    workOriginDirty = false;
    applyingWorkOrigin = false;
    workOriginApplied = false;
    closeAfterApply = false;
    navigateAfterApply = false;

    updatingUi = true;
    ui->rbMountAnchor1->setChecked(true);
    updatingUi = false;
    __prepareOriginCombo();
    __markWorkOriginSynced();

    bool anchor2Exists = true;
    if (diagram) {
        diagram->setIs4Axis(is4Axis);
        diagram->setSyncWorkOriginFromStatus(false);
        diagram->clearStockInfo();
        diagram->setSizeTextVisible(true);
        diagram->refreshFromMachineState();
    }
    anchor2Exists =
        !hasNoSecondAnchor(CNCStateManager::getInstance().getCurrentStatus().info.modelName);
    const bool offerAnchor2 = anchor2Exists && !is4Axis;
    ui->rbMountAnchor2->setVisible(offerAnchor2);
    if (diagram)
        diagram->setAnchor2Visible(offerAnchor2);
    if (!anchor2Exists && ui->rbMountAnchor2->isChecked()) {
        updatingUi = true;
        ui->rbMountAnchor1->setChecked(true);
        updatingUi = false;
    }

    ui->widget_3axis->setVisible(!is4Axis);
    ui->widget_4axis->setVisible(is4Axis);
    __reset4AxisMountUiToDefault();
    ui->lblNote_mountInfo->setText(
        is4Axis ? tr("Securely clamp the stock with the chuck jaws. For stock size under 20 mm, "
                     "Standard Jaw Setup is recommended; for 20-35 mm, use Reverse Jaw Setup "
                     "with Inner-Tooth Clamping; for over 35 mm, use Reverse Jaw Setup with "
                     "Outer-Tooth Clamping.")
                : tr("Place the stock on the work bed and secure it firmly. We recommend using "
                     "the anchor system and L-Bracket for quick and accurate positioning."));
}

void MachiningTaskManager::__applyWizardUiFromConfigDefaults()
{
    __loadWorkOriginFromConfig();
    __loadScanMarginFromConfig();
    __loadProbeWidgetsFromConfig();
    levelingLoaded = true;
    zProbeLoaded = true;
}

void MachiningTaskManager::startTask(bool fourAxis, const StockMaterialInfo& stock, bool file)
{
    MachiningTaskConfig::instance().resetToDefault(fourAxis, stock);
    clearSuspendedSession();
    entrySource = PageEntrySource::Wizard;
    hasFile = file;
    __prepareSession(fourAxis, stock);
    __applyWizardUiFromConfigDefaults();
    __applyMetalStaticElecRemovalConstraint();
    ui->stackedWidget->setCurrentIndex(0);
    __updateNavButtons();
    __refreshDiagramPreview();
    emit sigWizardDirectRunAllowed(true);
}

void MachiningTaskManager::openConfigPage(TaskPage page, PageEntrySource source, bool fourAxis,
                                          const StockMaterialInfo& stock, bool file)
{
    if (static_cast<int>(source) >= 2)
        MachiningTaskConfig::instance().resetToDefault(fourAxis, stock);
    clearSuspendedSession();
    entrySource = source;
    hasFile = file;
    __prepareSession(fourAxis, stock);
    __enterPage(page);
}

void MachiningTaskManager::setCurrentPage(TaskPage page, PageEntrySource source)
{
    entrySource = source;
    __enterPage(page);
}

void MachiningTaskManager::resetTask()
{
    __cancelWorkOriginApplyWait();
    __endWorkOriginFollowStatus();
    if (diagram) {
        diagram->clearStockInfo();
        diagram->setSyncWorkOriginFromStatus(true);
        diagram->refreshFromMachineState();
    }
    hasStock = false;
    stockInfo = StockMaterialInfo();
    entrySource = PageEntrySource::Wizard;
    workOriginDirty = false;
    applyingWorkOrigin = false;
    workOriginApplied = false;
    closeAfterApply = false;
    committedValid = false;
    navigateAfterApply = false;
    __markWorkOriginSynced();
    ui->stackedWidget->setCurrentIndex(0);
    __updateNavButtons();
    __refreshDiagramPreview();
    emit sigWizardDirectRunAllowed(true);
}

void MachiningTaskManager::setStopButtonEnabled(bool enabled)
{
    ui->btnImgStop->setEnabled(enabled);
}

void MachiningTaskManager::set3DProbeEnable(bool fourAxis)
{
    ui->btn3DProbe->setEnabled(!fourAxis);
}

void MachiningTaskManager::__refreshDiagramPreview()
{
    __applyDiagramPreview();
}
