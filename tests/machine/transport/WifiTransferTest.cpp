// Uploads whose exchange runs on the Wi-Fi stream's socket thread, against
// the fake machine on loopback TCP: requests lost, cut or damaged on the
// way, a cancel from either side, and a close from another thread while the
// exchange waits there.
#include "machine/transport/TransState.h"
#include "machine/transport/WIFIStream.h"
#include "machine/transport/XMODEM.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeLzContainer.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <sstream>

using namespace fakemachine;
using namespace link_test;

namespace {

constexpr const char* kUploadPath = "/sd/gcodes/socket-thread.nc";
constexpr size_t kFiveBlocks = 5 * 8192 - 100;

// The engine over the stream as the file-transfer manager builds it, with
// the names of the threads its reads ran on.
struct StreamEngine
{
    explicit StreamEngine(WIFIStream& stream)
        : engine(
              [this, &stream](size_t count, double timeout) {
                  noteThread();
                  return stream.threadSafeGetc(count, timeout);
              },
              [&stream](XMODEM::Bytes& bytes) { stream.threadSafePutc(bytes); }, "wifiMode", 26)
    {
    }
    void noteThread()
    {
        std::lock_guard<std::mutex> lock(mutex);
        readThreads.insert(QThread::currentThread()->objectName().toStdString());
    }
    std::set<std::string> threads()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return readThreads;
    }

    XMODEM engine;
    std::mutex mutex;
    std::set<std::string> readThreads;
};

class WifiSocketThreadTransfer : public testing::Test
{
protected:
    WifiSocketThreadTransfer() { machine.setLifetimeMs(30000); }

    void SetUp() override
    {
        ASSERT_TRUE(machine.startTcp());
        ASSERT_TRUE(stream.open("127.0.0.1:" + std::to_string(machine.port())));
        ASSERT_TRUE(machine.waitFor(
            [this](const FakeMachineCore&) { return machine.acceptedClients() >= 1; }));
    }

    void startUpload(const FaultPlan& plan, int silenceRetries = 20)
    {
        machine.withCore([&](FakeMachineCore& core) {
            core.setFaultPlan(plan);
            core.setSilenceRetries(silenceRetries);
        });
        ASSERT_TRUE(stream.send(encodeFrame(0xB0, "upload " + std::string(kUploadPath))));
        ASSERT_TRUE(
            machine.waitFor([](const FakeMachineCore& core) { return core.transferActive(); }));
        stream.pauseOtherOperations();
    }

    ApplicationFirst applicationFirst;
    FakeMachine machine;
    WIFIStream stream;
};

// The block numbers the host sent, in their order.
std::vector<int> blocksOf(const std::vector<RecordedFrame>& frames)
{
    std::vector<int> seqs;
    for (const RecordedFrame& r : frames)
        if (r.frame.type == FakeMachineCore::FileData && r.frame.payload.size() >= 4)
            seqs.push_back(readBe32(r.frame.payload));
    return seqs;
}

size_t countOf(const std::vector<RecordedFrame>& frames, uint8_t type)
{
    size_t n = 0;
    for (const RecordedFrame& r : frames)
        n += r.frame.type == type ? 1 : 0;
    return n;
}

FaultRule requestFault(int first, FaultKind kind, int value = 0, std::string text = {})
{
    return FaultRule{Phase::UploadRequest, first, 1, kind, value, std::move(text)};
}

struct SocketThreadCase
{
    const char* name;
    std::vector<FaultRule> faults;
    int stopAtBlock; // the user's cancel from the progress report; 0: none
    int expected;
    std::vector<int> blocks;
};

void PrintTo(const SocketThreadCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<int> kAllFive{1, 2, 3, 4, 5};

const SocketThreadCase kSocketThreadCases[] = {
    {"Clean", {}, 0, UploadSuccess, kAllFive},
    // The machine asks again after its silence.
    {"LostRequest", {requestFault(2, FaultKind::Silence)}, 0, UploadSuccess, kAllFive},
    {"RequestInPieces", {requestFault(1, FaultKind::Chunked, 3)}, 0, UploadSuccess, kAllFive},
    {"DamagedRequest", {requestFault(3, FaultKind::CrcFlip)}, 0, UploadSuccess, kAllFive},
    {"RepeatedRequest",
     {requestFault(2, FaultKind::RequestRepeat)},
     0,
     UploadSuccess,
     {1, 2, 2, 3, 4, 5}},
    {"MachineRetry", {requestFault(3, FaultKind::Retry)}, 0, UploadSuccess, {1, 2, 3, 3, 4, 5}},
    {"MachineCancels",
     {requestFault(2, FaultKind::Cancel, 0, "Error: no space")},
     0,
     UploadCanceledByMachine,
     {1, 2}},
    {"UserStops", {}, 2, UploadCanceledByUser, {1, 2}},
};

class WifiSocketThreadUpload : public WifiSocketThreadTransfer,
                               public testing::WithParamInterface<SocketThreadCase>
{
};

} // namespace

