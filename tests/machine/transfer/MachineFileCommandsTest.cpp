// The machine's file-system, Wi-Fi and configuration commands as they leave
// FileSystemNetworkManager, its refusals and its load time-out.
#include "tests/machine/transfer/FileSystemTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using fs_test::Manager;
using Fs = FileSystemNetworkManager;

namespace {

// One request and the exact bytes it must produce. The request is a callable, so the test can run
// it on a manager made for that case alone.
struct CommandCase
{
    const char* what;
    std::function<void(Fs&)> request;
    std::string command;
};

} // namespace

// Paths and Wi-Fi names go out with reserved characters replaced by single bytes: blank 0x01, "?"
// 0x02, "*" 0x03, "!" 0x04 and "~" 0x05, so "/x?y*.nc" becomes "/x\x02y\x03.nc". Configuration
// values keep their blanks. Some literals are split because a following "b" or "d" would be read
// as part of the hexadecimal escape.
TEST(MachineFileCommands, RequestsSendTheExactCommandBytes)
{
    // Empty arguments have their own rules: an empty path lists "/", an empty password leaves two
    // blanks in a row, and an empty value drops out of the command. Uploads and downloads name
    // only the machine's path; the local one is not sent.
    const std::vector<CommandCase> cases = {
        {"list with empty path", [](Fs& f) { f.listDirectory("", false); }, "ls -e -s /"},
        {"long listing, one space", [](Fs& f) { f.listDirectory("/my jobs", true); },
         "ls -l -e -s /my\x01jobs"},
        {"move", [](Fs& f) { f.moveFile("/a b.nc", "/c!.nc"); },
         "mv /a\x01"
         "b.nc /c\x04.nc -e"},
        {"delete file", [](Fs& f) { f.deleteFile("/x?y*.nc"); }, "rm /x\x02y\x03.nc -e"},
        {"delete directory", [](Fs& f) { f.deleteDirectory("/old~"); }, "rm /old\x05 -e -r"},
        {"make directory", [](Fs& f) { f.createDirectory("/new dir"); },
         "mkdir /new\x01"
         "dir -e"},
        {"view", [](Fs& f) { f.viewFile("/a.nc"); }, "cat /a.nc -e"},
        {"md5", [](Fs& f) { f.calculateMD5("/a.nc"); }, "md5sum /a.nc -e"},
        {"play", [](Fs& f) { f.playFile("/my job.nc"); }, "play /my\x01job.nc"},
        {"upload", [](Fs& f) { f.uploadFile("C:/jobs/a.nc", "/sd/a b.nc"); },
         "upload /sd/a\x01"
         "b.nc"},
        {"download", [](Fs& f) { f.downloadFile("/sd/a.nc", "/tmp/a.nc"); }, "download /sd/a.nc"},
        {"join with empty password", [](Fs& f) { f.connectToWiFi("Home", ""); }, "wlan Home  -e"},
        {"join", [](Fs& f) { f.connectToWiFi("My Net", "p w!"); }, "wlan My\x01Net p\x01w\x04 -e"},
        {"scan", [](Fs& f) { f.scanWiFiNetworks(); }, "wlan -e"},
        {"leave", [](Fs& f) { f.disconnectWiFi(); }, "wlan -d disconnect"},
        {"network status", [](Fs& f) { f.getNetworkStatus(); }, "wlan status -e"},
        {"set with no value", [](Fs& f) { f.setConfiguration("speed", ""); },
         "config-set speed -e"},
        {"set with blanks in the value", [](Fs& f) { f.setConfiguration("name", "my machine"); },
         "config-set name my machine -e"},
        {"get all", [](Fs& f) { f.getAllConfigurations(); }, "config-get-all -e"},
        {"defaults", [](Fs& f) { f.restoreDefaultConfig(); }, "config-default -e"},
        {"factory", [](Fs& f) { f.factoryReset(); }, "config-restore -e"},
        {"backup", [](Fs& f) { f.backupConfigurations(); }, "config-backup -e"},
        {"restore backup", [](Fs& f) { f.restoreConfigurations(); }, "config-restore-backup -e"},
        {"reset", [](Fs& f) { f.resetFirmware(); }, "reset"},
        {"version", [](Fs& f) { f.getSystemVersion(); }, "version"},
        {"model", [](Fs& f) { f.getDeviceModel(); }, "model"},
        {"file type", [](Fs& f) { f.getFilesystemType(); }, "ftype"},
        {"time sync", [](Fs& f) { f.syncSystemTime(); }, "time sync"},
        {"time", [](Fs& f) { f.queryTime(); }, "time"},
        {"echo", [](Fs& f) { f.echoTest(); }, "echo"},
        {"suspend", [](Fs& f) { f.suspendTransfer(); }, "suspend"},
        {"resume", [](Fs& f) { f.resumeTransfer(); }, "resume"},
        {"abort", [](Fs& f) { f.abortOperation(); }, "abort"},
        {"escape bytes already present pass",
         [](Fs& f) {
             f.playFile("a\x01"
                        "b");
         },
         "play a\x01"
         "b"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each case, since a request leaves state behind that can turn the next
        // one away, as a second scan shows further down.
        Manager m;
        c.request(m.fs);
        // Fatal, because the next line indexes the first command.
        ASSERT_EQ(m.commands.size(), 1u);
        EXPECT_EQ(m.commands[0], c.command);
    }
}

// Runs one manager through a series of requests, so each check also shows what the request before
// it left behind. The pending operation says what was asked for last; the listing flag and
// isParsing() follow the load that waits for a reply.
TEST(MachineFileCommands, RequestsSetThePendingAndLoadOperations)
{
    Manager m;
    m.fs.listDirectory("", false);
    EXPECT_TRUE(m.logged(LogLevel::Info, "Listing directory: /"));
    EXPECT_EQ(m.fs.pendingOperation(), Fs::OP_LIST);
    EXPECT_TRUE(m.fs.isListingInProgress());
    EXPECT_TRUE(m.fs.isParsing());

    // Accepted while the listing is still loading, and it replaces the listing as the pending
    // operation.
    m.fs.createDirectory("/d");
    EXPECT_EQ(m.fs.pendingOperation(), Fs::OP_MKDIR);
    m.fs.uploadFileSetOP();
    EXPECT_EQ(m.fs.pendingOperation(), Fs::OP_UPLOAD);
    m.fs.getSystemVersion(); // queries leave it alone
    EXPECT_EQ(m.fs.pendingOperation(), Fs::OP_UPLOAD);
    m.fs.resetOpCode();
    EXPECT_EQ(m.fs.pendingOperation(), Fs::OP_NONE);
    m.fs.resetFirmware();
    EXPECT_EQ(m.fs.pendingOperation(), Fs::OP_RESET);

    // The file-system signal reports the hand-over only, at once.
    QSignalSpy done(&m.fs, &Fs::fileOperationCompleted);
    // No reply from the machine is fed in, yet the signal comes with "delete" and true. A receiver
    // must not take it as proof that the file is gone.
    m.fs.deleteFile("/a.nc");
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toString(), QStringLiteral("delete"));
    EXPECT_TRUE(done.at(0).at(1).toBool());
}

