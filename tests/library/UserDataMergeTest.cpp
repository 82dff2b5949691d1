// The user tables reconciled with pulled cloud data in "temp_" copies: the
// three pull cases, the later date winning per key, deletions from both
// sides applied before the merge, and the finish writing copies back.
#include "tests/base/LogCollector.h"
#include "tests/library/SyncDbFixture.h"

#include <QSignalSpy>

#include <algorithm>

using librarytest::SyncDb;

namespace {

// Fixture that splits a sync into its two halves: pull() builds the "temp_" copies and finish()
// writes them back. Tests look at the tables between the two, and each half must leave the
// control's database closed.
class UserDataMerge : public SyncDb
{
protected:
    // Returns whether the finished signal came exactly once. No event loop runs here, so the
    // signal has to be emitted during the call itself.
    bool pull(const QJsonObject& data)
    {
        // The spy must exist before the call, or it would miss the signal.
        QSignalSpy done(control.get(), &DatabaseControl::sigProcessCustomerTablesDataFinshed);
        control->processCustomerTablesData(data);
        EXPECT_FALSE(control_db().isOpen());
        return done.count() == 1;
    }
    void finish(const QString& time = "2040-01-01T00:00:00Z")
    {
        control->processCustomerTablesDataFinshed(time);
        EXPECT_FALSE(control_db().isOpen());
    }
    // Gives each row as "id|name|date" in rowid order, by default from the user table, or from its
    // copy when that name is passed.
    QStringList materials(const QString& table = "t_CustomerMaterialList")
    {
        return rows(QStringLiteral("SELECT materialID, materialSubcategoryName, lastUpdateDate "
                                   "FROM %1 ORDER BY rowid")
                        .arg(table));
    }
    static QJsonObject pulledMaterials(const QJsonArray& materialRows)
    {
        return QJsonObject{{"tables", QJsonObject{{"t_CustomerMaterialList", materialRows}}}};
    }
    // The date is a QJsonValue so that a case can pass JSON null. The category column is left out
    // of the pulled row, while local rows are inserted with one.
    static QJsonObject material(const char* id, const char* name, QJsonValue date)
    {
        return QJsonObject{
            {"materialID", id}, {"materialSubcategoryName", name}, {"lastUpdateDate", date}};
    }
};

// With no local rows there is nothing to merge against: the pulled rows go into the copy, and
// finish() moves them into the table, drops the copy and stores the given time.
TEST_F(UserDataMerge, FirstSyncTakesThePulledRowsAsTheyAre)
{
    // A pulled queue entry naming a pulled row is not applied on a first sync.
    QJsonObject data = pulledMaterials(QJsonArray{material("M1", "oak", "2031")});
    // QJsonObject hands out values as copies, so the inner object is taken out, extended and
    // inserted again; changing `tables` alone would leave `data` as it was.
    QJsonObject tables = data.value("tables").toObject();
    tables.insert("t_DeletionQueue", QJsonArray{QJsonObject{{"deletionQueueID", "{q}"},
                                                            {"tableName", "t_CustomerMaterialList"},
                                                            {"pkColumn", "materialID"},
                                                            {"pkValue", "M1"},
                                                            {"deletionDate", "2032"}}});
    data.insert("tables", tables);
    ASSERT_TRUE(pull(data));
    EXPECT_EQ(materials("temp_t_CustomerMaterialList"), QStringList{"M1|oak|2031"});
    finish();
    EXPECT_EQ(materials(), QStringList{"M1|oak|2031"});
    EXPECT_FALSE(hasTable("temp_t_CustomerMaterialList"));
    EXPECT_EQ(rows("SELECT customerSyncUpdate FROM t_SystemParameters"),
              QStringList{"2040-01-01T00:00:00Z"});
}

TEST_F(UserDataMerge, NothingPulledCopiesTheLocalRows)
{
    EXPECT_FALSE(pull(QJsonObject{})); // nothing anywhere: no signal, no copy
    EXPECT_FALSE(hasTable("temp_t_CustomerMaterialList"));

    // The queue names the very row that is in the table. With nothing pulled the queue isn't
    // applied, so M1 must come through both the copy and the finish.
    file.exec({"INSERT INTO t_CustomerMaterialList VALUES ('M1', 'C', 'oak', '2031')",
               "INSERT INTO t_DeletionQueue VALUES ('{q}', 't_CustomerMaterialList', "
               "'materialID', 'M1', '2032')"});
    ASSERT_TRUE(pull(QJsonObject{}));
    EXPECT_EQ(materials("temp_t_CustomerMaterialList"), QStringList{"M1|oak|2031"});
    EXPECT_FALSE(hasTable("temp_t_CustomCutterList")); // no local rows, no copy
    finish();
    EXPECT_EQ(materials(), QStringList{"M1|oak|2031"});
}

TEST_F(UserDataMerge, TheLaterDateWinsAsText)
{
    // One key on both sides with differing dates. Equal dates go to the pulled row, and a missing
    // date loses to a present one. The last case shows that dates are compared as text: "...Z+" is
    // no valid date, but it is longer than "...Z" with the same start and so counts as later.
    struct Case
    {
        const char* local; // NULL as nullptr
        QJsonValue pulled;
        const char* winner;
    } cases[] = {
        {"2031-05-01T00:00:00Z", "2031-04-01T00:00:00Z", "local"},
        {"2031-05-01T00:00:00Z", "2031-05-01T00:00:00Z", "pulled"},
        {nullptr, "2031-05-01T00:00:00Z", "pulled"},
        {"2031-05-01T00:00:00Z", QJsonValue::Null, "local"},
        {"2031-05-01T00:00:00Z", "2031-05-01T00:00:00Z+", "pulled"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's winner, which would otherwise collide with the insert or take
        // part in the next merge.
        file.exec({"DELETE FROM t_CustomerMaterialList"});
        QSqlDatabase db = file.arrange();
        QSqlQuery insert(db);
        insert.prepare("INSERT INTO t_CustomerMaterialList VALUES ('M1', 'C', 'local', ?)");
        // A null string QVariant binds SQL NULL, which is not the same as an empty text.
        insert.addBindValue(c.local ? QVariant(QString(c.local)) : QVariant(QVariant::String));
        ASSERT_TRUE(insert.exec());
        // P exists only in the pull. Its date "1" sorts below the others, yet it must arrive,
        // since there is no local row to compare it with.
        ASSERT_TRUE(pull(pulledMaterials(
            QJsonArray{material("M1", "pulled", c.pulled), material("P", "cloud only", "1")})));
        finish();
        // Sorting by name gives a fixed order for each case, because "cloud only" sorts before
        // both "local" and "pulled".
        EXPECT_EQ(rows("SELECT materialSubcategoryName FROM t_CustomerMaterialList ORDER BY 1"),
                  (QStringList{"cloud only", c.winner}))
            << (c.local ? c.local : "NULL");
    }
}

// Hundreds of keys on both sides, each won by its later date, and a merge
// that leaves the file's indexes as they were: the copy's key index lives
// only while the merge runs.
TEST_F(UserDataMerge, ManyKeysEachWonByTheLaterDateAndNoIndexStays)
{
    // Name and table together, so an index left behind on a copy would show as well as one lost
    // from a table.
    const QString indexes =
        QStringLiteral("SELECT name || ':' || tbl_name FROM sqlite_master WHERE type = 'index' "
                       "ORDER BY 1");
    const QStringList before = rows(indexes);
    {
        QSqlDatabase db = file.arrange();
        // One transaction around the 200 inserts spares SQLite a commit for each row.
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare("INSERT INTO t_CustomerMaterialList VALUES (?, 'C', 'local', ?)");
        // Local rows have even numbers. Multiples of 4 are dated 2033, later than the cloud's
        // 2032; the other even ones are dated 2031, earlier than it.
        for (int i = 0; i < 400; i += 2) {
            insert.addBindValue(QStringLiteral("M%1").arg(i));
            insert.addBindValue(i % 4 == 0 ? "2033" : "2031");
            ASSERT_TRUE(insert.exec());
        }
        ASSERT_TRUE(db.commit());
    }
    QJsonArray pulled;
    // Pulled rows are the multiples of 3, so multiples of 6 exist on both sides. The temporary
    // behind qPrintable lives until the statement ends, and by then material() has copied the text
    // into the JSON object.
    for (int i = 0; i < 400; i += 3)
        pulled.append(material(qPrintable(QStringLiteral("M%1").arg(i)), "pulled", "2032"));
    ASSERT_TRUE(pull(pulledMaterials(pulled)));
    // Checked while the copies still exist, and again after the finish.
    EXPECT_EQ(rows(indexes), before);
    finish();
    EXPECT_EQ(rows(indexes), before);

    QStringList expected;
    for (int i = 0; i < 400; ++i) {
        const bool local = i % 2 == 0;
        const bool fromCloud = i % 3 == 0;
        // For example, 0 is on both sides and local wins with 2033, 6 is on both and the cloud
        // wins with 2032 over 2031, 2 is only local, 3 is only pulled, and 1 is on neither side
        // and gives no row.
        if (local && (i % 4 == 0 || !fromCloud))
            expected << QStringLiteral("M%1|local").arg(i);
        else if (fromCloud)
            expected << QStringLiteral("M%1|pulled").arg(i);
    }
    // Compares the keys alone, as the query's ORDER BY does. "|" sorts after the digits, so
    // comparing whole strings would put "M20|local" before "M2|local", while SQL puts M2 first.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return a.section('|', 0, 0) < b.section('|', 0, 0);
    });
    EXPECT_EQ(rows("SELECT materialID, materialSubcategoryName FROM t_CustomerMaterialList "
                   "ORDER BY 1"),
              expected);
}

