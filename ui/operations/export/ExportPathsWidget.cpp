// The dialog's frame, its check tree and its end buttons; the tool-number
// table is ExportPathsWidgetTable.cpp.
#include "ui/operations/export/ExportPathsWidget.h"

#include "model/CutterChoice.h"
#include "model/Paths.h"
#include "model/ToolNumberService.h"
#include "project/ProjectManager.h"
#include "ui/operations/checks/MachineLimits.h"
#include "ui/operations/export/BorderDelegate.h"
#include "ui/operations/export/ExportLimitFindings.h"
#include "ui/operations/export/ExportPathTree.h"
#include "ui/operations/export/ExportPathsForm.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QApplication>

#include <QCheckBox>
#include <QEvent>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

// The dialog constructed last, or null. It lets the static getPathsListSelected_copy find the
// current selection.
ExportPathsWidget* ExportPathsWidget::m_curWidget = nullptr;
std::vector<std::string> ExportPathsWidget::pathsListSelected_copy;

ExportPathsWidget::ExportPathsWidget(QWidget* parent)
    : QDialog(parent), form(std::make_unique<ExportPathsForm>())
{
    // The widgets must exist, with their object names, before connectForm runs: connecting slots
    // by name finds only children that are already there.
    form->setupUi(this);
    setupToolTable();

    toolNumberMenu = new QMenu(form->btnSetToolNumber);
    toolNumberMenu->setAttribute(Qt::WA_TranslucentBackground);
    toolNumberMenu->setWindowFlags(toolNumberMenu->windowFlags() | Qt::FramelessWindowHint |
                                   Qt::NoDropShadowWindowHint);
    toolNumberMenu->setFixedWidth(140);
    toolNumberMenu->addAction(form->actionBatchAssign);
    toolNumberMenu->addAction(form->actionAutoAssign);

    connectForm();
    m_curWidget = this;
}

ExportPathsWidget::~ExportPathsWidget()
{
    // If a newer dialog has taken over the pointer, destroying the older one leaves it alone.
    if (m_curWidget == this)
        m_curWidget = nullptr;
}

void ExportPathsWidget::connectForm()
{
    connect(form->btnSetToolNumber, &QPushButton::clicked, this,
            &ExportPathsWidget::onShowToolNumMenu);
    connect(form->tableWidget->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // Only rows whose selection changed are refreshed, once for each changed cell, so
                // a row may be refreshed several times.
                for (const QModelIndex& index : selected.indexes())
                    updateCellWidgetBg(index.row());
                for (const QModelIndex& index : deselected.indexes())
                    updateCellWidgetBg(index.row());
            });
    // Wires the slots named on_, object name, signal name to the widgets of the form. A mismatch
    // in either name shows up only at run time, as a slot that is never called.
    QMetaObject::connectSlotsByName(this);
}

// Keeps the remembered ids in step with the list. Code that changes checkedList directly has to
// call rememberChecked itself, as UpdateTreeWidgetNew does.
void ExportPathsWidget::setPathsListSelected(const QList<Paths*>& paths)
{
    checkedList = paths;
    rememberChecked();
}

void ExportPathsWidget::rememberChecked()
{
    checkedIds.clear();
    for (const Paths* path : checkedList)
        if (path)
            checkedIds.push_back(path->getId());
}

// Works from ids and not from the stored pointers, which may no longer be valid. The result keeps
// the order of the selection: ids a, b, c with b deleted give the toolpaths of a and c. Without a
// living dialog it is empty.
QList<Paths*> ExportPathsWidget::getPathsListSelected_copy()
{
    if (!m_curWidget)
        return {};
    pathsListSelected_copy = m_curWidget->checkedIds;
    // Looked up afresh: an operation deleted since the run is left out.
    QList<Paths*> result;
    const QList<Paths*> all = ToolNumberService::collectAllPaths();
    for (const std::string& id : pathsListSelected_copy)
        for (Paths* path : all)
            if (path->getId() == id) {
                result.append(path);
                break;
            }
    return result;
}

void ExportPathsWidget::setToolPathsString(const QString& title, const QString& text)
{
    titleText = title;
    buttonText = text;
    setWindowTitle(title);
    form->btnTxtExport->setText(text);
}

