// The device list dialog on a library file of its own and the fake
// machine's announcements on loopback: the refresh lists the known
// machines and skips while a scan runs, the scan marks machines heard or
// not and follows them to new addresses in table, record and row, the
// popup closes on presses outside it, its width stays fixed, a click on a
// row connects at the resolved address, and destruction mid-scan ends the
// wait with no late update.

#include "ui/device/connection/DevicesConnectDlg.h"
#include "library/LibraryPaths.h"
#include "machine/discovery/DeviceDiscoveryService.h"
#include "machine/discovery/MachineDetector.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/base/LogCollector.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachineUdp.h"
#include "ui/device/connection/AddDeviceDlg.h"
#include "ui/device/connection/DeviceItemWgt.h"
#include "ui/device/connection/DeviceListRows.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Address the fake machine listens on and the destination of its announcements; the settings use
// it as the broadcast address too, so no datagram of the fixture leaves the host.
const QHostAddress kHostLoopback(QStringLiteral("127.0.0.1"));
const QHostAddress kMachineLoopback(QStringLiteral("127.0.0.2"));

// Gives each test a database file, a fake machine and a bound detector of its own. The dialog
// borrows the detector as a raw pointer, so it has to go first; TearDown does that, and the member
// order would give the same result.
class DialogFixture : public ::testing::Test
{
protected:
    // The steps depend on each other: the file exists before the override points at it, the
    // machine listens before its port is read, and the settings are complete before the detector
    // is built from them.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("tovrin_library.db"));
        // A zero-length file is a valid, empty SQLite database, so a test that stores nothing
        // starts without even the table.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // A connection left from an earlier test in the same process would still refer to that
        // test's file.
        forgetConnections();
        LibraryPaths::setDatabaseFileOverride(path);
        ASSERT_TRUE(machine.listen(kHostLoopback));
        // Port 0 lets the system choose a free one, which is why the tests send to
        // detector->boundPort() and not to a fixed number.
        settings.localPort = 0;
        settings.queryPort = machine.port();
        settings.broadcastAddress = kHostLoopback;
        settings.queryResendMs = 20;
        settings.closingPollMs = 10;
        // Windows end when a test ends them, never by a guessed time.
        settings.discoveryMs = 60000;
        // Upper limit for a lookup by name. The tests script a reply or end the lookup themselves,
        // so reaching it means a failure and not a slow pass.
        settings.resolveTimeoutMs = 30000;
        detector = std::make_unique<MachineDetector>(settings);
        ASSERT_TRUE(detector->ensureBound());
    }
    // The dialog goes while its detector and the database override are still in place; the
    // connections are dropped next, and only then does the path return to its default. The
    // temporary directory is removed later still, with the fixture.
    void TearDown() override
    {
        dialog.reset();
        forgetConnections();
        LibraryPaths::setDatabaseFileOverride(QString());
    }

    // connectionNames() returns a list by value, so removing entries while looping over it is
    // fine. Call it only when no QSqlDatabase or QSqlQuery object still uses a connection,
    // otherwise Qt warns and their queries stop working.
    static void forgetConnections()
    {
        for (const QString& name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }

    // Runs statements through a second connection, the way other code would write to the file. The
    // inner block matters: the database and query objects must be destroyed before removeDatabase
    // is called on their name. A failed statement leaves the function early, and forgetConnections
    // then drops the name in TearDown.
    void store(const QStringList& statements)
    {
        {
            QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "side");
            side.setDatabaseName(path);
            ASSERT_TRUE(side.open());
            for (const QString& text : statements) {
                QSqlQuery query(side);
                ASSERT_TRUE(query.exec(text)) << text.toStdString();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("side"));
    }

    // Reads the table from the file through its own connection, so a check sees what was really
    // stored and not the dialog's memory. It uses EXPECT because ASSERT compiles only in functions
    // that return void. Tests that call .at() on the result get an exception, hence a failure, for
    // a missing name.
    std::map<QString, QString> tableRows()
    {
        std::map<QString, QString> rows;
        {
            QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "side");
            side.setDatabaseName(path);
            EXPECT_TRUE(side.open());
            QSqlQuery query(side);
            EXPECT_TRUE(query.exec("SELECT strDeviceName, strIP FROM t_MyDeviceList"));
            while (query.next())
                rows[query.value(0).toString()] = query.value(1).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("side"));
        return rows;
    }

    // Shop is inserted first but Mill is listed first, so the tests count on Mill at row 0 and
    // Shop at row 1. Both stored addresses lie outside loopback, so a move to an announced
    // 127.0.0.x address cannot be confused with the stored value.
    void knowShopAndMill()
    {
        store({"CREATE TABLE t_MyDeviceList (strDeviceName TEXT PRIMARY KEY, strIP TEXT)",
               "INSERT INTO t_MyDeviceList VALUES ('Shop', '192.168.1.23')",
               "INSERT INTO t_MyDeviceList VALUES ('Mill', '192.168.1.30')"});
    }

    // Call it after the rows are stored, or at least before the first refresh, since the dialog
    // reads the table once and then keeps its list. The dialog gets the same settings as the
    // detector.
    void makeDialog()
    {
        dialog = std::make_unique<DevicesConnectDlg>(nullptr, settings);
        dialog->setMachineDetector(detector.get());
        list = dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
        ASSERT_NE(list, nullptr);
    }

    // Announces, then waits until the running window has counted the
    // `counted` ones that speak for their own address.
    void announceUntilHeard(const QList<QPair<QByteArray, QHostAddress>>& announcements,
                            int counted)
    {
        // An announcement sent before the window listens could go uncounted, and the wait below
        // would then run out.
        ASSERT_TRUE(testwait::pumpUntil("the scan listens",
                                        [&] { return dialog->isPresenceScanListening(); }));
        for (const auto& a : announcements)
            machine.announce(a.first, a.second, kHostLoopback, detector->boundPort());
        // The count may be smaller than the number sent, because an announcement that names
        // another host's address is left out. Waiting for the count makes sure the datagrams were
        // processed before a test ends the window.
        ASSERT_TRUE(testwait::pumpUntil("announcements counted", [&] {
            return dialog->presenceAnnouncementsHeard() >= counted;
        }));
    }

    // Needs a scan started by sltRefreshDeviceList, otherwise the first wait fails. It closes the
    // window by hand and pumps events until the job is gone; a refresh is skipped until then, so
    // tests call this between two refreshes.
    void finishScan()
    {
        ASSERT_TRUE(testwait::pumpUntil("the scan listens",
                                        [&] { return dialog->isPresenceScanListening(); }));
        dialog->endPresenceWindow();
        ASSERT_TRUE(testwait::pumpUntil("the scan ends",
                                        [&] { return !dialog->isBackgroundScanRunning(); }));
    }

    // Returns the first row whose stored name matches exactly, or -1 when the name is not listed;
    // several tests use -1 as proof that a row is gone.
    int rowOf(const QString& name)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(DeviceListRows::NameRole).toString() == name)
                return i;
        return -1;
    }

    // The name must be listed, as the row's widget is used without a check. The state is read from
    // the icon's style sheet and compared with DeviceItemWgt::iconStyleSheet(type, found, busy):
    // (WiFi, true, false) is a machine that was heard and is idle.
    QString rowIcon(const QString& name)
    {
        auto* row = qobject_cast<DeviceItemWgt*>(list->itemWidget(list->item(rowOf(name))));
        return row->findChild<QLabel*>("lblConnType")->styleSheet();
    }

    // Declared first and so destroyed last, after everything that may hold the database file open.
    QTemporaryDir dir;
    QString path;
    FakeMachineUdp machine;
    // Shared source for the detector and the dialog; change a value before SetUp builds the
    // detector, or the two may work with different settings.
    DeviceLinkSettings settings;
    std::unique_ptr<MachineDetector> detector;
    std::unique_ptr<DevicesConnectDlg> dialog;
    // Belongs to the dialog, so it is not to be used after dialog.reset().
    QListWidget* list = nullptr;
};

