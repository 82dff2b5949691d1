#pragma once
// The changes of what a made toolpath stands on, each made by hand on the
// Design page's operation list as a user makes it (the work origin in the
// origin dialog, the stock's length on the set-up page, the picked object's
// X in the move panel), and Send to Machine read back: what the export
// dialog offers and what it says it leaves out. Dialogs are answered
// through the modal seam; each step returns an assertion result.

#include "project/ProjectManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "ui/objects/MoveDlg.h"
#include "ui/objects/SetCoordinateDlg.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/commands/CommandManager.h"

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

class Coordinates;

namespace basischange {

// The origin dialog from the list's origin button, the stock's centre
// chosen on it and taken with OK, until the system's origin changed.
inline testing::AssertionResult originAtCentre(ModalScript& script, QWidget* page,
                                               const Coordinates& system)
{
    script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
        EXPECT_NE(qobject_cast<SetCoordinateDlg*>(&dialog), nullptr);
        dialog.show();
        byhand::clickMark(byhand::find(&dialog, QStringLiteral("radioButton_center")));
        byhand::click(&dialog, QStringLiteral("btnOKChange"));
        const int result = dialog.result();
        dialog.hide();
        return result;
    });
    const int before = system.getOriginPoint();
    if (!byhand::click(page, QStringLiteral("btnImgCoordinateEdit")))
        return testing::AssertionFailure() << "no origin button";
    return testwait::pumpUntil("the new origin", [&] { return system.getOriginPoint() != before; });
}

// Back to the set-up page by the summary over the list, the stock's length
// typed 20 mm longer, Next back to the list.
inline testing::AssertionResult stockMadeLonger(QWidget* page)
{
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const double longer = stock.length + 20;
    if (!byhand::click(page, QStringLiteral("btnImgProInfoLabelsSetUp")))
        return testing::AssertionFailure() << "no way back to the set-up";
    QWidget* panel = nullptr;
    if (auto shown = testwait::pumpUntil("the set-up page",
                                         [&] {
                                             panel = roadsteps::shownNamed(
                                                 page, QStringLiteral("wgtCusProjectInfo"));
                                             return panel != nullptr;
                                         });
        !shown)
        return shown;
    if (!byhand::type(panel, QStringLiteral("dspbLength"), QString::number(longer)))
        return testing::AssertionFailure() << "the length cannot be typed";
    if (auto typed =
            testwait::pumpUntil("the stock longer", [&] { return stock.length == longer; });
        !typed)
        return typed;
    return byhand::click(page, QStringLiteral("Next"))
               ? testing::AssertionSuccess()
               : testing::AssertionFailure() << "no Next on the set-up page";
}

// The move panel from the left menu (the object to move already picked),
// its X typed `by` millimetres on with Return (and its Y `byY` on, when
// given, first), until the history holds the move. The history is cleared
// first, so the move is its one step.
inline testing::AssertionResult movedInPanel(QWidget* page, long by, long byY = 0)
{
    CommandManager& history = *CommandManager::instance();
    history.clearHistory();
    if (!byhand::click(page, QStringLiteral("MenuBtn_Move")))
        return testing::AssertionFailure() << "no move in the menu";
    auto* move = page->findChild<MoveDlg*>();
    if (auto shown = testwait::pumpUntil("the move panel", [&] { return byhand::onScreen(move); });
        !shown)
        return shown;
    auto* x =
        qobject_cast<UnitDoubleSpinBox*>(byhand::find(move, QStringLiteral("lineEdt_Move_X")));
    auto* y =
        qobject_cast<UnitDoubleSpinBox*>(byhand::find(move, QStringLiteral("lineEdt_Move_Y")));
    if (!x || !y)
        return testing::AssertionFailure() << "no X or Y field";
    if (by != 0 && byY != 0 &&
        !byhand::type(y, QString::number(std::lround(y->getValue()) + byY), Qt::Key_Tab))
        return testing::AssertionFailure() << "Y cannot be typed";
    UnitDoubleSpinBox* last = by != 0 ? x : y;
    if (!byhand::type(last, QString::number(std::lround(last->getValue()) + (by != 0 ? by : byY)),
                      Qt::Key_Return))
        return testing::AssertionFailure() << "the field cannot be typed";
    return testwait::pumpUntil("the move recorded", [&] { return !history.undoStack.empty(); });
}

// What Send to Machine's export dialog showed: each operation row, whether
// it could be ticked and its tip, and the note of what is left out.
struct Offered
{
    struct Row
    {
        QString name;
        bool offered = false;
        QString tip;
    };
    std::vector<Row> rows;
    QString leftOut;
};

// Send to Machine: the preview question answered "Send Anyway", the export
// dialog read and closed without sending.
inline testing::AssertionResult sendToMachine(ModalScript& script, QWidget* page, Offered& offered)
{
    const std::size_t before = script.boxes.size();
    script.act([](QDialog& box, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.text, "This project has not been previewed. Preview it?");
        return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
    });
    script.act([&offered](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("treeWidget_Paths"));
        auto* note = dialog.findChild<QLabel*>(QStringLiteral("labelLeftOut"));
        EXPECT_NE(tree, nullptr);
        EXPECT_NE(note, nullptr);
        for (int face = 0; tree && face < tree->topLevelItemCount(); ++face)
            for (int k = 0; k < tree->topLevelItem(face)->childCount(); ++k) {
                const QTreeWidgetItem* row = tree->topLevelItem(face)->child(k);
                offered.rows.push_back(
                    {row->text(0),
                     (row->flags() & Qt::ItemIsUserCheckable) && (row->flags() & Qt::ItemIsEnabled),
                     row->toolTip(0)});
            }
        if (note && byhand::onScreen(note))
            offered.leftOut = note->text();
        byhand::saveGrab(&dialog, QStringLiteral("stale-left-out"));
        dialog.hide();
        return static_cast<int>(QDialog::Rejected);
    });
    if (!byhand::click(page, QStringLiteral("btnTxtMainExportPath")))
        return testing::AssertionFailure() << "no Send to Machine";
    return testwait::pumpUntil("the export dialog answered",
                               [&] { return script.boxes.size() >= before + 2; });
}

} // namespace basischange
