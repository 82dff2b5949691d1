// A cutter deleted from the library while an operation cuts with it, by
// hand in the program's window: the pocket is calculated with the user's
// "Mine 6"; in the cutter library (the project menu's "Tool Lib") Delete
// on that cutter asks, naming the pocket. No keeps everything; Yes deletes
// it, and the pocket's card shows no finished toolpath for a cutter that
// is gone: it says which cutter was deleted, and its list offers the
// group's other cutter, which a click takes.
#include "tests/app/window/FirstJobRoad.h"

#include "ui/operations/KnifePathControl.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTableWidget>
#include <QTreeWidget>

#include <string>

namespace {

using testwait::pumpUntil;

QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

class DeleteCutterInUse : public FirstJobRoad
{
protected:
    void SetUp() override
    {
        FirstJobRoad::SetUp();
        // The user's group of two 6 mm mills, each with data for the stock.
        library->group(false, "mine", "My mills");
        library->cutter(false, {"mine6", "mine", "Mine 6", 5, 1, 6.0, 6.0});
        library->cutter(false, {"mine6b", "mine", "Mine 6 long", 6, 1, 6.0, 6.0});
        library->data(false, {"mine6-a1", "a1", "mine6"});
        library->data(false, {"mine6b-a1", "a1", "mine6b"});
        library->release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }

    // In the library from the project menu: the user's group, the cutter's
    // row and Delete, answered `answer`; the library closed after.
    testing::AssertionResult deleteInLibrary(const QString& name, int answer)
    {
        std::string stoppedAt;
        bool closed = false;
        script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
            dialog.show();
            const auto stop = [&](const char* step) {
                stoppedAt = step;
                dialog.close();
                closed = true;
                return 0;
            };
            auto* tree = dialog.findChild<QTreeWidget*>();
            auto* tools = dialog.findChild<QTableWidget*>(QStringLiteral("tableWidget_tool"));
            if (!tree || !tools || tree->topLevelItemCount() < 2 ||
                !pumpUntil("the library shown", [&] { return byhand::onScreen(tree); }))
                return stop("the library");
            QTreeWidgetItem* mine = nullptr;
            for (int i = 0; i < tree->topLevelItem(1)->childCount(); ++i)
                if (tree->topLevelItem(1)->child(i)->text(0) == QLatin1String("My mills"))
                    mine = tree->topLevelItem(1)->child(i);
            if (!mine)
                return stop("the user's group");
            tree->scrollToItem(mine);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              tree->visualItemRect(mine).center());
            int row = -1;
            if (!pumpUntil("the group's cutters", [&] {
                    for (int r = 0; r < tools->rowCount(); ++r)
                        if (tools->item(r, 0) && tools->item(r, 0)->text() == name)
                            row = r;
                    return row >= 0;
                }))
                return stop("the cutter's row");
            roadsteps::clickRow(*tools, tools->model()->index(row, 0));
            script.answer(answer);
            if (!byhand::click(&dialog, QStringLiteral("btnBrdrDeleteTool")))
                return stop("Delete");
            byhand::saveGrab(&dialog, QStringLiteral("cutter-in-use-deleted"));
            dialog.close();
            closed = true;
            return 0;
        });
        if (auto chosen = chooseInProjectMenu(QStringLiteral("Tool Lib")); !chosen)
            return chosen;
        if (!pumpUntil("the library closed", [&] { return closed; }))
            return testing::AssertionFailure() << "the library stayed open";
        if (!stoppedAt.empty())
            return testing::AssertionFailure() << "stopped at " << stoppedAt;
        return testing::AssertionSuccess();
    }
};

