/*
 * Moves rows between the library's tables and JSON in both directions. On the way out,
 * exportTables reads the "temp_" copies through exportTable and toJson; on the way in,
 * importTablesFromJson runs createTempTable and importTableData inside one transaction. The
 * statement builders only return text: OfficialDataMerge::processTable prepares it and binds the
 * ":name" placeholders. What one call leaves for the next lives in the database, so a copy must
 * exist before rows can be loaded into it or exported from it.
 */
#include "library/TableJsonExchange.h"

#include "library/LibraryJsonImport.h"
#include "library/SqlIdentifiers.h"

#include <QDebug>
#include <QJsonDocument>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>

namespace TableJsonExchange {

namespace {

const QString kCopyPrefix = QStringLiteral("temp_");

} // namespace

QJsonValue toJson(const QVariant& value, bool binary)
{
    // Tested before the BLOB case, so that a NULL picture becomes null and not an empty Base64
    // string.
    if (value.isNull())
        return QJsonValue(QJsonValue::Null);
    // Either sign is enough: the column's kind as the caller saw it, or the type of the value
    // itself. The bytes 01 02 03 become "AQID".
    if (binary || value.type() == QVariant::ByteArray)
        return QJsonValue(QString::fromLatin1(value.toByteArray().toBase64()));
    switch (value.type()) {
    case QVariant::Int:
    case QVariant::LongLong:
    case QVariant::UInt:
    case QVariant::ULongLong:
    case QVariant::Double:
        // All number types leave as a double, which holds whole numbers exactly up to 2^53.
        return QJsonValue(value.toDouble());
    default:
        return QJsonValue(value.toString());
    }
}

// A failed read and an empty table both return an empty array; only the log tells them apart.
QJsonArray exportTable(QSqlDatabase& database, const QString& table)
{
    QJsonArray rows;
    const QString quoted = SqlIdentifiers::table(database, table, SqlIdentifiers::Copies::Allowed);
    QSqlQuery query(database);
    if (quoted.isEmpty() || !query.exec(QStringLiteral("SELECT * FROM %1").arg(quoted))) {
        qWarning().noquote() << "Query failed for table" << table << ":"
                             << (quoted.isEmpty() ? QStringLiteral("no such table")
                                                  : query.lastError().text());
        return rows;
    }
    while (query.next()) {
        const QSqlRecord record = query.record();
        QJsonObject row;
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField field = record.field(i);
            qDebug() << field.name() << field.type();
            row.insert(field.name(), toJson(field.value(), field.type() == QVariant::ByteArray));
        }
        rows.append(row);
    }
    return rows;
}

QJsonObject exportTables(QSqlDatabase& database, const QStringList& tables)
{
    QJsonObject exported;
    for (const QString& name : tables) {
        // The copy is read, but its rows are filed under the bare name, which is the form
        // importTablesFromJson expects as a member name.
        const QJsonArray rows = exportTable(database, kCopyPrefix + name);
        if (!rows.isEmpty())
            exported.insert(name, rows);
    }
    QJsonObject document;
    document.insert(QStringLiteral("database"), database.databaseName());
    document.insert(QStringLiteral("tables"), exported);
    // Counts the names asked for, not the members written: with three names of which one copy has
    // rows, "tables" holds one member and this is 3.
    document.insert(QStringLiteral("tablesCount"), tables.size());
    return document;
}

bool createTempTable(QSqlDatabase& database, const QString& table, const QJsonArray& rows)
{
    // Copies are refused as a source, so "temp_t_SkuMapping" cannot lead to a copy of a copy.
    const QString quoted = SqlIdentifiers::table(database, table);
    if (quoted.isEmpty())
        return false;
    // The copy's name is the guarded table name with the prefix, quoted the
    // same way (the layout's names hold no quotes).
    const QString copy = QStringLiteral("\"%1%2\"").arg(kCopyPrefix, table);
    QSqlQuery query(database);
    // A copy left from an earlier cycle has to go first, or the CREATE TABLE below would fail on
    // the existing name.
    if (!query.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(copy))) {
        qWarning().noquote() << "Failed to drop temp table:" << query.lastError().text();
        return false;
    }
    // WHERE 0 matches no row, so only the columns are taken over.
    if (!query.exec(
            QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE 0").arg(copy, quoted))) {
        qWarning().noquote() << "Failed to create temp table:" << query.lastError().text();
        return false;
    }
    // An empty array still leaves a fresh, empty copy and counts as success.
    return rows.isEmpty() || importTableData(database, table, rows);
}

