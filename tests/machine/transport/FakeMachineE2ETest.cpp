// Whole transfers between the program's streams and engine and the fake
// machine on real links: loopback TCP and a pseudo terminal.
#include "machine/transport/SerialPortStream.h"
#include "machine/transport/TransState.h"
#include "machine/transport/WIFIStream.h"
#include "machine/transport/XMODEM.h"
#include "squeezer/BlockContainer.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/support/fakemachine/FakeLzContainer.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

using namespace fakemachine;
using namespace link_test;

namespace {

// The host side of one transfer, as the file-transfer job drives it: the
// command on the ordinary path, then the engine on the reserved stream.
struct Host
{
    // Held by reference: the stream must outlive the Host, so each test declares it first.
    BaseStream& stream;
    std::string mode;
    // Seconds, passed to send as it is and to recv doubled, so 0.1 gives a download waits of 0.2
    // s.
    double timeout = 0.1;
    // Used by upload alone; it bounds how long the engine puts up with a machine that has stopped
    // asking.
    double silenceLimit = 2.0;

    // Builds a new engine for each transfer, so no state of an earlier one carries over. Its
    // callbacks capture this Host, which therefore has to stay in place while the engine runs.
    XMODEM engine()
    {
        return XMODEM([this](size_t n, double t) { return stream.threadSafeGetc(n, t); },
                      [this](XMODEM::Bytes& b) { stream.threadSafePutc(b); }, mode, 26);
    }
    // The MD5 is a separate argument because it need not belong to the bytes sent: a compressed
    // upload carries the container with the MD5 of the plain text. Returns -1 when the command
    // could not be sent, else the engine's result.
    int upload(const std::string& path, const Bytes& bytes, const std::string& md5)
    {
        if (!stream.send(encodeFrame(FakeMachineCore::FileCommand, "upload " + path)))
            return -1;
        // Comes after the command, which travels the ordinary way, and before the engine's first
        // read, so that nothing else takes the machine's answers. A return added between here and
        // the resume would leave the stream paused.
        stream.pauseOtherOperations();
        XMODEM x = engine();
        x.setUploadSilenceLimit(silenceLimit);
        std::istringstream input(std::string(bytes.begin(), bytes.end()));
        const int result = x.send(input, md5, 10, timeout, false, {});
        stream.resumeOtherOperations();
        return result;
    }
    int download(const std::string& path, std::string& output)
    {
        if (!stream.send(encodeFrame(FakeMachineCore::FileCommand, "download " + path)))
            return -1;
        stream.pauseOtherOperations();
        XMODEM x = engine();
        std::ostringstream out;
        // Up to 50 failed waits, so with the default time-out a silent machine is given up after
        // about 10 s.
        const int result = x.recv(out, "", 1, 50, timeout * 2, 0.0, false, {});
        stream.resumeOtherOperations();
        // Copied whatever the result, so after a failure the caller may find part of a file here.
        output = out.str();
        return result;
    }
};

class FakeMachineEndToEnd : public testing::Test
{
protected:
    // Runs before each test body, so the application object exists before a stream is created.
    FakeMachineEndToEnd() { machine_test::ensureCoreApplication(); }
};

} // namespace

TEST_F(FakeMachineEndToEnd, WifiUploadAndDownloadAreByteIdentical)
{
    FakeMachine machine;
    ASSERT_TRUE(machine.startTcp());
    WIFIStream stream;
    // The port is asked for after startTcp succeeded, since the address is built from the running
    // machine.
    ASSERT_TRUE(stream.open("127.0.0.1:" + std::to_string(machine.port())));
    Host host{stream, "wifiMode"};
    // 20480 bytes are two full blocks of 8192 and one of 4096, so a short last block is covered
    // too.
    const Bytes source = patternBytes(20 * 1024);
    EXPECT_EQ(host.upload("/sd/gcodes/part.nc", source, md5Hex(source)), UploadSuccess);
    EXPECT_EQ(machine.withCore([](FakeMachineCore& c) { return c.file("/sd/gcodes/part.nc"); }),
              source);

    std::string back;
    // Goes over the same stream as the upload, which also shows that the stream was handed back
    // for ordinary commands.
    EXPECT_EQ(host.download("/sd/gcodes/part.nc", back), DownloadSuccess);
    EXPECT_EQ(back, std::string(source.begin(), source.end()));
}

