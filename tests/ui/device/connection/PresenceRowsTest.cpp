// The device list's USB and serial rows on the scripted USB bus: the
// presence snapshot becomes USB rows once a name is read, at most three
// attempts on a test clock, names drawn from where a machine sits, the
// other rows left alone.

#include "library/LibraryPaths.h"
#include "machine/control/MachineController.h"
#include "machine/discovery/DeviceDiscoveryService.h"
#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/SerialPortScanner.h"
#include "machine/discovery/UsbPresenceService.h"
#include "tests/support/FakeUiClock.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakeusb/FakeUsbBus.h"
#include "tests/support/fakeusb/FakeUsbPresence.h"
#include "ui/device/connection/DeviceItemWgt.h"
#include "ui/device/connection/DeviceListRows.h"
#include "ui/device/connection/DevicesConnectDlg.h"
#include "ui/device/connection/UsbDisplayName.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using usbtest::FakeDeviceSpec;

// Runs the connection dialog against a scripted USB bus and checks which machines it lists, under
// what names and when. The controller's presence thread picks up a plugged device and publishes a
// snapshot; the dialog then tries to read the name on timers and adds a row once it has one or its
// attempts run out. Tests wait for the thread with awaitSnapshotOf() and move the timers with
// step(), as the test clock stands still by itself. The libusb table, the database path and the
// SQL connections are process-wide, so the fixture sets them before building the controller and
// resets them after destroying it.
QUsbDeviceInfo infoAt(quint8 bus, quint8 port, const QString& portPath)
{
    QUsbDeviceInfo info;
    info.setVid(0x303A);
    info.setPid(0x4002);
    info.setBus(bus);
    info.setPort(port);
    info.setPortPath(portPath);
    return info;
}

TEST(PresenceRows, DisplayNamesComeFromWhereTheMachineSits)
{
    const QUsbDeviceInfo first = infoAt(1, 2, QStringLiteral("2"));
    // The key is the vendor id and product id, high byte first, then bus 1, port 2 and the port
    // path as text, where "2" is 0x32.
    EXPECT_EQ(usbNameKey(first), QByteArray("\x30\x3A\x40\x02\x01\x02\x32", 7));

    // The set holds the names given out in one pass, and usbDisplayName() adds to it. That is how
    // the second call with an equal key knows to move from 379710 to 379711.
    QSet<QString> used;
    EXPECT_EQ(usbDisplayName(QStringLiteral("Mill"), first, used), QStringLiteral("Mill-379710"));
    // The same key again in one pass: one higher.
    EXPECT_EQ(usbDisplayName(QStringLiteral("Mill"), first, used), QStringLiteral("Mill-379711"));
    // Another port, another suffix; a new pass starts afresh.
    const QString other = usbDisplayName(QStringLiteral("Mill"), infoAt(1, 3, "3"), used);
    // Only the last six characters are compared, because the part before them is the same product
    // name.
    EXPECT_NE(other.right(6), QStringLiteral("379710"));
    QSet<QString> fresh;
    EXPECT_EQ(usbDisplayName(QStringLiteral("Mill"), first, fresh), QStringLiteral("Mill-379710"));

    // Without a port path there is no key, even though bus and port are known. With one, the key
    // is bus and path: bus 3 and "1.4" give "3:1.4", and port 4 plays no part.
    EXPECT_TRUE(UsbPresenceService::portKey(infoAt(1, 2, QString())).isEmpty());
    EXPECT_EQ(UsbPresenceService::portKey(infoAt(3, 4, QStringLiteral("1.4"))),
              QStringLiteral("3:1.4"));
}

class PresenceRowsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("tovrin_library.db"));
        // Leaves an empty file at the path. SQLite treats a file of zero bytes as a new, empty
        // database.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Connections left by an earlier test would still point at that test's database, so they
        // go before the path is changed.
        forgetConnections();
        LibraryPaths::setDatabaseFileOverride(path);
        // Port 0 lets the system choose a free port, so test runs side by side do not compete for
        // one.
        settings.localPort = 0;
        settings.queryPort = 9;
        // Loopback keeps the discovery queries on this computer.
        settings.broadcastAddress = QHostAddress(QStringLiteral("127.0.0.1"));
        settings.discoveryMs = 60000; // ended by the test
        detector = std::make_unique<MachineDetector>(settings);
        ASSERT_TRUE(detector->ensureBound());
        // The controller's presence thread watches the scripted bus.
        UsbPresenceLibusb::programDefault() = usbtest::presenceLibusbOf(fake.bus);
        controller = std::make_unique<MachineController>();
        // The lambda reads the member at each call, so a test can add ports after SetUp has run.
        controller->discoveryService()->serialDiscoverer()->setEnumerator(
            [this] { return serialPorts; });
    }
    void TearDown() override
    {
        // The dialog holds plain pointers to the detector and the controller, so it goes first.
        // The controller goes before the libusb table is put back, because its presence thread
        // works on the scripted bus.
        dialog.reset();
        controller.reset();
        UsbPresenceLibusb::programDefault() = UsbPresenceLibusb::system();
        forgetConnections();
        LibraryPaths::setDatabaseFileOverride(QString());
    }
    static void forgetConnections()
    {
        // connectionNames() returns its own list, so removing connections inside the loop does not
        // disturb the iteration.
        for (const QString& name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }

    int plug(uint8_t port, const std::string& product, bool readable = true)
    {
        // The serial number depends on the product alone. Two devices called "Mill" therefore
        // share it and differ only in their port.
        FakeDeviceSpec spec = FakeDeviceSpec::bulk(0x303A, 0x4002, 1, port, "SN" + product);
        // The chain becomes the port path, so a device on port 2 gets the key "1:2".
        spec.portChain = {port};
        spec.product = product;
        // The device still shows up on the bus, but opening it fails and its strings cannot be
        // read.
        if (!readable)
            spec.openError = LIBUSB_ERROR_ACCESS;
        return fake.bus.plug(spec);
    }
    UsbPresenceService* presence() { return controller->usbPresenceService(); }
    // Waits for the presence thread to see `count` devices.
    void awaitSnapshotOf(int count)
    {
        // The scan runs on another thread, so the wait must keep the event loop going.
        // hasSnapshot() matters when waiting for 0 devices, since the list is also empty before
        // the first snapshot.
        presence()->requestScan(false);
        ASSERT_TRUE(testwait::pumpUntil("the presence snapshot", [&] {
            return presence()->hasSnapshot() && presence()->devices().size() == count;
        }));
    }
    void openDialog()
    {
        dialog = std::make_unique<DevicesConnectDlg>(nullptr, settings);
        dialog->setMachineDetector(detector.get());
        // The clock goes in before the services are attached and the dialog is shown, so that
        // timers started by those steps already run on test time.
        dialog->setUiClock(clock);
        dialog->setDeviceDiscoveryService(controller->discoveryService());
        dialog->setMachineController(controller.get());
        dialog->show();
    }
    // Steps the clock by `ms` and lets an attempt that starts finish.
    void step(int ms)
    {
        // If the step starts no attempt, the condition below already holds and the wait ends at
        // once.
        clock->advance(ms);
        ASSERT_TRUE(testwait::pumpUntil("the name attempt",
                                        [&] { return !dialog->isUsbDetailRefreshRunning(); }));
    }
    void refreshOnce()
    {
        // The window would stay open for discoveryMs, 60 seconds, so it is closed by hand. That
        // has to wait until the scan is listening, and the rows are settled only once the scan has
        // ended.
        dialog->sltRefreshDeviceList();
        ASSERT_TRUE(testwait::pumpUntil("the scan listens",
                                        [&] { return dialog->isPresenceScanListening(); }));
        dialog->endPresenceWindow();
        ASSERT_TRUE(testwait::pumpUntil("the presence scan's end",
                                        [&] { return !dialog->isBackgroundScanRunning(); }));
    }
    QListWidget* list() { return dialog->findChild<QListWidget*>(QStringLiteral("listWidget")); }
    QStringList rowNames()
    {
        QStringList names;
        // Names are taken in the order shown, so comparing the list also checks the sorting.
        for (int i = 0; i < list()->count(); ++i)
            names << list()->item(i)->data(DeviceListRows::NameRole).toString();
        return names;
    }
    QString suffixAt(uint8_t port, const QString& base)
    {
        // A fresh set gives the plain suffix, without the step up that a name already taken would
        // cause.
        QSet<QString> used;
        return usbDisplayName(base, infoAt(1, port, QString::number(port)), used);
    }

    // Members are destroyed in reverse order, so the scripted bus, declared first, outlives
    // everything that may still use it.
    usbtest::ScopedFakeUsbBus fake;
    QTemporaryDir dir;
    DeviceLinkSettings settings;
    std::unique_ptr<MachineDetector> detector;
    std::unique_ptr<MachineController> controller;
    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();
    std::unique_ptr<DevicesConnectDlg> dialog;
    std::vector<SerialPortInfo> serialPorts; // as the system lists them
};

