// The Wi-Fi stream against the fake machine on loopback TCP.
#include "machine/transport/WIFIStream.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <QSignalSpy>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <future>

using namespace fakemachine;
using namespace link_test;

namespace {

// Drives a WIFIStream against a fake machine over loopback TCP and checks address parsing, reads,
// pausing, closing and failed connects. The fixture holds both ends. Most tests first link them
// with connectToMachine(), then let the machine send raw bytes and wait until these sit in the
// stream's buffer before reading. Reads that must block run on a second thread, and the stream's
// readWaits() count tells the test thread when such a read has begun to wait. Steps are tied to
// such conditions rather than to fixed sleeps, so their order matters.
class WifiStream : public testing::Test
{
protected:
    WifiStream() { machine.setLifetimeMs(20000); }

    // Connected once the machine has accepted the link: the kernel completes
    // the handshake before that, and a hang-up asked for earlier finds no link.
    bool connectToMachine()
    {
        // The && chain fixes the order: the port is asked for only after startTcp() has succeeded,
        // and the accept is awaited only after open() has returned true.
        return machine.startTcp() && stream.open("127.0.0.1:" + std::to_string(machine.port())) &&
               machine.waitFor(
                   [this](const FakeMachineCore&) { return machine.acceptedClients() >= 1; });
    }

