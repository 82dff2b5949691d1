// The four reads of machines, categories, materials and stock sizes, and
// the material cache refresh over them.
#include "library/DatabaseControl.h"
#include "library/LibrarySchema.h"
#include "library/MaterialCacheRefresh.h"
#include "library/MaterialDataCtrl.h"
#include "tests/base/LogCollector.h"
#include "tests/library/LibraryDbFixture.h"

#include <QLocale>

#include <clocale>
#include <string>

#include <gtest/gtest.h>

using librarytest::LibraryFile;

namespace {

// A file with the current layout and the given rows.
void createLayout(LibraryFile& file, const QStringList& rows = {})
{
    // Uses the schema's own statements, so the tests follow a change of layout. It loads no seed:
    // the file holds the given rows and nothing else.
    QSqlDatabase db = file.arrange();
    ASSERT_TRUE(LibrarySchema::createMissingTables(db));
    file.exec(rows);
}

// The values are picked for their edge cases: a tool changer flag of 0, 1 and NULL, a feed with a
// fraction, and user rows written before official ones. The INSERTs without column names depend on
// the order of columns in LibrarySchema.
const QStringList kReadRows = {
    "INSERT INTO t_MachineType (machineID, model, isATC, maxFeedRate, maxRPM, range_x, picture, "
    "g_ID) VALUES ('m0', 'Zero', 0, 1500.6, 24000, 300.5, X'89504E', 'OV1')",
    "INSERT INTO t_MachineType (machineID, model, isATC) VALUES ('m1', 'One', 1)",
    "INSERT INTO t_MachineType (machineID, model, isATC) VALUES ('m2', 'Null', NULL)",
    "INSERT INTO t_MaterialCategory VALUES ('c1', 'Metal', X'0102', 1, 'x')",
    "INSERT INTO t_CustomerMaterialList VALUES ('u1', 'c1', 'My brass', '2025-01-01T00:00:00Z')",
    "INSERT INTO t_MaterialList VALUES ('a1', 'c1', 'Aluminium', '2024-01-01T00:00:00Z')",
    "INSERT INTO t_CustomerMaterialSpecs VALUES ('us', 'u1', 'Bar', 'C', 1, 2, 3, 4.25, "
    "'2025-02-02T00:00:00Z')",
    "INSERT INTO t_MaterialSpecs VALUES ('os', 'a1', 'Plate', 'R', 100.5, 50, 10, 0, 'G7', NULL)",
};

struct Lists
{
    QList<cam_MachineInfo> machines;
    QList<MaterialInfo> categories;
    QList<MaterialObj> materials;
    QList<MaterialSpec> specs;
};

// Lists holding one marked record each, to see what a read keeps.
Lists markedLists()
{
    // No stored row has the id "kept", so finding it shows a list left alone, and missing it shows
    // a list replaced.
    Lists lists;
    lists.machines.append(cam_MachineInfo());
    lists.machines.front().id = "kept";
    lists.categories.append(MaterialInfo());
    lists.categories.front().id = "kept";
    lists.materials.append(MaterialObj());
    lists.materials.front().materialId = "kept";
    lists.specs.append(MaterialSpec());
    lists.specs.front().materialSpecId = "kept";
    return lists;
}

struct ReadResults
{
    bool machines, categories, materials, specs;
};

ReadResults readAll(DatabaseControl& control, Lists& lists)
{
    // A braced list is evaluated from left to right, and a read that fails does not stop the ones
    // after it, so each call makes four attempts.
    return {control.getMachinesDatas(lists.machines), control.getMaterialsDatas(lists.categories),
            control.getMaterialObjDatas(lists.materials),
            control.getMaterialSpecsDatas(lists.specs)};
}

void expectKept(const Lists& lists)
{
    // The size rules out added rows and the id rules out replaced ones. Both are needed to call a
    // list untouched.
    ASSERT_EQ(lists.machines.size(), 1);
    EXPECT_EQ(lists.machines.front().id, "kept");
    ASSERT_EQ(lists.categories.size(), 1);
    EXPECT_EQ(lists.categories.front().id, "kept");
    ASSERT_EQ(lists.materials.size(), 1);
    EXPECT_EQ(lists.materials.front().materialId, "kept");
    ASSERT_EQ(lists.specs.size(), 1);
    EXPECT_EQ(lists.specs.front().materialSpecId, "kept");
}

void expectReadRows(const Lists& lists)
{
    ASSERT_EQ(lists.machines.size(), 3);
    struct AtcCase
    {
        const char* id;
        bool isATC;
    };
    // The stored flag reads the other way round: 0 is a tool changer.
    const AtcCase atc[] = {{"m0", true}, {"m1", false}, {"m2", false}};
    // m2 stores NULL, which must not be taken for 0: converted to a number first, it would come
    // out as a tool changer.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lists.machines[i].id, atc[i].id);
        EXPECT_EQ(lists.machines[i].isATC, atc[i].isATC) << atc[i].id;
    }
    const cam_MachineInfo& m0 = lists.machines.front();
    // The feed of 1500.6 is rounded to a whole number, while range_x keeps its 300.5.
    EXPECT_EQ(m0.maxFeedRate, 1501.0);
    EXPECT_EQ(m0.maxRPM, 24000.0);
    EXPECT_EQ(m0.range_x, 300.5);
    // The stored bytes 89 50 4E are 0x89, 'P' and 'N'. The escape ends at 'P', which is no hex
    // digit.
    EXPECT_EQ(m0.picture, QByteArray("\x89PN"));
    EXPECT_EQ(m0.g_ID, "OV1");
    // m2 was written without a feed or a picture, and NULL has to read as 0 and as an empty array.
    EXPECT_EQ(lists.machines[2].maxFeedRate, 0.0);
    EXPECT_TRUE(lists.machines[2].picture.isEmpty());