TEST_F(PresenceRowsFixture, AReadableMachineIsListedAfterTheFirstAttemptNotBefore)
{
    plug(2, "Mill");
    awaitSnapshotOf(1);
    // The snapshot already holds the device under a placeholder name. The dialog must not list it
    // yet, which the empty row list below confirms.
    EXPECT_EQ(presence()->devices().at(0).info.product(), QStringLiteral("Unknown USB Device"));
    openDialog();
    EXPECT_TRUE(rowNames().isEmpty());
    EXPECT_EQ(dialog->usbAttemptsLeft(), 3);
    EXPECT_EQ(dialog->usbDetailTimerIntervalMs(), 150);

    // One millisecond short of the 150 ms delay nothing may happen; the next step(1) reaches it
    // and the first attempt reads the name.
    step(149);
    EXPECT_TRUE(rowNames().isEmpty());
    step(1);
    EXPECT_EQ(rowNames(), QStringList{QStringLiteral("Mill-379710")});
    QListWidgetItem* row = list()->item(0);
    EXPECT_EQ(row->data(DeviceListRows::TypeRole).toInt(), int(ConnectionType::USB));
    EXPECT_EQ(row->data(DeviceListRows::PortKeyRole).toString(), QStringLiteral("1:2"));
    EXPECT_EQ(row->data(DeviceListRows::PresenceIdRole).toULongLong(),
              presence()->devices().at(0).generation);
    EXPECT_TRUE(
        row->data(DeviceListRows::AddressRole).toString().startsWith("USB_303a_4002_1_2_0"));
    EXPECT_EQ(list()->itemWidget(row)->toolTip(), QStringLiteral("1:2"));
    // Named: the next attempt finds nothing to read and uses up none.
    EXPECT_EQ(dialog->usbDetailTimerIntervalMs(), 500);
    step(500);
    // Three attempts less the one made at 150 ms leaves 2.
    EXPECT_EQ(dialog->usbAttemptsLeft(), 2);
    EXPECT_EQ(rowNames(), QStringList{QStringLiteral("Mill-379710")});
}

TEST_F(PresenceRowsFixture, UnreadableStringsAreListedAsUnknownAfterTheThirdAttempt)
{
    plug(2, "Mill", false);
    awaitSnapshotOf(1);
    openDialog();
    // The attempts fall at 150, 650 and 1150 ms after opening. The row must be absent before each
    // of them and appear only when the last has failed.
    const int delays[] = {150, 500, 500};
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_TRUE(rowNames().isEmpty()) << "before attempt " << attempt + 1;
        EXPECT_EQ(dialog->usbDetailTimerIntervalMs(), delays[attempt]);
        step(delays[attempt]);
    }
    EXPECT_EQ(rowNames(), QStringList{suffixAt(2, QStringLiteral("Unknown USB Device"))});
    EXPECT_EQ(dialog->usbAttemptsLeft(), 0);
    EXPECT_FALSE(dialog->isUsbDetailTimerActive());
}

