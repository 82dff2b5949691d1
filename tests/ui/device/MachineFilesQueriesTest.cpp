// The machine's files on the Device page, against the fake machine's SD
// card over loopback TCP, in a private home: a download through the local
// mirror to the place the user chooses, a cancelled choice, an escaped
// name, a failed copy, the machine's file query with the same or another
// checksum and for a subfolder, and machine paths outside the mirror,
// which write nothing.

#include "base/AppSettings.h"
#include "machine/control/ConnectionManager.h"
#include "machine/transfer/FileTransferManager.h"
#include "tests/base/AppSandbox.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/storage/ControlFileStorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace pageonfake;
using testwait::pumpUntil;

fakemachine::Bytes bytesOf(const std::string& text)
{
    return fakemachine::Bytes(text.begin(), text.end());
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike; the
// tests compare with content that is not empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Requests enter through the signals and slots the page uses itself, and results are read from the
// recorded boxes, the files on disk and the lines the machine received. The card is filled with
// three small programs before the base page is set up.
class MachineFilesQueries : public DevicePageOnFake
{
protected:
    void SetUp() override
    {
        machine.withCore([](fakemachine::FakeMachineCore& core) {
            core.putFile("/sd/gcodes/part.nc", bytesOf("G0 X1\nG1 X2 F100\n"));
            core.putFile("/sd/gcodes/sub/deep.nc", bytesOf("G0 Y3\nG1 Y4 F100\n"));
            // The card keeps names as the commands spell them.
            core.putFile("/sd/gcodes/a\x01"
                         "b.nc",
                         bytesOf("G0 Z1\nG1 Z2 F100\n"));
        });
        DevicePageOnFake::SetUp();
    }
    QString mirror(const QString& rest) const
    {
        // The machine's /sd/gcodes/ corresponds to GCodes/ in the application's data folder,
        // subfolders included: "sub/deep.nc" here is /sd/gcodes/sub/deep.nc on the card.
        return AppSettings::appDataDir() + QStringLiteral("/GCodes/") + rest;
    }
    void request(ButtonType kind, const QByteArray& path)
    {
        // Emits the storage page's own signal, so no file list has to be filled or clicked.
        // Download asks the user for a place, Select opens the file in the program.
        emit page->fileStoragePage()->requestCmdDownLoadFileGCodes(kind, path);
    }
    ::testing::AssertionResult boxSaying(const QString& text)
    {
        // Looks through every box recorded so far, not just the newest. A text already shown
        // satisfies it at once, so a test that expects the same text again has to wait for
        // something else, count the boxes or clear them first.
        return pumpUntil(text.toStdString(), [&] {
            return std::any_of(boxes.boxes.begin(), boxes.boxes.end(),
                               [&](const ModalSeam::BoxRecord& b) { return b.text == text; });
        });
    }
    int downloadsOf(const std::string& name) const
    {
        int count = 0;
        for (const std::string& line : machine.lines())
            if (line.find("download") != std::string::npos && line.find(name) != std::string::npos)
                ++count;
        return count;
    }
    // Every command before this one has reached the machine.
    ::testing::AssertionResult settled()
    {
        // Needed by the tests that expect no download: an absence cannot be waited for, but M400
        // goes out last, and after its arrival the received lines can be checked.
        page->machineController()->executeCommand("M400", false);
        return waitForLine("M400");
    }

    // As a member it is built before SetUp and destroyed after TearDown, so both run inside the
    // private home.
    AppSandbox sandbox;
};

} // namespace

