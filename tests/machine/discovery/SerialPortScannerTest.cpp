// The serial port scanner over an injected port list: the bridge filter,
// full rescans, the change-detecting step, the table's order and lookups.
#include "machine/discovery/SerialPortScanner.h"
#include "tests/machine/support/MachineTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The default ids are the bridge's own, so a call with just a name makes a port that a scan keeps,
// and other ids make one that it drops. The id texts come from the scanner's idText, so they agree
// with the numbers, and an id of 0 gets an empty text.
SerialPortInfo port(const std::string& name, uint16_t vid = SerialPortScanner::kBridgeVendorId,
                    uint16_t pid = SerialPortScanner::kBridgeProductId)
{
    SerialPortInfo info;
    info.portName = name;
    info.systemLocation = "/dev/" + name;
    info.vendorId = vid;
    info.productId = pid;
    info.vendorIdText = SerialPortScanner::idText(vid);
    info.productIdText = SerialPortScanner::idText(pid);
    return info;
}

// Keeps the order it is given, so comparing the result with a list also checks how the table is
// sorted.
std::vector<std::string> names(const std::vector<SerialPortInfo>& ports)
{
    std::vector<std::string> all;
    for (const SerialPortInfo& p : ports)
        all.push_back(p.portName);
    return all;
}

// Each test steers the scanner through listed and failing. The injected enumerator reads both when
// it is called, so a change made between two scans is what the next scan sees.
class SerialPortScannerTest : public ::testing::Test
{
protected:
    SerialPortScannerTest()
    {
        machine_test::ensureCoreApplication();
        // Captures this rather than a copy of the list; a copied list would stay empty, since the
        // tests fill listed after the constructor has run.
        scanner.setEnumerator([this] {
            if (failing)
                throw std::runtime_error("bus gone");
            return listed;
        });
        scanner.setLogCallback([this](LogLevel, const std::string& text) { logs.push_back(text); });
    }
    // Matches a whole log text, not a part of one.
    bool logged(const std::string& text) const
    {
        return std::find(logs.begin(), logs.end(), text) != logs.end();
    }

    SerialPortScanner scanner;
    std::vector<SerialPortInfo> listed;
    bool failing = false;
    std::vector<std::string> logs;
};

TEST_F(SerialPortScannerTest, AScanKeepsOnlyTheBridgeAndReportsEachPort)
{
    // Three ports, one kept: ttyACM0 has foreign ids and ttyS0 has none at all.
    listed = {port("ttyUSB0"), port("ttyACM0", 0x303A, 0x4002), port("ttyS0", 0, 0)};
    QSignalSpy updated(&scanner, &SerialPortScanner::portUpdated);
    QSignalSpy discovered(&scanner, &SerialPortScanner::portDiscovered);
    QSignalSpy completed(&scanner, &SerialPortScanner::scanCompleted);
    // The scan is over when the call returns, so the spies can be read without running an event
    // loop.
    EXPECT_TRUE(scanner.startScanning(20));
    EXPECT_EQ(names(scanner.getAvailablePorts()), std::vector<std::string>{"ttyUSB0"});
    ASSERT_EQ(updated.count(), 1);
    ASSERT_EQ(completed.count(), 1);
    // The signal carries the number of ports kept, not the three listed.
    EXPECT_EQ(completed.at(0).at(0).toInt(), 1);
    // Twice: the same reports again, never as new.
    EXPECT_TRUE(scanner.startScanning(20));
    EXPECT_EQ(updated.count(), 2);
    EXPECT_EQ(discovered.count(), 0);
    EXPECT_FALSE(scanner.isScanning()); // one scan per start
    EXPECT_TRUE(logs.empty());
}

TEST_F(SerialPortScannerTest, IdTextsAndTheDisplayText)
{
    // Four digits with leading zeros, and the prefix is in capitals too.
    EXPECT_EQ(SerialPortScanner::idText(0x0403), "0X0403");
    EXPECT_EQ(SerialPortScanner::idText(0xabcd), "0XABCD");
    EXPECT_EQ(SerialPortScanner::idText(0), "");
    SerialPortInfo p = port("COM3");
    // port() leaves the description empty, so there is no separator after the name.
    EXPECT_EQ(SerialPortScanner::displayText(p), "COM3");
    p.description = "FT232R";
    EXPECT_EQ(SerialPortScanner::displayText(p), "COM3 - FT232R");
}

TEST_F(SerialPortScannerTest, TheBridgeFilterReplacesAnyOtherOnceScanned)
{
    listed = {port("ttyUSB0"), port("ttyUSB1")};
    scanner.initialize();
    // Rejects every port. Had it survived the scan, the filtered list below would be empty;
    // startScanning puts the bridge filter in its place.
    scanner.setFilter([](const SerialPortInfo&) { return false; });
    scanner.startScanning(0);
    EXPECT_EQ(names(scanner.getFilteredPorts()), (std::vector<std::string>{"ttyUSB0", "ttyUSB1"}));
    // An empty id list matches no port, while a null filter lets all of them through. Both act on
    // the table already held, with no new scan in between.
    scanner.setVidPidFilter({});
    EXPECT_TRUE(scanner.getFilteredPorts().empty());
    scanner.setFilter(nullptr);
    EXPECT_EQ(scanner.getFilteredPorts().size(), 2u);
}

