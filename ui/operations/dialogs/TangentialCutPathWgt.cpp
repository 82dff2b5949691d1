#include "ui/operations/dialogs/TangentialCutPathWgt.h"

#include "model/TangentialCutPath.h"
#include "ui/operations/dialogs/ContourDialogSteps.h"
#include "ui/operations/dialogs/HoldingTabSection.h"
#include "ui_TangentialCutPathWgt.h"

#include <QEvent>

TangentialCutPathWgt::TangentialCutPathWgt(QWidget* parent)
    : BasePathWgt(PathType::TangentialCut, parent, OwnForm{}),
      ui(std::make_unique<Ui::TangentialCutPathWgt>())
{
    ui->setupUi(this);
    // The panels know the 2D contour's layout, which is this kind's.
    ui->widget_RamingStrategy->setCurrentPathType(PathType::Contour2D);
    ui->widget_LayerStrategy->setCurrentPathType(PathType::Contour2D);
    tabs = std::make_unique<HoldingTabSection>(HoldingTabSection::of(*ui), "TangentialCutPathWgt",
                                               [this] { return sceneOperation(); });
    // Before the base's own handler: a refused apply has left the mode too.
    connect(ui->btnMainCalculate, &QPushButton::clicked, tabs.get(),
            &HoldingTabSection::leaveAdding);
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel;
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    parts.strategy = ui->widget_Strategy;
    parts.retranslate = [this] { ui->retranslateUi(this); };
    adoptForm(parts);

    connect(ui->widget_RamingStrategy, &PathRampingStrategyWidget::sigRampingChecked, this,
            &TangentialCutPathWgt::sltRampingChecked);
}

TangentialCutPathWgt::~TangentialCutPathWgt() = default;

void TangentialCutPathWgt::reset()
{
    // Negative tab sizes are refused here as in the 2D contour.
    tabs->reset(true);
    showKindTitle(tr("2D Contour"));
}

PathLayerStrategyWidget* TangentialCutPathWgt::layerPanel() const
{
    return ui->widget_LayerStrategy;
}

PathRampingStrategyWidget* TangentialCutPathWgt::rampingPanel() const
{
    return ui->widget_RamingStrategy;
}

bool TangentialCutPathWgt::canEdit(const Paths& operation) const
{
    return dynamic_cast<const TangentialCutPath*>(&operation) != nullptr;
}

void TangentialCutPathWgt::setPathInfo(Paths* path)
{
    if (!path)
        tabs->leaveAdding(); // no placing for an operation let go of
    BasePathWgt::setPathInfo(path);
    Paths* shown = getPathInfo();
    if (!shown || shown != path)
        return;
    loadContourLayers(*ui->widget_LayerStrategy, *ui->widget_RamingStrategy, *shown);
    tabs->load(*shown);
}

void TangentialCutPathWgt::deleteGroupSupport()
{
    tabsShown = true;
}

void TangentialCutPathWgt::storeKindFields(Paths& operation)
{
    storeContourLayers(*ui->widget_LayerStrategy, *ui->widget_RamingStrategy, operation);
    tabs->store(operation);
}

void TangentialCutPathWgt::applied(int result)
{
    if (result == 0 && tabsShown && tabs->mode() != HoldingTabSection::Mode::None)
        tabs->showTabs(true);
}

void TangentialCutPathWgt::showEvent(QShowEvent* event)
{
    BasePathWgt::showEvent(event);
    tabs->showTabs(true);
    tabsShown = true;
}

void TangentialCutPathWgt::closeEvent(QCloseEvent* event)
{
    tabs->leaveAdding();
    if (tabsShown)
        tabs->showTabs(false);
    tabsShown = false;
    BasePathWgt::closeEvent(event);
}

void TangentialCutPathWgt::changeEvent(QEvent* event)
{
    const bool language = event->type() == QEvent::LanguageChange;
    const QString summary = ui->label_tip_tab->text();
    BasePathWgt::changeEvent(event);
    if (language)
        tabs->retranslate(summary);
}

void TangentialCutPathWgt::sltRampingChecked(bool checked)
{
    applyRampingOverSpiral(
        this, *ui->widget_LayerStrategy, *ui->widget_RamingStrategy, checked, tr("Tips"),
        tr("The current layer machining strategy is \"Spiral\". Selecting \"Ramping\" will use "
           "the \"Equal-Interval\" layer machining strategy. Continue with the \"Ramping\" "
           "operation?"));
}
