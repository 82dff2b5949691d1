// Duplicating and deleting user tool groups in the cutter library window:
// the rows, queue rows and stamps each command stores, the tree and the
// store after it, and refused writes that must change nothing.
#include "tests/library/CutterWindowFixture.h"
#include "tests/support/ModalScript.h"

#include <QMessageBox>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>

namespace toolgrouptest {

// Triggers the copy and delete actions of the cutter library window and compares what they leave
// in the database file, the tree, the shared CutterLibraryStore and the sigDataBaseChanged signal.
// Each window test arranges the library and its SQLite triggers first, opens the window, takes its
// snapshots, selects a group and then fires the action. Answers to message boxes are scripted
// before the action, because it runs through the modal box before it returns. A successful command
// must change all these views together, a refused or declined one none of them.
class ToolGroupWrites : public cuttertest::CutterWindowTest
{
protected:
    // Counts every write of the change stamp.
    void countStamps()
    {
        // The trigger fires once per updated row, so an UPDATE that matches no row is not counted.
        // Call this once per test, before stamps(), which reads the table created here.
        file.exec({"CREATE TABLE stamp_log (n INTEGER)",
                   "CREATE TRIGGER log_stamp AFTER UPDATE ON t_SystemParameters BEGIN INSERT "
                   "INTO stamp_log VALUES (1); END"});
    }
    int stamps() { return file.column("SELECT count(*) FROM stamp_log").value(0).toInt(); }

    // Everything the user tables hold, in a fixed order.
    QStringList userRows()
    {
        QStringList all;
        // Joining with || gives NULL as soon as one part is NULL, so ifnull keeps such rows
        // visible. Cutters and cutting data are represented by their ids and links only; the
        // result is meant for comparing a before with an after.
        for (const char* statement :
             {"SELECT cutterGroupid || '|' || name || '|' || ifnull(parentId, 'NULL') FROM "
              "t_CustomerCutterGroup ORDER BY 1",
              "SELECT cutterId || '|' || ifnull(groupId, 'NULL') FROM t_CustomCutterList "
              "ORDER BY 1",
              "SELECT propertiesId || '|' || cutterID FROM t_CustomerCutterProperties ORDER BY 1",
              "SELECT pkValue FROM t_DeletionQueue ORDER BY 1",
              "SELECT ifnull(customerLastUpdate, 'NULL') FROM t_SystemParameters"})
            all << file.column(statement);
        return all;
    }

    QStringList storeGroupIds() const
    {
        QStringList ids;
        // Keeps the order of the store, which the copy test relies on when it skips the first
        // three ids.
        for (const Tools& group : CutterLibraryStore::instance().getToolGroupCustomerList())
            ids << group.getId();
        return ids;
    }

    // The names of the item and its descendants, depth first, indented.
    static QStringList shape(QTreeWidgetItem* item, int depth = 0)
    {
        // One space per level makes nesting part of the comparison: the u1 subtree gives "Mine", "
        // Sub", "  Deeper", so a child that ended up as a sibling would show.
        QStringList out{QString(depth, QLatin1Char(' ')) + item->text(0)};
        for (int i = 0; i < item->childCount(); ++i)
            out << shape(item->child(i), depth + 1);
        return out;
    }