using DeviceListRowsDialog = DialogFixture;
using PresenceScanDialog = DialogFixture;

// The first refresh starts a scan even with nothing to look for. Its window lasts a minute, so the
// second call is certain to meet it running.
TEST_F(DeviceListRowsDialog, AnEmptyTableGivesAnEmptyListAndASecondRefreshSkips)
{
    makeDialog();
    // Collects from before the first refresh, so a count of 1 also shows that the first call did
    // not skip.
    LogCollector log;
    dialog->sltRefreshDeviceList();
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(dialog->isBackgroundScanRunning());
    dialog->sltRefreshDeviceList();
    EXPECT_EQ(log.count("Background scan is already running, skipping..."), 1);
}

TEST_F(DeviceListRowsDialog, KnownMachinesAreListedByNameAndReadAgainOnlyWhenAsked)
{
    knowShopAndMill();
    makeDialog();
    dialog->sltRefreshDeviceList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->data(DeviceListRows::NameRole).toString(), "Mill");
    // Before a scan has an answer, a machine is shown as not found and busy.
    EXPECT_EQ(rowIcon("Shop"), DeviceItemWgt::iconStyleSheet(ConnectionType::WiFi, false, true));
    finishScan();

    // Rows written by other code are not listed until the load is forgotten.
    store({"INSERT INTO t_MyDeviceList VALUES ('Lathe', '192.168.1.31')"});
    dialog->sltRefreshDeviceList();
    EXPECT_EQ(list->count(), 2);
    // Without this the next refresh would be skipped as a scan in progress, and the forgotten load
    // would never be read again.
    finishScan();
    dialog->setDatabaseLoaded(false);
    dialog->sltRefreshDeviceList();
    EXPECT_EQ(list->count(), 3);

    // The search field filters as it is typed.
    auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    // Upper-case letters find "Mill", so the filter ignores case. Of Lathe, Mill and Shop only one
    // row is left, and it moves to index 0.
    QTest::keyClicks(search, "MIL");
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(rowOf("Mill"), 0);
}

