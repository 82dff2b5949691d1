// A job handed to the Device page and its upload to the machine, against
// the fake machine over loopback TCP: the questions of Send to Machine and
// what each answer does with the job's file.

#include "machine/control/ConnectionManager.h"
#include "machine/protocol/MachineArgumentEscape.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "machine/transfer/FileTransferManager.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/UploadTarget.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"
#include "ui/device/connection/DevicesConnectDlg.h"
#include "ui/device/storage/UploadFileNameRules.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

using namespace pageonfake;

// Takes jobs from a local file to the fake machine, through the page's sendToMachine() and
// loadAndUploadGCode() or through FileStorageRequests directly. A test queues its answer in boxes
// before the call that asks; where an upload goes through, it pumps events until the machine has
// given its verdict and compares the path there. CNCStateManager is a singleton that holds the
// file type and the file selected on the machine, so tests set or await its values before relying
// on them. Two further tests check the path and name rules as plain functions, with no page or
// machine.
QString writeJob(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("G0 X1\nG1 X2 F100\n");
    return path;
}

class GCodeSendUpload : public DevicePageOnFake
{
protected:
    ::testing::AssertionResult pumpUntilVerdicts(size_t count)
    {
        // Verdicts add up over a test, so count is a total: after a first upload, the second waits
        // for 2 and reads index 1. Indexing the list is valid only once this has succeeded, hence
        // the ASSERT_TRUE around the calls.
        return testwait::pumpUntil("the machine's verdict",
                                   [&] { return machine.verdicts().size() >= count; });
    }
};

// Loading and uploading in one step, on a machine that keeps compressed
// files.
class GCodeSendUploadLoaded : public GCodeSendUpload
{
protected:
    void SetUp() override
    {
        GCodeSendUpload::SetUp();
        page->machineController()->connectionManager()->fileTransferManager()->setSqueezerPath(
            QString::fromUtf8(brenwick::test::squeezerProgramPath()));
        machine.withCore([](fakemachine::FakeMachineCore& core) { core.setFileType("lz"); });
        // The pushed line carries the type to the page, and the wait below holds the test until it
        // is there. uploadMachinePath() adds .lz only for the type lz, so a job sent earlier could
        // go under its plain name.
        machine.push(textFrame(0x90, "ftype = lz"));
        ASSERT_TRUE(testwait::pumpUntil("the file type", [] {
            return CNCStateManager::getInstance().getFtype() == QLatin1String("lz");
        }));
    }
    // Lines are 11 or 12 bytes long, so 600 of them give at least 6600 bytes, above the 4096 up to
    // which a job keeps its plain name. A file that cannot be opened yields an empty path.
    QString writeBigJob(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        for (int i = 0; i < 600; ++i)
            file.write(QByteArray("G1 X") + QByteArray::number(i % 91) + " F300\n");
        return path;
    }
    ConnectionManager* link() const { return page->machineController()->connectionManager(); }

    QTemporaryDir dir;
};

class GCodeSendUploadOffline : public DevicePageOnFake
{
protected:
    // gtest constructs the fixture before it calls SetUp(), so the flag is already down by then.
    GCodeSendUploadOffline() { connectOnStart = false; }
};

} // namespace

// Cancel deletes the file and leaves nothing pending, while Ok keeps it under pendingGCodePath()
// and shows the devices dialog. The job becomes the loaded file only after the connection, and the
// pending path is emptied then, so the job is not held in both places.
TEST_F(GCodeSendUploadOffline, WithoutAMachineOkWaitsForItAndCancelDeletesTheJob)
{
    QTemporaryDir dir;
    const QString refused = writeJob(dir, QStringLiteral("refused.nc"));
    boxes.answer(QMessageBox::Cancel);
    page->sendToMachine(refused);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Information");
    EXPECT_EQ(boxes.boxes[0].text,
              "No machine is currently connected. Do you want to connect to a machine?");
    EXPECT_EQ(boxes.boxes[0].buttons, (QStringList{"Ok", "Cancel"}));
    EXPECT_FALSE(QFile::exists(refused));
    EXPECT_TRUE(page->pendingGCodePath().isEmpty());
    EXPECT_TRUE(page->loadedFile().isEmpty());

    const QString job = writeJob(dir, QStringLiteral("job.nc"));
    boxes.answer(QMessageBox::Ok);
    page->sendToMachine(job);
    EXPECT_TRUE(QFile::exists(job));
    EXPECT_EQ(page->pendingGCodePath(), job);
    EXPECT_TRUE(page->loadedFile().isEmpty());
    ASSERT_NE(page->devicesDialog(), nullptr);
    EXPECT_TRUE(page->devicesDialog()->isVisible());

    ASSERT_TRUE(connect());
    EXPECT_EQ(page->loadedFile(), job);
    EXPECT_TRUE(page->pendingGCodePath().isEmpty());
}

