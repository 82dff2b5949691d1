/*
 * Carries a rotary relief operation into the form and back out, and keeps the two foldable
 * sections in step with their one-line summaries. A load runs through the base class and then
 * setWindow; storeKindFields reads the same widgets the other way, so a field handled in one needs
 * its counterpart in the other. Whether a section is open is read from its fold button's flat
 * flag, and the summary texts are worked out from the widgets each time they are needed.
 */
#include "ui/operations/dialogs/RotationReliefPathWgt.h"

#include "model/RotationReliefPath.h"
#include "project/ProjectManager.h"
#include "ui_RotationReliefPathWgt.h"

namespace {

// A section is open while its fold button is flat.
bool isOpen(const LockerButton& fold)
{
    return fold.isFlat();
}

void toggleSection(LockerButton& fold, QWidget& content, QLabel& summary, const QString& text)
{
    // Read before anything changes. A flat button means the section is open now, so `open` becomes
    // false: the content hides, the button stops being flat and the summary appears.
    const bool open = !isOpen(fold);
    content.setVisible(open);
    fold.setFlat(open);
    // Takes true for an open section, the same value as setFlat; the constructor follows the same
    // convention.
    fold.setIsFold(open);
    summary.setText(text);
    summary.setVisible(!open);
}

} // namespace

RotationReliefPathWgt::RotationReliefPathWgt(QWidget* parent)
    : BasePathWgt(PathType::RotationRelief, parent),
      ui(std::make_unique<Ui::RotationReliefPathWgt>())
{
    ui->setupUi(this);
    ui->widget_RamingStrategy->setCurrentPathType(PathType::RotationRelief);
    // Flat from the form: both sections start open.
    ui->pushButton_direction->setIsFold(true);
    ui->pushButton_fold_4axislimit->setIsFold(true);
    // The form's pointers are only set by setupUi, so the parts can be gathered no earlier than
    // here.
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel;
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    // No strategy panel, and no retranslate: the texts stay as built.
    adoptForm(parts);
}

RotationReliefPathWgt::~RotationReliefPathWgt() = default;

void RotationReliefPathWgt::reset()
{
    showKindTitle(tr("Rotary Carving"));
    // The summaries are rebuilt from what the widgets hold now; no input is changed here.
    refreshSummaries();
}

PathRampingStrategyWidget* RotationReliefPathWgt::rampingPanel() const
{
    return ui->widget_RamingStrategy;
}

QString RotationReliefPathWgt::directionSummary() const
{
    // The chosen button's own caption is used, so the summary cannot differ from the choice. With
    // neither button checked the prefix stands alone.
    QString text = tr("Direction:");
    if (ui->radioButton_Horizontal->isChecked())
        text += ui->radioButton_Horizontal->text();
    else if (ui->radioButton_Vertical->isChecked())
        text += ui->radioButton_Vertical->text();
    return text;
}

QString RotationReliefPathWgt::tailstockSummary() const
{
    return tr("Tailstock:") + (ui->checkBox_enable_tailstock->isChecked()
                                   ? tr("Enable Tailstock")
                                   : tr("Disable Tailstock"));
}

void RotationReliefPathWgt::refreshSummaries()
{
    ui->label_direction->setText(directionSummary());
    ui->label_direction->setVisible(!isOpen(*ui->pushButton_direction));
    ui->label_fold_4axislimit->setText(tailstockSummary());
    ui->label_fold_4axislimit->setVisible(!isOpen(*ui->pushButton_fold_4axislimit));
}

void RotationReliefPathWgt::on_pushButton_direction_clicked()
{
    toggleSection(*ui->pushButton_direction, *ui->widget_13, *ui->label_direction,
                  directionSummary());
}

void RotationReliefPathWgt::on_pushButton_fold_4axislimit_clicked()
{
    toggleSection(*ui->pushButton_fold_4axislimit, *ui->widget_40, *ui->label_fold_4axislimit,
                  tailstockSummary());
}

void RotationReliefPathWgt::setPathInfo(Paths* path)
{
    // The base class goes first because getPathInfo is asked afterwards. A null path, an operation
    // of another kind or one the base did not take on leaves the fields below untouched.
    BasePathWgt::setPathInfo(path);
    auto* relief = dynamic_cast<RotationReliefPath*>(getPathInfo());
    if (relief && relief == path)
        setWindow(*relief);
}

void RotationReliefPathWgt::setWindow(RotationReliefPath& relief)
{
    ui->widget_RamingStrategy->getCurrentPathRamping(&relief);
    // Without a cutter the panel keeps the allowances it showed.
    if (!relief.getTools().isEmpty()) {
        PathToolWidget* tool = ui->widget_Tool;
        // Only the first stage is shown, and an empty list reads as 0.0.
        tool->setBottomAllowance(relief.getMachiningAllowance().value(0, 0.0));
        tool->setSideAllowance(relief.getLstSideAllowance().value(0, 0.0));
        // The flag is inverted: a first entry of false ticks multiple depths. An empty list leaves
        // the box as it was, unlike the allowances.
        const QList<bool> finishing = relief.getListFinishing();
        if (!finishing.isEmpty())
            tool->setMultipleDepths(!finishing.first());
    }
    ui->checkBox_enable_tailstock->setChecked(relief.getHaveTailTop());
    // 0 is horizontal and any other number selects vertical, which the next store writes as 1.
    if (relief.getDirection() == 0)
        ui->radioButton_Horizontal->setChecked(true);
    else
        ui->radioButton_Vertical->setChecked(true);
    // A load refreshes the summaries; it neither opens nor folds a section.
    refreshSummaries();
}

void RotationReliefPathWgt::storeKindFields(Paths& operation)
{
    // Written before the cast, so the ramping values reach the operation whatever its kind.
    ui->widget_RamingStrategy->setCurrentPathRamping(&operation);
    auto* relief = dynamic_cast<RotationReliefPath*>(&operation);
    if (!relief)
        return;
    // The stock of the project as it is now, whatever the form showed.
    relief->setIsSquareStockShape(ProjectManager::getInstance().getPrjWorkblankInfo().StockShape ==
                                  StockShapeType::Square);
    const PathToolWidget* tool = ui->widget_Tool;
    // One stage: whatever the lists held before is replaced.
    relief->setMachiningAllowance({tool->valueBottomAllowance()});
    relief->setLstSideAllowance({tool->valueSideAllowance()});
    // The inverse of the load: multiple depths ticked stores {false}.
    relief->setListFinishing({!tool->multipleDepths()});
    // Stays 0 when neither button is checked.
    int direction = 0;
    if (ui->radioButton_Horizontal->isChecked())
        direction = 0;
    else if (ui->radioButton_Vertical->isChecked())
        direction = 1;
    relief->setDirection(direction);
    relief->setHaveTailTop(ui->checkBox_enable_tailstock->isChecked());
}
