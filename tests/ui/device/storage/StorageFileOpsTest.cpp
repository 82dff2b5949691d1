// The browser's file operations: deletion of one entry and runs over
// several, renames typed in the row's editor, new folders, downloads and
// the listed-name test an upload asks; the upload name rules.
#include "tests/support/ModalScript.h"
#include "tests/ui/device/storage/StorageBrowserFixture.h"
#include "ui/device/storage/ImagePreviewDlg.h"
#include "ui/device/storage/TimelapsePreviewDlg.h"
#include "ui/device/storage/UploadFileNameRules.h"

#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

// Reads a path from a recorded signal. Argument 0 of these requests is the button type, hence the
// default of 1. The index is not checked here, so callers confirm the spy's size first.
QByteArray path(const QSignalSpy& spy, int at, int argument = 1)
{
    return spy.at(at).at(argument).toByteArray();
}

// Clicks the check box drawn in the table header, as a user would, which selects all rows and
// fills the page's selection list.
void checkAll(Browser& b)
{
    QTest::mouseClick(b.page.headerView()->viewport(), Qt::LeftButton, {},
                      b.page.headerView()->sectionCheckBoxRect().center());
}

} // namespace

TEST(StorageFileOps, ARunOfFourDeletionsGoesLastFirstAndReportsAtTheEnd)
{
    for (const bool withFailure : {false, true}) {
        Browser b;
        // The folder sorts to the top, so the rows are full, a.nc, b.nc, c.nc. Working from the
        // last row upwards gives the order of requests expected below.
        b.list(line("a.nc") + line("b.nc") + line("c.nc") + line("full/", 0));
        checkAll(b);
        ModalScript boxes;
        // Only the confirmation gets a scripted answer; the closing report is just recorded.
        boxes.answer(QMessageBox::Yes);
        b.click("btnBrdrDelete");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text,
                  QStringLiteral("Are you sure you want to delete the selected 4 item(s)?"));
        QVector<int> percents;
        // The button press has already sent the first request. Three of the four calls below send
        // the next ones, and the fourth finds the queue empty and ends the run.
        for (int step = 0; step < 4; ++step) {
            ASSERT_NE(b.page.deleteProgress(), nullptr);
            percents << b.page.deleteProgress()->value();
            EXPECT_EQ(b.page.buttonType(), DeleteMany);
            // A failure is noted before the run moves on and does not stop it; the path is held
            // back for the report at the end.
            if (withFailure && step == 0)
                b.page.appendDelFailedItems("/sd/gcodes/full");
            if (step == 1) {
                // The path bar's rebuild after a resize clears the selection,
                // but not the running delete's queue.
                QToolButton* before = b.pathButton(0);
                b.page.resize(b.page.width() + 40, b.page.height());
                ASSERT_TRUE(testwait::pumpUntil("the rebuilt path bar",
                                                [&] { return b.pathButton(0) != before; }));
            }
            b.page.deleteItems(); // the Device page's call after each answer
        }
        // Each value is taken before the next answer is handled, so it counts finished deletions:
        // 0, 1, 2 and 3 of 4 give 0, 25, 50 and 75 %.
        EXPECT_EQ(percents, (QVector<int>{0, 25, 50, 75}));
        ASSERT_EQ(b.deletes.size(), 4);
        const QList<QByteArray> sent = {path(b.deletes, 0), path(b.deletes, 1), path(b.deletes, 2),
                                        path(b.deletes, 3)};
        EXPECT_EQ(sent, (QList<QByteArray>{"/sd/gcodes/c.nc", "/sd/gcodes/b.nc", "/sd/gcodes/a.nc",
                                           "/sd/gcodes/full"}));
        ASSERT_EQ(boxes.boxes.size(), 2u);
        EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("Tips"));
        // The failure text has an invisible U+200C before the line break, which must match too.
        EXPECT_EQ(boxes.boxes[1].text,
                  withFailure ? QStringLiteral("The following directories or files failed to be "
                                               "deleted!\u200C\n/sd/gcodes/full")
                              : QStringLiteral("Deletion completed!"));
        // The finished run asks for the folder again, then leaves neither progress dialog nor
        // selection behind.
        EXPECT_EQ(b.lastLs(), QByteArray("/sd/gcodes"));
        EXPECT_EQ(b.page.deleteProgress(), nullptr);
        EXPECT_TRUE(b.page.selectedItems().isEmpty());
    }
}

