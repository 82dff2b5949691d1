// A cutter deleted from the library while an operation cuts with it, by
// hand in the program's window: the pocket is calculated with the user's
// "Mine 6"; in the cutter library (the project menu's "Tool Lib") Delete
// on that cutter asks, naming the pocket. No keeps everything; Yes deletes
// it, and the pocket's card shows no finished toolpath for a cutter that
// is gone: it says which cutter was deleted, and its list offers the
// group's other cutter, which a click takes. Deleting the whole group
// asks the same, naming the cutter in use and the pocket.
#include "tests/app/window/FirstJobRoad.h"

#include "base/AppSettings.h"
#include "tests/app/window/BoxSteps.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>
#include <string>

namespace {

using testwait::pumpUntil;

QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

// The card's title as shown, and the prefix its cutter's project number
// gives ("" for a card at "None").
QString cardTitle(const KnifePathDragWdg& card)
{
    auto* title = card.findChild<QLineEdit*>(QStringLiteral("lineEdt_knifeWorkTitle"));
    return title ? title->text() : QStringLiteral("(no title)");
}

QString numberPrefix(const Paths& path)
{
    const Tool* cutter = path.getTools().value(0);
    if (!cutter || cutter->getToolName().isEmpty())
        return QString();
    return "[T" + QString::number(cutter->getToolNumber()) + "]";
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
        // A third, for a row whose cutter went while another row cuts on.
        library->cutter(false, {"mine4", "mine", "Mine 4", 7, 1, 4.0, 4.0});
        library->data(false, {"mine4-a1", "a1", "mine4"});
        library->release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }

    roadsteps::DesignPage design;

    KnifePathControl* list() const
    {
        return design.page
                   ? design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"))
                   : nullptr;
    }

    // The program's window with a new project's rectangle, pocketed with
    // `cutter` and calculated: the pocket and its card, shown with a tick
    // and the cutter's project number.
    testing::AssertionResult pocketCutWith(const QString& cutter, KnifePathDragWdg*& card,
                                           Paths*& pocket, const QString& second = QString())
    {
        if (!showProgramWindow(1280, 900))
            return testing::AssertionFailure() << "no window";
        Mesh* drawing = nullptr;
        if (auto made = projectWithRectangle(design, drawing, false); !made)
            return made;
        // The stock of the library's material, and a 6 mm collet.
        roadsteps::arrangeStockAndSixMillimetreCollet(QStringLiteral("a1"));

        BasePathWgt* panel = nullptr;
        if (auto opened = openOperation(design, QStringLiteral("2D Pocket"), panel, pocket);
            !opened)
            return opened;
        if (auto chosen = chooseCutter(*panel, cutter); !chosen)
            return chosen;
        if (!second.isEmpty())
            if (auto added = addCutterRow(*panel, second); !added)
                return added;
        // A pocket 2 mm deep: one with no depth cuts nothing, and fails.
        if (!byhand::type(panel, QStringLiteral("lineEditEndDepth"), QStringLiteral("2")))
            return testing::AssertionFailure() << "no End Depth to type";
        if (!byhand::scrollTo(roadsteps::shownNamed(panel, QStringLiteral("btnMainCalculate"))) ||
            !byhand::click(panel, QStringLiteral("btnMainCalculate")))
            return testing::AssertionFailure() << "no Calculate";
        if (!pumpUntil("the toolpath",
                       [&] {
                           return pocket->getPathState() != PathState::None ||
                                  !script.boxes.empty();
                       }) ||
            !script.boxes.empty() || pocket->getPathState() != PathState::Success)
            return testing::AssertionFailure() << "no toolpath: " << roadsteps::saidInBoxes(script);
        window->activateWindow();
        if (!byhand::click(design.page, QStringLiteral("btnImgReturn")) || !list())
            return testing::AssertionFailure() << "no operation list";
        if (!pumpUntil("the pocket's card", [&] {
                card = list()->cardOf(pocket->getId());
                return card && byhand::onScreen(card);
            }))
            return testing::AssertionFailure() << "no card";
        auto* generate = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
        const QImage tick =
            iconImage(QIcon(QStringLiteral(":/images/ToolPath/PathStateSuccess.svg")));
        if (!generate || iconImage(generate->icon()) != tick)
            return testing::AssertionFailure() << "no tick";
        // The user's cutter numbered 5 in the library is the project's first.
        const QString numbers =
            second.isEmpty() ? QStringLiteral("[T1]") : QStringLiteral("[T1,2]");
        if (numberPrefix(*pocket) != QStringLiteral("[T1]") ||
            !cardTitle(*card).startsWith(numbers + QStringLiteral("2D Pocket")))
            return testing::AssertionFailure() << "title " << cardTitle(*card).toStdString();
        return testing::AssertionSuccess();
    }

