// The cutter library in memory: the whole-library load and the look-ups,
// statements, copies and material re-association over it.
#include "library/CutterLibraryStore.h"
#include "library/CutterStatements.h"
#include "library/MaterialDataCtrl.h"
#include "model/CuttingDataForMaterial.h"
#include "tests/base/LogCollector.h"
#include "tests/library/CutterLibraryFixture.h"

#include <QFile>
#include <QSqlDatabase>

#include <gtest/gtest.h>

using cuttertest::CutterLibraryFile;
using cuttertest::CutterRow;
using cuttertest::DataRow;
using cuttertest::StoreReset;

namespace {

// One store serves the whole test process, so lists loaded by one test would still be there in the
// next unless StoreReset clears them. The first call can itself trigger a load, which matters to
// tests that count log lines or loads.
CutterLibraryStore& store()
{
    return CutterLibraryStore::instance();
}

// The store reloaded from the file, after the arranging connection let go.
void reload(CutterLibraryFile& file)
{
    // Closing the arranging connection first means the load reads a file that no other test
    // connection holds. A later exec() or run() on the file opens that connection again, so tests
    // that arrange more rows afterwards must release once more.
    file.release();
    store().getAllToolListFromDatabase();
}

// Names come back in list order with duplicates kept, so comparing the result checks both the
// order and the number of groups.
QStringList groupNames(const QList<Tools>& groups)
{
    QStringList names;
    for (const Tools& group : groups)
        names << group.getName();
    return names;
}

// Ids keep the order and repeats of the tool's entries. Tests that read rows joined with materials
// sort the result first, because the order of joined rows is not what they check.
QStringList entryIds(const Tool& tool)
{
    QStringList ids;
    for (const ToolProperties& entry : tool.getToolProperties())
        ids << entry.propertiesId;
    return ids;
}

// Most values derive from the feed by different factors, so a value copied into the wrong field
// shows up. A feed of 200 gives plunge 100, spindle 2000, step-down 0.2 and step-over 2.0, with
// the percentage fixed at 30. The plunge uses integer division, so a feed of 1 gives 0.
ToolProperties entry(const QString& id, const QString& material, int feed)
{
    ToolProperties e;
    e.propertiesId = id;
    e.materialId = material;
    e.materialSubcategoryName = material + QStringLiteral(" name");
    e.feedRate = feed;
    e.plungeFeedRate = feed / 2;
    e.spindleSpeed = feed * 10;
    e.stepDown = feed / 1000.0;
    e.stepOverPercent = 30;
    e.stepOver = feed / 100.0;
    e.coolant = 1;
    return e;
}

bool defaultConnectionOpen()
{
    // The contains() check comes first so that an unregistered name is never looked up. The false
    // argument stops database() from opening the connection, which would otherwise make this check
    // cause the state it reports.
    return QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)) &&
           QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).isOpen();
}

class CutterTreeLoad : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so the lists are emptied before the
    // body runs and again afterwards, even when an ASSERT leaves the body early.
    StoreReset reset;
};

class CutterLookup : public ::testing::Test
{
protected:
    // Look-up tests need the same empty start, because a cutter left in memory would answer before
    // the tables are read.
    StoreReset reset;
};

} // namespace

// Both kinds of file must end with empty lists and a closed connection; they differ in what is
// logged.
TEST_F(CutterTreeLoad, EmptyOrUnopenableFilesLeaveBothListsEmpty)
{
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "empty file" : "missing file");
        // Passing false creates no tables, so the load meets a database with nothing in it.
        CutterLibraryFile file(false);
        if (exists)
            file.touch();
        // This call has to precede the collector. If this test were the first to use the store,
        // the lines of that initial load would otherwise be collected too and break the exact
        // comparison below.
        store(); // the first use loads once by itself
        LogCollector log;
        store().getAllToolListFromDatabase();
        EXPECT_TRUE(store().getToolGroupList().isEmpty());
        EXPECT_TRUE(store().getToolGroupCustomerList().isEmpty());
        // SQLite accepts an empty file as a valid database, so connecting succeeds and the missing
        // tables add no further line. The missing file needs only the error to be among the lines.
        if (exists)
            EXPECT_EQ(log.lines(), QStringList{"connect database."});
        else
            EXPECT_TRUE(log.contains("Error: Failed to connect database."));
        EXPECT_FALSE(defaultConnectionOpen());
    }
}

