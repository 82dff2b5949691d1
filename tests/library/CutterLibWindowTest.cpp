// The cutter library window: construction and events, the group loader,
// browsing and choosing, and the tree's menu and group edits.
#include "library/MaterialDataCtrl.h"
#include "tests/base/LogCollector.h"
#include "tests/library/CutterWindowFixture.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WaitForWindow.h"
#include "widgets/ModalSeam.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

using cuttertest::CutterWindowTest;
using cuttertest::StoreReset;

namespace {

// The four empty subclasses share the set-up of CutterWindowTest and differ in name alone.
// GoogleTest takes the suite name from the class, so a filter such as CutterChooser.* runs one
// group of these tests.
class CutterLibWindow : public CutterWindowTest
{
};
class GroupCutterLoad : public CutterWindowTest
{
};
class CutterChooser : public CutterWindowTest
{
};
class ToolTreeEdits : public CutterWindowTest
{
};

// Every source text of the context "CutterLibWgt" comes back marked.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no text for the source, so the lookup
        // goes on and ends at the plain source text. Texts of other contexts therefore stay
        // unmarked.
        if (QLatin1String(context) != QLatin1String("CutterLibWgt"))
            return QString();
        return QStringLiteral("<") + QString::fromUtf8(source) + QStringLiteral(">");
    }
    // No translation file is loaded, so the base class would report itself empty, and
    // installTranslator() would then return false and send no LanguageChange event.
    bool isEmpty() const override { return false; }
};

// What the context menu offered: the visible actions' texts, with "-" for
// a disabled one's prefix.
struct MenuRecord
{
    // Stays false when the window opens no menu for the position, which tells that case apart from
    // a menu without visible actions.
    bool shown = false;
    // Holds object names in menu order: "action_new_tools" for an enabled action,
    // "-action_rename_tools" for a disabled one, "|" for a separator. Hidden actions leave no
    // entry.
    QStringList entries;
};

// Calls the window's context menu slot by name for a position in the tree's viewport and returns
// what the menu would have offered. The answerer notes the actions and picks none, so no command
// runs. The slot runs directly, as window and test share a thread, and the record is complete when
// the call returns.
MenuRecord menuAt(QTreeWidget* tree, const QPoint& pos, QObject* window)
{
    MenuRecord record;
    // The lambda holds a reference to the local record, so it must be uninstalled before this
    // function returns. The answerer it replaces is kept for that.
    ModalSeam::MenuAnswerer previous =
        ModalSeam::setMenuAnswerer([&record](QMenu& menu, const QPoint&) -> QAction* {
            record.shown = true;
            for (QAction* action : menu.actions()) {
                if (action->isSeparator())
                    record.entries << "|";
                else if (action->isVisible())
                    record.entries << (action->isEnabled() ? "" : "-") + action->objectName();
            }
            // No action, the same result QMenu::exec() gives when a menu is dismissed.
            return nullptr;
        });
    QMetaObject::invokeMethod(window, "on_treeWidget_customContextMenuRequested",
                              Q_ARG(QPoint, pos));
    ModalSeam::setMenuAnswerer(std::move(previous));
    (void)tree;
    return record;
}

} // namespace

// --- The window

TEST_F(CutterLibWindow, AChangeIsReportedOnceByTheNextCloseEventNotByClose)
{
    arrangeLibrary();
    openWindow();
    QSignalSpy changed(window.get(), &CutterLibWgt::sigDataBaseChanged);
    choose(root(1));
    action("action_new_tools")->trigger();
    action("action_new_tools")->trigger(); // two changes, one report
    window->show();
    // Cancel hides the dialog but leaves the report pending. The close() further down delivers it,
    // and the close() after that finds nothing left to report.
    button("pushButton_cancel")->click();
    EXPECT_EQ(changed.count(), 0);
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(changed.count(), 1);
    window->show();
    window->close();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(CutterLibWindow, WithoutALibraryTheTreeHoldsTheTwoRootsOnly)
{
    // The order of the two passes matters, because QFile::remove() must succeed in both: the file
    // removed in the "missing file" pass is the empty one that the first pass touched.
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "empty file" : "missing file");
        file.release();
        ASSERT_TRUE(QFile::remove(file.path()));
        if (exists)
            file.touch();
        StoreReset::clear();
        openWindow();
        ASSERT_EQ(tree()->topLevelItemCount(), 2);
        EXPECT_EQ(root(0)->text(0), "Tovrin Tools");
        EXPECT_EQ(root(1)->text(0), "Custom Tools");
        EXPECT_EQ(root(0)->childCount() + root(1)->childCount(), 0);
        // The official root is current even with nothing to list, so code that reads the current
        // item after opening has one.
        EXPECT_EQ(tree()->currentItem(), root(0));
        EXPECT_EQ(tools()->rowCount(), 0);
    }
}

