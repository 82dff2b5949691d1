// Tables to and from JSON: the export document of the "temp_" copies, the
// loading of received rows into copies with their conversions, and the
// statement pieces of the official merge.
#include "tests/base/LogCollector.h"
#include "tests/library/SyncDbFixture.h"

#include <QSqlQuery>

using librarytest::SyncDb;

namespace {

// Runs the JSON exchange and merge helpers of control against a real SQLite file and compares the
// stored rows and returned documents. The tests share one connection, control_db(): they open it
// around the single-table calls and close it before reading through rows() or file. The
// document-wide export and the string time stamps are called with it closed and must leave it
// closed. JSON goes in through createTempTable() or importTableData(), lands in a table with the
// "temp_" prefix and comes back out through exportTableToJson().
class TableJsonExchange : public SyncDb
{
};

TEST_F(TableJsonExchange, ExportDocumentListsOnlyCopiesWithRows)
{
    // An empty request still yields the full skeleton. The default of -1 separates a stored 0 from
    // a missing tablesCount, which a plain toInt() would also report as 0.
    const QJsonObject none = control->exportTablesToJson({});
    EXPECT_EQ(none.value("database").toString(), control_db().databaseName());
    EXPECT_TRUE(none.value("tables").isObject());
    EXPECT_TRUE(none.value("tables").toObject().isEmpty());
    EXPECT_EQ(none.value("tablesCount").toInt(-1), 0);

    // WHERE 0 copies the columns but no rows, so one copy gets a row, one stays empty, and
    // t_CustomCutterList has a row but no copy at all.
    file.exec({"CREATE TABLE temp_t_CustomerMaterialList AS SELECT * FROM t_CustomerMaterialList "
               "WHERE 0",
               "CREATE TABLE temp_t_CustomerMaterialSpecs AS SELECT * FROM "
               "t_CustomerMaterialSpecs WHERE 0",
               "INSERT INTO temp_t_CustomerMaterialList VALUES ('M1', 'C', 'oak', '')",
               "INSERT INTO t_CustomCutterList (cutterId) VALUES ('T1')"});
    LogCollector log;
    const QJsonObject document = control->exportTablesToJson(
        {"t_CustomerMaterialList", "t_CustomerMaterialSpecs", "t_CustomCutterList"});
    const QJsonObject tables = document.value("tables").toObject();
    EXPECT_EQ(tables.keys(), QStringList{"t_CustomerMaterialList"});
    // The count is of the names requested, not of the tables listed: 3 here against a single key
    // in "tables".
    EXPECT_EQ(document.value("tablesCount").toInt(), 3);
    const QJsonObject row = tables.value("t_CustomerMaterialList").toArray().at(0).toObject();
    EXPECT_EQ(row.value("materialSubcategoryName").toString(), "oak");
    EXPECT_TRUE(row.value("lastUpdateDate").isString()); // "" stays a text
    EXPECT_EQ(log.count("Query failed for table"), 1);   // the missing copy only
    EXPECT_FALSE(control_db().isOpen());
}

TEST_F(TableJsonExchange, NullEmptyTextAndBytesRoundTrip)
{
    // The explicit length is needed because the fifth byte is NUL; without it the array would end
    // after four bytes.
    const QByteArray picture("\x89PNG\0\x01\xff", 7);
    QJsonObject row{{"materialCategoryID", "C1"},
                    {"materialCategoryName", ""},
                    {"materialPic", QString::fromLatin1(picture.toBase64())},
                    {"metalDuty", QJsonValue::Null}};
    control_db().open();
    ASSERT_TRUE(control->createTempTable("t_MaterialCategory", QJsonArray{row}));
    const QJsonArray exported = control->exportTableToJson("temp_t_MaterialCategory");
    ASSERT_EQ(exported.size(), 1);
    const QJsonObject back = exported.at(0).toObject();
    // Compared as a QJsonValue, since toString() turns null into an empty string too and would
    // hide a NULL.
    EXPECT_EQ(back.value("materialCategoryName"), QJsonValue(""));
    EXPECT_EQ(back.value("materialPic").toString(), QString::fromLatin1(picture.toBase64()));
    EXPECT_TRUE(back.value("metalDuty").isNull());
    EXPECT_TRUE(back.value("lastUpdateDate").isNull()); // missing member: NULL
    control_db().close();
    QSqlDatabase db = file.arrange();
    QSqlQuery query("SELECT materialPic FROM temp_t_MaterialCategory", db);
    ASSERT_TRUE(query.next());
    // The exported base64 would look the same if the column held the base64 text itself, so the
    // raw column is read to prove that the seven bytes were decoded.
    EXPECT_EQ(query.value(0).toByteArray(), picture);
}

TEST_F(TableJsonExchange, MembersConvertByTheColumnKind)
{
    // The column decides, not the JSON type. The number column takes only whole numbers that fit
    // an int: 3.5, the text "12" and 4294967296 (2 to the power of 32) all become 0, while null
    // stays NULL. The text column turns the number 12 into NULL, not into '12'.
    struct Case
    {
        const char* column;
        QJsonValue value;
        const char* stored; // quote() of the stored value
    } cases[] = {
        {"metalDuty", 3.5, "0"},
        {"metalDuty", "12", "0"},
        {"metalDuty", 12, "12"},
        {"metalDuty", QJsonValue::Null, "NULL"},
        {"metalDuty", 4294967296.0, "0"},
        {"materialCategoryName", 12, "NULL"},
        {"materialCategoryName", "ab", "'ab'"},
    };
    for (const Case& c : cases) {
        control_db().open();
        QJsonObject row{{"materialCategoryID", "C"}, {c.column, c.value}};
        // Each pass rebuilds the same copy; a row left from the pass before would make rows()
        // return two values.
        ASSERT_TRUE(control->createTempTable("t_MaterialCategory", QJsonArray{row}));
        control_db().close();
        EXPECT_EQ(
            rows(QStringLiteral("SELECT quote(%1) FROM temp_t_MaterialCategory").arg(c.column)),
            QStringList{c.stored})
            << c.column << " " << QJsonDocument(QJsonArray{c.value}).toJson().toStdString();
    }
}

TEST_F(TableJsonExchange, LoadingStopsAtTheFirstFailingRow)
{
    // A copy that refuses a NULL key, so the third row fails.
    file.exec({"CREATE TABLE temp_t_MaterialList (materialID TEXT NOT NULL, materialCategoryID "
               "TEXT, materialSubcategoryName TEXT, lastUpdateDate TEXT)"});
    // D is valid and stands behind the failing row, so that stopping can be told from skipping.
    const QJsonArray rowsIn{QJsonObject{{"materialID", "A"}}, QJsonObject{{"materialID", "B"}},
                            QJsonObject{}, QJsonObject{{"materialID", "D"}}};
    control_db().open();
    LogCollector log;
    // The caller passes the plain table name; the rows go to its "temp_" copy.
    EXPECT_FALSE(control->importTableData("t_MaterialList", rowsIn));
    EXPECT_TRUE(log.contains("Insert failed:"));
    EXPECT_TRUE(control->importTableData("t_MaterialList", QJsonArray()));
    control_db().close();
    // Nothing is rolled back here: after a false result the copy keeps the rows before the failing
    // one.
    EXPECT_EQ(rows("SELECT materialID FROM temp_t_MaterialList"), (QStringList{"A", "B"}));
}

TEST_F(TableJsonExchange, ForeignNamesRunNothing)
{
    control_db().open();
    // An unknown table, SQLite's own schema table, a name that already has the prefix, and a known
    // name with a second statement behind it.
    for (const char* name : {"t_Nope", "sqlite_master", "temp_t_MaterialList",
                             "t_MaterialList; DROP TABLE t_MaterialList"}) {
        EXPECT_FALSE(control->importTableData(name, QJsonArray{QJsonObject{}})) << name;
        EXPECT_FALSE(control->createTempTable(name, QJsonArray())) << name;
    }
    control_db().close();
    EXPECT_TRUE(rows("SELECT name FROM sqlite_master WHERE name LIKE 'temp_%'").isEmpty());
    EXPECT_TRUE(hasTable("t_MaterialList"));
}

TEST_F(TableJsonExchange, ASecondCopyStartsEmpty)
{
    control_db().open();
    ASSERT_TRUE(control->createTempTable("t_CustomerMaterialList",
                                         QJsonArray{QJsonObject{{"materialID", "M1"}}}));
    ASSERT_TRUE(control->createTempTable("t_CustomerMaterialList", QJsonArray()));
    control_db().close();
    EXPECT_TRUE(rows("SELECT * FROM temp_t_CustomerMaterialList").isEmpty());
    // The columns come from the source table, so they are complete even when no row is loaded.
    EXPECT_EQ(file.columnsOf("temp_t_CustomerMaterialList"),
              file.columnsOf("t_CustomerMaterialList"));
}

TEST_F(TableJsonExchange, ImportDocumentIsAllOrNothing)
{
    EXPECT_TRUE(control->importTablesFromJson(QJsonObject{}));
    control_db().close();
    file.exec({"CREATE TABLE temp_t_CustomerMaterialList AS SELECT * FROM t_CustomerMaterialList "
               "WHERE 0",
               "INSERT INTO temp_t_CustomerMaterialList (materialID) VALUES ('old')"});
    // QJsonObject sorts its keys, so t_CustomerMaterialList comes before the unknown t_Zzz: the
    // good table is met first and the failure only afterwards.
    const QJsonObject document = json(R"({"tables": {
        "t_CustomerMaterialList": [{"materialID": "new"}],
        "t_Zzz": [{"a": 1}]}})");
    LogCollector log;
    EXPECT_FALSE(control->importTablesFromJson(document));
    EXPECT_TRUE(log.contains("Failed to create temp table"));
    control_db().close();
    // The old row must survive although its table was named correctly in the document.
    EXPECT_EQ(rows("SELECT materialID FROM temp_t_CustomerMaterialList"), QStringList{"old"});
}

