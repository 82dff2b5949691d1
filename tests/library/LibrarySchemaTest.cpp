// The library database's layout: the schema creation through the default
// controller, the column check, connection sharing, the legacy tables, the
// identifier guard and the migration of older files.
#include "library/LibrarySchema.h"
#include "library/DatabaseControl.h"
#include "library/LibraryMigration.h"
#include "library/SqlIdentifiers.h"
#include "tests/base/LogCollector.h"
#include "tests/library/LibraryDbFixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using librarytest::LibraryFile;

namespace {

// Puts a library file into a chosen state, lets a controller, the identifier guard or the
// migration work on it, and compares the tables, columns, rows or log lines left behind. The two
// helpers below turn LibrarySchema::tables() into expected lists, so they follow the order in
// which the schema declares its tables. Qt connection names are process-wide, so the named
// controllers here each take a name of their own, except where sharing is the subject. A
// controller logs while it is being constructed, which is why a LogCollector has to exist before
// the controller it observes.
QStringList creationMessages()
{
    QStringList messages;
    for (const LibrarySchema::Table& table : LibrarySchema::tables())
        messages << QString::fromLatin1(table.createdMessage);
    return messages;
}

QStringList tableNames()
{
    QStringList names;
    for (const LibrarySchema::Table& table : LibrarySchema::tables())
        names << QString::fromLatin1(table.name);
    return names;
}

} // namespace

TEST(LibrarySchema, EmptyFileGetsTheTwentyTablesInOrderWithTheirMessages)
{
    LibraryFile file;
    file.touch();
    // Must stand before the controller, or the creation lines would already be gone when the log
    // is compared.
    LogCollector log;
    {
        // The inner block ends the controller's life at once, so the checks below see the file and
        // the connection as its destructor leaves them.
        DatabaseControl provisioning;
    }
    // Written out by hand instead of taken from the schema: a renamed or reordered table then
    // fails here, where two lists drawn from the same source would still agree.
    const QStringList expectedOrder = {"t_MachineType",
                                       "t_MachineResourceFiles",
                                       "t_MachineResourceParameters",
                                       "t_MaterialCategory",
                                       "t_MaterialList",
                                       "t_MaterialSpecs",
                                       "t_TovrinCutterGroup",
                                       "t_CutterCategory",
                                       "t_TovrinCutterList",
                                       "t_TovrinCutterProperties",
                                       "t_CalcCutterList",
                                       "t_CutterInventoryList",
                                       "t_SystemParameters",
                                       "t_SkuMapping",
                                       "t_DeletionQueue",
                                       "t_CustomerMaterialList",
                                       "t_CustomerMaterialSpecs",
                                       "t_CustomerCutterGroup",
                                       "t_CustomCutterList",
                                       "t_CustomerCutterProperties"};
    EXPECT_EQ(tableNames(), expectedOrder);
    EXPECT_EQ(file.tablesInCreationOrder(), expectedOrder);
    // Compares the whole log, not a part of it: one connect line and one message for each of the
    // 20 tables, 21 lines in order. One extra line, such as an error, fails the test.
    EXPECT_EQ(LogCollector::lines(), QStringList{"connect database."} + creationMessages());
    // The schema creation inserts no rows.
    EXPECT_EQ(file.column("SELECT COUNT(*) FROM t_SystemParameters"), QStringList{"0"});
    // QSqlDatabase::database() opens a closed connection by default. Passing false keeps the check
    // from opening the very connection it asks about; an unregistered name also answers false
    // here.
    EXPECT_FALSE(QSqlDatabase::database("LibraryProvisioning", false).isOpen());
}

TEST(LibrarySchema, AFullFileExecutesNothing)
{
    LibraryFile file;
    file.touch();
    {
        DatabaseControl first;
    }
    // Starts after the first controller is gone, so that one's creation messages stay out of the
    // comparison and the connect line belongs to the second controller alone.
    LogCollector log;
    DatabaseControl again;
    EXPECT_EQ(LogCollector::lines(), QStringList{"connect database."});
}

