/*
 * These tests drive a list of groups that expand and collapse, both with plain text items and in
 * material mode, where a factory supplies a widget for each row. A recording row takes the place
 * of the real one: it notes what the list tells it and emits the row signals on demand. Requests
 * thus travel from the row through the list to the list's own signals, which spies catch. Clicks
 * are made by calling the list's slot directly. Row indexes shift whenever a group expands or
 * collapses, so the tests look rows up again by index.
 */
#include "widgets/ExpandableListWidget.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A row widget that records what the list asks of it.
class RecordingRow : public ExpandableListRow
{
public:
    RecordingRow(const QString& prefix, const QString& text, bool official)
        : prefix(prefix), text(text), official(official)
    {
    }
    // Kinds 0 and 1 exclude each other: a call for one clears the flag of the other, even when it
    // hides. After (1, false) neither is shown. Any other kind is only logged.
    void setButtonVisible(int kind, bool visible) override
    {
        // The flags hold just the last state, while this log also keeps a button that was shown
        // and hidden again. Showing kind 1 is logged as "buttons 1 1".
        calls << QString("buttons %1 %2").arg(kind).arg(visible);
        if (kind == 0) {
            addShown = visible;
            editShown = false;
        } else if (kind == 1) {
            addShown = false;
            editShown = visible;
        }
    }
    void setSelected(bool selected) override { this->selected = selected; }
    void sltEditLineEdit(bool addFlag) override
    {
        // Nothing sets this back to false, so it tells whether the row was ever put into edit
        // mode.
        editing = true;
        this->addFlag = addFlag;
    }
    // Sends back the flag that the list passed when it opened the editor. A row that was never
    // opened reports false.
    void finishEdit(const QString& newText) { emit siglineEditEditFinshed(newText, addFlag); }
    void askToAdd() { emit sigAddItem(0); }
    void askToDelete() { emit sigDeleteItem(); }

    QString prefix, text;
    bool official;
    bool addShown = false, editShown = false, selected = false, editing = false, addFlag = false;
    QStringList calls;
};

// Names of the rows as the list shows them, by the entry name role in
// material mode and the display text otherwise.
QStringList shownRows(const ExpandableListWidget& list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i) {
        QListWidgetItem* item = list.item(i);
        const QString name = item->data(ExpandableListWidget::NameRole).toString();
        // Items without a name under the role yield an empty string here, which is what selects
        // the display text.
        names << (name.isEmpty() ? item->text() : name);
    }
    return names;
}

// Works on item pointers instead of row numbers, so it can also name entries of collapsed groups,
// which have no row in the list.
QStringList namesOf(const QList<QListWidgetItem*>& items)
{
    QStringList names;
    for (QListWidgetItem* item : items) {
        const QString name = item->data(ExpandableListWidget::NameRole).toString();
        names << (name.isEmpty() ? item->text() : name);
    }
    return names;
}

RecordingRow* rowOf(const ExpandableListWidget& list, int row)
{
    // The cast is unchecked: it holds only for lists whose factory makes recording rows. A plain
    // text item has no widget and gives null, so use this in material mode alone.
    return static_cast<RecordingRow*>(list.itemWidget(list.item(row)));
}

// A material-mode list with recording rows: group "Wood" (id g1) holding e1
// to e3, e2 official, and group "Metal" (id g2) with one entry.
struct MaterialList
{
    MaterialList()
    {
        // The mode and the factory are set before the first item goes in, so that the group rows
        // are recording rows as well.
        list.setMaterialListFlag(true);
        list.setRowFactory([](const QString& prefix, const QString& text, bool official) {
            return new RecordingRow(prefix, text, official);
        });
        list.resize(300, 400);
        list.addTopLevelItem("Wood", "g1");
        list.addTopLevelItem("Metal", "g2");
        list.addSubItem("Wood", "e1", "id1", false);
        list.addSubItem("Wood", "e2", "id2", true);
        list.addSubItem("Wood", "e3", "id3", false);
        list.addSubItem("Metal", "m1", "id4", false);
        list.show();
    }
    ExpandableListWidget list;
};

} // namespace

