// The object list on its own, offscreen: its height rule, the context menu's
// selection and enable rules, drops, guarded deletion, inline renames, Show
// on several rows and the double click in pick mode.
#include "model/Graphics.h"
#include "tests/support/MenuScript.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/objects/ListDrop.h"
#include "ui/objects/CustomListWidget.h"
#include "widgets/SimpleRenameEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One context menu message as makeRows records it: the MenuMessageType as an int, and the id
// stored on the row, or -1 when the signal carried no item.
struct Message
{
    int type;
    int id;
};

// Each test builds a list with makeRows, acts on it with real mouse events, and then reads what
// the recorders caught. The recorders belong to the fixture, not to one list, so their contents
// carry over when a test calls makeRows again.
class ObjectListRows : public ::testing::Test
{
protected:
    // `count` objects with ids 1, 2, ...; shown unless listed in `hidden`.
    void makeRows(CustomListWidget::ItemType type, int count, const QList<int>& hidden = {},
                  int active = -1)
    {
        // Assigning the new list destroys the old one first, while the Graphics its rows were
        // built from still exist; clearing the objects before this would turn that order round.
        // The old connections go with the old list, so a second call does not record a signal
        // twice.
        list = std::make_unique<CustomListWidget>();
        list->resize(300, 700);
        // Only the objects are reset here. A test that calls makeRows more than once and counts
        // messages, orders, checks or removals has to clear those itself.
        objects.clear();
        // Ids start at 1, so a fresh list has id r + 1 on row r. Id 2, for example, sits on row 1
        // with the name /drawings/part2.svg and the colour (20, 20, 30).
        for (int id = 1; id <= count; ++id) {
            auto object = std::make_unique<Graphics>();
            object->setId(id);
            object->setName(QStringLiteral("/drawings/part%1.svg").arg(id));
            object->setShowState(!hidden.contains(id));
            // The default of -1 matches no id, so no object is active unless the test asks for
            // one.
            object->setActiveState(id == active);
            // Red grows with the id to tell the rows apart. It has to stay within 255, which
            // allows ids up to 25, the largest count used here.
            object->setColor(QColor(10 * id, 20, 30));
            if (type == CustomListWidget::LayerRow)
                list->addLayerItem(object.get(), -1);
            else
                list->addModelItem(object.get());
            // Only the owning pointer moves. The Graphics keeps its address, so the raw pointer
            // handed to the list above stays good when the vector grows.
            objects.push_back(std::move(object));
        }
        // The connections are made after the rows were added, so signals sent while filling the
        // list are not recorded. Layer and model menu signals share this recorder, which lets one
        // vector serve both row types.
        const auto record = [this](MenuMessageType type, QListWidgetItem* item, QString) {
            messages.push_back(
                {int(type), item ? item->data(CustomListWidget::kIdRole).toInt() : -1});
        };
        QObject::connect(list.get(), &CustomListWidget::sigSendLayersMenuSeletMessage, list.get(),
                         record);
        QObject::connect(list.get(), &CustomListWidget::sigSend3DMenuSeletMessage, list.get(),
                         record);
        QObject::connect(list.get(), &CustomListWidget::itemChecked, list.get(),
                         [this](QListWidgetItem*, bool, CustomListWidget::ItemType) { ++checks; });
        // Counts signals, not rows: removing two rows in one go is expected to add 1.
        QObject::connect(list.get(), &CustomListWidget::itemsRemoved, list.get(),
                         [this] { ++removals; });
        QObject::connect(list.get(), &CustomListWidget::sig2DGraphicsListUpdated, list.get(),
                         [this](QList<Graphics*> order) { orders.push_back(order); });
        list->show();
    }

    // Ids in display order, read from the items rather than from `objects`, so the result follows
    // drops and deletions.
    QList<int> ids() const
    {
        QList<int> shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->data(CustomListWidget::kIdRole).toInt();
        return shown;
    }
    // In viewport coordinates, which is what the mouse events sent to the viewport need.
    QPoint rowCentre(int row) const { return list->visualItemRect(list->item(row)).center(); }