TEST(LibrarySchema, ATableUnderAnotherLetterCaseCountsAsMissingAndItsCreationFails)
{
    LibraryFile file;
    // SQLite compares table names without regard to case, so t_MachineType cannot be created
    // beside this one. The controller's own lookup is by exact spelling, finds nothing and tries
    // anyway, which gives the logged error.
    file.exec({"CREATE TABLE T_MACHINETYPE (machineID TEXT)"});
    LogCollector log;
    DatabaseControl provisioning;
    EXPECT_EQ(log.count("Error: Fail to create MachineType table."), 1) << log.text().toStdString();
    EXPECT_FALSE(log.contains("MachineType Table created!"));
    // This is the last table of the layout, so its message shows that one failed creation does not
    // stop those after it.
    EXPECT_TRUE(log.contains("CustomerCutterProperties Table created!"));
}

TEST(LibrarySchema, AMissingFileIsLoggedAndNeverCreated)
{
    LibraryFile file;
    LogCollector log;
    DatabaseControl provisioning;
    EXPECT_TRUE(log.contains("Error: Failed to connect database.")) << log.text().toStdString();
    // SQLite normally creates a missing database file when it opens one, so a plain open would
    // leave a file behind and fail this line.
    EXPECT_FALSE(QFileInfo::exists(file.path()));
}

TEST(LibrarySchema, ColumnCheckIgnoresLetterCaseAndAnswersFalseForMissingTables)
{
    LibraryFile file;
    file.exec({"CREATE TABLE tool_cutter (cutterId TEXT, pitch REAL)"});
    DatabaseControl control(QStringLiteral("SchemaColumns"));
    QSqlDatabase own = QSqlDatabase::database("SchemaColumns");
    // The first controller under a name may leave its connection registered but closed, as the
    // sharing test below shows. The free function queries through this handle, so the handle has
    // to be open first.
    ASSERT_TRUE(own.isOpen() || own.open());
    struct Case
    {
        const char* table;
        const char* column;
        bool exists;
    };
    // Letter case differs in the first row only, and the last row asks about a table that does not
    // exist, which has to answer false like a missing column.
    const Case cases[] = {
        {"tool_cutter", "PITCH", true},
        {"tool_cutter", "pitch", true},
        {"tool_cutter", "drillDiameter", false},
        {"no_such_table", "pitch", false},
    };
    for (const Case& c : cases) {
        // The first argument makes no difference: the controller's own
        // connection is asked.
        EXPECT_EQ(control.__checkIsColumnExists(QSqlDatabase(), c.table, c.column), c.exists)
            << c.table << "." << c.column;
        EXPECT_EQ(CheckIfColumnExists(own, c.table, c.column), c.exists) << c.table;
    }
}

TEST(LibrarySchema, ARegisteredNameIsSharedAndOpenedANewOneLeavesTheFileAlone)
{
    LibraryFile file;
    file.touch();
    // Taken before either controller exists, so a write by one of them would show as a later time.
    const QDateTime before = QFileInfo(file.path()).lastModified();
    DatabaseControl first(QStringLiteral("SharedName"));
    EXPECT_TRUE(QSqlDatabase::contains("SharedName"));
    // The first use of a name only registers the connection; the second, below, finds the name and
    // opens it. Both checks pass false so that looking does not open it.
    EXPECT_FALSE(QSqlDatabase::database("SharedName", false).isOpen());
    DatabaseControl second(QStringLiteral("SharedName"));
    EXPECT_TRUE(QSqlDatabase::database("SharedName", false).isOpen());
    EXPECT_EQ(QSqlDatabase::connectionNames().count("SharedName"), 1);
    // Opening an SQLite file writes nothing by itself. A size still at 0 means no table was
    // created, unlike with the default controller, which fills an empty file.
    EXPECT_EQ(QFileInfo(file.path()).size(), 0);
    EXPECT_EQ(QFileInfo(file.path()).lastModified(), before);
    // The connection belongs to Qt's process-wide registry, not to a local handle. Closing it here
    // lets go of the file before the fixture, declared first and so destroyed last, is torn down.
    QSqlDatabase::database("SharedName", false).close();
}