// The groups form a flat list in insertion order, with the hierarchy carried only by parent ids. A
// load that walked the tree from its roots would move or lose the orphan.
TEST_F(CutterTreeLoad, GroupsKeepTheirTableOrderAtEveryDepthAndOrphansStayListed)
{
    CutterLibraryFile file;
    file.group(true, "g1", "Top");
    file.group(true, "g2", "Middle", "g1");
    file.group(true, "g3", "Deep", "g2");
    file.group(true, "g4", "Orphan", "g9"); // its parent comes later
    file.group(true, "g9", "Late parent");
    file.group(true, "g5", "Twin");
    file.group(true, "g6", "Twin");
    file.group(false, "u1", "Mine");
    reload(file);

    const QList<Tools> official = store().getToolGroupList();
    EXPECT_EQ(groupNames(official),
              (QStringList{"Top", "Middle", "Deep", "Orphan", "Late parent", "Twin", "Twin"}));
    // Each group keeps its stored parent id, whether the parent was read earlier, as for Deep, or
    // comes later, as for Orphan, which sits at index 3 while its parent is at index 4.
    EXPECT_EQ(official.at(2).getParentId(), "g2");
    // The fixture stores a NULL parent for a top group, and it reads back as an empty string.
    EXPECT_EQ(official.at(0).getParentId(), "");
    EXPECT_EQ(official.at(3).getParentId(), "g9");
    // Equal names do not merge groups; the id alone tells the twins apart.
    EXPECT_NE(official.at(5).getId(), official.at(6).getId());
    EXPECT_EQ(groupNames(store().getToolGroupCustomerList()), QStringList{"Mine"});
}

TEST_F(CutterTreeLoad, ToolsReadTheirColumnsAndUserRootToolsLoadApart)
{
    CutterLibraryFile file;
    file.material(true, "a1", "Aluminium");
    file.group(true, "g1", "Mills");
    file.group(false, "u1", "Mine");
    // The values fill the row by position: number 7, type 4, shank 6.0 and cutting diameter 5.5,
    // with the angle left at its default. Shank and cutting diameter differ so that swapping the
    // two columns would fail the test.
    CutterRow mill{"t1", "g1", "Mill 6", 7, 4, 6.0, 5.5};
    file.cutter(true, mill);
    // These three rows cover a cutter in a group, one with a NULL group and one with an empty
    // group id. The last two must be treated alike.
    file.cutter(false, {"u-in", "u1", "Grouped"});
    file.cutter(false, {"u-null", QVariant(QVariant::String), "Null group"});
    file.cutter(false, {"u-empty", "", "Empty group"});
    file.data(true, {"p1", "a1", "t1", 20000, 900, 12.6, 0.5, 1.25, 35.0, 1});
    // The fixture's insert does not write these columns, so they are set afterwards. The tip
    // diameter is left out on purpose here and stays NULL for the check below.
    file.exec({"UPDATE t_TovrinCutterList SET metalDuty = 2, g_ID = 'G-7', pitch = 1.5 "
               "WHERE cutterId = 't1'"});
    reload(file);

    const QList<Tools> official = store().getToolGroupList();
    // The size checks use ASSERT because the indexing after them would run past the end of an
    // empty list.
    ASSERT_EQ(official.size(), 1);
    ASSERT_EQ(official[0].getTools().size(), 1);
    const Tool tool = official[0].getTools().at(0);
    EXPECT_EQ(tool.getId(), "t1");
    EXPECT_EQ(tool.getGroupId(), "g1");
    EXPECT_EQ(tool.getToolName(), "Mill 6");
    EXPECT_EQ(tool.getToolNumber(), 7);
    EXPECT_EQ(tool.getToolType(), 4);
    EXPECT_DOUBLE_EQ(tool.getHandleDiameter(), 6.0); // cutterDiameter is the shank
    EXPECT_DOUBLE_EQ(tool.getDiameter(), 5.5);
    EXPECT_DOUBLE_EQ(tool.getPitch(), 1.5);
    EXPECT_DOUBLE_EQ(tool.getTipDiameter(), 0.0); // NULL reads as 0
    EXPECT_EQ(tool.getMetalDuty(), 2);
    EXPECT_EQ(tool.getg_ID(), "G-7");
    ASSERT_EQ(tool.getToolProperties().size(), 1);
    const ToolProperties data = tool.getToolProperties().at(0);
    EXPECT_EQ(data.plungeFeedRate, 13); // 12.6 rounds
    EXPECT_EQ(data.materialSubcategoryName, "Aluminium");
    EXPECT_EQ(data.lastUpdateDate, "2024-01-01T00:00:00Z"); // the material's: no own column
    EXPECT_DOUBLE_EQ(data.stepOver, 1.25);
    EXPECT_DOUBLE_EQ(data.stepOverPercent, 35.0);
    EXPECT_EQ(data.coolant, 1);
    EXPECT_FALSE(data.deleted);

    const QList<Tools> user = store().getToolGroupCustomerList();
    ASSERT_EQ(user.size(), 1);
    ASSERT_EQ(user[0].getTools().size(), 1);
    EXPECT_EQ(user[0].getTools().at(0).getId(), "u-in");
    // The user's cutters outside any group are cutters all the same: kept
    // apart from the groups, and one more group where cutters are picked.
    QStringList root;
    for (const Tool& cutter : store().getUserRootCutters())
        root << cutter.getId();
    EXPECT_EQ(root, (QStringList{"u-null", "u-empty"}));
    const QList<Tools> all = store().getAllCutterGroups();
    // One official group, one user group and the extra group for ungrouped cutters make three. The
    // extra one comes last and is recognised by its empty id.
    ASSERT_EQ(all.size(), 3);
    EXPECT_TRUE(all.back().getId().isEmpty());
    EXPECT_EQ(all.back().getTools().size(), 2);
}

