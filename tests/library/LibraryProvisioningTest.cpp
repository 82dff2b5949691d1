// The first-start provisioning of the library database: building it from
// the seed, keeping a sound file, migrating an older one, setting a damaged
// one aside, and failing cleanly where nothing can be written.
#include "library/LibraryProvisioning.h"
#include "library/DatabaseControl.h"
#include "library/LibraryMigration.h"
#include "library/LibrarySchema.h"
#include "library/MaterialCacheRefresh.h"
#include "library/MaterialDataCtrl.h"
#include "tests/base/LogCollector.h"
#include "tests/library/LibraryDbFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <unistd.h>

#include <gtest/gtest.h>

using librarytest::LibraryFile;

namespace {

using Status = LibraryProvisioning::Status;

QByteArray fileBytes(const QString& path)
{
    // A file that cannot be opened reads as empty, so two missing files would compare equal. A
    // comparison means something where the expected bytes are known not to be empty or a status
    // was checked first.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncation makes the file hold exactly these bytes, even where a longer library stood before.
// The QFile closes on return, so the next reader sees all of them. A failed assertion leaves this
// helper, not the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every file in the folder, hidden ones (temporary files) included.
QStringList filesIn(const QString& folder)
{
    // Sorting by name lets the result be compared with a literal list. Subfolders are left out,
    // and a missing folder gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// What a seeded file holds: row counts of the seeded tables, the version
// and the system row.
void expectSeeded(LibraryFile& file)
{
    QSqlDatabase db = file.arrange();
    EXPECT_EQ(LibraryMigration::userVersion(db), LibrarySchema::kVersion);
    EXPECT_EQ(file.column("PRAGMA quick_check"), QStringList{"ok"});
    // The expected row counts are taken from the seed itself, so the seed can gain rows without a
    // change here. The version text and the table count further down are literals and have to
    // follow it by hand.
    const QJsonObject tables =
        QJsonDocument::fromJson(LibraryProvisioning::builtInSeed()).object()["tables"].toObject();
    // A seed that does not parse gives an empty object, and the loop below would then pass without
    // checking a table.
    ASSERT_FALSE(tables.isEmpty());
    for (auto it = tables.begin(); it != tables.end(); ++it)
        EXPECT_EQ(file.column(QStringLiteral("SELECT COUNT(*) FROM %1").arg(it.key())),
                  QStringList{QString::number(it.value().toArray().size())})
            << it.key().toStdString();
    EXPECT_EQ(file.column("SELECT dbVersion || '|' || tovrinLastUpdate FROM t_SystemParameters"),
              QStringList{"seed-1|2026-12-01T00:00:00Z"});
    EXPECT_EQ(file.tablesInCreationOrder().size(), 20);
}

// A fixed time makes the name of the set-aside file predictable: 5:06:07 UTC on 4 March 2026
// becomes "20260304T050607".
const QDateTime kSetAsideTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

} // namespace

TEST(LibraryProvisioning, AnEmptyDataFolderGetsTheSeededFileAndASecondRunKeepsIt)
{
    // With XDG_DATA_HOME pointing here, the default library path lies in a temporary folder and
    // the user's own library is not touched. The LibraryFile comes last in this test because it
    // directs the library path to a file of its own.
    QTemporaryDir data;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString path = LibraryPaths::databaseFile();
    EXPECT_TRUE(path.startsWith(data.path() + "/")) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/tovrin_library.db"));

    const LibraryProvisioning::Result first = LibraryProvisioning().ensure();
    EXPECT_EQ(first.status, Status::Created);
    EXPECT_TRUE(first.text.isEmpty()) << first.text.toStdString();
    const QByteArray built = fileBytes(path);
    const LibraryProvisioning::Result second = LibraryProvisioning().ensure();
    EXPECT_EQ(second.status, Status::Ready);
    EXPECT_TRUE(second.text.isEmpty());
    // Ready has to mean untouched: the second run may not even rewrite the same content. The
    // folder listing after it shows that no journal or temporary file is left beside the library.
    EXPECT_EQ(fileBytes(path), built);
    EXPECT_EQ(filesIn(QFileInfo(path).absolutePath()), QStringList{"tovrin_library.db"});

    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so isNull restores either state as it was.
    if (previous.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previous);
    LibraryFile file; // a copy, to look inside with the arranging connection
    // QFile::copy refuses to overwrite, so this relies on a new LibraryFile having a path but no
    // file on disk yet.
    ASSERT_TRUE(QFile::copy(path, file.path()));
    expectSeeded(file);
}

TEST(LibraryProvisioning, ADamagedFileIsKeptByteForByteAndReplacedByAFreshOne)
{
    // Random bytes, and a sound library cut off in the middle.
    QByteArray randomBytes(64 * 1024, '\0');
    // The fixed generator seed gives the same bytes in each run, so a failure can be repeated.
    // bounded(256) yields 0 to 255.
    QRandomGenerator generator(69);
    for (char& byte : randomBytes)
        byte = static_cast<char>(generator.bounded(256));
    QByteArray truncated;
    {
        // The half is held in memory because the file belongs to this block. It still begins with
        // a valid SQLite header, unlike the random bytes, so a look at the header alone would not
        // find this damage.
        LibraryFile sound;
        ASSERT_EQ(LibraryProvisioning().ensure().status, Status::Created);
        const QByteArray whole = fileBytes(sound.path());
        truncated = whole.left(whole.size() / 2);
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    for (const Case& c : {Case{"random bytes", randomBytes}, Case{"truncated", truncated}}) {
        SCOPED_TRACE(c.name);
        LibraryFile file;
        writeAll(file.path(), c.bytes);
        // One object with a stopped clock serves both runs below, so both set-aside files ask for
        // the same time stamp.
        LibraryProvisioning provisioning;
        provisioning.setClock([] { return kSetAsideTime; });
        const LibraryProvisioning::Result result = provisioning.ensure();
        const QString kept = file.folder() + "/tovrin_library.damaged-20260304T050607.db";
        EXPECT_EQ(result.status, Status::ReplacedDamaged);
        EXPECT_TRUE(result.text.contains(kept)) << result.text.toStdString();
        EXPECT_EQ(fileBytes(kept), c.bytes);
        // The damaged file sorts first, since the 'a' of "damaged" comes before the 'b' of "db".
        // Two entries also mean that the rebuild left no temporary file.
        EXPECT_EQ(filesIn(file.folder()),
                  (QStringList{"tovrin_library.damaged-20260304T050607.db", "tovrin_library.db"}));
        expectSeeded(file);

        // A second damaged file in the same second keeps the first one.
        file.arrange().close();
        // expectSeeded opened the arranging connection on the fresh file. It has to be closed and
        // dropped before the file is overwritten, or a later look would go through a handle from
        // before the change. No QSqlDatabase copy may be alive at this point, which holds because
        // the helper's local one is gone.
        QSqlDatabase::removeDatabase("test_arrange");
        writeAll(file.path(), c.bytes);
        EXPECT_EQ(provisioning.ensure().status, Status::ReplacedDamaged);
        EXPECT_EQ(fileBytes(kept), c.bytes);
        // The name for that second is taken, so the second file gets "-2" and both copies survive.
        EXPECT_EQ(fileBytes(file.folder() + "/tovrin_library.damaged-20260304T050607-2.db"),
                  c.bytes);
    }
}

TEST(LibraryProvisioning, ASeedRowFailingMidLoadLeavesNeitherTargetNorTemporaryFile)
{
    LibraryFile file;
    // The second material repeats the first one's key.
    const QByteArray seed = R"({"tables": {
        "t_MachineType": [{"machineID": "m1", "model": "A"}],
        "t_MaterialList": [{"materialID": "x"}, {"materialID": "x"}, {"materialID": "y"}]}})";
    // The first 'x' is a good row and the second breaks the primary key, so the load fails with
    // work already done. The text has to name the table. The empty folder shows that the partial
    // build is gone under either name; left at the target, the next start would take it for a
    // library.
    const LibraryProvisioning::Result result = LibraryProvisioning(seed).ensure();
    EXPECT_EQ(result.status, Status::Failed);
    EXPECT_TRUE(result.text.contains("t_MaterialList")) << result.text.toStdString();
    EXPECT_EQ(filesIn(file.folder()), QStringList());
}

