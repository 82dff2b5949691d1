#include "ui/operations/dialogs/Contour2DPathWgt.h"

#include "model/Contour2DPath.h"
#include "ui/operations/dialogs/ContourDialogSteps.h"
#include "ui/operations/dialogs/HoldingTabSection.h"
#include "ui_Contour2DPathWgt.h"

#include <QEvent>

Contour2DPathWgt::Contour2DPathWgt(QWidget* parent)
    : BasePathWgt(PathType::Contour2D, parent, OwnForm{}),
      ui(std::make_unique<Ui::Contour2DPathWgt>())
{
    ui->setupUi(this);
    ui->widget_RamingStrategy->setCurrentPathType(PathType::Contour2D);
    ui->widget_LayerStrategy->setCurrentPathType(PathType::Contour2D);
    tabs = std::make_unique<HoldingTabSection>(HoldingTabSection::of(*ui), "Contour2DPathWgt",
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
            &Contour2DPathWgt::sltRampingChecked);
}

Contour2DPathWgt::~Contour2DPathWgt() = default;

void Contour2DPathWgt::reset()
{
    tabs->reset(true);
    showKindTitle(tr("2D Contour"));
}

PathLayerStrategyWidget* Contour2DPathWgt::layerPanel() const
{
    return ui->widget_LayerStrategy;
}

PathRampingStrategyWidget* Contour2DPathWgt::rampingPanel() const
{
    return ui->widget_RamingStrategy;
}

bool Contour2DPathWgt::canEdit(const Paths& operation) const
{
    return dynamic_cast<const Contour2DPath*>(&operation) != nullptr;
}

void Contour2DPathWgt::setPathInfo(Paths* path)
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

void Contour2DPathWgt::deleteGroupSupport()
{
    tabsShown = true;
}

void Contour2DPathWgt::storeKindFields(Paths& operation)
{
    storeContourLayers(*ui->widget_LayerStrategy, *ui->widget_RamingStrategy, operation);
    tabs->store(operation);
}

void Contour2DPathWgt::applied(int result)
{
    if (result == 0 && tabsShown && tabs->mode() != HoldingTabSection::Mode::None)
        tabs->showTabs(true);
}

void Contour2DPathWgt::showEvent(QShowEvent* event)
{
    BasePathWgt::showEvent(event);
    tabs->showTabs(true);
    tabsShown = true;
}

void Contour2DPathWgt::closeEvent(QCloseEvent* event)
{
    tabs->leaveAdding();
    if (tabsShown)
        tabs->showTabs(false);
    tabsShown = false;
    BasePathWgt::closeEvent(event);
}

void Contour2DPathWgt::changeEvent(QEvent* event)
{
    const bool language = event->type() == QEvent::LanguageChange;
    const QString summary = ui->label_tip_tab->text();
    BasePathWgt::changeEvent(event);
    if (language)
        tabs->retranslate(summary);
}

void Contour2DPathWgt::sltRampingChecked(bool checked)
{
    applyRampingOverSpiral(
        this, *ui->widget_LayerStrategy, *ui->widget_RamingStrategy, checked, tr("Tips"),
        tr("The current layer machining strategy is \"Spiral\". Selecting \"Ramping\" will use "
           "the \"Equal-Interval\" layer machining strategy. Continue with the \"Ramping\" "
           "operation?"));
}