TEST_F(DeviceListRowsDialog, PressesOutsideThePopupCloseItAndTheWidthStaysFixed)
{
    makeDialog();
    // Leaves room to the left of the popup for the presses at negative coordinates below.
    dialog->move(100, 100);
    dialog->show();
    ASSERT_TRUE(testwait::pumpUntil("shown", [&] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->width(), 290);
    // The height of 300 is taken while the width of 500 is refused.
    dialog->resize(500, 300);
    EXPECT_EQ(dialog->size(), QSize(290, 300));
    dialog->resetSize();
    EXPECT_EQ(dialog->width(), 290);

    QSignalSpy closed(dialog.get(), &DevicesConnectDlg::sigPopupClosed);
    // A popup receives presses beyond its edges with coordinates relative to itself, so the test
    // sends them to the dialog. The ignore rectangle covers local x from -45 to -36 and y from 5
    // to 14: the press at (-40, 10) falls inside it, the one at (-200, 10) outside.
    const QPoint outside = dialog->mapToGlobal(QPoint(-40, 10));
    dialog->setIgnoreRect(QRect(outside - QPoint(5, 5), QSize(10, 10)));
    // Inside the ignore rectangle: stays open.
    QTest::mousePress(dialog.get(), Qt::LeftButton, {}, QPoint(-40, 10));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(closed.count(), 0);
    // Inside the popup: stays open.
    QTest::mousePress(dialog.get(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(dialog->isVisible());
    // Outside both: closes, and the close says so once more.
    QTest::mousePress(dialog.get(), Qt::LeftButton, {}, QPoint(-200, 10));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(closed.count(), 2);
}

TEST_F(DeviceListRowsDialog, DestroyedMidScanEndsTheWaitWithNoLateUpdate)
{
    knowShopAndMill();
    makeDialog();
    dialog->sltRefreshDeviceList();
    // Heard at a new address, but the window never ends on its own.
    announceUntilHeard(
        {{FakeMachineUdp::fields("Shop", "127.0.0.2", 8080, false), kMachineLoopback}}, 1);
    int updates = 0;
    // The detector serves as context object because it outlives the dialog; the connection itself
    // ends with its sender.
    QObject::connect(dialog.get(), &DevicesConnectDlg::sigUpdateDeviceInfo, detector.get(),
                     [&updates] { ++updates; });
    // The window would last a minute; destruction ends it at once (the job
    // may even be gone before the dialog looks, so no log line is asked).
    dialog.reset();
    // Delivers whatever the ended scan may have queued, so a late update would show up in the
    // checks that follow.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(tableRows().at("Shop"), "192.168.1.23");
}

TEST_F(PresenceScanDialog, HeardMachinesMoveTheirAddressAndUnheardOnesStayAsStored)
{
    knowShopAndMill();
    makeDialog();
    dialog->sltRefreshDeviceList();
    announceUntilHeard(
        {
            {FakeMachineUdp::fields("Shop", "127.0.0.2", 8080, true, "Run"), kMachineLoopback},
            // The later announcement of a machine wins.
            {FakeMachineUdp::fields("Shop", "127.0.0.2", 8080, false, "Idle"), kMachineLoopback},
            // A host that gives another's address is not heard.
            {FakeMachineUdp::fields("Mill", "127.0.0.9", 8080, false, "Idle"), kMachineLoopback},
            {FakeMachineUdp::fields("Router", "127.0.0.2", 8080, false), kMachineLoopback},
        },
        3);
    finishScan();
    // finishScan waits only for the job to stop, so the arrival of the result in the row is waited
    // for separately.
    ASSERT_TRUE(testwait::pumpUntil("Shop found", [&] {
        return rowIcon("Shop") == DeviceItemWgt::iconStyleSheet(ConnectionType::WiFi, true, false);
    }));

    // The new address reaches the table, the record and the row.
    EXPECT_EQ(tableRows().at("Shop"), "127.0.0.2");
    // The records are in name order like the rows: index 0 is Mill, index 1 is Shop.
    const auto& known = dialog->knownDevices();
    EXPECT_EQ(known.at(1).strDeviceName, "Shop");
    EXPECT_EQ(known.at(1).strDevAddress, "127.0.0.2");
    EXPECT_TRUE(known.at(1).bFindInWifi);
    EXPECT_FALSE(known.at(1).bBusy);
    EXPECT_EQ(list->item(rowOf("Shop"))->data(DeviceListRows::AddressRole).toString(), "127.0.0.2");

    // Not heard: not found, busy, address kept.
    EXPECT_EQ(rowIcon("Mill"), DeviceItemWgt::iconStyleSheet(ConnectionType::WiFi, false, true));
    EXPECT_EQ(tableRows().at("Mill"), "192.168.1.30");
    EXPECT_EQ(known.at(0).strDevAddress, "192.168.1.30");
    EXPECT_FALSE(known.at(0).bFindInWifi);

    // The unknown machine waits for the add-device dialog.
    const QVector<HeardMachine> candidates = dialog->candidateMachines();
    ASSERT_EQ(candidates.size(), 1);
    EXPECT_EQ(candidates.at(0).name, "Router");
}

TEST_F(PresenceScanDialog, AClickOnAWifiRowConnectsAtTheResolvedAddressAndStoresIt)
{
    knowShopAndMill();
    makeDialog();
    QList<QPair<QString, QString>> connects;
    bool answer = true;
    // Plays the part of the controller. The connection is direct, so the lambda's return value
    // comes back to the dialog as the result of the signal and tells it whether the connection
    // started.
    QObject::connect(dialog.get(), &DevicesConnectDlg::sigDeviceConnected,
                     [&](const QString& address, const ConnectionType&, const QString& name) {
                         connects.append({address, name});
                         return answer;
                     });
    dialog->sltRefreshDeviceList();
    dialog->show();
    machine.setReplies({{FakeMachineUdp::fields("Shop", "127.0.0.1", 8080, false, "Idle"), {}}});

    // The click ends the running scan before it asks by name.
    const QRect shopRow = list->visualItemRect(list->item(rowOf("Shop")));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, shopRow.center());
    // No events are pumped in between: by the time the click returns, the scan has ended, the name
    // is resolved and the connection has been asked for.
    ASSERT_EQ(connects.size(), 1);
    EXPECT_EQ(connects.at(0), qMakePair(QString("127.0.0.1"), QString("Shop")));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(tableRows().at("Shop"), "127.0.0.1");
    EXPECT_EQ(list->item(rowOf("Shop"))->data(DeviceListRows::AddressRole).toString(), "127.0.0.1");

    // A refused connection stores nothing.
    answer = false;
    machine.setReplies({{FakeMachineUdp::fields("Mill", "127.0.0.1", 8080, false), {}}});
    // The accepted connection hid the dialog, so it is shown again before the second click.
    dialog->show();
    const QRect millRow = list->visualItemRect(list->item(rowOf("Mill")));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, millRow.center());
    ASSERT_EQ(connects.size(), 2);
    EXPECT_EQ(tableRows().at("Mill"), "192.168.1.30");
}

TEST_F(PresenceScanDialog, ADeletedRowIsForgottenAndTheNextScanOffersItAsNew)
{
    knowShopAndMill();
    makeDialog();
    dialog->show();
    dialog->sltRefreshDeviceList();
    auto* shop = qobject_cast<DeviceItemWgt*>(list->itemWidget(list->item(rowOf("Shop"))));
    // The row's own delete button is pressed while the scan still runs. It has to remove the
    // machine from the list, the table and the records together; one left behind in the records
    // would not be offered as new below.
    QTest::mouseClick(shop->findChild<QPushButton*>("btnImgDevDel"), Qt::LeftButton);
    EXPECT_EQ(rowOf("Shop"), -1);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(tableRows().count("Shop"), 0u);
    EXPECT_FALSE(std::any_of(dialog->knownDevices().cbegin(), dialog->knownDevices().cend(),
                             [](const DeviceInfo& info) { return info.strDeviceName == "Shop"; }));
    finishScan();

    dialog->sltRefreshDeviceList();
    announceUntilHeard(
        {{FakeMachineUdp::fields("Shop", "127.0.0.2", 8080, false), kMachineLoopback}}, 1);
    finishScan();
    const QVector<HeardMachine> candidates = dialog->candidateMachines();
    ASSERT_EQ(candidates.size(), 1);
    EXPECT_EQ(candidates.at(0).name, "Shop");
    EXPECT_EQ(candidates.at(0).address, "127.0.0.2");
    // A heard machine that is not known becomes a candidate only; the scan does not put its row
    // back.
    EXPECT_EQ(rowOf("Shop"), -1);
}

// The add-device side, with the controller's discovery service sharing the
// dialog's socket.
class AddingDialog : public DialogFixture
{
protected:
    // The Bluetooth source reads the member each time it is called, so a test may fill it after
    // this setup but must do so before it starts a wireless scan.
    void makeAddingDialog()
    {
        makeDialog();
        discovery = std::make_shared<DeviceDiscoveryService>();
        discovery->setBluetoothSource([this] { return bluetooth; });
        dialog->setDeviceDiscoveryService(discovery);
        addDlg = dialog->addDeviceDialog();
        ASSERT_NE(addDlg, nullptr);
        wifiList = addDlg->findChild<QListWidget*>("listWidget_wifi");
        bluetoothList = addDlg->findChild<QListWidget*>("listWidget_bluetooth");
        // The lambda uses members of this class, which are destroyed before the base's dialog.
        // That works because TearDown has already ended the dialog by then.
        QObject::connect(
            dialog.get(), &DevicesConnectDlg::sigDeviceConnected,
            [this](const QString& address, const ConnectionType&, const QString& name) {
                connects.append({address, name});
                return answer;
            });
    }
    void TearDown() override
    {
        DialogFixture::TearDown();
        // The state manager is one object for the whole process; a machine name parsed in one test
        // would otherwise be seen by the next.
        CNCStateManager::getInstance().reset();
    }

    // Keeps the row order, so comparing with a list checks positions as well as names.
    static QStringList names(QListWidget* rows)
    {
        QStringList all;
        for (int i = 0; i < rows->count(); ++i)
            all << rows->item(i)->data(DeviceListRows::NameRole).toString();
        return all;
    }

    // Announces while the discovery listens, then ends its window once the
    // service has counted them.
    void announceToDiscovery(const QList<QPair<QByteArray, QHostAddress>>& announcements,
                             int counted)
    {
        // The caller must have started the discovery already; this helper only feeds it and ends
        // it.
        ASSERT_TRUE(discovery->isDiscovering());
        for (const auto& a : announcements)
            machine.announce(a.first, a.second, kHostLoopback, detector->boundPort());
        ASSERT_TRUE(testwait::pumpUntil(
            "announcements counted", [&] { return discovery->announcementsHeard() >= counted; }));
        // Ends the window in this call, so callers check the lists straight afterwards without
        // pumping.
        discovery->finishDiscovery();
    }

    static DiscoveredDevice bluetoothDevice(const std::string& name, const std::string& address)
    {
        DiscoveredDevice device;
        device.name = name;
        device.address = address;
        device.type = ConnectionType::BlueTooth;
        return device;
    }

    std::shared_ptr<DeviceDiscoveryService> discovery;
    // What the next Bluetooth scan finds; empty unless a test fills it.
    std::vector<DiscoveredDevice> bluetooth;
    AddDeviceDlg* addDlg = nullptr;
    QListWidget* wifiList = nullptr;
    QListWidget* bluetoothList = nullptr;
    QList<QPair<QString, QString>> connects;
    // The controller's reply to a connection request; false stands for a refused one.
    bool answer = true;
};

TEST_F(AddingDialog, TheWirelessScanListsHeardMachinesThatAreNotKnown)
{
    knowShopAndMill();
    makeAddingDialog();
    // The background scan heard one machine that is not known.
    dialog->sltRefreshDeviceList();
    announceUntilHeard(
        {{FakeMachineUdp::fields("Router", "127.0.0.2", 8080, false), kMachineLoopback}}, 1);
    finishScan();

    // After the prefix is removed these read Drill, Shop and Orvik_Saw. Shop is already known and
    // drops out, so two of the three are expected in the Bluetooth list.
    bluetooth = {bluetoothDevice("Orvik_Drill", "AA:01"), bluetoothDevice("TV_Shop", "AA:02"),
                 bluetoothDevice("TV_Orvik_Saw", "AA:03")};
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnBrdrAddDevice"), Qt::LeftButton);
    EXPECT_TRUE(addDlg->isVisible());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->isWirelessScanRunning());
    // Listed at once from the last scan.
    EXPECT_EQ(names(wifiList), QStringList{"Router"});
    EXPECT_TRUE(addDlg->findChild<QWidget*>("widget_loading")->isVisible());

    // A refresh while the wireless scan runs is dropped silently.
    {
        LogCollector log;
        // Unlike a refresh during a background scan, this one leaves no log line, which the count
        // of 0 fixes.
        dialog->sltRefreshDeviceList();
        EXPECT_FALSE(dialog->isBackgroundScanRunning());
        EXPECT_EQ(log.count("Background scan is already running"), 0);
    }

    announceToDiscovery(
        {
            // Each machine answers on a port of its own: one address and
            // port is one machine, whatever name it gives.
            {FakeMachineUdp::fields("Lathe", "127.0.0.2", 8081, false, "Run"), kMachineLoopback},
            // Known, and already listed: neither appears again.
            {FakeMachineUdp::fields("Shop", "127.0.0.2", 8082, false), kMachineLoopback},
            {FakeMachineUdp::fields("Router", "127.0.0.2", 8080, false), kMachineLoopback},
        },
        3);
    EXPECT_FALSE(dialog->isWirelessScanRunning());
    // Of the three announcements only Lathe's adds a row: Shop is known by name, and Router's
    // address and port are listed already. New rows follow the existing ones and are not sorted
    // in.
    EXPECT_EQ(names(wifiList), (QStringList{"Router", "Lathe"}));
    EXPECT_EQ(wifiList->item(1)->data(DeviceListRows::AddressRole).toString(), "127.0.0.2");
    // The prefix goes (only the first one); a known name is not offered.
    EXPECT_EQ(names(bluetoothList), (QStringList{"Drill", "Orvik_Saw"}));
    // The row keeps the Bluetooth address, which is what a later pick hands to sltAddDeviceToSQL.
    EXPECT_EQ(bluetoothList->item(0)->data(DeviceListRows::AddressRole).toString(), "AA:01");
    EXPECT_FALSE(addDlg->findChild<QWidget*>("widget_loading")->isVisible());

    // Refreshes run again afterwards.
    dialog->sltRefreshDeviceList();
    EXPECT_TRUE(dialog->isBackgroundScanRunning());
}