bool importTableData(QSqlDatabase& database, const QString& table, const QJsonArray& rows)
{
    if (SqlIdentifiers::table(database, table).isEmpty())
        return false;
    // The copy must already be there; createTempTable makes it just before it calls this method.
    const QString copy =
        SqlIdentifiers::table(database, kCopyPrefix + table, SqlIdentifiers::Copies::Allowed);
    if (copy.isEmpty()) {
        qWarning().noquote() << "Prepare insert failed:"
                             << "no copy of" << table;
        return false;
    }
    // The kinds come from the real table because CREATE TABLE AS keeps only a column's affinity in
    // SQLite, not its declared type; read from the copy, a BLOB column would no longer be declared
    // as one.
    const QSqlRecord record = database.record(table);
    QStringList columns;
    QStringList marks;
    // Each column's name and kind, read once rather than once a row.
    QStringList names;
    // columns, marks, names and kinds run in parallel: index i means the same column in all four,
    // and it is also the position bound below.
    QVector<QVariant::Type> kinds;
    for (int i = 0; i < record.count(); ++i) {
        columns << SqlIdentifiers::column(database, table, record.fieldName(i));
        marks << QStringLiteral("?");
        names << record.fieldName(i);
        kinds << record.field(i).type();
    }
    QSqlQuery query(database);
    // The statement is prepared once for all rows. The three-argument arg() fills the marks in one
    // pass, so a "%1" inside a name would not be replaced again.
    if (!query.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(copy, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))))) {
        qWarning().noquote() << "Prepare insert failed:" << query.lastError().text();
        return false;
    }
    // Each row binds every position anew, so no value of the row before it carries over. Members
    // that name no column of the table are never looked up and so are ignored.
    for (const QJsonValue& element : rows) {
        const QJsonObject row = element.toObject();
        for (int i = 0; i < names.size(); ++i)
            query.bindValue(i, LibraryJsonImport::convert(row.value(names[i]), kinds[i]));
        if (!query.exec()) {
            qWarning().noquote() << "Insert failed:" << query.lastError().text();
            return false;
        }
    }
    return true;
}

bool importTablesFromJson(QSqlDatabase& database, const QJsonObject& document)
{
    if (!database.open()) {
        qDebug().noquote() << "Error: Failed to connect database." << database.lastError().text();
        return false;
    }
    // SQLite's DROP and CREATE TABLE take part in the transaction, so a rollback also brings back
    // the copies that createTempTable has dropped.
    if (!database.transaction()) {
        qWarning() << "Failed to start transaction";
        return false;
    }
    // Serves as the failure flag too: once it is set, the loop ends and the commit is skipped.
    QString reason;
    // A document without "tables" gives an empty object here, so the import commits nothing and
    // succeeds.
    const QJsonObject tables = document.value(QStringLiteral("tables")).toObject();
    // One refused name is enough to undo the whole document, including tables loaded before it.
    for (auto it = tables.begin(); it != tables.end() && reason.isEmpty(); ++it)
        if (!createTempTable(database, it.key(), it.value().toArray()))
            reason = QStringLiteral("Failed to create temp table");
    if (reason.isEmpty() && !database.commit())
        reason = QStringLiteral("Commit failed");
    if (reason.isEmpty())
        return true;
    database.rollback();
    qWarning().noquote() << "Import failed:" << reason;
    return false;
}

// The spelling matters beyond the statement text: processTable also uses the returned name as the
// JSON member and as the placeholder, and both are case-sensitive.
QString determinePrimaryKey(const QString& table)
{
    static const QMap<QString, QString> keys = {
        {QStringLiteral("t_MachineType"), QStringLiteral("machineID")},
        {QStringLiteral("t_MachineResourceFiles"), QStringLiteral("modelID")},
        {QStringLiteral("t_MachineResourceParameters"), QStringLiteral("parameterID")},
        {QStringLiteral("t_MaterialCategory"), QStringLiteral("materialCategoryID")},
        {QStringLiteral("t_MaterialList"), QStringLiteral("materialID")},
        {QStringLiteral("t_MaterialSpecs"), QStringLiteral("materialSpecsID")},
        {QStringLiteral("t_CutterCategory"), QStringLiteral("cutterCategoryId")},
        {QStringLiteral("t_TovrinCutterList"), QStringLiteral("cutterId")},
        {QStringLiteral("t_TovrinCutterProperties"), QStringLiteral("propertiesId")},
        {QStringLiteral("t_TovrinCutterGroup"), QStringLiteral("cutterGroupid")},
        {QStringLiteral("t_SkuMapping"), QStringLiteral("skuMappingID")},
    };
    return keys.value(table);
}

