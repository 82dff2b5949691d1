#include "library/LibraryMigration.h"

#include "library/LibraryJsonImport.h"
#include "library/LibrarySchema.h"
#include "library/SqlIdentifiers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace LibraryMigration {

namespace {

// A failed statement ends the step; the reason names it.
void run(QSqlQuery& query, const QString& statement)
{
    if (!query.exec(statement))
        throw std::runtime_error(QStringLiteral("Could not update the library database (%1): %2")
                                     .arg(statement, query.lastError().text())
                                     .toStdString());
}

bool hasColumn(const QSqlRecord& record, const char* name)
{
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The type word of a column's declaration ("TEXT PRIMARY KEY ..." -> "TEXT"):
// a key cannot be added to an existing table, the plain column can.
QString typeOf(const LibrarySchema::Column& column)
{
    return QString::fromLatin1(column.declaration).section(QLatin1Char(' '), 0, 0);
}

// The first layout kept materialName and materialShape where the current
// one has materialSubcategoryName, and the material read takes the columns
// by name of both tables in one union: rebuild into the four columns, the
// name moving into materialSubcategoryName.
void rebuildMaterialTable(QSqlDatabase& database, QSqlQuery& query,
                          const LibrarySchema::Table& layout)
{
    const QString name = QLatin1String(layout.name);
    const QString quotedName = SqlIdentifiers::table(database, name);
    const QSqlRecord old = database.record(name);
    auto source = [&](const char* column) {
        const QString quoted = SqlIdentifiers::column(database, name, QLatin1String(column));
        return quoted.isEmpty() ? QStringLiteral("NULL") : quoted;
    };
    const QString rebuilt = QStringLiteral("rebuild_") + name;
    LibrarySchema::Table copy = layout;
    const QByteArray rebuiltName = rebuilt.toLatin1();
    copy.name = rebuiltName.constData();
    run(query, LibrarySchema::createStatement(copy));
    run(query, QStringLiteral("INSERT INTO %1 (materialID, materialCategoryID, "
                              "materialSubcategoryName, lastUpdateDate) SELECT %2, %3, %4, %5 "
                              "FROM %6")
                   .arg(rebuilt, source("materialID"), source("materialCategoryID"),
                        source(hasColumn(old, "materialName") ? "materialName"
                                                              : "materialSubcategoryName"),
                        source("lastUpdateDate"), quotedName));
    run(query, QStringLiteral("DROP TABLE %1").arg(quotedName));
    run(query, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, name));
}

void toVersion1(QSqlDatabase& database)
{
    QSqlQuery query(database);
    for (const LibrarySchema::Table& layout : LibrarySchema::tables()) {
        const QString name = QLatin1String(layout.name);
        if (SqlIdentifiers::table(database, name).isEmpty()) {
            run(query, LibrarySchema::createStatement(layout));
            continue;
        }
        const QSqlRecord record = database.record(name);
        const bool materialTable = name == QLatin1String("t_MaterialList") ||
                                   name == QLatin1String("t_CustomerMaterialList");
        if (materialTable && !hasColumn(record, "materialSubcategoryName")) {
            rebuildMaterialTable(database, query, layout);
            continue;
        }
        for (const LibrarySchema::Column& column : layout.columns)
            if (!hasColumn(record, column.name))
                run(query, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                               .arg(SqlIdentifiers::table(database, name),
                                    QLatin1String(column.name), typeOf(column)));
    }
    for (const LibrarySchema::Index& index : LibrarySchema::indexes())
        run(query, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                       .arg(QLatin1String(index.name), QLatin1String(index.table),
                            QLatin1String(index.column)));
    // The system reads and updates exactly one row of system parameters.
    run(query, QStringLiteral("SELECT COUNT(*) FROM t_SystemParameters"));
    if (query.next() && query.value(0).toLongLong() == 0)
        run(query, QStringLiteral("INSERT INTO t_SystemParameters (id) VALUES ('1')"));
    run(query, QStringLiteral("PRAGMA user_version = 1"));
}

// The earlier seed gave each thread mill half its shank as its cutting
// diameter ("Thread 6 mm" cut as 3 mm) and cutting data worked out from
// that. A stored official mill that still holds exactly that takes the
// current seed's diameter and cutting data; one changed since (by a sync)
// is left alone.
void toVersion2(QSqlDatabase& database, const QByteArray& seed)
{
    const QJsonObject tables =
        QJsonDocument::fromJson(seed).object().value(QStringLiteral("tables")).toObject();
    const QJsonArray cutters = tables.value(QStringLiteral("t_TovrinCutterList")).toArray();
    const QJsonArray data = tables.value(QStringLiteral("t_TovrinCutterProperties")).toArray();
    QSqlQuery query(database);
    for (const QJsonValue& value : cutters) {
        const QJsonObject cutter = value.toObject();
        if (cutter.value(QStringLiteral("cutterCategoryId")).toInt(-1) != 6)
            continue;
        const QString id = cutter.value(QStringLiteral("cutterId")).toString();
        const double cutting = cutter.value(QStringLiteral("cutterMaxDiameter")).toDouble();
        query.prepare(QStringLiteral("SELECT cutterDiameter, cutterMaxDiameter FROM "
                                     "t_TovrinCutterList WHERE cutterId = ?"));
        query.addBindValue(id);
        if (!query.exec())
            throw std::runtime_error(query.lastError().text().toStdString());
        if (!query.next())
            continue;
        const double shank = query.value(0).toDouble();
        const double stored = query.value(1).toDouble();
        query.finish();
        const double half = std::round(shank * 0.5 * 1000.0) / 1000.0;
        if (std::abs(stored - half) > 1e-6 || std::abs(stored - cutting) <= 1e-6)
            continue;
        query.prepare(QStringLiteral("UPDATE t_TovrinCutterList SET cutterMaxDiameter = ? WHERE "
                                     "cutterId = ?"));
        query.addBindValue(cutting);
        query.addBindValue(id);
        if (!query.exec())
            throw std::runtime_error(query.lastError().text().toStdString());
        QJsonArray rows;
        for (const QJsonValue& entry : data)
            if (entry.toObject().value(QStringLiteral("cutterID")).toString() == id)
                rows.append(entry);
        if (rows.isEmpty())
            continue;
        query.prepare(QStringLiteral("DELETE FROM t_TovrinCutterProperties WHERE cutterID = ?"));
        query.addBindValue(id);
        if (!query.exec())
            throw std::runtime_error(query.lastError().text().toStdString());
        QString error;
        if (!LibraryJsonImport::insertRows(database, QStringLiteral("t_TovrinCutterProperties"),
                                           rows, error))
            throw std::runtime_error(error.toStdString());
    }
    run(query, QStringLiteral("PRAGMA user_version = 2"));
}

// The official cutters the earlier seeds lacked, by their catalogue code:
// the via drills (a board hole of 0.6 mm or less is drilled only with a
// drill of its size to 0.1 mm, and the earlier seed's smallest was 0.8).
const char* const kAddedInVersion3[] = {"T5-03", "T5-04", "T5-05", "T5-06"};

bool rowExists(QSqlQuery& query, const QString& statement, const QString& key)
{
    query.prepare(statement);
    query.addBindValue(key);
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    const bool found = query.next();
    query.finish();
    return found;
}

// A library written from an earlier seed gains the seed's via drills with
// their cutting data, under the seed's ids. A cutter whose id is stored
// already (a sync brought it) is kept as it is, as is every other row;
// without its group (a sync removed it) a drill is not added.
void toVersion3(QSqlDatabase& database, const QByteArray& seed)
{
    const QJsonObject tables =
        QJsonDocument::fromJson(seed).object().value(QStringLiteral("tables")).toObject();
    const QJsonArray cutters = tables.value(QStringLiteral("t_TovrinCutterList")).toArray();
    const QJsonArray data = tables.value(QStringLiteral("t_TovrinCutterProperties")).toArray();
    QSqlQuery query(database);
    QJsonArray added;
    QJsonArray addedData;
    for (const QJsonValue& value : cutters) {
        const QJsonObject cutter = value.toObject();
        const QString code = cutter.value(QStringLiteral("g_ID")).toString();
        if (std::none_of(std::begin(kAddedInVersion3), std::end(kAddedInVersion3),
                         [&](const char* added) { return code == QLatin1String(added); }))
            continue;
        const QString id = cutter.value(QStringLiteral("cutterId")).toString();
        if (rowExists(query, QStringLiteral("SELECT 1 FROM t_TovrinCutterList WHERE cutterId = ?"),
                      id) ||
            !rowExists(query,
                       QStringLiteral("SELECT 1 FROM t_TovrinCutterGroup WHERE cutterGroupid = ?"),
                       cutter.value(QStringLiteral("groupId")).toString()))
            continue;
        added.append(cutter);
        for (const QJsonValue& entry : data)
            if (entry.toObject().value(QStringLiteral("cutterID")).toString() == id)
                addedData.append(entry);
    }
    QString error;
    if (!added.isEmpty() &&
        (!LibraryJsonImport::insertRows(database, QStringLiteral("t_TovrinCutterList"), added,
                                        error) ||
         !LibraryJsonImport::insertRows(database, QStringLiteral("t_TovrinCutterProperties"),
                                        addedData, error)))
        throw std::runtime_error(error.toStdString());
    run(query, QStringLiteral("PRAGMA user_version = 3"));
}

} // namespace

int userVersion(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

bool migrate(QSqlDatabase& database, QString& error, const QByteArray& seed)
{
    const int version = userVersion(database);
    if (version < 0) {
        error = QStringLiteral("Could not read the version of the library database: %1")
                    .arg(database.lastError().text());
        return false;
    }
    if (version >= LibrarySchema::kVersion)
        return true;
    if (!database.transaction()) {
        error = QStringLiteral("Could not start updating the library database: %1")
                    .arg(database.lastError().text());
        return false;
    }
    try {
        if (version < 1)
            toVersion1(database);
        if (version < 2)
            toVersion2(database, seed);
        toVersion3(database, seed);
    } catch (const std::runtime_error& failure) {
        database.rollback();
        error = QString::fromStdString(failure.what());
        return false;
    }
    if (!database.commit()) {
        error = QStringLiteral("Could not save the updated library database: %1")
                    .arg(database.lastError().text());
        database.rollback();
        return false;
    }
    return true;
}

} // namespace LibraryMigration