TEST_F(UserDataMerge, DeletionsOfBothSidesComeFirst)
{
    // L1 deleted here (queue row only: the row itself is gone already),
    // C1 deleted on another machine but still here locally.
    file.exec({"INSERT INTO t_CustomerMaterialList VALUES ('C1', 'C', 'here', '2031')",
               "INSERT INTO t_CustomerMaterialList VALUES ('K', 'C', 'kept', '2031')",
               "INSERT INTO t_DeletionQueue VALUES ('{a}', 't_CustomerMaterialList', "
               "'materialID', 'L1', '2030')"});
    // The pulled L1 is dated 2035, after its deletion in 2030, and still must not return: a queue
    // entry removes its row whatever the dates say. The same holds for C1, dated 2031.
    QJsonObject data = pulledMaterials(
        QJsonArray{material("L1", "back from the cloud", "2035"), material("N", "new", "2031")});
    QJsonObject tables = data.value("tables").toObject();
    tables.insert("t_DeletionQueue", QJsonArray{QJsonObject{{"deletionQueueID", "{b}"},
                                                            {"tableName", "t_CustomerMaterialList"},
                                                            {"pkColumn", "materialID"},
                                                            {"pkValue", "C1"},
                                                            {"deletionDate", "2030"}}});
    data.insert("tables", tables);
    ASSERT_TRUE(pull(data));
    // The table already lost C1; the copy lost L1 and never regains C1.
    EXPECT_EQ(rows("SELECT materialID FROM t_CustomerMaterialList ORDER BY 1"), QStringList{"K"});
    EXPECT_EQ(rows("SELECT materialID FROM temp_t_CustomerMaterialList ORDER BY 1"),
              (QStringList{"K", "N"}));
    // The copy of the queue holds the entries of both sides, each naming a row the other side may
    // still have.
    EXPECT_EQ(rows("SELECT pkValue FROM temp_t_DeletionQueue ORDER BY 1"),
              (QStringList{"C1", "L1"}));
    // Exported between pull and finish, the data already carries both deletions.
    const QJsonObject upload = control->exportTablesToJson(control->userTables());
    EXPECT_EQ(upload.value("tables").toObject().value("t_DeletionQueue").toArray().size(), 2);
    finish();
    EXPECT_EQ(rows("SELECT materialID FROM t_CustomerMaterialList ORDER BY 1"),
              (QStringList{"K", "N"}));
    // Finishing keeps the queue entries; they are not used up by being applied.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM t_DeletionQueue"), QStringList{"2"});
}

