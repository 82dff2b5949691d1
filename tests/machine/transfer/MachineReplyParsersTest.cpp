// The machine's replies to file-system, Wi-Fi and configuration requests:
// the four reply slots by pending operation, and the parsers behind them.
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/machine/transfer/FileSystemTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using fs_test::Manager;
using link_test::LogCapture;
using Fs = FileSystemNetworkManager;

namespace {

// Runs one listing from request to result. The request makes the listing the pending operation,
// onLoadInfo fills the reply buffer, and onLoadFinish parses that buffer and emits the signal. The
// "ok" passed at the end never shows up as an entry.
DirectoryListing finishListing(Manager& m, const std::string& reply)
{
    // A spy records only what is emitted after its construction, so it has to be in place before
    // the load finishes.
    QSignalSpy spy(&m.fs, &Fs::fileListReceived);
    m.fs.listDirectory("/", false);
    m.fs.onLoadInfo(QByteArray(reply.data(), int(reply.size())));
    m.fs.onLoadFinish("ok");
    // An ASSERT macro returns without a value and cannot be used in a function that returns a
    // listing. The check is therefore an EXPECT, and the next line covers the case of no signal
    // with an empty listing instead of reading past the end of the spy.
    EXPECT_EQ(spy.count(), 1);
    return spy.isEmpty() ? DirectoryListing() : spy.at(0).at(0).value<DirectoryListing>();
}

} // namespace

TEST(MachineReplyParsers, LoadPiecesAreCollectedLineByLine)
{
    Manager m;
    m.fs.onLoadInfo("a");
    m.fs.onLoadInfo("b\n");
    // Each piece counts as a whole line: "a" gets the newline it lacks, while "b\n" keeps its own
    // and gets no second one. The pieces are not joined to "ab".
    EXPECT_EQ(m.fs.replyBuffer(), "a\nb\n");
}

TEST(MachineReplyParsers, ListingKeepsEntriesAfterTheTotalHeader)
{
    Manager m;
    QSignalSpy raw(&m.fs, &Fs::sigResponseGCodes);
    // The first line is the echoed command. It stands before the "total" header and so yields no
    // entry. The header says 2 although three entries follow, so its number does not limit how
    // many are read.
    const std::string reply = "ls -e -s /\n"
                              "total 2\n"
                              "-rw-r--r-- 1 root root 1234 Jan 1 12:00 job.nc\n"
                              "drwxr-xr-x 2 root root 0 Jan 1 12:00 gcodes\n"
                              "-rw-r--r-- 1 root root 10 Jan 2 08:30 tools.nc\n";
    const DirectoryListing listing = finishListing(m, reply);
    // The counts are asserted before the elements are read, because an index into a shorter list
    // would end the whole test program and not just this test.
    ASSERT_EQ(listing.fileCount, 2);
    ASSERT_EQ(listing.directoryCount, 1);
    EXPECT_EQ(listing.files[0].name, "job.nc");
    EXPECT_EQ(listing.files[0].size, 1234);
    EXPECT_EQ(listing.files[0].modified, "Jan 1 12:00");
    EXPECT_EQ(listing.files[0].permissions, "-rw-r--r--");
    EXPECT_EQ(listing.files[1].name, "tools.nc"); // holds the letters "ls" and is kept
    EXPECT_EQ(listing.directories[0].name, "gcodes");
    // 1234 + 10 = 1244. The directory has size 0, so this sum does not show whether directories
    // would be counted.
    EXPECT_EQ(listing.totalSize, 1244);
    EXPECT_TRUE(m.logged(LogLevel::Info, "Directory listing completed: 2 files, 1 directories"));
    EXPECT_TRUE(m.logged(LogLevel::Info, "Directory listing finished."));
    ASSERT_EQ(raw.count(), 1);
    // The raw signal carries the buffer as it was received, with the echoed command and the header
    // that the parsed listing leaves out.
    EXPECT_EQ(raw.at(0).at(0).toByteArray().toStdString(), reply);
    // After the finish the manager is idle again with an empty buffer. The tests that run several
    // listings on one manager depend on this, since leftover text would be parsed again.
    EXPECT_FALSE(m.fs.isListingInProgress());
    EXPECT_FALSE(m.fs.isParsing());
    EXPECT_TRUE(m.fs.replyBuffer().empty());
}