TEST(StorageFileOps, ARunWithoutATotalShowsZeroPercent)
{
    // Items queued but no confirmed count: the run shows 0 % instead of
    // dividing by zero.
    Browser b;
    b.list(line("a.nc") + line("b.nc"));
    checkAll(b);
    // Called without pressing Delete, so no confirmation has set a total. The first deletion is
    // still requested.
    b.page.deleteItems();
    ASSERT_NE(b.page.deleteProgress(), nullptr);
    EXPECT_EQ(b.page.deleteProgress()->value(), 0);
    EXPECT_EQ(b.deletes.size(), 1);
}

TEST(StorageFileOps, OneFolderIsAskedForByNameAndRequestedWithoutItsSlash)
{
    Browser b;
    b.list(line("s/", 0) + line("a.nc"));
    b.clickRow(0);
    ModalScript boxes;
    // Answers are used up in order, so the first press is declined and the second confirmed. The
    // selection must survive the refusal for the second press to work.
    boxes.answer(QMessageBox::No);
    boxes.answer(QMessageBox::Yes);
    b.click("btnBrdrDelete");
    EXPECT_TRUE(b.deletes.isEmpty()) << "No sends nothing";
    b.click("btnBrdrDelete");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("Confirm Deletion"));
    EXPECT_EQ(boxes.boxes[1].text,
              QStringLiteral("Are you sure you want to delete the folder \"s\" ?"));
    ASSERT_EQ(b.deletes.size(), 1);
    EXPECT_EQ(b.deletes[0][0].value<ButtonType>(), DeleteOne);
    // The listing marks a folder with a trailing slash, but neither the request nor the question
    // carries it.
    EXPECT_EQ(path(b.deletes, 0), QByteArray("/sd/gcodes/s"));
    // The machine has not answered yet; the row is removed when the request is made.
    EXPECT_EQ(b.model()->rowCount(), 1) << "the row goes at once";
}

TEST(StorageFileOps, RenamesTypedInTheRowEditorRequestTheMove)
{
    // One case renames a file inside a subfolder, the other a folder at the top. The second shows
    // that both paths of a folder's move lack the trailing slash.
    const struct
    {
        QByteArray listing;
        QString folder, typed;
        QByteArray from, to;
    } cases[] = {
        {line("a.nc"), "/jobs", "b.nc", "/sd/gcodes/jobs/a.nc", "/sd/gcodes/jobs/b.nc"},
        {line("s/", 0), "", "t", "/sd/gcodes/s", "/sd/gcodes/t"},
    };
    for (const auto& c : cases) {
        Browser b;
        // Navigation takes the path bar's form, without the "/sd" that the requests carry.
        b.page.sltNavigateToPath("/gcodes" + c.folder);
        b.list(c.listing);
        b.clickRow(0);
        b.click("btnBrdrRename");
        // The row's editor is a child of the viewport, and exists as soon as the button's click
        // has been handled.
        auto* editor = b.table()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Selecting everything makes the typed name replace any text already in the editor instead
        // of adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the editor on the next turn of the event loop.
        ASSERT_TRUE(testwait::pumpUntil("the move request", [&] { return b.moves.size() == 1; }));
        EXPECT_EQ(b.moves[0][0].toByteArray(), c.from);
        EXPECT_EQ(b.moves[0][1].toByteArray(), c.to);
    }
}

TEST(StorageFileOps, AnEmptyNewNameIsRefusedWithAWarning)
{
    Browser b;
    b.list(line("a.nc"));
    b.clickRow(0);
    ModalScript boxes;
    b.click("btnBrdrRename");
    auto* editor = b.table()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // A name made of spaces alone counts as empty, so it is refused just like a cleared field.
    QTest::keyClicks(editor, "   ");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor's text is handled on a later turn of the event loop, so the warning cannot be
    // expected right after the Return key.
    ASSERT_TRUE(testwait::pumpUntil("the warning", [&] { return boxes.boxes.size() == 1; }));
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Rename Failed"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Name cannot be empty."));
    EXPECT_TRUE(b.moves.isEmpty());
}

