/*
 * Turns JSON rows into INSERTs on one library table. insertRows checks the table name, reads the
 * table's columns from the database and prepares a single statement with one mark per column. For
 * each row it then looks up the members by column name and has convert shape each value to the
 * column's kind. The column order of the database record ties names, marks and bound positions
 * together.
 */
#include "library/LibraryJsonImport.h"

#include "library/SqlIdentifiers.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <limits>

namespace LibraryJsonImport {

QVariant convert(const QJsonValue& value, QVariant::Type kind)
{
    // insertRows passes Undefined for a column the row has no member for. This test must come
    // before the switch, whose branches would turn it into false or 0.
    if (value.isUndefined() || value.isNull())
        return QVariant(kind);
    switch (kind) {
    case QVariant::Bool:
        return QVariant(value.isBool() && value.toBool());
    case QVariant::Int:
    case QVariant::LongLong:
    case QVariant::UInt:
    case QVariant::ULongLong: {
        // 0.5 replaces anything that is no number: it fails the floor test below, so text ends at
        // 0 the same way 2.5 does. The range test also keeps the cast defined: 3000000000 is
        // integral but gives 0.
        const double number = value.isDouble() ? value.toDouble() : 0.5;
        const bool integral = std::isfinite(number) && std::floor(number) == number &&
                              number >= std::numeric_limits<int>::min() &&
                              number <= std::numeric_limits<int>::max();
        return QVariant(integral ? static_cast<int>(number) : 0);
    }
    case QVariant::Double:
        return QVariant(value.isDouble() ? value.toDouble() : 0.0);
    case QVariant::ByteArray:
        return QVariant(QByteArray::fromBase64(value.toString().toLatin1()));
    case QVariant::Date: {
        const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
        return date.isValid() ? QVariant(date) : QVariant(kind);
    }
    case QVariant::Time: {
        const QTime time = QTime::fromString(value.toString(), Qt::ISODate);
        return time.isValid() ? QVariant(time) : QVariant(kind);
    }
    case QVariant::DateTime: {
        const QDateTime moment = QDateTime::fromString(value.toString(), Qt::ISODate);
        return moment.isValid() ? QVariant(moment) : QVariant(kind);
    }
    default:
        // A number is not turned into text: 12 for a text column is bound as NULL.
        return value.isString() ? QVariant(value.toString()) : QVariant(QVariant::String);
    }
}

bool insertRows(QSqlDatabase& database, const QString& table, const QJsonArray& rows,
                QString& error)
{
    // SQL cannot bind a table name as a parameter, so it enters the statement text in the quoted
    // form.
    const QString quotedTable = SqlIdentifiers::table(database, table);
    if (quotedTable.isEmpty()) {
        error = QStringLiteral("\"%1\" is not a table of the library.").arg(table);
        return false;
    }
    const QSqlRecord record = database.record(table);
    QStringList columns;
    QStringList marks;
    for (int i = 0; i < record.count(); ++i) {
        columns << SqlIdentifiers::column(database, table, record.fieldName(i));
        marks << QStringLiteral("?");
    }
    QSqlQuery query(database);
    if (!query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quotedTable, columns.join(QStringLiteral(", ")),
                                marks.join(QStringLiteral(", "))))) {
        error = QStringLiteral("Could not prepare the rows of %1: %2")
                    .arg(table, query.lastError().text());
        return false;
    }
    for (int row = 0; row < rows.size(); ++row) {
        // An element that is no object binds NULL to every column.
        const QJsonObject object = rows.at(row).toObject();
        // Every column is bound again for each row, so no value of the row before carries over.
        for (int i = 0; i < record.count(); ++i)
            query.bindValue(i, convert(object.value(record.fieldName(i)), record.field(i).type()));
        if (!query.exec()) {
            error = QStringLiteral("Row %1 of %2 could not be stored: %3")
                        .arg(QString::number(row + 1), table, query.lastError().text());
            return false;
        }
    }
    return true;
}

} // namespace LibraryJsonImport
