// Downloads through the file-transfer manager from the fake machine: the MD5
// skip, restoring a compressed file, the mirror rules, the machine's refusals,
// local failures, cancellation and the escaped command path.
#include "squeezer/BlockContainer.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/machine/transfer/TransferLinkSupport.h"
#include "tests/support/fakemachine/FaultPlan.h"

#include <gtest/gtest.h>

using namespace transfer_test;
using namespace fakemachine;

namespace {

// Both values go into every startDownload() call of these tests, including the one that is
// refused.
constexpr int kDownloadRetries = 5;
constexpr double kDownloadTimeout = 1.0;

// Joins the shared transfer set-up with an open link to the fake machine. Members are destroyed in
// reverse order, so the recorders go before the link.
class FileDownload : public TransferFixture, public testing::Test
{
protected:
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs on a link
    // that did not open.
    void SetUp() override { ASSERT_TRUE(link.open(LinkKind::Tcp)); }

    // Starts a download and waits for its end.
    TransferRecorder& download(const QString& remote, const QString& local,
                               const QString& machinePath = {})
    {
        // The recorder exists before the download starts, so that it can hear the first signals.
        // It is held by pointer because tests keep references to earlier recorders while later
        // downloads make the vector grow.
        recorders.push_back(std::make_unique<TransferRecorder>(manager));
        TransferRecorder& recorder = *recorders.back();
        // EXPECT is used here because the ASSERT macros return without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(manager.startDownload(link.stream.get(), remote, local, machinePath,
                                          kDownloadRetries, kDownloadTimeout));
        EXPECT_TRUE(recorder.waitForEnd());
        return recorder;
    }
    // A squeezer container of `content`, made by the real tool.
    QByteArray container(const QByteArray& content)
    {
        const QString plain = workFile("container-source", content);
        const std::string packed = workPath("container.lz").toStdString();
        EXPECT_TRUE(squeezer::compressFile(plain.toStdString(), packed, 3, false, "").success);
        return readFile(QString::fromStdString(packed));
    }
    QStringList leftoversBeside(const QString& path) const
    {
        // Finds files named after the local one with a dot and more behind it, hidden ones
        // included. For job.nc that covers job.nc.tmp but not job.nc itself, so an empty list
        // means that no working file stayed behind.
        return QDir(QFileInfo(path).path())
            .entryList({QFileInfo(path).fileName() + ".*"}, QDir::Files | QDir::Hidden);
    }

    MachineLink link;
    std::vector<std::unique_ptr<TransferRecorder>> recorders;
};

} // namespace

TEST_F(FileDownload, SameMd5SkipsTheTransfer)
{
    link.setFileType("plain");
    const QByteArray served = gcodeText(20000);
    link.putFile("/sd/other/a.nc", served);
    // The local file already has the machine's bytes, so the two MD5 sums agree and the manager
    // ends with DownloadSameMD5 instead of success.
    const QString local = workFile("a.nc", served);

    TransferRecorder& same = download("/sd/other/a.nc", local);
    EXPECT_EQ(same.state, DownloadSameMD5);
    EXPECT_FALSE(same.isUpload);
    EXPECT_EQ(same.message, QStringLiteral("The file MD5 comparison is successful. No need to "
                                           "download the file: [/sd/other/a.nc]"));
    EXPECT_EQ(readFile(local), served);
    EXPECT_TRUE(leftoversBeside(local).isEmpty());

    // Another local content is replaced by the machine's.
    writeFile(local, "old");
    TransferRecorder& fresh = download("/sd/other/a.nc", local);
    EXPECT_EQ(fresh.state, DownloadSuccess);
    EXPECT_TRUE(fresh.message.startsWith("File downloaded successfully: [/sd/other/a.nc]"))
        << fresh.message.toStdString();
    EXPECT_EQ(readFile(local), served);
    EXPECT_EQ(fresh.lastPercent, 100.0);
    EXPECT_TRUE(leftoversBeside(local).isEmpty());
}

TEST_F(FileDownload, CompressedFileFromAnLzMachineIsRestored)
{
    const QByteArray job = gcodeText(30000);
    const QByteArray packed = container(job);
    // Checked before the download, so that a container with another beginning fails here and is
    // not mistaken for a fault in restoring.
    ASSERT_EQ(packed.left(2), QByteArray(2, '\0'));

    link.setFileType("lz");
    link.putFile("/sd/other/job.nc", packed);
    const QString local = workPath("job.nc");
    TransferRecorder& restored = download("/sd/other/job.nc", local);
    EXPECT_EQ(restored.state, DownloadSuccess) << restored.message.toStdString();
    EXPECT_EQ(readFile(local), job);
    EXPECT_TRUE(leftoversBeside(local).isEmpty()); // neither ".tmp" nor ".decompressed.*"

    // The same container from a machine that keeps files plain stays as it came.
    link.setFileType("plain");
    // A new local name is used, because job.nc now holds the restored text and this check is about
    // the raw container bytes.
    const QString asReceived = workPath("as-received.nc");
    TransferRecorder& plain = download("/sd/other/job.nc", asReceived);
    EXPECT_EQ(plain.state, DownloadSuccess);
    EXPECT_EQ(readFile(asReceived), packed);
}