TEST(StorageFileOps, NewFoldersAreSentAsTypedAndAnEmptyNameSendsNothing)
{
    Browser b;
    b.list(line("a.nc"));
    ModalScript boxes;
    // Builds a scripted answer that fills in the text and accepts the dialog. The cast is
    // unchecked, so it may be used only where the next box is a QInputDialog.
    const auto type = [](const QString& text) {
        return [text](QDialog& dialog, const ModalSeam::BoxRecord&) {
            static_cast<QInputDialog&>(dialog).setTextValue(text);
            return int(QDialog::Accepted);
        };
    };
    // Three presses meet two scripted answers: a name, then an accepted empty text. The third
    // finds none and counts as closed, so just one folder is requested.
    boxes.act(type("a b"));
    boxes.act(type(QString()));
    b.click("btnBrdrNewFolder");
    b.click("btnBrdrNewFolder");
    b.click("btnBrdrNewFolder"); // closed: nothing
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("New Folder"));
    ASSERT_EQ(b.folders.size(), 1);
    // The space inside the name is sent as typed, not escaped.
    EXPECT_EQ(b.folders[0][0].toByteArray(), QByteArray("/sd/gcodes/a b"));
}

TEST(StorageFileOps, DownloadsSelectsAndTheRememberedDownloadPath)
{
    Browser b;
    b.list(line("sub/", 0) + line("a.nc"));
    QSignalSpy folderDownload(&b.page, &ControlFileStorage::downloadButtonClicked);
    // The slot is called by name through the meta-object, so its name and argument type are
    // checked only at run time; renaming it would break this test without a compile error.
    QMetaObject::invokeMethod(&b.page, "onDownloadButtonClicked",
                              Q_ARG(QModelIndex, b.model()->index(0, 0)));
    EXPECT_EQ(folderDownload.size(), 1);
    EXPECT_TRUE(b.downloads.isEmpty()) << "a folder is not downloaded";

    b.clickRow(1);
    b.click("btnBrdrDownload");
    // Selecting a job goes through the same signal as downloading it. The button type in argument
    // 0 tells the two apart.
    b.click("btnBrdrSelected");
    ASSERT_EQ(b.downloads.size(), 2);
    EXPECT_EQ(b.downloads[0][0].value<ButtonType>(), Download);
    EXPECT_EQ(b.downloads[1][0].value<ButtonType>(), Select);
    EXPECT_EQ(path(b.downloads, 1), QByteArray("/sd/gcodes/a.nc"));
    // Select also records the path in the shared state manager, where code outside the page can
    // read it.
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "/sd/gcodes/a.nc");

    // The second call takes over the new file name but keeps the folder of the first: "sub/a.nc"
    // followed by "b.nc" gives "sub/b.nc".
    b.page.transferPaths().setLastDownloadFilePath("/sd/gcodes/sub/a.nc");
    b.page.transferPaths().setLastDownloadFilePath("/sd/gcodes/b.nc");
    EXPECT_EQ(b.page.transferPaths().lastDownloadFilePath(), QStringLiteral("/sd/gcodes/sub/b.nc"));
}

TEST(StorageFileOps, ListedNamesAreFoundInTheirEscapedForm)
{
    Browser b;
    // The listing carries byte 0x01 where the name has a space, since a space separates its
    // fields. The C++ escape ends before "j", which is no hex digit.
    b.list("my\x01job.nc 3 20240101120000\r\nmy\x01job.nc/ 0 20240101120000\r\n");
    // The name is asked for with a real space and found in its escaped form. The folder may be
    // given with or without its trailing slash.
    EXPECT_TRUE(b.page.containsFileInDirectory("/sd/gcodes/", "my job.nc"));
    EXPECT_TRUE(b.page.containsFileInDirectory("/sd/gcodes", "my job.nc"));
    // A listed folder of the same name does not make a path below it count as present.
    EXPECT_FALSE(b.page.containsFileInDirectory("/sd/gcodes/", "my job.nc/x"));
    // The test covers the folder on show, so the same name asked for in another folder is not
    // found.
    EXPECT_FALSE(b.page.containsFileInDirectory("/sd/gcodes/sub/", "my job.nc"));
    EXPECT_TRUE(b.page.containsFileInTableView("my job.nc"));
    EXPECT_EQ(b.rowName(0), QStringLiteral("my\x01job.nc")) << "names stay as listed";
}