TEST_F(PresenceRowsFixture, TwoPortsTwoNamesStableAcrossRefreshesBesideSerialRows)
{
    plug(2, "Mill");
    plug(5, "Mill");
    serialPorts.push_back(SerialPortInfo{});
    serialPorts.back().portName = "ttyACM0"; // a serial row is named by its port
    serialPorts.back().vendorId = SerialPortScanner::kBridgeVendorId;
    serialPorts.back().productId = SerialPortScanner::kBridgeProductId;
    awaitSnapshotOf(2);
    openDialog();
    step(150);
    const QStringList usbNames = {suffixAt(2, "Mill"), suffixAt(5, "Mill")};
    QStringList sorted = usbNames;
    // The suffixes come from the ports, so the order of the two names is not obvious and is worked
    // out by sorting.
    sorted.sort();
    EXPECT_EQ(rowNames(), sorted);
    EXPECT_NE(usbNames.at(0), usbNames.at(1));

    // The serial row first appears with a refresh. The second pass shows that repeating it neither
    // adds duplicates nor renames the machines.
    for (int pass = 0; pass < 2; ++pass) {
        refreshOnce();
        EXPECT_EQ(rowNames(), sorted + QStringList{QStringLiteral("ttyACM0")})
            << "refresh " << pass + 1;
    }
    const QListWidgetItem* serial = list()->item(2);
    EXPECT_EQ(serial->data(DeviceListRows::TypeRole).toInt(), int(ConnectionType::SerialPort));
    EXPECT_EQ(serial->data(DeviceListRows::AddressRole).toString(), QStringLiteral("ttyACM0"));

    // A search that no USB name holds: the USB rows go, the serial row
    // stays, and a later synchronisation brings none back.
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QStringLiteral("tty"));
    EXPECT_EQ(rowNames(), QStringList{QStringLiteral("ttyACM0")});
    // An empty merge brings no new details but still makes the dialog synchronise its rows, with
    // the search text in force.
    presence()->mergeDetails({});
    EXPECT_EQ(rowNames(), QStringList{QStringLiteral("ttyACM0")});
}

TEST_F(PresenceRowsFixture, AReplugWaitsForItsNameAgainUnderANewPresenceId)
{
    const int device = plug(2, "Mill", false);
    awaitSnapshotOf(1);
    // The port key will be "1:2" again after the replug, so only this number tells the two
    // presences apart.
    const quint64 firstId = presence()->devices().at(0).generation;
    openDialog();
    step(150);
    step(500);
    step(500);
    ASSERT_EQ(rowNames().size(), 1);

    fake.bus.unplug(device);
    awaitSnapshotOf(0);
    EXPECT_TRUE(rowNames().isEmpty());

    plug(2, "Mill", false);
    awaitSnapshotOf(1);
    EXPECT_NE(presence()->devices().at(0).generation, firstId);
    // Not listed until its own three attempts give up.
    EXPECT_TRUE(rowNames().isEmpty());
    // The new presence starts with a full set of attempts, although the first one had used up its
    // three.
    EXPECT_EQ(dialog->usbAttemptsLeft(), 3);
    step(150);
    step(500);
    EXPECT_TRUE(rowNames().isEmpty());
    step(500);
    EXPECT_EQ(rowNames().size(), 1);
}

TEST_F(PresenceRowsFixture, ASelectedRowThatMovesStaysSelectedAndCurrent)
{
    plug(2, "Bmill");
    plug(5, "Cmill");
    awaitSnapshotOf(2);
    openDialog();
    step(150);
    ASSERT_EQ(rowNames(), (QStringList{suffixAt(2, "Bmill"), suffixAt(5, "Cmill")}));
    list()->setCurrentRow(1);
    ASSERT_TRUE(list()->item(1)->isSelected());

    // The first machine is renamed so that it sorts after the selected one.
    QUsbDeviceInfo renamed;
    // The copy keeps the device's bus, port and path and changes only the product, so the merge
    // finds the same machine.
    for (const UsbPresenceDevice& d : presence()->devices())
        if (d.portKey == QStringLiteral("1:2"))
            renamed = d.info;
    renamed.setProduct(QStringLiteral("Zmill"));
    presence()->mergeDetails({renamed});

    // "Zmill" sorts after "Cmill", so the selected row moves from index 1 to 0. Selection and
    // current row must follow the machine, not stay with the index.
    ASSERT_EQ(rowNames(), (QStringList{suffixAt(5, "Cmill"), suffixAt(2, "Zmill")}));
    EXPECT_TRUE(list()->item(0)->isSelected());
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_FALSE(list()->item(1)->isSelected());
}

} // namespace
