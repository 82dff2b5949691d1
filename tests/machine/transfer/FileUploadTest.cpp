// Uploads through the file-transfer manager to the fake machine: compression
// for an "lz" machine, the mirror copy, the order of events, cancellation at
// each stage, in-memory uploads and refused starts.
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/machine/transfer/TransferLinkSupport.h"
#include "tests/support/fakemachine/FaultPlan.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace transfer_test;
using fakemachine::UploadVerdict;

namespace {

// Uploads that are meant to start share these two values; the refused starts pass 1 and 1.0, since
// they never get as far as a transfer.
constexpr int kUploadRetries = 10;
constexpr double kUploadTimeout = 1.0;

// Each test gets a fresh fixture with a TCP link already open. The link belongs to the derived
// class, so it is destroyed before the members of TransferFixture; a test should therefore wait
// for its transfer to end before it returns, because the worker uses link.stream until then.
class FileUpload : public TransferFixture, public testing::Test
{
protected:
    // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test runs against a
    // link that failed to open.
    void SetUp() override { ASSERT_TRUE(link.open(LinkKind::Tcp)); }
    MachineLink link;
};

// The same set-up with the link kind taken from the test parameter, so that one test body runs
// over each kind listed in the instantiation below.
class FileUploadOverLinks : public TransferFixture, public testing::TestWithParam<LinkKind>
{
protected:
    void SetUp() override { ASSERT_TRUE(link.open(GetParam())); }
    MachineLink link;
};

// Gives the machine's most recent judgement of an upload. Ask only once the machine has had time
// to finish, or the answer belongs to an earlier upload.
UploadVerdict lastVerdict(MachineLink& link)
{
    const auto verdicts = link.machine.verdicts();
    // back() on an empty vector is undefined, so a machine that has judged nothing yields a
    // default verdict and the caller's checks fail instead of crashing.
    return verdicts.empty() ? UploadVerdict{} : verdicts.back();
}

} // namespace