    // A second cutter row for the pocket's panel, `name` chosen in the
    // library by the panel's add button.
    testing::AssertionResult addCutterRow(BasePathWgt& panel, const QString& name)
    {
        script.act([name](QDialog& dialog, const ModalSeam::BoxRecord&) {
            return roadsteps::chooseInLibraryByHand(dialog, name);
        });
        const size_t boxes = script.boxes.size();
        QWidget* add = roadsteps::shownNamed(&panel, QStringLiteral("pushButton_AddTool"));
        if (!byhand::scrollTo(add) || !byhand::click(add))
            return testing::AssertionFailure() << "no add button";
        if (script.boxes.size() != boxes + 1)
            return testing::AssertionFailure() << "the library was not asked for";
        script.boxes.pop_back();
        return testing::AssertionSuccess();
    }

    // The entry `name` of a card row's list, by a click on the row's face
    // and one on the entry.
    testing::AssertionResult pickInList(CutterCmbWgt& selector, const QString& name)
    {
        QWidget* face = selector.childAt(selector.rect().center());
        if (!face)
            return testing::AssertionFailure() << "no face";
        QTest::mouseClick(face, Qt::LeftButton, Qt::NoModifier, face->rect().center());
        QAbstractItemView* popup = selector.view();
        if (!pumpUntil("the cutter list open", [&] { return byhand::onScreen(popup); }))
            return testing::AssertionFailure() << "the list stayed shut";
        const int at = selector.findText(name);
        if (at < 0)
            return testing::AssertionFailure() << "no entry " << name.toStdString();
        const QModelIndex entry = popup->model()->index(at, 0);
        if (!byhand::movePointer(popup->viewport(), popup->visualRect(entry).center()) ||
            !pumpUntil("the pointer on the row", [&] { return popup->currentIndex() == entry; }))
            return testing::AssertionFailure() << "the pointer missed the entry";
        roadsteps::clickRow(*popup, entry);
        return testing::AssertionSuccess();
    }

    // The pocket's card after its cutter `name` was deleted: its Generate
    // button's tip and its one selector say so, its title has no number;
    // `selector` is that selector.
    testing::AssertionResult cardSaysDeleted(const Paths& pocket, const QString& name,
                                             CutterCmbWgt*& selector)
    {
        KnifePathDragWdg* card = list() ? list()->cardOf(pocket.getId()) : nullptr;
        if (!card)
            return testing::AssertionFailure() << "no card";
        auto* generate = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
        if (!generate || !generate->toolTip().contains("\"" + name + "\" was deleted"))
            return testing::AssertionFailure()
                   << "tip " << (generate ? generate->toolTip().toStdString() : "none");
        auto* cutters = card->findChild<QListWidget*>(QStringLiteral("lwCutterList"));
        if (!cutters || cutters->count() != 1)
            return testing::AssertionFailure() << "not one cutter row";
        selector = qobject_cast<CutterCmbWgt*>(cutters->itemWidget(cutters->item(0)));
        if (!selector || selector->currentText() != "\"" + name + "\" deleted: choose a cutter")
            return testing::AssertionFailure()
                   << "selector " << (selector ? selector->currentText().toStdString() : "none");
        if (!cardTitle(*card).startsWith(QStringLiteral("2D Pocket")))
            return testing::AssertionFailure() << "title " << cardTitle(*card).toStdString();
        return testing::AssertionSuccess();
    }