    // A right click as the window system delivers it: the press, then the
    // context menu event at the same place, then the release.
    void rightClick(const QPoint& at)
    {
        QWidget* viewport = list->viewport();
        QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        // sendEvent returns only after the event was handled, so the release below cannot overtake
        // the menu event.
        QApplication::sendEvent(viewport, &menu);
        QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at);
    }
    // Takes row indices, not ids: {0, 1} selects ids 1 and 2 in a fresh list. The list of rows
    // must not be empty, because its first entry becomes the current row.
    void selectRows(const QList<int>& rows)
    {
        list->clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
        // NoUpdate moves the current row without touching the selection just built; the plain call
        // could replace it.
        list->setCurrentItem(list->item(rows.first()), QItemSelectionModel::NoUpdate);
    }
    void drop(int source, const QPoint& at) { objecttest::dropRow(*list, source, at); }
    // Null when the row has no check box of that name; the callers use the result unchecked.
    QCheckBox* rowBox(int row) const
    {
        return list->rowWidget(list->item(row))->findChild<QCheckBox*>("checkBox_ObjectOpen");
    }

    // Members are destroyed in reverse order, so the two scripts declared ahead of the list
    // outlive it.
    ModalScript boxes;
    MenuScript menus;
    std::unique_ptr<CustomListWidget> list;
    std::vector<std::unique_ptr<Graphics>> objects;
    std::vector<Message> messages;
    std::vector<QList<Graphics*>> orders;
    int checks = 0;
    int removals = 0;
};

// The expected heights give 36 pixels a row: 19 rows make 684, while 20 would make 720 and are
// held at 700, which is where the scroll bar is allowed to appear.
TEST_F(ObjectListRows, TheListGrowsWithItsRowsUpToItsCap)
{
    struct Case
    {
        int rows;
        int height;
        Qt::ScrollBarPolicy bar;
    };
    for (const Case& c :
         {Case{0, 0, Qt::ScrollBarAlwaysOff}, Case{19, 684, Qt::ScrollBarAlwaysOff},
          Case{20, 700, Qt::ScrollBarAsNeeded}, Case{25, 700, Qt::ScrollBarAsNeeded}}) {
        SCOPED_TRACE(c.rows);
        makeRows(CustomListWidget::LayerRow, c.rows);
        EXPECT_EQ(list->height(), c.height);
        // The policy of an empty list is left open; only its height of 0 is checked.
        if (c.rows > 0) {
            EXPECT_EQ(list->verticalScrollBarPolicy(), c.bar);
        }
    }
}

// A right click on an unselected row makes that row the selection, while one on a selected row
// keeps all selected rows. `menus` gathers every menu opened in the test, also across makeRows, so
// its index follows the order of the clicks.
TEST_F(ObjectListRows, ARightClickChoosesTheRowsItsMenuActsOn)
{
    makeRows(CustomListWidget::LayerRow, 3);
    selectRows({0, 1});
    rightClick(rowCentre(2));
    EXPECT_EQ(list->selectedItems(), (QList<QListWidgetItem*>{list->item(2)}));
    ASSERT_EQ(menus.menus.size(), 1u);
    EXPECT_EQ(menus.menus[0].entries, (QStringList{"Select", "Deselect", "Active", "Show", "Hide",
                                                   "Rename", "Delete", "Insert"}));
    // With a single layer chosen every entry is enabled, hence the comparison with the full list
    // of entries.
    EXPECT_EQ(menus.menus[0].enabled, menus.menus[0].entries);

    selectRows({0, 1});
    rightClick(rowCentre(1));
    EXPECT_EQ(list->selectedItems().size(), 2);
    ASSERT_EQ(menus.menus.size(), 2u);
    // With two rows chosen, the entries missing here compared with the first menu are Active,
    // Rename and Insert.
    EXPECT_EQ(menus.menus[1].enabled,
              (QStringList{"Select", "Deselect", "Show", "Hide", "Delete"}));

    // Below the rows: no menu.
    rightClick(QPoint(20, rowCentre(2).y() + 40));
    EXPECT_EQ(menus.menus.size(), 2u);

    makeRows(CustomListWidget::ModelRow, 2);
    selectRows({0, 1});
    rightClick(rowCentre(0));
    ASSERT_EQ(menus.menus.size(), 3u);
    EXPECT_EQ(menus.menus[2].enabled,
              (QStringList{"Select", "Deselect", "Show", "Hide", "Delete", "Clone Model"}));

    list->setPickMode(true);
    rightClick(rowCentre(0));
    ASSERT_EQ(menus.menus.size(), 4u);
    // The same click outside pick mode also offered Delete and Clone Model; pick mode leaves only
    // the entries that select or show.
    EXPECT_EQ(menus.menus[3].enabled, (QStringList{"Select", "Deselect", "Show", "Hide"}));
}