// The first job loads without a question because nothing is loaded yet. After that, Cancel deletes
// the newly sent file and leaves the loaded one alone, while Ok swaps the local file and empties
// the machine's selection, so that the two are not set together.
TEST_F(GCodeSendUpload, WithAJobLoadedCancelDeletesTheNewOneAndOkLoadsIt)
{
    QTemporaryDir dir;
    const QString first = writeJob(dir, QStringLiteral("first.nc"));
    page->sendToMachine(first);
    EXPECT_TRUE(asked().empty());
    ASSERT_EQ(page->controlPanel()->getSelectLocalFilePath(), first);

    const QString second = writeJob(dir, QStringLiteral("second.nc"));
    boxes.answer(QMessageBox::Cancel);
    page->sendToMachine(second);
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].title, "Information");
    // The expected text ends in an invisible zero-width non-joiner, U+200C, which takes part in
    // the comparison; dropping it here makes the check fail.
    EXPECT_EQ(asked()[0].text, QString::fromUtf8("An NC file is already loaded in the current "
                                                 "interface. Are you sure you want to open a "
                                                 "new NC file?\u200c"));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(page->controlPanel()->getSelectLocalFilePath(), first);

    // The machine holds a selected file; a new local job replaces it.
    CNCStateManager::getInstance().setStrSelectFilePath("/sd/gcodes/first.nc");
    const QString third = writeJob(dir, QStringLiteral("third.nc"));
    boxes.answer(QMessageBox::Ok);
    page->sendToMachine(third);
    EXPECT_EQ(asked().size(), 2u);
    EXPECT_EQ(page->controlPanel()->getSelectLocalFilePath(), third);
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "");
}

TEST(GCodeSendUploadPaths, TheMachinePathOfAnUpload)
{
    struct Case
    {
        const char* dir;
        const char* name;
        UploadPurpose purpose;
        const char* fileType;
        qint64 size;
        QByteArray path;
    };
    const UploadPurpose storage = UploadPurpose::StorageUpload;
    const UploadPurpose firmware = UploadPurpose::Firmware;
    // The escape puts one control byte for each character: a space becomes 01, ? 02, * 03, ! 04
    // and ~ 05. A directory without its final slash gets one. The .lz ending needs the exact type
    // lz and more than 4096 bytes, so 4097 has it while 4096 and the type lzx do not. Firmware
    // drops the directory, the name and the ending alike. The literal is split after \x01 because
    // b is a hex digit and would be read into the escape.
    for (const Case& c : {
             Case{"/sd/gcodes/", "a b?.nc", storage, "", 10,
                  "/sd/gcodes/a\x01"
                  "b\x02.nc"},
             Case{"/sd/gcodes", "x*!~.nc", storage, "", 10, "/sd/gcodes/x\x03\x04\x05.nc"},
             Case{"/sd/gcodes/", "job.nc", storage, "lz", 4096, "/sd/gcodes/job.nc"},
             Case{"/sd/gcodes/", "job.nc", storage, "lz", 4097, "/sd/gcodes/job.nc.lz"},
             Case{"/sd/gcodes/", "job.nc", storage, "", 4097, "/sd/gcodes/job.nc"},
             Case{"/sd/gcodes/", "job.nc", storage, "lzx", 9000, "/sd/gcodes/job.nc"},
             // Only a firmware update names the machine's firmware image.
             Case{"/sd/gcodes/sub/", "tool.bin", storage, "", 10, "/sd/gcodes/sub/tool.bin"},
             Case{"/sd/gcodes/", "firmware.bin", firmware, "lz", 5000, "/sd/firmware.bin"},
             Case{"/sd/gcodes/sub/", "fw.bin", firmware, "", 10, "/sd/firmware.bin"},
         }) {
        SCOPED_TRACE(c.name);
        const QString path =
            uploadMachinePath(QString::fromLatin1(c.dir), QString::fromUtf8(c.name), c.purpose,
                              QString::fromLatin1(c.fileType), c.size);
        EXPECT_EQ(path.toUtf8(), c.path);
    }
    // The escape is undone on the way back.
    EXPECT_EQ(unescapeMachineArgument("a\x01"
                                      "b\x02.nc"),
              "a b?.nc");
}

