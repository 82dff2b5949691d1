// The block transfer engine against the fake machine's core, one table of
// scripted exchanges over both directions.
#include "machine/protocol/Logger.h"
#include "machine/transport/TransState.h"
#include "machine/transport/XMODEM.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/support/fakemachine/FakeLzContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace fakemachine;
using namespace link_test;

namespace {

// Both directions use this one path: an upload is looked up under it in the core afterwards, and a
// download is served from it.
constexpr const char* kPath = "/sd/gcodes/job.nc";

// What a row's arrange and check callbacks get to see. The pointers lead to locals of the running
// test body, so a callback must not keep them after it returns.
struct Exchange
{
    XMODEM* engine;
    CoreLink* link;
    const Bytes* source;
    // Filled after recv returns, whatever its result. It is still empty when arrange runs and
    // stays empty for an upload.
    std::string output;
};

// One row of the table. The rows are written as aggregates, so the order of the fields is part of
// their meaning: a new field without a default, or one put in the middle, shifts every row. A row
// that sets arrange must also spell out machineHasFile and expectedMd5 before it.
struct TransferCase
{
    const char* name;
    // Chooses between engine.send with true and engine.recv with false.
    bool upload;
    // Handed to the engine unchanged. It decides the block size, and its spelling counts, case
    // included.
    std::string mode;
    // Also seeds the pattern (size + 3), so rows of different sizes do not share their content.
    size_t fileSize;
    std::vector<FaultRule> faults;
    int expected;
    // Optional: an empty function is skipped. It runs after the result was compared, even when
    // that comparison failed.
    std::function<void(const Exchange&)> check = {};
    // Read for downloads alone; an upload row leaves it at its default.
    bool machineHasFile = true;
    std::string expectedMd5 = {}; // download; "match" for the machine's own
    // Called from the engine's progress report, so it can run several times in one transfer and
    // must bear being repeated.
    std::function<void(Exchange&)> arrange = {};
};

// Reads the block number from the first four payload bytes, big-endian, of the data frames in the
// order they were sent. Repeats are kept, so a block sent twice shows up twice.
std::vector<int> dataSeqs(const CoreLink& link)
{
    std::vector<int> seqs;
    for (const Frame& f : link.hostFrames(FakeMachineCore::FileData))
        seqs.push_back(readBe32(f.payload));
    return seqs;
}

size_t count(const CoreLink& link, uint8_t type)
{
    return link.hostFrames(type).size();
}

// Reorders its arguments into FaultRule's own field order, where times comes before kind. Requests
// are counted from 0, so first = 2 hits the third one. A row passes times = -1 for a fault that
// has to outlast every wait.
FaultRule rule(Phase phase, int first, FaultKind kind, int value = 0, std::string text = {},
               int times = 1)
{
    return FaultRule{phase, first, times, kind, value, std::move(text)};
}

// The table is a function-local static: it is built on the first call and not at a moment that
// depends on the order of static initialisers, and the returned reference stays valid.
const std::vector<TransferCase>& cases()
{
    static const std::vector<TransferCase> table = {
        {"OneByteSummary",
         true,
         "wifiMode",
         1,
         {},
         UploadSuccess,
         [](const Exchange& x) {
             const auto views = x.link->hostFrames(FakeMachineCore::FileView);
             ASSERT_EQ(views.size(), 1u);
             // The first four bytes hold 1, which in this row is both the file size and the number
             // of blocks. The last two are 0x2000 = 8192, the block size of wifiMode.
             EXPECT_EQ(views[0].payload, (Bytes{0x00, 0x00, 0x00, 0x01, 0x20, 0x00}));
             const auto data = x.link->hostFrames(FakeMachineCore::FileData);
             ASSERT_EQ(data.size(), 1u);
             // Four bytes of block number and the single file byte: a short last block is sent at
             // its own length, not padded to 8192.
             EXPECT_EQ(data[0].payload.size(), 5u);
         }},
        {"ThreeFullBlocks",
         true,
         "wifiMode",
         3 * 8192,
         {},
         UploadSuccess,
         [](const Exchange& x) {
             const auto data = x.link->hostFrames(FakeMachineCore::FileData);
             // A size that divides evenly ends with its last full block; an empty fourth one would
             // fail here.
             ASSERT_EQ(data.size(), 3u);
             for (const Frame& f : data)
                 EXPECT_EQ(f.payload.size(), 4u + 8192u);
         }},
        {"SerialBlocksOf128",
         true,
         "SerialPortMode",
         300,
         {},
         UploadSuccess,
         [](const Exchange& x) {
             // 300 bytes in blocks of 128 make 128 + 128 + 44, so three blocks, numbered from 1.
             EXPECT_EQ(dataSeqs(*x.link), (std::vector<int>{1, 2, 3}));
         }},
        {"UnknownModeSendsNothing",
         true,
         "WifiMode",
         10,
         {},
         UploadFailed,
         [](const Exchange& x) {
             // The name differs from wifiMode in one capital, which gives a packet size of 0. The
             // engine then gives up before it sends a frame, even a cancel; the one received frame
             // was fed in by the test itself.
             EXPECT_EQ(x.link->core.received().size(), 1u);
         }}, // the command only
        {"EmptyFileIsRefused",
         true,
         "wifiMode",
         0,
         {},
         UploadFailed,
         [](const Exchange& x) {
             // The refusal comes before the summary frame, yet the machine has already been given
             // the upload command, so one cancel still goes out.
             EXPECT_EQ(count(*x.link, FakeMachineCore::FileView), 0u);
             EXPECT_EQ(count(*x.link, FakeMachineCore::FileCancel), 1u);
         }},
        {"EndThreeTimesThenCancel",
         true,
         "wifiMode",
         100,
         {rule(Phase::UploadEnd, 0, FaultKind::IgnoreEnd, 0, {}, 4)},
         UploadFailed,
         [](const Exchange& x) {
             // The fault swallows up to four end frames, one more than the engine sends, so no end
             // is ever answered and the engine has to stop by its own count.
             EXPECT_EQ(count(*x.link, FakeMachineCore::FileEnd), 3u);
             EXPECT_EQ(count(*x.link, FakeMachineCore::FileCancel), 1u);
         }},
        {"JumpToBlockFive",
         true,
         "wifiMode",
         7 * 8192 - 10,
         {rule(Phase::UploadRequest, 2, FaultKind::RequestSeq, 5)},
         UploadSuccess,
         [](const Exchange& x) {
             // 7 * 8192 - 10 bytes are seven blocks, the last of 8182. The third request asks for
             // 5 in place of 3; the machine carries on to 7 and then fetches the gap, 3 and 4. The
             // engine must therefore follow the requested number and move back in its input, not
             // just read on.
             EXPECT_EQ(dataSeqs(*x.link), (std::vector<int>{1, 2, 5, 6, 7, 3, 4}));
         }},
        {"RepeatedRequestResendsBlock",
         true,
         "wifiMode",
         3 * 8192,
         {rule(Phase::UploadRequest, 2, FaultKind::RequestRepeat)},
         UploadSuccess,
         [](const Exchange& x) {
             // The third request names block 2 again, so its bytes have to be read a second time
             // before block 3 follows.
             EXPECT_EQ(dataSeqs(*x.link), (std::vector<int>{1, 2, 2, 3}));
         }},
        {"SeqZeroBeforeAnyBlockIsIgnored",
         true,
         "wifiMode",
         9000,
         {rule(Phase::UploadRequest, 0, FaultKind::RequestZero)},
         UploadSuccess},
        {"SeqZeroAfterABlockFails",
         true,
         "wifiMode",
         9000,
         {rule(Phase::UploadRequest, 1, FaultKind::RequestZero)},
         UploadFailed,
         [](const Exchange& x) { EXPECT_EQ(count(*x.link, FakeMachineCore::FileCancel), 1u); }},
        {"NegativeSeqFails",
         true,
         "wifiMode",
         9000,
         {rule(Phase::UploadRequest, 0, FaultKind::RequestNegative)},
         UploadFailed},
        {"MachineRetryRepeatsLastCommand",
         true,
         "wifiMode",
         2 * 8192,
         {rule(Phase::UploadRequest, 1, FaultKind::Retry)},
         UploadSuccess},
        {"DamagedRequestsAreRepeated",
         true,
         "wifiMode",
         3 * 8192,
         {rule(Phase::UploadRequest, 1, FaultKind::CrcFlip),
          rule(Phase::UploadRequest, 3, FaultKind::BadFooter)},
         UploadSuccess},
        {"UploadAlarm",
         true,
         "wifiMode",
         9000,
         {rule(Phase::UploadRequest, 1, FaultKind::Alarm, 0, "ALARM:3")},
         UploadAlarm,
         [](const Exchange& x) { EXPECT_EQ(count(*x.link, FakeMachineCore::FileCancel), 1u); }},
        {"UploadCancelledByMachine",
         true,
         "wifiMode",
         9000,
         {rule(Phase::UploadRequest, 1, FaultKind::Cancel, 0, "Error: no space")},
         UploadCanceledByMachine,
         [](const Exchange& x) { EXPECT_EQ(count(*x.link, FakeMachineCore::FileCancel), 1u); }},
        {"UploadStoppedByUser",
         true,
         "wifiMode",
         3 * 8192,
         {},
         UploadCanceledByUser,
         [](const Exchange& x) {
             EXPECT_EQ(count(*x.link, FakeMachineCore::FileCancel), 1u);
             // The stop is raised by the progress report, and the engine acts on it before another
             // block leaves: 1 is sent, 2 and 3 are not.
             EXPECT_EQ(dataSeqs(*x.link), (std::vector<int>{1}));
         },
         true,
         {},
         [](Exchange& x) { x.engine->m_abort = true; }},

        {"DownloadWholeFile",
         false,
         "wifiMode",
         20000,
         {},
         DownloadSuccess,
         [](const Exchange& x) { EXPECT_EQ(count(*x.link, FakeMachineCore::FileEnd), 1u); }},
        {"LengthsZeroAnd8201DroppedInOneWait",
         false,
         "wifiMode",
         5000,
         {rule(Phase::DownloadView, 0, FaultKind::BadLength, 0),
          rule(Phase::DownloadView, 0, FaultKind::BadLength, 8201)},
         DownloadSuccess,
         [](const Exchange& x) { EXPECT_EQ(count(*x.link, FakeMachineCore::FileRetry), 0u); }},
        {"DamagedBlocksAreAskedAgain",
         false,
         "wifiMode",
         3 * 8192,
         {rule(Phase::DownloadData, 0, FaultKind::CrcFlip),
          rule(Phase::DownloadData, 2, FaultKind::DropBytes, 3),
          rule(Phase::DownloadData, 4, FaultKind::Garbage, 17)},
         DownloadSuccess},
        {"SameMd5TransfersNothing",
         false,
         "wifiMode",
         5000,
         {},
         DownloadSameMD5,
         [](const Exchange& x) {
             // The expected MD5 equals the machine's, so the download ends before the file's
             // summary is asked for and nothing reaches the output.
             EXPECT_TRUE(x.output.empty());
             EXPECT_EQ(count(*x.link, FakeMachineCore::FileCancel), 1u);
             EXPECT_EQ(count(*x.link, FakeMachineCore::FileView), 0u);
         },
         true,
         "match"},
        {"OpenFailureWhileWaitingForMd5",
         false,
         "wifiMode",
         10,
         {},
         DownloadOpenFileFailed,
         {},
         false},
        {"OpenFailureTextLaterIsMachineCancel",
         false,
         "wifiMode",
         10,
         {rule(Phase::DownloadView, 0, FaultKind::Cancel, 0, "Error: failed to open file [/sd/x]")},
         DownloadCanceledByMachine},
        {"OtherCancelTextIsMachineCancel",
         false,
         "wifiMode",
         10,
         {rule(Phase::DownloadMd5, 0, FaultKind::Cancel, 0, "Error: busy")},
         DownloadCanceledByMachine},
        {"FiftyFailedWaits",
         false,
         "wifiMode",
         10,
         {rule(Phase::DownloadMd5, 0, FaultKind::Silence, 0, {}, -1)},
         DownloadFailed,
         [](const Exchange& x) {
             // recv is given a limit of 50, and the silence never ends. Each failed wait costs one
             // retry request, and the cancel follows the last of them.
             EXPECT_EQ(count(*x.link, FakeMachineCore::FileRetry), 50u);
             EXPECT_EQ(count(*x.link, FakeMachineCore::FileCancel), 1u);
         }},
        {"DownloadAlarm",
         false,
         "wifiMode",
         9000,
         {rule(Phase::DownloadData, 0, FaultKind::Alarm, 0, FakeMachineCore::kMaxClientsText)},
         DownloadAlarm,
         [](const Exchange& x) { EXPECT_EQ(count(*x.link, FakeMachineCore::FileCancel), 1u); }},
        {"DownloadStoppedBetweenFrames",
         false,
         "wifiMode",
         3 * 8192,
         {},
         DownloadCanceledByUser,
         [](const Exchange& x) {
             // Stopped from the progress report, the engine is not inside a wait, so it cancels
             // without first asking for a repeat.
             EXPECT_EQ(count(*x.link, FakeMachineCore::FileRetry), 0u);
             EXPECT_EQ(count(*x.link, FakeMachineCore::FileCancel), 1u);
         },
         true,
         {},
         [](Exchange& x) { x.engine->m_abort = true; }},
        {"DownloadStoppedDuringAWait",
         false,
         "wifiMode",
         3 * 8192,
         {rule(Phase::DownloadData, 0, FaultKind::Silence)},
         DownloadCanceledByUser,
         [](const Exchange& x) {
             const auto& frames = x.link->core.received();
             // Guards the index below: size() is unsigned, and with fewer than two frames size() -
             // 2 would wrap round to a huge number.
             ASSERT_GE(frames.size(), 2u);
             // Here the stop arrives while a read is silent. The failed wait still sends its retry
             // request, and the cancel comes right after it, as the last frame.
             EXPECT_EQ(frames[frames.size() - 2].frame.type, FakeMachineCore::FileRetry);
             EXPECT_EQ(frames.back().frame.type, FakeMachineCore::FileCancel);
         }},
    };
    return table;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TransferCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const TransferCase& c, std::ostream* os)
{
    *os << c.name;
}

// Holds no state; it exists to give the test body its row through GetParam.
class BlockTransfer : public testing::TestWithParam<TransferCase>
{
};

} // namespace