// Each side gets the same four rows: an official material, a user material, one in both lists and
// one in neither. The official load joins only the official materials, while the user load joins
// both lists, and a row without a matching material is dropped.
TEST_F(CutterTreeLoad, CuttingDataLoadsOnlyForMaterialsItsSideKnows)
{
    CutterLibraryFile file;
    file.material(true, "a1", "Aluminium");
    file.material(false, "m1", "My brass");
    // The same id is listed on both sides under different names, which gives the user's row two
    // matches and so two entries.
    file.material(true, "both", "Steel");
    file.material(false, "both", "Mild steel");
    file.group(true, "g1", "Official");
    file.group(false, "u1", "Mine");
    file.cutter(true, {"t1", "g1"});
    file.cutter(false, {"u1t", "u1"});
    for (const bool official : {true, false}) {
        const QString cutter = official ? "t1" : "u1t";
        const QString p = official ? "o-" : "u-";
        file.data(official, {p + "a1", "a1", cutter});
        file.data(official, {p + "m1", "m1", cutter});
        file.data(official, {p + "both", "both", cutter});
        file.data(official, {p + "gone", "nowhere", cutter});
    }
    reload(file);

    const Tool official = store().getToolGroupList().at(0).getTools().at(0);
    QStringList officialIds = entryIds(official);
    officialIds.sort();
    EXPECT_EQ(officialIds, (QStringList{"o-a1", "o-both"}));

    const Tool user = store().getToolGroupCustomerList().at(0).getTools().at(0);
    QStringList userIds = entryIds(user);
    userIds.sort();
    // A material under two names joins twice.
    EXPECT_EQ(userIds, (QStringList{"u-a1", "u-both", "u-both", "u-m1"}));
    // The materials are dated 2024 and the user rows 2025, so this date can only come from the
    // cutting-data row itself.
    for (const ToolProperties& e : user.getToolProperties())
        EXPECT_EQ(e.lastUpdateDate, "2025-05-05T00:00:00Z"); // the row's own date
}