QStringList columnNames(QSqlDatabase& database, const QString& table)
{
    QStringList names;
    const QString quoted = SqlIdentifiers::table(database, table, SqlIdentifiers::Copies::Allowed);
    QSqlQuery query(database);
    // LIMIT 0 fetches no rows, yet the result still describes its columns.
    if (quoted.isEmpty() || !query.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted))) {
        qWarning().noquote() << "Query failed for table" << table << ":"
                             << (quoted.isEmpty() ? QStringLiteral("no such table")
                                                  : query.lastError().text());
        return names;
    }
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

// The order follows the table, not the list: for a table (a, b, c), the list {c, a} gives columns
// a, c with marks :a, :c. Listed names the table lacks are dropped. If the table cannot be read,
// the name and both lists stay empty and the text cannot be prepared.
QString insertStatement(QSqlDatabase& database, const QString& table, const QStringList& columns)
{
    QStringList quoted;
    QStringList marks;
    for (const QString& name : columnNames(database, table)) {
        if (!columns.isEmpty() && !columns.contains(name))
            continue;
        quoted << SqlIdentifiers::column(database, table, name, SqlIdentifiers::Copies::Allowed);
        marks << QLatin1Char(':') + name;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(SqlIdentifiers::table(database, table, SqlIdentifiers::Copies::Allowed),
             quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The key is left out of the assignments and appears only in the WHERE clause, so binding every
// column by name, as processTable does, fills it as well. With nothing but the key listed, the SET
// part would be empty and the text invalid; processTable does not prepare it in that case.
QString updateStatement(QSqlDatabase& database, const QString& table, const QString& keyColumn,
                        const QStringList& columns)
{
    const QStringList names = columnNames(database, table);
    QStringList assignments;
    for (const QString& name : names) {
        if (name.isEmpty() || name == keyColumn || (!columns.isEmpty() && !columns.contains(name)))
            continue;
        assignments << SqlIdentifiers::column(database, table, name,
                                              SqlIdentifiers::Copies::Allowed) +
                           QStringLiteral(" = :") + name;
    }
    const QString key =
        SqlIdentifiers::column(database, table, keyColumn, SqlIdentifiers::Copies::Allowed);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%4")
        .arg(SqlIdentifiers::table(database, table, SqlIdentifiers::Copies::Allowed),
             assignments.join(QStringLiteral(", ")), key, keyColumn);
}

void bindJsonValue(QSqlQuery& query, const QString& placeholder, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        // A string variant without a value is null and is therefore bound as NULL, not as an empty
        // text.
        query.bindValue(placeholder, QVariant(QVariant::String), QSql::In);
        break;
    case QJsonValue::Bool:
        query.bindValue(placeholder, value.toBool(), QSql::In);
        break;
    case QJsonValue::Double:
        query.bindValue(placeholder, value.toDouble(), QSql::In);
        break;
    case QJsonValue::String:
        query.bindValue(placeholder, value.toString(), QSql::In);
        break;
    case QJsonValue::Array:
        // toJson() returns a QByteArray, so the value is bound as bytes and not as text: [1, 2]
        // goes in as the five bytes [1,2].
        query.bindValue(placeholder, QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact),
                        QSql::In);
        break;
    case QJsonValue::Object:
        query.bindValue(placeholder, QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact),
                        QSql::In);
        break;
    case QJsonValue::Undefined:
        break;
    }
}

QVariant systemParameter(QSqlDatabase& database, const char* column, bool& ok)
{
    QSqlQuery query(database);
    ok = query.exec(QStringLiteral("SELECT * FROM t_SystemParameters"));
    if (!ok) {
        qDebug().noquote() << "Error: Fail to select  table. " << query.lastError().text();
        return QVariant();
    }
    // ok stays true when the table has no row, so a caller can tell that from a failed select. A
    // column name the table lacks also gives an invalid variant.
    return query.next() ? query.value(QLatin1String(column)) : QVariant();
}

} // namespace TableJsonExchange
