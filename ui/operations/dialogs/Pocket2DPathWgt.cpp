#include "ui/operations/dialogs/Pocket2DPathWgt.h"

#include "model/Pocket2DPath.h"
#include "ui_Pocket2DPathWgt.h"
#include "widgets/MyMessageBox.h"

Pocket2DPathWgt::Pocket2DPathWgt(QWidget* parent)
    : BasePathWgt(PathType::Pocket2D, parent), ui(std::make_unique<Ui::Pocket2DPathWgt>())
{
    ui->setupUi(this);
    ui->widget_RamingStrategy->setCurrentPathType(PathType::Pocket2D);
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

    connect(ui->widget_Strategy, &PathStrategyWidget::sigBtnParallelClicked, this,
            &Pocket2DPathWgt::sltParallelClicked);
    connect(ui->widget_RamingStrategy, &PathRampingStrategyWidget::sigRampingChecked, this,
            &Pocket2DPathWgt::sltRampingChecked);
}

Pocket2DPathWgt::~Pocket2DPathWgt() = default;

void Pocket2DPathWgt::reset()
{
    showKindTitle(tr("2D Pocket"));
}

PathRampingStrategyWidget* Pocket2DPathWgt::rampingPanel() const
{
    return ui->widget_RamingStrategy;
}

void Pocket2DPathWgt::setPathInfo(Paths* path)
{
    BasePathWgt::setPathInfo(path);
    auto* pocket = dynamic_cast<Pocket2DPath*>(getPathInfo());
    if (!pocket || pocket != path)
        return;
    ui->widget_RamingStrategy->getCurrentPathRamping(pocket);
    // An operation saved with ramping comes up with "Spiral" unavailable.
    ui->widget_Strategy->setSpiralEnabled(!pocket->getRamping().getUseRamping());
}

void Pocket2DPathWgt::storeBeforeToolCommit(Paths& operation)
{
    ui->widget_Depth->setCurrentPathDepth(&operation);
    ui->widget_SafePosition->setCurrentPathSafePosition(&operation);
}

void Pocket2DPathWgt::storeKindFields(Paths& operation)
{
    ui->widget_RamingStrategy->setCurrentPathRamping(&operation);
}

void Pocket2DPathWgt::sltParallelClicked(bool isParallel)
{
    PathStrategyWidget* strategy = ui->widget_Strategy;
    if (isParallel) {
        if (!strategy->spiralCheckedBeforeParallel())
            return;
        const int answer = MyMessageBox::question(
            this, tr("Tips"),
            tr("The current method is \"Spiral\". Selecting \"Parallel\" will use the "
               "\"Directly\" method. Continue with the \"Parallel\" operation?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            return;
        strategy->updateParallelClicked(false);
        strategy->restoreSpiralPlunge();
    }
    if (ui->widget_RamingStrategy->isRampingChecked())
        strategy->setSpiralEnabled(false);
}

void Pocket2DPathWgt::sltRampingChecked(bool checked)
{
    const QString question =
        tr("The current method is \"Spiral\". Selecting \"Ramping\" will use the \"Directly\" "
           "method. Continue with the \"Ramping\" operation?");
    if (!__applySpiralExclusion(checked, question))
        ui->widget_RamingStrategy->setRampingChecked(false);
}

bool Pocket2DPathWgt::__applySpiralExclusion(bool checked, const QString& question)
{
    PathStrategyWidget* strategy = ui->widget_Strategy;
    if (!checked) {
        strategy->setSpiralEnabled(true);
        return true;
    }
    if (strategy->isSpiralChecked() &&
        MyMessageBox::question(this, tr("Tips"), question, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) != QMessageBox::Yes)
        return false;
    strategy->leaveSpiralPlunge();
    return true;
}