TEST_F(CutterLibWindow, GroupsStandUnderTheirParentsWhenThoseComeFirst)
{
    arrangeLibrary();
    // Six official groups are added. g3 follows its parent g2 and can be placed. g4 is read before
    // its parent g9, and g7 names u1, a group of the user's tree, so neither finds a parent. g5
    // and g6 share a name but not an id, and both must appear.
    file.group(true, "g3", "Tiny mills", "g2");
    file.group(true, "g4", "Orphan", "g9"); // its parent comes later
    file.group(true, "g9", "Late parent");
    file.group(true, "g5", "Twin");
    file.group(true, "g6", "Twin");
    file.group(true, "g7", "Other side", "u1");
    openWindow();
    ASSERT_NE(group(0, "g3"), nullptr);
    EXPECT_EQ(group(0, "g3")->parent(), group(0, "g2"));
    EXPECT_TRUE(group(0, "g3")->parent()->isExpanded());
    EXPECT_EQ(group(0, "g4"), nullptr);
    EXPECT_EQ(group(0, "g7"), nullptr);
    ASSERT_NE(group(0, "g9"), nullptr);
    ASSERT_NE(group(0, "g5"), nullptr);
    ASSERT_NE(group(0, "g6"), nullptr);
    EXPECT_EQ(group(0, "g6")->text(0), "Twin");
    // Two official groups from arrangeLibrary() and the six added here make eight, so g4 and g7
    // are counted although they have no tree item.
    EXPECT_EQ(window->getToolGroupList().size(), 8); // the unplaced ones stay listed
}

TEST_F(CutterLibWindow, ToolButtonsFollowTheCopiedCutter)
{
    arrangeLibrary();
    openWindow();
    const char* others[] = {"btnBrdrAddTool", "btnBrdrEditTool", "btnBrdrDeleteTool",
                            "btnBrdrDuplicateTool", "btnBrdrCopyTool"};
    // Nothing has been copied yet, so this call must turn paste off along with the other five.
    window->setButtonEnabled();
    for (const char* name : others)
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    EXPECT_FALSE(button("btnBrdrPasteTool")->isEnabled());

    choose(group(0, "g1"));
    ASSERT_TRUE(chooseTool("t1"));
    button("btnBrdrCopyTool")->click();
    // The official group g1 is still current and a cutter is chosen, yet this call turns the five
    // buttons off and paste on. It looks at the copied cutter and not at the scope or the
    // selection.
    window->setButtonEnabled();
    for (const char* name : others)
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(button("btnBrdrPasteTool")->isEnabled());
}

TEST_F(CutterLibWindow, ALanguageChangeRetranslatesTheFormButKeepsTreeNames)
{
    arrangeLibrary();
    openWindow();
    MarkingTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Installing the translator posts a LanguageChange event to the top-level widgets. It is
    // delivered here, and the event sent directly below makes the window retranslate a second
    // time, which must give the same texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(window.get(), &change);
    // Removing the translator posts one more LanguageChange event. The checks below run before an
    // event loop delivers it, so they still read the marked texts. The removal also has to come
    // before the local translator is destroyed.
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(window->windowTitle(), "<Tool Library>");
    EXPECT_EQ(action("action_copy_tools")->toolTip(), "<Duplicate Tool Group>");
    EXPECT_EQ(button("btnBrdrAddTool")->text(), "<Add>");
    EXPECT_EQ(tools()->horizontalHeaderItem(3)->text(), "<Diameter(DC)>");
    // Tree texts come back without the marks: the retranslation covers the form's own texts and
    // the table headers, and leaves item names as they were.
    EXPECT_EQ(root(0)->text(0), "Tovrin Tools");
    EXPECT_EQ(root(1)->text(0), "Custom Tools");
    EXPECT_EQ(group(1, "u1")->text(0), "Mine");
}

TEST_F(CutterLibWindow, ALanguageChangeWithTheInformationPanelShownOrCleared)
{
    arrangeLibrary();
    openWindow();
    choose(group(0, "g1"));
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared);
        ASSERT_TRUE(chooseTool("t1"));
        // Both passes start from a shown panel with one column. The second one then empties it
        // through the cleared selection.
        ASSERT_EQ(info()->columnCount(), 1);
        if (cleared)
            tools()->clearSelection();
        // The form's retranslation writes into the information column's
        // header item, which both states used to lack.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window.get(), &change);
        // The event must not bring back the column that clearing the selection removed. A column
        // that is shown keeps its "Value" header, unmarked because no translator is installed
        // here.
        EXPECT_EQ(info()->columnCount(), cleared ? 0 : 1);
        if (!cleared) {
            ASSERT_NE(info()->horizontalHeaderItem(0), nullptr);
            EXPECT_EQ(info()->horizontalHeaderItem(0)->text(), "Value");
        }
    }
}

