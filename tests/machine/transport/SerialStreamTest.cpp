// The serial stream against the fake machine on a pseudo terminal.
#include "machine/transport/SerialPortStream.h"
#include "machine/transport/XMODEM.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeLzContainer.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace fakemachine;
using namespace link_test;

namespace {

// Each test gets its own fake machine, stream and temporary directory, and openOnMachine joins the
// first two over a pseudo terminal. Members are destroyed in reverse order of declaration, so the
// stream goes while its machine still exists, and applicationFirst outlives both.
class SerialStream : public testing::Test
{
protected:
    SerialStream() { machine.setLifetimeMs(30000); }

    // The path is asked for only once startPty has succeeded; after a failed start && skips the
    // open.
    bool openOnMachine() { return machine.startPty() && stream.open(machine.ptyPath()); }

    static Bytes readFile(const std::string& path)
    {
        // A file that cannot be opened reads as empty bytes, without an error. The tests compare
        // with patterns of 500 or 10000 bytes, so a missing file still shows up as a mismatch.
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void writeFile(const std::string& path, const Bytes& bytes)
    {
        // Opening truncates, so 500 bytes written over 10000 leave just the 500. The destructor
        // flushes and closes the file before the function returns, so a transfer started next
        // finds all of it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void askForDownload(const std::string& path)
    {
        // Has to come before stream.download, which takes in what the machine sends in answer. A
        // failed assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(stream.send(encodeFrame(FakeMachineCore::FileCommand, "download " + path)));
    }

    ApplicationFirst applicationFirst;
    FakeMachine machine;
    SerialPortStream stream;
    QTemporaryDir dir;
};

} // namespace

TEST_F(SerialStream, OpenReturnsAfterTheResetWithThePortOpen)
{
    QSignalSpy opened(&stream, &SerialPortStream::portOpened);
    ASSERT_TRUE(machine.startPty());
    machine.sendRaw({0x42, 0x42}); // gone with the reset
    // The bytes must be out before open starts; written later, they could arrive after the reset
    // and the getc at the end would find them.
    ASSERT_TRUE(testwait::pollUntil("the machine wrote its bytes",
                                    [&] { return machine.sentBytes() == 2; }));
    LogCapture log;
    ASSERT_TRUE(stream.open(machine.ptyPath()));
    // A pseudo terminal refuses the modem line; the reset goes on regardless.
    EXPECT_TRUE(log.contains("Serial DTR low not applied"));
    EXPECT_TRUE(log.contains("Serial DTR high not applied"));
    EXPECT_TRUE(stream.isOpen());
    // The test pumps no events between open and this check, so the signal has to be emitted before
    // open returns.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(stream.getConnectionType(), ConnectionType::SerialPort);
    // With start position 0, rfind can match only at the beginning, so a result of 0 means the
    // text has this prefix. What follows the prefix is left open.
    EXPECT_EQ(stream.getConnectionInfo().rfind(
                  "Serial Stream - Port: " + machine.ptyPath() + ", Baud: 115200, Open: Yes", 0),
              0u);
    EXPECT_TRUE(stream.getc(2, 0.1).empty());
}

TEST_F(SerialStream, MissingPortFailsWithoutReset)
{
    QSignalSpy opened(&stream, &SerialPortStream::portOpened);
    QSignalSpy removed(&stream, &SerialPortStream::deviceRemoved);
    LogCapture log;
    EXPECT_FALSE(stream.open("/dev/brenwick-no-such-port"));
    // The reset logs its DTR steps on a pseudo terminal, so a log without DTR shows that the
    // failed open stopped before them.
    EXPECT_FALSE(log.contains("DTR"));
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(stream.getConnectionInfo(), "Serial Stream - Not connected");
}

TEST_F(SerialStream, HangUpGivesOneDeviceRemoved)
{
    ASSERT_TRUE(openOnMachine());
    QSignalSpy removed(&stream, &SerialPortStream::deviceRemoved);
    LogCapture log;
    machine.closeLink();
    ASSERT_TRUE(testwait::pumpUntil("the device loss", [&] { return removed.count() > 0; }));
    // Gives a second, queued signal the chance to arrive before the count is taken.
    QCoreApplication::processEvents();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_FALSE(stream.isOpen());
    EXPECT_LE(log.count("Serial port error:"), 3u);
}

TEST_F(SerialStream, TransfersRefuseWithoutPortOrFile)
{
    LogCapture log;
    // Neither the port nor the file is there, and the log names the port: that check comes first.
    // With the port open below, a missing file gets its own message.
    EXPECT_FALSE(stream.upload("/nonexistent", "", {}));
    EXPECT_TRUE(log.contains("Cannot upload: port is not open"));
    EXPECT_FALSE(stream.download(dir.filePath("x").toStdString(), "", {}));
    EXPECT_TRUE(log.contains("Cannot download: port is not open"));
    ASSERT_TRUE(openOnMachine());
    EXPECT_FALSE(stream.upload("/nonexistent/job.nc", "", {}));
    EXPECT_TRUE(log.contains("Cannot open file for upload: /nonexistent/job.nc"));
}

TEST_F(SerialStream, UploadThroughItsOwnEngine)
{
    ASSERT_TRUE(openOnMachine());
    const Bytes content = patternBytes(9000);
    const std::string path = dir.filePath("job.nc").toStdString();
    writeFile(path, content);
    // The command goes out on the same stream first, so that the machine expects the file when the
    // transfer begins.
    ASSERT_TRUE(stream.send(
        encodeFrame(FakeMachineCore::FileCommand, std::string("upload /sd/gcodes/job.nc"))));
    EXPECT_TRUE(stream.upload(path, md5Hex(content), {}));
    EXPECT_EQ(machine.withCore([](FakeMachineCore& c) { return c.file("/sd/gcodes/job.nc"); }),
              content);
}

TEST_F(SerialStream, DownloadReplacesTheFileOnlyWhenComplete)
{
    ASSERT_TRUE(openOnMachine());
    const Bytes remote = patternBytes(10000, 1);
    const Bytes local = patternBytes(500, 2);
    machine.withCore([&](FakeMachineCore& c) { c.putFile("/sd/a.nc", remote); });
    const std::string target = dir.filePath("a.nc").toStdString();

    // Same MD5: nothing moves, the file stays byte for byte.
    writeFile(target, remote);
    LogCapture log;
    askForDownload("/sd/a.nc");
    EXPECT_TRUE(stream.download(target, md5Hex(remote), {}));
    EXPECT_TRUE(log.contains("This File has been downloaded before!"));
    EXPECT_EQ(readFile(target), remote);

    // A failed download leaves the old file.
    writeFile(target, local);
    askForDownload("/sd/missing.nc");
    // The target holds the 500 local bytes at this point, so a download that emptied or removed it
    // before failing would be noticed.
    EXPECT_FALSE(stream.download(target, "", {}));
    EXPECT_EQ(readFile(target), local);

    // A complete one replaces it.
    askForDownload("/sd/a.nc");
    EXPECT_TRUE(stream.download(target, "", {}));
    EXPECT_EQ(readFile(target), remote);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no leftovers beside it
}

TEST_F(SerialStream, CloseClosesAnOpenPortOnce)
{
    QSignalSpy closed(&stream, &SerialPortStream::portClosed);
    stream.close(); // never opened: nothing to close
    EXPECT_EQ(closed.count(), 0);
    ASSERT_TRUE(openOnMachine());
    stream.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(stream.isOpen());
    // A repeated close must not signal again, so the count stays at 1.
    stream.close();
    EXPECT_EQ(closed.count(), 1);
}