// Plays one row: the command is fed straight into the fake core, its answer is handed to the link,
// and the engine then runs the transfer over the link's getc and putc. The stored or received
// bytes are compared on success, the result code and the row's own check in every case.
TEST_P(BlockTransfer, EndsAsScripted)
{
    const TransferCase& c = GetParam();
    CoreLink link;
    FaultPlan plan;
    plan.rules = c.faults;
    // Set before the command is fed in, so that the core's first answer is already made under the
    // row's faults.
    link.core.setFaultPlan(plan);
    const Bytes source = patternBytes(c.fileSize, uint32_t(c.fileSize + 3));
    XMODEM engine(link.getc(), link.putc(), c.mode, 26);
    // Shortened so that rows in which the machine stops answering an upload end quickly.
    engine.setUploadSilenceLimit(0.5);
    Exchange x{&engine, &link, &source, {}};

    const std::string name = c.name;
    // A stop request from the progress report (between frames), or from the
    // line going silent (during a wait).
    auto progress = [&](int, int, int, int) {
        if (c.arrange)
            c.arrange(x);
    };
    // The row is picked by its name, because a silent line gives no progress report that could
    // call arrange. Renaming the row in the table means changing this line too.
    if (name == "DownloadStoppedDuringAWait")
        link.onSilentRead = [&] { engine.m_abort = true; };

    int result = -1;
    if (c.upload) {
        const std::string md5 = md5Hex(source);
        const Bytes command =
            encodeFrame(FakeMachineCore::FileCommand, std::string("upload ") + kPath);
        link.take(link.core.onBytes(command.data(), command.size()));
        std::istringstream input(std::string(source.begin(), source.end()));
        result = engine.send(input, md5, 10, 0.05, false, progress);
        if (result == UploadSuccess) {
            EXPECT_EQ(link.core.file(kPath), source);
            // An assertion that stops the test, since back() on an empty list is undefined.
            ASSERT_FALSE(link.core.verdicts().empty());
            EXPECT_TRUE(link.core.verdicts().back().md5Match);
        }
    } else {
        // The file must be there before the command arrives. Leaving it out is how the row with
        // machineHasFile = false gets its open failure.
        if (c.machineHasFile)
            link.core.putFile(kPath, source);
        const Bytes command =
            encodeFrame(FakeMachineCore::FileCommand, std::string("download ") + kPath);
        link.take(link.core.onBytes(command.data(), command.size()));
        std::ostringstream output;
        // The word "match" stands for the MD5 of the pattern, which the table cannot know; other
        // values pass through as they are.
        const std::string expected = c.expectedMd5 == "match" ? md5Hex(source) : c.expectedMd5;
        // 50 failed waits are allowed at 0.05 s each, with no delay between them, so the time-outs
        // of a dead line add up to 2.5 s.
        result = engine.recv(output, expected, 1, 50, 0.05, 0.0, false, progress);
        x.output = output.str();
        if (result == DownloadSuccess) {
            // Compares length as well as content, so padding left at the end of the last block
            // would show.
            EXPECT_EQ(x.output, std::string(source.begin(), source.end()));
        }
    }
    EXPECT_EQ(result, c.expected);
    if (c.check)
        c.check(x);
}

