// The drill tools area of the drilling page: one row per drill tool entry
// of the side with its selector, delete button and hole summary, the
// holes no tool can drill, and the edits started from there. Every edit
// goes through the assignment service and ends with a refresh, so no
// handler touches a row after its edit.

#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "library/CutterLibraryStore.h"
#include "model/Tool.h"
#include "model/Tools.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/toolpath/PCBDrillToolAssignmentService.h"
#include "pcb/workflow/strategy/PCBDrillHoleSummary.h"
#include "project/ProjectInfo.h"
#include "schemes/core/SchemeScenePort.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The widget's translation context is named by hand because these helpers are free functions
// without the class's tr(). The lookup runs at call time, so a text follows the language installed
// then.
QString drillToolsText(const char* text)
{
    return QCoreApplication::translate("PCBStrategyWidget", text);
}

// The cutters an entry without a tool offers: "None", then the flat ends
// of the official corn-bit groups in library order.
QList<Tool> emptyDrillEntryChoices()
{
    // Group names are compared whole and with their case, after trimming: " Corn Bits " matches,
    // "Corn Bits 2" does not.
    static const QStringList cornGroups = {QStringLiteral("Corn Bits"), QStringLiteral("Corn Mill"),
                                           QStringLiteral("玉米铣刀"), QStringLiteral("玉米銑刀")};
    // "None" has an empty id, so picking it sends an empty tool id to replaceDrillTool. It is
    // always in the list, so the caller may use first() and index 0 without checking for an empty
    // list.
    Tool none;
    none.setId(QString());
    none.setToolName(drillToolsText("None"));
    QList<Tool> choices{none};
    for (const Tools& group : CutterLibraryStore::instance().getToolGroupList()) {
        if (!cornGroups.contains(group.getName().trimmed()))
            continue;
        // A tool without an id is left out, since it could not be told apart from "None".
        for (const Tool& tool : group.getTools())
            if (tool.getToolType() == 1 && !tool.getId().isEmpty())
                choices.append(tool);
    }
    return choices;
}

// Marks `widget` and every widget below it as part of an entry's row, so
// a press anywhere in the row makes the entry active.
void tagDrillEntryWidgets(QWidget* widget, const QString& entryId, QObject* filter)
{
    // The id travels as a property because an event filter is handed only the object that was
    // pressed and has to find the entry from it.
    widget->setProperty("drillToolEntryId", entryId);
    // Installing the same filter twice on a widget does not deliver events twice: Qt moves the
    // earlier registration instead of adding one. The rows rely on this, as their selectors are
    // tagged twice.
    widget->installEventFilter(filter);
    // findChildren goes down the whole tree, but it sees only widgets that exist now. Whatever is
    // added to a row later has to be tagged by another call.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        child->setProperty("drillToolEntryId", entryId);
        child->installEventFilter(filter);
    }
}

void scrollDrillToolsToEntry(QWidget* page, const QString& entryId)
{
    // The calls come delayed from finishDrillToolEdit, so the page may have been rebuilt by then.
    // Without the scroll area or its content there is nothing to scroll.
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("drillToolsScroll"));
    if (!scroll || !scroll->widget())
        return;
    QWidget* content = scroll->widget();
    // ensureWidgetVisible works from the row's current geometry, so the content gets its new size
    // first.
    content->adjustSize();
    // Rows are found by the object name and the "entryId" property that addDrillToolSettings gives
    // them. When the entry has no row any more, the loop ends and the view stays where it is.
    for (QFrame* row : content->findChildren<QFrame*>(QStringLiteral("drillToolEntry"))) {
        if (row->property("entryId").toString() == entryId) {
            scroll->ensureWidgetVisible(row, 0, 0);
            return;
        }
    }
}

} // namespace

