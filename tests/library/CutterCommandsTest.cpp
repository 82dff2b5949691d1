// Duplicate, Copy, Paste and Delete of single cutters in the cutter library
// window against a real library file: the rows, queue rows and stamps each
// stores, the page and the store after it, and refused writes that must
// change nothing.
#include "tests/library/CutterWindowFixture.h"
#include "tests/support/ModalScript.h"

#include <QMessageBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>

namespace cuttercommandstest {

class CutterCommands : public cuttertest::CutterWindowTest
{
protected:
    void arrange()
    {
        arrangeLibrary();
        openWindow();
        // Done after the window has opened, so that a stamp other than "old" can only come from
        // the command under test.
        file.exec({"UPDATE t_SystemParameters SET customerLastUpdate = 'old'"});
    }
    QString stamp() { return file.column("SELECT customerLastUpdate FROM t_SystemParameters")[0]; }
    QStringList cuttersNamed(const QString& name)
    {
        // Joining with NULL gives NULL in SQL, which would lose the whole row, so a missing group
        // is spelled out as 'NULL'. A row reads like "uc|u3|3". The name goes into the statement
        // as it is and must not contain a quote.
        return file.column(QStringLiteral("SELECT cutterId || '|' || ifnull(groupId, 'NULL') || "
                                          "'|' || cutterNumber FROM t_CustomCutterList WHERE "
                                          "cutterName = '%1' ORDER BY rowid")
                               .arg(name));
    }
    QStringList dataOf(const QString& cutterId)
    {
        // New data rows get ids that a test cannot foretell, so only the length of propertiesId is
        // listed. Sorting by material gives the rows a fixed order to compare.
        return file.column(QStringLiteral("SELECT materialId || '|' || spindleSpeed || '|' || "
                                          "ifnull(lastUpdateDate, 'NULL') || '|' || "
                                          "length(propertiesId) FROM t_CustomerCutterProperties "
                                          "WHERE cutterID = '%1' ORDER BY materialId")
                               .arg(cutterId));
    }
    // The id of the only cutter of that name that is not `other`.
    QString copyId(const QString& name, const QString& other)
    {
        // Returns an empty string when there is no such row, which the callers catch by checking
        // the length of the id.
        for (const QString& row : cuttersNamed(name))
            if (row.section('|', 0, 0) != other)
                return row.section('|', 0, 0);
        return {};
    }