TEST(StorageFileOps, UploadAsksForOneFileAndNamesTheTargetFolder)
{
    Browser b;
    ModalScript boxes;
    b.click("pushButton_Upload");
    EXPECT_TRUE(boxes.files.empty()) << "nothing while the status page shows";
    b.list(line("a.nc"));
    // One answer for two presses: the first picks a file, the second finds no answer and is
    // treated as cancelled.
    boxes.answerFile({"/tmp/job.nc"});
    b.click("pushButton_Upload");
    b.click("pushButton_Upload"); // cancelled
    // Both presses opened the file box, yet a single upload request follows, because cancelling
    // sends nothing.
    ASSERT_EQ(boxes.files.size(), 2u);
    EXPECT_EQ(boxes.files[0].caption, QStringLiteral("Select File"));
    // Nothing exported yet: the user's folder (the machine's private home
    // has no documents folder), not the one the program was started from.
    EXPECT_EQ(boxes.files[0].directory, QDir::homePath() + "/");
    ASSERT_EQ(b.uploads.size(), 1);
    EXPECT_EQ(b.uploads[0][1].toStringList(), QStringList{"/tmp/job.nc"});
    EXPECT_EQ(b.uploads[0][2].toString(), QStringLiteral("/sd/gcodes/"));
}

TEST(StorageFileOps, UploadNameRulesListEveryBrokenRule)
{
    // An empty name or one made of dots alone gives a single message. The other rules add up: the
    // last name has a "?", five characters against a limit of 4, and a Chinese character, so three
    // messages are joined in that order.
    const struct
    {
        QString name;
        int limit;
        bool refuseHan;
        QString expected;
    } cases[] = {
        {"", 64, false, "Enter a file name."},
        {".", 64, false, "Enter a file name."},
        {"..", 64, false, "Enter a file name."},
        {"job.nc", 64, false, ""},
        {"a:b.nc", 64, false, "Invalid characters"},
        {"tab\t.nc", 64, false, "Invalid characters"},
        {"ends.", 64, false, "Invalid characters"},
        {"ends ", 64, false, "Invalid characters"},
        {"long-name.nc", 5, false, "Name too long"},
        {QString::fromUtf8("\xe9\x83\xa8\xe4\xbb\xb6.nc"), 64, true,
         "Chinese characters not allowed"},
        {QString::fromUtf8("\xe9\x83\xa8\xe4\xbb\xb6.nc"), 64, false, ""},
        {QString::fromUtf8("\xe9\x83\xa8?.nc"), 4, true,
         "Invalid characters; Name too long; Chinese characters not allowed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UploadFileNameRules::validationError(c.name, c.limit, c.refuseHan, false),
                  c.expected)
            << c.name.toStdString();
}

TEST(StorageFileOps, PreviewsReuseTheirOpenDialog)
{
    Browser b;
    b.list(line("a.jpg") + line("b.jpg") + line("c.avi") + line("d.avi") + line("job.nc"));
    QSignalSpy videos(&b.page, &ControlFileStorage::sigPreviewVideoRequested);
    // Previews a row through whichever button the toolbar offers for it: when the preview button
    // is hidden, the select button is pressed instead.
    const auto preview = [&](int row) {
        b.clickRow(row);
        b.click(b.find<QPushButton>("btnBrdrPreview")->isHidden() ? "btnBrdrSelected"
                                                                  : "btnBrdrPreview");
    };
    preview(0);
    ImagePreviewDlg* picture = b.page.imageDialog();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->windowTitle(), QStringLiteral("a.jpg"));
    EXPECT_TRUE(picture->isVisible()) << "shown at once when no download is pending";
    preview(1);
    // The same dialog is used for the second picture, and its title follows the file, unlike the
    // video dialog's below.
    EXPECT_EQ(b.page.imageDialog(), picture);
    EXPECT_EQ(picture->windowTitle(), QStringLiteral("b.jpg"));

    preview(2);
    TimelapsePreviewDlg* video = b.page.timelapseDialog();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->windowTitle(), QStringLiteral("c.avi"));
    preview(3);
    EXPECT_EQ(b.page.timelapseDialog(), video);
    EXPECT_EQ(video->windowTitle(), QStringLiteral("c.avi")) << "the title is set once";
    ASSERT_EQ(videos.size(), 2);
    // The second video's path still goes out with the signal, although the dialog and its title
    // stay the same.
    EXPECT_EQ(videos[1][0].toString(), QStringLiteral("/sd/gcodes/d.avi"));
    EXPECT_EQ(b.page.buttonType(), Preview);

    // A picture dialog closed is made anew next time.
    picture->close();
    // The closed dialog is deleted by a deferred event, which must be delivered before the page
    // reports none. After this line the old pointer is invalid and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(b.page.imageDialog(), nullptr);
    preview(0);
    ASSERT_NE(b.page.imageDialog(), nullptr);
    EXPECT_EQ(b.page.imageDialog()->windowTitle(), QStringLiteral("a.jpg"));
}