TEST_P(WifiSocketThreadUpload, EndsAsScripted)
{
    const SocketThreadCase& c = GetParam();
    FaultPlan plan;
    plan.rules = c.faults;
    startUpload(plan);
    const Bytes source = patternBytes(kFiveBlocks, 11);
    std::istringstream input(std::string(source.begin(), source.end()));
    StreamEngine link(stream);
    std::set<std::string> progressThreads;
    int result = 0;
    stream.runTransfer([&] {
        result =
            link.engine.send(input, md5Hex(source), 10, 1.0, false, [&](int, int seq, int, int) {
                progressThreads.insert(QThread::currentThread()->objectName().toStdString());
                if (seq == c.stopAtBlock)
                    link.engine.m_abort = true;
            });
    });
    stream.resumeOtherOperations();

    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(link.threads(), std::set<std::string>{"WifiSocketThread"});
    EXPECT_EQ(progressThreads, std::set<std::string>{"WifiSocketThread"});
    // The host's last frame (the cancel, when there is one) has reached the machine.
    ASSERT_TRUE(
        machine.waitFor([](const FakeMachineCore& core) { return !core.transferActive(); }));
    const std::vector<RecordedFrame> frames = machine.frames();
    EXPECT_EQ(blocksOf(frames), c.blocks);
    EXPECT_EQ(countOf(frames, FakeMachineCore::FileCancel), c.expected == UploadSuccess ? 0u : 1u);
    if (c.expected == UploadSuccess) {
        EXPECT_EQ(machine.withCore([](FakeMachineCore& core) { return core.file(kUploadPath); }),
                  source);
    }
    if (c.expected == UploadCanceledByMachine) {
        EXPECT_EQ(link.engine.machineResponse(), "Error: no space");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WifiSocketThreadUpload, testing::ValuesIn(kSocketThreadCases),
                         [](const testing::TestParamInfo<SocketThreadCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WifiSocketThreadTransfer, CloseFromAnotherThreadReachesAWaitingExchange)
{
    // After the first block the machine asks for nothing more, for as long
    // as the test runs.
    FaultPlan plan;
    plan.add({Phase::UploadRequest, 1, -1, FaultKind::Silence, 0, ""});
    startUpload(plan, 100000);
    const Bytes source = patternBytes(kFiveBlocks);
    std::istringstream input(std::string(source.begin(), source.end()));
    StreamEngine link(stream);
    link.engine.setUploadSilenceLimit(60.0);
    std::atomic<bool> finished{false};
    auto worker = std::async(std::launch::async, [&] {
        int result = 0;
        stream.runTransfer(
            [&] { result = link.engine.send(input, md5Hex(source), 10, 0.05, false, {}); });
        finished = true;
        return result;
    });

    ASSERT_TRUE(machine.waitFor(
        [](const FakeMachineCore& core) { return !blocksOf(core.received()).empty(); }));
    // Each wait of the exchange's reads is counted as it starts; one that
    // starts after the block went out waits for a request that never comes.
    const uint64_t before = stream.readWaits();
    ASSERT_TRUE(testwait::pollUntil("the exchange waits for the next request",
                                    [&] { return stream.readWaits() > before; }));

    // Relayed to the socket thread, which the waiting exchange occupies: it
    // runs there meanwhile, and the exchange goes on until the user stops it.
    stream.close();
    EXPECT_FALSE(stream.isOpen());
    EXPECT_FALSE(finished.load());

    link.engine.m_abort = true;
    ASSERT_TRUE(testwait::pollUntil("the exchange ends", [&] { return finished.load(); }));
    EXPECT_EQ(worker.get(), UploadCanceledByUser);
    EXPECT_EQ(blocksOf(machine.frames()), std::vector<int>{1});
    EXPECT_EQ(link.threads(), std::set<std::string>{"WifiSocketThread"});
}