TEST(ExpandableList, EntriesShowInTheOrderAddedAndListNewestFirst)
{
    for (bool material : {false, true}) {
        ExpandableListWidget list;
        if (material) {
            list.setMaterialListFlag(true);
            list.setRowFactory([](const QString& p, const QString& t, bool o) {
                return new RecordingRow(p, t, o);
            });
            list.addTopLevelItem("A", "ga");
            list.addTopLevelItem("B", "gb");
            for (const char* e : {"e1", "e2", "e3"})
                list.addSubItem("A", e, QString("id-") + e, false);
            list.addSubItem("B", "b1", "id-b1", false);
            // A group name that is not in the list adds nothing: "x" appears neither in the count
            // nor among the entries.
            list.addSubItem("nowhere", "x", "id-x", false);
        } else {
            list.addTopLevelItem("A");
            list.addTopLevelItem("B");
            for (const char* e : {"e1", "e2", "e3"})
                list.addSubItem("A", e);
            list.addSubItem("B", "b1");
            list.addSubItem("nowhere", "x");
        }
        EXPECT_EQ(list.count(), 2) << material;
        // Inside a group the newest entry comes first, the reverse of the order on screen, while
        // the groups keep their own order. Both groups are still collapsed here, so the result
        // does not depend on what is shown.
        EXPECT_EQ(namesOf(list.getAllSubItems()), (QStringList{"e3", "e2", "e1", "b1"}));

        list.onItemClicked(list.item(0));
        EXPECT_EQ(shownRows(list), (QStringList{"A", "e1", "e2", "e3", "B"})) << material;
        EXPECT_TRUE(list.item(0)->data(ExpandableListWidget::ExpandedRole).toBool());
        if (material) {
            EXPECT_EQ(rowOf(list, 1)->prefix, "   ");
            EXPECT_TRUE(rowOf(list, 0)->addShown);
        } else {
            EXPECT_EQ(list.itemWidget(list.item(1)), nullptr);
        }

        // Expanding again inserts only the new entry, under the last one.
        if (material)
            list.addSubItem("A", "e4", "id-e4", false);
        else
            list.addSubItem("A", "e4");
        list.expandItem(0, false);
        EXPECT_EQ(shownRows(list), (QStringList{"A", "e1", "e2", "e3", "e4", "B"}));

        list.onItemClicked(list.item(0));
        EXPECT_EQ(shownRows(list), (QStringList{"A", "B"})) << material;
        // Collapsing takes away the rows, not the entries: e1 to e4 and b1 are still there.
        EXPECT_EQ(list.getAllSubItems().size(), 5);
    }
}

TEST(ExpandableList, AddButtonMakesANewEntryInEditMode)
{
    MaterialList m;
    QSignalSpy finished(&m.list, &ExpandableListWidget::sigEditFinshed);
    rowOf(m.list, 0)->askToAdd();
    // Wood was collapsed, so the request also expands it. The new entry goes last in its group, at
    // row 4, named "NEW " plus the group's name.
    ASSERT_EQ(shownRows(m.list), (QStringList{"Wood", "e1", "e2", "e3", "NEW Wood", "Metal"}));
    QListWidgetItem* added = m.list.item(4);
    const QString id = added->data(ExpandableListWidget::IdRole).toString();
    // The id is new on each run, so only its form can be checked: 36 hex digits and hyphens inside
    // braces.
    EXPECT_TRUE(QRegularExpression("^\\{[0-9a-f-]{36}\\}$").match(id).hasMatch())
        << id.toStdString();
    EXPECT_EQ(added->data(ExpandableListWidget::GroupIdRole).toString(), "g1");
    RecordingRow* row = rowOf(m.list, 4);
    EXPECT_TRUE(row->editing);
    EXPECT_TRUE(row->addFlag);
    EXPECT_FALSE(rowOf(m.list, 3)->editing);

    row->finishEdit("Oak");
    ASSERT_EQ(finished.count(), 1);
    // The arguments are group id, entry id, new name, add flag and official flag. The add flag is
    // true because the list opened this row's editor for a new entry.
    EXPECT_EQ(finished.at(0), (QVariantList{"g1", id, "Oak", true, false}));
    EXPECT_EQ(added->data(ExpandableListWidget::NameRole).toString(), "Oak");

    // An official entry reports its flag with the edit.
    rowOf(m.list, 2)->finishEdit("Beech");
    EXPECT_EQ(finished.at(1), (QVariantList{"g1", "id2", "Beech", false, true}));
}