TEST_F(CutterLibWindow, SelectIsHiddenUntilAskedForAndEscapeActsAsClose)
{
    arrangeLibrary();
    openWindow();
    QPushButton* select = button("btnTxtMainChoose");
    // The window has not been shown, so isVisible() would be false for each child. isVisibleTo()
    // asks whether the button would appear if the window did.
    EXPECT_FALSE(select->isVisibleTo(window.get()));
    window->set_butten_enabled(true);
    EXPECT_TRUE(select->isVisibleTo(window.get()));
    EXPECT_TRUE(select->isEnabled());

    // Choose a cutter, then open again and leave with Esc.
    choose(group(0, "g1"));
    ASSERT_TRUE(chooseTool("t1"));
    select->click();
    ASSERT_TRUE(window->isToolSelected());
    // Accepted is needed as a starting point: Rejected is 0, which is also the result of a dialog
    // that was never finished, so the later check would otherwise prove little.
    EXPECT_EQ(window->result(), QDialog::Accepted);
    window->show();
    window->activateWindow();
    // Qt delivers shortcuts to the active window, so the key press has to wait until activation
    // has really happened.
    ASSERT_TRUE(testwait::windowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // The shortcut clicks the button as a short animated press.
    ASSERT_TRUE(testwait::pumpUntil("closed by Esc", [this] { return !window->isVisible(); }));
    EXPECT_EQ(window->result(), QDialog::Rejected);
    // Leaving by Esc also drops the earlier choice, so a caller that asks isToolSelected() does
    // not get the cutter of the previous round.
    EXPECT_FALSE(window->isToolSelected());

    window->set_butten_enabled(false);
    EXPECT_FALSE(select->isVisibleTo(window.get()));
}

TEST_F(CutterLibWindow, TheProgramWideWindowLoadsNothingMoreAndGoesBeforeTheApplication)
{
    arrangeLibrary();
    file.release();
    CutterLibraryStore& store = CutterLibraryStore::instance();
    // Read before the first getInstance(), so that building the window falls inside the count: it
    // has to use what the store already holds.
    const int loads = store.loadCount();
    QPointer<CutterLibWgt> first = CutterLibWgt::getInstance();
    EXPECT_EQ(CutterLibWgt::getInstance(), first.data());
    EXPECT_EQ(store.loadCount(), loads);
    // aboutToQuit is a private signal that code outside QCoreApplication cannot emit, hence the
    // call by name. With a direct connection the connected slots have run when it returns, and the
    // QPointer is null only if the window was destroyed by then, not merely scheduled for
    // deletion.
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_TRUE(first.isNull());
}

TEST_F(CutterLibWindow, ASyncReloadRebuildsTheTreeAndKeepsTheCurrentGroup)
{
    arrangeLibrary();
    openWindow();
    choose(group(1, "u2"));
    // The row goes into the file behind the window's back. The window learns of it through
    // onLibraryChanged() alone.
    file.group(false, "u9", "Synced");
    file.release();
    window->onLibraryChanged();
    // The id in column 1 is compared, not an item pointer kept from before, since a rebuild of the
    // tree deletes its old items.
    EXPECT_EQ(tree()->currentItem()->text(1), "u2");
    ASSERT_NE(group(1, "u9"), nullptr);
    EXPECT_EQ(group(1, "u9")->text(0), "Synced");
}

// --- Loading a group's cutters

TEST_F(GroupCutterLoad, RootsListTheirUngroupedCuttersFirstThenTheirGroupsInTreeOrder)
{
    arrangeLibrary();
    openWindow();
    // Built with the official root current.
    EXPECT_EQ(tree()->currentItem(), root(0));
    // t0 has no group and comes first, then t1 of g1 and t2 of g2. Column 4 names the group of a
    // cutter, or the root itself for one without a group, as t0 shows with "Tovrin Tools".
    EXPECT_EQ(rowIds(), (QStringList{"t0", "t1", "t2"})); // an empty group id is not NULL
    EXPECT_EQ(column(tools(), 4), (QStringList{"Tovrin Tools", "Mills", "Small mills"}));

    choose(root(1));
    // ua and ub have no group. ud belongs to u1 ("Mine") and uc to u3 ("Deeper"), which lies two
    // levels below u1, so a parent group's cutters come before those of its subgroups.
    EXPECT_EQ(rowIds(), (QStringList{"ua", "ub", "ud", "uc"}));
    EXPECT_EQ(column(tools(), 4), (QStringList{"Custom Tools", "Custom Tools", "Mine", "Deeper"}));
    EXPECT_EQ(column(tools(), 2), (QStringList{"Flat End", "Flat End", "none", "Flat End"}));
    ASSERT_TRUE(chooseTool("ud"));
    EXPECT_EQ(info()->item(2, 0)->text(), "none");

    choose(group(1, "u1"));
    // A group lists the cutters of its nested groups too: u1 holds ud itself, and uc comes up from
    // u3 through u2.
    EXPECT_EQ(rowIds(), (QStringList{"ud", "uc"}));
}

TEST_F(GroupCutterLoad, CuttersCarryTheirRowAndCuttingData)
{
    arrangeLibrary();
    openWindow();
    ASSERT_TRUE(chooseTool("t1"));
    window->set_butten_enabled(true);
    button("btnTxtMainChoose")->click();
    const QList<ToolProperties> official = window->getSelectedTool().getToolProperties();
    ASSERT_EQ(official.size(), 2);
    for (const ToolProperties& e : official) {
        if (e.materialId == "a1") {
            EXPECT_EQ(e.lastUpdateDate, "2020-02-02T00:00:00Z"); // the material's date
        }
    }

    choose(root(1));
    ASSERT_TRUE(chooseTool("ud"));
    // Answers the prompt in place of a user. Without it the modal box would wait for a click and
    // the test would hang.
    ModalScript script;
    button("btnTxtMainChoose")->click(); // no cutting data: a prompt, nothing chosen
    EXPECT_EQ(script.boxes.size(), 1u);
    choose(group(1, "u3"));
    ASSERT_TRUE(chooseTool("uc"));
    button("btnTxtMainChoose")->click();
    EXPECT_EQ(window->getSelectedTool().getToolProperties().size(), 2); // user and official
}

TEST_F(GroupCutterLoad, WithoutCutterTablesTheTableStaysEmptyAndNothingIsLogged)
{
    // One unrelated table makes the file a real database that lacks the cutter tables, which is a
    // different case from an empty or missing file.
    file.exec({"CREATE TABLE t_Other (x)"});
    openWindow();
    // Collecting starts after the window is open, so messages from opening it do not count.
    LogCollector log;
    // The official root is already current after opening. Going to the user's root first makes the
    // return to it a real change of item that loads again.
    choose(root(1));
    choose(root(0));
    EXPECT_EQ(tools()->rowCount(), 0);
    EXPECT_TRUE(log.lines().isEmpty()) << log.text().toStdString();
}

// --- Browsing and choosing

TEST_F(CutterChooser, PreselectionShowsTheCutterItsGroupAndItsCuttingDataRow)
{
    arrangeLibrary();
    openWindow();
    // With the tree collapsed, the expansions checked below can only come from
    // setPreSelectedTool(), which has to open u1 and u2 to bring u3 into view.
    tree()->collapseAll();
    window->setPreSelectedTool("uc", "uc-m1");
    EXPECT_EQ(tree()->currentItem(), group(1, "u3"));
    EXPECT_TRUE(group(1, "u2")->isExpanded());
    EXPECT_TRUE(group(1, "u1")->isExpanded());
    ASSERT_EQ(tools()->currentRow(), 0);
    EXPECT_EQ(rowIds().value(0), "uc");
    ASSERT_GE(materials()->currentRow(), 0);
    // Column 0 of a material row carries the id of its cutting data in Qt::UserRole. Tests find
    // rows by that id, since two rows may name the same material.
    EXPECT_EQ(materials()->item(materials()->currentRow(), 0)->data(Qt::UserRole), "uc-m1");

    // The same again, with its group already current.
    tools()->clearSelection();
    // u3 is already current, so selecting it again changes no item. The cutter and its row must be
    // chosen without relying on that change.
    window->setPreSelectedTool("uc", "uc-a1");
    EXPECT_EQ(rowIds().value(tools()->currentRow()), "uc");
    EXPECT_EQ(materials()->item(materials()->currentRow(), 0)->data(Qt::UserRole), "uc-a1");

    for (const QString& id : {QString(), QStringLiteral("nobody")}) {
        // Moves away from the official root before both passes, so that landing on root(0) is the
        // work of the call. A null id and an unknown one end the same way: first root, no cutter
        // selected.
        choose(group(1, "u3"));
        window->setPreSelectedTool(id, QString());
        EXPECT_EQ(tree()->currentItem(), root(0)) << id.toStdString();
        EXPECT_TRUE(tools()->selectedItems().isEmpty());
    }
}

TEST_F(CutterChooser, TheStockMaterialsRowIsChosenTheLastOfSeveralElseTheFirst)
{
    arrangeLibrary();
    // t1 now has two aluminium rows, t1-a1 and t1-a1-b, beside t1-s1. For aluminium stock both
    // match and the later one, t1-a1-b, must win.
    file.data(true, {"t1-a1-b", "a1", "t1", 21000});
    openWindow();
    choose(group(0, "g1"));
    const struct
    {
        const char* stock;
        const char* expected;
    } cases[] = {{"Aluminium", "t1-a1-b"}, {"Steel", "t1-s1"}, {"Nothing", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock);
        // The stock's id "x" fits no material in the library, so a match has to come from the
        // name. "Steel" finds t1-s1, while "Nothing" finds no row and falls back to row 0.
        setStock("x", c.stock);
        // The rows are picked when a cutter is chosen. Clearing the selection makes chooseTool()
        // choose t1 anew for the changed stock.
        tools()->clearSelection();
        ASSERT_TRUE(chooseTool("t1"));
        ASSERT_EQ(materials()->rowCount(), 3);
        const int row = materials()->currentRow();
        ASSERT_GE(row, 0);
        if (c.expected)
            EXPECT_EQ(materials()->item(row, 0)->data(Qt::UserRole), c.expected);
        else
            EXPECT_EQ(row, 0);
        // One selected row and no more: choosing the stock's row must replace a default selection,
        // not add to it.
        EXPECT_EQ(materials()->selectionModel()->selectedRows().size(), 1);
    }
}

TEST_F(CutterChooser, SelectHandsBackTheChosenMaterialsDataAndTheCutterListThatFits)
{
    arrangeLibrary();
    // Both cutters get a steel row, so only their size separates them. Against the stock's 6.0,
    // "fit" is off by 0.0000005 and "loose" by 0.00001. The first must be listed and the second
    // not, so the comparison allows a tolerance between these two differences.
    file.cutter(true, {"fit", "g1", "Fits", 5, 1, 6.0000005});
    file.cutter(true, {"loose", "g1", "Too wide", 6, 1, 6.00001});
    file.data(true, {"fit-s1", "s1", "fit"});
    file.data(true, {"loose-s1", "s1", "loose"});
    openWindow();
    setStock("s1", "Steel", {6.0});
    window->set_butten_enabled(true);
    choose(group(0, "g1"));
    ASSERT_TRUE(chooseTool("t1"));
    // The steel row is chosen for the stock; take the aluminium one.
    for (int r = 0; r < materials()->rowCount(); ++r)
        if (materials()->item(r, 0)->data(Qt::UserRole) == "t1-a1")
            materials()->selectRow(r);
    QSignalSpy accepted(window.get(), &QDialog::accepted);
    button("btnTxtMainChoose")->click();
    ASSERT_EQ(accepted.count(), 1);
    ASSERT_TRUE(window->isToolSelected());
    // The values come from the row t1-a1 selected by hand, not from the steel row that the stock
    // had preselected.
    const Tool chosen = window->getSelectedTool();
    EXPECT_EQ(chosen.getId(), "t1");
    EXPECT_EQ(chosen.getMaterialPropertyId(), "t1-a1");
    EXPECT_EQ(chosen.getMaterial(), "Aluminium");
    EXPECT_EQ(chosen.getSpindleSpeed(), 20000);
    EXPECT_EQ(chosen.getFeedrate(), 1500);
    EXPECT_EQ(chosen.getPlungeFeedrate(), 400);
    EXPECT_DOUBLE_EQ(chosen.getStepDown(), 1.0);
    EXPECT_DOUBLE_EQ(chosen.getStepOverMM(), 2.4);
    // The same step-over in two units: 2.4 mm is 40 percent of a 6 mm cutter (2.4 / 6 = 0.4).
    EXPECT_DOUBLE_EQ(chosen.getStepOver(), 40.0);
    EXPECT_EQ(chosen.getCoolant(), 1);
    QStringList fitting;
    for (const Tool& tool : window->getSelectedToolList())
        fitting << tool.getId();
    // "fit" has cutting data for steel alone and is still listed although the aluminium row was
    // chosen, so the list goes by the stock and not by the selected row.
    EXPECT_EQ(fitting, (QStringList{"t1", "fit"}));

    // The dialog has already been accepted. Cancel still takes the choice back.
    button("pushButton_cancel")->click();
    EXPECT_FALSE(window->isToolSelected());
}

TEST_F(CutterChooser, SelectWithoutAMatchingCuttingDataRowPromptsAndChoosesNothing)
{
    arrangeLibrary();
    openWindow();
    window->set_butten_enabled(true);
    choose(group(0, "g1"));
    // A row added after the group was loaded has no entry in the list.
    file.data(true, {"late", "a1", "t1"});
    file.release();
    // Choosing the cutter reads its material rows from the file, so "late" appears in the table.
    // The cutter's own list of entries dates from the choice of the group and lacks it, which is
    // the mismatch the test needs.
    ASSERT_TRUE(chooseTool("t1"));
    ModalScript script;
    const auto clickAndExpectPrompt = [&](const char* what) {
        SCOPED_TRACE(what);
        // The script keeps earlier boxes, so the count before the click is what shows that this
        // click opened exactly one more.
        const size_t boxes = script.boxes.size();
        QSignalSpy accepted(window.get(), &QDialog::accepted);
        button("btnTxtMainChoose")->click();
        // A failed ASSERT leaves just this lambda, so the second case below still runs after a
        // failure in the first.
        ASSERT_EQ(script.boxes.size(), boxes + 1);
        EXPECT_EQ(script.boxes.back().title, "Prompt");
        EXPECT_EQ(script.boxes.back().text,
                  "Please select one of the cutter's material rows (its cutting data).");
        EXPECT_EQ(accepted.count(), 0);
        EXPECT_FALSE(window->isToolSelected());
    };
    for (int r = 0; r < materials()->rowCount(); ++r)
        if (materials()->item(r, 0)->data(Qt::UserRole) == "late")
            materials()->selectRow(r);
    clickAndExpectPrompt("a row without an entry");
    // t1 does have cutting data here, so the prompt asks for a row. A cutter without such data
    // gets a different text, as the next test shows.
    materials()->clearSelection();
    clickAndExpectPrompt("no material row");
}

// A cutter with no cutting data for any material (as a new one is until a
// material row is added) cannot be chosen, and the prompt says so and what
// to do; with no cutter picked the prompt asks for one.
using CutterNeedsMaterialSaid = CutterChooser;

// The alias gives this test a suite name of its own on the same fixture class as CutterChooser.
TEST_F(CutterNeedsMaterialSaid, ChoosingACutterWithoutMaterialRowsSaysWhy)
{
    arrangeLibrary();
    openWindow();
    window->set_butten_enabled(true);
    choose(group(0, "g2"));
    ModalScript script;
    QSignalSpy accepted(window.get(), &QDialog::accepted);
    QTest::mouseClick(button("btnTxtMainChoose"), Qt::LeftButton);
    ASSERT_EQ(script.boxes.size(), 1u);
    // The missing cutter is reported before missing cutting data is looked at, since no row of the
    // table is selected yet.
    EXPECT_EQ(script.boxes.back().text, "Please select a cutter in the list.");

    ASSERT_TRUE(chooseTool("t2"));
    EXPECT_EQ(materials()->rowCount(), 0);
    QTest::mouseClick(button("btnTxtMainChoose"), Qt::LeftButton);
    ASSERT_EQ(script.boxes.size(), 2u);
    // The cutter's name goes into the text. The wording differs from the request to select a row
    // because t2 has no row that could be selected.
    EXPECT_EQ(script.boxes.back().text,
              "The cutter \"V 60\" has no cutting data for any material yet. Edit the cutter "
              "and add a material row to it before choosing it.");
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_FALSE(window->isToolSelected());
}

TEST_F(CutterChooser, ButtonsFollowTheScopeAndTheChosenCutter)
{
    arrangeLibrary();
    openWindow();
    // Returns the enabled buttons in the order of the given names, so a whole set of buttons can
    // be compared with one list.
    const auto enabled = [this](std::initializer_list<const char*> names) {
        QStringList on;
        for (const char* name : names)
            if (button(name)->isEnabled())
                on << name;
        return on;
    };
    const auto toolButtons = {"btnBrdrAddTool",  "btnBrdrEditTool",  "btnBrdrDuplicateTool",
                              "btnBrdrCopyTool", "btnBrdrPasteTool", "btnBrdrDeleteTool"};
    choose(group(0, "g1"));
    ASSERT_TRUE(chooseTool("t1"));
    // Official cutters can be copied but not changed. Paste is off here as nothing has been copied
    // yet.
    EXPECT_EQ(enabled(toolButtons), QStringList{"btnBrdrCopyTool"});
    button("btnBrdrCopyTool")->click();

    choose(group(1, "u1"));
    // A user group without a chosen cutter can take cutters, new or pasted. Edit, duplicate, copy
    // and delete need a cutter, and they join once "ud" is chosen, which makes six.
    EXPECT_EQ(enabled(toolButtons), (QStringList{"btnBrdrAddTool", "btnBrdrPasteTool"}));
    EXPECT_TRUE(child<QToolButton>("btnBrdrCopyGroup")->isEnabled());
    EXPECT_TRUE(child<QToolButton>("btnBrdrDeleteGroup")->isEnabled());
    ASSERT_TRUE(chooseTool("ud"));
    EXPECT_EQ(enabled(toolButtons).size(), 6);

    choose(root(1));
    // The root itself is no group that could be copied or deleted, but a new group can still be
    // put under it.
    EXPECT_FALSE(child<QToolButton>("btnBrdrCopyGroup")->isEnabled());
    EXPECT_FALSE(child<QToolButton>("btnBrdrDeleteGroup")->isEnabled());
    EXPECT_TRUE(child<QToolButton>("btnBrdrNewGroup")->isEnabled());
}

TEST_F(CutterChooser, TheInformationPanelShowsTheTypesRows)
{
    arrangeLibrary();
    openWindow();
    choose(root(0));
    ASSERT_TRUE(chooseTool("t2"));
    // t2 is a V cutter and has an eighth row, its angle, at index 7. The flat cutter t1 below has
    // seven, so the row count must shrink again when the cutter changes.
    ASSERT_EQ(info()->rowCount(), 8);
    EXPECT_EQ(info()->verticalHeaderItem(7)->text(), "Angle(TI)");
    EXPECT_EQ(info()->item(7, 0)->text(), "60");
    EXPECT_EQ(info()->item(3, 0)->text(), "3.175");
    EXPECT_EQ(child<QLabel>("label_tool")->styleSheet(),
              "image:url(:/images/CutterImg/cutter_v.png);");
    ASSERT_TRUE(chooseTool("t1"));
    EXPECT_EQ(info()->rowCount(), 7);
    EXPECT_EQ(info()->item(0, 0)->text(), "Flat 6");
    tools()->clearSelection();
    // Without a selected cutter the picture goes too, and no image of the last one stays behind.
    EXPECT_EQ(child<QLabel>("label_tool")->styleSheet(), "");
}

TEST_F(CutterChooser, FindItemSearchesEveryDepth)
{
    arrangeLibrary();
    openWindow();
    QTreeWidgetItem* deep = window->findItem(root(1), "u3");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->text(0), "Deeper");
    EXPECT_EQ(deep->parent()->parent(), group(1, "u1"));
    // The search covers what lies below the given item and no more: g1 exists, but under the other
    // root. A null start gives null.
    EXPECT_EQ(window->findItem(root(1), "g1"), nullptr);
    EXPECT_EQ(window->findItem(nullptr, "u3"), nullptr);
}