TEST_F(TableJsonExchange, KeysAndStatementPieces)
{
    EXPECT_EQ(control->determinePrimaryKey("t_TovrinCutterGroup"), "cutterGroupid");
    EXPECT_EQ(control->determinePrimaryKey("t_SkuMapping"), "skuMappingID");
    // An empty result means that no key is known, for a user table just as for an empty name.
    for (const char* none : {"t_CustomerCutterGroup", "t_DeletionQueue", "t_SystemParameters", ""})
        EXPECT_TRUE(control->determinePrimaryKey(none).isEmpty()) << none;

    control_db().open();
    const QString update = control->prepareUpdateStatement("t_MaterialList", "materialID");
    // The comma matters: the key may not be among the assigned columns, yet the same text without
    // a comma rightly ends the statement in its WHERE.
    EXPECT_FALSE(update.contains("\"materialID\" = :materialID,"));
    EXPECT_TRUE(update.endsWith("WHERE \"materialID\" = :materialID")) << update.toStdString();
    EXPECT_TRUE(update.contains("\"lastUpdateDate\" = :lastUpdateDate"));
    const QString insert = control->prepareInsertStatement("t_MaterialList");
    EXPECT_TRUE(insert.endsWith("VALUES (:materialID, :materialCategoryID, "
                                ":materialSubcategoryName, :lastUpdateDate)"))
        << insert.toStdString();
    EXPECT_EQ(control->getJsonObjectFields(QString("t_MaterialList")),
              (QStringList{"materialID", "materialCategoryID", "materialSubcategoryName",
                           "lastUpdateDate"}));
    // The overload for an object lists its keys sorted, here a before b; the one for a table name
    // keeps the column order.
    EXPECT_EQ(control->getJsonObjectFields(json(R"({"b":1,"a":2})")), (QStringList{"a", "b"}));

    // Arrays and objects bind their compact text; undefined keeps the value.
    QSqlQuery query(control_db());
    ASSERT_TRUE(query.prepare("SELECT :v"));
    // The order of the entries counts: the query is prepared once, so the undefined third value
    // reads back the text bound by the second.
    const struct
    {
        QJsonValue value;
        const char* text;
    } binds[] = {{QJsonArray{1, "x"}, "[1,\"x\"]"},
                 {QJsonObject{{"a", 1}}, "{\"a\":1}"},
                 {QJsonValue(QJsonValue::Undefined), "{\"a\":1}"},
                 {2.5, "2.5"}};
    for (const auto& bind : binds) {
        control->bindJsonValue(query, ":v", bind.value);
        ASSERT_TRUE(query.exec() && query.next());
        EXPECT_EQ(query.value(0).toString(), bind.text);
    }
    // Ends the active SELECT so that no statement is pending when the connection closes.
    query.finish();
    control_db().close();
}

TEST_F(TableJsonExchange, TimeStampsOfAnEmptyAndAFilledParameterTable)
{
    file.exec({"DELETE FROM t_SystemParameters"});
    EXPECT_TRUE(control->getstrTovrinLastUpdate().isEmpty());
    EXPECT_TRUE(control->getstrCustomerLastUpdate().isEmpty());
    EXPECT_FALSE(control_db().isOpen());
    control_db().open();
    EXPECT_FALSE(control->getLastUpdateDate().isValid());
    control_db().close();

    file.exec({"INSERT INTO t_SystemParameters (id, tovrinLastUpdate, customerLastUpdate, "
               "customerSyncUpdate) VALUES ('1', '2031-01-01T00:00:00Z', 'local', 'synced')"});
    // Three different values show which column each getter reads; "local" and "synced" are no
    // dates, so the text must pass through unparsed.
    EXPECT_EQ(control->getstrTovrinLastUpdate(), "2031-01-01T00:00:00Z");
    EXPECT_EQ(control->getstrCustomerLastUpdate(), "local");
    control_db().open();
    EXPECT_EQ(control->getLastUpdateDate().toString(), "local");
    EXPECT_EQ(control->getSyncUpdateDate().toString(), "synced");
    control_db().close();
}

} // namespace