TEST(MachineReplyParsers, ListingEdgeCases)
{
    Manager m;
    // Without the header nothing counts.
    DirectoryListing listing = finishListing(m, "-rw-r--r-- 1 root root 1234 Jan 1 12:00 job.nc\n");
    EXPECT_EQ(listing.fileCount + listing.directoryCount, 0);

    // Short lines: a name with a dot is a file; a lone carriage return is a
    // file without a name.
    listing = finishListing(m, "total 3\njob.nc\ngcodes\n\r\n");
    // Of the lines after the header, "job.nc" and the lone carriage return become files, in that
    // order, and "gcodes" has no dot and becomes a directory.
    ASSERT_EQ(listing.fileCount, 2);
    ASSERT_EQ(listing.directoryCount, 1);
    EXPECT_EQ(listing.files[0].name, "job.nc");
    EXPECT_EQ(listing.files[0].size, 0);
    EXPECT_EQ(listing.files[1].name, "");
    EXPECT_EQ(listing.directories[0].name, "gcodes");

    // The size is read from its leading digits: "12x" gives 12 and "+7" gives 7. Text without
    // digits gives 0, and so does a number too large for 64 bits, which is not cut down to the
    // largest value.
    const std::vector<std::pair<std::string, int64_t>> sizes = {
        {"-rw-r--r-- 1 root root 12x Jan 1 12:00 a.nc", 12},
        {"-rw-r--r-- 1 root root abc Jan 1 12:00 a.nc", 0},
        {"-rw-r--r-- 1 root root 99999999999999999999 Jan 1 12:00 a.nc", 0},
        {"-rw-r--r-- 1 root root +7 a.nc", 7},
        {"-rw-r--r-- 1 root root -12 Jan 1 12:00 a.nc", 0}, // no count of bytes
        {"-rw-r--r-- 1 root root -0 Jan 1 12:00 a.nc", 0},
    };
    // parseFileInfoLine takes a single line and needs neither a pending listing nor a "total"
    // header; the header rule belongs to the parsing of the whole reply.
    for (const auto& s : sizes)
        EXPECT_EQ(m.fs.parseFileInfoLine(s.first).size, s.second) << s.first;
    // With no date columns between the size and the name, the modification time stays empty rather
    // than taking over part of another field.
    EXPECT_EQ(m.fs.parseFileInfoLine("-rw-r--r-- 1 root root 5 a.nc").modified, "");
}