// Builds the area anew from the project: first one summary per unassigned hole group of this side,
// then the entry rows in the order the service lists them. The rows hold no state of their own, so
// an edit is shown by building them again.
void PCBStrategyWidget::addDrillToolSettings(QVBoxLayout* layout, QWidget* parent,
                                             QVBoxLayout* summaryLayout)
{
    const SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    // Without a summary layout the unassigned holes are listed in `layout` itself, above the rows.
    // The label's parent is chosen along with the layout, so that both belong to the same widget.
    QVBoxLayout* summaryTarget = summaryLayout ? summaryLayout : layout;
    QWidget* summaryParent = summaryLayout ? summaryLayout->parentWidget() : parent;
    for (const PCBDrillGroupInfo& group : pcb.drillGroups)
        if (group.executionSide == pageSide &&
            PCBDrillToolAssignmentService::isUnassignedGroup(group))
            addDrillHoleSummaryLabel(group.features, true, summaryTarget, summaryParent);

    // The active entry can be gone after a delete or a reset. Its id is dropped before the rows
    // are made, so that no later scroll looks for a row that does not exist.
    const QList<PCBDrillToolEntry> entries = PCBDrillToolAssignmentService::entries(pcb, pageSide);
    if (!activeDrillToolEntryId.isEmpty() &&
        std::none_of(entries.begin(), entries.end(), [this](const PCBDrillToolEntry& entry) {
            return entry.entryId == activeDrillToolEntryId;
        }))
        activeDrillToolEntryId.clear();

    for (const PCBDrillToolEntry& entry : entries) {
        auto* row = new QFrame(parent);
        row->setObjectName(QStringLiteral("drillToolEntry"));
        row->setProperty("entryId", entry.entryId);
        row->setProperty("toolId", entry.toolId);
        row->setProperty("active", entry.entryId == activeDrillToolEntryId);
        // The row carries the id under two names: "entryId" is on the row frame alone and is what
        // the scrolling searches for, while "drillToolEntryId" is shared with the child widgets
        // for the event filter.
        row->setProperty("drillToolEntryId", entry.entryId);
        row->installEventFilter(this);
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setSizeConstraint(QLayout::SetMinimumSize);
        rowLayout->setContentsMargins(8, 8, 8, 8);
        rowLayout->setSpacing(4);

        CutterCmbWgt* selector = createToolSelector(entry.toolId, row);
        if (entry.toolId.isEmpty()) {
            const QList<Tool> choices = emptyDrillEntryChoices();
            selector->setToolGroup(choices.first(), choices);
            // Index 0 is "None", so the selector shows an entry without a tool as such. This runs
            // before sigCutterChanged is connected and therefore does not count as an edit.
            selector->setCurIndex(0);
        }
        selector->setMinimumHeight(selector->minimumSizeHint().height());
        selector->setIsShowDelBtn(true);
        // A read-only part is written back as it was read.
        selector->setEnabled(!pcb.bReadOnly);

        // canRemove fills in the reason when it refuses, and the disabled button shows it as its
        // tooltip.
        QString reason;
        const bool removable =
            PCBDrillToolAssignmentService::canRemove(pcb, pageSide, entry.entryId, &reason);
        // The button is looked up by object name inside the selector. As its child it is also
        // disabled with the selector on a read-only part, whatever canRemove answers.
        if (auto* remove = selector->findChild<QPushButton*>(QStringLiteral("btnImgDel"))) {
            remove->setEnabled(removable);
            remove->setToolTip(removable ? drillToolsText("Delete tool") : reason);
            remove->setStyleSheet(
                QStringLiteral("QPushButton:disabled { image: "
                               "url(:/images/ObjectImage/Knife_btnClearWdg_disable.svg); }"));
        }
        rowLayout->addWidget(selector);
        tagDrillEntryWidgets(selector, entry.entryId, this);

        // The handlers run long after this loop, when `entry` and its list are gone, so they
        // capture a copy of the id.
        const QString entryId = entry.entryId;
        connect(selector, &CutterCmbWgt::sigCutterChanged, this,
                [this, entryId](const Tool& tool) { replaceDrillTool(entryId, tool); });
        connect(selector, &CutterCmbWgt::sigDelete, this,
                [this, entryId]() { deleteDrillTool(entryId); });

        // An entry may serve several groups of this side, and their holes are joined into one
        // summary: groups of 12 and 5 holes give a single label for 17. An entry without holes
        // gets no label.
        QList<PCBDrillFeatureInfo> features;
        for (const PCBDrillGroupInfo& group : pcb.drillGroups)
            if (group.executionSide == pageSide && entry.groupKeys.contains(group.groupKey))
                features += group.features;
        if (!features.isEmpty())
            addDrillHoleSummaryLabel(features, false, rowLayout, row);

        // Tagged again because the summary label did not exist when the selector was tagged.
        tagDrillEntryWidgets(row, entry.entryId, this);
        layout->addWidget(row);
    }
}

