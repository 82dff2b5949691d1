/*
 * Builds the group items of the check tree and later reads their checks back by position. A child
 * is made even for a null path, so child j always stands for entry j of its list, and the reading
 * relies on that and on groups being added in key order. Building may append to the caller's list
 * of checked toolpaths, while reading back returns a new list.
 */
#include "ui/operations/export/ExportPathTree.h"

#include "model/CutterChoice.h"
#include "model/OperationVerdict.h"
#include "model/Paths.h"

#include <QCoreApplication>
#include <QIcon>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

QIcon pathStateIcon(PathState state)
{
    switch (state) {
    case PathState::Success:
        return QIcon(":/images/ToolPath/PathStateSuccess.svg");
    case PathState::Failed:
        return QIcon(":/images/ToolPath/PathStateFail.svg");
    case PathState::Stale:
        return QIcon(":/images/ToolPath/PathStateStale.svg");
    default:
        return QIcon(":/images/ToolPath/PathStateNone.svg");
    }
}

} // namespace

QString plainToolTip(const QString& text)
{
    // A tool tip that looks like markup would be rendered as such.
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaping alone would show the entities themselves; the wrapper makes the tip rich text,
    // which turns them back into the characters of the name.
    return QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped());
}

// Free functions have no tr(), so the dialog's translation context is named by hand.
QString surfaceGroupText(int key)
{
    switch (key) {
    case 0:
        return QCoreApplication::translate("ExportPathsWidget", "Stock Surface Top");
    case 1:
        return QCoreApplication::translate("ExportPathsWidget", "Stock Surface Bottom");
    case 2:
        return QCoreApplication::translate("ExportPathsWidget", "Stock Surface Front");
    case 3:
        return QCoreApplication::translate("ExportPathsWidget", "Stock Surface Back");
    default:
        return QString();
    }
}

bool isCheckableTreeItem(const QTreeWidgetItem* item)
{
    return item && (item->flags() & Qt::ItemIsEnabled) && (item->flags() & Qt::ItemIsUserCheckable);
}

QTreeWidgetItem* makeSurfaceGroupItem(int key, const QList<Paths*>& paths, bool selectAll,
                                      QList<Paths*>& checked)
{
    auto* group = new QTreeWidgetItem;
    group->setText(0, surfaceGroupText(key));
    group->setIcon(0, QIcon());
    // The group starts without a usable check box and gets one at the end only if some child can
    // be checked. With auto-tristate off, Qt does not derive its state from the children; the
    // dialog does that in syncParentCheckState.
    group->setFlags(group->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate));
    group->setCheckState(0, Qt::Unchecked);

    bool anyCheckable = false;
    for (int j = 0; j < paths.size(); ++j) {
        Paths* path = paths[j];
        auto* child = new QTreeWidgetItem(group);
        // Tree items show plain text: names from project files stay text.
        const QString text =
            QStringLiteral("#%1 %2").arg(j + 1).arg(path ? path->getPathName() : QString());
        child->setText(0, text);
        child->setToolTip(0, plainToolTip(text));
        // An operation left without a cutter has no program to offer, even
        // when an older project marked it computed.
        const bool noCutter = path && lacksCutter(*path);
        // A null path or one without a cutter counts as None here, so it ends in the disabled
        // branch below whatever state it stores.
        const PathState state = path && !noCutter ? path->getPathState() : PathState::None;
        child->setIcon(0, pathStateIcon(state));
        // Made, but with the tool in the part: offered, never shown as a
        // success (the export asks before it writes it).
        // Named material left standing is no success either: the card's
        // own verdict, said the same way.
        const VerdictShown shown = path && !noCutter ? verdictShown(*path) : VerdictShown::NotMade;
        // Only the icon and the tip change. The state stays as it is, so a Success toolpath with
        // such a verdict can still be checked.
        if (shown == VerdictShown::Red || shown == VerdictShown::Named) {
            child->setIcon(0, QIcon(":/images/ToolPath/PathStateCollision.svg"));
            child->setToolTip(0, plainToolTip(text + "\n" + verdictSentence(*path)));
        }
        // Stale: left out of the job until generated again, and why.
        if (path && state == PathState::Stale)
            child->setToolTip(0, plainToolTip(text + "\n" + path->getStaleReason()));
        if (noCutter)
            child->setToolTip(
                0, plainToolTip(text + "\n" +
                                QCoreApplication::translate(
                                    "ExportPathsWidget",
                                    "No cutter is chosen for this operation: it has no program.")));
        if (path && state == PathState::Success) {
            child->setFlags((child->flags() | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable) &
                            ~Qt::ItemIsAutoTristate);
            anyCheckable = true;
            // A toolpath already in the list is shown checked and not appended again, so a rebuild
            // adds no duplicates.
            bool on = checked.contains(path);
            if (selectAll && !on) {
                checked.append(path);
                on = true;
            }
            child->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        } else {
            child->setCheckState(0, Qt::Unchecked);
            child->setFlags(child->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
        }
    }
    if (anyCheckable)
        group->setFlags(group->flags() | Qt::ItemIsUserCheckable);
    return group;
}

QList<Paths*> checkedPathsOfTree(const QTreeWidget& tree, const QMap<int, QList<Paths*>>& groups)
{
    QList<Paths*> result;
    const QList<int> keys = groups.keys();
    // With faces 0 and 2 in the map, top-level item 1 reads the list of key 2. Both loops stop at
    // the shorter side, so a tree and a map of different sizes never index out of range.
    for (int i = 0; i < tree.topLevelItemCount() && i < keys.size(); ++i) {
        const QTreeWidgetItem* group = tree.topLevelItem(i);
        const QList<Paths*>& paths = groups[keys[i]];
        for (int j = 0; j < group->childCount() && j < paths.size(); ++j) {
            const QTreeWidgetItem* child = group->child(j);
            if (isCheckableTreeItem(child) && child->checkState(0) == Qt::Checked && paths[j])
                result.append(paths[j]);
        }
    }
    return result;
}