TEST(LibraryProvisioning, AFolderThatCannotBeWrittenFailsWithAClearText)
{
    LibraryFile file;
    QString folder = file.folder() + "/locked";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The superuser writes anywhere a permission allows nothing; a folder of
    // a read-only file system stops it as well.
    if (::geteuid() == 0)
        folder = QStringLiteral("/proc");
    // Replaces the path the LibraryFile had set, and so has to come after the choice between the
    // locked folder and /proc.
    LibraryPaths::setDatabaseFileOverride(folder + "/tovrin_library.db");
    const LibraryProvisioning::Result result = LibraryProvisioning().ensure();
    EXPECT_EQ(result.status, Status::Failed);
    EXPECT_TRUE(result.text.contains(folder)) << result.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "/tovrin_library.db"));
    // The name is spelled out again because folder may be /proc by now. Giving the write
    // permission back lets the temporary folder be cleared away.
    QFile::setPermissions(file.folder() + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(LibraryProvisioning, FolderNamesWithUriCharactersWork)
{
    LibraryFile file;
    // In an SQLite file URI, '%' starts an escape, '?' the parameters and '#' the fragment.
    // Unescaped, "a%25b?c" would be read as a file named "a%b" with a parameter "c". The folder
    // does not exist yet either, so ensure() has to create it.
    const QString path = file.folder() + "/a%25b?c#d %e/tovrin_library.db";
    LibraryPaths::setDatabaseFileOverride(path);
    EXPECT_EQ(LibraryProvisioning().ensure().status, Status::Created);
    EXPECT_TRUE(QFileInfo(path).isFile());
    // The readers open the file by a route of their own, so they are checked on the same path.
    // Finding the six machines shows that they reached the file provisioning wrote, and Ready
    // below shows that the next start finds it as well.
    DatabaseControl control(QStringLiteral("UriFolder"));
    QList<cam_MachineInfo> machines;
    EXPECT_TRUE(control.getMachinesDatas(machines));
    EXPECT_EQ(machines.size(), 6);
    EXPECT_EQ(LibraryProvisioning().ensure().status, Status::Ready);
}

TEST(LibraryProvisioning, FilesWithoutLibraryTablesAreBuiltOlderOnesMigratedNewerOnesKept)
{
    {
        LibraryFile empty;
        empty.touch();
        // A file that exists but holds no library tables counts as not built yet: it is neither
        // reported as damaged nor migrated.
        EXPECT_EQ(LibraryProvisioning().ensure().status, Status::Created);
        expectSeeded(empty);
    }
    {
        LibraryFile older;
        // The file has no version set, which SQLite reports as 0, and keeps the name in a column
        // the present layout calls otherwise. After the migration 'Kept' has to turn up under
        // materialSubcategoryName.
        older.exec({"CREATE TABLE t_MaterialList (materialID TEXT PRIMARY KEY NOT NULL, "
                    "materialCategoryID TEXT, materialName TEXT, materialShape TEXT, "
                    "lastUpdateDate TEXT)",
                    "INSERT INTO t_MaterialList VALUES ('a', 'c', 'Kept', 'R', NULL)"});
        older.arrange().close();
        EXPECT_EQ(LibraryProvisioning().ensure().status, Status::Migrated);
        EXPECT_EQ(older.column("SELECT materialSubcategoryName FROM t_MaterialList"),
                  QStringList{"Kept"});
        EXPECT_EQ(older.column("PRAGMA user_version"),
                  QStringList{QString::number(LibrarySchema::kVersion)});
    }
    LibraryFile newer;
    // The version has to stay above LibrarySchema::kVersion, or this stops being a newer file. Its
    // one-column table lacks most of what the present layout has, so a migration or a table check
    // that wrote anything would show in the bytes.
    newer.exec({"CREATE TABLE t_MaterialList (materialID TEXT)", "PRAGMA user_version = 7"});
    newer.arrange().close();
    QSqlDatabase::removeDatabase("test_arrange");
    // Read after the connection is closed, so that the file holds all that was written.
    const QByteArray before = fileBytes(newer.path());
    EXPECT_EQ(LibraryProvisioning().ensure().status, Status::Ready);
    EXPECT_EQ(fileBytes(newer.path()), before);
}

TEST(LibraryProvisioning, WithTheFileRemovedAReadLogsTheFailureAndCreatesNothing)
{
    LibraryFile file;
    ASSERT_EQ(LibraryProvisioning().ensure().status, Status::Created);
    ASSERT_TRUE(QFile::remove(file.path()));
    LogCollector log;
    // SQLite by default creates a missing file when it is opened. The empty folder below shows
    // that a read does not, so a vanished library is logged as a failure instead of turning into
    // an empty one.
    refreshMaterialCache(QStringLiteral("MainWidgetUI"));
    EXPECT_TRUE(log.contains("Error: Failed to connect database.")) << log.text().toStdString();
    EXPECT_FALSE(QFileInfo::exists(file.path()));
    EXPECT_EQ(filesIn(file.folder()), QStringList());
}

// A new PCB project starts on the laminate the wizard finds by its
// size id: the seed holds it, 100 x 80 x 1.6 of the FR-4 material.
TEST(LibraryProvisioning, TheSeedHoldsTheBoardANewPcbProjectStartsOn)
{
    const QJsonObject tables =
        QJsonDocument::fromJson(LibraryProvisioning::builtInSeed()).object()["tables"].toObject();
    QString laminateId;
    for (const QJsonValue& row : tables["t_MaterialList"].toArray())
        if (row["materialSubcategoryName"].toString() == "PCB Laminate (FR-4)")
            laminateId = row["materialID"].toString();
    // Without this and the check on the board, a missing laminate and a missing board would both
    // give an empty material id, and the comparison of the two would pass.
    ASSERT_FALSE(laminateId.isEmpty());
    QJsonObject board;
    // The id is compared as text. QJsonValue::toString gives an empty string for a number, so the
    // seed has to hold it in quotes.
    for (const QJsonValue& row : tables["t_MaterialSpecs"].toArray())
        if (row["g_ID"].toString() == "1511001150100002")
            board = row.toObject();
    ASSERT_FALSE(board.isEmpty());
    EXPECT_EQ(board["materialID"].toString(), laminateId);
    EXPECT_EQ(board["materialShape"].toString(), "R");
    EXPECT_DOUBLE_EQ(board["length"].toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(board["width"].toDouble(), 80.0);
    EXPECT_DOUBLE_EQ(board["height"].toDouble(), 1.6);
}

namespace {

// The official thread mills of the built-in seed: id, shank, cutting
// diameter, and the seed's cutting data for each as "material|rpm|feed".
struct SeedMill
{
    QString id;
    double shank;
    double cutting;
    // One line for each material, such as "x|12000|600", sorted so that it can be compared with
    // what storedData builds from the file.
    QStringList data;
};

// Picks category 6 from the official cutters and keeps the seed's order, so last() names the same
// mill each time. The result is empty if the seed does not parse; the caller checks the size.
QList<SeedMill> seedThreadMills()
{
    const QJsonObject tables =
        QJsonDocument::fromJson(LibraryProvisioning::builtInSeed()).object()["tables"].toObject();
    QList<SeedMill> mills;
    for (const QJsonValue& value : tables["t_TovrinCutterList"].toArray()) {
        const QJsonObject row = value.toObject();
        if (row["cutterCategoryId"].toInt() != 6)
            continue;
        SeedMill mill{row["cutterId"].toString(),
                      row["cutterDiameter"].toDouble(),
                      row["cutterMaxDiameter"].toDouble(),
                      {}};
        // The properties spell the key "cutterID", the cutter list "cutterId". JSON keys are
        // case-sensitive, so each has to be read by its own spelling, while SQL column names match
        // in either.
        for (const QJsonValue& entry : tables["t_TovrinCutterProperties"].toArray())
            if (entry["cutterID"].toString() == mill.id)
                mill.data << QStringLiteral("%1|%2|%3")
                                 .arg(entry["materialId"].toString())
                                 .arg(entry["spindleSpeed"].toDouble())
                                 .arg(entry["feedRate"].toDouble());
        mill.data.sort();
        mills << mill;
    }
    return mills;
}

QStringList storedData(LibraryFile& file, const QString& id)
{
    QStringList rows = file.column(
        QStringLiteral("SELECT materialId || '|' || spindleSpeed || '|' || feedRate FROM "
                       "t_TovrinCutterProperties WHERE cutterID = '%1'")
            .arg(id));
    // SQLite writes a real number as "600.0" where Qt's arg gives "600". Parsing each number and
    // formatting it again brings both sides to one form. value() gives an empty cell, hence 0,
    // where a NULL column left the row blank.
    for (QString& row : rows) {
        const QStringList cells = row.split('|');
        row = QStringLiteral("%1|%2|%3")
                  .arg(cells.value(0))
                  .arg(cells.value(1).toDouble())
                  .arg(cells.value(2).toDouble());
    }
    rows.sort();
    return rows;
}

} // namespace

// A library made from the earlier seed, whose official thread mills cut at
// half their shank with cutting data worked out from that: opened by this
// program, each mill takes the seed's cutting diameter and cutting data,
// once; a mill a sync has changed since keeps what it holds, and a second
// start changes nothing.
TEST(LibraryProvisioning, ThreadMillMigrated)
{
    const QList<SeedMill> mills = seedThreadMills();
    // The last mill plays the one changed by a sync, so at least one more is needed to see a
    // migration.
    ASSERT_GE(mills.size(), 2);
    LibraryFile file;
    ASSERT_EQ(LibraryProvisioning().ensure().status, Status::Created);
    // Back to what the earlier seed stored: half the shank, halved feeds,
    // at version 1. The last mill was changed by a sync to a size of its own.
    QStringList earlier;
    for (const SeedMill& mill : mills) {
        // Rounded to three decimals: a shank of 3.125 gives 1.5625, which is stored as 1.563.
        const double half = std::round(mill.shank * 0.5 * 1000.0) / 1000.0;
        // Comparing addresses finds the last mill because the loop goes over the const list by
        // reference. The 2.5 has to differ from half that mill's shank, or the row would look like
        // one the earlier seed wrote.
        const double stored = &mill == &mills.last() ? 2.5 : half;
        earlier << QStringLiteral("UPDATE t_TovrinCutterList SET cutterMaxDiameter = %1 WHERE "
                                  "cutterId = '%2'")
                       .arg(stored)
                       .arg(mill.id)
                << QStringLiteral("UPDATE t_TovrinCutterProperties SET feedRate = feedRate / 2 "
                                  "WHERE cutterID = '%1'")
                       .arg(mill.id);
    }
    // The file was just built at the current version. Without this step the next start would find
    // it up to date and return Ready.
    earlier << QStringLiteral("PRAGMA user_version = 1");
    file.exec(earlier);
    file.arrange().close();
    QSqlDatabase::removeDatabase("test_arrange");

    EXPECT_EQ(LibraryProvisioning().ensure().status, Status::Migrated);
    for (const SeedMill& mill : mills) {
        SCOPED_TRACE(mill.id.toStdString());
        const bool synced = &mill == &mills.last();
        const QStringList cutting = file.column(
            QStringLiteral("SELECT cutterMaxDiameter FROM t_TovrinCutterList WHERE cutterId = '%1'")
                .arg(mill.id));
        ASSERT_EQ(cutting.size(), 1);
        EXPECT_DOUBLE_EQ(cutting[0].toDouble(), synced ? 2.5 : mill.cutting);
        // The changed mill keeps its 2.5 and the halved feeds, so its data has to differ from the
        // seed's. That holds as long as the seed gives it cutting data with a feed other than
        // zero.
        if (!synced)
            EXPECT_EQ(storedData(file, mill.id), mill.data);
        else
            EXPECT_NE(storedData(file, mill.id), mill.data);
    }
    EXPECT_EQ(file.column("PRAGMA user_version"),
              QStringList{QString::number(LibrarySchema::kVersion)});
    file.arrange().close();
    QSqlDatabase::removeDatabase("test_arrange");
    const QByteArray migrated = fileBytes(file.path());
    // A migration applied twice would show here as another status or as changed bytes.
    EXPECT_EQ(LibraryProvisioning().ensure().status, Status::Ready);
    EXPECT_EQ(fileBytes(file.path()), migrated);
}

// A library written from a seed without the via drills (the earlier seed's
// smallest drill was 0.8 mm) gains them once, each as the seed holds it
// with its cutting data: the ids stay the seed's, the user's own cutters
// and a drill a sync has stored already keep what they hold, and a second
// start changes nothing.
TEST(LibraryProvisioning, ViaDrillsMigratedOnce)
{
    const QJsonObject tables =
        QJsonDocument::fromJson(LibraryProvisioning::builtInSeed()).object()["tables"].toObject();
    QMap<QString, QJsonObject> drills; // by id
    // The limit of 0.65 lies between the via drills and the earlier seed's smallest drill of 0.8.
    // A cutter without a diameter would read as 0 and be counted, which the size check below would
    // catch.
    for (const QJsonValue& value : tables["t_TovrinCutterList"].toArray())
        if (value["cutterCategoryId"].toInt() == 5 && value["cutterMaxDiameter"].toDouble() < 0.65)
            drills.insert(value["cutterId"].toString(), value.toObject());
    ASSERT_EQ(drills.size(), 4);
    // The map is ordered by id, so the drill chosen to play the synced one does not depend on the
    // seed's order.
    const QString synced = drills.firstKey();
    LibraryFile file;
    ASSERT_EQ(LibraryProvisioning().ensure().status, Status::Created);
    // printf('%g') drops the ".0" SQLite would add, so 5 reads "5" as it does from Qt's arg in the
    // expected list. The query runs anew at each call, so it shows the file as it is at that
    // moment.
    const auto drillRows = [&] {
        return file.column(
            "SELECT cutterId || '|' || cutterName || '|' || "
            "printf('%g', cutterMaxDiameter) || '|' || "
            "printf('%g', cutterFluteLength) || '|' || groupId FROM t_TovrinCutterList "
            "WHERE cutterCategoryId = 5 AND cutterMaxDiameter < 0.65 ORDER BY 1");
    };
    // Leaves out the synced drill, whose data stays in the file throughout. The join drops data
    // whose cutter is missing, and propertiesId is part of the row, so restored data has to carry
    // the seed's ids too.
    const auto dataRows = [&] {
        return file.column("SELECT p.propertiesId || '|' || p.materialId || '|' || p.feedRate "
                           "FROM t_TovrinCutterProperties p JOIN t_TovrinCutterList c ON "
                           "c.cutterId = p.cutterID WHERE c.cutterCategoryId = 5 AND "
                           "c.cutterMaxDiameter < 0.65 AND c.cutterId <> '" +
                           synced + "' ORDER BY 1");
    };
    // Taken while the file still holds all the drills; it is the reference after the migration.
    const QStringList shipped = dataRows();
    ASSERT_FALSE(shipped.isEmpty());
    const QString userCutters = "SELECT cutterId || '|' || cutterName || '|' || cutterMaxDiameter "
                                "FROM t_CustomCutterList ORDER BY 1";
    // Back to the earlier seed at version 2, with a user's 0.4 mm drill of
    // their own and one via drill a sync stored with a flute of its own.
    QStringList earlier{"DELETE FROM t_TovrinCutterProperties WHERE cutterID IN (SELECT cutterId "
                        "FROM t_TovrinCutterList WHERE cutterCategoryId = 5 AND "
                        "cutterMaxDiameter < 0.65 AND cutterId <> '" +
                            synced + "')",
                        "DELETE FROM t_TovrinCutterList WHERE cutterCategoryId = 5 AND "
                        "cutterMaxDiameter < 0.65 AND cutterId <> '" +
                            synced + "'",
                        "UPDATE t_TovrinCutterList SET cutterFluteLength = 5.5 WHERE cutterId = '" +
                            synced + "'",
                        "INSERT INTO t_CustomCutterList (cutterId, cutterName, cutterCategoryId, "
                        "cutterMaxDiameter, drillDiameter) VALUES ('mine', 'Drill 0.4 mm', 5, "
                        "0.4, 0.4)",
                        "PRAGMA user_version = 2"};
    // The statements run in the order listed. The cutting data goes before the drills, because its
    // subquery finds the ids in the cutter list and would match nothing once they are deleted.
    file.exec(earlier);
    ASSERT_EQ(drillRows().size(), 1);
    // The user's drill has the category and size range of a via drill but lives in the custom
    // table, so the migration has to leave this listing as it is.
    const QStringList mine = file.column(userCutters);
    ASSERT_EQ(mine.size(), 1);
    file.arrange().close();
    QSqlDatabase::removeDatabase("test_arrange");

    EXPECT_EQ(LibraryProvisioning().ensure().status, Status::Migrated);
    QStringList expected;
    // Each drill is expected as the seed holds it, apart from the synced one with its flute of
    // 5.5. An overwrite of that row would show the seed's length instead, and a second insert
    // would show as an extra row.
    for (const QJsonObject& drill : drills)
        expected << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(drill["cutterId"].toString(), drill["cutterName"].toString())
                        .arg(drill["cutterMaxDiameter"].toDouble())
                        .arg(drill["cutterId"].toString() == synced
                                 ? 5.5
                                 : drill["cutterFluteLength"].toDouble())
                        .arg(drill["groupId"].toString());
    expected.sort();
    EXPECT_EQ(drillRows(), expected);
    EXPECT_EQ(dataRows(), shipped);
    EXPECT_EQ(file.column(userCutters), mine);
    EXPECT_EQ(file.column("PRAGMA user_version"),
              QStringList{QString::number(LibrarySchema::kVersion)});
    file.arrange().close();
    QSqlDatabase::removeDatabase("test_arrange");
    const QByteArray migrated = fileBytes(file.path());
    // With the version raised, the drills are not added again.
    EXPECT_EQ(LibraryProvisioning().ensure().status, Status::Ready);
    EXPECT_EQ(fileBytes(file.path()), migrated);
}