TEST(ExpandableList, ButtonsFollowTheClickedEntryButNeverForOfficialOnes)
{
    MaterialList m;
    m.list.onItemClicked(m.list.item(0));
    ASSERT_EQ(shownRows(m.list), (QStringList{"Wood", "e1", "e2", "e3", "Metal"}));

    // A real click also makes the row current. Calling the slot does not stand for that part, so
    // the test sets the current row first.
    m.list.setCurrentRow(1);
    m.list.onItemClicked(m.list.item(1));
    EXPECT_TRUE(rowOf(m.list, 1)->editShown);
    EXPECT_TRUE(rowOf(m.list, 1)->selected);

    m.list.setCurrentRow(2); // e2 is official
    m.list.onItemClicked(m.list.item(2));
    // Clicking e2 has to take both the buttons and the selected look away from e1.
    EXPECT_FALSE(rowOf(m.list, 1)->editShown);
    EXPECT_FALSE(rowOf(m.list, 1)->selected);
    EXPECT_FALSE(rowOf(m.list, 2)->editShown);
    // editShown would miss a button that was shown and then hidden, so the log is searched as
    // well.
    EXPECT_FALSE(rowOf(m.list, 2)->calls.contains("buttons 1 1"));
    EXPECT_TRUE(rowOf(m.list, 2)->selected);
}

TEST(ExpandableList, DeleteInsideTheRowsOwnSignalIsDeferred)
{
    MaterialList m;
    m.list.onItemClicked(m.list.item(0));
    QSignalSpy deleted(&m.list, &ExpandableListWidget::sigDeleteMaterialItem);
    // The row is still running its own signal when the list handles the request. Deleting it there
    // would return into a dead object, and the QPointer shows when it really goes.
    QPointer<RecordingRow> row = rowOf(m.list, 3);
    row->askToDelete();
    EXPECT_FALSE(row.isNull()); // still alive after its own signal returned
    // The item leaves the list at once; only the widget lives on.
    EXPECT_EQ(shownRows(m.list), (QStringList{"Wood", "e1", "e2", "Metal"}));
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0), (QVariantList{"id3", true}));
    EXPECT_EQ(namesOf(m.list.getAllSubItems()), (QStringList{"e2", "e1", "m1"}));
    // No event loop runs in this test, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(row.isNull());
}

TEST(ExpandableList, ExpandParentSelectsAndForgottenEntriesAreFreed)
{
    auto m = std::make_unique<MaterialList>();
    QList<QListWidgetItem*> entries = m->list.getAllSubItems();
    // Metal is the last group and has a single entry, so the last entry of all is m1.
    QListWidgetItem* m1 = entries.last();
    m->list.expandParentAndSelectItem(m1);
    // Only the group of the given entry expands; Wood stays collapsed.
    EXPECT_EQ(shownRows(m->list), (QStringList{"Wood", "Metal", "m1"}));
    EXPECT_EQ(m->list.currentItem(), m1);
    EXPECT_TRUE(m->list.item(1)->data(ExpandableListWidget::ExpandedRole).toBool());
    // An item of no group and a null pointer both leave the list as it was. This one lives on the
    // stack, so the list must not take it over.
    QListWidgetItem stranger("not an entry");
    m->list.expandParentAndSelectItem(&stranger);
    m->list.expandParentAndSelectItem(nullptr);
    EXPECT_EQ(m->list.count(), 3);

    // Wood's entries are held by the map alone: clearing frees them (the
    // leak checker of the sanitizer run sees the rest), the rows stay.
    m->list.clearAllItems();
    EXPECT_TRUE(m->list.getAllSubItems().isEmpty());
    EXPECT_EQ(m->list.count(), 3);

    // A list destroyed with collapsed groups frees their entries too.
    m = std::make_unique<MaterialList>();
    // No group was expanded, so none of the four entries has a row when the list goes. Nothing is
    // asserted here; a leak would show in the sanitizer run.
    m.reset();
}