// Pins the size limit from both sides: 4096 bytes go out as they are, 4097 are compressed. The
// expected block counts match one block for each 4096 plain bytes begun, so 4097 gives 2 and 10000
// gives 3. Each case then checks the temporary file, the machine's verdict and the mirror copy.
TEST_P(FileUploadOverLinks, CompressesFilesFrom4097BytesForAnLzMachine)
{
    struct Case
    {
        int size;
        const char* fileType;
        const char* name;
        int compressedBlocks; // 0: sent as it is
        // The rows that are about the file type's spelling and the file's name run on one link
        // kind only.
        bool tcpOnly;
    };
    // The last two rows are large enough to be compressed and still are not: the file type must
    // match "lz" in lower case, and a ".bin" file is left alone even on an "lz" machine.
    const Case cases[] = {
        {4096, "lz", "job.nc", 0, false},  {4097, "lz", "job.nc", 2, false},
        {10000, "lz", "job.nc", 3, false}, {10000, "LZ", "job.nc", 0, true},
        {10000, "lz", "fw.bin", 0, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        if (c.tcpOnly && GetParam() != LinkKind::Tcp)
            continue;
        SCOPED_TRACE(std::to_string(c.size) + " " + c.fileType + " " + c.name);
        link.setFileType(c.fileType);
        // A folder for each case that runs. Four rows share the name job.nc, so without it a
        // mirror copy left by an earlier case could be mistaken for this one's.
        const QString folder = QStringLiteral("case%1").arg(++index);
        const QString local = workFile(folder + "/" + c.name, gcodeText(c.size, index));
        const QString remote = "/sd/gcodes/" + folder + "/" + c.name;
        // Created before the start so that it is listening when the first event comes, and new for
        // each case so that nothing recorded earlier counts.
        TransferRecorder recorder(manager);
        // -1 stands for "the signal never came". Starting from 0 would let the uncompressed cases
        // pass without the probe having run.
        int tempFilesWhileSending = -1;
        // The direct connection runs the probe on the emitting thread, at the moment the transfer
        // is about to start. A queued call would count the files later, when the temporary file
        // may be gone.
        const auto probe = QObject::connect(
            &manager, &FileTransferManager::uploadTransferStarting, &manager,
            [&] { tempFilesWhileSending = folders.tmpFiles("tovrin-upload-*").size(); },
            Qt::DirectConnection);

        ASSERT_TRUE(
            manager.startUpload(link.stream.get(), local, remote, kUploadRetries, kUploadTimeout));
        ASSERT_TRUE(recorder.waitForEnd());
        // The probe writes to a local variable of this loop pass, while the manager lives on into
        // the next case. Left connected, it would write to a variable that no longer exists.
        QObject::disconnect(probe);
        EXPECT_EQ(recorder.state, UploadSuccess) << recorder.message.toStdString();

        const bool compressed = c.compressedBlocks > 0;
        // The compressed form sits in a single temporary file while it is sent; the next check
        // sees that it is gone once the upload has ended.
        EXPECT_EQ(tempFilesWhileSending, compressed ? 1 : 0);
        EXPECT_TRUE(folders.tmpFiles("tovrin-upload-*").isEmpty());
        // Comparing whole vectors also fixes the number of reports: one for a compressed file,
        // none for a file sent as it is.
        EXPECT_EQ(recorder.compressedBlocks,
                  compressed ? std::vector<int>{c.compressedBlocks} : std::vector<int>{});
        const UploadVerdict verdict = lastVerdict(link);
        EXPECT_EQ(verdict.path, remote.toStdString());
        EXPECT_TRUE(verdict.md5Match) << verdict.error; // the MD5 is the plain file's
        EXPECT_EQ(verdict.decodedContainer, compressed);
        // The stored bytes are compared only for files sent as they are; for compressed ones the
        // MD5 verdict above speaks for the content.
        if (!compressed) {
            EXPECT_EQ(toQBytes(link.file(remote.toStdString())), readFile(local));
        }

        // The mirror holds the plain file; a ".bin" file is never mirrored.
        const QString copy = mirror("GCodes/" + folder + "/" + c.name);
        if (QString(c.name).endsWith(".bin")) {
            EXPECT_FALSE(QFile::exists(copy));
        } else {
            EXPECT_EQ(readFile(copy), readFile(local));
        }
    }
}

// Five cases run over TCP and the first three over the pty. The generator puts the link's name
// into the test name, which GoogleTest requires to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Links, FileUploadOverLinks, testing::Values(LinkKind::Tcp, LinkKind::Pty),
                         [](const testing::TestParamInfo<LinkKind>& info) {
                             return linkName(info.param);
                         });

// The unmirrored paths go first, because their check wants the application data folder wholly
// empty and the mirrored uploads after them fill it.
TEST_F(FileUpload, MirrorsOnlyIntoTheMachinesJobAndVideoFolders)
{
    link.setFileType("plain");
    const QString local = workFile("a.nc", gcodeText(3000));
    // Each path comes close to a mirrored folder without ending up in it.
    // "/sd/gcodes/jobs/../../a.nc" starts in the right place but resolves to "/sd/a.nc", and
    // "/sd/gcodesX" shares the leading characters without being the folder, so comparing the start
    // of the text alone would not do.
    const char* unmirrored[] = {"/sd/other/a.nc", "/sd/gcodes/../a.nc",
                                "/sd/gcodes/jobs/../../a.nc", "/sd/gcodesX/a.nc",
                                "/sd/videosX/jobs/a.nc"};
    for (const char* remote : unmirrored) {
        SCOPED_TRACE(remote);
        TransferRecorder recorder(manager);
        ASSERT_TRUE(
            manager.startUpload(link.stream.get(), local, remote, kUploadRetries, kUploadTimeout));
        ASSERT_TRUE(recorder.waitForEnd());
        EXPECT_EQ(recorder.state, UploadSuccess);
        EXPECT_EQ(appDataEntries(), QStringList{}); // no copy, and no folder either
    }

    // The machine's folder name maps to a folder of its own in the mirror, and subfolders below it
    // are kept.
    const struct
    {
        const char* remote;
        const char* copy;
    } mirrored[] = {{"/sd/gcodes/jobs/a.nc", "GCodes/jobs/a.nc"},
                    {"/sd/videos/a.nc", "Videos/a.nc"}};
    for (const auto& m : mirrored) {
        SCOPED_TRACE(m.remote);
        TransferRecorder recorder(manager);
        ASSERT_TRUE(manager.startUpload(link.stream.get(), local, m.remote, kUploadRetries,
                                        kUploadTimeout));
        ASSERT_TRUE(recorder.waitForEnd());
        EXPECT_EQ(recorder.state, UploadSuccess);
        EXPECT_EQ(readFile(mirror(m.copy)), readFile(local));
    }

    // Sending the mirror copy itself leaves it in place.
    TransferRecorder recorder(manager);
    // Source and mirror target are the same file here. Clearing the target before copying would
    // destroy the very file being sent.
    ASSERT_TRUE(manager.startUpload(link.stream.get(), mirror("GCodes/jobs/a.nc"),
                                    "/sd/gcodes/jobs/a.nc", kUploadRetries, kUploadTimeout));
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.state, UploadSuccess);
    // Compared with the work file, which holds the same content but was not part of this last
    // upload.
    EXPECT_EQ(readFile(mirror("GCodes/jobs/a.nc")), readFile(local));
}

