// The file browser's listing and navigation: replies into rows, the
// timelapse tree by machine model, requests for folders, column widths and
// a press below the rows.
#include "tests/ui/device/storage/StorageBrowserFixture.h"

#include <gtest/gtest.h>

using namespace storage_test;

TEST(StorageListing, AReplyFillsTheTableAndTheMachineFoldersStayHidden)
{
    Browser b;
    EXPECT_TRUE(b.page.isStatusShown());
    EXPECT_EQ(b.page.statusText(), QStringLiteral("Loading..."));
    // Any reply ends the loading state, even an empty one. The second reply names only the
    // machine's own two folders, so it also leaves no rows.
    for (const QByteArray& reply : {QByteArray(), line(".lz/", 0) + line(".md5/", 0)}) {
        b.list(reply);
        EXPECT_FALSE(b.page.isStatusShown());
        EXPECT_EQ(b.model()->rowCount(), 0);
    }
    // The blank line and "bad 1", which lacks a time, are skipped. The file ".lz" has no trailing
    // slash, so it is not taken for the hidden folder and stays. Of five lines three become rows,
    // with the folder moved to the front although it was listed after a.NC.
    b.list("\r\n" + line("a.NC", 10) + "bad 1\r\n" + line("sub/", 0) + line(".lz", 3));
    ASSERT_EQ(b.model()->rowCount(), 3);
    const FileItem folder = b.model()->getItem(b.model()->index(0, 0));
    EXPECT_EQ(folder.name, QStringLiteral("sub"));
    EXPECT_EQ(folder.path, QStringLiteral("/sd/gcodes/sub/"));
    EXPECT_EQ(folder.type, int(Directory));
    EXPECT_EQ(b.rowName(1), QStringLiteral(".lz"));
    const FileItem job = b.model()->getItem(b.model()->index(2, 0));
    // The extension is matched regardless of case: "a.NC" counts as a job file.
    EXPECT_EQ(job.type, int(GCode));
    EXPECT_EQ(job.sizeText, QStringLiteral("10 B"));
    EXPECT_EQ(job.modified.toString("yyyy-MM-dd hh:mm:ss"), QStringLiteral("2024-01-01 12:00:00"));
}

TEST(StorageListing, WithoutAMachineNothingIsRequestedAndRepliesAreDropped)
{
    Browser b(false);
    EXPECT_EQ(b.page.statusText(), QStringLiteral("Connect a machine to view files."));
    // Asked for directly, the listing is still not requested while the link is down.
    b.page.emitLsCmd();
    EXPECT_TRUE(b.ls.isEmpty());
    // A late reply must not replace the connect message with rows, so the status page stays up.
    b.list(line("a.nc"));
    EXPECT_TRUE(b.page.isStatusShown());
}

TEST(StorageListing, TheTimelapseTreeNeedsAModelThatRecordsThem)
{
    // Models 2 and 3 lead to a request, 0 is refused as unsupported, and -1 is reported as not
    // known yet. A null status marks the cases where a listing is expected.
    const struct
    {
        int model;
        const char* status;
    } cases[] = {
        {0, "Timelapse is not supported on this machine model."},
        {-1, "Machine model is not available yet."},
        {2, nullptr},
        {3, nullptr},
    };
    for (const auto& c : cases) {
        Browser b;
        // The model number lives in a state manager shared by the whole process, so it outlasts
        // the browser and is set afresh for each case.
        b.setModel(c.model);
        b.click("pushButton_Timelapse");
        // The path moves to the video folder even when the model is refused; what differs is
        // whether a request follows.
        EXPECT_EQ(b.page.currentSDPath(), QStringLiteral("/sd/videos/"));
        if (c.status) {
            EXPECT_EQ(b.page.statusText(), QString::fromLatin1(c.status)) << c.model;
            EXPECT_TRUE(b.ls.isEmpty());
            b.list(line("clip.avi"));
            EXPECT_TRUE(b.page.isStatusShown()) << "the reply is ignored";
        } else {
            // The current path ends in a slash, but the request is sent without it.
            EXPECT_EQ(b.lastLs(), QByteArray("/sd/videos")) << c.model;
            b.list(line("clip.avi"));
            EXPECT_EQ(b.model()->getItem(b.model()->index(0, 0)).type, int(Video));
        }
    }
}