TEST_F(FileDownload, FailedRestoreKeepsTheOldLocalFile)
{
    link.setFileType("lz");
    QByteArray broken = container(gcodeText(30000));
    // The machine serves half a container as if it were the whole file. The transfer itself can
    // succeed, and the failure comes only when the content is restored.
    broken.truncate(broken.size() / 2);
    link.putFile("/sd/other/job.nc", broken);
    const QString local = workFile("job.nc", "the old local file\n");

    TransferRecorder& failed = download("/sd/other/job.nc", local);
    EXPECT_EQ(failed.state, DownloadException);
    EXPECT_TRUE(failed.message.startsWith("Failed to decompress downloaded file: "))
        << failed.message.toStdString();
    EXPECT_EQ(manager.getStatus(), QStringLiteral("Download Exception"));
    // The old content survives, so the local file must not be replaced until restoring has
    // succeeded.
    EXPECT_EQ(readFile(local), QByteArray("the old local file\n"));
    EXPECT_TRUE(leftoversBeside(local).isEmpty());
}

TEST_F(FileDownload, MirrorCopiesRedirectTheDownload)
{
    struct Case
    {
        const char* what;
        const char* fileType;
        const char* remote;
        const char* existing; // a copy under the application data folder, or empty
        int existingSize;
        bool redirected; // the download lands on the existing copy
    };
    // The first two rows sit on either side of a size limit: on an lz machine a direct copy of
    // 4095 bytes takes the download, one of 4096 does not. The 9000-byte rows show that larger
    // copies do count in the .lz folder or on a plain machine. The last row shows config.txt left
    // out although it is small.
    const Case cases[] = {
        {"small copy on an lz machine", "lz", "/sd/gcodes/a.nc", "GCodes/a.nc", 4095, true},
        {"large copy on an lz machine", "lz", "/sd/gcodes/b.nc", "GCodes/b.nc", 4096, false},
        {"copy in the .lz folder", "lz", "/sd/gcodes/sub/c.nc", "GCodes/sub/.lz/c.nc", 9000, true},
        {"any copy on a plain machine", "plain", "/sd/videos/d.mp4", "Videos/d.mp4", 9000, true},
        {"configuration file", "plain", "/sd/gcodes/config.txt", "GCodes/config.txt", 100, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.setFileType(c.fileType);
        // The second argument gives each case its own text: 1 for the first served file and 101
        // for its old copy. The checks can then tell new content from old.
        const QByteArray served = gcodeText(7000, ++index);
        link.putFile(c.remote, served);
        const QByteArray oldCopy = gcodeText(c.existingSize, 100 + index);
        const QString copy = mirror(c.existing);
        QDir().mkpath(QFileInfo(copy).path());
        ASSERT_TRUE(writeFile(copy, oldCopy));
        // Each case has its own local name, so a file left by an earlier case cannot satisfy the
        // existence check.
        const QString local = workPath(QStringLiteral("local%1").arg(index));

        TransferRecorder& recorder = download(c.remote, local);
        EXPECT_EQ(recorder.state, DownloadSuccess) << recorder.message.toStdString();
        // The download lands in one place only. When redirected it replaces the copy and the
        // requested local path stays absent; otherwise the copy keeps its old bytes and the local
        // file is written.
        EXPECT_EQ(readFile(copy), c.redirected ? served : oldCopy);
        EXPECT_EQ(QFile::exists(local), !c.redirected);
        if (!c.redirected) {
            EXPECT_EQ(readFile(local), served);
        }
    }
}

TEST_F(FileDownload, MachineRefusalsCarryItsText)
{
    link.setFileType("plain");
    link.putFile("/sd/gcodes/a.nc", gcodeText(20000));
    // The fault plan makes the machine cancel the download with a text of its own, which must
    // appear as the last line of the manager's message.
    link.machine.withCore([](FakeMachineCore& core) {
        FaultPlan plan;
        plan.add({Phase::DownloadView, 0, 1, FaultKind::Cancel, 0, "Error: card busy"});
        core.setFaultPlan(plan);
    });
    // The content differs from the machine's, so the MD5 skip does not apply, and it shows whether
    // a cancelled download touches the file.
    const QString local = workFile("a.nc", "old");
    TransferRecorder& cancelled = download("/sd/gcodes/a.nc", local);
    EXPECT_EQ(cancelled.state, DownloadCanceledByMachine);
    EXPECT_EQ(
        cancelled.message.toStdString(),
        "Download failed, the machine canceled the download!\n[/sd/gcodes/a.nc]\nError: card busy");
    EXPECT_EQ(readFile(local), QByteArray("old"));
    EXPECT_TRUE(leftoversBeside(local).isEmpty());

    // This file was never put on the machine. The refusal has its own state,
    // DownloadOpenFileFailed, so it can be told apart from a cancel without reading the text.
    TransferRecorder& missing = download("/sd/gcodes/none.nc", workPath("none.nc"));
    EXPECT_EQ(missing.state, DownloadOpenFileFailed);
    EXPECT_EQ(missing.message.toStdString(),
              "Download failed, the machine could not open the file!\n"
              "[/sd/gcodes/none.nc]\nError: failed to open file [/sd/gcodes/none.nc]");
    EXPECT_FALSE(QFile::exists(workPath("none.nc")));
}

TEST_F(FileDownload, ReceivingFileInAMissingFolder)
{
    link.setFileType("plain");
    link.putFile("/sd/other/a.nc", gcodeText(2000));
    // The parent folders are left out on purpose: the manager does not create them and reports the
    // path it could not open for writing.
    const QString local = workPath("no/such/folder/a.nc");
    TransferRecorder& recorder = download("/sd/other/a.nc", local);
    EXPECT_EQ(recorder.state, DownloadCreateFileFailed);
    EXPECT_EQ(recorder.message, "Failed to create file: " + local);
    // A local failure must also end the block transfer, not just report an error.
    EXPECT_FALSE(manager.isXmodemActive());
}

TEST_F(FileDownload, CancelDuringTheBlockTransfer)
{
    link.setFileType("plain");
    link.putFile("/sd/other/big.nc", noiseBytes(5 * 8192));
    // The direct connection runs cancelTransfer() inside the signal, on the thread that emits it,
    // while the transfer is still going. A queued call could arrive after the last block, and the
    // download would then succeed.
    QObject::connect(
        &manager, &FileTransferManager::transferProgress, &manager,
        [this] { manager.cancelTransfer(); }, Qt::DirectConnection);
    const QString local = workPath("big.nc");
    TransferRecorder& recorder = download("/sd/other/big.nc", local);
    EXPECT_EQ(recorder.state, DownloadCanceledByUser);
    EXPECT_EQ(recorder.message, QStringLiteral("Download failed, Brenwick canceled the download!"));
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_TRUE(leftoversBeside(local).isEmpty());
}

TEST_F(FileDownload, EmptyMachinePathSendsTheEscapedRemotePath)
{
    link.setFileType("plain");
    const QByteArray served = gcodeText(3000);
    // The machine knows the file by its escaped name, with \x01 for the space and \x04 for the
    // exclamation mark. A hex escape in C++ runs on through every hex digit, so the character
    // after it must not be 0-9 or a-f; here they are j and a dot.
    link.putFile("/sd/other/my\x01job\x04.nc", served);
    const QString local = workPath("job.nc");
    // No machine path is passed, so the manager has to derive the escaped one from the remote
    // path. Its message still shows the readable name.
    TransferRecorder& recorder = download("/sd/other/my job!.nc", local);
    EXPECT_EQ(recorder.state, DownloadSuccess) << recorder.message.toStdString();
    EXPECT_TRUE(
        recorder.message.startsWith("File downloaded successfully: [/sd/other/my job!.nc]"));
    EXPECT_EQ(readFile(local), served);
    const auto lines = link.machine.lines();
    ASSERT_FALSE(lines.empty());
    // The last line the machine received proves what was sent, which the success state alone would
    // not show.
    EXPECT_EQ(lines.back(), "download /sd/other/my\x01job\x04.nc");
}

TEST_F(FileDownload, NullStreamIsRefusedBeforeTheMirrorIsTouched)
{
    link_test::LogCapture log;
    // Called directly, because the download() helper expects the start to succeed and then waits
    // for an end that does not come here.
    EXPECT_FALSE(manager.startDownload(nullptr, "/sd/gcodes/jobs/a.nc", workPath("a.nc"), {},
                                       kDownloadRetries, kDownloadTimeout));
    EXPECT_TRUE(log.contains("Stream is null, Downloading"));
    // The remote path lies under gcodes, where the mirror rules apply, so an empty data folder
    // shows that the stream was checked before any mirror folder was made.
    EXPECT_EQ(appDataEntries(), QStringList{});
    EXPECT_FALSE(manager.isTransferring());
}
