// The deletion queue applied to the user tables and to their "temp_"
// copies, the date-guarded deletion on a copy, and the one writer of queue
// rows.
#include "library/DeletionQueue.h"
#include "library/DatabaseControl.h"
#include "library/LibrarySchema.h"
#include "tests/base/LogCollector.h"
#include "tests/library/LibraryDbFixture.h"

#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

using librarytest::LibraryFile;

namespace {

// The five user tables and their key columns, real and copied.
const char* const kUserTables[][2] = {
    {"t_CustomerCutterGroup", "cutterGroupid"},     {"t_CustomCutterList", "cutterId"},
    {"t_CustomerCutterProperties", "propertiesId"}, {"t_CustomerMaterialList", "materialID"},
    {"t_CustomerMaterialSpecs", "materialSpecsID"},
};

using Snapshot = QMap<QString, QStringList>; // table -> sorted keys

// Group G with sub-group S and another group O; tools T1, T2 in G, T3 in
// S, T4 in O; cutting data P1-P5 (P4 and P5 of T4, P4 for material M1);
// materials M1, M2 with stock sizes S1, S2 (M1) and S3 (M2). The same
// rows in the copies, and one official tool.
QStringList userRows(const QString& prefix)
{
    // The quotes belong to the value because it is spliced in as an SQL literal. The year 2030
    // lies after the default queue date of 2000, so groups, tools and materials are newer than the
    // deletions aimed at them.
    const QString date = QStringLiteral("'2030-01-01T00:00:00Z'");
    return {
        QStringLiteral("INSERT INTO %1t_CustomerCutterGroup VALUES ('G', 'g', NULL, %2), ('S', "
                       "'s', 'G', %2), ('O', 'o', NULL, %2)")
            .arg(prefix, date),
        QStringLiteral("INSERT INTO %1t_CustomCutterList (cutterId, groupId, lastUpdateDate) "
                       "VALUES ('T1', 'G', %2), ('T2', 'G', %2), ('T3', 'S', %2), ('T4', 'O', %2)")
            .arg(prefix, date),
        QStringLiteral("INSERT INTO %1t_CustomerCutterProperties (propertiesId, materialId, "
                       "cutterID) VALUES ('P1', 'M2', 'T1'), ('P2', 'M2', 'T2'), ('P3', 'M2', "
                       "'T3'), ('P4', 'M1', 'T4'), ('P5', 'M2', 'T4')")
            .arg(prefix),
        QStringLiteral("INSERT INTO %1t_CustomerMaterialList VALUES ('M1', 'c', 'm1', %2), "
                       "('M2', 'c', 'm2', %2)")
            .arg(prefix, date),
        QStringLiteral("INSERT INTO %1t_CustomerMaterialSpecs (materialSpecsID, materialID) "
                       "VALUES ('S1', 'M1'), ('S2', 'M1'), ('S3', 'M2')")
            .arg(prefix),
    };
}

// Both families receive identical keys, so a deletion that reaches the wrong side shows up as a
// difference in the snapshot.
void createUserData(LibraryFile& file)
{
    QSqlDatabase db = file.arrange();
    // The real tables have to exist first, because the copies below take their columns from them.
    ASSERT_TRUE(LibrarySchema::createMissingTables(db));
    QStringList statements;
    // WHERE 0 matches no row, so the copy gets the columns but no data. A table created this way
    // also has no primary key, which the date-guarded test relies on.
    for (const QString& table : LibrarySchema::userTables())
        statements << QStringLiteral("CREATE TABLE temp_%1 AS SELECT * FROM %1 WHERE 0").arg(table);
    // An empty prefix fills the real tables and "temp_" fills the copies. The official tool OT1
    // carries group id 'G' on purpose: a cascade from user group G that strayed into the official
    // table would remove it.
    statements << userRows(QString()) << userRows(QStringLiteral("temp_"))
               << "INSERT INTO t_TovrinCutterList (cutterId, groupId) VALUES ('OT1', 'G')";
    file.exec(statements);
}

// Reads the keys of both families and of the official list, for example "SELECT cutterId FROM
// temp_t_CustomCutterList ORDER BY 1". Sorting makes two snapshots comparable whatever order the
// rows are stored in. Queue rows are not part of it.
Snapshot snapshot(LibraryFile& file)
{
    Snapshot keys;
    for (const auto& table : kUserTables)
        for (const QString& prefix : {QString(), QStringLiteral("temp_")})
            keys[prefix + table[0]] = file.column(
                QStringLiteral("SELECT %1 FROM %2%3 ORDER BY 1").arg(table[1], prefix, table[0]));
    keys["t_TovrinCutterList"] = file.column("SELECT cutterId FROM t_TovrinCutterList");
    return keys;
}

// Text for one queue row, kept as plain strings so a case can also name tables and columns that do
// not exist.
struct QueueRow
{
    const char* table;
    const char* column;
    const char* value;
    const char* date = "2000-01-01T00:00:00Z"; // older than every row
};

// One queue content with its expected loss. An empty "removed" map means that no key may
// disappear.
struct QueueCase
{
    const char* name;
    std::vector<QueueRow> queue;
    DeletionQueue::Family family;
    // Keys gone afterwards, by table (without "temp_"; the family decides
    // which side they go from).
    std::map<std::string, QStringList> removed;
};

// The expected keys follow from userRows(). Deleting group G takes T1 and T2 and, through them, P1
// and P2, while sub-group S keeps T3 and P3. Deleting material M1 takes S1 and S2 but leaves P4,
// although P4 refers to M1. A change to the arranged rows therefore needs matching changes here.
const std::vector<QueueCase>& queueCases()
{
    using F = DeletionQueue::Family;
    static const std::vector<QueueCase> cases = {
        {"tool with its cutting data",
         {{"t_CustomCutterList", "cutterId", "T4"}},
         F::Real,
         {{"t_CustomCutterList", {"T4"}}, {"t_CustomerCutterProperties", {"P4", "P5"}}}},
        {"one cutting-data row",
         {{"t_CustomerCutterProperties", "propertiesId", "P1"}},
         F::Real,
         {{"t_CustomerCutterProperties", {"P1"}}}},
        {"material with its stock sizes, not its cutting data",
         {{"t_CustomerMaterialList", "materialID", "M1"}},
         F::Real,
         {{"t_CustomerMaterialList", {"M1"}}, {"t_CustomerMaterialSpecs", {"S1", "S2"}}}},
        {"one stock size",
         {{"t_CustomerMaterialSpecs", "materialSpecsID", "S3"}},
         F::Real,
         {{"t_CustomerMaterialSpecs", {"S3"}}}},
        {"group with its tools and their cutting data, sub-groups kept",
         {{"t_CustomerCutterGroup", "cutterGroupid", "G"}},
         F::Real,
         {{"t_CustomerCutterGroup", {"G"}},
          {"t_CustomCutterList", {"T1", "T2"}},
          {"t_CustomerCutterProperties", {"P1", "P2"}}}},
        {"group in the copies only",
         {{"t_CustomerCutterGroup", "cutterGroupid", "G"}},
         F::Copies,
         {{"t_CustomerCutterGroup", {"G"}},
          {"t_CustomCutterList", {"T1", "T2"}},
          {"t_CustomerCutterProperties", {"P1", "P2"}}}},
        {"tool in the copies only",
         {{"t_CustomCutterList", "cutterId", "T4"}},
         F::Copies,
         {{"t_CustomCutterList", {"T4"}}, {"t_CustomerCutterProperties", {"P4", "P5"}}}},
        {"key column in another letter case",
         {{"t_CustomerMaterialSpecs", "MATERIALSPECSID", "S1"}},
         F::Real,
         {{"t_CustomerMaterialSpecs", {"S1"}}}},
        {"a deletion dated before the row's change still wins",
         {{"t_CustomerMaterialSpecs", "materialSpecsID", "S2", "1990-01-01T00:00:00Z"}},
         F::Real,
         {{"t_CustomerMaterialSpecs", {"S2"}}}},
        {"no matching row", {{"t_CustomCutterList", "cutterId", "nope"}}, F::Real, {}},
        {"official, queue and unknown tables skipped",
         {{"t_TovrinCutterList", "cutterId", "OT1"},
          {"t_DeletionQueue", "deletionQueueID", "q"},
          {"t_MaterialList", "materialID", "M1"},
          {"nothing", "cutterId", "T1"}},
         F::Real,
         {}},
        {"foreign key and unknown columns skipped",
         {{"t_CustomCutterList", "groupId", "G"},
          {"t_CustomerCutterProperties", "cutterID", "T4"},
          {"t_CustomerMaterialSpecs", "materialID", "M1"},
          {"t_CustomCutterList", "noSuchColumn", "T1"}},
         F::Real,
         {}},
        {"names holding SQL text change no table",
         {{"t_CustomCutterList; DROP TABLE t_CustomerCutterGroup; --", "cutterId", "T1"},
          {"t_CustomCutterList", "cutterId = cutterId OR 1 = 1 OR cutterId", "T1"},
          {"t_CustomCutterList", "cutterId\" OR 1=1 --", "T1"},
          {"t_CustomCutterList", "cutterId", "T1' OR '1'='1"}},
         F::Real,
         {}},
    };
    return cases;
}

// Both families read their deletions from this one queue copy; the family decides which tables
// lose rows, not where the queue lies.
void fillQueue(LibraryFile& file, const std::vector<QueueRow>& rows)
{
    QSqlDatabase db = file.arrange();
    QSqlQuery query(db);
    int n = 0;
    for (const QueueRow& row : rows) {
        // The five placeholders follow the column order of the queue table: id, table, key column,
        // key value, date. Binding keeps the SQL text of the last case as plain data, so it
        // reaches the queue unchanged.
        ASSERT_TRUE(query.prepare("INSERT INTO temp_t_DeletionQueue VALUES (?, ?, ?, ?, ?)"));
        // The counter gives each row its own id: {q0}, {q1} and so on.
        query.addBindValue(QStringLiteral("{q%1}").arg(n++));
        query.addBindValue(QString::fromUtf8(row.table));
        query.addBindValue(QString::fromUtf8(row.column));
        query.addBindValue(QString::fromUtf8(row.value));
        query.addBindValue(QString::fromUtf8(row.date));
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
}

// Starts from the full earlier snapshot and strikes out just the listed keys, so every other
// table, the other family included, is expected to be unchanged.
Snapshot expectedAfter(const Snapshot& before, const QueueCase& c)
{
    Snapshot expected = before;
    const QString prefix =
        c.family == DeletionQueue::Family::Copies ? QStringLiteral("temp_") : QString();
    // For T4 in the copies this removes "T4" from temp_t_CustomCutterList and "P4" and "P5" from
    // temp_t_CustomerCutterProperties. A misspelt table name in a case would add an empty entry to
    // the map and make the comparison fail.
    for (const auto& [table, keys] : c.removed)
        for (const QString& key : keys)
            expected[prefix + QString::fromStdString(table)].removeAll(key);
    return expected;
}

} // namespace

TEST(DeletionQueue, EachRowKindDeletesItsRowsAndCascadeInItsFamilyOnlyOnce)
{
    for (const QueueCase& c : queueCases()) {
        SCOPED_TRACE(c.name);
        // A new file for each case keeps deletions from carrying over. Its destructor also removes
        // the "Queue" connection, so the next controller of that name starts afresh.
        LibraryFile file;
        createUserData(file);
        fillQueue(file, c.queue);
        const Snapshot before = snapshot(file);
        DatabaseControl control(QStringLiteral("Queue"));
        QSqlDatabase db = QSqlDatabase::database("Queue");
        ASSERT_TRUE(db.isOpen());
        // Each family has its own entry point in the controller, and both are run against the same
        // arranged data.
        auto applyQueue = [&] {
            if (c.family == DeletionQueue::Family::Real)
                control.deleteCustomerTableDataOnDeletionQueue();
            else
                control.deleteTempTableDataOnDeletionQueue();
        };
        applyQueue();
        const Snapshot after = snapshot(file);
        // Compares the whole map, so lost rows in the other family or in the official list fail
        // the case as well as rows wrongly kept.
        EXPECT_EQ(after, expectedAfter(before, c));
        // A second application finds nothing left to delete.
        applyQueue();
        EXPECT_EQ(snapshot(file), after);
        // Closed before the file's destructor removes the connections and the temporary folder.
        // Locals are destroyed in reverse order, so this handle is gone by then.
        db.close();
    }
}

TEST(DeletionQueue, WithoutAQueueCopyNothingIsDeleted)
{
    LibraryFile file;
    createUserData(file);
    // Only the queue copy goes; the data tables stay filled, so a wrong deletion would still be
    // visible.
    file.exec({"DROP TABLE temp_t_DeletionQueue"});
    const Snapshot before = snapshot(file);
    LogCollector log;
    DatabaseControl control(QStringLiteral("NoQueue"));
    QSqlDatabase::database("NoQueue");
    control.deleteCustomerTableDataOnDeletionQueue();
    // The two spaces before "table" are part of the expected log text.
    EXPECT_TRUE(log.contains("Error: Fail to select  table. "));
    EXPECT_EQ(snapshot(file), before);
}

TEST(DeletionQueue, DateGuardedDeletionNeedsAKeyedCopyAndRemovesOnlyLaterDatedRows)
{
    LibraryFile file;
    createUserData(file);
    // The copy made by selecting from its table carries no key.
    {
        LogCollector log;
        DatabaseControl control(QStringLiteral("Dated"));
        // The deletion is dated 2031 and the row for T1 2030, so the date alone would allow the
        // removal. What stops it is the missing key on the copy.
        file.exec({"INSERT INTO t_DeletionQueue VALUES ('{a}', 't_CustomCutterList', "
                   "'cutterId', 'T1', '2031-01-01T00:00:00Z')"});
        const Snapshot before = snapshot(file);
        EXPECT_FALSE(control.deleteRecordsBasedOnDeletionQueue("temp_t_CustomCutterList",
                                                               "t_DeletionQueue"));
        // The expected message says that the primary key column of the source table cannot be
        // determined.
        EXPECT_TRUE(log.contains("无法确定源表的主键列")) << log.text().toStdString();
        EXPECT_EQ(snapshot(file), before);
        // Passing false fetches the connection without opening it again just to close it.
        QSqlDatabase::database("Dated", false).close();
    }
    // Constructing a second file moves the library's path override to it, so the controller
    // created below works on this file and not on the first.
    LibraryFile keyed;
    // Only A should go: its date of January 2025 lies before the March deletion. B is newer, C has
    // no date and D has exactly the deletion's date, so the comparison is strict. E is older but
    // stays, since one queue row names another table and the other a column that is not the key.
    // The copy is created by hand here to give it a primary key.
    keyed.exec(
        {"CREATE TABLE temp_t_CustomerMaterialSpecs (materialSpecsID TEXT PRIMARY KEY NOT NULL, "
         "materialID TEXT, lastUpdateDate TEXT)",
         LibrarySchema::createStatement(*LibrarySchema::findTable("t_DeletionQueue")),
         "INSERT INTO temp_t_CustomerMaterialSpecs VALUES ('A', 'm', '2025-01-01T00:00:00Z'), "
         "('B', 'm', '2025-06-01T00:00:00Z'), ('C', 'm', NULL), ('D', 'm', "
         "'2025-03-01T00:00:00Z'), ('E', 'm', '2020-01-01T00:00:00Z')",
         "INSERT INTO t_DeletionQueue VALUES ('{1}', 't_CustomerMaterialSpecs', "
         "'materialSpecsID', 'A', '2025-03-01T00:00:00Z'), ('{2}', 't_CustomerMaterialSpecs', "
         "'materialSpecsID', 'B', '2025-03-01T00:00:00Z'), ('{3}', 't_CustomerMaterialSpecs', "
         "'materialSpecsID', 'C', '2025-03-01T00:00:00Z'), ('{4}', 't_CustomerMaterialSpecs', "
         "'materialSpecsID', 'D', '2025-03-01T00:00:00Z'), ('{5}', 't_CustomerMaterialList', "
         "'materialSpecsID', 'E', '2025-03-01T00:00:00Z'), ('{6}', 't_CustomerMaterialSpecs', "
         "'materialID', 'E', '2025-03-01T00:00:00Z')"});
    DatabaseControl control(QStringLiteral("DatedKeyed"));
    LogCollector log;
    EXPECT_TRUE(control.deleteRecordsBasedOnDeletionQueue("temp_t_CustomerMaterialSpecs",
                                                          "t_DeletionQueue"));
    EXPECT_EQ(keyed.column("SELECT materialSpecsID FROM temp_t_CustomerMaterialSpecs ORDER BY 1"),
              (QStringList{"B", "C", "D", "E"}));
    // The log has to report one deleted row, matching the single key missing from the list above.
    EXPECT_TRUE(log.contains("已删除 1 行记录")) << log.text().toStdString();

    // Names outside the copies and queue tables are refused untouched.
    for (const auto& names :
         {std::pair<const char*, const char*>{"t_CustomerMaterialSpecs", "t_DeletionQueue"},
          {"temp_t_CustomerMaterialSpecs", "t_CustomerMaterialSpecs"},
          {"temp_nothing", "t_DeletionQueue"}})
        EXPECT_FALSE(control.deleteRecordsBasedOnDeletionQueue(names.first, names.second))
            << names.first << " " << names.second;
    // The four rows B to E are still there after the three refused calls. column() returns text,
    // hence "4" as a string.
    EXPECT_EQ(keyed.column("SELECT COUNT(*) FROM temp_t_CustomerMaterialSpecs"), QStringList{"4"});
    QSqlDatabase::database("DatedKeyed", false).close();
}

TEST(DeletionQueue, TheWriterRecordsOneRowInTheQueueForm)
{
    LibraryFile file;
    createUserData(file);
    QSqlDatabase db = file.arrange();
    // A fixed UTC time makes the stored date independent of the clock and time zone of the
    // machine.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    EXPECT_TRUE(DeletionQueue::enqueue(db, "t_CustomCutterList", "cutterId", "T4", when));
    // Other tables and non-key columns are refused.
    EXPECT_FALSE(DeletionQueue::enqueue(db, "t_TovrinCutterList", "cutterId", "OT1", when));
    EXPECT_FALSE(DeletionQueue::enqueue(db, "t_CustomCutterList", "groupId", "G", when));
    // column() returns just the first column, so the five fields are joined into one text and
    // split again below. This works because none of the expected values contains the separator.
    const QStringList rows = file.column(
        "SELECT deletionQueueID || '|' || tableName || '|' || pkColumn || '|' || pkValue || '|' "
        "|| deletionDate FROM t_DeletionQueue");
    // Exactly one row shows that the two refused calls wrote nothing, and it makes front() valid.
    ASSERT_EQ(rows.size(), 1);
    const QStringList parts = rows.front().split('|');
    // The id differs from run to run, so only its form is checked: a lower-case UUID in braces.
    EXPECT_TRUE(
        QRegularExpression("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$")
            .match(parts[0])
            .hasMatch())
        << parts[0].toStdString();
    // mid(1) leaves out the id. The time 5:06:07 on 4 March 2026 has to be stored as ISO text with
    // a trailing Z, the same form as the dates in the other rows.
    EXPECT_EQ(parts.mid(1),
              (QStringList{"t_CustomCutterList", "cutterId", "T4", "2026-03-04T05:06:07Z"}));
}