void PCBStrategyWidget::replaceDrillTool(const QString& entryId, const Tool& tool)
{
    // While the page is being rebuilt, a selector change comes from the rebuild and not from the
    // user.
    if (refreshing)
        return;
    // The entry is made active before the edit, because finishDrillToolEdit scrolls to whichever
    // entry is active.
    setActiveDrillToolEntry(entryId);
    QString message;
    const bool ok = PCBDrillToolAssignmentService::replaceTool(record.info(), pageSide, entryId,
                                                               tool.getId(), &message, scenePort);
    finishDrillToolEdit(ok, message, true);
}

void PCBStrategyWidget::deleteDrillTool(const QString& entryId)
{
    if (refreshing)
        return;
    setActiveDrillToolEntry(entryId);
    ProjectInfo& project = record.info();
    QString reason;
    // Asked again although the button is disabled for entries that cannot be removed: the project
    // may have changed since the row was built. The refusal is shown before any question is put.
    if (!PCBDrillToolAssignmentService::canRemove(project.SchemeInfoPCB, pageSide, entryId,
                                                  &reason)) {
        finishDrillToolEdit(false, reason, false);
        return;
    }
    const int answer = MyMessageBox::question(
        this, drillToolsText("Delete drill tool"),
        drillToolsText("Delete this tool? Its holes will be reassigned to the remaining tools. "
                       "Holes without a suitable tool will be marked unassigned."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Any answer but Yes leaves before removeTool has run, with no refresh and no change mark.
    if (answer != QMessageBox::Yes)
        return;
    const bool removed =
        PCBDrillToolAssignmentService::removeTool(project, pageSide, entryId, &reason, scenePort);
    finishDrillToolEdit(removed, reason, false);
}

void PCBStrategyWidget::addDrillTool()
{
    if (refreshing)
        return;
    ProjectInfo& project = record.info();
    QString message;
    const bool added =
        PCBDrillToolAssignmentService::addEmptyTool(project, pageSide, &message, scenePort);
    if (added) {
        // addEmptyTool reports only success, so the id is read back from a fresh list. This relies
        // on the service listing the new entry last.
        const QList<PCBDrillToolEntry> entries =
            PCBDrillToolAssignmentService::entries(project.SchemeInfoPCB, pageSide);
        if (!entries.isEmpty())
            activeDrillToolEntryId = entries.last().entryId;
    }
    finishDrillToolEdit(added, message, true);
}

void PCBStrategyWidget::resetDrillTools()
{
    ProjectInfo& project = record.info();
    // Checked before the question, so the user is not asked to confirm a reset that cannot happen.
    if (refreshing || project.SchemeInfoPCB.bReadOnly)
        return;
    const int answer = MyMessageBox::question(
        this, drillToolsText("Reset drill tools"),
        drillToolsText("Restore the system-recommended tools for ordinary holes on this side? "
                       "Manual tool changes will be cleared. Dowel Pins will keep their "
                       "settings."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    PCBDrillToolAssignmentService::resetTools(project, pageSide, scenePort);
    // resetTools gives no result to pass on, so the reset counts as a change even if the tools
    // were already the recommended ones.
    finishDrillToolEdit(true, QString(), false);
}

// The common end of the edits above: show the message, rebuild the page, and only for a real
// change mark the record and tell the listeners. A message is shown whether or not the edit
// succeeded.
void PCBStrategyWidget::finishDrillToolEdit(bool changed, const QString& message,
                                            bool scrollToActive)
{
    if (!message.isEmpty())
        MyMessageBox::information(this, drillToolsText("Drill tools"), message, QMessageBox::Ok,
                                  QMessageBox::NoButton);
    // Runs after a failed edit too: the selector may already show the refused tool, and the
    // rebuild brings back what the project holds.
    refreshFromProject();
    if (!changed)
        return;
    record.markChanged();
    emit sigStrategyChanged();
    if (!drillPage || !scrollToActive)
        return;
    // The rows settle over a few layout passes after the rebuild; later
    // steps catch a scroll area that grew in between.
    const QString entryId = activeDrillToolEntryId;
    // Each shot looks the row up again by id, so rows replaced in the meantime do no harm. With
    // `this` as context object, Qt drops pending shots when the page is destroyed.
    for (const int delay : {0, 100, 300})
        QTimer::singleShot(delay, this,
                           [this, entryId]() { scrollDrillToolsToEntry(this, entryId); });
}