    ASSERT_EQ(lists.categories.size(), 1);
    EXPECT_EQ(lists.categories.front().name, "Metal");
    EXPECT_EQ(lists.categories.front().picture, QByteArray("\x01\x02"));
    EXPECT_EQ(lists.categories.front().metalDuty, 1);
    // The stored row ends in 'x', yet the date stays empty: the read does not carry that text
    // over.
    EXPECT_TRUE(lists.categories.front().lastUpdateDate.isEmpty());

    // Official rows first, whatever order they were written in.
    ASSERT_EQ(lists.materials.size(), 2);
    EXPECT_EQ(lists.materials[0].materialId, "a1");
    EXPECT_TRUE(lists.materials[0].official);
    EXPECT_EQ(lists.materials[0].materialSubcategoryName, "Aluminium");
    EXPECT_EQ(lists.materials[1].materialId, "u1");
    EXPECT_FALSE(lists.materials[1].official);
    EXPECT_EQ(lists.materials[1].lastUpdateDate, "2025-01-01T00:00:00Z");

    ASSERT_EQ(lists.specs.size(), 2);
    // The user's row was written first here too, so the order comes from the read and not from the
    // file.
    EXPECT_EQ(lists.specs[0].materialSpecId, "os");
    EXPECT_TRUE(lists.specs[0].official);
    EXPECT_EQ(lists.specs[0].gId, "G7");
    EXPECT_EQ(lists.specs[0].length, 100.5);
    EXPECT_EQ(lists.specs[0].materialShape, "R");
    // The user table's ninth column is its date, never an identifier.
    EXPECT_EQ(lists.specs[1].materialSpecId, "us");
    EXPECT_FALSE(lists.specs[1].official);
    EXPECT_TRUE(lists.specs[1].gId.isEmpty());
    EXPECT_EQ(lists.specs[1].diameter, 4.25);
}