// Follows one file under both spellings of its path. The upload names it with the byte 0x01 for
// each blank, the mirror uses real blanks, and the download given real blanks must arrive at the
// same copy.
TEST_F(FileUpload, PathWithASpaceMeetsItsMirrorCopyOnDownload)
{
    link.setFileType("plain");
    const QByteArray content = gcodeText(6000);
    const QString local = workFile("my job.nc", content);
    TransferRecorder up(manager);
    // The caller passes the machine path escaped.
    ASSERT_TRUE(manager.startUpload(link.stream.get(), local,
                                    QStringLiteral("/sd/gcodes/my\x01jobs/my\x01job.nc"),
                                    kUploadRetries, kUploadTimeout));
    ASSERT_TRUE(up.waitForEnd());
    ASSERT_EQ(up.state, UploadSuccess);
    EXPECT_EQ(readFile(mirror("GCodes/my jobs/my job.nc")), content);
    // The full list shows that no second folder was made with the escape byte in its name.
    EXPECT_EQ(appDataEntries(),
              (QStringList{"/GCodes", "/GCodes/my jobs", "/GCodes/my jobs/my job.nc"}));

    // The download names the plain path and lands on the same copy, which
    // already has the machine's MD5.
    TransferRecorder down(manager);
    // Nothing exists at this path, so a matching MD5 can only come from the mirror copy. With the
    // match found there, the download ends without creating this file.
    const QString elsewhere = workPath("elsewhere.nc");
    ASSERT_TRUE(manager.startDownload(link.stream.get(), "/sd/gcodes/my jobs/my job.nc", elsewhere,
                                      {}, 5, kUploadTimeout));
    ASSERT_TRUE(down.waitForEnd());
    EXPECT_EQ(down.state, DownloadSameMD5) << down.message.toStdString();
    EXPECT_FALSE(QFile::exists(elsewhere));
}

// At 60000 bytes on an "lz" machine the upload passes through each stage, compression included, so
// the whole sequence can be compared at once.
TEST_F(FileUpload, EventsComeInTheirOrder)
{
    link.setFileType("lz");
    const QString local = workFile("job.nc", gcodeText(60000));
    TransferRecorder recorder(manager);
    ASSERT_TRUE(manager.startUpload(link.stream.get(), local, "/sd/gcodes/job.nc", kUploadRetries,
                                    kUploadTimeout));
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.state, UploadSuccess);
    EXPECT_TRUE(recorder.isUpload);
    // The folded list names a stage once however often it reported, which keeps the comparison
    // independent of the number of progress events.
    EXPECT_EQ(recorder.folded(),
              (std::vector<std::string>{"started", "checksum", "compression", "compressed",
                                        "transferStarting", "progress", "finished"}));
    // Must be fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(recorder.compression.empty());
    EXPECT_EQ(recorder.compression.front(), 0);
    EXPECT_EQ(recorder.lastPercent, 100.0);
    EXPECT_EQ(manager.getStatus(), QStringLiteral("Upload Successful"));
    EXPECT_TRUE(recorder.message.startsWith("File uploaded successfully: " + local))
        << recorder.message.toStdString();
    EXPECT_FALSE(manager.isTransferring());
}