INSTANTIATE_TEST_SUITE_P(Table, BlockTransfer, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<TransferCase>& info) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits and underscores, which binds the names in the table.
                             return info.param.name;
                         });

TEST(BlockTransferEngine, PacketSizeByMode)
{
    // The lookup is exact: another capitalisation or an empty name gives 0, the size on which the
    // engine refuses to send.
    const std::vector<std::pair<std::string, int>> modes = {
        {"SerialPortMode", 128}, {"USBMode", 8192}, {"wifiMode", 8192}, {"", 0},
        {"WIFIMODE", 0},         {"usbmode", 0}};
    for (const auto& [mode, size] : modes)
        EXPECT_EQ(XMODEM::getPacketSize(mode), size) << mode;
    EXPECT_EQ(stateToString(READ_DATA), "READ_DATA");
    EXPECT_EQ(stateToString(RevPacketState(9)), "UNKNOWN");
}

// The log level for one test.
struct LogLevelFor
{
    explicit LogLevelFor(LogLevel level) { Logger::setLevel(level); }
    ~LogLevelFor() { Logger::setLevel(saved); }
    // Its initialiser runs before the constructor's body, so it holds the level from before the
    // change. The destructor puts that back even when an assertion leaves the test early.
    LogLevel saved = Logger::getLevel();
};