TEST_F(CutterChooser, AMaterialRefreshFollowsTheCacheInTheWindowsCutters)
{
    arrangeLibrary();
    openWindow();
    choose(group(0, "g1"));
    ASSERT_TRUE(chooseTool("t1"));
    // A reference to the list inside the shared controller, so assigning to it changes the
    // materials for the whole test program.
    QList<MaterialObj>& cache = MaterialDataCtrl::getInstance()->getLstMaterialObj();
    const QList<MaterialObj> saved = cache;
    MaterialObj steel;
    steel.materialId = "s1";
    steel.materialSubcategoryName = "Tool steel";
    // The cache now knows s1 and not a1. Of the two entries of t1 the refresh must drop the
    // aluminium one and give the steel one its new subcategory name, which leaves one entry.
    cache = {steel};
    window->refreshMaterialAssociations();
    // The controller outlives this test, so its list is put back at once, before an assertion can
    // end the test early.
    cache = saved;
    window->set_butten_enabled(true);
    materials()->selectRow(0); // the database rows still hold both
    for (int r = 0; r < materials()->rowCount(); ++r)
        if (materials()->item(r, 0)->data(Qt::UserRole) == "t1-s1")
            materials()->selectRow(r);
    button("btnTxtMainChoose")->click();
    ASSERT_TRUE(window->isToolSelected());
    const QList<ToolProperties> entries = window->getSelectedTool().getToolProperties();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].materialSubcategoryName, "Tool steel");
}