// A cancel at this stage leaves by the exception path: the status and message read as an
// exception, yet the state still says that the user cancelled. Code that needs to tell a cancel
// from a failure has to look at the state, not at the text.
TEST_F(FileUpload, CancelDuringTheChecksum)
{
    link.setFileType("plain");
    const QString local = workFile("job.nc", gcodeText(5000));
    // Cancelled on the worker, just before it starts hashing.
    QObject::connect(
        &manager, &FileTransferManager::uploadChecksumStarting, &manager,
        [this] { manager.cancelTransfer(); }, Qt::DirectConnection);
    TransferRecorder recorder(manager);
    ASSERT_TRUE(manager.startUpload(link.stream.get(), local, "/sd/gcodes/job.nc", kUploadRetries,
                                    kUploadTimeout));
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.state, UploadCanceledByUser);
    EXPECT_EQ(manager.getStatus(), QStringLiteral("Transmission Exception"));
    EXPECT_EQ(recorder.message, QStringLiteral("Upload Exception: MD5计算被取消"));
    EXPECT_TRUE(link.machine.lines().empty()); // no upload command went out
}

TEST_F(FileUpload, CancelDuringCompression)
{
    link.setFileType("lz");
    // A squeezer that reports once and then hangs.
    manager.setSqueezerPath(standIns.path("stall.sh"));
    // 5002 bytes in all, just over the 4096 that are sent uncompressed, so the squeezer is
    // started.
    const QString local = workFile("job.nc", "20" + QByteArray(5000, '\n'));
    QObject::connect(
        &manager, &FileTransferManager::uploadCompressionProgress, &manager,
        [this](int percent) {
            // The first report can be 0, as the event order test shows. Waiting for a higher value
            // places the cancel after the squeezer has reported progress of its own.
            if (percent > 0)
                manager.cancelTransfer();
        },
        Qt::DirectConnection);
    TransferRecorder recorder(manager);
    ASSERT_TRUE(manager.startUpload(link.stream.get(), local, "/sd/gcodes/job.nc", kUploadRetries,
                                    kUploadTimeout));
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.state, UploadCanceledByUser);
    EXPECT_EQ(recorder.message, QStringLiteral("Upload Exception: Compression canceled."));
    // The pattern is wider than "tovrin-upload-*", so leftovers under other names with this prefix
    // would be found too.
    EXPECT_TRUE(folders.tmpFiles("tovrin-*").isEmpty());
    EXPECT_TRUE(link.machine.lines().empty());
}

// Cancels from the first progress report, on the thread that emits it. The noise hardly shrinks,
// so blocks are still outstanding then; text that compressed to a single block could be through
// before the cancel took effect.
TEST_F(FileUpload, CancelDuringTheBlockTransfer)
{
    link.setFileType("lz");
    const QString local = workFile("noise.nc", noiseBytes(40000)); // compressed, still five blocks
    QObject::connect(
        &manager, &FileTransferManager::transferProgress, &manager,
        [this] { manager.cancelTransfer(); }, Qt::DirectConnection);
    TransferRecorder recorder(manager);
    ASSERT_TRUE(manager.startUpload(link.stream.get(), local, "/sd/gcodes/noise.nc", kUploadRetries,
                                    kUploadTimeout));
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.state, UploadCanceledByUser);
    EXPECT_EQ(manager.getStatus(), QStringLiteral("Brenwick canceled the upload!"));
    EXPECT_EQ(recorder.message, QStringLiteral("Brenwick canceled the upload"));
    EXPECT_TRUE(folders.tmpFiles("tovrin-*").isEmpty());
    // A cancelled upload must not leave a mirror copy, which a later download could take for the
    // machine's file.
    EXPECT_FALSE(QFile::exists(mirror("GCodes/noise.nc")));
    // The host ends without an answer to its cancel: the machine takes it in its own time.
    ASSERT_TRUE(link.machine.waitFor(
        [](const fakemachine::FakeMachineCore& c) { return !c.verdicts().empty(); }));
    // Valid only after the wait above: until the machine has handled the cancel there is no
    // verdict, and lastVerdict() would return a default one.
    EXPECT_EQ(lastVerdict(link).error, "cancelled by host");
}

