#include "ui/operations/dialogs/ReliefPathWgt.h"

#include "model/Coordinates.h"
#include "model/Relief3DPath.h"
#include "project/ProjectManager.h"
#include "ui_ReliefPathWgt.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kListSpacing = 4;
constexpr int kMaxRowsShown = 5;
constexpr int kMinRowHeight = 22;
constexpr int kRowPadding = 10;
constexpr int kListFrame = 30;

bool isLaser(const Paths& operation)
{
    return operation.getType() == PathType::LaserImage ||
           operation.getType() == PathType::LaserVector;
}

// The operations of the active coordinate system, in list order.
QList<Paths*> currentOperations()
{
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    return system ? system->getPath() : QList<Paths*>();
}

} // namespace

ReliefPathWgt::ReliefPathWgt(QWidget* parent)
    : BasePathWgt(PathType::Relief3D, parent), ui(std::make_unique<Ui::ReliefPathWgt>())
{
    ui->setupUi(this);
    ui->chkSwitchRest->setTristate(false);
    ui->widget_RamingStrategy->setCurrentPathType(PathType::Relief3D);
    // The direction choice and the rest section are kept but never shown:
    // the section starts folded and nothing opens it.
    ui->label_direction->hide();
    ui->widget_13->hide();
    ui->pushButton_fold_Rest->setFlat(false);
    ui->pushButton_fold_Rest->setIsFold(false);
    ui->label_tip_Rest->hide();
    ui->chkSwitchRest->setChecked(false);
    ui->pushButton_fold_Rest->hide();
    ui->chkSwitchRest->hide();
    ui->wgtPathList->hide();
    ui->line_4->hide();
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

ReliefPathWgt::~ReliefPathWgt() = default;

void ReliefPathWgt::reset()
{
    showKindTitle(tr("3D Relief"));
}

PathRampingStrategyWidget* ReliefPathWgt::rampingPanel() const
{
    return ui->widget_RamingStrategy;
}

QList<QCheckBox*> ReliefPathWgt::precedingBoxes() const
{
    QList<QCheckBox*> boxes;
    if (!listInner)
        return boxes;
    QLayout* layout = listInner->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto* box = qobject_cast<QCheckBox*>(layout->itemAt(i)->widget()))
            boxes << box;
    return boxes;
}

void ReliefPathWgt::setPathInfo(Paths* path)
{
    BasePathWgt::setPathInfo(path);
    auto* relief = dynamic_cast<Relief3DPath*>(getPathInfo());
    if (relief && relief == path)
        setWindow(*relief);
}

bool ReliefPathWgt::restOpen() const
{
    return ui->pushButton_fold_Rest->isFlat();
}

void ReliefPathWgt::setWindow(Relief3DPath& relief)
{
    // A hidden switch keeps its state: here it stays off.
    if (!ui->chkSwitchRest->isHidden())
        ui->chkSwitchRest->setChecked(relief.IsEnableRestMachining());
    const bool open = restOpen();
    ui->chkSwitchRest->setVisible(open);
    ui->wgtPathList->setVisible(open && relief.IsEnableRestMachining());
    buildPrecedingList(relief);
    // The summary is part of the rest header, which this dialog keeps
    // hidden: it is filled but shows only while the header does.
    ui->label_tip_Rest->setVisible(!open && !ui->pushButton_fold_Rest->isHidden());
    ui->pushButton_fold_Rest->setIsFold(open);
    if (!open)
        __updateRestTipLabel();

    // The panel shows the first cutter with no allowances and multiple
    // depths, then what the operation's first stage holds.
    PathToolWidget* tool = ui->widget_Tool;
    tool->setSideAllowance(0);
    tool->setBottomAllowance(0);
    tool->setMultipleDepths(true);
    ui->widget_RamingStrategy->getCurrentPathRamping(&relief);
    if (!relief.getTools().isEmpty()) {
        tool->setSideAllowance(relief.getLstSideAllowance().value(0, 0.0));
        tool->setBottomAllowance(relief.getMachiningAllowance().value(0, 0.0));
        const QList<bool> finishing = relief.getListFinishing();
        if (!finishing.isEmpty())
            tool->setMultipleDepths(!finishing.first());
    }
}