// The machine's own processor time (a benchmark's share of the machine):
// nothing before it serves, then a count that only grows as it serves.
TEST_F(FakeMachineEndToEnd, TheServingThreadsProcessorTimeGrowsAsItServes)
{
    FakeMachine machine;
    EXPECT_EQ(machine.serveCpuSeconds(), 0.0);
    ASSERT_TRUE(machine.startTcp());
    // The baseline is taken after the start, so the final comparison measures the serving of the
    // upload and not the start itself.
    const double started = machine.serveCpuSeconds();
    EXPECT_GE(started, 0.0);
    WIFIStream stream;
    ASSERT_TRUE(stream.open("127.0.0.1:" + std::to_string(machine.port())));
    Host host{stream, "wifiMode"};
    // 64 full blocks, enough work for the processor time to move past the baseline.
    const Bytes source = patternBytes(512 * 1024, 3);
    EXPECT_EQ(host.upload("/sd/gcodes/timed.nc", source, md5Hex(source)), UploadSuccess);
    EXPECT_GT(machine.serveCpuSeconds(), started);
}

TEST_F(FakeMachineEndToEnd, SerialUploadOverAPtyIsByteIdentical)
{
    FakeMachine machine;
    ASSERT_TRUE(machine.startPty());
    SerialPortStream stream;
    // The path belongs to the terminal that startPty has just opened.
    ASSERT_TRUE(stream.open(machine.ptyPath()));
    Host host{stream, "SerialPortMode"};
    host.timeout = 0.5;
    // 2048 bytes in serial blocks of 128 make 16 blocks.
    const Bytes source = patternBytes(2 * 1024, 11);
    EXPECT_EQ(host.upload("/sd/gcodes/small.nc", source, md5Hex(source)), UploadSuccess);
    EXPECT_EQ(machine.withCore([](FakeMachineCore& c) { return c.file("/sd/gcodes/small.nc"); }),
              source);
}