// Covers the overload that takes bytes instead of a path. At 9000 bytes on an "lz" machine a file
// would be compressed; the bytes are not, and they leave no mirror copy because there is no local
// file behind them.
TEST_F(FileUpload, InMemoryUploads)
{
    link.setFileType("lz"); // bytes in memory are sent as they are
    const QByteArray bytes = gcodeText(9000);
    TransferRecorder recorder(manager);
    ASSERT_TRUE(manager.startUpload(link.stream.get(), bytes, "/sd/gcodes/mem.nc", kUploadRetries,
                                    kUploadTimeout));
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.state, UploadSuccess);
    EXPECT_TRUE(recorder.message.startsWith("File uploaded successfully, bin fileData"));
    EXPECT_EQ(toQBytes(link.file("/sd/gcodes/mem.nc")), bytes);
    EXPECT_TRUE(recorder.compression.empty());
    EXPECT_EQ(appDataEntries(), QStringList{});

    // Nothing to describe: the engine refuses an empty input.
    TransferRecorder empty(manager);
    // Empty input is accepted at the start and fails later: startUpload() returns true and the
    // failure arrives through the finished event. Callers therefore have to handle both a false
    // return and a failed end.
    ASSERT_TRUE(manager.startUpload(link.stream.get(), QByteArray(), "/sd/gcodes/empty.nc",
                                    kUploadRetries, kUploadTimeout));
    ASSERT_TRUE(empty.waitForEnd());
    EXPECT_EQ(empty.state, UploadFailed);
    EXPECT_EQ(manager.getStatus(), QStringLiteral("Upload Failed"));
    EXPECT_EQ(empty.message, QStringLiteral("File upload failed: the file is empty."));
}