// --- The tree's menu and group edits

TEST_F(ToolTreeEdits, TheMenuDependsOnTheItem)
{
    arrangeLibrary();
    openWindow();
    // The items need a laid-out tree before visualItemRect() gives usable positions. The centres
    // are in viewport coordinates, the same as those a context menu request carries.
    window->show();
    QTreeWidget* t = tree();
    const auto at = [t](QTreeWidgetItem* item) { return t->visualItemRect(item).center(); };
    // A point near the lower edge, below the last item: with no item under it there is no menu.
    EXPECT_FALSE(menuAt(t, QPoint(5, t->viewport()->height() - 2), window.get()).shown);
    EXPECT_FALSE(menuAt(t, at(root(0)), window.get()).shown);
    EXPECT_FALSE(menuAt(t, at(group(0, "g2")), window.get()).shown);
    // On the user's root the three commands that need a real group are offered but disabled. On u2
    // the same list comes without the "-".
    EXPECT_EQ(
        menuAt(t, at(root(1)), window.get()).entries,
        (QStringList{"action_new_tools", "-action_rename_tools", "-action_copy_tools",
                     "-action_delete_tools", "|", "action_import_tools", "action_export_tools"}));
    EXPECT_EQ(
        menuAt(t, at(group(1, "u2")), window.get()).entries,
        (QStringList{"action_new_tools", "action_rename_tools", "action_copy_tools",
                     "action_delete_tools", "|", "action_import_tools", "action_export_tools"}));
}