    // In the library from the project menu: the user's group, the cutter's
    // row and Delete (or, for no name, the group's own Delete), answered
    // `answer`; the library closed after.
    testing::AssertionResult deleteInLibrary(const QString& name, int answer)
    {
        std::string stoppedAt;
        bool closed = false;
        script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
            const auto stop = [&](const char* step) {
                stoppedAt = step;
                dialog.close();
                closed = true;
                return 0;
            };
            roadsteps::LibraryBox libraryBox;
            if (!roadsteps::showLibrary(dialog, libraryBox))
                return stop("the library");
            QTreeWidget* tree = libraryBox.tree;
            QTableWidget* tools = libraryBox.tools;
            QTreeWidgetItem* mine = nullptr;
            for (int i = 0; i < tree->topLevelItem(1)->childCount(); ++i)
                if (tree->topLevelItem(1)->child(i)->text(0) == QLatin1String("My mills"))
                    mine = tree->topLevelItem(1)->child(i);
            if (!mine)
                return stop("the user's group");
            tree->scrollToItem(mine);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              tree->visualItemRect(mine).center());
            if (name.isEmpty()) {
                if (!pumpUntil("the group picked", [&] { return tree->currentItem() == mine; }))
                    return stop("the group's row");
                script.answer(answer);
                if (!byhand::click(&dialog, QStringLiteral("btnBrdrDeleteGroup")))
                    return stop("Delete group");
                dialog.close();
                closed = true;
                return 0;
            }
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

// Deleting the whole group asks as deleting its cutter does, naming the
// cutter and the pocket; No keeps both, Yes leaves the pocket's card at
// "None" saying which cutter went, with no number in its title.
TEST_F(DeleteCutterInUse, DeletingItsGroupAsksNamingTheOperation)
{
    KnifePathDragWdg* card = nullptr;
    Paths* pocket = nullptr;
    ASSERT_TRUE(pocketCutWith(QStringLiteral("Mine 6"), card, pocket));
    ASSERT_TRUE(deleteInLibrary(QString(), QMessageBox::No));
    ASSERT_EQ(script.boxes.size(), 2u) << roadsteps::saidInBoxes(script);
    const QString asked = script.boxes[1].text;
    EXPECT_TRUE(asked.contains(QStringLiteral("\"Mine 6\""))) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("\"Mine 6 long\""))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(pocket->getPathName())) << asked.toStdString();
    EXPECT_EQ(pocket->getTools().value(0)->getId(), QStringLiteral("mine6"));
    EXPECT_EQ(pocket->getPathState(), PathState::Success);
    script.boxes.clear();

    ASSERT_TRUE(deleteInLibrary(QString(), QMessageBox::Yes));
    Tool gone;
    EXPECT_FALSE(CutterLibraryStore::instance().getCutterFromSql(QStringLiteral("mine6"), gone));
    EXPECT_FALSE(CutterLibraryStore::instance().getCutterFromSql(QStringLiteral("mine6b"), gone));
    EXPECT_NE(pocket->getPathState(), PathState::Success);
    ASSERT_EQ(pocket->getTools().size(), 1);
    EXPECT_TRUE(pocket->getTools().first()->getToolName().isEmpty());
    CutterCmbWgt* selector = nullptr;
    EXPECT_TRUE(cardSaysDeleted(*pocket, QStringLiteral("Mine 6"), selector));
    byhand::saveGrab(window, QStringLiteral("card-group-deleted"));
}

TEST_F(DeleteCutterInUse, AsksNamingTheOperationThenTheCardTakesAnotherCutter)
{
    KnifePathDragWdg* card = nullptr;
    Paths* pocket = nullptr;
    ASSERT_TRUE(pocketCutWith(QStringLiteral("Mine 6"), card, pocket));
    auto* list = this->list();
    auto* generate = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
    ASSERT_NE(generate, nullptr);
    const QImage tick = iconImage(QIcon(QStringLiteral(":/images/ToolPath/PathStateSuccess.svg")));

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
    EXPECT_NE(pocket->getPathState(), PathState::Success);
    CutterCmbWgt* selector = nullptr;
    ASSERT_TRUE(cardSaysDeleted(*pocket, QStringLiteral("Mine 6"), selector));
    card = list->cardOf(pocket->getId());
    generate = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
    EXPECT_NE(iconImage(generate->icon()), tick);
    ASSERT_TRUE(pumpUntil("the card shown", [&] { return byhand::onScreen(selector); }));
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
    // The other mill's project number heads the title, as the first.
    EXPECT_EQ(numberPrefix(*pocket), QStringLiteral("[T1]"));
    EXPECT_TRUE(cardTitle(*card).startsWith(numberPrefix(*pocket) + "2D Pocket"))
        << cardTitle(*card).toStdString();
}