TEST_F(FakeMachineEndToEnd, CompressedUploadIsDecodedAndChecked)
{
    QTemporaryDir dir;
    const std::string plain = dir.filePath("job.nc").toStdString();
    const std::string packed = dir.filePath("job.lz").toStdString();
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "G1 X" + std::to_string(i % 97) + " Y" + std::to_string(i % 53) + " F1200\n";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before compressFile opens it.
    std::ofstream(plain, std::ios::binary) << text;
    ASSERT_TRUE(squeezer::compressFile(plain, packed, 3, false, "").success);
    std::ifstream in(packed, std::ios::binary);
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function.
    const Bytes container((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Taken from the plain text, because the machine compares it with what it has decoded, not
    // with the container.
    const std::string md5 = md5Hex(Bytes(text.begin(), text.end()));

    FakeMachine machine;
    // Set before the machine starts serving, so the first upload is already treated as a
    // container.
    machine.withCore([](FakeMachineCore& c) { c.setFileType("lz"); });
    ASSERT_TRUE(machine.startTcp());
    WIFIStream stream;
    ASSERT_TRUE(stream.open("127.0.0.1:" + std::to_string(machine.port())));
    Host host{stream, "wifiMode"};
    ASSERT_EQ(host.upload("/sd/gcodes/job.nc", container, md5), UploadSuccess);
    auto verdicts = machine.verdicts();
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_TRUE(verdicts[0].decodedContainer);
    EXPECT_TRUE(verdicts[0].md5Match);

    // The host's MD5 of other content: the machine refuses the file.
    EXPECT_EQ(host.upload("/sd/gcodes/job2.nc", container, md5Hex(container)),
              UploadCanceledByMachine);
    // Fetched again, as the list read earlier does not hold the second upload's verdict, which is
    // added at index 1.
    verdicts = machine.verdicts();
    ASSERT_EQ(verdicts.size(), 2u);
    EXPECT_FALSE(verdicts[1].md5Match);
    // A refused upload must leave no file behind under its name.
    EXPECT_FALSE(
        machine.withCore([](FakeMachineCore& c) { return c.hasFile("/sd/gcodes/job2.nc"); }));

    // A download serves the stored container with the content's MD5.
    std::string back;
    EXPECT_EQ(host.download("/sd/gcodes/job.nc", back), DownloadSuccess);
    EXPECT_EQ(back, std::string(container.begin(), container.end()));
}

TEST_F(FakeMachineEndToEnd, SecondClientIsRefusedWithTheMaximumClientsAlarm)
{
    FakeMachine machine;
    ASSERT_TRUE(machine.startTcp(true));
    WIFIStream first, second;
    const std::string address = "127.0.0.1:" + std::to_string(machine.port());
    ASSERT_TRUE(first.open(address));
    // A client's connect can succeed before the server has accepted it. Waiting for the first
    // acceptance fixes which of the two clients is the second.
    ASSERT_TRUE(
        machine.waitFor([&](const FakeMachineCore&) { return machine.acceptedClients() == 1; }));
    // Opening still succeeds: the refusal is not a failed connection but a frame sent over it.
    ASSERT_TRUE(second.open(address));
    const Bytes alarm =
        encodeFrame(FakeMachineCore::AlarmInfo, std::string(FakeMachineCore::kMaxClientsText));
    // Asks for exactly the length of the expected frame; the 30 s are an upper bound for a slow
    // run.
    EXPECT_EQ(second.getc(alarm.size(), 30.0), alarm);
    EXPECT_EQ(machine.refusedClients(), 1);
}

// Runs an upload and a download under random faults for each seed. A transfer may fail, but one
// that reports success must have delivered the exact bytes.
TEST_F(FakeMachineEndToEnd, SeededFaultPlansNeverEndInSuccessWithOtherBytes)
{
    // The ends a fault may lead to. A stop by the user is not among them, since nothing here sets
    // the abort flag.
    const std::set<int> uploadEnds = {UploadSuccess, UploadFailed, UploadAlarm,
                                      UploadCanceledByMachine};
    const std::set<int> downloadEnds = {DownloadSuccess, DownloadAlarm, DownloadCanceledByMachine,
                                        DownloadFailed};
    int successes = 0;
    // Fixed seeds, so a failing plan can be run again from the number in the trace.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // 57467 bytes: seven full blocks and a last one of 123.
        const Bytes source = patternBytes(7 * 8192 + 123, seed);
        FakeMachine machine;
        machine.setSilenceMs(100);
        machine.withCore([&](FakeMachineCore& c) {
            c.setFaultPlan(FaultPlan::random(seed, 3, 12));
            // Put there directly, so the download has its file even when the upload fails.
            c.putFile("/sd/gcodes/served.nc", source);
        });
        ASSERT_TRUE(machine.startTcp());
        WIFIStream stream;
        ASSERT_TRUE(stream.open("127.0.0.1:" + std::to_string(machine.port())));
        Host host{stream, "wifiMode"};
        host.silenceLimit = 1.0;

        const int up = host.upload("/sd/gcodes/up.nc", source, md5Hex(source));
        EXPECT_TRUE(uploadEnds.count(up)) << up;
        if (up == UploadSuccess) {
            ++successes;
            EXPECT_EQ(
                machine.withCore([](FakeMachineCore& c) { return c.file("/sd/gcodes/up.nc"); }),
                source);
        }
        // Let a machine still busy with the broken upload time out first.
        machine.waitFor([](const FakeMachineCore& c) { return !c.transferActive(); });
        // Seeds 101 to 112 give the downloads plans of their own, apart from the uploads' 1 to 12.
        machine.withCore(
            [&](FakeMachineCore& c) { c.setFaultPlan(FaultPlan::random(seed + 100, 3, 12)); });
        std::string back;
        const int down = host.download("/sd/gcodes/served.nc", back);
        EXPECT_TRUE(downloadEnds.count(down)) << down;
        if (down == DownloadSuccess) {
            ++successes;
            EXPECT_EQ(back, std::string(source.begin(), source.end()));
        }
    }
    // Were all 24 transfers to fail, no bytes would have been compared and the loop would have
    // shown nothing.
    EXPECT_GT(successes, 0); // the plans leave room for recoveries
}