    // Supplies the answers to message boxes and records each box shown; the records add up over a
    // test.
    ModalScript script;
};

class ToolGroupCopy : public ToolGroupWrites
{
};
class ToolGroupDelete : public ToolGroupWrites
{
};

TEST_F(ToolGroupCopy, DuplicatesTheSubtreeUnderFreshChainedIds)
{
    arrangeLibrary();
    // Cutting data of a material that neither material table knows.
    file.data(false, {"uc-gone", "gone", "uc"});
    countStamps();
    openWindow();
    // Read after the window has opened, so that only the command itself can account for a higher
    // number.
    const std::uint64_t revision = CutterLibraryStore::instance().revision();
    QSignalSpy changed(window.get(), &CutterLibWgt::sigDataBaseChanged);

    choose(group(1, "u1"));
    action("action_copy_tools")->trigger();
    EXPECT_TRUE(script.boxes.empty());
    // One stamp for each of Mine, Sub and Deeper, however many cutters and cutting data entries
    // they hold.
    EXPECT_EQ(stamps(), 3); // each copied group wrote rows

    // The tree: the copy is the user root's last child, with the same shape.
    ASSERT_EQ(root(1)->childCount(), 2);
    QTreeWidgetItem* copy = root(1)->child(1);
    EXPECT_EQ(shape(copy), shape(group(1, "u1")));
    EXPECT_FALSE(copy->isExpanded());
    QTreeWidgetItem* sub = copy->child(0);
    QTreeWidgetItem* deeper = sub->child(0);
    QSet<QString> ids;
    for (QTreeWidgetItem* item : {copy, sub, deeper}) {
        EXPECT_EQ(item->text(1).size(), 38);
        ids << item->text(1);
    }
    // A set drops duplicates, so an id used twice would leave fewer than three.
    EXPECT_EQ(ids.size(), 3);
    EXPECT_FALSE(ids.contains("u1") || ids.contains("u2") || ids.contains("u3"));

    // The rows: each parentId is the tree's column 2, chained to the copies.
    const auto groupRow = [this](QTreeWidgetItem* item) {
        return file.column(QStringLiteral("SELECT name || '|' || ifnull(parentId, 'NULL') FROM "
                                          "t_CustomerCutterGroup WHERE cutterGroupid = '%1'")
                               .arg(item->text(1)));
    };
    // Directly below the user root, the table holds NULL and the tree an empty text.
    EXPECT_EQ(groupRow(copy), QStringList{"Mine|NULL"});
    EXPECT_EQ(copy->text(2), "");
    // The parent has to be the new id; with the old "u1" the copied subgroup would belong to the
    // source group.
    EXPECT_EQ(groupRow(sub), QStringList{"Sub|" + copy->text(1)});
    EXPECT_EQ(sub->text(2), copy->text(1));
    EXPECT_EQ(groupRow(deeper), QStringList{"Deeper|" + sub->text(1)});
    EXPECT_EQ(deeper->text(2), sub->text(1));

    // The cutters and cutting data: fresh ids, tied to the copies; the
    // unknown material's entry stayed behind; the sources are untouched.
    const QStringList copiedCutters = file.column(
        QStringLiteral("SELECT cutterName || '|' || groupId FROM t_CustomCutterList WHERE "
                       "groupId IN ('%1', '%2') ORDER BY cutterName")
            .arg(copy->text(1), deeper->text(1)));
    EXPECT_EQ(copiedCutters,
              (QStringList{"Deep user|" + deeper->text(1), "Odd type|" + copy->text(1)}));
    const QString deepCopy = file.column(QStringLiteral("SELECT cutterId FROM t_CustomCutterList "
                                                        "WHERE groupId = '%1'")
                                             .arg(deeper->text(1)))
                                 .value(0);
    EXPECT_EQ(deepCopy.size(), 38);
    // The last part compares the date with that of the source entries: 0 means that the copy has a
    // date of its own. A NULL date would turn the whole joined text into NULL and fail as well.
    const QStringList copiedData = file.column(
        QStringLiteral("SELECT materialId || '|' || spindleSpeed || '|' || length(propertiesId) "
                       "|| '|' || (lastUpdateDate = '2025-05-05T00:00:00Z') FROM "
                       "t_CustomerCutterProperties WHERE cutterID = '%1' ORDER BY materialId")
            .arg(deepCopy));
    EXPECT_EQ(copiedData, (QStringList{"a1|18000|38|0", "m1|12000|38|0"}));
    // The source cutter had three entries, for a1, m1 and the unknown material; two were copied
    // and all three remain.
    EXPECT_EQ(file.column("SELECT count(*) FROM t_CustomerCutterProperties WHERE cutterID = 'uc'"),
              QStringList{"3"});
    EXPECT_EQ(file.column("SELECT count(*) FROM t_CustomerCutterGroup"), QStringList{"6"});

    // The store holds the copies with their cutters, and finds them by id.
    EXPECT_GT(CutterLibraryStore::instance().revision(), revision);
    // The first three ids are u1, u2 and u3; the copies follow them, parents before children.
    EXPECT_EQ(storeGroupIds().mid(3), (QStringList{copy->text(1), sub->text(1), deeper->text(1)}));
    Tool found;
    ASSERT_TRUE(CutterLibraryStore::instance().getCutterFromSql(deepCopy, found));
    EXPECT_EQ(found.getToolName(), "Deep user");
    EXPECT_EQ(found.getToolProperties().size(), 2);

    // Twice: three groups of one name, each its own id.
    choose(group(1, "u1"));
    action("action_copy_tools")->trigger();
    // The source, the first copy and the second copy. The source is selected by its id because the
    // name no longer identifies it.
    EXPECT_EQ(file.column("SELECT count(DISTINCT cutterGroupid) FROM t_CustomerCutterGroup WHERE "
                          "name = 'Mine'"),
              QStringList{"3"});
    EXPECT_EQ(root(1)->childCount(), 3);
    window->show();
    window->close();
    // Two copies were made, yet only one signal is counted once the window has closed.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ToolGroupCopy, AnEmptyGroupWritesOnlyItsRowAndOneStamp)
{
    arrangeLibrary();
    file.group(false, "u4", "Empty", "u2");
    countStamps();
    openWindow();
    choose(group(1, "u4"));
    action("action_copy_tools")->trigger();
    EXPECT_EQ(stamps(), 1);
    // A nested group is copied next to its source, so the copy keeps the parent u2 instead of
    // moving to the root.
    EXPECT_EQ(file.column("SELECT parentId FROM t_CustomerCutterGroup WHERE name = 'Empty' AND "
                          "cutterGroupid <> 'u4'"),
              QStringList{"u2"});
    EXPECT_EQ(file.column("SELECT count(*) FROM t_CustomCutterList"), QStringList{"4"});
    // Deeper, u4 and the copy of u4.
    EXPECT_EQ(group(1, "u2")->childCount(), 3);
}

// A refused statement: nothing stored, the tree and the store as they were,
// and one warning.
TEST_F(ToolGroupCopy, ARefusedWriteChangesNothingAndWarnsOnce)
{
    arrangeLibrary();
    // ABORT undoes only the refused statement. Whatever ran earlier in the same transaction stays
    // pending, so the unchanged rows checked below depend on the command rolling back.
    file.exec({"CREATE TRIGGER refuse BEFORE INSERT ON t_CustomCutterList BEGIN SELECT "
               "RAISE(ABORT, 'refused'); END"});
    openWindow();
    const QStringList before = userRows();
    const std::uint64_t revision = CutterLibraryStore::instance().revision();
    const QStringList storeBefore = storeGroupIds();
    QSignalSpy changed(window.get(), &CutterLibWgt::sigDataBaseChanged);
    choose(group(1, "u1"));
    action("action_copy_tools")->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Warning");
    EXPECT_EQ(script.boxes[0].text, "The tool library could not be saved. Nothing was changed.");
    EXPECT_EQ(userRows(), before);
    EXPECT_EQ(root(1)->childCount(), 1);
    // An equal revision shows that the store was not touched at all, not merely that it holds the
    // same groups again.
    EXPECT_EQ(CutterLibraryStore::instance().revision(), revision);
    EXPECT_EQ(storeGroupIds(), storeBefore);
    window->show();
    window->close();
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ToolGroupDelete, DeletesTheSubtreeParentsFirstDataBeforeCuttersBeforeGroups)
{
    arrangeLibrary();
    countStamps();
    // Any other order of the deletions is refused.
    file.exec({"CREATE TRIGGER data_first BEFORE DELETE ON t_CustomCutterList WHEN EXISTS "
               "(SELECT 1 FROM t_CustomerCutterProperties WHERE cutterID = OLD.cutterId) BEGIN "
               "SELECT RAISE(ABORT, 'cutting data first'); END",
               "CREATE TRIGGER cutters_first BEFORE DELETE ON t_CustomerCutterGroup WHEN EXISTS "
               "(SELECT 1 FROM t_CustomCutterList WHERE groupId = OLD.cutterGroupid) BEGIN "
               "SELECT RAISE(ABORT, 'cutters first'); END"});
    openWindow();
    const std::uint64_t revision = CutterLibraryStore::instance().revision();
    QSignalSpy changed(window.get(), &CutterLibWgt::sigDataBaseChanged);
    choose(group(1, "u1"));
    // The answer must be in place before trigger(), which opens the box and continues with its
    // result.
    script.answer(QMessageBox::Yes);
    action("action_delete_tools")->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "CONFIRM");
    EXPECT_EQ(script.boxes[0].text,
              "Are you sure you want to delete the corresponding tool group and the tools below "
              "it?");

    EXPECT_TRUE(file.column("SELECT * FROM t_CustomerCutterGroup").isEmpty());
    // These two cutters belong to none of the deleted groups, so the command must leave them
    // alone.
    EXPECT_EQ(file.column("SELECT cutterId FROM t_CustomCutterList ORDER BY 1"),
              (QStringList{"ua", "ub"}));
    EXPECT_TRUE(file.column("SELECT * FROM t_CustomerCutterProperties").isEmpty());
    // Sorting by rowid gives the order of insertion, parents first. Only groups are queued; the
    // cutters and cutting data deleted with them get no queue rows.
    EXPECT_EQ(file.column("SELECT tableName || '|' || pkColumn || '|' || pkValue || '|' || "
                          "length(deletionQueueID) FROM t_DeletionQueue ORDER BY rowid"),
              (QStringList{"t_CustomerCutterGroup|cutterGroupid|u1|38",
                           "t_CustomerCutterGroup|cutterGroupid|u2|38",
                           "t_CustomerCutterGroup|cutterGroupid|u3|38"}));
    EXPECT_EQ(stamps(), 3);
    EXPECT_EQ(root(1)->childCount(), 0);
    EXPECT_GT(CutterLibraryStore::instance().revision(), revision);
    EXPECT_TRUE(storeGroupIds().isEmpty());
    Tool gone;
    // The lookup by id must fail too, not only the list of groups.
    EXPECT_FALSE(CutterLibraryStore::instance().getCutterFromSql("uc", gone));
    window->show();
    window->close();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ToolGroupDelete, AnEmptyGroupGoesWithItsQueueRowAGroupWithoutARowOnlyFromTheTree)
{
    arrangeLibrary();
    file.group(false, "u4", "Empty", "u2");
    countStamps();
    openWindow();
    choose(group(1, "u4"));
    script.answer(QMessageBox::Yes);
    action("action_delete_tools")->trigger();
    EXPECT_EQ(file.column("SELECT pkValue FROM t_DeletionQueue"), QStringList{"u4"});
    EXPECT_EQ(stamps(), 1);
    EXPECT_EQ(group(1, "u4"), nullptr);

    // The columns are name, id and parent id. This item exists only in the tree, so the deletion
    // finds no row in the table.
    auto* ghost = new QTreeWidgetItem(QStringList{"Ghost", "no-row", "u2"});
    group(1, "u2")->addChild(ghost);
    choose(ghost);
    script.answer(QMessageBox::Yes);
    action("action_delete_tools")->trigger();
    // The one queue row is still that of u4: without a deleted group row, nothing is queued and no
    // stamp is written.
    EXPECT_EQ(file.column("SELECT count(*) FROM t_DeletionQueue"), QStringList{"1"});
    EXPECT_EQ(stamps(), 1);
    EXPECT_EQ(group(1, "no-row"), nullptr);
    EXPECT_EQ(file.column("SELECT count(*) FROM t_CustomerCutterGroup"), QStringList{"3"});
}

// Declining in any way, or a root or an official group current: nothing
// happens (the roots and the official data are never deleted).
TEST_F(ToolGroupDelete, DecliningOrARootOrAnOfficialGroupChangesNothing)
{
    arrangeLibrary();
    openWindow();
    const QStringList before = userRows();
    choose(group(1, "u2"));
    // 0 is QMessageBox::NoButton, a box that ends without a choice; only Yes may delete.
    for (int answer : {int(QMessageBox::No), 0}) {
        script.answer(answer);
        action("action_delete_tools")->trigger();
    }
    EXPECT_EQ(script.boxes.size(), 2u);
    EXPECT_NE(group(1, "u2"), nullptr);
    // No answer is scripted here because no question may appear: the count of boxes stays at the
    // two from the declined attempts.
    for (QTreeWidgetItem* item : {root(0), root(1), group(0, "g2")}) {
        choose(item);
        action("action_delete_tools")->trigger();
    }
    EXPECT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_NE(group(0, "g2"), nullptr);
    EXPECT_EQ(userRows(), before);
    EXPECT_EQ(storeGroupIds(), (QStringList{"u1", "u2", "u3"}));
}

TEST_F(ToolGroupDelete, ARefusedThirdStatementChangesNothingAndWarnsOnce)
{
    arrangeLibrary();
    // Selecting the cutters and deleting their cutting data pass; deleting
    // the cutters is refused.
    file.exec({"CREATE TRIGGER refuse BEFORE DELETE ON t_CustomCutterList BEGIN SELECT "
               "RAISE(ABORT, 'refused'); END"});
    openWindow();
    const QStringList before = userRows();
    const std::uint64_t revision = CutterLibraryStore::instance().revision();
    QSignalSpy changed(window.get(), &CutterLibWgt::sigDataBaseChanged);
    // u3 holds a cutter with cutting data. A row trigger needs a matching row to fire, so with an
    // empty group the refusal would never happen.
    choose(group(1, "u3"));
    script.answer(QMessageBox::Yes);
    action("action_delete_tools")->trigger();
    // The confirmation comes first and the warning second, hence the text is checked at index 1.
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].text, "The tool library could not be saved. Nothing was changed.");
    // The cutting data was already deleted when the refusal came, so its ids must be back in this
    // list.
    EXPECT_EQ(userRows(), before);
    EXPECT_NE(group(1, "u3"), nullptr);
    EXPECT_EQ(CutterLibraryStore::instance().revision(), revision);
    EXPECT_EQ(storeGroupIds(), (QStringList{"u1", "u2", "u3"}));
    window->show();
    window->close();
    EXPECT_EQ(changed.count(), 0);
}

TEST(CoolantDisplayText, OnlyOneIsAirCooling)
{
    // Both neighbours of 1 and a negative value fall back to the same text; the function is static
    // and needs no window.
    for (int mode : {0, 2, -1})
        EXPECT_EQ(CutterLibWgt::coolantDisplayText(mode), "No Cooling") << mode;
    EXPECT_EQ(CutterLibWgt::coolantDisplayText(1), "Air Cooling");
}

} // namespace toolgrouptest
