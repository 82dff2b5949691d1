/*
 * Turns a requested table or column name into quoted statement text, or into an empty string when
 * it is refused. A name must first belong to the layout, then be present in the open database;
 * column() runs its table through table() before it looks at the columns. Nothing is cached, so
 * each call sees the tables as they are now.
 */
#include "library/SqlIdentifiers.h"

#include "library/LibrarySchema.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>

namespace SqlIdentifiers {

namespace {

const QString kCopyPrefix = QStringLiteral("temp_");

// Double quotes around the name, inner quotes doubled; the names that pass
// are the layout's own, which hold none, but the quoting does not rely on it.
QString quoted(const QString& name)
{
    // A name a"b becomes "a""b", which SQL reads back as the one identifier a"b.
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

bool knownName(const QString& name, Copies copies)
{
    if (LibrarySchema::findTable(name))
        return true;
    return copies == Copies::Allowed && name.startsWith(kCopyPrefix) &&
           LibrarySchema::findTable(name.mid(kCopyPrefix.size()));
}

} // namespace

QString baseTableName(const QString& name)
{
    // Strips one prefix and checks nothing: "temp_t_SkuMapping" gives "t_SkuMapping", and an
    // unknown name comes back unchanged.
    return name.startsWith(kCopyPrefix) ? name.mid(kCopyPrefix.size()) : name;
}

QString table(const QSqlDatabase& database, const QString& name, Copies copies)
{
    if (!knownName(name, copies))
        return QString();
    // Being in the layout is not enough: a copy that has not been created yet is refused here.
    const QStringList present = database.tables(QSql::Tables);
    if (!present.contains(name))
        return QString();
    return quoted(name);
}

QString column(const QSqlDatabase& database, const QString& tableName, const QString& name,
               Copies copies)
{
    if (name.isEmpty() || table(database, tableName, copies).isEmpty())
        return QString();
    const QSqlRecord record = database.record(tableName);
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return quoted(record.fieldName(i));
    return QString();
}

} // namespace SqlIdentifiers