// The dragged row takes the place of the row it is dropped on. Moving row 0 onto row 2 takes id 1
// out of 1, 2, 3 and puts it last, giving 2, 3, 1; row 2 onto row 0 gives 3, 1, 2.
TEST_F(ObjectListRows, ADropMovesTheRowAndReportsTheLayerOrder)
{
    struct Case
    {
        const char* name;
        int source;
        int target; // -1: below the last row
        QList<int> order;
        bool dropped;
    };
    const Case cases[] = {{"first onto third", 0, 2, {2, 3, 1}, true},
                          {"third onto first", 2, 0, {3, 1, 2}, true},
                          {"below the last", 0, -1, {2, 3, 1}, true},
                          {"onto itself", 1, 1, {1, 2, 3}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeRows(CustomListWidget::LayerRow, 3);
        // Rows are 36 pixels high, so 40 below the centre of the last one is past its lower edge.
        const QPoint at = c.target < 0 ? QPoint(20, rowCentre(2).y() + 40) : rowCentre(c.target);
        drop(c.source, at);
        EXPECT_EQ(ids(), c.order);
        ASSERT_EQ(orders.size(), c.dropped ? 1u : 0u);
        // A drop of a row onto itself reports nothing, so there is no order to compare and none to
        // clear.
        if (!c.dropped)
            continue;
        QList<int> reported;
        for (const Graphics* layer : orders[0])
            reported << layer->getId();
        EXPECT_EQ(reported, c.order);
        EXPECT_EQ(list->selectedItems().size(), 1);
        // The moved row ends up as the current one. Its id is the source row plus one, because the
        // list was fresh before the drop.
        EXPECT_EQ(list->currentItem()->data(CustomListWidget::kIdRole).toInt(), c.source + 1);
        orders.clear();
    }

    // The models list reorders itself and reports no layer.
    makeRows(CustomListWidget::ModelRow, 3);
    drop(0, rowCentre(2));
    EXPECT_EQ(ids(), (QList<int>{2, 3, 1}));
    // The signal still comes once for models, but with an empty list.
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_TRUE(orders[0].isEmpty());
}

TEST_F(ObjectListRows, DeletingLayersAsksOnceAndKeepsTheActiveOne)
{
    // `selected` holds row indices while `active` and `left` hold ids. Rows 1 and 3 are ids 2 and
    // 4, so a confirmed deletion leaves 1, 3, 5, and active id 4 is among the selected rows.
    struct Case
    {
        const char* name;
        int active;
        QList<int> selected;
        int answer;
        QList<int> left;
        const char* box;
    };
    const Case cases[] = {
        {"yes",
         -1,
         {1, 3},
         QMessageBox::Yes,
         {1, 3, 5},
         "Layer Remove cannot be undone.Do you want to Continue?"},
        {"no",
         -1,
         {1, 3},
         QMessageBox::No,
         {1, 2, 3, 4, 5},
         "Layer Remove cannot be undone.Do you want to Continue?"},
        {"closed",
         -1,
         {1, 3},
         0,
         {1, 2, 3, 4, 5},
         "Layer Remove cannot be undone.Do you want to Continue?"},
        {"active among them", 4, {1, 3}, 0, {1, 2, 3, 4, 5}, "Can't delete [Active] status Layer."},
        {"every layer",
         -1,
         {0, 1, 2, 3, 4},
         QMessageBox::Ok,
         {1, 2, 3, 4, 5},
         "Can't delete [Active] status Layer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeRows(CustomListWidget::LayerRow, 5, {}, c.active);
        boxes.boxes.clear();
        // The answer and the menu choice are set before the right click, since both the menu and
        // the box come up while that click is being handled.
        boxes.answer(c.answer);
        selectRows(c.selected);
        menus.choose(QStringLiteral("Delete"));
        // The click lands on a selected row, which keeps the whole selection for Delete.
        rightClick(rowCentre(c.selected.first()));
        EXPECT_EQ(ids(), c.left);
        // One box for the whole selection, not one for each row.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, QString::fromLatin1(c.box));
        EXPECT_EQ(boxes.boxes[0].title, "Tips");
        // Fewer than five ids left means the case expects a deletion. Its two rows then give one
        // itemsRemoved signal but two LayerDelete messages.
        const bool removed = c.left.size() < 5;
        EXPECT_EQ(removals, removed ? 1 : 0);
        int deletes = 0;
        for (const Message& m : messages)
            deletes += m.type == LayerDelete;
        EXPECT_EQ(deletes, removed ? 2 : 0);
        // makeRows leaves the recorders alone, so the next case would otherwise count these again.
        messages.clear();
        removals = 0;
    }
}

TEST_F(ObjectListRows, ARenameToATakenOrTheSameNameSendsNothing)
{
    makeRows(CustomListWidget::LayerRow, 2);
    // Renames a row the way a user does, through its edit field. A failed ASSERT returns from the
    // lambda only, and the test goes on after it.
    auto rename = [&](int row, const QString& name) {
        list->setCurrentRow(row);
        auto* field = list->rowWidget(list->item(row))->findChild<SimpleRenameEdit*>("nameLineEdt");
        ASSERT_NE(field, nullptr);
        field->startEditing();
        QLineEdit* edit = field->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // Selecting everything makes the typed text replace the old name instead of being inserted
        // into it.
        edit->selectAll();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    // The stored names are full paths: a row may take another's shown name.
    rename(0, QStringLiteral("/drawings/part2.svg"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(list->item(0)->data(CustomListWidget::kNameRole).toString(), "/drawings/part1.svg");
    // The stored name is /drawings/part1.svg, and typing its file name alone counts as no change.
    rename(0, QStringLiteral("part1.svg"));
    EXPECT_TRUE(messages.empty());

    rename(1, QStringLiteral("Outline"));
    // Exactly one message in total, since both earlier attempts left the vector empty.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, LayerRename);
    EXPECT_EQ(messages[0].id, 2);
    EXPECT_EQ(list->item(1)->data(CustomListWidget::kNameRole).toString(), "Outline");
}

TEST_F(ObjectListRows, ShowOnHiddenRowsChecksTheirBoxes)
{
    // The hidden ids 1 and 2 are rows 0 and 1, the two selected next.
    makeRows(CustomListWidget::LayerRow, 3, {1, 2});
    selectRows({0, 1});
    menus.choose(QStringLiteral("Show"));
    rightClick(rowCentre(0));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, LayerShow);
    EXPECT_EQ(messages[1].type, LayerShow);
    EXPECT_TRUE(rowBox(0)->isChecked());
    EXPECT_TRUE(rowBox(1)->isChecked());
    // Each of the two boxes changed once, so itemChecked came twice; adding the rows does not
    // count because the counter was connected later.
    EXPECT_EQ(checks, 2);
    EXPECT_TRUE(list->item(1)->data(CustomListWidget::kVisibleRole).toBool());

    // Already shown: the message, no box change.
    messages.clear();
    selectRows({2});
    menus.choose(QStringLiteral("Show"));
    rightClick(rowCentre(2));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, LayerShow);
    // Still 2: the third row was checked from the start, so its box did not change.
    EXPECT_EQ(checks, 2);
}

TEST_F(ObjectListRows, ADoubleClickSelectsAlsoInPickMode)
{
    for (const auto type : {CustomListWidget::LayerRow, CustomListWidget::ModelRow}) {
        makeRows(type, 2);
        list->setPickMode(true);
        EXPECT_FALSE(list->dragEnabled());
        // The first pass leaves its layer messages behind, which would hide a model row that sent
        // nothing.
        messages.clear();
        // On the row's left margin, beside its icon.
        const QPoint at(list->visualItemRect(list->item(1)).left() + 2, rowCentre(1).y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_FALSE(messages.empty());
        // Only the last message is compared, so the clicks before it may send their own. The casts
        // bring the enumerators to the int that Message stores.
        EXPECT_EQ(messages.back().type,
                  type == CustomListWidget::LayerRow ? int(LayerSelect) : int(ModelSelect));
        EXPECT_EQ(messages.back().id, 2);
    }
}

TEST_F(ObjectListRows, AColourIsStoredOnlyWhenOneWasPicked)
{
    makeRows(CustomListWidget::ModelRow, 2);
    std::vector<QColor> offered;
    // A default QColor is invalid, which is how the chooser reports a cancelled choice. The lambda
    // captures it by reference, so assigning it later changes the reply to the second click.
    QColor answer;
    list->setColorChooser([&](const QColor& initial, QWidget* parent, const QString& title) {
        EXPECT_EQ(parent, list.get());
        EXPECT_EQ(title, "Select Color");
        offered.push_back(initial);
        return answer;
    });
    // The lambdas refer to locals of this test while the list lives on in the fixture, so the
    // colour signal and the chooser must not be used once the test body has ended.
    std::vector<QColor> changed;
    QObject::connect(list.get(), &CustomListWidget::itemColorChanged, list.get(),
                     [&](QListWidgetItem*, QColor colour) { changed.push_back(colour); });
    auto* button = list->rowWidget(list->item(1))->findChild<QPushButton*>("btnColor");
    ASSERT_NE(button, nullptr);

    QTest::mouseClick(button, Qt::LeftButton); // cancelled
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(list->item(1)->data(CustomListWidget::kColorRole).value<QColor>(),
              QColor(20, 20, 30));

    answer = QColor(0x12, 0x34, 0x56);
    QTest::mouseClick(button, Qt::LeftButton);
    // The second offer is again the original colour, which shows that the cancelled choice was not
    // stored in between.
    EXPECT_EQ(offered, (std::vector<QColor>{QColor(20, 20, 30), QColor(20, 20, 30)}));
    EXPECT_EQ(changed, (std::vector<QColor>{answer}));
    EXPECT_EQ(list->item(1)->data(CustomListWidget::kColorRole).value<QColor>(), answer);
    // The components 0x12, 0x34 and 0x56 written one after the other in the button's style.
    EXPECT_TRUE(button->styleSheet().contains("#123456"));
}

} // namespace