TEST(GCodeSendUploadPaths, NameRulesFollowTheModel)
{
    const QString han = QString::fromUtf8("\xe9\x9b\xb6\xe4\xbb\xb6.nc");
    // Limits count bytes with the ending: 46 letters and .nc make 49, one over the 48 that model 0
    // accepts, and 227 and 228 letters make 230 and 231, either side of model 2's limit. The han
    // name has only 9 bytes, so its refusal comes from forbidHan and not from the length.
    const QString long49 = QString(46, QLatin1Char('a')) + ".nc";
    const QString long230 = QString(227, QLatin1Char('a')) + ".nc";
    const QString long231 = QString(228, QLatin1Char('a')) + ".nc";
    struct Case
    {
        int model;
        QString name;
        bool accepted;
    };
    for (const Case& c : {Case{0, long49, false}, Case{0, han, false},
                          Case{0, QString(45, QLatin1Char('a')) + ".nc", true}, Case{4, han, false},
                          Case{1, long49, false}, Case{-1, long49, false}, Case{2, han, true},
                          Case{2, long230, true}, Case{2, long231, false}, Case{5, long230, true},
                          Case{6, han, true}, Case{3, han, true}, Case{2, "part.", false},
                          Case{2, "part ", false}}) {
        SCOPED_TRACE(c.model);
        SCOPED_TRACE(c.name.toStdString());
        const UploadNameRules rules = uploadNameRulesFor(c.model);
        EXPECT_EQ(
            UploadFileNameRules::validationError(c.name, rules.maxNameBytes, rules.forbidHan, false)
                .isEmpty(),
            c.accepted);
    }
}

TEST_F(GCodeSendUpload, AFirmwareImageGoesToItsPlaceOnlyForAnUpdate)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("tool.bin"));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(300, 'f'));
    file.close();

    // Stored on the card, a ".bin" file keeps its name.
    ASSERT_TRUE(page->fileRequests()->startUpload(image, QStringLiteral("/sd/gcodes/"), QString(),
                                                  UploadPurpose::StorageUpload));
    ASSERT_TRUE(pumpUntilVerdicts(1));
    EXPECT_EQ(machine.verdicts()[0].path, "/sd/gcodes/tool.bin");
    EXPECT_TRUE(machine.verdicts()[0].complete);
    // The verdict can arrive while the link still counts as transferring, and a start on a busy
    // link is refused, so the second upload waits for the end.
    ASSERT_TRUE(testwait::pumpUntil("the first transfer's end", [&] {
        return !page->machineController()->connectionManager()->isTransferring();
    }));

    // The firmware page's update replaces the image; once the machine has
    // it, the page asks whether to reset.
    QSignalSpy uploaded(page->fileRequests(), &FileStorageRequests::firmwareUploaded);
    // The spy exists before this signal goes out, so that no firmwareUploaded is missed. The image
    // is still called tool.bin, yet it arrives as /sd/firmware.bin, since the purpose and not the
    // name decides.
    emit page->firmwarePage()->sigUpdateFirmware(image);
    ASSERT_TRUE(pumpUntilVerdicts(2));
    EXPECT_EQ(machine.verdicts()[1].path, "/sd/firmware.bin");
    EXPECT_TRUE(machine.verdicts()[1].md5Match);
    ASSERT_TRUE(testwait::pumpUntil("the reset question", [&] { return uploaded.count() == 1; }));
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text, "Confirm to reset machine?");
}