// Log lines of one upload and one download of `blocks` full Wi-Fi blocks.
std::vector<std::string> transferLog(int blocks)
{
    // Opened ahead of both transfers, so their lines land in one list.
    LogCapture log;
    const Bytes source = patternBytes(size_t(blocks) * 8192, 7);
    {
        CoreLink link;
        const Bytes command =
            encodeFrame(FakeMachineCore::FileCommand, std::string("upload ") + kPath);
        link.take(link.core.onBytes(command.data(), command.size()));
        XMODEM engine(link.getc(), link.putc(), "wifiMode", 26);
        std::istringstream input(std::string(source.begin(), source.end()));
        EXPECT_EQ(engine.send(input, md5Hex(source), 10, 0.05, false, {}), UploadSuccess);
    }
    {
        // A fresh core with the file put into it: the download does not lean on what the upload
        // stored.
        CoreLink link;
        link.core.putFile(kPath, source);
        const Bytes command =
            encodeFrame(FakeMachineCore::FileCommand, std::string("download ") + kPath);
        link.take(link.core.onBytes(command.data(), command.size()));
        XMODEM engine(link.getc(), link.putc(), "wifiMode", 26);
        std::ostringstream output;
        EXPECT_EQ(engine.recv(output, "", 1, 50, 0.05, 0.0, false, {}), DownloadSuccess);
        EXPECT_EQ(output.str().size(), source.size());
    }
    Logger::flushRepeats(); // the count of a run of traces still open
    return log.lines();
}