TEST_F(SerialPortScannerTest, TheTableSortsByteWiseAndKnowsItsPorts)
{
    // COM10 comes before COM2 because the fourth characters are compared as bytes, '1' before '2',
    // and not as numbers.
    listed = {port("COM2"), port("COM10"), port("COM1")};
    scanner.startScanning(0);
    EXPECT_EQ(names(scanner.getAvailablePorts()),
              (std::vector<std::string>{"COM1", "COM10", "COM2"}));
    EXPECT_TRUE(scanner.isPortAvailable("COM10"));
    // An unknown port still gets a record with the name asked for, so callers must test
    // isAvailable and not the name.
    const SerialPortInfo unknown = scanner.getPortInfo("COM9");
    EXPECT_EQ(unknown.portName, "COM9");
    EXPECT_FALSE(unknown.isAvailable);
    EXPECT_FALSE(scanner.isPortAvailable("COM9"));
    EXPECT_FALSE(scanner.checkPortStatus("COM1"));
    EXPECT_FALSE(scanner.checkPortBusyStatus("COM1"));
    EXPECT_EQ(scanner.scanNow().size(), 3u); // unfiltered, the table untouched
}

TEST_F(SerialPortScannerTest, AStepReportsOnlyTheDifferences)
{
    listed = {port("ttyUSB0"), port("ttyUSB1")};
    QSignalSpy discovered(&scanner, &SerialPortScanner::portDiscovered);
    QSignalSpy updated(&scanner, &SerialPortScanner::portUpdated);
    QSignalSpy removed(&scanner, &SerialPortScanner::portRemoved);
    QSignalSpy completed(&scanner, &SerialPortScanner::scanCompleted);
    // Calls the timer's step directly, so the test waits for no timer. The table starts empty,
    // which makes both ports new.
    scanner.onScanTimer();
    EXPECT_EQ(discovered.count(), 2);
    EXPECT_TRUE(logged("New serial port discovered: ttyUSB0"));
    EXPECT_TRUE(logged("Scan #1 completed, found 2 ports"));

    // A new system location alone is no change; a new description is.
    listed[0].systemLocation = "/dev/elsewhere";
    scanner.updatePortList(listed);
    EXPECT_EQ(updated.count(), 0);
    listed[1].description = "FT232R";
    // One of the two listed ports differs from the table, hence one signal, carrying the new
    // record.
    scanner.updatePortList(listed);
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.at(0).at(0).value<SerialPortInfo>().description, "FT232R");

    // Nothing listed: each port goes, in name order, and a receiver may
    // ask the scanner meanwhile.
    std::vector<size_t> sizesSeen;
    // The receiver lives in this thread, so it runs inside updatePortList and calls back into the
    // scanner. Emitting while holding a non-recursive lock that getAvailablePorts also takes would
    // hang here.
    QObject::connect(&scanner, &SerialPortScanner::portRemoved, [&](const std::string&) {
        sizesSeen.push_back(scanner.getAvailablePorts().size());
    });
    logs.clear();
    scanner.updatePortList({});
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed.at(0).at(0).value<std::string>(), "ttyUSB0");
    EXPECT_EQ(removed.at(1).at(0).value<std::string>(), "ttyUSB1");
    // The description comes from the table's stored record, as the new list no longer has the
    // port.
    EXPECT_EQ(logs, (std::vector<std::string>{"Serial port removed: ttyUSB0",
                                              "Serial port removed: ttyUSB1 - FT232R"}));
    // The table is already empty at the first signal, so no receiver sees it half cleared.
    EXPECT_EQ(sizesSeen, (std::vector<size_t>{0, 0}));
    EXPECT_GE(completed.count(), 1);
}

TEST_F(SerialPortScannerTest, AFailedScanReportsAnErrorAndNoCompletion)
{
    failing = true;
    QSignalSpy errors(&scanner, &SerialPortScanner::errorOccurred);
    QSignalSpy completed(&scanner, &SerialPortScanner::scanCompleted);
    scanner.startScanning(0);
    // Both ways of scanning must catch the enumerator's exception and turn it into a signal, which
    // makes two errors.
    scanner.onScanTimer();
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Scan error: bus gone"));
    EXPECT_EQ(completed.count(), 0);
    EXPECT_TRUE(logged("Scan error: bus gone"));
    // Stopping a scanner that never ran periodically does nothing.
    QSignalSpy stopped(&scanner, &SerialPortScanner::scanningStopped);
    // The failed scans have logged, so the list is emptied to let the last check cover
    // stopScanning alone.
    logs.clear();
    scanner.stopScanning();
    EXPECT_EQ(stopped.count(), 0);
    EXPECT_TRUE(logs.empty());
}

} // namespace
