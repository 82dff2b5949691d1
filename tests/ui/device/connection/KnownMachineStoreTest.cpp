// The known-machine store on a library file of its own: each write reaches
// the table and the copy together, one thread's connection is made and
// dropped per statement, and a file that cannot be read or a read that
// fails keeps the copy unloaded so the next refresh reads again.

#include "ui/device/connection/KnownMachineStore.h"
#include "library/LibraryPaths.h"
#include "tests/base/LogCollector.h"
#include "ui/device/connection/ThreadLibraryConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>

namespace {

class KnownMachineStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("tovrin_library.db"));
        // An empty file is an empty SQLite database; the store must not
        // make the file itself.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        forgetConnections();
        LibraryPaths::setDatabaseFileOverride(path);
    }
    void TearDown() override
    {
        forgetConnections();
        LibraryPaths::setDatabaseFileOverride(QString());
    }

    static void forgetConnections()
    {
        for (const QString& name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }

    // The table as a map from name to address, read on a side connection.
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

    void execOnSide(const QStringList& statements)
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

    QTemporaryDir dir;
    QString path;
    KnownMachineStore store;
};

TEST_F(KnownMachineStoreTest, InitCreatesTheTableAndTheRefreshReadsItSortedByName)
{
    execOnSide({"CREATE TABLE t_MyDeviceList (strDeviceName TEXT PRIMARY KEY, strIP TEXT)",
                "INSERT INTO t_MyDeviceList VALUES ('beta', '10.0.0.2')",
                "INSERT INTO t_MyDeviceList VALUES ('Zed', '10.0.0.3')",
                "INSERT INTO t_MyDeviceList VALUES ('alpha', '')"});
    ASSERT_TRUE(store.loadKnownDevices());
    EXPECT_TRUE(store.isDatabaseLoaded());
    const QVector<DeviceInfo>& known = store.knownDevices();
    ASSERT_EQ(known.size(), 3);
    EXPECT_EQ(known[0].strDeviceName, "Zed");
    EXPECT_EQ(known[1].strDeviceName, "alpha");
    EXPECT_EQ(known[2].strDeviceName, "beta");
    for (const DeviceInfo& info : known) {
        EXPECT_EQ(info.emConnType, ConnectionType::WiFi);
        EXPECT_TRUE(info.bBusy);
        EXPECT_FALSE(info.bFindInWifi);
    }
    EXPECT_EQ(known[2].strDevAddress, "10.0.0.2");
    EXPECT_TRUE(known[1].strDevAddress.isEmpty());
    // The refresh leaves the shared default connection closed.
    EXPECT_FALSE(QSqlDatabase::database(QSqlDatabase::defaultConnection, false).isOpen());

    // A fresh file gains the table from init alone.
    execOnSide({"DROP TABLE t_MyDeviceList"});
    ASSERT_TRUE(KnownMachineStore::initDatabase());
    EXPECT_TRUE(tableRows().empty());
}

TEST_F(KnownMachineStoreTest, AddingReplacesByNameAndKeepsOneRowAndOneRecord)
{
    ASSERT_TRUE(store.loadKnownDevices());
    store.addDeviceToDatabase("Shop", "192.168.1.23");
    store.addDeviceToDatabase("Shop", "192.168.1.40");
    // Names that differ in case are different machines.
    store.addDeviceToDatabase("shop", "");

    EXPECT_EQ(tableRows(), (std::map<QString, QString>{{"Shop", "192.168.1.40"}, {"shop", ""}}));
    const QVector<DeviceInfo>& known = store.knownDevices();
    ASSERT_EQ(known.size(), 2);
    EXPECT_EQ(known[0].strDeviceName, "Shop");
    EXPECT_EQ(known[0].strDevAddress, "192.168.1.40");
    // A machine stored before its address is known: found, not busy.
    EXPECT_EQ(known[1].strDeviceName, "shop");
    EXPECT_TRUE(known[1].strDevAddress.isEmpty());
    EXPECT_FALSE(known[1].bBusy);
    EXPECT_TRUE(known[1].bFindInWifi);
    EXPECT_TRUE(known[1].strDeviceState.isEmpty());

    EXPECT_TRUE(store.isDeviceInDatabase("Shop"));
    EXPECT_TRUE(store.isDeviceInDatabase("shop"));
    EXPECT_FALSE(store.isDeviceInDatabase("SHOP"));
}

