// A cutter duplicated in the tool library, by hand from the program's
// project menu: the copy is a cutter of its own, with its own name and the
// first free tool number above its source's, not a twin that a tool
// change could load in its place.
#include "tests/app/window/FirstJobRoad.h"

#include "app/window/MainWindowForm.h"
#include "widgets/ExpandableListWidget.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTreeWidget>

#include <string>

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
        roadsteps::LibraryBox libraryBox;
        if (!roadsteps::showLibrary(dialog, libraryBox))
            return 0;
        QTreeWidget* tree = libraryBox.tree;
        QTableWidget* tools = libraryBox.tools;
        // The user's root, then its first cutter, then Duplicate.
        QTreeWidgetItem* mine = tree->topLevelItem(1);
        if (!roadsteps::pickRow(tree, tree->model()->index(tree->indexOfTopLevelItem(mine), 0)) ||
            !pumpUntil("the user's cutters", [&] { return tools->rowCount() == 2; }))
            return 0;
        before = rows(tools);
        if (!roadsteps::pickRow(tools, tools->model()->index(0, 0)) ||
            !byhand::click(&dialog, QStringLiteral("btnBrdrDuplicateTool")))
            return 0;
        after = rows(tools);
        shot = byhand::saveGrab(&dialog, QStringLiteral("cutter-duplicated"));
        dialog.close();
        return 0;
    });
    ASSERT_TRUE(chooseInProjectMenu(QStringLiteral("Tool Lib")));
    ASSERT_TRUE(pumpUntil("the library closed", [&] { return !after.isEmpty(); }))
        << before.join(", ").toStdString();
    EXPECT_EQ(before, (QStringList{"My drill T3", "My mill T4"}));
    // T4 is taken: the copy is T5.
    EXPECT_EQ(after, (QStringList{"My drill T3", "My mill T4", "My drill (copy) T5"}));
    EXPECT_FALSE(shot.isEmpty());
}

// A cutter made with Add Tool, by hand: the user names it, enables the
// material's cutting data and keeps what the editor offers. The cutter
// cuts at the editor's feed, not at 0.
TEST_F(PcbToolDefaults, ANewCutterOffersAFeedAboveZero)
{
    // The fixture's aluminium in a category, as a library file has it.
    library->run(QStringLiteral("INSERT INTO t_MaterialCategory (materialCategoryID, "
                                "materialCategoryName, metalDuty) VALUES ('c', 'Metal', 1)"),
                 {});
    library->release();
    ASSERT_TRUE(showProgramWindow(1280, 900));
    QString shot;
    bool added = false;
    bool closed = false;
    std::string stoppedAt;
    const auto stop = [&](const char* step) {
        stoppedAt = step;
        return 0;
    };
    // The editor, opened by Add Tool inside the library.
    const auto editByHand = [&](QDialog& editor, const ModalSeam::BoxRecord&) {
        editor.show();
        auto* materials = editor.findChild<QListWidget*>(QStringLiteral("listWidget"));
        QWidget* name = editor.findChild<QWidget*>(QStringLiteral("lineEdit"));
        if (!materials || !name ||
            !pumpUntil("the editor shown", [&] { return byhand::onScreen(name); }))
            return stop("the editor");
        byhand::type(name, QStringLiteral("Board drill"));
        // The cutting data sits on the second tab.
        if (!byhand::click(&editor, QStringLiteral("Tool Machining Parameters")) ||
            !pumpUntil("the materials shown", [&] { return byhand::onScreen(materials); }))
            return stop("the cutting-data tab");
        // The material's category opens on a click, then the material.
        const auto rowNamed = [&](const QString& text) -> QListWidgetItem* {
            for (int row = 0; row < materials->count(); ++row)
                if (materials->item(row)->text() == text ||
                    materials->item(row)->data(ExpandableListWidget::NameRole).toString() == text)
                    return materials->item(row);
            return nullptr;
        };
        if (!rowNamed(QStringLiteral("Aluminium")) && materials->count() > 0)
            roadsteps::pickRow(materials, materials->model()->index(0, 0));
        QListWidgetItem* aluminium = rowNamed(QStringLiteral("Aluminium"));
        if (!aluminium ||
            !roadsteps::pickRow(materials, materials->model()->index(materials->row(aluminium), 0)))
            return stop("the material row");
        if (!byhand::clickMark(byhand::find(&editor, QStringLiteral("checkBoxEnable"))) ||
            !byhand::click(&editor, QStringLiteral("pushButtonApply")))
            return stop("Enable and Apply");
        shot = byhand::saveGrab(&editor, QStringLiteral("new-cutter"));
        byhand::click(&editor, QStringLiteral("pushButton_ok"));
        return editor.result();
    };
    script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        roadsteps::LibraryBox libraryBox;
        if (!roadsteps::showLibrary(dialog, libraryBox))
            return stop("the library");
        QTreeWidget* tree = libraryBox.tree;
        QTableWidget* tools = libraryBox.tools;
        QTreeWidgetItem* mine = tree->topLevelItem(1);
        if (!roadsteps::pickRow(tree, tree->model()->index(tree->indexOfTopLevelItem(mine), 0)))
            return stop("the user's root");
        const int before = tools->rowCount();
        script.act(editByHand);
        byhand::click(&dialog, QStringLiteral("btnBrdrAddTool"));
        added = tools->rowCount() == before + 1;
        dialog.close();
        closed = true;
        return 0;
    });
    ASSERT_TRUE(chooseInProjectMenu(QStringLiteral("Tool Lib")));
    ASSERT_TRUE(pumpUntil("the library closed", [&] { return closed || !stoppedAt.empty(); }));
    ASSERT_TRUE(stoppedAt.empty()) << "stopped at " << stoppedAt;
    ASSERT_TRUE(added);
    EXPECT_FALSE(shot.isEmpty());

    // What the library file holds for it.
    QSqlQuery stored(library->arrange());
    ASSERT_TRUE(stored.exec(QStringLiteral(
        "SELECT p.feedRate, p.plungeFeedRate, p.spindleSpeed, p.stepDown FROM "
        "t_CustomerCutterProperties p JOIN t_CustomCutterList c ON p.cutterID = c.cutterId "
        "WHERE c.cutterName = 'Board drill'")))
        << stored.lastError().text().toStdString();
    ASSERT_TRUE(stored.next()) << "no cutting data stored";
    EXPECT_EQ(stored.value(0).toInt(), 500);
    EXPECT_EQ(stored.value(1).toInt(), 200);
    EXPECT_EQ(stored.value(2).toInt(), 12000);
    EXPECT_GT(stored.value(3).toDouble(), 0.0);
    EXPECT_FALSE(stored.next());
    stored.finish();
    library->release();
}