// How many times a log line says `part`: a line the log folded into a
// count ("<text> [repeated N more times]") stands for itself and N more.
size_t timesSaid(const std::vector<std::string>& lines, const std::string& part)
{
    size_t said = 0;
    for (const std::string& line : lines) {
        if (line.find(part) == std::string::npos)
            continue;
        ++said;
        const size_t mark = line.find(" [repeated ");
        if (mark != std::string::npos)
            said += std::stoul(line.substr(mark + 11)) - 1;
    }
    return said;
}

// A transfer's log does not grow with its length at the default level;
// the frame traces come back when the level asks for debug detail.
TEST(BlockTransferEngine, NoLogLinePerBlockAtTheDefaultLevel)
{
    // The line counts below mean something at this level only, so the test stops if an earlier one
    // left another level behind.
    ASSERT_EQ(Logger::getLevel(), LogLevel::Info);
    const std::vector<std::string> few = transferLog(3);
    const std::vector<std::string> many = transferLog(60);
    // 57 more blocks in each direction must not add a single line.
    EXPECT_EQ(many.size(), few.size());
    for (const std::string& line : many) {
        EXPECT_EQ(line.find("[recvPacket parsed]"), std::string::npos) << line;
        EXPECT_EQ(line.find("[XMODEM::recv RX]"), std::string::npos) << line;
    }

    // Placed after the two quiet runs; it applies from here to the end of the test.
    LogLevelFor debug(LogLevel::Debug);
    const std::vector<std::string> traced = transferLog(60);
    EXPECT_GE(timesSaid(traced, "[recvPacket parsed]"), 120u)
        << "a trace for each block's request and each block received";
}

TEST(BlockTransferEngine, DownloadLogsNoPayloadText)
{
    LogLevelFor debug(LogLevel::Debug);
    LogCapture log;
    CoreLink link;
    const std::string secret = "ssid=Workshop\npassword=hunter2-secret\n";
    link.core.putFile("/sd/config.txt", Bytes(secret.begin(), secret.end()));
    const Bytes command =
        encodeFrame(FakeMachineCore::FileCommand, std::string("download /sd/config.txt"));
    link.take(link.core.onBytes(command.data(), command.size()));
    XMODEM engine(link.getc(), link.putc(), "wifiMode", 26);
    std::ostringstream output;
    // Stops on failure, because a download that never carried the text would make its absence from
    // the log worthless.
    ASSERT_EQ(engine.recv(output, "", 1, 50, 0.05, 0.0, false, {}), DownloadSuccess);
    EXPECT_EQ(output.str(), secret);
    // Shows that the receive trace was really written, so the two checks after it do not pass on
    // an empty log.
    EXPECT_TRUE(log.contains("[XMODEM::recv RX]"));
    EXPECT_FALSE(log.contains("hunter2"));
    EXPECT_FALSE(log.contains("Workshop"));
}