TEST(LibrarySchema, LegacyCreationAddsOnlyTheMissingPitchToAnOlderToolCutter)
{
    LibraryFile file;
    file.exec({"CREATE TABLE tool_cutter (cutterId TEXT PRIMARY KEY NOT NULL, "
               "threadSpecification TEXT, drillDiameter REAL)"});
    DatabaseControl control(QStringLiteral("Legacy"));
    EXPECT_TRUE(control.createMaterialTable());
    // SQLite appends an added column at the end, so pitch comes last. Comparing the full list also
    // proves that the two columns already present were not added twice.
    EXPECT_EQ(file.columnsOf("tool_cutter"),
              (QStringList{"cutterId", "threadSpecification", "drillDiameter", "pitch"}));
    for (const char* table : {"materials", "tool_group", "tool_properties", "version"})
        EXPECT_FALSE(file.columnsOf(table).isEmpty()) << table;
}

TEST(LibrarySchema, IdentifierGuardPassesOnlyLayoutNamesTheFileHolds)
{
    LibraryFile file;
    // The file holds one table of the layout, an empty copy of it (WHERE 0 selects no row but
    // keeps the column names) and one foreign table, so each reason for refusal can be tried
    // separately.
    file.exec({LibrarySchema::createStatement(*LibrarySchema::findTable("t_CustomCutterList")),
               "CREATE TABLE temp_t_CustomCutterList AS SELECT * FROM t_CustomCutterList WHERE 0",
               "CREATE TABLE other (x TEXT)"});
    QSqlDatabase db = file.arrange();
    using SqlIdentifiers::Copies;
    struct Case
    {
        const char* table;
        Copies copies;
        const char* quoted;
    };
    // An accepted name comes back in double quotes, ready for a statement; a refused one comes
    // back empty. The temp_ copy passes with Copies::Allowed and not otherwise, while a foreign
    // table is refused even then. Table names must match in case, as the last row shows.
    const Case tables[] = {
        {"t_CustomCutterList", Copies::Refused, "\"t_CustomCutterList\""},
        {"temp_t_CustomCutterList", Copies::Refused, ""},
        {"temp_t_CustomCutterList", Copies::Allowed, "\"temp_t_CustomCutterList\""},
        {"t_CustomerCutterGroup", Copies::Refused, ""}, // of the layout, not in the file
        {"other", Copies::Allowed, ""},
        {"t_CustomCutterList; DROP TABLE other", Copies::Allowed, ""},
        {"T_CUSTOMCUTTERLIST", Copies::Refused, ""},
    };
    for (const Case& c : tables)
        EXPECT_EQ(SqlIdentifiers::table(db, c.table, c.copies), QString(c.quoted)) << c.table;
    // Columns, unlike tables, match without regard to case, and the answer carries the layout's
    // spelling: GROUPID gives "groupId".
    EXPECT_EQ(SqlIdentifiers::column(db, "t_CustomCutterList", "GROUPID"), "\"groupId\"");
    EXPECT_EQ(SqlIdentifiers::column(db, "t_CustomCutterList", "groupId\" OR 1=1 --"), "");
    EXPECT_EQ(SqlIdentifiers::column(db, "other", "x"), "");
    // Without the fourth argument copies are refused, so the same column is found only in the call
    // after this one.
    EXPECT_EQ(SqlIdentifiers::column(db, "temp_t_CustomCutterList", "cutterId"), "");
    EXPECT_EQ(SqlIdentifiers::column(db, "temp_t_CustomCutterList", "cutterId", Copies::Allowed),
              "\"cutterId\"");
}