// A pocket of two cutters whose first is deleted: the question names the
// pocket once; the row left reads "deleted", and Generate is refused,
// naming that row and the cutter that went, with no tick and nothing to
// export, while the other row still holds its cutter. Once the row takes
// another cutter, Generate makes the pocket again.
TEST_F(DeleteCutterInUse, DeletedCutterRefused)
{
    KnifePathDragWdg* card = nullptr;
    Paths* pocket = nullptr;
    ASSERT_TRUE(
        pocketCutWith(QStringLiteral("Mine 6"), card, pocket, QStringLiteral("Mine 6 long")));
    ASSERT_EQ(pocket->getTools().size(), 2);
    const QString bare = pocket->getPathName().mid(pocket->getPathName().indexOf(']') + 1);

    ASSERT_TRUE(deleteInLibrary(QStringLiteral("Mine 6"), QMessageBox::Yes));
    ASSERT_EQ(script.boxes.size(), 2u) << roadsteps::saidInBoxes(script);
    const QString asked = script.boxes[1].text;
    EXPECT_EQ(asked.count(bare), 1) << asked.toStdString();
    script.boxes.clear();

    card = list()->cardOf(pocket->getId());
    ASSERT_NE(card, nullptr);
    auto* cutters = card->findChild<QListWidget*>(QStringLiteral("lwCutterList"));
    ASSERT_TRUE(cutters && cutters->count() == 2);
    auto* lost = qobject_cast<CutterCmbWgt*>(cutters->itemWidget(cutters->item(0)));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->currentText(), QStringLiteral("\"Mine 6\" deleted: choose a cutter"));
    auto* generate = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
    ASSERT_TRUE(pumpUntil("the card shown", [&] { return byhand::onScreen(generate); }));
    const QImage tick = iconImage(QIcon(QStringLiteral(":/images/ToolPath/PathStateSuccess.svg")));

    ASSERT_TRUE(byhand::click(generate));
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return !script.boxes.empty(); }));
    const QString refused = script.boxes.back().text;
    EXPECT_TRUE(refused.contains(QStringLiteral("Cutter row 1 of"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("\"Mine 6\" was deleted")))
        << refused.toStdString();
    EXPECT_FALSE(refused.contains(QStringLiteral("Cutter row 2"))) << refused.toStdString();
    EXPECT_NE(pocket->getPathState(), PathState::Success);
    card = list()->cardOf(pocket->getId());
    generate = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
    EXPECT_NE(iconImage(generate->icon()), tick);
    byhand::saveGrab(window, QStringLiteral("deleted-cutter-refused"));
    script.boxes.clear();

    cutters = card->findChild<QListWidget*>(QStringLiteral("lwCutterList"));
    lost = qobject_cast<CutterCmbWgt*>(cutters->itemWidget(cutters->item(0)));
    ASSERT_TRUE(pumpUntil("the row shown", [&] { return byhand::onScreen(lost); }));
    ASSERT_TRUE(pickInList(*lost, QStringLiteral("Mine 4")));
    ASSERT_TRUE(pumpUntil("the row's cutter taken", [&] {
        return pocket->getTools().size() == 2 && pocket->getTools().first() &&
               pocket->getTools().first()->getId() == QStringLiteral("mine4");
    })) << roadsteps::saidInBoxes(script);
    card = list()->cardOf(pocket->getId());
    generate = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
    ASSERT_TRUE(byhand::click(generate));
    ASSERT_TRUE(pumpUntil("the pocket made", [&] {
        return pocket->getPathState() == PathState::Success || !script.boxes.empty();
    }));
    EXPECT_EQ(pocket->getPathState(), PathState::Success) << roadsteps::saidInBoxes(script);
}

class CutterRenameReachesOperation : public DeleteCutterInUse
{
protected:
    void SetUp() override
    {
        DeleteCutterInUse::SetUp();
        // The user's group holds numbers 1 and 2 as well.
        library->cutter(false, {"mine3", "mine", "Mine 3", 1, 1, 3.0, 3.0});
        library->cutter(false, {"mine2", "mine", "Mine 2", 2, 1, 2.0, 2.0});
        library->release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }

    // In the library from the project menu: the user's group, then `inBox`
    // with the library's box, its tree and its cutter table; the library
    // closed after. Empty `stoppedAt` when every step was there.
    testing::AssertionResult
    inUsersGroup(const std::function<std::string(QDialog&, QTableWidget&)>& inBox)
    {
        std::string stoppedAt;
        bool closed = false;
        script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
            roadsteps::LibraryBox libraryBox;
            if (roadsteps::showLibrary(dialog, libraryBox)) {
                QTreeWidget* tree = libraryBox.tree;
                QTreeWidgetItem* mine = nullptr;
                for (int i = 0; i < tree->topLevelItem(1)->childCount(); ++i)
                    if (tree->topLevelItem(1)->child(i)->text(0) == QLatin1String("My mills"))
                        mine = tree->topLevelItem(1)->child(i);
                if (mine) {
                    tree->scrollToItem(mine);
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      tree->visualItemRect(mine).center());
                    stoppedAt = inBox(dialog, *libraryBox.tools);
                } else {
                    stoppedAt = "the user's group";
                }
            } else {
                stoppedAt = "the library";
            }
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

    // The row of the cutter `name` clicked in the table, once listed.
    static bool clickCutterRow(QTableWidget& tools, const QString& name)
    {
        int row = -1;
        if (!pumpUntil("the group's cutters", [&] {
                for (int r = 0; r < tools.rowCount(); ++r)
                    if (tools.item(r, 0) && tools.item(r, 0)->text() == name)
                        row = r;
                return row >= 0;
            }))
            return false;
        roadsteps::clickRow(tools, tools.model()->index(row, 0));
        return true;
    }
};

// A cutter renamed in the library while a pocket cuts with it: the pocket
// and its card show the new name at once, its toolpath stays made.
TEST_F(CutterRenameReachesOperation, TheCardShowsTheNewName)
{
    KnifePathDragWdg* card = nullptr;
    Paths* pocket = nullptr;
    ASSERT_TRUE(pocketCutWith(QStringLiteral("Mine 6"), card, pocket));
    ASSERT_TRUE(inUsersGroup([&](QDialog& dialog, QTableWidget& tools) -> std::string {
        if (!clickCutterRow(tools, QStringLiteral("Mine 6")))
            return "the cutter's row";
        bool edited = false;
        script.act([&](QDialog& editor, const ModalSeam::BoxRecord&) {
            editor.show();
            EXPECT_TRUE(testwait::windowExposed(&editor));
            // The editor takes the keyboard, as a window manager gives it.
            editor.activateWindow();
            EXPECT_TRUE(pumpUntil("the editor active",
                                  [&] { return QApplication::activeWindow() == &editor; }));
            edited =
                byhand::type(&editor, QStringLiteral("lineEdit"), QStringLiteral("Mine 6 sharp")) &&
                byhand::click(&editor, QStringLiteral("pushButton_ok"));
            const int result = editor.result();
            editor.hide();
            return result;
        });
        QWidget* edit = byhand::find(&dialog, QStringLiteral("btnBrdrEditTool"));
        if (!edit || !pumpUntil("Edit enabled", [&] { return edit->isEnabled(); }))
            return "Edit enabled";
        if (!byhand::click(edit) || !edited)
            return "Edit";
        return {};
    }));
    ASSERT_EQ(pocket->getTools().size(), 1);
    EXPECT_EQ(pocket->getTools().first()->getToolName(), QStringLiteral("Mine 6 sharp"));
    EXPECT_EQ(pocket->getPathState(), PathState::Success);
    card = list()->cardOf(pocket->getId());
    ASSERT_NE(card, nullptr);
    auto* cutters = card->findChild<QListWidget*>(QStringLiteral("lwCutterList"));
    ASSERT_TRUE(cutters && cutters->count() == 1);
    auto* selector = qobject_cast<CutterCmbWgt*>(cutters->itemWidget(cutters->item(0)));
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->currentText(), QStringLiteral("Mine 6 sharp"));
    byhand::saveGrab(window, QStringLiteral("cutter-renamed"));
}