// Each refused call adds one box, so the counts 1, 2 and 3 tie a text to its call. startUpload()
// and uploadByteArray() fail at the start and must leave OP_NONE behind; prepareUpload() stops
// earlier and asks for a connection.
TEST_F(GCodeSendUploadOffline, ARefusedStartIsToldAndClearsThePendingUpload)
{
    QTemporaryDir dir;
    const QString job = writeJob(dir, QStringLiteral("job.nc"));
    FileSystemNetworkManager* fs = page->machineController()->fileSystemManager();
    ASSERT_NE(fs, nullptr);
    EXPECT_FALSE(page->fileRequests()->startUpload(job, QStringLiteral("/sd/gcodes/"), QString(),
                                                   UploadPurpose::StorageUpload));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Upload Failed");
    EXPECT_EQ(boxes.boxes[0].text, "Could not start the file upload.");
    EXPECT_EQ(fs->pendingOperation(), FileSystemNetworkManager::OP_NONE);

    // The in-memory firmware the same way.
    EXPECT_FALSE(page->fileRequests()->uploadByteArray(QByteArray(10, 'f')));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, "Could not start the file upload.");
    EXPECT_EQ(fs->pendingOperation(), FileSystemNetworkManager::OP_NONE);

    // Preparing needs a machine first.
    QString local = job;
    QString name;
    EXPECT_FALSE(page->fileRequests()->prepareUpload(local, QStringLiteral("/sd/gcodes/"), name));
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[2].text, "Please connect to the machine before uploading.");
}

TEST_F(GCodeSendUpload, ARenameOutlivingTheConnectionUploadsNothing)
{
    // A QB1 takes names of at most 48 bytes: this one is renamed first.
    ASSERT_TRUE(report(statusLine("Idle", kQb1)));
    QTemporaryDir dir;
    const QString local = writeJob(dir, QString(46, QLatin1Char('a')) + ".nc");
    // The handler runs while prepareUpload() waits for the rename dialog, which puts the
    // disconnect in the middle of that call. The connection has to be checked again after the
    // dialog closes, or the upload would go on with a machine that is gone.
    boxes.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_UploadFileName"));
        // ASSERT_NE would not compile here, since it returns without a value and this lambda
        // returns an int; the failure is recorded and the null case is left by hand.
        EXPECT_NE(edit, nullptr);
        if (!edit)
            return 0;
        // The machine goes away while the user types.
        page->machineController()->close(true);
        // With the old name selected, the typed text replaces it instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("short.nc"));
        QTest::mouseClick(
            dialog.findChild<QPushButton*>(QStringLiteral("btnMainUploadRenameConfirm")),
            Qt::LeftButton);
        return dialog.result();
    });
    QString path = local;
    QString name;
    EXPECT_FALSE(page->fileRequests()->prepareUpload(path, QStringLiteral("/sd/gcodes/"), name));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].title, "Upload Failed");
    EXPECT_EQ(boxes.boxes[1].text, "The machine connection changed. Please try uploading again.");
    EXPECT_TRUE(machine.verdicts().empty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("short.nc"))));
}