TEST_F(MachineFilesQueries, ADownloadGoesThroughTheMirrorToTheChosenPlace)
{
    QTemporaryDir chosen;
    const QString target = chosen.filePath(QStringLiteral("mine.nc"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The target already exists with other content, so the comparison below also proves that a
    // download replaces the file the user picked.
    old.write("old\n");
    old.close();
    // The answer has to be queued before the request, which is what brings up the file dialog.
    boxes.answerFile({target});
    request(Download, "/sd/gcodes/sub/deep.nc");
    ASSERT_TRUE(boxSaying("The file has been successfully downloaded!"));
    EXPECT_EQ(contentOf(mirror("sub/deep.nc")), "G0 Y3\nG1 Y4 F100\n");
    EXPECT_EQ(contentOf(target), "G0 Y3\nG1 Y4 F100\n");
    // The machine's folder is not on this computer: the file's name in the
    // user's folder (this home has no documents folder).
    ASSERT_FALSE(boxes.files.empty());
    EXPECT_EQ(boxes.files[0].directory, QDir::homePath() + "/deep.nc");

    // The escaped form names the file with a space.
    boxes.answerFile({chosen.filePath(QStringLiteral("spaced.nc"))});
    // The literal is split because a hex escape takes every hex digit that follows: "\x01b" would
    // be the single character 0x1B.
    request(Download, "/sd/gcodes/a\x01"
                      "b.nc");
    // Waits for the file and not for the success box, since that text is already recorded from the
    // first download.
    ASSERT_TRUE(pumpUntil("the second download", [&] {
        return QFile::exists(chosen.filePath(QStringLiteral("spaced.nc")));
    }));
    EXPECT_EQ(contentOf(mirror("a b.nc")), "G0 Z1\nG1 Z2 F100\n");

    // A cancelled choice fetches nothing.
    const int before = downloadsOf("part.nc");
    request(Download, "/sd/gcodes/part.nc");
    ASSERT_TRUE(boxSaying("Cancel the DownLoad Option!"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(downloadsOf("part.nc"), before);
    EXPECT_FALSE(QFile::exists(mirror("part.nc")));
}

TEST_F(MachineFilesQueries, ACopyThatCannotBeWrittenIsAFailure)
{
    QTemporaryDir chosen;
    // The temporary folder has no "missing/folder", so the target cannot be created. The file
    // itself is on the card, which leaves the copy as the step that fails.
    const QString target = chosen.filePath(QStringLiteral("missing/folder/mine.nc"));
    boxes.answerFile({target});
    request(Download, "/sd/gcodes/part.nc");
    ASSERT_TRUE(pumpUntil("the failure", [&] {
        return !boxes.boxes.empty() && boxes.boxes.back().title == "Download Failed";
    }));
    EXPECT_FALSE(boxes.boxes.back().text.isEmpty());
    for (const ModalSeam::BoxRecord& box : boxes.boxes)
        EXPECT_NE(box.text, "The file has been successfully downloaded!");
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(MachineFilesQueries, PathsOutsideTheMirrorWriteNothing)
{
    const QString home = sandbox.home();
    // Each path breaks a different rule: outside the card's program folder, a ".." part, a "."
    // part, a folder that merely begins with the same letters, a line break in the name, and no
    // file name at all.
    for (const QByteArray& path :
         {QByteArray("/home/u/.bashrc"), QByteArray("/sd/gcodes/../x"),
          QByteArray("/sd/gcodes/./part.nc"), QByteArray("/sd/gcodesx/part.nc"),
          QByteArray("/sd/gcodes/a\nb.nc"), QByteArray("/sd/gcodes/")}) {
        SCOPED_TRACE(path.toStdString());
        request(Select, path);
        // Both ways in are tried with each path, the open request and the machine's query with a
        // checksum; neither may offer a dialog.
        page->sltQueryInfoReceived(QString::fromUtf8(path) + "|0123");
        EXPECT_TRUE(openDialogs().isEmpty());
    }
    ASSERT_TRUE(settled());
    for (const std::string& line : machine.lines()) {
        // The configuration download is the machine layer's own and is expected among the lines;
        // no other download is.
        if (line != "download /sd/config.txt") {
            EXPECT_EQ(line.find("download"), std::string::npos) << line;
        }
    }
    // Where "/sd/gcodes/../x" would land if ".." were followed: one step up from the GCodes
    // folder.
    EXPECT_FALSE(QFile::exists(AppSettings::appDataDir() + "/x"));
    EXPECT_FALSE(QFile::exists(home + "/.bashrc"));
}

TEST_F(MachineFilesQueries, TheFileQueryOpensTheMachinesFile)
{
    // Without a checksum there is nothing to offer.
    page->sltQueryInfoReceived("/sd/gcodes/part.nc|");
    page->sltQueryInfoReceived("/sd/gcodes/part.nc");
    EXPECT_TRUE(openDialogs().isEmpty());

    // No local copy: fetched, loaded and selected.
    page->sltQueryInfoReceived("/sd/gcodes/part.nc|0123|more");
    BlockingConfirmDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Information");
    EXPECT_EQ(dialog->message(), "Do you want to download and open the remote file?");
    click(dialog->confirmButton());
    ASSERT_TRUE(boxSaying("Select file has been loaded!"));
    EXPECT_EQ(page->controlPanel()->getSelectLocalFilePath(), mirror("part.nc"));
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "/sd/gcodes/part.nc");
    EXPECT_EQ(downloadsOf("part.nc"), 1);

    // The same checksum: the local copy is opened without a transfer.
    const QString md5 = FileTransferManager::generateLoclaFileMD5(mirror("part.nc"));
    // Both selections are emptied first, so that the checks below see what the second opening set
    // and not what the first one left.
    page->controlPanel()->setSelectLocalFilePath(QString());
    CNCStateManager::getInstance().setStrSelectFilePath("");
    page->sltQueryInfoReceived("/sd/gcodes/part.nc|" + md5);
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    click(dialog->confirmButton());
    ASSERT_TRUE(settled());
    // Still one: read after the M400 marker, so a second download command would have been counted.
    EXPECT_EQ(downloadsOf("part.nc"), 1);
    EXPECT_EQ(page->controlPanel()->getSelectLocalFilePath(), mirror("part.nc"));
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "/sd/gcodes/part.nc");

    // Another checksum: fetched again.
    page->sltQueryInfoReceived("/sd/gcodes/part.nc|ffff");
    dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    click(dialog->confirmButton());
    ASSERT_TRUE(pumpUntil("the second fetch", [&] { return downloadsOf("part.nc") == 2; }));
}

TEST_F(MachineFilesQueries, ASubfolderFileIsFetchedIntoItsFolderEachTime)
{
    // The second round finds the copy from the first, but "0123" is not its checksum, so the count
    // of downloads has to match the round number.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const auto loaded = [&] {
            return std::count_if(boxes.boxes.begin(), boxes.boxes.end(),
                                 [](const ModalSeam::BoxRecord& b) {
                                     return b.text == "Select file has been loaded!";
                                 });
        };
        // Taken before the query, because the box from round one is still recorded in round two
        // and its text alone would end the wait too early.
        const auto before = loaded();
        page->sltQueryInfoReceived("/sd/gcodes/sub/deep.nc|0123");
        BlockingConfirmDialog* dialog = onlyDialog();
        ASSERT_NE(dialog, nullptr);
        click(dialog->confirmButton());
        ASSERT_TRUE(pumpUntil("the fetch", [&] { return loaded() > before; }));
        EXPECT_EQ(downloadsOf("deep.nc"), round);
        EXPECT_TRUE(QFile::exists(mirror("sub/deep.nc")));
        EXPECT_FALSE(QFile::exists(mirror("deep.nc")));
    }
}

TEST_F(MachineFilesQueries, ASavedVideoLeavesNoMirrorCopyAndAMissingFileIsTold)
{
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        // 2000 bytes, each of value 7: the content is not text, so the comparison below also shows
        // that the transfer keeps raw bytes.
        core.putFile("/sd/videos/t1.avi", fakemachine::Bytes(2000, 7));
    });
    QTemporaryDir chosen;
    const QString target = chosen.filePath(QStringLiteral("t1.avi"));
    boxes.answerFile({target});
    request(Download, "/sd/videos/t1.avi");
    ASSERT_TRUE(boxSaying("The file has been successfully downloaded!"));
    EXPECT_EQ(contentOf(target), QByteArray(2000, 7));
    EXPECT_FALSE(QFile::exists(AppSettings::appDataDir() + "/Videos/t1.avi"));

    // An open request for a file the card does not hold: told, and no
    // machine file stays selected.
    CNCStateManager::getInstance().setStrSelectFilePath("/sd/gcodes/part.nc");
    // Drops the box of the finished video download, so that the first one read below is the
    // refusal.
    boxes.boxes.clear();
    request(Select, "/sd/gcodes/none.nc");
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return !asked().empty(); }));
    EXPECT_EQ(asked()[0].title, "information");
    EXPECT_TRUE(asked()[0].text.contains("none.nc")) << asked()[0].text.toStdString();
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "");
}