    ModalScript script;
};

TEST_F(CutterCommands, DuplicateStoresAFreshCopyKeepingTheDataDates)
{
    arrange();
    // Watches the window from before the first command, as the count at the end covers the whole
    // session.
    QSignalSpy changed(window.get(), &CutterLibWgt::sigDataBaseChanged);
    const std::uint64_t revision = CutterLibraryStore::instance().revision();
    choose(group(1, "u3"));
    ASSERT_TRUE(chooseTool("uc"));
    button("btnBrdrDuplicateTool")->click();
    EXPECT_TRUE(script.boxes.empty());

    // Its own name, and the first tool number above 3 that no cutter has
    // (4 is taken).
    const QString id = copyId("Deep user (copy)", "uc");
    ASSERT_EQ(id.size(), 38);
    EXPECT_EQ(cuttersNamed("Deep user"), QStringList{"uc|u3|3"});
    EXPECT_EQ(cuttersNamed("Deep user (copy)"), QStringList{id + "|u3|5"});
    EXPECT_EQ(dataOf(id), (QStringList{"a1|18000|2025-05-05T00:00:00Z|38",
                                       "m1|12000|2025-05-05T00:00:00Z|38"}));
    EXPECT_EQ(dataOf("uc").size(), 2); // the source is untouched
    EXPECT_NE(stamp(), "old");
    // Listed last, not selected; the store and the look-up see it.
    EXPECT_EQ(tools()->rowCount(), 2);
    // The copy is in row 1 while row 0, the source, stays current.
    EXPECT_EQ(tools()->item(1, 0)->text(), "Deep user (copy)");
    EXPECT_EQ(tools()->currentRow(), 0);
    EXPECT_GT(CutterLibraryStore::instance().revision(), revision);
    Tool found;
    ASSERT_TRUE(CutterLibraryStore::instance().getCutterFromSql(id, found));
    EXPECT_EQ(found.getToolProperties().size(), 2);

    // On the user root itself: no group.
    choose(root(1));
    ASSERT_TRUE(chooseTool("ua"));
    button("btnBrdrDuplicateTool")->click();
    ASSERT_EQ(cuttersNamed("Loose user (copy)").size(), 1);
    // The group is stored as an empty string; an SQL NULL would have been listed as "NULL".
    EXPECT_EQ(cuttersNamed("Loose user (copy)")[0].section('|', 1, 1), "");
    // A second duplicate of the same source takes the next name.
    button("btnBrdrDuplicateTool")->click();
    EXPECT_EQ(cuttersNamed("Loose user (copy 2)").size(), 1);
    window->show();
    window->close();
    // Three duplicates were stored, yet the signal is sent once.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(CutterCommands, CopyAnOfficialCutterPastesOnceIntoAUserGroup)
{
    arrange();
    choose(group(0, "g1"));
    ASSERT_TRUE(chooseTool("t1"));
    button("btnBrdrCopyTool")->click();
    EXPECT_FALSE(button("btnBrdrPasteTool")->isEnabled()); // an official group
    choose(group(1, "u2"));
    ASSERT_TRUE(button("btnBrdrPasteTool")->isEnabled());
    button("btnBrdrPasteTool")->click();
    const QString id = copyId("Flat 6", "t1");
    ASSERT_EQ(id.size(), 38);
    // Unlike a duplicate, a pasted cutter keeps its name. The query reads only the user table, so
    // the official "Flat 6" does not appear beside it.
    EXPECT_EQ(cuttersNamed("Flat 6"), QStringList{id + "|u2|1"});
    EXPECT_EQ(dataOf(id).size(), 2);
    EXPECT_TRUE(dataOf(id)[0].startsWith("a1|20000|"));
    EXPECT_FALSE(button("btnBrdrPasteTool")->isEnabled());
    // Once per Copy.
    QMetaObject::invokeMethod(window.get(), "on_btnBrdrPasteTool_clicked");
    EXPECT_EQ(cuttersNamed("Flat 6").size(), 1);
    // Never into the official part.
    choose(group(0, "g1"));
    ASSERT_TRUE(chooseTool("t1"));
    // A fresh Copy fills the clipboard again, so that the official group is the only thing left to
    // stop this paste.
    button("btnBrdrCopyTool")->click();
    QMetaObject::invokeMethod(window.get(), "on_btnBrdrPasteTool_clicked");
    EXPECT_EQ(cuttersNamed("Flat 6").size(), 1);
}

TEST_F(CutterCommands, DeleteQueuesTheCutterAloneAndOnlyOnYes)
{
    arrange();
    const std::uint64_t revision = CutterLibraryStore::instance().revision();
    choose(group(1, "u3"));
    ASSERT_TRUE(chooseTool("uc"));
    // 0 is QMessageBox::NoButton, an answer that is neither Yes nor No. It must leave the cutter
    // alone just as No does.
    for (int answer : {int(QMessageBox::No), 0}) {
        script.answer(answer);
        button("btnBrdrDeleteTool")->click();
    }
    EXPECT_EQ(cuttersNamed("Deep user").size(), 1);
    EXPECT_EQ(tools()->rowCount(), 1);

    script.answer(QMessageBox::Yes);
    button("btnBrdrDeleteTool")->click();
    // Two boxes from the refused attempts and one from this click, hence index 2 below.
    ASSERT_EQ(script.boxes.size(), 3u);
    EXPECT_EQ(script.boxes[2].title, "CONFIRM");
    EXPECT_EQ(script.boxes[2].text, "Are you sure you want to delete the corresponding tool and "
                                    "its corresponding machining attributes?");
    EXPECT_TRUE(cuttersNamed("Deep user").isEmpty());
    EXPECT_TRUE(dataOf("uc").isEmpty());
    // The cutter's data rows are deleted too, but the queue gets a single entry, for the cutter.
    EXPECT_EQ(file.column("SELECT tableName || '|' || pkColumn || '|' || pkValue FROM "
                          "t_DeletionQueue"),
              QStringList{"t_CustomCutterList|cutterId|uc"});
    EXPECT_NE(stamp(), "old");
    // The last cutter gone: Add and Paste as the clipboard allows, the rest off.
    EXPECT_EQ(tools()->rowCount(), 0);
    EXPECT_EQ(materials()->rowCount(), 0);
    EXPECT_TRUE(button("btnBrdrAddTool")->isEnabled());
    // Paste is off as well because nothing has been copied in this test.
    for (const char* name : {"btnBrdrEditTool", "btnBrdrDeleteTool", "btnBrdrDuplicateTool",
                             "btnBrdrCopyTool", "btnBrdrPasteTool"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    for (const Tools& group : CutterLibraryStore::instance().getToolGroupCustomerList())
        for (const Tool& tool : group.getTools())
            EXPECT_NE(tool.getId(), "uc");
    EXPECT_GT(CutterLibraryStore::instance().revision(), revision);
    Tool gone;
    EXPECT_FALSE(CutterLibraryStore::instance().getCutterFromSql("uc", gone));
}

TEST_F(CutterCommands, DeletingACutterWithoutARowOnlyLeavesThePage)
{
    arrange();
    choose(group(1, "u1"));
    ASSERT_TRUE(chooseTool("ud"));
    // Removes the row behind the window's back, so the page still shows a cutter that the file no
    // longer has.
    file.exec({"DELETE FROM t_CustomCutterList WHERE cutterId = 'ud'"});
    script.answer(QMessageBox::Yes);
    button("btnBrdrDeleteTool")->click();
    // With no row to delete nothing is queued and the stamp stays, though the cutter still leaves
    // the page.
    EXPECT_EQ(file.column("SELECT count(*) FROM t_DeletionQueue"), QStringList{"0"});
    EXPECT_EQ(stamp(), "old");
    EXPECT_FALSE(rowIds().contains("ud"));
}

// A read-only library: each command warns once and changes nothing.
TEST_F(CutterCommands, ARefusedWriteWarnsOnceAndChangesNothing)
{
    arrange();
    // The triggers strike at different tables. Duplicate and Paste fail on the data rows, which
    // belong to the new cutter, and Delete fails on the cutter row. Whatever a command wrote
    // before that point has to be undone.
    file.exec({"CREATE TRIGGER no_insert BEFORE INSERT ON t_CustomerCutterProperties BEGIN "
               "SELECT RAISE(ABORT, 'read-only'); END",
               "CREATE TRIGGER no_delete BEFORE DELETE ON t_CustomCutterList BEGIN SELECT "
               "RAISE(ABORT, 'read-only'); END"});
    choose(group(1, "u3"));
    ASSERT_TRUE(chooseTool("uc"));
    const std::uint64_t revision = CutterLibraryStore::instance().revision();
    const QString warning = "The tool library could not be saved. Nothing was changed.";

    button("btnBrdrDuplicateTool")->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, warning);

    button("btnBrdrCopyTool")->click();
    button("btnBrdrPasteTool")->click();
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_TRUE(button("btnBrdrPasteTool")->isEnabled()); // the clipboard is kept

    script.answer(QMessageBox::Yes);
    button("btnBrdrDeleteTool")->click();
    // The third box is the question whether to delete and the fourth is the warning.
    ASSERT_EQ(script.boxes.size(), 4u);
    EXPECT_EQ(script.boxes[3].text, warning);

    // A pasted copy would carry the same name, so one left behind by the failed paste would show
    // up here as a second row.
    EXPECT_EQ(cuttersNamed("Deep user"), QStringList{"uc|u3|3"});
    EXPECT_EQ(dataOf("uc").size(), 2);
    EXPECT_EQ(file.column("SELECT count(*) FROM t_DeletionQueue"), QStringList{"0"});
    EXPECT_EQ(stamp(), "old");
    EXPECT_EQ(rowIds(), QStringList{"uc"});
    EXPECT_EQ(CutterLibraryStore::instance().revision(), revision);
}

} // namespace cuttercommandstest