// A refused request must leave no trace but its log line: no command, no pending operation and no
// load, which would otherwise wait for a reply that cannot come.
TEST(MachineFileCommands, EmptyArgumentsAreRefused)
{
    struct Case
    {
        std::function<void(Fs&)> request;
        LogLevel level;
        std::string line;
    };
    const std::vector<Case> cases = {
        {[](Fs& f) { f.setConfiguration("", "1"); }, LogLevel::Error,
         "Configuration key cannot be empty"},
        {[](Fs& f) { f.deleteFile(""); }, LogLevel::Error, "Path cannot be empty"},
        {[](Fs& f) { f.moveFile("/a", ""); }, LogLevel::Error,
         "Source and destination cannot be empty"},
        {[](Fs& f) { f.createDirectory(""); }, LogLevel::Error, "Directory path cannot be empty"},
        {[](Fs& f) { f.playFile(""); }, LogLevel::Error, "Filename cannot be empty"},
        {[](Fs& f) { f.connectToWiFi("", "pw"); }, LogLevel::Error, "SSID cannot be empty"},
        {[](Fs& f) { f.uploadFile("", "/r"); }, LogLevel::Error,
         "Local and remote paths cannot be empty"},
        {[](Fs& f) { f.downloadFile("", "/l"); }, LogLevel::Error, "Remote path cannot be empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Manager m;
        c.request(m.fs);
        EXPECT_TRUE(m.commands.empty());
        EXPECT_TRUE(m.logged(c.level, c.line));
        EXPECT_EQ(m.fs.pendingOperation(), Fs::OP_NONE);
        EXPECT_FALSE(m.fs.isParsing());
    }
}

// Commands are lines of text, so a line feed inside an argument would end one command and begin
// another: "/a\nrm /b" would list "/a" and then delete "/b". Such bytes are refused outright, not
// escaped.
TEST(MachineFileCommands, ArgumentsThatCouldStartAnotherCommandAreRefused)
{
    // The directory row passes a length of 4 because the constructor would otherwise stop at the
    // NUL and test only "/d". The rules differ by argument: a blank is refused in a configuration
    // key but allowed in its value, and the byte 0x01 is refused in a value but passes in a played
    // name.
    const std::vector<std::pair<const char*, std::function<void(Fs&)>>> cases = {
        {"line feed in a listed path", [](Fs& f) { f.listDirectory("/a\nrm /b", false); }},
        {"carriage return in a path", [](Fs& f) { f.deleteFile("/x\r"); }},
        {"line feed in a move target", [](Fs& f) { f.moveFile("/a", "/b\nreset"); }},
        {"control byte in a directory", [](Fs& f) { f.createDirectory(std::string("/d\0x", 4)); }},
        {"ESC byte in a played name", [](Fs& f) { f.playFile("a\x1b"); }},
        {"line feed in an SSID", [](Fs& f) { f.connectToWiFi("Home\nreset", "pw"); }},
        {"cancel byte in a password", [](Fs& f) { f.connectToWiFi("Home", "p\x18w"); }},
        {"line feed in an upload path", [](Fs& f) { f.uploadFile("/l", "/r\n"); }},
        {"tab in a download path", [](Fs& f) { f.downloadFile("/r\t", "/l"); }},
        {"blank in a configuration key", [](Fs& f) { f.setConfiguration("sp eed", "1"); }},
        {"tab in a configuration key", [](Fs& f) { f.setConfiguration("speed\t", "1"); }},
        {"line feed in a configuration value",
         [](Fs& f) { f.setConfiguration("speed", "1\nreset"); }},
        {"escape byte in a configuration value",
         [](Fs& f) { f.setConfiguration("speed", "1\x01"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Manager m;
        // The spies are attached before the request, so a signal emitted ahead of the refusal
        // would be counted.
        QSignalSpy started(&m.fs, &Fs::transferStarted);
        QSignalSpy updated(&m.fs, &Fs::configUpdated);
        c.second(m.fs);
        EXPECT_TRUE(m.commands.empty());
        EXPECT_TRUE(m.loggedAnything("command not sent"));
        EXPECT_EQ(m.fs.pendingOperation(), Fs::OP_NONE);
        // The flags matter as much as the missing command: one left set would make the manager
        // look busy with something that was never sent.
        EXPECT_FALSE(m.fs.isParsing());
        EXPECT_FALSE(m.fs.isListingInProgress());
        EXPECT_FALSE(m.fs.isWifiConnectInProgress());
        EXPECT_FALSE(m.fs.isTransferInProgress());
        EXPECT_EQ(started.count(), 0);
        EXPECT_EQ(updated.count(), 0);
    }
}

// The password does go out in the command, so the log is the place to check. Searching for just a
// part of it also catches a line that shows it shortened.
TEST(MachineFileCommands, TheWifiPasswordIsNeverLogged)
{
    Manager m;
    m.fs.connectToWiFi("Home", "s3cret-pass");
    ASSERT_EQ(m.commands.size(), 1u);
    EXPECT_TRUE(m.logged(LogLevel::Info, "Connecting to WiFi: Home"));
    EXPECT_FALSE(m.loggedAnything("s3cret"));
}

// The two requests treat a repeat differently. A second listing is logged as an error but still
// sent, with the old reply dropped and the time-out begun again; a second scan is only logged.
TEST(MachineFileCommands, ASecondListingRestartsAndASecondScanIsRefused)
{
    Manager m;
    m.fs.listDirectory("/a", false);
    // Puts part of a reply into the buffer, so that the check for an empty buffer below has
    // something to lose.
    m.fs.onLoadInfo("total 1\n");
    m.clock->advance(5000);
    m.fs.listDirectory("/b", false);
    EXPECT_TRUE(m.logged(LogLevel::Error, "Directory listing already in progress"));
    EXPECT_TRUE(m.fs.replyBuffer().empty());
    ASSERT_EQ(m.commands.size(), 2u);
    EXPECT_EQ(m.commands[1], "ls -e -s /b");
    m.clock->advance(8000); // 13 s after the first request, 8 s after the second
    EXPECT_TRUE(m.fs.isParsing());

    Manager w;
    w.fs.scanWiFiNetworks();
    // Counting from here shows that the refused scan adds exactly one line.
    const size_t logsAfterFirst = w.logs.size();
    w.fs.scanWiFiNetworks();
    EXPECT_EQ(w.commands.size(), 1u);
    ASSERT_EQ(w.logs.size(), logsAfterFirst + 1);
    EXPECT_TRUE(w.logged(LogLevel::Warn, "Busy, cannot scan wifi."));
}

// The limit itself is still in time: a listing is loading at 8000 ms and given up at 8001, a Wi-Fi
// request at 30000 and 30001. The clock is moved by hand, so nothing here waits.
TEST(MachineFileCommands, ALoadOperationTimesOutAfterItsLimit)
{
    Manager m;
    m.fs.listDirectory("", false);
    m.clock->advance(8000);
    EXPECT_TRUE(m.fs.isParsing());
    EXPECT_TRUE(m.fs.isListingInProgress());
    m.clock->advance(1);
    EXPECT_FALSE(m.fs.isParsing());
    EXPECT_FALSE(m.fs.isListingInProgress());
    // The log names the load operation by number, 0 for the listing and 7 for the Wi-Fi request
    // below, so renumbering these operations changes the text.
    EXPECT_TRUE(m.logged(LogLevel::Warn, "Load operation 0 timed out, resuming status polling"));
    EXPECT_EQ(m.fs.pendingOperation(), Fs::OP_LIST); // the pending operation stays
    EXPECT_FALSE(m.fs.isParsing());

    // Wi-Fi requests wait 30 s.
    m.fs.connectToWiFi("Home", "pw");
    m.clock->advance(30000);
    EXPECT_TRUE(m.fs.isParsing());
    m.clock->advance(1);
    EXPECT_FALSE(m.fs.isParsing());
    EXPECT_FALSE(m.fs.isWifiConnectInProgress());
    EXPECT_TRUE(m.logged(LogLevel::Warn, "Load operation 7 timed out, resuming status polling"));
}

// Starting sets the transfer flag, a second transfer is refused while it is set, and cancelling
// clears it without waiting for the machine.
TEST(MachineFileCommands, TransferBookkeeping)
{
    Manager m;
    QSignalSpy completed(&m.fs, &Fs::transferCompleted);
    m.fs.cancelTransfer(); // nothing runs: nothing sent, nothing emitted
    EXPECT_TRUE(m.commands.empty());
    EXPECT_EQ(completed.count(), 0);

    QSignalSpy started(&m.fs, &Fs::transferStarted);
    m.fs.uploadFile("/tmp/a.nc", "/sd/a.nc");
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toString(), QStringLiteral("upload"));
    EXPECT_TRUE(m.fs.isTransferInProgress());
    m.fs.downloadFile("/sd/b.nc", "/tmp/b.nc");
    EXPECT_TRUE(m.logged(LogLevel::Error, "Another transfer is in progress"));
    // Still 1: the refused download sent nothing.
    EXPECT_EQ(m.commands.size(), 1u);

    m.fs.cancelTransfer();
    ASSERT_EQ(m.commands.size(), 2u);
    // The cancel is the single byte 0x18 with no command word, the same byte that is refused
    // inside a password above.
    EXPECT_EQ(m.commands[1], std::string(1, '\x18'));
    ASSERT_EQ(completed.count(), 1);
    // The second argument is the success flag, so a cancelled transfer is reported as completed
    // without success.
    EXPECT_FALSE(completed.at(0).at(1).toBool());
    EXPECT_FALSE(m.fs.isTransferInProgress());
    EXPECT_EQ(m.fs.getTransferProgress(), 0);
}

// Calls the builders directly, without a request. Empty parts are left out along with their blank,
// so three empty Wi-Fi arguments give "wlan -e", the same text as a scan.
TEST(MachineFileCommands, BuildersAndPathNormalising)
{
    Manager m;
    EXPECT_EQ(m.fs.buildResetCommand("anything at all"), "reset");
    EXPECT_EQ(m.fs.buildFileCommand("rm", "/a b"), "rm /a\x01"
                                                   "b -e");
    EXPECT_EQ(m.fs.buildWiFiCommand("", "", ""), "wlan -e");
    EXPECT_EQ(m.fs.buildConfigCommand("get", "", ""), "config-get -e");
    // The sample holds all five characters that have an escape byte, so the round trip fails if
    // one of them is missing from either direction.
    EXPECT_EQ(Fs::unescapeString(Fs::escapeString("a b?c*d!e~f")), "a b?c*d!e~f");

    // Backslashes become slashes and a relative path gains a leading one, but a drive letter stays
    // in front. An empty path stays empty here; turning it into "/" is left to the listing.
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"docs\\a.nc", "/docs/a.nc"},
        {"C:\\jobs", "C:/jobs"},
        {"", ""},
        {"/abs/x", "/abs/x"},
    };
    for (const auto& p : paths)
        EXPECT_EQ(Fs::normalizePath(p.first), p.second) << p.first;

    // Nothing fills the cache or the network record yet.
    EXPECT_FALSE(m.fs.fileExists("/a.nc"));
    // -1 means that the size is not known, which keeps it apart from a file of 0 bytes.
    EXPECT_EQ(m.fs.getFileSize("/a.nc"), -1);
    EXPECT_EQ(m.fs.getCurrentSSID(), "");
    EXPECT_EQ(m.fs.getSignalStrength(), 0);
}