TEST_F(MachineFilesQueries, TheMachinesOwnConfigurationDownloadShowsNothing)
{
    // A real Select comes first, so that the page has a last request and a selected file that a
    // stray answer could disturb.
    request(Select, "/sd/gcodes/part.nc");
    ASSERT_TRUE(boxSaying("Select file has been loaded!"));
    // The box can appear while the transfer is still winding down; the signals below should meet a
    // page with no transfer of its own running.
    ASSERT_TRUE(pumpUntil("the download's end", [&] {
        return !page->machineController()->connectionManager()->isTransferring();
    }));
    boxes.boxes.clear();
    // The machine layer fetches its configuration itself; whatever the
    // page asked for last, it neither answers nor selects anything.
    for (TransState state : {DownloadSuccess, DownloadSameMD5}) {
        // Emitted by hand with the configuration's path, once for each of the two successful
        // outcomes; a box or a changed selection would mean the page took the download for its
        // own.
        emit page->machineController()->sigTransferFinished(
            state, QStringLiteral("File downloaded [/sd/config.txt]"), false);
        EXPECT_TRUE(asked().empty());
        EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "/sd/gcodes/part.nc");
        EXPECT_EQ(page->controlPanel()->getSelectLocalFilePath(), mirror("part.nc"));
    }
}