TEST_F(ToolTreeEdits, NewAddsAGroupUnderTheCurrentItemWithAFreshId)
{
    arrangeLibrary();
    openWindow();
    choose(root(1));
    action("action_new_tools")->trigger();
    action("action_new_tools")->trigger();
    choose(group(1, "u2"));
    action("action_new_tools")->trigger();
    // Groups made at the root store a NULL parent, not an empty string. The third one stores the
    // id of u2.
    EXPECT_EQ(file.column("SELECT ifnull(parentId, 'NULL') FROM t_CustomerCutterGroup WHERE "
                          "name = 'New Group' ORDER BY rowid"),
              (QStringList{"NULL", "NULL", "u2"}));
    const QStringList ids =
        file.column("SELECT cutterGroupid FROM t_CustomerCutterGroup WHERE name = 'New Group'");
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3);
    EXPECT_EQ(ids[0].size(), 38);
    EXPECT_FALSE(file.column("SELECT customerLastUpdate FROM t_SystemParameters")[0].isEmpty());
    ASSERT_EQ(root(1)->childCount(), 3);
    // Column 1 holds the group's id and column 2 its parent's. u1 is child 0 of the root, so the
    // two new groups are children 1 and 2, and ids[1] belongs to child 2.
    EXPECT_EQ(root(1)->child(2)->text(1), ids[1]);
    EXPECT_EQ(group(1, "u2")->child(group(1, "u2")->childCount() - 1)->text(2), "u2");
    EXPECT_EQ(tree()->currentItem(), group(1, "u2")); // the new group is not selected

    tree()->setCurrentItem(nullptr);
    action("action_new_tools")->trigger();
    // Without a current item the command adds nothing: u1, u2, u3 and the three groups made above
    // are still six.
    EXPECT_EQ(file.column("SELECT count(*) FROM t_CustomerCutterGroup"), QStringList{"6"});
}