TEST_F(DeleteCutterInUse, AsksNamingTheOperationThenTheCardTakesAnotherCutter)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    ASSERT_TRUE(projectWithRectangle(design, drawing, false));
    // The stock of the library's material, and a 6 mm collet (as the card
    // roads arrange them: a new project takes both from catalogs the
    // sandbox does not hold).
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    project.stStockInfo.materialobj.materialId = "a1";
    if (!project.vecClamDiameter.contains(3))
        project.vecClamDiameter.append(3);
    if (!project.lstClamDiameter.contains(6.0))
        project.lstClamDiameter.append(6.0);

    BasePathWgt* panel = nullptr;
    Paths* pocket = nullptr;
    ASSERT_TRUE(openOperation(design, QStringLiteral("2D Pocket"), panel, pocket));
    ASSERT_TRUE(chooseCutter(*panel, QStringLiteral("Mine 6")));
    ASSERT_TRUE(byhand::scrollTo(roadsteps::shownNamed(panel, QStringLiteral("btnMainCalculate"))));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(pumpUntil("the toolpath", [&] {
        return pocket->getPathState() != PathState::None || !script.boxes.empty();
    }));
    ASSERT_TRUE(script.boxes.empty()) << roadsteps::saidInBoxes(script);
    ASSERT_EQ(pocket->getPathState(), PathState::Success);
    window->activateWindow();
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnImgReturn")));
    auto* list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    KnifePathDragWdg* card = nullptr;
    ASSERT_TRUE(pumpUntil("the pocket's card", [&] {
        card = list->cardOf(pocket->getId());
        return card && byhand::onScreen(card);
    }));
    auto* generate = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
    ASSERT_NE(generate, nullptr);
    const QImage tick = iconImage(QIcon(QStringLiteral(":/images/ToolPath/PathStateSuccess.svg")));
    ASSERT_EQ(iconImage(generate->icon()), tick);

    // Delete asks, naming the pocket; No keeps the cutter and the pocket.
    ASSERT_TRUE(deleteInLibrary(QStringLiteral("Mine 6"), QMessageBox::No));
    ASSERT_EQ(script.boxes.size(), 2u)
        << roadsteps::saidInBoxes(script); // the library, the question
    const QString asked = script.boxes[1].text;
    EXPECT_TRUE(asked.contains(QStringLiteral("\"Mine 6\""))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(pocket->getPathName())) << asked.toStdString();
    Tool kept;
    EXPECT_TRUE(CutterLibraryStore::instance().getCutterFromSql(QStringLiteral("mine6"), kept));
    EXPECT_EQ(pocket->getTools().value(0)->getId(), QStringLiteral("mine6"));
    EXPECT_EQ(pocket->getPathState(), PathState::Success);
    script.boxes.clear();

    // Yes deletes: no tick for a cutter that is gone, the card says so and
    // offers the group's other mill.
    ASSERT_TRUE(deleteInLibrary(QStringLiteral("Mine 6"), QMessageBox::Yes));
    Tool gone;
    EXPECT_FALSE(CutterLibraryStore::instance().getCutterFromSql(QStringLiteral("mine6"), gone));
    card = list->cardOf(pocket->getId());
    ASSERT_NE(card, nullptr);
    generate = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
    ASSERT_NE(generate, nullptr);
    EXPECT_NE(pocket->getPathState(), PathState::Success);
    EXPECT_NE(iconImage(generate->icon()), tick);
    EXPECT_TRUE(generate->toolTip().contains(QStringLiteral("\"Mine 6\" was deleted")))
        << generate->toolTip().toStdString();
    auto* cutters = card->findChild<QListWidget*>(QStringLiteral("lwCutterList"));
    ASSERT_NE(cutters, nullptr);
    ASSERT_EQ(cutters->count(), 1);
    auto* selector = qobject_cast<CutterCmbWgt*>(cutters->itemWidget(cutters->item(0)));
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(pumpUntil("the card shown", [&] { return byhand::onScreen(selector); }));
    EXPECT_EQ(selector->currentText(), QStringLiteral("\"Mine 6\" deleted: choose a cutter"));
    ASSERT_NE(selector->findText(QStringLiteral("Mine 6 long")), -1);
    EXPECT_EQ(selector->findText(QStringLiteral("Mine 6")), -1);
    const QString shot = byhand::saveGrab(window, QStringLiteral("card-cutter-deleted"));
    EXPECT_FALSE(shot.isEmpty());

    // A click on the note opens the list (the note is the box's read-only
    // text, which takes no input of its own but opens the list), a click
    // on the row takes the other mill.
    QWidget* face = selector->childAt(selector->rect().center());
    ASSERT_NE(face, nullptr);
    QTest::mouseClick(face, Qt::LeftButton, Qt::NoModifier, face->rect().center());
    QAbstractItemView* popup = selector->view();
    ASSERT_TRUE(pumpUntil("the cutter list open", [&] { return byhand::onScreen(popup); }));
    const QModelIndex entry =
        popup->model()->index(selector->findText(QStringLiteral("Mine 6 long")), 0);
    ASSERT_TRUE(byhand::movePointer(popup->viewport(), popup->visualRect(entry).center()));
    ASSERT_TRUE(
        pumpUntil("the pointer on the row", [&] { return popup->currentIndex() == entry; }));
    roadsteps::clickRow(*popup, entry);
    ASSERT_TRUE(pumpUntil("the other mill taken", [&] {
        return pocket->getTools().size() == 1 &&
               pocket->getTools().first()->getId() == QStringLiteral("mine6b");
    })) << roadsteps::saidInBoxes(script);
    EXPECT_EQ(selector->currentText(), QStringLiteral("Mine 6 long"));
    EXPECT_FALSE(generate->toolTip().contains(QStringLiteral("deleted")))
        << generate->toolTip().toStdString();
}

} // namespace