// Rebuilds the tree from surfaceGroups, restoring the checks held in checkedList. Preselection
// acts only on an empty list. Say faces 0 and 1 both hold generated toolpaths and the user works
// on face 1: the list is filled from face 1, so face 0 stays unchecked. If face 1 holds none, the
// list is still empty when face 0 is built, and face 0 is checked instead.
void ExportPathsWidget::UpdateTreeWidgetNew(bool preselect)
{
    if (surfaceGroups.isEmpty())
        return;
    QTreeWidget* tree = form->treeWidgetPaths;
    // Clearing the tree deletes its items, so a pointer kept from before would dangle, or match a
    // new item at the same address.
    lastChangedItem = nullptr;
    // The face the user is working on is preselected when it holds
    // generated toolpaths (a board's Bottom side, say); otherwise the first
    // face that does.
    if (preselect && checkedList.isEmpty()) {
        const int shown =
            static_cast<int>(ProjectManager::getInstance().getProjectInfo().emCurMachiningAngle);
        // A face missing from the map gives an empty list. The test matches the one
        // makeSurfaceGroupItem uses for checkable children, so what is preselected here also
        // appears checked.
        for (Paths* path : surfaceGroups.value(shown))
            if (path && path->getPathState() == PathState::Success && !lacksCutter(*path))
                checkedList.append(path);
    }
    {
        // Without the block, the check states set during the build would reach the itemChanged
        // slot while the tree is still incomplete. It ends with this scope, before the table is
        // refreshed.
        const QSignalBlocker blocker(tree);
        tree->clear();
        for (auto it = surfaceGroups.cbegin(); it != surfaceGroups.cend(); ++it) {
            // Decided per face: only the first face with generated
            // toolpaths fills the empty list.
            const bool selectAll = preselect && checkedList.isEmpty();
            QTreeWidgetItem* group =
                makeSurfaceGroupItem(it.key(), it.value(), selectAll, checkedList);
            tree->addTopLevelItem(group);
            syncParentCheckState(group);
            group->setExpanded(true);
        }
    }
    // Building the groups may have added toolpaths, so the ids are taken only now.
    rememberChecked();
    showLeftOut();
    ensureTreeExpandedAndTableSynced();
}

// The number is the position within the face, the same as in the tree, so stale toolpaths on two
// faces can carry the same number.
void ExportPathsWidget::showLeftOut()
{
    QStringList lines;
    for (const QList<Paths*>& paths : surfaceGroups)
        for (int j = 0; j < paths.size(); ++j)
            if (paths[j] && paths[j]->getPathState() == PathState::Stale)
                lines << QStringLiteral("#%1 %2: %3")
                             .arg(j + 1)
                             .arg(paths[j]->getPathName(), paths[j]->getStaleReason());
    form->labelLeftOut->setText(lines.isEmpty() ? QString()
                                                : tr("Left out of the job:") + QLatin1Char('\n') +
                                                      lines.join(QLatin1Char('\n')));
    form->labelLeftOut->setVisible(!lines.isEmpty());
}

// The flat variant: one root over flatList, without faces. The children keep the default item
// flags, so they can be checked whatever state their toolpath is in. The table is not refreshed
// here.
void ExportPathsWidget::UpdateTreeWidget()
{
    QTreeWidget* tree = form->treeWidgetPaths;
    lastChangedItem = nullptr;
    const QSignalBlocker blocker(tree);
    tree->clear();
    const QIcon icon(":/images/cut_surface.png");
    auto* root = new QTreeWidgetItem;
    root->setText(0, tr("ToolPath"));
    root->setIcon(0, icon);
    for (Paths* path : flatList) {
        if (!path)
            continue;
        auto* child = new QTreeWidgetItem(root);
        child->setText(0, path->getPathName());
        child->setToolTip(0, plainToolTip(path->getPathName()));
        child->setIcon(0, icon);
        child->setCheckState(0, checkedList.contains(path) ? Qt::Checked : Qt::Unchecked);
    }
    tree->addTopLevelItem(root);
    tree->expandAll();
}

void ExportPathsWidget::ensureTreeExpandedAndTableSynced()
{
    QTreeWidget* tree = form->treeWidgetPaths;
    tree->expandAll();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setExpanded(true);
    form->tableWidget->show();
    UpdateTableWidgetNew();
}

// Reads by position, so the tree must still be the one built from the current surfaceGroups.
void ExportPathsWidget::collectSelectedPathsFromTree()
{
    setPathsListSelected(checkedPathsOfTree(*form->treeWidgetPaths, surfaceGroups));
}