TEST_F(CutterTreeLoad, FirstLayoutTablesWithoutMetalDutyOrGIdReadZeroAndEmpty)
{
    // No current layout is created, so only the two tables written out below exist. The cutter
    // table has neither metalDuty nor g_ID, and there are no user tables, material lists or
    // cutting data.
    CutterLibraryFile file(false);
    file.exec({"CREATE TABLE t_TovrinCutterGroup (cutterGroupid TEXT PRIMARY KEY, name TEXT, "
               "parentId TEXT, lastUpdateDate TEXT)",
               "CREATE TABLE t_TovrinCutterList (cutterId TEXT PRIMARY KEY, groupId TEXT, "
               "cutterName TEXT, cutterNumber INTEGER, cutterCategoryId INTEGER, "
               "cutterDiameter REAL, cutterMaxDiameter REAL, cutterAngle REAL)",
               "INSERT INTO t_TovrinCutterGroup (cutterGroupid, name) VALUES ('g1', 'G')",
               "INSERT INTO t_TovrinCutterList VALUES ('t1', 'g1', 'T', 1, 1, 3, 3, 90)",
               "UPDATE t_TovrinCutterList SET cutterName = 'T'"});
    LogCollector log;
    reload(file);
    const Tool tool = store().getToolGroupList().at(0).getTools().at(0);
    // A missing column falls back to a zero or empty value instead of making the whole cutter fail
    // to load.
    EXPECT_EQ(tool.getMetalDuty(), 0);
    EXPECT_EQ(tool.getg_ID(), "");
    // Without a cutting-data table the statement fails and says so.
    EXPECT_TRUE(log.contains("Error: Fail to select data. "));
    // The failed cutting-data statement costs the tool its entries but not its place in the group.
    EXPECT_TRUE(tool.getToolProperties().isEmpty());
    // The user pass found no group table: its list stays, unlogged.
    EXPECT_FALSE(log.contains("select  table"));
}

TEST_F(CutterTreeLoad, TheStoreLoadsOnceOnFirstUse)
{
    // Calling store() may itself be the first use, so the count is read afterwards and then
    // compared with later accesses. The check asks for at least 1, leaving room for loads by other
    // tests in the same process.
    const int loads = store().loadCount();
    EXPECT_GE(loads, 1);
    CutterLibraryStore::instance();
    EXPECT_EQ(CutterLibraryStore::instance().loadCount(), loads);
}

// --- Look-ups

TEST_F(CutterLookup, MemoryAnswersBeforeTheDatabaseIsOpened)
{
    CutterLibraryFile file;
    file.group(false, "u1", "Mine");
    file.cutter(false, {"same", "u1", "In memory"});
    reload(file);
    // The name changes only on disk after the load, so the name returned tells which source
    // answered.
    file.exec({"UPDATE t_CustomCutterList SET cutterName = 'On disk'"});
    // The update reopened the arranging connection. It must be closed before the removal, since
    // Windows refuses to delete a file that is still open.
    file.release();
    ASSERT_TRUE(QFile::remove(file.path())); // a database read would now fail and log
    LogCollector log;
    Tool tool;
    ASSERT_TRUE(store().getCutterFromSql("same", tool));
    EXPECT_EQ(tool.getToolName(), "In memory");
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(CutterLookup, ToolsOnlyInATableAreReadWithTheirCuttingData)
{
    CutterLibraryFile file;
    file.material(true, "a1", "Aluminium");
    file.material(false, "m1", "My brass");
    // The load happens before any cutter row exists, so the rows added below are in the file only
    // and the look-up has to go to the tables.
    reload(file); // nothing in memory
    file.cutter(false, {"user-only", QVariant(), "User"});
    file.cutter(true, {"official-only", QVariant(), "Official"});
    file.data(false, {"u-a1", "a1", "user-only"});
    file.data(false, {"u-m1", "m1", "user-only"});
    file.data(true, {"o-a1", "a1", "official-only"});
    file.data(true, {"o-m1", "m1", "official-only"});
    file.release();

    Tool user;
    ASSERT_TRUE(store().getCutterFromSql("user-only", user));
    EXPECT_EQ(user.getToolName(), "User");
    QStringList ids = entryIds(user);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"u-a1", "u-m1"}));

    Tool official;
    // This differs from the whole-library load, where an official cutter gets no data for a user
    // material. Read singly from its table, it keeps both o-a1 and o-m1.
    ASSERT_TRUE(store().getCutterFromSql("official-only", official));
    ids = entryIds(official);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"o-a1", "o-m1"})); // joined with both material lists
    EXPECT_FALSE(defaultConnectionOpen());
}

