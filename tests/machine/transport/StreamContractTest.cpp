// What every stream promises its callers, checked on the Wi-Fi stream over
// loopback TCP and the serial stream over a pseudo terminal.
#include "machine/transport/SerialPortStream.h"
#include "machine/transport/WIFIStream.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <memory>

using namespace fakemachine;
using namespace link_test;

namespace {

// Tells StreamContract which stream to build, how to start the machine and where to reach it. A
// further stream type needs a struct with the same three names and an entry in Links.
struct WifiLink
{
    using Stream = WIFIStream;
    static bool start(FakeMachine& m) { return m.startTcp(); }
    // The port is read after start has run, as openOnMachine ensures by its order.
    static std::string address(FakeMachine& m) { return "127.0.0.1:" + std::to_string(m.port()); }
};

struct SerialLink
{
    using Stream = SerialPortStream;
    static bool start(FakeMachine& m) { return m.startPty(); }
    static std::string address(FakeMachine& m) { return m.ptyPath(); }
};

// Link is chosen at compile time, so one test body serves each stream type. The members belong to
// a dependent base class, which is why the tests reach them through this->.
template <typename Link> class StreamContract : public testing::Test
{
protected:
    StreamContract() { machine.setLifetimeMs(20000); }
    bool openOnMachine() { return Link::start(machine) && stream.open(Link::address(machine)); }
    bool machineGotLines(size_t count)
    {
        // Waits for at least count lines, not exactly count, so lines arriving close together
        // cannot make it miss its mark.
        return machine.waitFor(
            [count](const FakeMachineCore& c) { return c.lines().size() >= count; });
    }

    // Declared first and so destroyed last, after the stream and the machine.
    ApplicationFirst applicationFirst;
    FakeMachine machine;
    typename Link::Stream stream;
};

using Links = testing::Types<WifiLink, SerialLink>;
// Has to precede the TYPED_TEST bodies, each of which then runs once for WifiLink and once for
// SerialLink.
TYPED_TEST_SUITE(StreamContract, Links);

} // namespace

TYPED_TEST(StreamContract, CloseOfANeverOpenedStreamDoesNothing)
{
    QSignalSpy errors(&this->stream, &BaseStream::errorOccurred);
    QSignalSpy disconnected(&this->stream, &BaseStream::disconnected);
    LogCapture log;
    this->stream.close();
    this->stream.close();
    EXPECT_FALSE(this->stream.isOpen());
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(disconnected.count(), 0);
    // Checked before the send and getc below, whose refusals may be logged.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(this->stream.send({1, 2, 3}));
    EXPECT_TRUE(this->stream.getc(1, 0.1).empty());
}

TYPED_TEST(StreamContract, BytesTravelBothWays)
{
    ASSERT_TRUE(this->openOnMachine());
    EXPECT_TRUE(this->stream.getc(0, 1.0).empty());
    EXPECT_TRUE(this->stream.send(encodeFrame(0xA2, std::string("M5"))));
    ASSERT_TRUE(this->machineGotLines(1));
    this->machine.sendRaw({5, 6, 7, 8});
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(this->stream.threadSafeGetc(4, 30.0), (Bytes{5, 6, 7, 8}));
}

TYPED_TEST(StreamContract, PausedSendWritesNothingButThreadSafePutcDoes)
{
    ASSERT_TRUE(this->openOnMachine());
    this->stream.pauseOtherOperations();
    this->stream.pauseOtherOperations(); // twice is harmless
    EXPECT_FALSE(this->stream.send(encodeFrame(0xA2, std::string("held back"))));
    this->stream.threadSafePutc(encodeFrame(0xA2, std::string("transfer")));
    // Had the refused send reached the machine, it would be among the lines compared at the end,
    // ahead of "transfer".
    ASSERT_TRUE(this->machineGotLines(1));
    this->machine.sendRaw({1});
    EXPECT_EQ(this->stream.threadSafeGetc(1, 30.0), (Bytes{1})); // reads still work
    // One resume ends both pauses: they are not counted, and the next send must go through.
    this->stream.resumeOtherOperations();
    EXPECT_TRUE(this->stream.send(encodeFrame(0xA2, std::string("after"))));
    ASSERT_TRUE(this->machineGotLines(2));
    EXPECT_EQ(this->machine.lines(), (std::vector<std::string>{"transfer", "after"}));
}

TYPED_TEST(StreamContract, CloseWakesAWaitingReader)
{
    ASSERT_TRUE(this->openOnMachine());
    // The reader's own deadline lies beyond the wait's limit: only the close can end it.
    auto reader =
        std::async(std::launch::async, [this] { return this->stream.threadSafeGetc(4, 60.0); });
    // Without this wait the close could come before the read, and the test would show only that a
    // closed stream returns nothing.
    ASSERT_TRUE(
        testwait::pollUntil("the reader waits", [this] { return this->stream.readWaits() == 1; }));
    this->stream.close();
    // wait_for with zero seconds just asks for the state, so a reader that stays blocked fails at
    // the poll's limit instead of hanging in get().
    ASSERT_TRUE(testwait::pollUntil("the reader returns", [&] {
        return reader.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_TRUE(reader.get().empty());
    EXPECT_FALSE(this->stream.isOpen());
}

namespace {

// A stream that keeps the base class's defaults.
class RecordingStream : public BaseStream
{
public:
    bool open(const std::string&) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    bool send(const Bytes&) override { return true; }
    Bytes recv() override { return {}; }
    bool waitingForSend() const override { return true; }
    bool waitingForRecv() const override { return false; }
    // Keeps the arguments of the latest call, so the test can see what the base class passes on.
    void putc(const Bytes& bytes, double timeout) override
    {
        written = bytes;
        lastTimeout = timeout;
    }
    ConnectionType getConnectionType() const override { return ConnectionType::BlueTooth; }
    std::string getConnectionInfo() const override { return "Recording"; }
    void pauseOtherOperations() override {}
    void resumeOtherOperations() override {}

    Bytes written;
    // Starts at 0, so the 1.0 expected below can only come from a call to putc.
    double lastTimeout = 0;
};

} // namespace

TEST(StreamContractDefaults, BaseClassBehaviour)
{
    RecordingStream stream;
    // The base class hands this on to putc and supplies the time-out of 1.0 itself.
    stream.threadSafePutc({1, 2});
    EXPECT_EQ(stream.written, (Bytes{1, 2}));
    EXPECT_EQ(stream.lastTimeout, 1.0);
    // The default read and both default transfers give up even though this stream reports itself
    // open.
    EXPECT_TRUE(stream.threadSafeGetc(3, 0.1).empty());
    EXPECT_FALSE(stream.upload("a", "b", {}));
    EXPECT_FALSE(stream.download("a", "b", {}));
    EXPECT_STREQ(connectionTypeName(ConnectionType::SerialPort), "SerialPort");
    // Pins the number behind the enumerator, so reordering ConnectionType is noticed here.
    EXPECT_EQ(int(ConnectionType::BlueTooth), 3);
}

TEST(StreamContractDefaults, WifiStreamHasNoOwnTransfers)
{
    // Comes before the stream is built, so that the application object already exists for it.
    machine_test::ensureCoreApplication();
    QTemporaryDir dir;
    const std::string path = dir.filePath("kept.nc").toStdString();
    WIFIStream stream;
    EXPECT_FALSE(stream.upload(path, "", {}));
    EXPECT_FALSE(stream.download(path, "", {}));
    // The directory exists, so the file could have been created; the refused download must not
    // leave even an empty one.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    EXPECT_EQ(stream.getConnectionType(), ConnectionType::WiFi);
}