TEST_F(GCodeSendUploadLoaded, LoadAndUploadSelectsTheJobOnceTheMachineHasUnpackedIt)
{
    page->loadAndUploadGCode(QString());
    EXPECT_TRUE(page->controlPanel()->getSelectLocalFilePath().isEmpty());

    // Held before the upload begins, so the state between the end of the transfer and the
    // unpacking lasts until releaseDecompression() and can be tested.
    machine.withCore([](fakemachine::FakeMachineCore& core) { core.setDecompressionHeld(true); });
    const QString job = writeBigJob(QStringLiteral("job.nc"));
    ASSERT_GT(QFileInfo(job).size(), 4096);
    // An older selection makes the clearing visible; with an empty one the check below would pass
    // without any effect of the call.
    CNCStateManager::getInstance().setStrSelectFilePath("/sd/gcodes/older.nc");
    page->loadAndUploadGCode(job);
    EXPECT_EQ(page->controlPanel()->getSelectLocalFilePath(), job);
    // The run path names the unpacked job.nc, although the transfer itself goes to job.nc.lz.
    EXPECT_EQ(page->runRemotePath(), "/sd/gcodes/job.nc");
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "");
    ASSERT_TRUE(pumpUntilVerdicts(1));
    EXPECT_EQ(machine.verdicts()[0].path, "/sd/gcodes/job.nc.lz");
    EXPECT_TRUE(machine.verdicts()[0].md5Match);
    ASSERT_TRUE(
        testwait::pumpUntil("the transfer's end", [&] { return !link()->isTransferring(); }));
    // Across, not yet unpacked: nothing is selected on the machine.
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "");

    machine.act([](fakemachine::FakeMachineCore& core) { return core.releaseDecompression(); });
    ASSERT_TRUE(testwait::pumpUntil("the machine's report", [] {
        return CNCStateManager::getInstance().getStrSelectFilePath() == "/sd/gcodes/job.nc";
    }));
    ASSERT_NE(page->decompressDialog(), nullptr);
    EXPECT_FALSE(page->decompressDialog()->isVisible());
    EXPECT_TRUE(asked().empty());
}

TEST_F(GCodeSendUploadLoaded, ALoadAndUploadThatCannotStartKeepsNoMachinePath)
{
    // The first upload stalls at its second block, so the link is busy.
    machine.setSilenceMs(600000);
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        core.setFaultPlan(fakemachine::FaultPlan().add(
            {fakemachine::Phase::UploadRequest, 1, -1, fakemachine::FaultKind::Silence, 0, ""}));
    });
    QFile big(dir.filePath(QStringLiteral("big.nc")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Steps of 7919 modulo 100003 give 0, 7919, 15838 and, at i = 13, 102947 - 100003 = 2944, so
    // no number repeats. Varied lines leave compression less to gain, and the stall needs a file
    // of more than one block.
    for (int i = 0; i < 20000; ++i)
        big.write(QByteArray::number(i * 7919 % 100003) + "\n");
    big.close();
    ASSERT_TRUE(page->fileRequests()->startUpload(big.fileName(), QStringLiteral("/sd/gcodes/"),
                                                  QString(), UploadPurpose::StorageUpload));
    ASSERT_TRUE(link()->isTransferring());

    const QString job = writeBigJob(QStringLiteral("job.nc"));
    page->loadAndUploadGCode(job);
    EXPECT_EQ(page->controlPanel()->getSelectLocalFilePath(), job) << "the job is loaded";
    // A path kept here would name /sd/gcodes/job.nc, which this call never delivered to the
    // machine.
    EXPECT_TRUE(page->runRemotePath().isEmpty());
    ASSERT_FALSE(asked().empty());
    EXPECT_EQ(asked().back().text, "Could not start the file upload.");

    // The silence is set to 600000 ms, so the transfer is ended by hand and its end awaited before
    // the fixture goes down.
    link()->cancelTransfer();
    ASSERT_TRUE(
        testwait::pumpUntil("the stalled upload's end", [&] { return !link()->isTransferring(); }));
}

// Unlike a busy link, a missing machine stops the call before the job is loaded, so the local file
// stays unset as well as the remote path.
TEST_F(GCodeSendUploadOffline, LoadAndUploadWithoutAMachineLoadsNothing)
{
    QTemporaryDir dir;
    const QString job = writeJob(dir, QStringLiteral("job.nc"));
    page->loadAndUploadGCode(job);
    EXPECT_TRUE(page->controlPanel()->getSelectLocalFilePath().isEmpty());
    EXPECT_TRUE(page->runRemotePath().isEmpty());
    ASSERT_FALSE(asked().empty());
    EXPECT_EQ(asked().back().text, "Please connect to the machine before uploading.");
}