// Sizes come from the machine: their sum stops at the largest count instead
// of running over, and a negative size takes nothing off it.
TEST(MachineReplyParsers, ListingTotalStopsAtTheLargestSize)
{
    Manager m;
    // 9223372036854775807 is the largest int64_t, so one such file already fills the total and a
    // second one would overflow it.
    const std::string big = "-rw-r--r-- 1 root root 9223372036854775807 Jan 1 12:00 ";
    DirectoryListing listing = finishListing(m, "total 3\n" + big + "a.nc\n" + big + "b.nc\n" +
                                                    "-rw-r--r-- 1 root root -5 Jan 1 12:00 c.nc\n");
    ASSERT_EQ(listing.fileCount, 3);
    // The limit applies to the sum only. Each file keeps the size it was listed with, apart from
    // the negative one, which reads as 0.
    EXPECT_EQ(listing.files[0].size, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(listing.files[2].size, 0);
    EXPECT_EQ(listing.totalSize, std::numeric_limits<int64_t>::max());

    // The same rule away from the limit: 5 followed by -5 gives 5, not 0, because the negative
    // size is turned into 0 before it is added.
    listing = finishListing(m, "total 2\n-rw-r--r-- 1 root root 5 Jan 1 12:00 a.nc\n"
                               "-rw-r--r-- 1 root root -5 Jan 1 12:00 b.nc\n");
    EXPECT_EQ(listing.totalSize, 5);
}

TEST(MachineReplyParsers, CommaSeparatedScanLines)
{
    Manager m;
    // The fields are name, encryption flag, signal strength and connected flag. "Guest" lacks the
    // fourth and reads as not connected. The line without a comma, the one with an empty name and
    // the blank line are dropped, so six lines give three networks.
    const QList<WiFiNetwork> networks = m.fs.parseWiFiScanResult(
        "Home,1,-45,1\nGuest,0,-70\nno comma here\n,1,-50\n\n x ,abc,-1,0\n");
    ASSERT_EQ(networks.size(), 3);
    EXPECT_EQ(networks[0].ssid, "Home");
    EXPECT_TRUE(networks[0].encrypted);
    EXPECT_EQ(networks[0].rssi, -45);
    EXPECT_TRUE(networks[0].connected);
    EXPECT_EQ(networks[1].ssid, "Guest");
    EXPECT_FALSE(networks[1].encrypted);
    EXPECT_EQ(networks[1].rssi, -70);
    EXPECT_FALSE(networks[1].connected);
    EXPECT_EQ(networks[2].ssid, "x"); // trimmed; a field that is no number reads 0
    EXPECT_FALSE(networks[2].encrypted);
}

TEST(MachineReplyParsers, ConfigurationLines)
{
    struct Case
    {
        std::string line, key, value, comment, type;
    };
    // The first '=' ends the key and the first '#' after it starts the comment, so "x # a # b"
    // keeps "a # b" whole and "#x=1" has the key "#x". The type follows from the value alone:
    // "99999999999" does not fit an int and has no decimal point, so it is a string. "False" is a
    // bool and "TRUE" a string, because letter case matters. A line without '=' leaves every field
    // empty, the type included.
    const std::vector<Case> cases = {
        {"speed = 1200 # mm/min", "speed", "1200", "mm/min", "int"},
        {"ip=192.168.1.1", "ip", "192.168.1.1", "", "float"},
        {"on=TRUE", "on", "TRUE", "", "string"},
        {"#x=1", "#x", "1", "", "int"},
        {"flag = False", "flag", "False", "", "bool"},
        {"ratio=0.5mm", "ratio", "0.5mm", "", "float"},
        {"big=99999999999", "big", "99999999999", "", "string"},
        {"neg=-12", "neg", "-12", "", "int"},
        {"name=a.b", "name", "a.b", "", "string"},
        {"note=x # a # b", "note", "x", "a # b", "string"},
        {"no equals sign", "", "", "", ""},
    };
    Manager m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ConfigItem item = m.fs.parseConfigLine(c.line);
        EXPECT_EQ(item.key, c.key);
        EXPECT_EQ(item.value, c.value);
        EXPECT_EQ(item.comment, c.comment);
        EXPECT_EQ(item.type, c.type);
    }

    // The request raises the load-in-progress flag that handleConfigResponse must have lowered by
    // the check below.
    m.fs.getAllConfigurations();
    m.fs.handleConfigResponse("speed = 1200\n=orphan\nno line\nspeed = 1500\nmode=fast\n");
    // "=orphan" has no key and "no line" has no '=', so neither is stored. The two "speed" lines
    // share one entry, and the later value replaces the earlier one.
    EXPECT_EQ(m.fs.configurations().size(), 2u);
    EXPECT_EQ(m.fs.configurations().at("speed").value, "1500");
    EXPECT_FALSE(m.fs.isConfigLoadInProgress());
    ASSERT_FALSE(m.messages.empty());
    // The message counts accepted lines and not stored keys: two for "speed" and one for "mode"
    // make 3, while the map holds 2.
    EXPECT_EQ(m.messages.back(), std::make_pair(0, std::string("Configuration loaded: 3 items")));
}