TEST(LibrarySchema, AFirstLayoutFileMigratesKeepingItsRows)
{
    LibraryFile file;
    // The tables as the first layout declared them, with rows.
    file.exec(
        {"CREATE TABLE t_MachineType (machineID TEXT PRIMARY KEY NOT NULL, model TEXT, company "
         "TEXT, description TEXT, range_x REAL, range_y REAL, range_z REAL, range_A_Diameter "
         "REAL, range_A_Length REAL, isATC INTEGER, ATC_Number INTEGER, maxFeedRate REAL, maxRPM "
         "REAL, g_ID TEXT, lastUpdateDate TEXT)",
         "CREATE TABLE t_MaterialCategory (materialCategoryID TEXT PRIMARY KEY NOT NULL, "
         "materialCategoryName TEXT, materialPic BLOB, lastUpdateDate TEXT)",
         "CREATE TABLE t_MaterialList (materialID TEXT PRIMARY KEY NOT NULL, materialCategoryID "
         "TEXT, materialName TEXT, materialShape TEXT, lastUpdateDate TEXT)",
         "CREATE TABLE t_CustomerMaterialList (materialID TEXT PRIMARY KEY NOT NULL, "
         "materialCategoryID TEXT, materialName TEXT, materialShape TEXT, lastUpdateDate TEXT)",
         "CREATE TABLE t_MaterialSpecs (materialSpecsID TEXT PRIMARY KEY NOT NULL, materialID "
         "TEXT, length REAL, width REAL, height REAL, diameter REAL, g_ID TEXT)",
         "CREATE TABLE t_CustomCutterList (cutterId TEXT PRIMARY KEY NOT NULL, groupId TEXT, "
         "cutterName TEXT)",
         "INSERT INTO t_MachineType (machineID, model, isATC, g_ID) VALUES ('m1', 'Orvik', 1, "
         "'OV1')",
         "INSERT INTO t_MaterialCategory VALUES ('c1', 'Metal', X'0102', '2024-01-01T00:00:00Z')",
         "INSERT INTO t_MaterialList VALUES ('a1', 'c1', 'Aluminium 6061', 'R', "
         "'2024-01-01T00:00:00Z')",
         "INSERT INTO t_CustomerMaterialList VALUES ('u1', 'c1', 'My brass', 'R', NULL)",
         "INSERT INTO t_MaterialSpecs VALUES ('s1', 'a1', 100, 50, 10, 0, 'G1')",
         "INSERT INTO t_CustomCutterList VALUES ('t1', 'g1', 'Flat 3')"});
    // No user_version was set above, so SQLite reports 0 and the migration starts from the oldest
    // state.
    QSqlDatabase db = file.arrange();
    QString error;
    ASSERT_TRUE(LibraryMigration::migrate(db, error)) << error.toStdString();
    EXPECT_EQ(LibraryMigration::userVersion(db), LibrarySchema::kVersion);

    // Covers the tables the old file lacked as well: 6 of the 20 existed, so the other 14 must
    // have been created. Extra columns are tolerated here.
    for (const LibrarySchema::Table& table : LibrarySchema::tables()) {
        const QStringList columns = file.columnsOf(table.name);
        for (const LibrarySchema::Column& column : table.columns)
            EXPECT_TRUE(columns.contains(column.name)) << table.name << "." << column.name;
    }
    // The exact list shows what the loop above cannot: materialName and materialShape are gone,
    // and the old name's value now sits in materialSubcategoryName.
    EXPECT_EQ(file.columnsOf("t_MaterialList"),
              (QStringList{"materialID", "materialCategoryID", "materialSubcategoryName",
                           "lastUpdateDate"}));
    // In SQL, joining text with NULL gives NULL, so IFNULL is needed for the user's row, whose
    // date is NULL and must stay so: it reads "My brass|c1|-".
    EXPECT_EQ(file.column("SELECT materialSubcategoryName || '|' || materialCategoryID || '|' || "
                          "IFNULL(lastUpdateDate, '-') FROM t_MaterialList UNION ALL SELECT "
                          "materialSubcategoryName || '|' || materialCategoryID || '|' || "
                          "IFNULL(lastUpdateDate, '-') FROM t_CustomerMaterialList"),
              (QStringList{"Aluminium 6061|c1|2024-01-01T00:00:00Z", "My brass|c1|-"}));
    EXPECT_EQ(file.column("SELECT machineID || model || g_ID FROM t_MachineType"),
              QStringList{"m1OrvikOV1"});
    // Read as hex because the picture is binary; the bytes X'0102' must come through unchanged.
    EXPECT_EQ(file.column("SELECT hex(materialPic) FROM t_MaterialCategory"), QStringList{"0102"});
    EXPECT_EQ(file.column("SELECT g_ID FROM t_MaterialSpecs"), QStringList{"G1"});
    EXPECT_EQ(file.column("SELECT cutterName FROM t_CustomCutterList"), QStringList{"Flat 3"});
    // The migration leaves one row in this table, whereas the schema creation alone leaves none.
    EXPECT_EQ(file.column("SELECT COUNT(*) FROM t_SystemParameters"), QStringList{"1"});
    for (const LibrarySchema::Index& index : LibrarySchema::indexes())
        EXPECT_EQ(file.column(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                             "'index' AND name = '%1'")
                                  .arg(index.name)),
                  QStringList{"1"})
            << index.name;

    // Migrating again changes nothing.
    const QStringList tables = file.tablesInCreationOrder();
    // Now starts from the current version, so it must succeed without adding or recreating a
    // table.
    ASSERT_TRUE(LibraryMigration::migrate(db, error));
    EXPECT_EQ(file.tablesInCreationOrder(), tables);
}