TEST_F(ToolTreeEdits, RenameTakesTheTextAsTypedAndNothingWhenCancelledOrEmpty)
{
    arrangeLibrary();
    openWindow();
    QSignalSpy changed(window.get(), &CutterLibWgt::sigDataBaseChanged);
    choose(group(1, "u2"));
    ModalScript script;
    const auto typeName = [&script](const QString& text, int result) {
        // text and result are captured by value, because the answer is used when the dialog opens,
        // after typeName() has returned.
        script.act([text, result](QDialog& dialog, const ModalSeam::BoxRecord&) {
            static_cast<QInputDialog&>(dialog).setTextValue(text);
            return result;
        });
    };
    typeName("Ignored", QDialog::Rejected);
    action("action_rename_tools")->trigger();
    typeName("", QDialog::Accepted);
    action("action_rename_tools")->trigger();
    const auto storedName = [this] {
        return file.column("SELECT name FROM t_CustomerCutterGroup WHERE cutterGroupid = 'u2'");
    };
    EXPECT_EQ(storedName(), QStringList{"Sub"});
    EXPECT_EQ(group(1, "u2")->text(0), "Sub");
    // Input dialogs are recorded as boxes too, so two entries show that both attempts really
    // opened the dialog and were not skipped.
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0].title, "rename");

    // Two spaces are not an empty name. They are kept untrimmed in the file, the tree and the
    // store alike.
    typeName("  ", QDialog::Accepted);
    action("action_rename_tools")->trigger();
    EXPECT_EQ(storedName(), QStringList{"  "});
    EXPECT_EQ(group(1, "u2")->text(0), "  ");
    const QList<Tools> groups = CutterLibraryStore::instance().getToolGroupCustomerList();
    EXPECT_EQ(groups.at(1).getName(), "  ");
    window->show();
    window->close();
    // The cancelled and the empty attempt count as no change. The one stored rename gives the one
    // report.
    EXPECT_EQ(changed.count(), 1);
}