TEST_F(AddingDialog, TheAddDialogEndsARunningScanWithoutWaitingForIt)
{
    knowShopAndMill();
    makeAddingDialog();
    dialog->sltRefreshDeviceList();
    // Makes sure there is an open window to cut short; without the wait the scan might be ended
    // before it had begun to listen.
    ASSERT_TRUE(
        testwait::pumpUntil("the scan listens", [&] { return dialog->isPresenceScanListening(); }));
    // The window would last a minute.
    dialog->sltScanWirelessList();
    // Checked without pumping, so the background scan must be gone when the call returns.
    EXPECT_FALSE(dialog->isBackgroundScanRunning());
    EXPECT_TRUE(discovery->isDiscovering());
    discovery->finishDiscovery();
    EXPECT_FALSE(dialog->isWirelessScanRunning());
}

TEST_F(AddingDialog, APickedMachineIsStoredOnlyWhenItsConnectionStarted)
{
    knowShopAndMill();
    makeAddingDialog();
    dialog->sltRefreshDeviceList();
    finishScan();
    answer = false;
    // The last argument tells a network address (false) from a Bluetooth one (true). A network
    // address goes to the connection as it is, without a lookup.
    dialog->sltAddDeviceToSQL("127.0.0.5", "Lathe", false);
    ASSERT_EQ(connects.size(), 1);
    EXPECT_EQ(connects.at(0), qMakePair(QString("127.0.0.5"), QString("Lathe")));
    EXPECT_EQ(tableRows().count("Lathe"), 0u);

    answer = true;
    dialog->sltAddDeviceToSQL("127.0.0.5", "Lathe", false);
    EXPECT_EQ(tableRows().at("Lathe"), "127.0.0.5");
    // The accepted machine has to enter the records as well as the table, or the next scan would
    // offer it as new.
    EXPECT_TRUE(std::any_of(dialog->knownDevices().cbegin(), dialog->knownDevices().cend(),
                            [](const DeviceInfo& info) { return info.strDeviceName == "Lathe"; }));
}