TEST(MachineReplyParsers, TransferLines)
{
    Manager m;
    QSignalSpy progress(&m.fs, &Fs::transferProgress);
    QSignalSpy completed(&m.fs, &Fs::transferCompleted);
    // The upload has to be started first, so that the replies below have a running transfer to
    // report on.
    m.fs.uploadFile("/tmp/a.nc", "/sd/a.nc");
    m.fs.handleTransferResponse("upload 45%");
    EXPECT_EQ(m.fs.getTransferProgress(), 45);
    m.fs.handleTransferResponse("upload 99999999999%"); // does not fit: ignored
    EXPECT_EQ(m.fs.getTransferProgress(), 45);
    m.fs.handleTransferResponse("upload nothing to say");
    // Only "upload 45%" has emitted progress so far. The number that does not fit and the line
    // without a percentage leave both the signal count and the stored 45 as they were.
    EXPECT_EQ(progress.count(), 1);
    // Reaching 100% is what ends the transfer; no separate closing line is needed for the
    // completed signal.
    m.fs.handleTransferResponse("upload 100%");
    ASSERT_EQ(completed.count(), 1);
    EXPECT_TRUE(completed.at(0).at(1).toBool());
    EXPECT_EQ(m.fs.getTransferProgress(), 100);
    EXPECT_EQ(m.messages.back(), std::make_pair(0, std::string("Transfer completed successfully")));

    // The same manager takes a new transfer after a completed one. The spy goes on counting, so
    // the failed download is its second record, at index 1.
    m.fs.downloadFile("/sd/b.nc", "/tmp/b.nc");
    m.fs.handleTransferResponse("download failed: no card");
    ASSERT_EQ(completed.count(), 2);
    EXPECT_FALSE(completed.at(1).at(1).toBool());
    // The whole reply line becomes the reason in the message. The first number of the pair is 1
    // here and 0 for the successful transfer above.
    EXPECT_EQ(m.messages.back(),
              std::make_pair(1, std::string("Transfer failed: download failed: no card")));
}

TEST(MachineReplyParsers, WifiLinesOfTheTaggedForm)
{
    Manager m;
    WiFiNetwork n = m.fs.parseWiFiLine("BSSID: aa:bb, SSID: Home");
    EXPECT_EQ(n.ssid, "aa:bb"); // the first match sits inside the word BSSID
    EXPECT_EQ(n.bssid, "aa:bb");
    n = m.fs.parseWiFiLine("SSID: Home, RSSI: -40, Encrypted: yes");
    EXPECT_EQ(n.ssid, "Home");
    EXPECT_EQ(n.rssi, -40);
    EXPECT_FALSE(n.encrypted); // only "Yes", "True" and "1"
    // '=' separates a tag from its value just as ':' does, and the blank after the comma is
    // optional.
    EXPECT_TRUE(m.fs.parseWiFiLine("SSID=Cafe,Encrypted=True").encrypted);

    QSignalSpy scanned(&m.fs, &Fs::wifiNetworksScanned);
    // Four lines give two networks. The line of digits has no tag and "RSSI: -5" has no name, and
    // a network without a name is dropped.
    m.fs.handleWiFiScanResponse(
        "SSID: One, RSSI: -10\n12345678901 digits first\nRSSI: -5\nSSID: Two\n");
    ASSERT_EQ(scanned.count(), 1);
    const auto networks = scanned.at(0).at(0).value<QList<WiFiNetwork>>();
    ASSERT_EQ(networks.size(), 2);
    EXPECT_EQ(networks[1].ssid, "Two");
    // This handler both emits the networks and stores them. The load that ends through
    // onLoadFinish only emits them, as the last test in this file shows.
    EXPECT_EQ(m.fs.scannedNetworks().size(), 2u);
    EXPECT_EQ(m.messages.back(),
              std::make_pair(0, std::string("WiFi scan completed: 2 networks found")));
}