// Number text under a comma-decimal locale, for as long as it lives.
class CommaDecimalLocale
{
public:
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied into a string before the locale is changed.
    CommaDecimalLocale() : previous(std::setlocale(LC_ALL, nullptr))
    {
        // The C functions and Qt each keep a locale of their own, so both are switched. Where this
        // one is not installed, setlocale changes nothing and the comma comes from Qt alone.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // Runs as well when a failed assertion ends the test early, so that later tests do not inherit
    // the comma.
    ~CommaDecimalLocale()
    {
        std::setlocale(LC_ALL, previous.c_str());
        QLocale::setDefault(QLocale::c());
    }

private:
    std::string previous;
};

} // namespace

TEST(LibraryRecordReads, ReadRowsByColumnWithTheirFlagsAndRounding)
{
    LibraryFile file;
    createLayout(file, kReadRows);
    DatabaseControl control(QStringLiteral("Reads"));
    // Starting from marked lists shows that a good read replaces what was there: an appended
    // result would break the exact sizes checked below.
    Lists lists = markedLists();
    const ReadResults results = readAll(control, lists);
    EXPECT_TRUE(results.machines && results.categories && results.materials && results.specs);
    expectReadRows(lists);
    // The false asks for the connection without opening it; by default the lookup would open it
    // and spoil the check.
    EXPECT_FALSE(QSqlDatabase::database("Reads", false).isOpen());

    // A second read into the same lists gives the same lists.
    readAll(control, lists);
    expectReadRows(lists);
}

TEST(LibraryRecordReads, ReadTheSameUnderACommaDecimalLocale)
{
    // Declared first and so destroyed last: creating the file, writing the rows and reading them
    // all happen under the comma.
    CommaDecimalLocale comma;
    LibraryFile file;
    createLayout(file, kReadRows);
    DatabaseControl control(QStringLiteral("ReadsComma"));
    Lists lists;
    readAll(control, lists);
    expectReadRows(lists);
}

TEST(LibraryRecordReads, EmptyTablesEmptyTheListsAndMissingTablesKeepThem)
{
    {
        LibraryFile file;
        createLayout(file);
        DatabaseControl control(QStringLiteral("Empty"));
        Lists lists = markedLists();
        const ReadResults results = readAll(control, lists);
        EXPECT_TRUE(results.machines && results.categories && results.materials && results.specs);
        // Tables that exist but hold no rows are a valid answer, so the marked records have to go.
        EXPECT_TRUE(lists.machines.isEmpty() && lists.categories.isEmpty() &&
                    lists.materials.isEmpty() && lists.specs.isEmpty());
    }
    LibraryFile file;
    file.touch();
    DatabaseControl control(QStringLiteral("NoTables"));
    Lists lists = markedLists();
    const ReadResults results = readAll(control, lists);
    // Missing tables also report true, but the lists stay. A true result therefore does not prove
    // that a list was filled from the file.
    EXPECT_TRUE(results.machines && results.categories && results.materials && results.specs);
    expectKept(lists);
}

TEST(LibraryRecordReads, AFileThatCannotBeOpenedReportsFalseAndKeepsTheLists)
{
    LibraryFile file; // no file at all
    LogCollector log;
    DatabaseControl control(QStringLiteral("Unopenable"));
    Lists lists = markedLists();
    const ReadResults results = readAll(control, lists);
    EXPECT_FALSE(results.machines || results.categories || results.materials || results.specs);
    expectKept(lists);
    // One message for each of the four reads, since each tries to open the file for itself.
    EXPECT_EQ(log.count("Error: Failed to connect database."), 4);
    EXPECT_FALSE(QFileInfo::exists(file.path()));
}

TEST(LibraryRecordReads, AFailingSelectReportsFalseAndKeepsItsList)
{
    LibraryFile file;
    // Only the official material table is looked for; the union then fails.
    file.exec({LibrarySchema::createStatement(*LibrarySchema::findTable("t_MaterialList")),
               "INSERT INTO t_MaterialList VALUES ('a1', 'c1', 'Aluminium', NULL)"});
    LogCollector log;
    DatabaseControl control(QStringLiteral("Failing"));
    Lists lists = markedLists();
    EXPECT_FALSE(control.getMaterialObjDatas(lists.materials));
    // The official row could have been read, but the failing select must not leave a partly filled
    // list behind.
    expectKept(lists);
    EXPECT_TRUE(log.contains("Error: Fail to select  table. "));
}

