#include "library/OfficialDataMerge.h"

#include "library/LibraryJsonImport.h"
#include "library/TableJsonExchange.h"

#include <QDebug>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace OfficialDataMerge {

namespace {

// A named column as it is bound: its placeholder and its stored kind,
// looked up once a table rather than once a row.
struct Binding
{
    QString name;
    QString placeholder;
    QVariant::Type kind;
};

std::vector<Binding> bindings(const QSqlRecord& record, const QStringList& columns)
{
    std::vector<Binding> out;
    out.reserve(static_cast<size_t>(columns.size()));
    for (const QString& name : columns)
        out.push_back({name, QLatin1Char(':') + name, record.field(name).type()});
    return out;
}

void bindColumns(QSqlQuery& query, const std::vector<Binding>& columns, const QJsonObject& row)
{
    for (const Binding& column : columns)
        query.bindValue(column.placeholder,
                        LibraryJsonImport::convert(row.value(column.name), column.kind), QSql::In);
}

} // namespace

bool processTable(QSqlDatabase& database, const QString& table, const QJsonArray& rows)
{
    if (rows.isEmpty())
        return true;
    const QString key = TableJsonExchange::determinePrimaryKey(table);
    if (key.isEmpty()) {
        qWarning().noquote() << "Unknown table or no primary key defined for table:" << table;
        return false;
    }
    // The present names: the table's own columns that the first row names,
    // in column order; the key is always among them so a row can be found.
    const QJsonObject first = rows.first().toObject();
    QStringList present;
    for (const QString& name : TableJsonExchange::columnNames(database, table))
        if (name == key || first.contains(name))
            present << name;
    const QSqlRecord record = database.record(table);
    const QString insertText = TableJsonExchange::insertStatement(database, table, present);
    const QString updateText = TableJsonExchange::updateStatement(database, table, key, present);
    qDebug().noquote() << updateText;

    QSqlQuery insert(database);
    if (present.isEmpty() || !insert.prepare(insertText)) {
        qWarning().noquote() << "Failed to prepare insert statement for table" << table << ":"
                             << insert.lastError().text();
        return false;
    }
    // A row that names nothing but the key has nothing to update.
    const bool updates = present.size() > 1;
    QSqlQuery update(database);
    if (updates && !update.prepare(updateText)) {
        qWarning().noquote() << "Failed to prepare update statement for table" << table << ":"
                             << update.lastError().text();
        return false;
    }
    const std::vector<Binding> columns = bindings(record, present);
    const QString keyColumn = record.field(key).name();
    const QVariant::Type keyKind = record.field(key).type();
    // One statement for every row's look-up: preparing it anew for each of
    // tens of thousands of rows cost more than the look-ups themselves.
    QSqlQuery count(database);
    count.prepare(
        QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = :%2").arg(table, keyColumn));
    for (const QJsonValue& element : rows) {
        const QJsonObject row = element.toObject();
        const QVariant keyValue = LibraryJsonImport::convert(row.value(key), keyKind);
        count.bindValue(QLatin1Char(':') + key, keyValue, QSql::In);
        if (!count.exec() || !count.next()) {
            qWarning().noquote() << "Failed to check record existence in table" << table << ":"
                                 << count.lastError().text();
            return false;
        }
        const bool known = count.value(0).toLongLong() > 0;
        count.finish();
        if (known) {
            if (!updates)
                continue;
            bindColumns(update, columns, row);
            if (!update.exec()) {
                qWarning().noquote() << "Failed to update record in table" << table << ":"
                                     << update.lastError().text();
                return false;
            }
        } else {
            bindColumns(insert, columns, row);
            if (!insert.exec()) {
                qWarning().noquote() << "Failed to insert record into table" << table << ":"
                                     << insert.lastError().text();
                return false;
            }
        }
    }
    return true;
}

} // namespace OfficialDataMerge