// The edges of the tagged form: separators, blanks, empty and repeated
// fields, and numbers that are too long or carry a plus sign.
TEST(MachineReplyParsers, WifiTaggedFieldEdges)
{
    struct Case
    {
        std::string line, ssid, bssid;
        // Zero is the result both for a missing strength and for one that cannot be read.
        int32_t rssi;
        bool encrypted;
    };
    // A tag whose value is unusable does not end the search: "SSID:, SSID: Late" gives "Late" and
    // "RSSI: -, RSSI: 7" gives 7. Digits are read up to the first other character, so "-12dBm"
    // gives -12. The encryption word must end where the match ends: "Yes!" counts, "Yess" does
    // not.
    const std::vector<Case> cases = {
        {"", "", "", 0, false},
        {"SSID:Home", "Home", "", 0, false},
        {"SSID=\t Home  ,RSSI=  -40", "Home", "", -40, false},
        {"SSID:,RSSI:-5", "", "", -5, false},        // an empty field
        {"SSID:   , RSSI: 3", "", "", 3, false},     // blanks only
        {"SSID Home, RSSI -5", "", "", 0, false},    // no separator
        {"SSID:, SSID: Late", "Late", "", 0, false}, // the first with a value
        {"RSSI: 99999999999", "", "", 0, false},     // does not fit
        {"RSSI: -, RSSI: 7", "", "", 7, false},      // a lone minus is no number
        {"RSSI: +5", "", "", 0, false},              // only a minus sign
        {"RSSI: -12dBm", "", "", -12, false},
        {"Encrypted:  1", "", "", 0, true},
        {"Encrypted: Yes!", "", "", 0, true},
        {"Encrypted: Yess", "", "", 0, false},
        {"Encrypted: , Encrypted: True", "", "", 0, true},
        {"BSSID:  aa:bb , RSSI: 1", "aa:bb", "aa:bb ", 1, false}, // the BSSID is not trimmed
    };
    Manager m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const WiFiNetwork n = m.fs.parseWiFiLine(c.line);
        EXPECT_EQ(n.ssid, c.ssid);
        EXPECT_EQ(n.bssid, c.bssid);
        EXPECT_EQ(n.rssi, c.rssi);
        EXPECT_EQ(n.encrypted, c.encrypted);
    }
}