TEST_F(CutterLookup, UnknownOrEmptyIdsLeaveTheToolAndCloseTheConnection)
{
    CutterLibraryFile file;
    file.group(false, "u1", "Mine");
    file.cutter(false, {"Known", "u1"});
    reload(file);
    // The stored id is "Known", so the last two values show that matching respects case and does
    // not trim spaces.
    for (const QString& id : {QString(), QStringLiteral("unknown"), QStringLiteral("known"),
                              QStringLiteral(" Known")}) {
        SCOPED_TRACE(id.toStdString());
        Tool tool;
        tool.setToolName("Mine");
        tool.setToolProperties({entry("e", "a1", 100)});
        // The copy remembers the id the tool had before the call. A failed look-up must leave the
        // caller's id, name and entries as they were, not hand back a half-filled tool.
        const Tool before = tool;
        EXPECT_FALSE(store().getCutterFromSql(id, tool));
        EXPECT_EQ(tool.getId(), before.getId());
        EXPECT_EQ(tool.getToolName(), "Mine");
        EXPECT_EQ(entryIds(tool), QStringList{"e"});
        EXPECT_FALSE(defaultConnectionOpen());
    }
}

TEST_F(CutterLookup, TheFirstStockMaterialEntryGivesTheCurrentCuttingData)
{
    CutterLibraryFile file;
    file.material(true, "a1", "Aluminium");
    reload(file);
    file.cutter(false, {"t", QVariant()});
    // Both rows match the stock material and differ in every value, so each check below shows
    // which row was taken. Here the spindle is 10000, the feed 800, the plunge 200, the step-over
    // 1.5 and its percentage 25.
    file.data(false, {"first", "a1", "t", 10000, 800, 200.0, 0.8, 1.5, 25.0, 1});
    file.data(false, {"second", "a1", "t", 20000, 1600, 400.0, 1.6, 3.0, 50.0, 0});
    file.release();
    // The stock material must be set before the look-up, because the current cutting data is
    // filled in while the tool is being read.
    cuttertest::ScopedStockMaterial stock("a1");

    Tool tool;
    ASSERT_TRUE(store().getCutterFromSql("t", tool));
    EXPECT_EQ(tool.getMaterialPropertyId(), "first");
    EXPECT_EQ(tool.getFeedrate(), 800);
    EXPECT_EQ(tool.getPlungeFeedrate(), 200);
    EXPECT_EQ(tool.getSpindleSpeed(), 10000);
    EXPECT_DOUBLE_EQ(tool.getStepDown(), 0.8);
    // On the tool, getStepOver() gives the percentage and getStepOverMM() the distance, whereas in
    // an entry stepOver is the distance and stepOverPercent the percentage.
    EXPECT_DOUBLE_EQ(tool.getStepOver(), 25.0);
    EXPECT_DOUBLE_EQ(tool.getStepOverMM(), 1.5);
    EXPECT_EQ(tool.getCoolant(), 1);
    EXPECT_EQ(tool.getMaterial(), "Aluminium");
}