// A new group renamed in place by hand: a click on the user root, the New
// button, a double-click on the new group, the name typed and Return. The
// user's root and the official groups keep their names: no editor opens.
TEST_F(ToolTreeEdits, ANewGroupIsRenamedByADoubleClick)
{
    arrangeLibrary();
    openWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy changed(window.get(), &CutterLibWgt::sigDataBaseChanged);
    QTreeWidget* t = tree();
    const auto click = [t](QTreeWidgetItem* item) {
        // An item outside the visible part has no point in the viewport to click on, so it is
        // scrolled into view before its rectangle is read.
        t->scrollToItem(item);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier,
                          t->visualItemRect(item).center());
    };
    const auto doubleClick = [t](QTreeWidgetItem* item) {
        t->scrollToItem(item);
        const QPoint at = t->visualItemRect(item).center();
        // A single click comes first, as with a real mouse, and makes the item current before the
        // double-click arrives.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    const auto editor = [t] {
        // The tree creates its editor as a child of the viewport. A closed editor may still exist
        // there, hidden and waiting for deletion, so visibility decides.
        for (QLineEdit* edit : t->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        // The cast gives both return statements the type QLineEdit*. A bare nullptr would make the
        // lambda's return type ambiguous.
        return static_cast<QLineEdit*>(nullptr);
    };
    for (QTreeWidgetItem* kept : {root(0), group(0, "g2"), root(1)}) {
        const QString name = kept->text(0);
        doubleClick(kept);
        EXPECT_EQ(editor(), nullptr) << name.toStdString();
        EXPECT_EQ(kept->text(0), name);
    }

    click(root(1));
    ASSERT_EQ(t->currentItem(), root(1));
    // New groups are appended, so the old child count is also the index of the new child.
    const int before = root(1)->childCount();
    QTest::mouseClick(child<QWidget>("btnBrdrNewGroup"), Qt::LeftButton);
    ASSERT_EQ(root(1)->childCount(), before + 1);
    QTreeWidgetItem* fresh = root(1)->child(before);
    ASSERT_EQ(fresh->text(0), "New Group");
    doubleClick(fresh);
    QLineEdit* edit = editor();
    ASSERT_NE(edit, nullptr) << "no editor on the new group";
    // The editor opens with the present name, and the typed text has to replace it, not be added
    // to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Roughing mills"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The tree takes the entry once the editor has closed.
    ASSERT_TRUE(testwait::pumpUntil("the editor closed", [&] { return editor() == nullptr; }));
    EXPECT_EQ(fresh->text(0), "Roughing mills");
    EXPECT_EQ(file.column(QStringLiteral("SELECT name FROM t_CustomerCutterGroup WHERE "
                                         "cutterGroupid = '%1'")
                              .arg(fresh->text(1))),
              QStringList{"Roughing mills"});
    bool inStore = false;
    // The comparisons and the && are evaluated before |=, so one group must match in both id and
    // name to set the flag.
    for (const Tools& stored : CutterLibraryStore::instance().getToolGroupCustomerList())
        inStore |= stored.getId() == fresh->text(1) && stored.getName() == "Roughing mills";
    EXPECT_TRUE(inStore);

    // An emptied name is no name: the group keeps the one it had.
    doubleClick(fresh);
    edit = editor();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(testwait::pumpUntil("the editor closed", [&] { return editor() == nullptr; }));
    EXPECT_EQ(fresh->text(0), "Roughing mills");
    window->close();
    // Creating the group and renaming it are two changes, yet the close event reports them
    // together, once.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ToolTreeEdits, RenamingAGroupWithoutARowChangesOnlyTheTree)
{
    arrangeLibrary();
    openWindow();
    QSignalSpy changed(window.get(), &CutterLibWgt::sigDataBaseChanged);
    // The row is removed behind the window, so the tree still shows u1 but the rename finds no row
    // to update.
    file.exec({"DELETE FROM t_CustomerCutterGroup WHERE cutterGroupid = 'u1'"});
    file.release();
    choose(group(1, "u1"));
    ModalScript script;
    script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
        static_cast<QInputDialog&>(dialog).setTextValue("Gone");
        return int(QDialog::Accepted);
    });
    action("action_rename_tools")->trigger();
    EXPECT_EQ(group(1, "u1")->text(0), "Gone");
    window->show();
    window->close();
    // Nothing in the file was changed by the window, so closing reports nothing, although the tree
    // shows the new name.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ToolTreeEdits, NewTopWithoutTheGroupTableMakesTheLegacyTableAndKeepsTheItem)
{
    arrangeLibrary();
    // Dropped before the window opens, so no user group is loaded and the user's root starts out
    // empty.
    file.exec({"DROP TABLE t_CustomerCutterGroup"});
    openWindow();
    QSignalSpy changed(window.get(), &CutterLibWgt::sigDataBaseChanged);
    LogCollector log;
    QMetaObject::invokeMethod(window.get(), "on_action_new_tools_top_triggered");
    // The messages follow the path taken: the tables are found missing, the legacy table
    // tool_group is created, and the insert still fails.
    EXPECT_TRUE(log.contains("not contains tables."));
    EXPECT_TRUE(log.contains("Table created!"));
    EXPECT_TRUE(log.contains("Error: Fail to insert table. "));
    EXPECT_EQ(file.column("SELECT name FROM sqlite_master WHERE name = 'tool_group'"),
              QStringList{"tool_group"});
    // The new item stays in the tree although its row could not be stored. It is the sole child,
    // since no group was loaded.
    ASSERT_EQ(root(1)->childCount(), 1);
    EXPECT_EQ(root(1)->child(0)->text(0), "New Group");
    window->show();
    window->close();
    EXPECT_EQ(changed.count(), 0); // a failed change reports nothing
}

TEST_F(ToolTreeEdits, DuplicateOnARootOrAnOfficialGroupAndTheAllCommandsDoNothing)
{
    arrangeLibrary();
    openWindow();
    const QStringList before = file.column("SELECT count(*) FROM t_CustomerCutterGroup");
    for (QTreeWidgetItem* item : {root(0), root(1), group(0, "g2")}) {
        choose(item);
        // Called by name because the menu would not lead here: it disables this command on the
        // user's root and does not open on official items.
        QMetaObject::invokeMethod(window.get(), "on_action_copy_tools_triggered");
        EXPECT_EQ(tree()->topLevelItemCount(), 2);
    }
    QMetaObject::invokeMethod(window.get(), "on_action_delete_all_tools_triggered");
    QMetaObject::invokeMethod(window.get(), "on_action_export_all_tools_triggered");
    EXPECT_EQ(file.column("SELECT count(*) FROM t_CustomerCutterGroup"), before);
    EXPECT_EQ(root(1)->childCount(), 1);

    ModalScript script; // the import's file dialog is cancelled
    QMetaObject::invokeMethod(window.get(), "on_action_import_tools_top_triggered");
    // The last item chosen was the official group g2. The top-level import moves to the user's
    // root even though its file dialog is cancelled.
    EXPECT_EQ(tree()->currentItem(), root(1));
    ASSERT_EQ(script.files.size(), 1u);
}