    // Polls for at least count bytes, because TCP may deliver one send in several pieces. Without
    // this wait a read could run before the data has arrived.
    testing::AssertionResult buffered(int count)
    {
        return testwait::pollUntil(std::to_string(count) + " bytes in the stream's buffer",
                                   [&] { return stream.bufferedBytes() >= count; });
    }
    // A wait of zero seconds only asks for the future's state and leaves the result in place, so
    // the caller can still call get() afterwards. It needs a future started with
    // std::launch::async, since a deferred one would not become ready.
    template <typename T> static testing::AssertionResult returns(std::future<T>& reader)
    {
        return testwait::pollUntil("the reader returns", [&] {
            return reader.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    }

    // Declared first, so it is constructed before the machine and the stream and destroyed after
    // both.
    ApplicationFirst applicationFirst;
    FakeMachine machine;
    WIFIStream stream;
};

} // namespace

// The host and port are checked for rejected addresses too. The port reads 2222 where none was
// given, 0 where the text after the colon is no number, and the number itself where it is out of
// range, as with -5 and 70000.
TEST(WifiStreamAddress, ParsesHostAndPort)
{
    struct Case
    {
        const char* address;
        bool valid;
        const char* host;
        int port;
    };
    // Anything after a second colon is ignored, so "machine.local:2223:extra" still gives port
    // 2223. An IPv6 host needs its brackets: "[::1" lacks the closing one and yields no host at
    // all, while "[::1]x" yields the host but is refused for the stray text.
    const Case cases[] = {
        {"192.168.4.1", true, "192.168.4.1", 2222},
        {"192.168.4.1:8080", true, "192.168.4.1", 8080},
        {"machine.local:2223:extra", true, "machine.local", 2223},
        {"192.168.4.1:", false, "192.168.4.1", 0},
        {":8080", false, "", 8080},
        {"", false, "", 2222},
        {"192.168.4.1:http", false, "192.168.4.1", 0},
        {"192.168.4.1:-5", false, "192.168.4.1", -5},
        // Beyond 16 bits the port would reach the socket cut to 4464.
        {"192.168.4.1:70000", false, "192.168.4.1", 70000},
        {"[fe80::1]:2300", true, "fe80::1", 2300},
        {"[::1]", true, "::1", 2222},
        {"[::1]:", false, "::1", 0},
        {"[::1", false, "", 2222},
        {"[::1]x", false, "::1", 2222},
        {"[]:2222", false, "", 2222},
    };
    for (const Case& c : cases) {
        QString host;
        // No case expects -1, so a parse that leaves the port untouched fails the comparison.
        int port = -1;
        EXPECT_EQ(WIFIStream::parseAddress(c.address, host, port), c.valid) << c.address;
        EXPECT_EQ(host.toStdString(), c.host) << c.address;
        EXPECT_EQ(port, c.port) << c.address;
    }
}

// A counted read gives the whole count or nothing. Bytes that fall short of the count must stay
// buffered for the next read.
TEST_F(WifiStream, TimedReadNeverHandsOutPartOfTheCount)
{
    ASSERT_TRUE(connectToMachine());
    machine.sendRaw({1, 2, 3});
    ASSERT_TRUE(buffered(3));

    EXPECT_TRUE(stream.getc(5, 0.05).empty()); // the deadline passes with 3 of 5
    // A time-out that truncates to 0 ms has passed at once: no wait.
    const uint64_t waits = stream.readWaits();
    EXPECT_TRUE(stream.getc(4, 0.0005).empty());
    EXPECT_EQ(stream.readWaits(), waits);

    // The bytes stayed; a reader waits for the rest of its count.
    auto reader = std::async(std::launch::async, [this] { return stream.getc(5, 60.0); });
    // The read must be waiting before the last two bytes are sent. Otherwise it could find all
    // five in the buffer and return without the wait this step is about.
    ASSERT_TRUE(
        testwait::pollUntil("the reader waits", [&] { return stream.readWaits() > waits; }));
    machine.sendRaw({4, 5});
    ASSERT_TRUE(returns(reader));
    EXPECT_EQ(reader.get(), (Bytes{1, 2, 3, 4, 5}));
    // A count of zero gives an empty result, even with a second to wait.
    EXPECT_TRUE(stream.getc(0, 1.0).empty());
}

TEST_F(WifiStream, RecvHandsOutAtMost1024Bytes)
{
    ASSERT_TRUE(connectToMachine());
    machine.sendRaw(patternBytes(3000));
    // With all 3000 bytes buffered first, the piece sizes depend on the limit in recv() and not on
    // how TCP split the data: 1024 + 1024 + 952 = 3000.
    ASSERT_TRUE(buffered(3000));
    std::vector<size_t> sizes;
    // An empty piece ends the loop. The bound of 10 pieces ends it too if recv() keeps returning
    // data.
    for (Bytes piece = stream.recv(); !piece.empty() && sizes.size() < 10; piece = stream.recv())
        sizes.push_back(piece.size());
    EXPECT_EQ(sizes, (std::vector<size_t>{1024, 1024, 952}));
}

TEST_F(WifiStream, CloseWakesAReader)
{
    ASSERT_TRUE(connectToMachine());
    // The reader's own deadline lies beyond the wait's limit: only the close can end it.
    auto reader = std::async(std::launch::async, [this] { return stream.getc(4, 60.0); });
    // The count can be compared with exactly 1 because this fresh stream has had no earlier read.
    ASSERT_TRUE(testwait::pollUntil("the reader waits", [&] { return stream.readWaits() == 1; }));
    stream.close();
    ASSERT_TRUE(returns(reader));
    EXPECT_TRUE(reader.get().empty());
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(stream.getConnectionInfo(), "WiFi Stream - Not connected");
}

// While paused, send(), threadSafeSend() and threadSafeRecv() do nothing, but threadSafePutc() and
// getc() still reach the link, so a transfer can have it to itself.
TEST_F(WifiStream, PauseHoldsBackTheOrdinaryPath)
{
    ASSERT_TRUE(connectToMachine());
    EXPECT_EQ(stream.getConnectionInfo(), "WiFi Stream - Connected");
    stream.pauseOtherOperations();
    EXPECT_FALSE(stream.send(encodeFrame(0xA2, std::string("held"))));
    EXPECT_FALSE(stream.threadSafeSend(encodeFrame(0xA2, std::string("held too"))));
    stream.threadSafePutc(encodeFrame(0xA2, std::string("written")));
    // Waiting for this line first fixes its place ahead of "after" in the final comparison.
    ASSERT_TRUE(machine.waitFor([](const FakeMachineCore& c) { return !c.lines().empty(); }));

    machine.sendRaw({7, 8});
    ASSERT_TRUE(buffered(2));
    // The paused read comes back empty although two bytes are buffered, and it must not consume
    // them: the getc() below still gets 7 and 8.
    EXPECT_TRUE(stream.threadSafeRecv().empty());
    EXPECT_EQ(stream.getc(2, 2.0), (Bytes{7, 8}));
    stream.resumeOtherOperations();
    EXPECT_TRUE(stream.send(encodeFrame(0xA2, std::string("after"))));
    ASSERT_TRUE(machine.waitFor([](const FakeMachineCore& c) { return c.lines().size() >= 2; }));
    // The exact list shows that the two refused frames were dropped, not queued and sent on
    // resume.
    EXPECT_EQ(machine.lines(), (std::vector<std::string>{"written", "after"}));
}

TEST_F(WifiStream, FailedConnectsReturnFalse)
{
    LogCapture log;
    EXPECT_FALSE(stream.open("127.0.0.1:"));
    EXPECT_TRUE(log.contains("Invalid address format: 127.0.0.1:"));

    // Listening without a port number lets the system pick a free one. Once the server is closed
    // nothing listens there, so the connect has a real port that refuses it.
    QTcpServer closed; // a port that was free a moment ago
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    stream.setConnectTimeoutMs(2000);
    EXPECT_FALSE(stream.open("127.0.0.1:" + std::to_string(port)));
    EXPECT_TRUE(log.contains("WiFi connect failed"));
    EXPECT_FALSE(stream.isOpen());
}

TEST_F(WifiStream, MachineClosingIsSeen)
{
    ASSERT_TRUE(connectToMachine());
    // The counter has to be in place before the machine hangs up, or the signal could be missed.
    QueuedSignalCount disconnected(&stream, &BaseStream::disconnected);
    machine.closeLink();
    EXPECT_TRUE(testwait::pollUntil("the stream closed", [&] { return !stream.isOpen(); }));
    EXPECT_TRUE(
        testwait::pumpUntil("the disconnected signal", [&] { return disconnected.count() > 0; }));
    // One hang-up must be reported once, not once for each place that notices it.
    EXPECT_EQ(disconnected.count(), 1);
}