TEST_F(UserDataMerge, WritingBackNeverDeletes)
{
    // "WHERE 0" copies the columns without any rows. CREATE TABLE AS also copies no primary key,
    // which is why the copy can take two rows with the key 'A'.
    file.exec({"INSERT INTO t_CustomerMaterialList VALUES ('Z', 'C', 'table only', '2031')",
               "CREATE TABLE temp_t_CustomerMaterialList AS SELECT * FROM t_CustomerMaterialList "
               "WHERE 0",
               "INSERT INTO temp_t_CustomerMaterialList VALUES ('A', 'C', 'a1', '1'), "
               "('A', 'C', 'a2', '2')"});
    // This calls the write-back step on its own, outside a finish, so the test has to open and
    // close the database around it.
    control_db().open();
    control->updateCustomerTableWidthTempTable("temp_t_CustomerMaterialList",
                                               "t_CustomerMaterialList");
    control_db().close();
    // Of the two 'A' rows the later one stands, and Z stays although the copy doesn't have it.
    EXPECT_EQ(rows("SELECT materialID, materialSubcategoryName FROM t_CustomerMaterialList "
                   "ORDER BY 1"),
              (QStringList{"A|a2", "Z|table only"}));
    EXPECT_FALSE(hasTable("temp_t_CustomerMaterialList"));
}