TEST(LibraryRecordReads, AFirstLayoutMachineTableReadsAnEmptyPicture)
{
    LibraryFile file;
    file.exec({"CREATE TABLE t_MachineType (machineID TEXT PRIMARY KEY NOT NULL, model TEXT, "
               "isATC INTEGER)",
               "INSERT INTO t_MachineType VALUES ('m', 'Old', 0)"});
    DatabaseControl control(QStringLiteral("OldMachines"));
    QList<cam_MachineInfo> machines;
    // The table has three of the present columns. The missing ones must not make the select fail;
    // their fields keep empty values.
    EXPECT_TRUE(control.getMachinesDatas(machines));
    ASSERT_EQ(machines.size(), 1);
    EXPECT_EQ(machines.front().model, "Old");
    EXPECT_TRUE(machines.front().isATC);
    EXPECT_TRUE(machines.front().picture.isEmpty());
}

// The cache is one object for the whole process, so it is emptied before and after each test to
// keep records from leaking into the next.
class MatCacheRefresh : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
        cache->getLstMachine().clear();
        cache->getLstMaterial().clear();
        cache->getLstMaterialObj().clear();
        cache->getLstMaterialSpec().clear();
    }
    MaterialDataCtrl& cache = *MaterialDataCtrl::getInstance();
};

TEST_F(MatCacheRefresh, TwoRefreshesEqualOneAndAHeldReferenceSeesThem)
{
    LibraryFile file;
    createLayout(file, kReadRows);
    // Taken before any refresh. It sees the new rows because a refresh changes the cache's own
    // list and does not put another object in its place.
    const QList<MaterialObj>& held = cache.getLstMaterialObj();
    refreshMaterialCache(QStringLiteral("MainWidgetUI"));
    // Lists stores copies, so this snapshot does not change with the second refresh.
    Lists first{cache.getLstMachine(), cache.getLstMaterial(), cache.getLstMaterialObj(),
                cache.getLstMaterialSpec()};
    expectReadRows(first);
    EXPECT_EQ(held.size(), 2);
    refreshMaterialCache(QStringLiteral("HomewidgetUI"));
    Lists second{cache.getLstMachine(), cache.getLstMaterial(), cache.getLstMaterialObj(),
                 cache.getLstMaterialSpec()};
    expectReadRows(second);

    file.exec({"INSERT INTO t_CustomerMaterialList VALUES ('u2', 'c1', 'Foam', NULL)"});
    refreshMaterialCache(QStringLiteral("MaterialLibDialog"));
    // Two materials and the new one. Official rows come first, so a new user row lands at the
    // back.
    ASSERT_EQ(held.size(), 3);
    EXPECT_EQ(held.back().materialSubcategoryName, "Foam");
}

TEST_F(MatCacheRefresh, AFileWithoutTablesOrWithoutAFileKeepsAllFourLists)
{
    Lists marked = markedLists();
    cache.setLstMachine(marked.machines);
    cache.setLstMaterial(marked.categories);
    cache.setLstMaterialObj(marked.materials);
    cache.setLstMaterialSpec(marked.specs);
    // Copies the cache at each call, so each check sees the state after the latest refresh.
    auto current = [this] {
        return Lists{cache.getLstMachine(), cache.getLstMaterial(), cache.getLstMaterialObj(),
                     cache.getLstMaterialSpec()};
    };
    {
        LibraryFile file;
        file.touch();
        refreshMaterialCache(QStringLiteral("CutterLibWgt_ImportMaterials"));
        expectKept(current());
    }
    LibraryFile missing;
    refreshMaterialCache(QStringLiteral("MainWidgetUI"));
    // The lists were not marked again: they have to survive both refreshes in a row, first without
    // tables and then without a file.
    expectKept(current());
    EXPECT_FALSE(QFileInfo::exists(missing.path()));
}