TEST_F(CutterLookup, DiameterAndMaterialMatchExactlyOfficialFirstEachOnce)
{
    CutterLibraryFile file;
    file.material(true, "a1", "Aluminium");
    file.material(true, "s1", "Steel");
    file.group(false, "u1", "Mine");
    file.group(true, "g1", "Official");
    // The user's cutter is inserted before the official ones, so its later place in the result
    // comes from the search order and not from the order of insertion.
    file.cutter(false, {"user", "u1", "User", 1, 1, 3.175});
    file.cutter(true, {"exact", "g1", "Exact", 1, 1, 3.175});
    // This shank differs by only 0.0000001 and must not match: diameters are compared without a
    // tolerance.
    file.cutter(true, {"near", "g1", "Near", 1, 1, 3.1750001});
    file.cutter(true, {"six", "g1", "Six", 1, 1, 6.0});
    file.cutter(true, {"steel", "g1", "Steel only", 1, 1, 3.175});
    file.data(true, {"e1", "a1", "exact", 1000});
    file.data(true, {"e2", "a1", "exact", 2000}); // two matching entries
    file.data(true, {"n1", "a1", "near"});
    file.data(true, {"x1", "a1", "six", 3000});
    file.data(true, {"s1", "s1", "steel"});
    file.data(false, {"u1", "a1", "user"});
    // A user's cutter on the Custom Tools root, in no group.
    file.cutter(false, {"loose", "", "Loose", 1, 1, 3.175});
    file.data(false, {"l1", "a1", "loose"});
    reload(file);
    cuttertest::ScopedStockMaterial stock("s1"); // the project's stock need not be the asked one

    // The search returns "exact" once despite its two entries, leaves out "near" for its shank and
    // "steel" for its material, and puts the ungrouped user cutter after the grouped one.
    const QList<Tool> found = store().getToolsByHandleDiametersAndMaterial({3.175, 6.0}, "a1");
    QStringList ids;
    for (const Tool& tool : found)
        ids << tool.getId();
    EXPECT_EQ(ids, (QStringList{"exact", "six", "user", "loose"}));
    // An empty list of diameters or an empty material id matches nothing; neither means "any".
    EXPECT_TRUE(store().getToolsByHandleDiametersAndMaterial({}, "a1").isEmpty());
    EXPECT_TRUE(store().getToolsByHandleDiametersAndMaterial({3.175}, "").isEmpty());

    // With the stock material among the entries the copy carries its data.
    cuttertest::ScopedStockMaterial aluminium("a1");
    // The second guard replaces the source set by the first, so the stock is now a1. The
    // six-millimetre cutter therefore takes its current data from x1, with a spindle speed of
    // 3000.
    const QList<Tool> again = store().getToolsByHandleDiametersAndMaterial({6.0}, "a1");
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].getSpindleSpeed(), 3000);
    EXPECT_EQ(again[0].getMaterialPropertyId(), "x1");
}

