#pragma once
// What the Device page's roads share to reach a machine through the device
// list: a loopback address of the road's own for the fake machine, a
// library file of the road's own that knows machines by name, the fake
// machine's UDP side at that address (its announcements and its replies to
// the name query), the list's network settings aimed there, a machine
// known to the library file in use, and the steps a user takes: a press on
// the identity panel to drop the list down, a click on a machine's row.
#include "library/LibraryPaths.h"
#include "machine/control/MachineController.h"
#include "machine/discovery/DeviceDiscoveryService.h"
#include "machine/discovery/DeviceLinkSettings.h"
#include "machine/discovery/MachineDetector.h"
#include "tests/app/window/ByHand.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/support/fakemachine/FakeMachineUdp.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/connection/DevicesConnectDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

class KnownMachineNetwork
{
public:
    // The machines' usual port: an address typed or stored without one
    // reaches the machine's link there.
    static constexpr quint16 kMachinePort = 2222;

    // Starts the machine's link at the usual port on a loopback address of
    // its own. The address is drawn at random from 127.0.0.0/8 and the next
    // one is tried while the port is taken there, so that whole test runs
    // side by side on one computer (their roads each with a machine at
    // that port) never meet at one address.
    ::testing::AssertionResult claimAddress(fakemachine::FakeMachine& machine)
    {
        std::random_device seed;
        std::mt19937 draw(seed());
        // 127.0.0.1 and the network's and broadcast-looking hosts stay out.
        std::uniform_int_distribution<quint32> host(0x000100u, 0xfffefeu);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const quint32 candidate = 0x7f000000u | host(draw);
            const quint32 last = candidate & 0xffu;
            if (last == 0 || last == 0xff)
                continue;
            const QString text = QHostAddress(candidate).toString();
            if (machine.startTcpAt(text.toStdString(), kMachinePort)) {
                ip = text;
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure()
               << "no loopback address has port " << kMachinePort << " free for the machine";
    }

    // Known machines as name and stored address; `replyName` is the name
    // the machine gives when asked. The machine's address is claimed first.
    ::testing::AssertionResult setUp(const QList<QPair<QString, QString>>& known,
                                     const QString& replyName)
    {
        if (ip.isEmpty())
            return ::testing::AssertionFailure() << "the machine has no address yet";
        if (!dir.isValid())
            return ::testing::AssertionFailure() << "no temporary folder";
        database = dir.filePath(QStringLiteral("tovrin_library.db"));
        QStringList statements{
            "CREATE TABLE t_MyDeviceList (strDeviceName TEXT PRIMARY KEY, strIP TEXT)"};
        for (const auto& machine : known)
            statements << QStringLiteral("INSERT INTO t_MyDeviceList VALUES ('%1', '%2')")
                              .arg(machine.first, machine.second);
        if (!execute(statements))
            return ::testing::AssertionFailure() << "the library file cannot be written";
        LibraryPaths::setDatabaseFileOverride(database);
        name = replyName;
        if (!udp.listen(machineAddress()))
            return ::testing::AssertionFailure() << "the machine's UDP side does not listen";
        udp.setReplies({{announcement(), {}}});
        saved = DeviceLinkSettings::programDefaults();
        DeviceLinkSettings& settings = DeviceLinkSettings::programDefaults();
        settings.localPort = 0;
        settings.queryPort = udp.port();
        settings.broadcastAddress = machineAddress();
        settings.queryResendMs = 100;
        settings.closingPollMs = 20;
        // Windows short enough to pass while a road waits on what they
        // find; no refresh of the list's own in between.
        settings.discoveryMs = 1500;
        settings.wirelessScanMs = 1500;
        settings.refreshIntervalMs = 600000;
        return ::testing::AssertionSuccess();
    }
    void tearDown()
    {
        DeviceLinkSettings::programDefaults() = saved;
        for (const QString& connection : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(connection);
        LibraryPaths::setDatabaseFileOverride(QString());
    }

    // The machine's address, as a user types it and the table keeps it.
    const QString& machineIp() const { return ip; }
    QHostAddress machineAddress() const { return QHostAddress(ip); }
    QByteArray announcement() const
    {
        return FakeMachineUdp::fields(name, ip, kMachinePort, false, QStringLiteral("Idle"));
    }

    // The machine announces itself to the host's socket, the one the
    // page's controller discovers with.
    void announce(ControlWidget* page)
    {
        MachineDetector* detector =
            page->machineController()->discoveryService()->machineDetector();
        ASSERT_NE(detector, nullptr);
        udp.announce(announcement(), machineAddress(), QHostAddress(QStringLiteral("127.0.0.1")),
                     detector->boundPort());
    }

    std::map<QString, QString> tableRows()
    {
        std::map<QString, QString> rows;
        {
            QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "road");
            side.setDatabaseName(database);
            EXPECT_TRUE(side.open());
            QSqlQuery query(side);
            EXPECT_TRUE(query.exec("SELECT strDeviceName, strIP FROM t_MyDeviceList"));
            while (query.next())
                rows[query.value(0).toString()] = query.value(1).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("road"));
        return rows;
    }

    FakeMachineUdp udp;

private:
    bool execute(const QStringList& statements)
    {
        bool done = true;
        {
            QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "road");
            side.setDatabaseName(database);
            done = side.open();
            for (const QString& text : statements) {
                QSqlQuery query(side);
                done = done && query.exec(text);
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("road"));
        return done;
    }

    QString ip;
    QTemporaryDir dir;
    QString database;
    QString name;
    DeviceLinkSettings saved;
};

namespace devicelist {

// A frame of the machine's protocol that carries a text.
inline fakemachine::Frame textFrame(uint8_t type, const std::string& text)
{
    return {type, fakemachine::Bytes(text.begin(), text.end())};
}

// The fake machine answers as the mill the roads know: "FakeMill" in its
// configuration file (with `moreConfig` lines after), serial FM1, firmware
// 1.4.2 and the model line `model` (model, head and options, e.g.
// "OV1,3,0"). Its status line stays the road's own.
inline void answerAsFakeMill(fakemachine::FakeMachineCore& core, const std::string& model,
                             const std::string& moreConfig = {})
{
    const std::string config =
        "# controller configuration\nwifi.machine_name = FakeMill\n" + moreConfig;
    core.putFile("/sd/config.txt", fakemachine::Bytes(config.begin(), config.end()));
    core.setReply("sn-get", {textFrame(0x90, "sn = FM1")});
    core.setReply("model", {textFrame(0x90, "model = " + model)});
    core.setReply("version", {textFrame(0x90, "version = 1.4.2")});
}

// The library file knows the machine `name` at `address`.
inline void knowMachine(const QString& name, const QString& address)
{
    {
        QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "known");
        side.setDatabaseName(LibraryPaths::databaseFile());
        ASSERT_TRUE(side.open());
        QSqlQuery query(side);
        ASSERT_TRUE(query.exec("CREATE TABLE IF NOT EXISTS t_MyDeviceList (strDeviceName TEXT "
                               "PRIMARY KEY, strIP TEXT)"));
        ASSERT_TRUE(query.prepare("INSERT INTO t_MyDeviceList VALUES (?, ?)"));
        query.addBindValue(name);
        query.addBindValue(address);
        ASSERT_TRUE(query.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("known"));
}

// A press on the identity panel, until the list is down.
inline ::testing::AssertionResult open(ControlWidget* page, DevicesConnectDlg*& list)
{
    if (!byhand::click(page, QStringLiteral("widget_Containers_Info")))
        return ::testing::AssertionFailure() << "no identity panel";
    return testwait::pumpUntil("the device list", [&] {
        list = page->devicesDialog();
        return list && byhand::onScreen(list);
    });
}

inline QListWidget* rows(DevicesConnectDlg* list)
{
    return list->findChild<QListWidget*>(QStringLiteral("listWidget"));
}

inline QListWidgetItem* rowNamed(DevicesConnectDlg* list, const QString& name)
{
    QListWidget* all = rows(list);
    for (int i = 0; i < all->count(); ++i)
        if (all->item(i)->data(Qt::UserRole + 1).toString() == name)
            return all->item(i);
    return nullptr;
}

inline QString rowIcon(DevicesConnectDlg* list, const QString& name)
{
    QListWidgetItem* item = rowNamed(list, name);
    if (!item)
        return QString();
    return rows(list)
        ->itemWidget(item)
        ->findChild<QLabel*>(QStringLiteral("lblConnType"))
        ->styleSheet();
}

// A click on the middle of a row, as a user picks it.
inline bool clickRow(QListWidget* view, QListWidgetItem* item)
{
    if (!item || !byhand::reachable(view->viewport()))
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualItemRect(item).center());
    return true;
}

// The list dropped down, a click on the row of `name`, until the machine's
// start-up sequence has ended.
inline ::testing::AssertionResult connect(ControlWidget* page, const QString& name)
{
    DevicesConnectDlg* list = nullptr;
    ::testing::AssertionResult opened = open(page, list);
    if (!opened)
        return opened;
    ::testing::AssertionResult listed =
        testwait::pumpUntil("the row of the machine", [&] { return rowNamed(list, name); });
    if (!listed)
        return listed;
    QSignalSpy started(page->machineController(), &MachineController::initSequenceFinished);
    if (!clickRow(rows(list), rowNamed(list, name)))
        return ::testing::AssertionFailure() << "no row for " << name.toStdString();
    ::testing::AssertionResult done =
        testwait::pumpUntil("the start-up sequence", [&] { return started.count() > 0; });
    if (done && !started.at(0).at(0).toBool())
        return ::testing::AssertionFailure()
               << "start-up failed: " << started.at(0).at(1).toString().toStdString();
    return done;
}

} // namespace devicelist