TEST_F(UserDataMerge, AFailedPullChangesNothing)
{
    // Sets up a copy as an earlier pull that was never finished would leave it. The failing pulls
    // below must neither drop nor change it.
    file.exec({"INSERT INTO t_CustomerMaterialList VALUES ('M1', 'C', 'oak', '2031')",
               "CREATE TABLE temp_t_CustomCutterList AS SELECT * FROM t_CustomCutterList WHERE 0",
               "INSERT INTO temp_t_CustomCutterList (cutterId) VALUES ('unfinished')"});
    const char* failing[] = {
        // not a table of the layout
        R"({"tables": {"t_CustomerMaterialList": [], "t_Nope": [{"a": 1}]}})",
        // an official table without lastUpdateDate cannot be merged
        R"({"tables": {"t_TovrinCutterProperties": [{"propertiesId": "P"}]}})",
    };
    for (const char* text : failing) {
        // A new collector for each input, so the message has to come from this pull and not from
        // the one before.
        LogCollector log;
        EXPECT_FALSE(pull(QJsonDocument::fromJson(text).object())) << text;
        EXPECT_TRUE(log.contains("Error processing data:")) << text;
        // The first input also names this valid table, and M1 is there to be copied, yet no copy
        // may remain once another table has failed.
        EXPECT_FALSE(hasTable("temp_t_CustomerMaterialList")) << text;
        EXPECT_FALSE(hasTable("temp_t_TovrinCutterProperties")) << text;
        EXPECT_EQ(rows("SELECT cutterId FROM temp_t_CustomCutterList"), QStringList{"unfinished"});
    }
    // The next finish writes back the unfinished pull's copy.
    finish("t");
    EXPECT_EQ(rows("SELECT cutterId FROM t_CustomCutterList"), QStringList{"unfinished"});
    EXPECT_EQ(materials(), QStringList{"M1|oak|2031"});
}

TEST_F(UserDataMerge, FinishWithoutCopiesOnlyStoresTheTime)
{
    file.exec({"INSERT INTO t_CustomerMaterialList VALUES ('M1', 'C', 'oak', '2031')"});
    // No pull came before, so there is nothing to write back: the time is stored and the rows stay
    // as they are.
    finish("2041");
    EXPECT_EQ(rows("SELECT customerSyncUpdate FROM t_SystemParameters"), QStringList{"2041"});
    EXPECT_EQ(materials(), QStringList{"M1|oak|2031"});
}

TEST_F(UserDataMerge, EmptinessOfTables)
{
    // These calls work on the control's already open connection, unlike a pull or a finish, after
    // which it is closed.
    control_db().open();
    // A table that doesn't exist counts as empty instead of being an error.
    EXPECT_TRUE(control->isTableDataEmpty("t_Nope"));
    EXPECT_TRUE(control->isTableDataEmpty("t_CustomerMaterialList"));
    EXPECT_FALSE(control->isTableDataEmpty("t_SystemParameters"));
    // Keeps just the names whose tables hold rows.
    EXPECT_EQ(control->getHasDataTables({"t_CustomCutterList", "t_SystemParameters"}),
              QStringList{"t_SystemParameters"});
    control_db().close();
}

} // namespace