TEST(StorageListing, DoubleClicksOpenFoldersOnlyAndTheOldRowsStayUntilTheReply)
{
    Browser b;
    // Building the browser sends no request, so this one makes the count exactly 1, the base for
    // the check after the file's double click.
    b.page.emitLsCmd();
    EXPECT_EQ(b.lastLs(), QByteArray("/sd/gcodes"));
    b.list(line("sub/", 0) + line("a.nc"));
    // Folders come first, so the file is row 1 and the folder row 0.
    b.doubleClickRow(1);
    EXPECT_EQ(b.ls.size(), 1) << "a file opens nothing";
    b.doubleClickRow(0);
    EXPECT_EQ(b.lastLs(), QByteArray("/sd/gcodes/sub"));
    EXPECT_EQ(b.page.currentSDPath(), QStringLiteral("/sd/gcodes/sub/"));
    // The path has already changed, but both old rows remain, since no reply for the new folder
    // has been given.
    EXPECT_EQ(b.model()->rowCount(), 2);
    // The path bar leaves out the leading "/sd", both in its captions and in the targets its
    // buttons carry.
    EXPECT_EQ(b.pathBar(), (QStringList{"gcodes>/gcodes", "/", "sub>/gcodes/sub"}));
}

TEST(StorageListing, SizesTimesAndColumnWidths)
{
    const struct
    {
        qint64 bytes;
        const char* text;
    } sizes[] = {{0, "0 B"},           {1023, "1023 B"},        {1024, "1.00 KB"},
                 {1048576, "1.00 MB"}, {1073741824, "1.00 GB"}, {-5, "-5 B"}};
    for (const auto& s : sizes)
        EXPECT_EQ(ControlFileStorage::formatFileSize(s.bytes), QString::fromLatin1(s.text));
    // Twelve digits lack the seconds, so the text is not a full 14-digit time and comes back
    // unchanged.
    EXPECT_EQ(ControlFileStorage::formatDateTime("202401011200"), QStringLiteral("202401011200"));

    Browser b(true, 1000);
    b.list(line("a.nc"));
    // The column widths follow the viewport, which takes its final size only after layout events
    // have run; measuring earlier would give other numbers.
    ASSERT_TRUE(testwait::pumpUntil("a viewport 1000 px wide",
                                    [&] { return b.table()->viewport()->width() == 1000; }));
    QHeaderView* header = b.table()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(0), 499);
    EXPECT_EQ(header->sectionSize(1), 324);
    // Narrower than its minimum, a column is set back to it.
    header->resizeSection(0, 100);
    header->resizeSection(1, 100);
    // 100 px is below both minimums, so the columns return to 480 and 180 at once, with no event
    // loop turn in between.
    EXPECT_EQ(header->sectionSize(0), 480);
    EXPECT_EQ(header->sectionSize(1), 180);
}

TEST(StorageListing, APressBelowTheRowsClearsTheSelectionTheListAndTheToolbar)
{
    Browser b;
    b.list(line("a.nc") + line("b.nc"));
    b.clickRow(0);
    ASSERT_EQ(b.page.selectedItems().size(), 1);
    ASSERT_FALSE(b.toolbar().isEmpty());
    // With two rows in a page 700 px high, y = 400 lies well below the last row, where no index is
    // hit.
    QTest::mouseClick(b.table()->viewport(), Qt::LeftButton, {}, QPoint(50, 400));
    EXPECT_TRUE(b.table()->selectionModel()->selectedRows().isEmpty());
    // The selection is held in several places: the view's selection model, a flag on the item, and
    // the page's own list and last index. All must be cleared together, or the buttons could act
    // on rows no longer marked.
    EXPECT_FALSE(b.model()->getItem(b.model()->index(0, 0)).selected);
    EXPECT_TRUE(b.toolbar().isEmpty());
    EXPECT_TRUE(b.page.selectedItems().isEmpty()) << "no stale list for Delete to act on";
    EXPECT_FALSE(b.page.lastSelectedIndex().isValid());
}