// Derives the group's box from the children that can be checked. With three children, one of them
// disabled, two checks give Checked and one gives PartiallyChecked; a group with nothing to check
// is Unchecked.
void ExportPathsWidget::syncParentCheckState(QTreeWidgetItem* group)
{
    if (!group)
        return;
    int checkable = 0;
    int checked = 0;
    for (int i = 0; i < group->childCount(); ++i) {
        const QTreeWidgetItem* child = group->child(i);
        if (!isCheckableTreeItem(child))
            continue;
        ++checkable;
        if (child->checkState(0) == Qt::Checked)
            ++checked;
    }
    Qt::CheckState state = Qt::Unchecked;
    if (checkable > 0 && checked == checkable)
        state = Qt::Checked;
    else if (checked > 0)
        state = Qt::PartiallyChecked;
    if (group->checkState(0) == state)
        return;
    // Setting the state emits itemChanged, which would push the group's state down onto its
    // children. The former guard value is put back, not false, because the itemChanged slot calls
    // this with the guard already on and still needs it afterwards.
    const bool wasGuarded = checkSyncGuard;
    checkSyncGuard = true;
    group->setCheckState(0, state);
    checkSyncGuard = wasGuarded;
}

void ExportPathsWidget::setChildrenCheckState(QTreeWidgetItem* item, Qt::CheckState state)
{
    if (!item)
        return;
    // A toolpath has no partial state of its own, so a partial group state checks the children.
    if (state == Qt::PartiallyChecked)
        state = Qt::Checked;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (isCheckableTreeItem(child) && child->checkState(0) != state)
            child->setCheckState(0, state);
    }
}

void ExportPathsWidget::toggleTreeItemCheckState(QTreeWidgetItem* item)
{
    if (!isCheckableTreeItem(item))
        return;
    // A partly checked group becomes fully checked, as only Checked turns into Unchecked.
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Carries a change both ways: a child's change updates its group, a group's change is handed to
// its children. The guard keeps the changes made here from entering the slot again, so one click
// gives one pass and one table refresh.
void ExportPathsWidget::on_treeWidget_Paths_itemChanged(QTreeWidgetItem* item, int)
{
    if (!item || checkSyncGuard || !isCheckableTreeItem(item))
        return;
    // Noted for the double-click slot, which uses the item and the time to tell whether the click
    // has already toggled the box.
    lastChangedItem = item;
    changeTimer.start();
    checkSyncGuard = true;
    if (QTreeWidgetItem* parent = item->parent()) {
        syncParentCheckState(parent);
    } else {
        const Qt::CheckState state = item->checkState(0);
        // A partial state is kept only when the children really are mixed. With three checkable
        // children, one checked leaves the group partial; none or all three checked turns
        // everything on.
        if (state == Qt::PartiallyChecked) {
            int checkable = 0;
            int checked = 0;
            for (int i = 0; i < item->childCount(); ++i)
                if (isCheckableTreeItem(item->child(i))) {
                    ++checkable;
                    if (item->child(i)->checkState(0) == Qt::Checked)
                        ++checked;
                }
            if (checked == 0 || checked == checkable) {
                setChildrenCheckState(item, Qt::Checked);
                item->setCheckState(0, Qt::Checked);
            }
        } else {
            setChildrenCheckState(item, state);
        }
    }
    // Plain false is right here, since the slot returns at its start when the guard is already
    // set.
    checkSyncGuard = false;
    UpdateTableWidgetNew();
}

void ExportPathsWidget::on_treeWidget_Paths_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    // The first click of a double click on the check box toggled it already.
    if (item == lastChangedItem && changeTimer.isValid() &&
        changeTimer.elapsed() < QApplication::doubleClickInterval())
        return;
    // Reached when the click itself changed no box, for instance on the item's text.
    toggleTreeItemCheckState(item);
}

void ExportPathsWidget::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyModeTexts();
    // The designed width, or what the button row needs if a font makes it wider.
    setFixedWidth(std::max(959, minimumSizeHint().width()));
    {
        // Showing the project's setting is no change of it.
        const QSignalBlocker blocker(form->chkSwitchArcFitting);
        form->chkSwitchArcFitting->setChecked(
            ProjectManager::getInstance().getProjectInfo().bEnableArcFit);
    }
    // Waits until the event loop runs again after the show. With this object as context, the call
    // is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { ensureTreeExpandedAndTableSynced(); });
}

// The mode decides the title, the main button's text and whether sending is offered; a preview
// hides the send button.
void ExportPathsWidget::applyModeTexts()
{
    if (previewMode) {
        setWindowTitle(tr("Preview ToolPaths"));
        form->btnTxtExport->setText(tr("Preview"));
        form->tableWidget->show();
        form->btnMainSendToMachine->hide();
    } else {
        setWindowTitle(tr("Export ToolPaths"));
        form->btnTxtExport->setText(tr("Export"));
        form->tableWidget->show();
        form->btnMainSendToMachine->show();
    }
}

void ExportPathsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // This resets the title and the button to their general texts, so the mode's texts must be
        // applied after it.
        form->retranslateUi(this);
        // The mode is read when the dialog is shown; before that a language
        // change would give a preview dialog the export title.
        if (isVisible())
            applyModeTexts();
    }
    QDialog::changeEvent(event);
}

// Returns whether the caller may go on. Auto Assign renumbers the tools and goes on without asking
// a second time.
bool ExportPathsWidget::passesConflictCheck()
{
    if (!hasDuplicateToolNumber())
        return true;
    MyMessageBox box(MyMessageBox::Information, tr("Tips"),
                     tr("There are settings in the selected export toolpaths where the same tool "
                        "number is used but with different tool types, which may cause "
                        "processing issues. Do you want to automatically assign tool numbers and "
                        "then export the toolpaths, or continue exporting without modifying the "
                        "tool numbers?"),
                     QMessageBox::NoButton, nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPushButton* autoAssign = box.addButton(tr("Auto Assign"), MyMessageBox::ActionRole);
    QPushButton* goOn = box.addButton(tr("Continue"), MyMessageBox::AcceptRole);
    box.addButton(tr("Cancel"), MyMessageBox::RejectRole);
    ModalSeam::execBox(box, box.modalRecord());
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == autoAssign) {
        on_actionAutoAssign_triggered();
        return true;
    }
    // Only Continue goes on as it is; Cancel and a closed box stay here.
    return clicked == goOn;
}

// Exceeded limits are a question here and a refusal in passesLimitsForSend: a file may go to
// another machine, a direct send may not.
bool ExportPathsWidget::passesLimitsForExport()
{
    const QStringList findings = exportLimitFindings(checkedList, currentMachineLimits());
    if (findings.isEmpty())
        return true;
    MyMessageBox box(MyMessageBox::Warning, tr("Tips"),
                     tr("These toolpaths ask more than the machine allows:\n%1\n\nContinue if "
                        "the file is meant for another machine.")
                         .arg(findings.join(QLatin1Char('\n'))),
                     QMessageBox::NoButton, this);
    QPushButton* goOn = box.addButton(tr("Continue"), MyMessageBox::AcceptRole);
    box.addButton(tr("Cancel"), MyMessageBox::RejectRole);
    ModalSeam::execBox(box, box.modalRecord());
    return box.clickedButton() == goOn;
}

bool ExportPathsWidget::passesLimitsForSend()
{
    const QStringList findings = exportLimitFindings(checkedList, currentMachineLimits());
    if (findings.isEmpty())
        return true;
    MyMessageBox::warning(this, tr("Tips"),
                          tr("These toolpaths ask more than the machine allows and are not "
                             "sent:\n%1")
                              .arg(findings.join(QLatin1Char('\n'))));
    return false;
}

void ExportPathsWidget::on_btnTxtExport_clicked()
{
    // The limits come first because the conflict check may renumber tools: stopping at the limits
    // leaves the numbers untouched.
    if (!passesLimitsForExport() || !passesConflictCheck())
        return;
    done(QDialog::Accepted);
    close();
}

void ExportPathsWidget::on_btnMainSendToMachine_clicked()
{
    if (!passesLimitsForSend() || !passesConflictCheck())
        return;
    // An empty selection yields no limit findings and can get this far; the dialog then stays
    // open.
    if (checkedList.isEmpty())
        return;
    // The list is copied before the dialog ends and the signal is emitted last, so receivers run
    // after the dialog has closed. The result is Rejected, unlike Export's Accepted: only the
    // signal tells of a send.
    const QList<Paths*> paths = checkedList;
    done(QDialog::Rejected);
    close();
    emit sigSendToMachine(paths);
}

void ExportPathsWidget::on_pushButton_cancel_clicked()
{
    done(QDialog::Rejected);
    close();
}

void ExportPathsWidget::on_chkSwitchArcFitting_stateChanged(int state)
{
    ProjectManager& manager = ProjectManager::getInstance();
    const bool on = state == Qt::Checked;
    // Returning on an equal value keeps the project from being marked as changed when nothing was.
    if (manager.getProjectInfo().bEnableArcFit == on)
        return;
    manager.getProjectInfo().bEnableArcFit = on;
    // Saved with the project: unmarked, closing would lose it.
    manager.setIsProjectChanged(true);
}
