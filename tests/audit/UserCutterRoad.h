#pragma once
// A cutter the user adds as a user adds one: in the cutter library opened
// from the project menu, a shipped cutter's row Copied, Pasted into Custom
// Tools, and the pasted row Edited with the copy's name and the sizes that
// differ typed in the library's editor. The guided roads then take it like
// any shipped cutter.

#include "tests/audit/AuditRoads.h"

#include <QApplication>
#include <QTableWidget>
#include <QTreeWidget>

#include <string>
#include <utility>
#include <vector>

namespace auditroad {

// The shipped cutter copied, the group of the library's tree it stands in,
// the copy's name and the editor's fields typed on the copy (by the
// editor's object names: "lineEdit_fluter_length", "lineEdit_tip_diameter").
struct CutterCopy
{
    QString group;
    QString source;
    QString copy;
    std::vector<std::pair<QString, QString>> typed;
};

class UserCutterRoad : public GuidedRoad
{
protected:
    static QTreeWidgetItem* treeItemNamed(QTreeWidgetItem* under, const QString& name)
    {
        for (int i = 0; i < under->childCount(); ++i) {
            QTreeWidgetItem* child = under->child(i);
            if (child->text(0) == name)
                return child;
            if (QTreeWidgetItem* found = treeItemNamed(child, name))
                return found;
        }
        return nullptr;
    }

    // In the cutter library: the shipped cutter's row under its group,
    // Copy, the Custom Tools root, Paste, then Edit on the pasted row with
    // the copy's name and its fields typed in the editor.
    testing::AssertionResult copyIntoCustomTools(const CutterCopy& c)
    {
        std::string stoppedAt;
        bool closed = false;
        // The first step that failed: the library's own steps after the
        // editor's would otherwise hide it.
        const auto stop = [&](const char* step) {
            if (stoppedAt.empty())
                stoppedAt = step;
            return 0;
        };
        const auto editByHand = [&](QDialog& editor, const ModalSeam::BoxRecord&) {
            editor.show();
            QWidget* name = editor.findChild<QWidget*>(QStringLiteral("lineEdit"));
            if (!name ||
                !testwait::pumpUntil("the editor shown", [&] { return byhand::onScreen(name); }))
                return stop("the editor");
            // Active, as a user's editor is when they type into it: the
            // editor takes an entry from the input that holds the focus.
            editor.activateWindow();
            if (!testwait::pumpUntil("the editor active",
                                     [&] { return QApplication::activeWindow() == &editor; }))
                return stop("the editor's focus");
            if (!byhand::type(name, c.copy))
                return stop("typing the name");
            for (const auto& [field, text] : c.typed) {
                QWidget* input = editor.findChild<QWidget*>(field);
                if (!input || !byhand::scrollTo(input) || !byhand::type(input, text))
                    return stop("typing a size");
            }
            byhand::saveGrab(&editor, QStringLiteral("user-cutter-edited"));
            if (!byhand::click(&editor, QStringLiteral("pushButton_ok")))
                return stop("the editor's OK");
            return editor.result();
        };
        script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
            roadsteps::LibraryBox libraryBox;
            if (!roadsteps::showLibrary(dialog, libraryBox))
                return stop("the library");
            QTreeWidget* tree = libraryBox.tree;
            QTableWidget* tools = libraryBox.tools;
            QTreeWidgetItem* group = treeItemNamed(tree->topLevelItem(0), c.group);
            if (!group || !roadsteps::pickItem(tree, group))
                return stop("the cutter's group");
            if (!testwait::pumpUntil("the group's cutters",
                                     [&] { return roadsteps::rowNamed(tools, c.source) >= 0; }) ||
                !roadsteps::pickRow(
                    tools, tools->model()->index(roadsteps::rowNamed(tools, c.source), 0)) ||
                !byhand::click(&dialog, QStringLiteral("btnBrdrCopyTool")))
                return stop("Copy");
            QTreeWidgetItem* mine = tree->topLevelItem(1);
            if (!roadsteps::pickItem(tree, mine) || !testwait::pumpUntil("Paste enabled", [&] {
                    QWidget* paste = byhand::find(&dialog, QStringLiteral("btnBrdrPasteTool"));
                    return paste && paste->isEnabled();
                }))
                return stop("the Custom Tools root");
            const int before = tools->rowCount();
            if (!byhand::click(&dialog, QStringLiteral("btnBrdrPasteTool")) ||
                tools->rowCount() != before + 1)
                return stop("Paste");
            if (!roadsteps::pickRow(tools, tools->model()->index(tools->rowCount() - 1, 0)))
                return stop("the pasted row");
            script.act(editByHand);
            if (!byhand::click(&dialog, QStringLiteral("btnBrdrEditTool")) ||
                roadsteps::rowNamed(tools, c.copy) < 0)
                return stop("Edit");
            byhand::saveGrab(&dialog, QStringLiteral("user-cutter-in-custom-tools"));
            dialog.close();
            closed = true;
            return 0;
        });
        if (auto opened = roadsteps::chooseInProjectMenu(*window, QStringLiteral("Tool Lib"));
            !opened)
            return opened;
        if (auto ended = testwait::pumpUntil("the library closed",
                                             [&] { return closed || !stoppedAt.empty(); });
            !ended)
            return ended;
        if (!stoppedAt.empty())
            return testing::AssertionFailure() << "the library stopped at " << stoppedAt;
        return testing::AssertionSuccess();
    }
};

} // namespace auditroad