TEST(LibrarySchema, AHigherVersionIsUsedAsItIs)
{
    LibraryFile file;
    file.exec({"CREATE TABLE t_MaterialList (materialID TEXT PRIMARY KEY NOT NULL, materialName "
               "TEXT)",
               "PRAGMA user_version = 7"});
    QSqlDatabase db = file.arrange();
    QString error;
    // A newer file is accepted, not refused: the call returns true, keeps the version at 7, adds
    // no missing table and leaves the old materialName column alone.
    EXPECT_TRUE(LibraryMigration::migrate(db, error));
    EXPECT_EQ(LibraryMigration::userVersion(db), 7);
    EXPECT_EQ(file.tablesInCreationOrder(), QStringList{"t_MaterialList"});
    EXPECT_EQ(file.columnsOf("t_MaterialList"), (QStringList{"materialID", "materialName"}));
}

TEST(LibrarySchema, AFailingMigrationStepLeavesTheFileAsItWas)
{
    LibraryFile file;
    // A view under a table's name cannot be altered or replaced by a table.
    file.exec({"CREATE TABLE t_MachineType (machineID TEXT PRIMARY KEY NOT NULL)",
               "CREATE VIEW t_MaterialList AS SELECT 1 AS materialID"});
    QSqlDatabase db = file.arrange();
    QString error;
    EXPECT_FALSE(LibraryMigration::migrate(db, error));
    EXPECT_FALSE(error.isEmpty());
    // The version must not advance on failure, or the next start would take the half-migrated file
    // for a finished one.
    EXPECT_EQ(LibraryMigration::userVersion(db), 0);
    // t_MachineType lacks most of its columns and could have been extended before the view stopped
    // the migration. Finding it with machineID alone, and no new table beside it, shows that
    // earlier steps were undone too.
    EXPECT_EQ(file.tablesInCreationOrder(), QStringList{"t_MachineType"});
    EXPECT_EQ(file.columnsOf("t_MachineType"), QStringList{"machineID"});
}