// A refusal is immediate: the start returns false, writes a log line and emits no event. The first
// part tries bad arguments while nothing runs, the second tries good arguments while an upload is
// running.
TEST_F(FileUpload, StartsThatAreRefused)
{
    link.setFileType("plain");
    link_test::LogCapture log;
    const QString local = workFile("job.nc", gcodeText(30000));
    TransferRecorder recorder(manager);

    // One refused start: the label for the trace, the call itself, and text that the log must
    // contain afterwards.
    struct Refusal
    {
        const char* what;
        std::function<bool()> start;
        const char* logLine;
    };
    // The second row has two faults, and its log line shows that the file is checked before the
    // stream. The path rows cover both upload overloads and the download, since a line break or
    // tab must be refused at each entrance.
    const Refusal beforeAnyTransfer[] = {
        {"folder",
         [&] {
             return manager.startUpload(link.stream.get(), folders.work(), "/sd/gcodes/x.nc", 1,
                                        1.0);
         },
         "File does not exist: "},
        {"missing file and no stream",
         [&] {
             return manager.startUpload(nullptr, workPath("none.nc"), "/sd/gcodes/x.nc", 1, 1.0);
         },
         "File does not exist: "},
        {"no stream",
         [&] { return manager.startUpload(nullptr, local, "/sd/gcodes/x.nc", 1, 1.0); },
         "Stream is null"},
        {"line feed in the machine path",
         [&] {
             return manager.startUpload(link.stream.get(), local, "/sd/gcodes/a\nplay b.nc", 1,
                                        1.0);
         },
         "Invalid character in machine path"},
        {"tab in an in-memory upload's path",
         [&] {
             return manager.startUpload(link.stream.get(), QByteArray("x"), "/sd/gcodes/a\tb.nc", 1,
                                        1.0);
         },
         "Invalid character in machine path"},
        {"carriage return in a download's machine path",
         [&] {
             return manager.startDownload(link.stream.get(), "/sd/gcodes/a.nc", workPath("a.nc"),
                                          "/sd/a\r.nc", 1, 1.0);
         },
         "Invalid character in machine path"},
    };
    for (const Refusal& r : beforeAnyTransfer) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(r.start());
        EXPECT_TRUE(log.contains(r.logLine));
    }
    // Checked before the first accepted start, whose events would fill the list.
    EXPECT_TRUE(recorder.events.empty());

    // Escape bytes are what the machine expects: accepted.
    ASSERT_TRUE(manager.startUpload(link.stream.get(), local,
                                    QStringLiteral("/sd/gcodes/a\x01"
                                                   "b.nc"),
                                    kUploadRetries, kUploadTimeout));
    // These three starts rely on the upload above still running. Each is valid apart from that,
    // and each entrance has a log text of its own.
    EXPECT_FALSE(manager.startUpload(link.stream.get(), local, "/sd/gcodes/c.nc", kUploadRetries,
                                     kUploadTimeout));
    EXPECT_TRUE(log.contains("Another transfer is in progress"));
    EXPECT_FALSE(manager.startUpload(link.stream.get(), QByteArray("x"), "/sd/gcodes/c.nc",
                                     kUploadRetries, kUploadTimeout));
    EXPECT_TRUE(log.contains("Another transfer is in progress fileData transfering..."));
    EXPECT_FALSE(manager.startDownload(link.stream.get(), "/sd/gcodes/c.nc", workPath("c.nc"), {},
                                       5, kUploadTimeout));
    EXPECT_TRUE(log.contains("Another transfer is in progress, Downloading"));

    ASSERT_TRUE(recorder.waitForEnd());
    // The recorder listens to the manager as a whole, so a refused start that emitted an end of
    // its own would raise this count to 2.
    EXPECT_EQ(recorder.finishedCount, 1);
    EXPECT_EQ(recorder.state, UploadSuccess); // the running transfer went on
    // The literal is split because "b" is a hexadecimal digit: written together, "\x01b" would be
    // one escape with the value 0x1b.
    EXPECT_EQ(toQBytes(link.file("/sd/gcodes/a\x01"
                                 "b.nc")),
              readFile(local));
    // A single verdict shows that none of the refused starts reached the machine.
    EXPECT_EQ(link.machine.verdicts().size(), 1u);
}

// Destroys a manager in the middle of an upload. The destructor has to cancel and then wait,
// because the worker still uses the manager and emits its signals.
TEST_F(FileUpload, DestructionCancelsAndWaitsForTheWorker)
{
    link.setFileType("plain");
    // The machine asks for each block after a pause: the upload is still
    // running when its manager goes.
    link.machine.withCore([](fakemachine::FakeMachineCore& core) {
        fakemachine::FaultPlan plan;
        plan.add(
            {fakemachine::Phase::UploadRequest, 0, -1, fakemachine::FaultKind::Delay, 100, ""});
        core.setFaultPlan(plan);
    });
    // 400000 bytes make 49 blocks of 8192 bytes, so with a pause before each one the first block
    // is far from the end of the upload.
    const QString local = workFile("big.nc", noiseBytes(400000));
    // A manager of the test's own, as the fixture's cannot be destroyed before the test ends.
    auto doomed = std::make_unique<FileTransferManager>();
    // Atomic because the direct connection sets it on the emitting thread while the test thread
    // reads it in pumpUntil().
    std::atomic<bool> started{false};
    QObject::connect(
        doomed.get(), &FileTransferManager::transferProgress, doomed.get(), [&] { started = true; },
        Qt::DirectConnection);
    ASSERT_TRUE(doomed->startUpload(link.stream.get(), local, "/sd/gcodes/big.nc", kUploadRetries,
                                    kUploadTimeout));
    ASSERT_TRUE(pumpUntil("the first block", [&] { return started.load(); }));
    doomed.reset(); // returns only after the worker has stopped using the manager
    ASSERT_TRUE(link.machine.waitFor(
        [](const fakemachine::FakeMachineCore& c) { return !c.transferActive(); }));
    // The blocks that did arrive must not remain on the machine as a file.
    EXPECT_FALSE(link.machine.withCore(
        [](fakemachine::FakeMachineCore& c) { return c.hasFile("/sd/gcodes/big.nc"); }));
}