TEST_F(AddingDialog, AProvisionedBluetoothMachineIsStoredAtItsFoundAddress)
{
    // No table is prepared here, so the row read at the end also shows that storing works on a
    // database that began empty.
    makeAddingDialog();
    // The machine joined the network: it announces while the lookup listens.
    QObject::connect(discovery.get(), &DeviceDiscoveryService::discoveryStarted, detector.get(),
                     [this] {
                         machine.announce(FakeMachineUdp::fields("Drill", "127.0.0.2", 8080, false),
                                          kMachineLoopback, kHostLoopback, detector->boundPort());
                     });
    // sltAddDeviceToSQL returns only after its lookup, so the test cannot act in between and hooks
    // everything up beforehand. The call is queued so that the discovery service handles the
    // datagram first; a direct call could close the window before the machine was recorded.
    QObject::connect(
        detector.get(), &MachineDetector::datagramReceived, discovery.get(),
        [this] { discovery->finishDiscovery(); }, Qt::QueuedConnection);
    dialog->sltAddDeviceToSQL("AA:01", "Drill", true);
    ASSERT_EQ(connects.size(), 1);
    // The connection uses the announced network address and not the Bluetooth address AA:01 that
    // was passed in.
    EXPECT_EQ(connects.at(0), qMakePair(QString("127.0.0.2"), QString("Drill")));
    EXPECT_EQ(tableRows().at("Drill"), "127.0.0.2");
}

