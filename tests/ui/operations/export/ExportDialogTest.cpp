// The export and send dialog: the check tree by machined face, the checked
// list it keeps, the modes, the end buttons with the conflict box and the
// machine's limits, the copy handed to the developer panel and arc fitting.
#include "tests/ui/operations/export/ExportDialogFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>

#include <vector>

// Opens the export dialog on small projects built in code and works it with mouse events at real
// positions in the tree. Three views of one choice are compared throughout: the check marks, the
// list of selected operations and the rows of the cutter table. Clicking an end button may raise a
// box, so its answer has to be queued in the script before the click, and the script's record then
// shows what was asked. Tests that loop over several cases reset both the project and the dialog,
// as the project is a singleton and open() reuses an existing dialog.
Q_DECLARE_METATYPE(QList<Paths*>)

namespace {

using exporttest::clickButton;
using exporttest::CutterSpec;

class ExportDialog : public exporttest::ExportDialogFixture
{
protected:
    // The send signal carries a list of operations. Registering the type lets QSignalSpy store
    // that argument, and the declaration above lets the test read it back from the variant.
    ExportDialog() { qRegisterMetaType<QList<Paths*>>("QList<Paths*>"); }

    // The check box of a tree item, in the tree's viewport.
    QPoint checkBoxOf(QTreeWidgetItem* item) const
    {
        // The rectangle is already in viewport coordinates, the same ones the simulated clicks
        // use, so no mapping is needed.
        const QRect row = tree()->visualItemRect(item);
        QStyleOptionViewItem option;
        option.initFrom(tree());
        option.rect = row;
        // Without this feature flag the style sees an item that has no check box and would give no
        // useful rectangle for it.
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            tree()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree());
        // If the style reports no valid rectangle, a point 10 pixels inside the row's left edge is
        // used instead.
        return box.isValid() ? box.center() : QPoint(row.left() + 10, row.center().y());
    }
    QPoint textOf(QTreeWidgetItem* item) const
    {
        const QRect row = tree()->visualItemRect(item);
        // Far enough right to miss the check box: in a row starting at x = 20 the point is at x =
        // 100, on the text.
        return QPoint(row.left() + 80, row.center().y());
    }
    // What the platform sends for a double click: press, release, press,
    // double click, release.
    void doubleClick(const QPoint& at) const
    {
        QWidget* viewport = tree()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    QStringList childTexts(int groupIndex) const
    {
        QStringList texts;
        for (int j = 0; j < group(groupIndex)->childCount(); ++j)
            texts << group(groupIndex)->child(j)->text(0);
        return texts;
    }
};

TEST_F(ExportDialog, FirstOpeningChecksTheGeneratedToolpathsOfTheTopFace)
{
    Paths* a = operation(0, "A", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    Paths* b = operation(0, "B", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    // The failed operation sits between the generated ones on purpose. It keeps its place in the
    // numbering, so "Contour" is #4 and not #3.
    Paths* failed = operation(0, "C", PathState::Failed, {{"c2", "Ball 3", 0, 2}});
    Paths* c = operation(0, "Contour", PathState::Success, {{"c2", "Ball 3", 0, 2}});
    open();

    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(group(0)->text(0), "Stock Surface Top");
    EXPECT_EQ(group(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(childTexts(0), QStringList({"#1 A", "#2 B", "#3 C", "#4 Contour"}));
    EXPECT_EQ(group(0)->child(3)->toolTip(0), "#4 Contour");
    // The failed operation is both disabled and not checkable, while its group still counts as
    // fully checked: greyed children have no say in the group's state.
    QTreeWidgetItem* greyed = group(0)->child(2);
    EXPECT_FALSE(greyed->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(greyed->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(greyed->checkState(0), Qt::Unchecked);
    // Icons cannot be compared directly, so both are rendered at 16 pixels and their images
    // compared.
    EXPECT_EQ(greyed->icon(0).pixmap(16).toImage(),
              QIcon(":/images/ToolPath/PathStateFail.svg").pixmap(16).toImage());
    EXPECT_EQ(dialog->getPathsListSelected(), QList<Paths*>({a, b, c}));
    EXPECT_FALSE(dialog->getPathsListSelected().contains(failed));
    EXPECT_EQ(dialog->tableRows().pathNames, std::vector<QString>({"A", "B", "Contour"}));
}

TEST_F(ExportDialog, GroupChecksFollowTheirChildrenAndTheTableFollowsTheChecks)
{
    Paths* a = operation(0, "A", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    Paths* b = operation(0, "B", PathState::Success, {{"c2", "Ball 3", 0, 2}});
    operation(0, "Never", PathState::None, {{"c3", "Drill 4", 5, 3}});
    Paths* d = operation(0, "D", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    open();

    // The group starts fully checked. Taking out one of its three enabled children has to leave it
    // partially checked and remove that operation from the list and the table alike.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, checkBoxOf(group(0)->child(1)));
    EXPECT_EQ(group(0)->child(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(group(0)->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(dialog->getPathsListSelected(), QList<Paths*>({a, d}));
    EXPECT_EQ(dialog->tableRows().pathNames, std::vector<QString>({"A", "D"}));

    // Checking the group again checks every enabled child, not the greyed one.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, checkBoxOf(group(0)));
    EXPECT_EQ(group(0)->checkState(0), Qt::Checked);
    // Child 2 was never generated. It stays unchecked even though the group above it reads as
    // checked.
    EXPECT_EQ(group(0)->child(2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(dialog->getPathsListSelected(), QList<Paths*>({a, b, d}));

    // From fully checked, one more click on the group clears it, so the three states are passed
    // through in this test: partial, full, none.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, checkBoxOf(group(0)));
    EXPECT_EQ(group(0)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(dialog->getPathsListSelected().isEmpty());
    EXPECT_EQ(dialog->tableRows().size(), 0);
}

TEST_F(ExportDialog, AFaceWithoutGeneratedToolpathsCannotBeChecked)
{
    operation(0, "A", PathState::None);
    operation(0, "B", PathState::Failed);
    open();

    // The face holds one operation never generated and one that failed, so there is nothing to
    // export. Both ways of toggling are then tried on it, the check box and a double click on the
    // text.
    EXPECT_FALSE(group(0)->flags() & Qt::ItemIsUserCheckable);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, checkBoxOf(group(0)));
    doubleClick(textOf(group(0)));
    EXPECT_EQ(group(0)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(dialog->getPathsListSelected().isEmpty());
}

// An operation whose cutter was left at "None" is offered for no export,
// even when an older project stored it as computed; its line says why.
TEST_F(ExportDialog, NoToolNoProgramIsNeverOffered)
{
    Paths* chosen = operation(0, "Pocket", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    // Both operations are stored as computed, so it is the cutter and not the state that keeps
    // this one out. The line below also expects the icon of an operation without a result.
    operation(0, "Relief", PathState::Success, {{"{made-up}", "", 1, 2}});
    open();

    ASSERT_EQ(group(0)->childCount(), 2);
    QTreeWidgetItem* none = group(0)->child(1);
    EXPECT_FALSE(none->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(none->checkState(0), Qt::Unchecked);
    EXPECT_EQ(none->icon(0).pixmap(16).toImage(),
              QIcon(":/images/ToolPath/PathStateNone.svg").pixmap(16).toImage());
    // The tooltip is added to the failure message, so a changed wording can be read from the
    // test's output.
    EXPECT_TRUE(none->toolTip(0).contains("No cutter")) << none->toolTip(0).toStdString();
    EXPECT_EQ(dialog->getPathsListSelected(), QList<Paths*>({chosen}));
    EXPECT_EQ(dialog->tableRows().pathNames, std::vector<QString>({"Pocket"}));
}

TEST_F(ExportDialog, ADoubleClickTogglesOnceOnTheTextAndOnTheCheckBox)
{
    operation(0, "A", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    operation(0, "B", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    open();

    QTreeWidgetItem* first = group(0)->child(0);
    // The item starts checked. A single toggle leaves it unchecked; reacting to both presses would
    // bring it back to checked.
    doubleClick(textOf(first));
    EXPECT_EQ(first->checkState(0), Qt::Unchecked);
    EXPECT_EQ(group(0)->checkState(0), Qt::PartiallyChecked);

    // On the box, the first click toggles it; the double click that follows
    // does not toggle it back.
    QTreeWidgetItem* second = group(0)->child(1);
    doubleClick(checkBoxOf(second));
    EXPECT_EQ(second->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(dialog->getPathsListSelected().isEmpty());
}

TEST_F(ExportDialog, FourFacesInOrderAndOnlyTheFirstFaceWithGeneratedToolpathsPreselected)
{
    // The faces are filled in the order 3, 0, 1, 2, while the tree must list them by key, so the
    // order of creation cannot be what produces the expected titles.
    operation(3, "Back", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    operation(0, "TopNone", PathState::None);
    Paths* bottom = operation(1, "Bottom", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    Paths* front = operation(2, "Front", PathState::Success, {{"c2", "Ball 3", 0, 2}});
    open();

    ASSERT_EQ(tree()->topLevelItemCount(), 4);
    const QStringList expected = {"Stock Surface Top", "Stock Surface Bottom",
                                  "Stock Surface Front", "Stock Surface Back"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(group(i)->text(0), expected[i]);
    // Top holds nothing generated, so the bottom face is the one chosen.
    EXPECT_EQ(dialog->getPathsListSelected(), QList<Paths*>({bottom}));
    EXPECT_EQ(group(2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(group(3)->checkState(0), Qt::Unchecked);

    // Checks in other faces join in tree order, not in click order.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, checkBoxOf(group(3)->child(0)));
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, checkBoxOf(group(2)->child(0)));
    const QList<Paths*> checked = dialog->getPathsListSelected();
    ASSERT_EQ(checked.size(), 3);
    EXPECT_EQ(checked[0], bottom);
    EXPECT_EQ(checked[1], front);
    EXPECT_EQ(checked[2]->getPathName(), "Back");
}

// A two-sided board shown on its Bottom side: the export opens with the
// Bottom's toolpaths ticked, not the Top's, though both are generated.
using PcbExportSide = ExportDialog;

TEST_F(PcbExportSide, TheFaceShownIsTheOnePreselected)
{
    // The bottom face is tried first, then the top, with both generated each time. Only the
    // project's current face differs between the rounds, so it alone must decide the preselection.
    for (int shown : {1, 0}) {
        SCOPED_TRACE(shown);
        // Without this, open() would reuse the dialog of the previous round instead of making a
        // new one.
        dialog.reset();
        manager.resetProjectInfo();
        // Set after the reset, which starts a new project record, and before open(), which makes
        // the choice.
        manager.getProjectInfo().emCurMachiningAngle = shown;
        Paths* top = operation(0, "Top", PathState::Success, {{"c1", "Flat 6", 1, 1}});
        Paths* bottom = operation(1, "Bottom", PathState::Success, {{"c1", "Flat 6", 1, 1}});
        open();
        EXPECT_EQ(dialog->getPathsListSelected(), QList<Paths*>({shown == 1 ? bottom : top}));
        EXPECT_EQ(group(shown)->checkState(0), Qt::Checked);
        // With two faces, 1 - shown is the index of the other one: 0 when the bottom is shown and
        // 1 when the top is.
        EXPECT_EQ(group(1 - shown)->checkState(0), Qt::Unchecked);
    }
}

TEST_F(ExportDialog, PreviewModeReadsPreviewAndHasNoSendButton)
{
    operation(0, "A", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    open(true);
    auto* exportButton = named<QPushButton>("btnTxtExport");
    EXPECT_EQ(dialog->windowTitle(), "Preview ToolPaths");
    EXPECT_EQ(exportButton->text(), "Preview");
    EXPECT_FALSE(named<QPushButton>("btnMainSendToMachine")->isVisible());
    // The designed width, wider only where the font needs it for the buttons.
    EXPECT_GE(dialog->width(), 959);

    // The same dialog is opened again and not rebuilt, so the button pointer taken above stays
    // valid. The test thereby also shows that preview mode can be undone.
    dialog->hide();
    open(false);
    EXPECT_EQ(dialog->windowTitle(), "Export ToolPaths");
    EXPECT_EQ(exportButton->text(), "Export");
    EXPECT_TRUE(named<QPushButton>("btnMainSendToMachine")->isVisible());
}

// Two different cutters on number 1 conflict; each answer of the box.
TEST_F(ExportDialog, TheConflictBoxDecidesWhetherExportGoesOn)
{
    struct Case
    {
        const char* answer; // button clicked; empty: the box is closed
        bool accepted;
        // The number the second cutter should have afterwards. Both start on 1, and only "Auto
        // Assign" moves it to 2.
        int renumberedSecond;
    };
    const Case cases[] = {
        {"Continue", true, 1},
        {"Cancel", false, 1},
        {"", false, 1}, // closing the box is Cancel, never consent
        {"Auto Assign", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        manager.resetProjectInfo();
        dialog.reset();
        operation(0, "P", PathState::Success, {{"p", "Flat 6", 1, 1}});
        Paths* q = operation(0, "Q", PathState::Success, {{"q", "Ball 3", 0, 1}});
        open();
        // Confirms the starting point: two different cutters, "p" and "q", share number 1. Without
        // that conflict the box would not appear.
        ASSERT_TRUE(dialog->hasDuplicateToolNumber());
        // An empty answer closes the box with result 0 and presses none of its buttons.
        if (*c.answer)
            script.act(clickButton(c.answer));
        else
            script.answer(0);
        // "Auto Assign" leads to a further question, so a second answer is queued behind the
        // first.
        if (QString(c.answer) == "Auto Assign")
            script.answer(QMessageBox::Yes);
        // The script's record grows over all cases. The old size is therefore the index of the
        // first box this click raises: it is 0 in the first case and 1 in the second.
        const size_t before = script.boxes.size();
        QTest::mouseClick(named<QPushButton>("btnTxtExport"), Qt::LeftButton);
        // More than one new box is allowed, as "Auto Assign" raises two. Only the first is
        // examined.
        ASSERT_GT(script.boxes.size(), before);
        EXPECT_EQ(script.boxes[before].title, "Tips");
        EXPECT_EQ(script.boxes[before].buttons, QStringList({"Auto Assign", "Continue", "Cancel"}));
        // Going on closes the dialog, while a refusal leaves it open for another try.
        EXPECT_EQ(dialog->isVisible(), !c.accepted);
        EXPECT_EQ(dialog->result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(q->getTools()[0]->getToolNumber(), c.renumberedSecond);
    }
}

TEST_F(ExportDialog, ExportWithoutConflictAcceptsAtOnce)
{
    operation(0, "P", PathState::Success, {{"p", "Flat 6", 1, 1}});
    // Number 1 is used twice here too, but by the same cutter id, which is not a conflict.
    operation(0, "P copy", PathState::Success, {{"p", "Flat 6", 1, 1}});
    open();
    QTest::mouseClick(named<QPushButton>("btnTxtExport"), Qt::LeftButton);
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ExportDialog, SendEmitsTheCheckedToolpathsAndNothingWhenNoneIsChecked)
{
    Paths* a = operation(0, "A", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    open();
    QSignalSpy sent(dialog.get(), &ExportPathsWidget::sigSendToMachine);

    // The only operation was checked by the opening, so this click on the group unchecks it and
    // leaves nothing to send.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, checkBoxOf(group(0)));
    ASSERT_TRUE(dialog->getPathsListSelected().isEmpty());
    QTest::mouseClick(named<QPushButton>("btnMainSendToMachine"), Qt::LeftButton);
    EXPECT_EQ(sent.count(), 0);
    EXPECT_TRUE(dialog->isVisible());

    // Checks the operation again. The same button must now send, which shows that the empty
    // selection was what held it back.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, checkBoxOf(group(0)));
    QTest::mouseClick(named<QPushButton>("btnMainSendToMachine"), Qt::LeftButton);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent[0][0].value<QList<Paths*>>(), QList<Paths*>({a}));
    EXPECT_FALSE(dialog->isVisible());
    // Sending closes the dialog without accepting it, so the result tells a send apart from an
    // export.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// The machine's limits may have changed since the toolpaths were computed.
TEST_F(ExportDialog, SendRefusesToolpathsBeyondTheMachinesLimits)
{
    // The limit is written before the dialog opens. One operation runs at 5000 and breaks it, the
    // other at 2000 stays below, so the message may name only the first.
    manager.getProjectInfo().machine.maxFeedRate = 3000;
    operation(0, "Fast", PathState::Success, {{"c1", "Flat 6", 1, 1, 5000}});
    // The cutter id is the same as above, but each operation owns its own tool with its own feed,
    // so the limit has to be judged operation by operation.
    operation(0, "Slow", PathState::Success, {{"c1", "Flat 6", 1, 1, 2000}});
    open();
    QSignalSpy sent(dialog.get(), &ExportPathsWidget::sigSendToMachine);

    QTest::mouseClick(named<QPushButton>("btnMainSendToMachine"), Qt::LeftButton);
    EXPECT_EQ(sent.count(), 0);
    // A send beyond the limits is refused outright, and the dialog stays open so that the
    // selection can be changed. Export, tested next, asks instead.
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes[0].text.contains(
        "Fast: Feed Rate 5000 mm/min exceeds the machine's limit of 3000 mm/min."));
    EXPECT_FALSE(script.boxes[0].text.contains("Slow:"));
}

TEST_F(ExportDialog, ExportBeyondTheLimitsAsksAndOnlyContinueGoesOn)
{
    struct Case
    {
        const char* answer;
        bool accepted;
    };
    for (const Case& c : {Case{"Continue", true}, Case{"Cancel", false}, Case{"", false}}) {
        SCOPED_TRACE(c.answer);
        manager.resetProjectInfo();
        dialog.reset();
        // The limit belongs to the project record, which was just reset, so it has to be set again
        // for each answer.
        manager.getProjectInfo().machine.maxFeedRate = 3000;
        operation(0, "Fast", PathState::Success, {{"c1", "Flat 6", 1, 1, 5000}});
        // Preview goes through the same question as export. Both modes run on one dialog, which
        // open() switches over.
        for (bool preview : {false, true}) {
            open(preview);
            if (*c.answer)
                script.act(clickButton(c.answer));
            else
                script.answer(0);
            const size_t before = script.boxes.size();
            QTest::mouseClick(named<QPushButton>("btnTxtExport"), Qt::LeftButton);
            // Exactly one box is expected: the single cutter cannot conflict, so nothing but the
            // limits may ask.
            ASSERT_EQ(script.boxes.size(), before + 1);
            EXPECT_EQ(script.boxes[before].buttons, QStringList({"Continue", "Cancel"}));
            EXPECT_EQ(dialog->isVisible(), !c.accepted);
            // After a refusal the dialog is still visible. Hiding it lets the next round start
            // from a closed dialog in either case.
            dialog->hide();
        }
    }
}

TEST_F(ExportDialog, TheCopyResolvesItsIdsThroughTheProjectAtEveryCall)
{
    // The function is static and can be called before any dialog exists. It must then give an
    // empty list.
    EXPECT_TRUE(ExportPathsWidget::getPathsListSelected_copy().isEmpty());
    Paths* a = operation(0, "A", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    Paths* b = operation(0, "B", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    open();
    // The export run is what fills the copy with the two checked operations.
    QTest::mouseClick(named<QPushButton>("btnTxtExport"), Qt::LeftButton);
    EXPECT_EQ(ExportPathsWidget::getPathsListSelected_copy(), QList<Paths*>({a, b}));

    // Deleted after the run: never handed out (AddressSanitizer watches the
    // freed operation).
    Coordinates* top = face(0);
    // The operation leaves its face before it is deleted; in the other order the project would
    // briefly list a freed pointer.
    top->setPath({b});
    delete a;
    // The copy is resolved against the project at each call. The first operation is no longer
    // found there and drops out, while the second is still returned.
    EXPECT_EQ(ExportPathsWidget::getPathsListSelected_copy(), QList<Paths*>({b}));
    // Destroying the dialog also empties the static copy, so nothing from this run is left for a
    // later caller.
    dialog.reset();
    EXPECT_TRUE(ExportPathsWidget::getPathsListSelected_copy().isEmpty());
}

TEST_F(ExportDialog, ArcFittingFollowsTheProjectAndMarksItChanged)
{
    operation(0, "A", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    // Set before opening, because the check box takes its state from the project at that point.
    manager.getProjectInfo().bEnableArcFit = true;
    open();
    auto* arcs = named<QCheckBox>("chkSwitchArcFitting");
    EXPECT_TRUE(arcs->isChecked());
    // Showing the stored setting must not count as an edit; only the click below may mark the
    // project as changed.
    EXPECT_FALSE(manager.getIsProjectChanged());

    QTest::mouseClick(arcs, Qt::LeftButton);
    EXPECT_FALSE(manager.getProjectInfo().bEnableArcFit);
    EXPECT_TRUE(manager.getIsProjectChanged());
}

TEST_F(ExportDialog, NamesFromProjectFilesStayPlainText)
{
    operation(0, "<b>bold</b> & co", PathState::Success, {{"c1", "<i>Flat</i>", 1, 1}});
    open();
    QTreeWidgetItem* child = group(0)->child(0);
    EXPECT_EQ(child->text(0), "#1 <b>bold</b> & co");
    // Tooltips may be read as rich text, so a name with markup characters is escaped and wrapped
    // to appear literally. The tree and table texts keep the raw name, and a name without such
    // characters, like "#4 Contour" in the first test, gets no wrapper.
    EXPECT_EQ(child->toolTip(0), "<qt>#1 &lt;b&gt;bold&lt;/b&gt; &amp; co</qt>");
    auto* table = named<QTableWidget>("tableWidget");
    EXPECT_EQ(table->item(0, 1)->text(), "<i>Flat</i>");
}

} // namespace

// At the smallest size the dialog takes on a 1000 px screen, no button cuts
// its own label short ("Set Tool Numbe" was shown under a fixed width).
TEST_F(ExportDialog, EveryButtonShowsItsWholeLabel)
{
    operation(0, "A", PathState::Success, {{"c1", "Flat 6", 1, 1}});
    open();
    // A fixed size makes the check repeatable. The layout may still enforce a larger minimum if
    // the buttons need it.
    dialog->resize(1000, 700);
    dialog->show();
    // Applies the new geometry at once, so the widths read below are current without waiting for
    // the event loop.
    dialog->layout()->activate();
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (QPushButton* button : buttons) {
        // Hidden buttons need no room in the layout, and a button without text has no label to cut
        // short.
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        // The size hint depends on the font and style in use, so the check adapts to them where a
        // fixed pixel width would not. The label is printed on failure to show which button is too
        // narrow.
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
}
