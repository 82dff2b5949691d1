// A cutter duplicated in the tool library, by hand from the program's
// project menu: the copy is a cutter of its own, with its own name and the
// first free tool number above its source's, not a twin that a tool
// change could load in its place.
#include "tests/app/window/FirstJobRoad.h"

#include "app/window/MainWindowForm.h"

#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

using testwait::pumpUntil;

class PcbToolDefaults : public FirstJobRoad
{
protected:
    void SetUp() override
    {
        FirstJobRoad::SetUp();
        // The user's cutters: T3, and T4 beside it.
        library->cutter(false, {"mine3", "", "My drill", 3, 1, 3.0, 3.0});
        library->cutter(false, {"mine4", "", "My mill", 4, 1, 4.0, 4.0});
        library->release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }

    static bool clickRow(QAbstractItemView* view, const QModelIndex& index)
    {
        if (!view || !index.isValid())
            return false;
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(index).center());
        return view->currentIndex().row() == index.row();
    }
    static QStringList rows(const QTableWidget* table)
    {
        QStringList shown;
        for (int row = 0; row < table->rowCount(); ++row)
            shown << table->item(row, 0)->text() + " T" + table->item(row, 1)->text();
        return shown;
    }
};

} // namespace

TEST_F(PcbToolDefaults, DuplicateTakesItsOwnNameAndTheNextFreeNumber)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    QStringList before;
    QStringList after;
    QString shot;
    script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        auto* tree = dialog.findChild<QTreeWidget*>();
        auto* tools = dialog.findChild<QTableWidget*>(QStringLiteral("tableWidget_tool"));
        if (!tree || !tools || tree->topLevelItemCount() < 2 ||
            !pumpUntil("the library shown", [&] { return byhand::onScreen(tree); }))
            return 0;
        // The user's root, then its first cutter, then Duplicate.
        QTreeWidgetItem* mine = tree->topLevelItem(1);
        if (!clickRow(tree, tree->model()->index(tree->indexOfTopLevelItem(mine), 0)) ||
            !pumpUntil("the user's cutters", [&] { return tools->rowCount() == 2; }))
            return 0;
        before = rows(tools);
        if (!clickRow(tools, tools->model()->index(0, 0)) ||
            !byhand::click(&dialog, QStringLiteral("btnBrdrDuplicateTool")))
            return 0;
        after = rows(tools);
        shot = byhand::saveGrab(&dialog, QStringLiteral("cutter-duplicated"));
        dialog.close();
        return 0;
    });
    QPushButton* projectMenu = window->form()->btnProjectMenu;
    QTimer::singleShot(0, [&] {
        QMenu* menu = projectMenu->menu();
        if (!pumpUntil("the menu open", [&] { return menu->isVisible(); }))
            return;
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String("Tool Lib"))
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(action).center());
    });
    ASSERT_TRUE(byhand::click(projectMenu));
    ASSERT_TRUE(pumpUntil("the library closed", [&] { return !after.isEmpty(); }))
        << before.join(", ").toStdString();
    EXPECT_EQ(before, (QStringList{"My drill T3", "My mill T4"}));
    // T4 is taken: the copy is T5.
    EXPECT_EQ(after, (QStringList{"My drill T3", "My mill T4", "My drill (copy) T5"}));
    EXPECT_FALSE(shot.isEmpty());
}
