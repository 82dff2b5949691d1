#include "ui/operations/dialogs/Pocket3DPathWgt.h"

#include "model/Pocket3DPath.h"
#include "ui_Pocket3DPathWgt.h"

Pocket3DPathWgt::Pocket3DPathWgt(QWidget* parent)
    : BasePathWgt(PathType::Pocket3D, parent), ui(std::make_unique<Ui::Pocket3DPathWgt>())
{
    ui->setupUi(this);
    ui->widget_RamingStrategy->setCurrentPathType(PathType::Pocket3D);
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel;
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    parts.strategy = ui->widget_Strategy;
    // No retranslate: the dialog keeps the texts it was built with.
    adoptForm(parts);
}

Pocket3DPathWgt::~Pocket3DPathWgt() = default;

void Pocket3DPathWgt::reset()
{
    showKindTitle(tr("3D Pocket"));
}

PathRampingStrategyWidget* Pocket3DPathWgt::rampingPanel() const
{
    return ui->widget_RamingStrategy;
}

void Pocket3DPathWgt::setPathInfo(Paths* path)
{
    BasePathWgt::setPathInfo(path);
    auto* pocket = dynamic_cast<Pocket3DPath*>(getPathInfo());
    if (!pocket || pocket != path)
        return;
    // Without a cutter the panel keeps the allowances it showed.
    if (!pocket->getTools().isEmpty()) {
        PathToolWidget* tool = ui->widget_Tool;
        tool->setSideAllowance(pocket->getRadialAllowanceList().value(0, 0.0f));
        tool->setBottomAllowance(pocket->getAxialAllowanceList().value(0, 0.0f));
        const QList<bool> finishing = pocket->getFinshingList();
        if (!finishing.isEmpty())
            tool->setMultipleDepths(!finishing.first());
    }
    ui->widget_RamingStrategy->getCurrentPathRamping(pocket);
}

void Pocket3DPathWgt::storeKindFields(Paths& operation)
{
    if (auto* pocket = dynamic_cast<Pocket3DPath*>(&operation)) {
        const PathToolWidget* tool = ui->widget_Tool;
        // One stage: whatever the lists held before is replaced.
        pocket->setRadialAllowanceList({static_cast<float>(tool->valueSideAllowance())});
        pocket->setAxialAllowanceList({static_cast<float>(tool->valueBottomAllowance())});
        pocket->setFinshingList({!tool->multipleDepths()});
    }
    ui->widget_RamingStrategy->setCurrentPathRamping(&operation);
}