namespace {

// Holds no link, unlike the fixtures above: a case ruins its link, so each one opens its own.
class UploadLossSaid : public TransferFixture, public testing::Test
{
};

} // namespace

// An upload that breaks off says what failed, how far the file got and
// that the card holds no complete copy of it: the link dropped after some
// blocks or before any, or the machine going silent while the link stays.
TEST_F(UploadLossSaid, TheMessageSaysWhatFailedHowFarAndWhatTheCardHolds)
{
    using fakemachine::FaultKind;
    using fakemachine::Phase;
    // One way to lose an upload, with the cause that the message must name and the last block it
    // must report.
    struct Case
    {
        const char* name;
        Phase phase;
        int first; // the occurrence of the machine's request that goes wrong
        FaultKind kind;
        const char* said;
        int lastBlock; // 0: none reached the machine
    };
    // The block reported follows the place of the fault: request 3 gives block 3 and request 5
    // gives block 5. A fault in the UploadView phase comes before any block, so the message takes
    // its other form.
    const Case cases[] = {
        {"link dropped mid-file", Phase::UploadRequest, 3, FaultKind::Disconnect,
         "the link to the machine was lost", 3},
        {"link dropped before the first block", Phase::UploadView, 0, FaultKind::Disconnect,
         "the link to the machine was lost", 0},
        {"machine silent mid-file", Phase::UploadRequest, 5, FaultKind::Silence,
         "the machine stopped answering", 5},
    };
    const QByteArray content = gcodeText(50000); // seven blocks of 8192 bytes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MachineLink link; // a machine of its own, its fault counts from zero
        ASSERT_TRUE(link.open(LinkKind::Tcp));
        link.setFileType("txt");
        // The plan is in place before the upload starts, so the occurrences it counts are those of
        // this upload.
        link.machine.withCore([&](fakemachine::FakeMachineCore& core) {
            core.setSilenceRetries(100000); // the host gives up first
            fakemachine::FaultPlan plan;
            plan.add({c.phase, c.first, -1, c.kind, 0, {}});
            core.setFaultPlan(plan);
        });
        const QString local = workFile("loss.nc", content);
        const QString remote = QStringLiteral("/sd/gcodes/loss.nc");
        TransferRecorder recorder(manager);
        ASSERT_TRUE(
            manager.startUpload(link.stream.get(), local, remote, kUploadRetries, kUploadTimeout));
        ASSERT_TRUE(recorder.waitForEnd());
        EXPECT_EQ(recorder.state, UploadFailed);
        const QString said = recorder.message;
        EXPECT_TRUE(said.startsWith(QStringLiteral("File upload failed: %1.").arg(c.said)))
            << said.toStdString();
        // The figures come from the block number with integer division. Block 3 of 7 gives 3 *
        // 8192 = 24576 bytes and 300 / 7 = 42 %; block 5 gives 40960 bytes and 71 %.
        if (c.lastBlock > 0)
            EXPECT_TRUE(said.contains(QStringLiteral("\"loss.nc\" got as far as block %1 of 7 "
                                                     "(%2 bytes, %3 %).")
                                          .arg(c.lastBlock)
                                          .arg(c.lastBlock * 8192)
                                          .arg(c.lastBlock * 100 / 7)))
                << said.toStdString();
        else
            EXPECT_TRUE(
                said.contains(QLatin1String("No block of \"loss.nc\" reached the machine.")))
                << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("holds no complete copy of it at %1").arg(remote)))
            << said.toStdString();
        EXPECT_TRUE(link.file(remote.toStdString()).empty()) << "the card has no such file";
    }
}