// A new cutter starts with the lowest number no cutter of the library
// carries (the user's cutters hold 1, 2 and 5 to 7), not with 1.
TEST_F(CutterRenameReachesOperation, ANewCutterTakesTheNextFreeNumber)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    QString offered;
    ASSERT_TRUE(inUsersGroup([&](QDialog& dialog, QTableWidget&) -> std::string {
        script.act([&](QDialog& editor, const ModalSeam::BoxRecord&) {
            editor.show();
            EXPECT_TRUE(testwait::windowExposed(&editor));
            if (auto* number = editor.findChild<QLineEdit*>(QStringLiteral("lineEdit_tool_number")))
                offered = number->text();
            byhand::click(&editor, QStringLiteral("pushButton_cancel"));
            editor.hide();
            return static_cast<int>(QDialog::Rejected);
        });
        if (!byhand::click(&dialog, QStringLiteral("btnBrdrAddTool")))
            return "Add";
        return {};
    }));
    EXPECT_EQ(offered, QStringLiteral("3"));
}

} // namespace

namespace {

// A job that reaches the machine is the whole job, or the window says which
// operations are left out and asks. A contour with "Flat 6" and a pocket
// with the user's "Mine 6" are calculated on the rectangle; "Mine 6" is
// deleted from the library. Recalculate names the pocket and why it
// stops; Send to Machine, which can hold only the contour, names the
// pocket with why and asks: a closed box sends nothing, "Send Anyway"
// sends the contour. Export asks the same before any file is named.
class WholeJobSent : public DeleteCutterInUse
{
protected:
    // Back on the operation list from a calculated operation's dialog.
    testing::AssertionResult calculated(BasePathWgt& panel, Paths& operation)
    {
        if (!byhand::type(&panel, QStringLiteral("lineEditEndDepth"), QStringLiteral("2")))
            return testing::AssertionFailure() << "no End Depth to type";
        if (!byhand::scrollTo(roadsteps::shownNamed(&panel, QStringLiteral("btnMainCalculate"))) ||
            !byhand::click(&panel, QStringLiteral("btnMainCalculate")))
            return testing::AssertionFailure() << "no Calculate";
        if (!pumpUntil("the toolpath", [&] {
                return operation.getPathState() != PathState::None || !script.boxes.empty();
            }))
            return testing::AssertionFailure() << "no toolpath";
        if (operation.getPathState() != PathState::Success)
            return testing::AssertionFailure() << "not made: " << roadsteps::saidInBoxes(script);
        window->activateWindow();
        if (!byhand::click(design.page, QStringLiteral("btnImgReturn")) || !list())
            return testing::AssertionFailure() << "no operation list";
        return pumpUntil("the card", [&] {
            KnifePathDragWdg* card = list()->cardOf(operation.getId());
            return card && byhand::onScreen(card);
        });
    }

    // The list's Send to Machine: the preview question answered "Send
    // Anyway", the export dialog's send clicked, the question after it
    // handed to `answer` and the box after that, if any, to `then`.
    testing::AssertionResult sendByHand(ModalScript::Step answer, ModalScript::Step then = {})
    {
        script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
            return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
        });
        script.act(roadsteps::clickingNamed(QStringLiteral("btnMainSendToMachine")));
        script.act(std::move(answer));
        if (then)
            script.act(std::move(then));
        if (!byhand::click(design.page, QStringLiteral("btnTxtMainExportPath")))
            return testing::AssertionFailure() << "the export cannot be clicked";
        return testing::AssertionSuccess();
    }

    static QStringList sentJobs()
    {
        return QDir(AppSettings::appDataDir() + QStringLiteral("/GCodes"))
            .entryList({QStringLiteral("*.nc")}, QDir::Files);
    }
};

} // namespace