TEST_F(KnownMachineStoreTest, UpdatingAndDeletingTouchOnlyWhatIsStored)
{
    ASSERT_TRUE(store.loadKnownDevices());
    LogCollector log;

    // A name with neither row nor record: nothing changes, nothing is said.
    store.updateDeviceIPInDatabase("Ghost", "10.0.0.9");
    EXPECT_TRUE(tableRows().empty());
    EXPECT_FALSE(log.contains("updated"));
    EXPECT_FALSE(log.contains("failed"));

    // A record without a row: the record moves, the table gains nothing.
    store.addDeviceToDatabase("Shop", "192.168.1.23");
    execOnSide({"DELETE FROM t_MyDeviceList"});
    store.updateDeviceIPInDatabase("Shop", "192.168.1.40");
    EXPECT_TRUE(tableRows().empty());
    EXPECT_EQ(store.knownDevices().at(0).strDevAddress, "192.168.1.40");
    EXPECT_TRUE(log.contains("192.168.1.23 -> 192.168.1.40"));

    // Deleting an unknown name succeeds and says nothing of the cache.
    store.deleteDeviceFromSQL("Ghost");
    EXPECT_TRUE(log.contains("device deleted"));
    EXPECT_FALSE(log.contains("removed from the cache"));

    store.addDeviceToDatabase("Mill", "10.0.0.5");
    store.deleteDeviceFromSQL("Shop");
    EXPECT_TRUE(log.contains("removed from the cache"));
    ASSERT_EQ(store.knownDevices().size(), 1);
    EXPECT_EQ(store.knownDevices().at(0).strDeviceName, "Mill");
    EXPECT_EQ(tableRows(), (std::map<QString, QString>{{"Mill", "10.0.0.5"}}));

    EXPECT_TRUE(store.clearDeviceIP("Mill"));
    EXPECT_EQ(tableRows(), (std::map<QString, QString>{{"Mill", ""}}));
    EXPECT_TRUE(store.knownDevices().at(0).strDevAddress.isEmpty());
}

TEST_F(KnownMachineStoreTest, EachWriteMakesAndDropsItsThreadsConnection)
{
    ASSERT_TRUE(store.loadKnownDevices());
    const QString name = ThreadLibraryConnection::nameForCurrentThread();
    EXPECT_TRUE(name.startsWith("qt_sql_connection_"));
    store.addDeviceToDatabase("Shop", "192.168.1.23");
    EXPECT_FALSE(QSqlDatabase::contains(name));
    store.updateDeviceIPInDatabase("Shop", "192.168.1.40");
    EXPECT_FALSE(QSqlDatabase::contains(name));
    EXPECT_EQ(tableRows(), (std::map<QString, QString>{{"Shop", "192.168.1.40"}}));

    // A registration left for another file is replaced, not written through.
    {
        QSqlDatabase stale = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        stale.setDatabaseName(dir.filePath("elsewhere.db"));
    }
    store.addDeviceToDatabase("Mill", "10.0.0.5");
    EXPECT_FALSE(QSqlDatabase::contains(name));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere.db")));
    EXPECT_EQ(tableRows().count("Mill"), 1u);
}

TEST_F(KnownMachineStoreTest, FilesThatCannotBeReadLeaveTheCopyUnloaded)
{
    struct Case
    {
        const char* what;
        QByteArray content; // empty: no file at all
    };
    const Case cases[] = {
        {"missing file", {}},
        {"not a database", QByteArray("this is no SQLite file, only text ").repeated(64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetConnections();
        QFile::remove(path);
        if (!c.content.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        LogCollector log;
        KnownMachineStore fresh;
        EXPECT_FALSE(fresh.loadKnownDevices());
        EXPECT_FALSE(fresh.isDatabaseLoaded());
        EXPECT_TRUE(log.contains("Failed to initialize database, cannot refresh device list"));
        // A write logs and changes nothing; a missing file stays missing.
        fresh.addDeviceToDatabase("Shop", "192.168.1.23");
        EXPECT_TRUE(fresh.knownDevices().isEmpty());
        EXPECT_EQ(QFileInfo::exists(path), !c.content.isEmpty());
    }
    forgetConnections();
    QFile::remove(path);
    LogCollector log;
    EXPECT_FALSE(KnownMachineStore::initDatabase());
    EXPECT_TRUE(log.contains("Error: Failed to connect database."));
}

TEST_F(KnownMachineStoreTest, AFailedReadIsTriedAgainByTheNextRefresh)
{
    // A view over a table that is gone: the table check passes, the read fails.
    execOnSide({"CREATE TABLE gone (strDeviceName TEXT, strIP TEXT)",
                "CREATE VIEW t_MyDeviceList AS SELECT * FROM gone", "DROP TABLE gone"});
    EXPECT_FALSE(store.loadKnownDevices());
    EXPECT_FALSE(store.isDatabaseLoaded());

    execOnSide({"DROP VIEW t_MyDeviceList",
                "CREATE TABLE t_MyDeviceList (strDeviceName TEXT PRIMARY KEY, strIP TEXT)",
                "INSERT INTO t_MyDeviceList VALUES ('Shop', '192.168.1.23')"});
    ASSERT_TRUE(store.loadKnownDevices());
    EXPECT_TRUE(store.isDatabaseLoaded());
    ASSERT_EQ(store.knownDevices().size(), 1);
    EXPECT_EQ(store.knownDevices().at(0).strDeviceName, "Shop");

    // Forgetting the load makes the next refresh read the table afresh.
    store.setDatabaseLoaded(false);
    EXPECT_FALSE(store.isDatabaseLoaded());
}

} // namespace