// Progress is the number right before the first '%' that has one; past
// 100 it is none.
TEST(MachineReplyParsers, TransferProgressEdges)
{
    // A second value of -1 means that no progress signal is expected. Digits are collected
    // backwards from the '%', so "12a34%" gives 34, "-5%" gives 5, and the blank in "45 %" leaves
    // no number. In "200% 7%" the 200 is the first number found; it is rejected and the search
    // does not go on to the 7.
    const std::vector<std::pair<std::string, int>> cases = {
        {"upload 5% then 6%", 5}, {"upload %, then 7%", 7}, {"upload 12a34%", 34},
        {"upload -5%", 5},        {"upload 045%", 45},      {"upload %", -1},
        {"upload 45 %", -1},      {"upload 99%", 99},       {"upload 101%", -1},
        {"upload 200% 7%", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Each case gets its own manager, so progress stored by an earlier line cannot pass for
        // the result of this one.
        Manager m;
        QSignalSpy progress(&m.fs, &Fs::transferProgress);
        m.fs.uploadFile("/tmp/a.nc", "/sd/a.nc");
        m.fs.handleTransferResponse(c.first);
        if (c.second < 0) {
            EXPECT_EQ(progress.count(), 0);
            continue;
        }
        ASSERT_EQ(progress.count(), 1);
        EXPECT_EQ(progress.at(0).at(1).toInt(), c.second);
        EXPECT_EQ(m.fs.getTransferProgress(), c.second);
        // No accepted number in the table is 100, so the transfer must still be running after each
        // of them.
        EXPECT_TRUE(m.fs.isTransferInProgress());
    }
}

TEST(MachineReplyParsers, LineDispatchAndFileContent)
{
    Manager m;
    m.fs.processTextLine("SSID: Home, RSSI: -40, Encrypted: False"); // "False" holds "ls"
    EXPECT_TRUE(m.logged(LogLevel::Debug, "File system: SSID: Home, RSSI: -40, Encrypted: False"));
    m.fs.processTextLine("nothing known here");
    EXPECT_TRUE(m.logged(LogLevel::Debug, "Unrecognized response: nothing known here"));

    QSignalSpy info(&m.fs, &Fs::systemInfoReceived);
    m.fs.processTextLine("version 1.2");
    m.fs.processTextLine("ftype = lz");
    // Only the version line counts as system information. "ftype = lz" has the form of a setting
    // and goes to the configurations, so the count stays at 1.
    EXPECT_EQ(info.count(), 1);
    EXPECT_EQ(m.fs.configurations().at("ftype").value, "lz");

    QSignalSpy wifi(&m.fs, &Fs::wifiConnectionChanged);
    m.fs.processTextLine("wlan connected");
    EXPECT_TRUE(m.fs.isWiFiConnected());
    EXPECT_EQ(wifi.count(), 1);

    QSignalSpy content(&m.fs, &Fs::fileContentReceived);
    // The path is taken from the echoed "cat" line, which is not part of the content. The blank
    // line is dropped, leaving "G0 X1\n" and "G1 Y2\n" with 6 bytes each, the 12 bytes of the
    // message.
    m.fs.handleFileContentResponse("cat /a.nc\nG0 X1\n\nG1 Y2\n");
    ASSERT_EQ(content.count(), 1);
    EXPECT_EQ(content.at(0).at(0).toString(), QStringLiteral("/a.nc"));
    EXPECT_EQ(content.at(0).at(1).toString(), QStringLiteral("G0 X1\nG1 Y2\n"));
    EXPECT_EQ(m.messages.back(),
              std::make_pair(0, std::string("File content received: /a.nc (12 bytes)")));
    m.fs.handleFileContentResponse("cat /empty.nc\n");
    // An echo with nothing after it emits no content, so the count is still that of the first
    // file.
    EXPECT_EQ(content.count(), 1);
}

// Every reply slot against every pending operation: what each emits and logs.
TEST(MachineReplyParsers, ReplySlotsActByThePendingOperation)
{
    // One row is one run on a fresh manager: the request sets the pending operation, then the
    // reply calls a slot, and the signals and the log are compared afterwards.
    struct Case
    {
        // More than a label: the loop looks for " info" in it to tell information texts from
        // replies that end the load, so a new row has to follow the same wording.
        const char* what;
        std::function<void(Fs&)> request;
        std::function<void(Fs&)> reply;
        // The list is compared whole and in order, so an extra signal fails the row as well as a
        // missing one. An empty list means that none of the signals connected below may be
        // emitted.
        std::vector<std::string> signalsEmitted; // by name
        // An empty string means that the log is not checked for this row, not that nothing is
        // logged.
        std::string logLine; // through the module (any level), or the program log
    };
    // The reply lambdas hold this by reference, so it has to outlive the table. The mkdir and
    // upload handlers below compare their payload with the same text.
    const QByteArray exists("exists");
    const std::vector<Case> cases = {
        {"mkdir finished",
         [](Fs& f) { f.createDirectory("/d"); },
         [&](Fs& f) { f.onLoadFinish(exists); },
         {"sigResponseGCodesMkdir:true"},
         "Create New Dir finished"},
        {"mkdir error",
         [](Fs& f) { f.createDirectory("/d"); },
         [&](Fs& f) { f.onLoadError(exists); },
         {"sigResponseGCodesMkdir:false"},
         "OP_MKDIR  failed : exists"},
        {"mkdir info",
         [](Fs& f) { f.createDirectory("/d"); },
         [&](Fs& f) { f.onNormalInfoReceived(exists); },
         {},
         "onNormalInfoReceived : OP_MKDIR"},
        {"rename finished",
         [](Fs& f) { f.moveFile("/a", "/b"); },
         [&](Fs& f) { f.onLoadFinish(exists); },
         {"sigResponseGCodesReNameInfo:true"},
         "Rename Operation finished"},
        {"rename error",
         [](Fs& f) { f.moveFile("/a", "/b"); },
         [&](Fs& f) { f.onLoadError(exists); },
         {"sigResponseGCodesReNameInfo:false"},
         "OP_RENAME failed : exists"},
        {"rename info",
         [](Fs& f) { f.moveFile("/a", "/b"); },
         [&](Fs& f) { f.onNormalInfoReceived(exists); },
         {},
         "onNormalInfoReceived : OP_RENAME"},
        {"delete finished",
         [](Fs& f) { f.deleteFile("/a"); },
         [&](Fs& f) { f.onLoadFinish(exists); },
         {"sigResponseGCodesDeleteFile:true"},
         "Delete the file finished! exists"},
        {"delete error",
         [](Fs& f) { f.deleteFile("/a"); },
         [&](Fs& f) { f.onLoadError(exists); },
         {"sigResponseGCodesDeleteFile:false"},
         "OP_DELETE failed : exists"},
        {"delete info",
         [](Fs& f) { f.deleteFile("/a"); },
         [&](Fs& f) { f.onNormalInfoReceived(exists); },
         {},
         "onNormalInfoReceived : OP_DELETE"},
        {"upload finished",
         [](Fs& f) { f.uploadFileSetOP(); },
         [&](Fs& f) { f.onLoadFinish(exists); },
         {},
         ""},
        {"upload error",
         [](Fs& f) { f.uploadFileSetOP(); },
         [&](Fs& f) { f.onLoadError(exists); },
         {},
         ""},
        {"upload info",
         [](Fs& f) { f.uploadFileSetOP(); },
         [&](Fs& f) { f.onNormalInfoReceived(exists); },
         {"sigResponseGCodesUpLoadFileInfo"},
         "onNormalInfoReceived : OP_UPLOAD"},
        {"reset info",
         [](Fs& f) { f.resetFirmware(); },
         [&](Fs& f) { f.onNormalInfoReceived(exists); },
         {},
         "# reset command info: exists"},
        {"list error",
         [](Fs& f) { f.listDirectory("/", false); },
         [&](Fs& f) { f.onLoadError(exists); },
         {},
         "Directory listing failed (Device reported error)."},
        {"list info",
         [](Fs& f) { f.listDirectory("/", false); },
         [&](Fs& f) { f.onNormalInfoReceived(exists); },
         {},
         ""},
        {"scan finished",
         [](Fs& f) { f.scanWiFiNetworks(); },
         [](Fs& f) {
             // A single scan line without a newline is enough: onLoadInfo adds it, and the finish
             // then parses one network, hence the count of 1 in the signal name.
             f.onLoadInfo("Home,1,-45,1");
             f.onLoadFinish("");
         },
         {"wifiNetworksScanned:1"},
         ""},
        {"scan error",
         [](Fs& f) { f.scanWiFiNetworks(); },
         [&](Fs& f) { f.onLoadError(exists); },
         {},
         ""},
        {"scan info",
         [](Fs& f) { f.scanWiFiNetworks(); },
         [&](Fs& f) { f.onNormalInfoReceived(exists); },
         {},
         ""},
        {"join finished",
         [](Fs& f) { f.connectToWiFi("Home", "pw"); },
         [](Fs& f) {
             f.onLoadInfo("joined");
             f.onLoadFinish("");
         },
         {"wifiConfigResult:1:true"},
         ""},
        {"join error",
         [](Fs& f) { f.connectToWiFi("Home", "pw"); },
         [&](Fs& f) { f.onLoadError(exists); },
         {"wifiConfigResult:1:false"},
         ""},
        {"leave finished",
         [](Fs& f) { f.disconnectWiFi(); },
         [&](Fs& f) { f.onLoadFinish(exists); },
         {"wifiConfigResult:2:true"},
         ""},
        {"leave error",
         [](Fs& f) { f.disconnectWiFi(); },
         [&](Fs& f) { f.onLoadError(exists); },
         {"wifiConfigResult:2:false"},
         ""},
        {"idle finished", [](Fs&) {}, [&](Fs& f) { f.onLoadFinish(exists); }, {}, ""},
        {"idle info", [](Fs&) {}, [&](Fs& f) { f.onNormalInfoReceived(exists); }, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Manager m;
        LogCapture programLog;
        c.request(m.fs);
        std::vector<std::string> emitted;
        auto record = [&](const std::string& s) { emitted.push_back(s); };
        // Owns the connections made below. Declared after the list and the lambda that the
        // handlers use, it is destroyed before them and cuts the connections first. Everything
        // lives on one thread, so the handlers run inside the call to the reply and the list is
        // complete when it returns.
        QObject context;
        QObject::connect(
            &m.fs, &Fs::sigResponseGCodesMkdir, &context, [&](bool ok, QByteArray payload) {
                EXPECT_EQ(payload, QByteArray("exists"));
                record(std::string("sigResponseGCodesMkdir:") + (ok ? "true" : "false"));
            });
        QObject::connect(
            &m.fs, &Fs::sigResponseGCodesReNameInfo, &context, [&](bool ok, QByteArray) {
                record(std::string("sigResponseGCodesReNameInfo:") + (ok ? "true" : "false"));
            });
        QObject::connect(
            &m.fs, &Fs::sigResponseGCodesDeleteFile, &context, [&](bool ok, QByteArray) {
                record(std::string("sigResponseGCodesDeleteFile:") + (ok ? "true" : "false"));
            });
        QObject::connect(&m.fs, &Fs::sigResponseGCodesUpLoadFileInfo, &context,
                         [&](QByteArray payload) {
                             EXPECT_EQ(payload, QByteArray("exists"));
                             record("sigResponseGCodesUpLoadFileInfo");
                         });
        QObject::connect(&m.fs, &Fs::sigResponseGCodes, &context,
                         [&](QByteArray) { record("sigResponseGCodes"); });
        QObject::connect(&m.fs, &Fs::wifiNetworksScanned, &context, [&](QList<WiFiNetwork> n) {
            record("wifiNetworksScanned:" + std::to_string(n.size()));
        });
        // The first argument tells the requests apart: the rows expect 1 for joining a network and
        // 2 for leaving it.
        QObject::connect(&m.fs, &Fs::wifiConfigResult, &context, [&](int type, bool ok, QString) {
            record("wifiConfigResult:" + std::to_string(type) + ":" + (ok ? "true" : "false"));
        });
        // Both values are taken after the request and before the reply, so they show what the
        // reply itself changes.
        const auto pendingBefore = m.fs.pendingOperation();
        const bool loadBefore = m.fs.isParsing();
        const bool informationOnly = std::string(c.what).find(" info") != std::string::npos;
        c.reply(m.fs);
        EXPECT_EQ(emitted, c.signalsEmitted);
        if (!c.logLine.empty()) {
            // Some texts go through the module's messages and others to the program log, so a
            // match in either is enough.
            EXPECT_TRUE(m.loggedAnything(c.logLine) || programLog.contains(c.logLine)) << c.logLine;
        }
        // Replies never reset the pending operation. Finished and error end
        // the load and its wait flag; information texts leave both alone.
        EXPECT_EQ(m.fs.pendingOperation(), pendingBefore);
        // For an information text this must equal the state before it, which is false where no
        // load was running. After a finish or an error it is false in every row.
        EXPECT_EQ(m.fs.isParsing(), informationOnly && loadBefore);
        // All the wait flags are checked whatever was requested, since a finish or an error lowers
        // them without regard to the pending operation.
        if (!informationOnly) {
            EXPECT_FALSE(m.fs.isListingInProgress());
            EXPECT_FALSE(m.fs.isWifiScanInProgress());
            EXPECT_FALSE(m.fs.isWifiConnectInProgress());
            EXPECT_FALSE(m.fs.isWifiDisconnectInProgress());
        }
    }
}

TEST(MachineReplyParsers, FinishedAndErrorEndTheLoadAndClearTheBuffer)
{
    Manager m;
    m.fs.createDirectory("/d");
    m.fs.onLoadInfo("partial");
    EXPECT_TRUE(m.fs.isParsing());
    m.fs.onNormalInfoReceived("info"); // touches neither the load nor the buffer
    EXPECT_TRUE(m.fs.isParsing());
    // The information text is not appended: the buffer holds only the piece that came through
    // onLoadInfo.
    EXPECT_EQ(m.fs.replyBuffer(), "partial\n");
    m.fs.onLoadError("exists");
    EXPECT_FALSE(m.fs.isParsing());
    EXPECT_TRUE(m.fs.replyBuffer().empty());
    EXPECT_TRUE(m.logged(LogLevel::Error, "FileSystemNetworkManager::onLoadError : exists"));

    // The scan starts on a manager whose last load ended in an error, so it also shows that a
    // failed load does not block the next one.
    m.fs.scanWiFiNetworks();
    m.fs.onLoadInfo("Home,1,-45,1\n");
    m.fs.onLoadFinish("done");
    EXPECT_FALSE(m.fs.isParsing());
    EXPECT_FALSE(m.fs.isWifiScanInProgress());
    EXPECT_TRUE(m.fs.scannedNetworks().empty()); // the finished scan is emitted only
    EXPECT_TRUE(m.logged(LogLevel::Info, "FileSystemNetworkManager::onLoadFinish : done"));
}