TEST_F(AddingDialog, ABluetoothMachineNotOnTheNetworkYetIsNotConnected)
{
    makeAddingDialog();
    // Ends the lookup with nothing heard. Being queued, it runs after the code that starts the
    // discovery has returned, not in the middle of it.
    QObject::connect(
        discovery.get(), &DeviceDiscoveryService::discoveryStarted, discovery.get(),
        [this] { discovery->finishDiscovery(); }, Qt::QueuedConnection);
    // Must exist before the call below, since the warning box opens inside that call.
    ModalScript boxes;
    dialog->sltAddDeviceToSQL("AA:01", "Drill", true);
    EXPECT_TRUE(connects.isEmpty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Warning");
    EXPECT_EQ(boxes.boxes[0].text,
              "No device found!\nThe network configuration operation was just performed and may "
              "take some time. Please try again later.");
    EXPECT_EQ(tableRows().count("Drill"), 0u);
}

TEST_F(AddingDialog, ATypedAddressIsStoredByTheNameTheMachineReports)
{
    knowShopAndMill();
    makeAddingDialog();
    dialog->sltRefreshDeviceList();
    finishScan();
    // The name reaches the dialog by way of this shared state: sltIPConnectDev keeps the typed
    // address pending, the parsed content supplies wifi.machine_name, and finishPendingIPConnect
    // joins the two into a table row.
    CNCStateManager& state = CNCStateManager::getInstance();

    // A refused connection leaves nothing pending.
    answer = false;
    EXPECT_FALSE(dialog->sltIPConnectDev("127.0.0.2"));
    EXPECT_TRUE(dialog->pendingIPAddress().isEmpty());

    // A known name: its address moves, no row is added.
    answer = true;
    ASSERT_TRUE(dialog->sltIPConnectDev("127.0.0.2"));
    // The name is empty because a typed address says nothing about which machine answers there.
    EXPECT_EQ(connects.last(), qMakePair(QString("127.0.0.2"), QString()));
    state.parseContent("wifi.machine_name = Shop\n");
    dialog->finishPendingIPConnect(true);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(tableRows().at("Shop"), "127.0.0.2");
    EXPECT_EQ(list->item(rowOf("Shop"))->data(DeviceListRows::AddressRole).toString(), "127.0.0.2");
    // Nothing pending any more: a second end changes nothing.
    state.parseContent("wifi.machine_name = Other\n");
    dialog->finishPendingIPConnect(true);
    EXPECT_EQ(tableRows().count("Other"), 0u);

    // A new name is stored and gets a row at the end.
    ASSERT_TRUE(dialog->sltIPConnectDev("127.0.0.3"));
    state.parseContent("wifi.machine_name = Lathe\n");
    dialog->finishPendingIPConnect(true);
    EXPECT_EQ(tableRows().at("Lathe"), "127.0.0.3");
    // Row 2 follows Mill and Shop; sorted by name, Lathe would have come first.
    EXPECT_EQ(rowOf("Lathe"), 2);

    // A failed start-up, or a machine without a name, stores nothing.
    ASSERT_TRUE(dialog->sltIPConnectDev("127.0.0.4"));
    state.parseContent("wifi.machine_name = Saw\n");
    dialog->finishPendingIPConnect(false);
    EXPECT_EQ(tableRows().count("Saw"), 0u);
    // Clears the name Saw, which would otherwise still be set and be stored for the next address.
    state.reset();
    ASSERT_TRUE(dialog->sltIPConnectDev("127.0.0.4"));
    LogCollector log;
    dialog->finishPendingIPConnect(true);
    EXPECT_EQ(log.count("IP connect finished but wifi.machine_name is empty"), 1);
    // Shop, Mill and Lathe; neither Saw nor a row with an empty name was added.
    EXPECT_EQ(tableRows().size(), 3u);
}

// Inline row editing: the dialog's slots, reached through buttons of the
// rows as their sender.
class DeviceInlineRename : public DialogFixture
{
protected:
    // The slots find their row through the sender, so they are wired to each row's own widgets.
    // The wiring belongs to the widgets of this one refresh: rows built later, as by a search, do
    // not have it.
    void SetUp() override
    {
        DialogFixture::SetUp();
        knowShopAndMill();
        makeDialog();
        dialog->sltRefreshDeviceList();
        ASSERT_EQ(list->count(), 2);
        ASSERT_EQ(rowOf("Mill"), 0);
        for (int i = 0; i < list->count(); ++i) {
            QWidget* row = list->itemWidget(list->item(i));
            QObject::connect(row->findChild<QPushButton*>("btnImgDevRename"), &QPushButton::clicked,
                             dialog.get(), &DevicesConnectDlg::sltRenameButtonClicked);
            QObject::connect(field(i), &QLineEdit::editingFinished, dialog.get(),
                             &DevicesConnectDlg::sltEditingFinished);
        }
    }
    QLineEdit* field(int row) const
    {
        // The search field of the dialog has the same object name, so the lookup starts from the
        // row's widget.
        return list->itemWidget(list->item(row))->findChild<QLineEdit*>("lineEdit");
    }
    void rename(int row) const
    {
        // click() makes the button the sender, which a direct call of the slot would not do.
        list->itemWidget(list->item(row))->findChild<QPushButton*>("btnImgDevRename")->click();
    }
    // A push button of the row's own, wired to the dialog's delete slot.
    QPushButton* deleteButtonIn(int row) const
    {
        // The row widget owns the button, so the pointer is not to be used once the row is gone.
        // The built-in btnImgDevDel is left alone because pressing it also removes the machine
        // from the table.
        auto* button = new QPushButton(list->itemWidget(list->item(row)));
        QObject::connect(button, &QPushButton::clicked, dialog.get(),
                         &DevicesConnectDlg::sltDeleteButtonClicked);
        return button;
    }
};

TEST_F(DeviceInlineRename, ARenameEditsOneRowAtATimeAndReportsTheNewName)
{
    QSignalSpy renamed(dialog.get(), &DevicesConnectDlg::sigDeviceRenamed);
    EXPECT_EQ(dialog->editingLineEdit(), nullptr);
    EXPECT_TRUE(field(0)->isReadOnly());

    rename(0);
    EXPECT_FALSE(field(0)->isReadOnly());
    EXPECT_TRUE(field(0)->isEnabled());
    // The whole name is selected, so the typing further down replaces it and does not append to
    // it.
    EXPECT_EQ(field(0)->selectedText(), "Mill");
    EXPECT_EQ(dialog->editingLineEdit(), field(0));
    EXPECT_EQ(dialog->editingItem(), list->item(0));

    // Another row's rename moves the edit there.
    rename(1);
    EXPECT_TRUE(field(0)->isReadOnly());
    EXPECT_FALSE(field(0)->isEnabled());
    EXPECT_FALSE(field(1)->isReadOnly());
    EXPECT_EQ(dialog->editingItem(), list->item(1));

    // Typed over the selected name, ended with Return.
    QTest::keyClicks(field(1), "Router");
    QTest::keyClick(field(1), Qt::Key_Return);
    // One report in total: moving the edit from row 0 to row 1 did not count as a rename of row 0.
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(renamed.at(0).at(1).toString(), "Router");
    EXPECT_TRUE(field(1)->isReadOnly());
    EXPECT_FALSE(field(1)->isEnabled());
    EXPECT_EQ(dialog->editingLineEdit(), nullptr);
    EXPECT_EQ(dialog->editingItem(), nullptr);

    // With nothing edited the end reports nothing.
    dialog->sltEditingFinished();
    EXPECT_EQ(renamed.count(), 1);
}

TEST_F(DeviceInlineRename, SendersOutsideTheRowsChangeNothing)
{
    QSignalSpy deleted(dialog.get(), &DevicesConnectDlg::sigDeviceDeleted);
    // No sender, a button outside every row, a sender that is no button.
    dialog->sltRenameButtonClicked();
    dialog->sltDeleteButtonClicked();
    QPushButton outside;
    QObject::connect(&outside, &QPushButton::clicked, dialog.get(),
                     &DevicesConnectDlg::sltRenameButtonClicked);
    QObject::connect(&outside, &QPushButton::clicked, dialog.get(),
                     &DevicesConnectDlg::sltDeleteButtonClicked);
    outside.click();
    // The box sits inside row 0, so only its type can rule it out: a check box is an abstract
    // button but not a push button.
    auto* box = new QCheckBox(list->itemWidget(list->item(0)));
    QObject::connect(box, &QCheckBox::clicked, dialog.get(),
                     &DevicesConnectDlg::sltRenameButtonClicked);
    QObject::connect(box, &QCheckBox::clicked, dialog.get(),
                     &DevicesConnectDlg::sltDeleteButtonClicked);
    box->click();
    EXPECT_EQ(dialog->editingLineEdit(), nullptr);
    EXPECT_TRUE(field(0)->isReadOnly());
    EXPECT_EQ(deleted.count(), 0);
    EXPECT_EQ(list->count(), 2);
}

TEST_F(DeviceInlineRename, ADeleteReportsTheRowAndTakesItOut)
{
    QSignalSpy deleted(dialog.get(), &DevicesConnectDlg::sigDeviceDeleted);
    QSignalSpy renamed(dialog.get(), &DevicesConnectDlg::sigDeviceRenamed);
    // The row is put into editing first, to show that deleting it also clears the edit.
    rename(0);
    deleteButtonIn(0)->click();
    ASSERT_EQ(deleted.count(), 1);
    // The reported index is the row's position before removal; afterwards Shop moves up from 1 to
    // 0.
    EXPECT_EQ(deleted.at(0).at(0).toInt(), 0);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(rowOf("Shop"), 0);
    // The deleted row's edit ended with it.
    EXPECT_EQ(dialog->editingItem(), nullptr);
    // An edit still remembered here would report a rename for a row that no longer exists.
    dialog->sltEditingFinished();
    EXPECT_EQ(renamed.count(), 0);
    // The machine itself is not forgotten by this path.
    EXPECT_EQ(tableRows().count("Mill"), 1u);
}

TEST_F(DeviceInlineRename, ASearchThatRebuildsTheRowsEndsTheEdit)
{
    rename(1);
    ASSERT_NE(dialog->editingItem(), nullptr);
    auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    ASSERT_NE(search, nullptr);
    // "Sh" still matches Shop, the machine being edited. The edit ends all the same, because the
    // filter replaces the row's widgets and the remembered field and item would point at the old
    // ones.
    QTest::keyClicks(search, "Sh");
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(dialog->editingLineEdit(), nullptr);
    EXPECT_EQ(dialog->editingItem(), nullptr);
}

} // namespace
