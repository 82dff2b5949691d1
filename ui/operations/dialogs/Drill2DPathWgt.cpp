/*
 * Feeds a 2D drill operation to the shared panels and the retract panel, and writes the retract
 * settings back on apply. The constructor types the retract panel and then hands the form's
 * widgets to the base, which drives loading and storing from there through the overrides below.
 */
#include "ui/operations/dialogs/Drill2DPathWgt.h"

#include "model/Paths.h"
#include "ui/operations/panels/PathRetractStrategyWidget.h"
#include "ui_Drill2DPathWgt.h"

Drill2DPathWgt::Drill2DPathWgt(QWidget* parent)
    : BasePathWgt(PathType::Drill2D, parent), ui(std::make_unique<Ui::Drill2DPathWgt>())
{
    ui->setupUi(this);
    // Typed before the kind's defaults are loaded into it.
    ui->widget_RetractStrategy->setCurrentPathType(PathType::Drill2D);
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel;
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    parts.retranslate = [this] { ui->retranslateUi(this); };
    adoptForm(parts);
}

Drill2DPathWgt::~Drill2DPathWgt() = default;

void Drill2DPathWgt::reset()
{
    showKindTitle(tr("2D Drilling"));
}

PathRetractStrategyWidget* Drill2DPathWgt::retractPanel() const
{
    return ui->widget_RetractStrategy;
}

void Drill2DPathWgt::setPathInfo(Paths* path)
{
    BasePathWgt::setPathInfo(path);
    // The retract panel is filled only when the base really took this operation; null or a path it
    // did not take leaves the panel alone. Despite its name, getCurrentPathRamping loads the panel
    // from the operation, and setCurrentPathRamping stores the panel into it.
    if (path && getPathInfo() == path)
        ui->widget_RetractStrategy->getCurrentPathRamping(path);
}

void Drill2DPathWgt::storeKindFields(Paths& operation)
{
    ui->widget_RetractStrategy->setCurrentPathRamping(&operation);
    // Before the page answers, so a refused operation is marked shown too.
    operation.setShowState(true);
}