TEST(CutterLookupTypes, TypeNamesNeedTheExactDecimalText)
{
    // Padding, a leading zero, a sign, an empty text and the number past the last type all give
    // "none", so the text is compared as written and not parsed as a number.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "Ball Nose"}, {"1", "Flat End"}, {"2", "V-Bit"},  {"3", "Engraving"},
        {"4", "Bull Nose"}, {"5", "Drill"},    {"6", "Thread"}, {"7", "Tapered Ball Nose"},
        {"8", "none"},      {"", "none"},      {" 1", "none"},  {"01", "none"},
        {"-1", "none"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(CutterLibraryStore::toolTypeId(text), name) << text;
}

TEST_F(CutterLookup, InsertStatementsTakeTheNewIdOrTheToolsOwnAndUpdatesKeepTheGroup)
{
    CutterLibraryFile file;
    QSqlDatabase db = file.arrange();
    Tool tool;
    tool.setToolName("Bound");
    tool.setToolType(5);
    tool.setHandleDiameter(4.0);
    tool.setDiameter(3.0);
    tool.setMetalDuty(1);

    QSqlQuery insert(db);
    // The list form takes an index, a group and a new id. With an empty new id the row is stored
    // under the tool's own id.
    BindSQL(insert, QList<Tool>{tool}, 0, "grp", "");
    ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    BindSQL(insert, QList<Tool>{tool}, 0, "grp", "{new}");
    ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    Tool single = tool;
    single.setId("{single}");
    // The pointer form has no id argument, so the id must be set on the tool beforehand.
    BindSQL(insert, &single, "other");
    ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();

    // Ordering by rowid returns the rows as they were inserted, which pairs each id with the call
    // that wrote it.
    EXPECT_EQ(file.column("SELECT cutterId FROM t_CustomCutterList ORDER BY rowid"),
              (QStringList{tool.getId(), "{new}", "{single}"}));
    // Both forms store the type as a number, the shank in cutterDiameter.
    EXPECT_EQ(
        file.column("SELECT typeof(cutterCategoryId) || cutterCategoryId || ' ' || "
                    "cutterDiameter || ' ' || cutterMaxDiameter || ' ' || sellProduct || "
                    "' ' || metalDuty FROM t_CustomCutterList ORDER BY rowid"),
        (QStringList{"integer5 4.0 3.0 0 1", "integer5 4.0 3.0 0 1", "integer5 4.0 3.0 0 1"}));
    const QString stamp = file.column("SELECT lastUpdateDate FROM t_CustomCutterList").at(0);
    EXPECT_TRUE(stamp.endsWith('Z')) << stamp.toStdString();

    // This value is written past the bind functions, so finding it after the update proves that
    // the update leaves the column alone.
    file.exec({"UPDATE t_CustomCutterList SET sellProduct = 5 WHERE cutterId = '{new}'"});
    Tool edited = tool;
    edited.setId("{new}");
    edited.setToolName("Edited");
    edited.setToolType(2);
    QSqlQuery update(db);
    // The edited tool never had its group set, yet the row keeps "grp". The expected text
    // "Edited2grp5" joins the new name, the new type 2, the old group and the old sellProduct.
    BindUpdateSQL(update, edited);
    ASSERT_TRUE(update.exec()) << update.lastError().text().toStdString();
    // The row is found by id, so the other two cutters are not touched.
    EXPECT_EQ(update.numRowsAffected(), 1);
    EXPECT_EQ(file.column("SELECT cutterName || cutterCategoryId || groupId || "
                          "sellProduct FROM t_CustomCutterList WHERE cutterId = '{new}'"),
              QStringList{"Edited2grp5"});
}

TEST(CutterLookupCopy, ACopyHasFreshIdsAndTheSameGeometry)
{
    Tool tool;
    tool.setGroupId("g");
    tool.setToolName("Source");
    tool.setToolType(6);
    tool.setPitch(1.25);
    tool.setHandleDiameter(8);
    tool.setg_ID("G1");
    tool.setMaterialPropertyId("p1");
    ToolProperties disabled = entry("p2", "a1", 200);
    disabled.deleted = true;
    tool.setToolProperties({entry("p1", "a1", 100), disabled});

    // CopyTool returns a raw pointer that the caller owns; the unique_ptr frees it even if an
    // ASSERT ends the test early.
    std::unique_ptr<Tool> copy(CopyTool(tool));
    EXPECT_NE(copy->getId(), tool.getId());
    // The length is checked as well because an empty id would also differ from the source's.
    EXPECT_EQ(copy->getId().size(), 38);
    EXPECT_EQ(copy->getGroupId(), "g");
    EXPECT_EQ(copy->getToolName(), "Source");
    EXPECT_EQ(copy->getToolType(), 6);
    EXPECT_DOUBLE_EQ(copy->getPitch(), 1.25);
    EXPECT_DOUBLE_EQ(copy->getHandleDiameter(), 8);
    EXPECT_EQ(copy->getg_ID(), "");
    // The entries get new ids, so the source's current id "p1" would point at no entry of the
    // copy.
    EXPECT_EQ(copy->getMaterialPropertyId(), "");
    const QList<ToolProperties> entries = copy->getToolProperties();
    ASSERT_EQ(entries.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(entries[i].propertiesId, tool.getToolProperties()[i].propertiesId);
        EXPECT_EQ(entries[i].propertiesId.size(), 38);
        // The second source entry was marked deleted; its copy is kept but starts unmarked.
        EXPECT_FALSE(entries[i].deleted);
        EXPECT_EQ(entries[i].feedRate, tool.getToolProperties()[i].feedRate);
    }
}

TEST_F(CutterLookup, MaterialRefreshDropsRenamesAndClearsTheCurrentMaterial)
{
    Tool kept;
    kept.setId("kept");
    // This tool's current entry survives the refresh. Of its other entries, one names an unknown
    // material and one is marked deleted although its material exists, so both reasons for
    // dropping are covered.
    kept.setMaterialPropertyId("k-a");
    kept.setMaterial("Old name");
    ToolProperties off = entry("k-off", "a1", 1);
    off.deleted = true;
    kept.setToolProperties({entry("k-a", "a1", 100), entry("k-gone", "gone", 1), off});
    Tool lost;
    lost.setId("lost");
    // The current entry of this tool belongs to a material that disappears, while another usable
    // entry remains.
    lost.setMaterialPropertyId("l-gone");
    lost.setMaterial("Gone");
    lost.setToolProperties({entry("l-gone", "gone", 1), entry("l-a", "a1", 2)});
    Tools group;
    group.setTools({kept, lost});
    // The list is set directly, so this test needs no library file.
    CutterLibraryStore::tool_list_customer.setTool_list({group});

    QList<MaterialObj>& materials = MaterialDataCtrl::getInstance()->getLstMaterialObj();
    // The reference above is the controller's live list, so a real copy is needed to put it back.
    // The restore follows the refresh directly, before any check could leave the test early with
    // the changed list in place.
    const QList<MaterialObj> saved = materials;
    MaterialObj a1;
    a1.materialId = "a1";
    a1.materialSubcategoryName = "First";
    MaterialObj renamed = a1;
    renamed.materialSubcategoryName = "Renamed"; // a later duplicate wins
    materials = {a1, renamed};
    const auto revision = store().revision();
    store().refreshMaterialAssociations();
    materials = saved;

    // The refresh must raise the revision, the sign that the lists have changed.
    EXPECT_GT(store().revision(), revision);
    const QList<Tool> tools = store().getToolGroupCustomerList().at(0).getTools();
    EXPECT_EQ(entryIds(tools[0]), QStringList{"k-a"});
    EXPECT_EQ(tools[0].getToolProperties()[0].materialSubcategoryName, "Renamed");
    EXPECT_EQ(tools[0].getMaterial(), "Renamed");
    EXPECT_EQ(tools[0].getMaterialPropertyId(), "k-a");
    EXPECT_EQ(entryIds(tools[1]), QStringList{"l-a"});
    // The current material is cleared and does not move on to the remaining entry "l-a".
    EXPECT_EQ(tools[1].getMaterial(), "");
    EXPECT_EQ(tools[1].getMaterialPropertyId(), "");
}

TEST(CutterLookupCuttingData, TheFirstEntryOfTheMaterialOrNothing)
{
    Tool base;
    base.setToolProperties(
        {entry("p1", "a1", 100), entry("p2", "s1", 200), entry("p3", "s1", 300)});
    struct Case
    {
        const char* material;
        const char* propertyId; // empty: unchanged
        int feed;
    };
    // Two entries share "s1", and the earlier one, p2 with feed 200, must win. An unknown or empty
    // material leaves the feed of 500 that the tool had before the call.
    const Case cases[] = {{"a1", "p1", 100}, {"s1", "p2", 200}, {"x", "", 500}, {"", "", 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        // Each case starts from a fresh copy, so data applied by one case cannot hide a missing
        // change in the next.
        Tool tool = base;
        applyCuttingDataForMaterial(tool, c.material);
        EXPECT_EQ(tool.getMaterialPropertyId(), c.propertyId);
        EXPECT_EQ(tool.getFeedrate(), c.feed);
        // These values exist only when an entry matched, and they follow the factors in entry():
        // for "s1" the plunge is 100, the spindle 2000 and the step-over 2.0.
        if (*c.propertyId) {
            EXPECT_EQ(tool.getPlungeFeedrate(), c.feed / 2);
            EXPECT_EQ(tool.getSpindleSpeed(), c.feed * 10);
            EXPECT_DOUBLE_EQ(tool.getStepOverMM(), c.feed / 100.0);
            EXPECT_DOUBLE_EQ(tool.getStepOver(), 30);
            EXPECT_EQ(tool.getCoolant(), 1);
            EXPECT_EQ(tool.getMaterial(), QString(c.material) + " name");
        }
    }
}