TEST_F(WholeJobSent, AJobWithoutAnOperationSaysWhichAndAsks)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    Mesh* drawing = nullptr;
    ASSERT_TRUE(projectWithRectangle(design, drawing, false));
    roadsteps::arrangeStockAndSixMillimetreCollet(QStringLiteral("a1"));

    BasePathWgt* panel = nullptr;
    Paths* contour = nullptr;
    ASSERT_TRUE(openOperation(design, QStringLiteral("2D Contour"), panel, contour));
    ASSERT_TRUE(chooseCutter(*panel, QStringLiteral("Flat 6")));
    ASSERT_TRUE(calculated(*panel, *contour));
    // The rectangle picked again for the pocket.
    Scene& scene = *design.scene;
    if (scene.selectedMeshes.empty()) {
        ASSERT_TRUE(byhand::clickView(*design.view, roadsteps::lowerEdge(drawing)));
        ASSERT_TRUE(
            pumpUntil("the rectangle picked", [&] { return !scene.selectedMeshes.empty(); }));
    }
    Paths* pocket = nullptr;
    ASSERT_TRUE(openOperation(design, QStringLiteral("2D Pocket"), panel, pocket));
    ASSERT_TRUE(chooseCutter(*panel, QStringLiteral("Mine 6")));
    ASSERT_TRUE(calculated(*panel, *pocket));
    script.boxes.clear();
    ASSERT_TRUE(deleteInLibrary(QStringLiteral("Mine 6"), QMessageBox::Yes));
    ASSERT_NE(pocket->getPathState(), PathState::Success);

    // Recalculate: the contour is made again, the pocket is named.
    script.boxes.clear();
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtReCalcPath")));
    ASSERT_TRUE(pumpUntil("the pocket's refusal", [&] { return !script.boxes.empty(); }));
    ASSERT_EQ(script.boxes.size(), 1u) << roadsteps::saidInBoxes(script);
    EXPECT_EQ(script.boxes.front().text,
              "\"" + pocket->getPathName() +
                  "\" has no cutter: \"Mine 6\" was deleted from the library. Choose a cutter "
                  "for it on its card, then generate it.");
    EXPECT_EQ(contour->getPathState(), PathState::Success);
    window->activateWindow();

    // Send to Machine holds the contour alone: the pocket named, with why,
    // and a closed box sends nothing.
    const QString leftOut = "The job leaves out these operations:\n\"" + pocket->getPathName() +
                            "\": its cutter \"Mine 6\" was deleted from the library\n\nThe part "
                            "is not finished without them. Calculate them and choose them for "
                            "the job, or write the job without them.";
    script.boxes.clear();
    ASSERT_TRUE(sendByHand([](QDialog&, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.buttons, QStringList({"Send Anyway", "Cancel"}));
        return 0;
    }));
    ASSERT_TRUE(pumpUntil("the question", [&] { return script.boxes.size() >= 3; }))
        << roadsteps::saidInBoxes(script);
    EXPECT_EQ(script.boxes[2].text, leftOut);
    EXPECT_TRUE(sentJobs().isEmpty()) << sentJobs().join(' ').toStdString();

    // Export asks the same before any file is named; a closed box writes
    // nothing.
    window->activateWindow();
    script.boxes.clear();
    const std::size_t fileDialogs = script.files.size();
    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
    });
    script.act(roadsteps::clickingNamed(QStringLiteral("btnTxtExport")));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainExportPath")));
    ASSERT_TRUE(pumpUntil("the export's question", [&] { return script.boxes.size() >= 3; }))
        << roadsteps::saidInBoxes(script);
    EXPECT_EQ(script.boxes[2].text, leftOut);
    EXPECT_EQ(script.boxes[2].buttons, QStringList({"Export Anyway", "Cancel"}));
    EXPECT_EQ(script.files.size(), fileDialogs);

    // "Send Anyway" sends the contour as the job: written and handed to
    // the Device page, which asks about connecting a machine (the file is
    // looked at then, before a "no" lets it go).
    window->activateWindow();
    script.boxes.clear();
    QStringList sent;
    QString written;
    ASSERT_TRUE(sendByHand(
        [](QDialog& box, const ModalSeam::BoxRecord&) {
            return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
        },
        [&](QDialog&, const ModalSeam::BoxRecord&) {
            sent = sentJobs();
            QFile job(AppSettings::appDataDir() + QStringLiteral("/GCodes/") + sent.value(0));
            if (job.open(QIODevice::ReadOnly))
                written = QString::fromUtf8(job.readAll());
            return 0;
        }));
    ASSERT_TRUE(pumpUntil("the job handed on", [&] { return script.boxes.size() >= 4; }))
        << roadsteps::saidInBoxes(script);
    EXPECT_EQ(script.boxes[3].text,
              "No machine is currently connected. Do you want to connect to a machine?");
    ASSERT_EQ(sent.size(), 1) << sent.join(' ').toStdString();
    EXPECT_TRUE(written.contains(contour->getPathName())) << written.left(800).toStdString();
    EXPECT_FALSE(written.contains(pocket->getPathName())) << written.left(800).toStdString();
}