void ReliefPathWgt::buildPrecedingList(Relief3DPath& relief)
{
    const QList<Paths*> operations = currentOperations();
    int index = -1;
    for (int i = 0; i < operations.size(); ++i) {
        if (operations[i]->getId() == relief.getId()) {
            index = i;
            break;
        }
    }
    // Only operations before this one and never a laser may stay preceding.
    const QList<Paths*> stored = relief.getLstPrePaths();
    QList<Paths*> preceding;
    for (int j = 0; j < index; ++j)
        if (!isLaser(*operations[j]) && stored.contains(operations[j]))
            preceding << operations[j];
    if (preceding.size() != stored.size())
        relief.setLstPrePaths(preceding);

    // The previous load's list goes: its layout items at once, whatever
    // else it left under the container later.
    selectAll = nullptr;
    listArea = nullptr;
    listInner = nullptr;
    QWidget* container = ui->wgtPathList;
    if (QLayout* old = container->layout()) {
        while (QLayoutItem* item = old->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        delete old;
    }
    for (QWidget* child : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->deleteLater();

    auto* layout = new QVBoxLayout(container);
    layout->setSpacing(kListSpacing);
    layout->setContentsMargins(0, 0, 0, 0);
    selectAll = new QCheckBox(tr("Select All"), container);
    layout->addWidget(selectAll);
    listArea = new QScrollArea(container);
    listArea->setWidgetResizable(true);
    listArea->setFrameShape(QFrame::NoFrame);
    listArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listArea->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    listArea->setStyleSheet(QStringLiteral("background-color:transparent"));
    listInner = new QWidget;
    auto* inner = new QVBoxLayout(listInner);
    inner->setSpacing(kListSpacing);
    inner->setContentsMargins(10, 0, 0, 0);
    connect(selectAll, &QCheckBox::stateChanged, this, &ReliefPathWgt::sltSelectAllStateChanged);
    int boxes = 0;
    for (int j = 0; j < index; ++j) {
        Paths* operation = operations[j];
        if (isLaser(*operation))
            continue;
        auto* box = new QCheckBox(operation->getPathName(), listInner);
        box->setProperty("pathIndex", j);
        // Only a generated toolpath can be what rest machining starts from.
        box->setEnabled(operation->getPathState() == PathState::Success);
        box->setChecked(preceding.contains(operation));
        connect(box, &QCheckBox::toggled, this, [this] {
            __updateSelectAllState();
            __updateRestTipLabel();
        });
        inner->addWidget(box);
        ++boxes;
    }
    inner->addStretch();
    listArea->setWidget(listInner);
    layout->addWidget(listArea);

    if (boxes == 0) {
        listArea->hide();
    } else {
        const int rows = std::min(boxes, kMaxRowsShown);
        const int row =
            std::max(QFontMetrics(listInner->font()).height() + kRowPadding, kMinRowHeight);
        listArea->setFixedHeight(rows * row + kListSpacing * (rows - 1) + kListFrame);
    }
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    __updateSelectAllState();
}

void ReliefPathWgt::on_pushButton_fold_Rest_clicked()
{
    if (restOpen()) {
        ui->chkSwitchRest->hide();
        ui->wgtPathList->hide();
        ui->pushButton_fold_Rest->setFlat(false);
        ui->pushButton_fold_Rest->setIsFold(false);
        __updateRestTipLabel();
        ui->label_tip_Rest->show();
    } else {
        ui->chkSwitchRest->show();
        ui->wgtPathList->setVisible(ui->chkSwitchRest->isChecked());
        ui->pushButton_fold_Rest->setFlat(true);
        ui->pushButton_fold_Rest->setIsFold(true);
        ui->label_tip_Rest->hide();
    }
}

void ReliefPathWgt::on_chkSwitchRest_stateChanged(int state)
{
    ui->wgtPathList->setVisible(state == Qt::Checked && restOpen());
}

void ReliefPathWgt::__updateRestTipLabel()
{
    QStringList checked;
    if (ui->chkSwitchRest->isChecked())
        for (const QCheckBox* box : precedingBoxes())
            if (box->isChecked())
                checked << box->text();
    ui->label_tip_Rest->setText(checked.isEmpty() ? tr("No Rest Material Path")
                                                  : checked.join(QStringLiteral(" | ")));
}

void ReliefPathWgt::sltSelectAllStateChanged(int state)
{
    // A click cycles a three-state box through "partly": that means all.
    if (state == Qt::PartiallyChecked) {
        const QSignalBlocker blocker(selectAll);
        selectAll->setCheckState(Qt::Checked);
        state = Qt::Checked;
    }
    for (QCheckBox* box : precedingBoxes()) {
        if (!box->isEnabled())
            continue;
        const QSignalBlocker blocker(box);
        box->setChecked(state == Qt::Checked);
    }
    __updateRestTipLabel();
}

void ReliefPathWgt::__updateSelectAllState()
{
    if (!selectAll || !listInner)
        return;
    int enabled = 0;
    int checked = 0;
    for (const QCheckBox* box : precedingBoxes()) {
        if (!box->isEnabled())
            continue;
        ++enabled;
        if (box->isChecked())
            ++checked;
    }
    const QSignalBlocker blocker(selectAll);
    selectAll->setEnabled(enabled > 0);
    if (enabled == 0 || checked == 0)
        selectAll->setCheckState(Qt::Unchecked);
    else
        selectAll->setCheckState(checked < enabled ? Qt::PartiallyChecked : Qt::Checked);
}

void ReliefPathWgt::storeKindFields(Paths& operation)
{
    ui->widget_RamingStrategy->setCurrentPathRamping(&operation);
    auto* relief = dynamic_cast<Relief3DPath*>(&operation);
    if (!relief)
        return;
    // The switch never shows here: every apply stores rest machining off.
    relief->setIsEnableRestMachining(ui->chkSwitchRest->isChecked());
    const PathToolWidget* tool = ui->widget_Tool;
    // One stage: whatever the lists held before is replaced.
    relief->setLstSideAllowance({tool->valueSideAllowance()});
    relief->setMachiningAllowance({tool->valueBottomAllowance()});
    relief->setListFinishing({!tool->multipleDepths()});
    int direction = 0;
    if (ui->radioButton_Horizontal->isChecked())
        direction = 0;
    else if (ui->radioButton_Vertical->isChecked())
        direction = 1;
    relief->setnDirection(direction);

    // The checked boxes, enabled or not, that still name an operation of
    // the active coordinate system.
    const QList<Paths*> operations = currentOperations();
    QList<Paths*> preceding;
    for (const QCheckBox* box : precedingBoxes()) {
        if (!box->isChecked())
            continue;
        const int index = box->property("pathIndex").toInt();
        if (index >= 0 && index < operations.size())
            preceding << operations[index];
    }
    relief->setLstPrePaths(preceding);
}
