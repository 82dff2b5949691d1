#include "library/LibraryRecordReads.h"

#include "library/SqlIdentifiers.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace LibraryRecordReads {

namespace {

// The select list of `columns` from `table`: each column the database
// reports for it, NULL where it has none, so every row has the same shape.
QString selectList(const QSqlDatabase& database, const char* table,
                   std::initializer_list<const char*> columns)
{
    QStringList parts;
    for (const char* column : columns) {
        const QString quoted =
            SqlIdentifiers::column(database, QLatin1String(table), QLatin1String(column));
        parts << (quoted.isEmpty() ? QStringLiteral("NULL") : quoted);
    }
    return parts.join(QStringLiteral(", "));
}

bool present(const QSqlDatabase& database, const char* table)
{
    return database.tables(QSql::Tables).contains(QLatin1String(table));
}

// Runs the select; false (and logged) when it fails.
bool select(QSqlQuery& query, const QString& statement)
{
    qDebug() << "contains tables.";
    if (!query.exec(statement)) {
        qDebug().noquote() << "Error: Fail to select  table. " << query.lastError().text();
        return false;
    }
    qDebug() << "Table select ok!";
    return true;
}

QString text(const QSqlQuery& query, int index)
{
    return query.value(index).toString();
}

double number(const QSqlQuery& query, int index)
{
    return query.value(index).toDouble();
}

} // namespace

bool readMachines(const QSqlDatabase& database, QList<cam_MachineInfo>& list)
{
    if (!present(database, "t_MachineType"))
        return true;
    QSqlQuery query(database);
    const QString statement =
        QStringLiteral("SELECT %1 FROM t_MachineType")
            .arg(selectList(database, "t_MachineType",
                            {"machineID", "model", "company", "description", "range_x", "range_y",
                             "range_z", "range_A_Diameter", "range_A_Length", "isATC", "ATC_Number",
                             "maxFeedRate", "maxRPM", "picture", "g_ID", "lastUpdateDate"}));
    if (!select(query, statement))
        return false;
    list.clear();
    while (query.next()) {
        cam_MachineInfo machine;
        machine.id = text(query, 0);
        machine.model = text(query, 1);
        machine.company = text(query, 2);
        machine.description = text(query, 3);
        machine.range_x = number(query, 4);
        machine.range_y = number(query, 5);
        machine.range_z = number(query, 6);
        machine.range_A_Diameter = number(query, 7);
        machine.range_A_Length = number(query, 8);
        // The stored flag reads the other way round: the tool changer is
        // there exactly when the column holds 0 (other installations keep
        // their rows in this form).
        machine.isATC = text(query, 9) == QLatin1String("0");
        machine.ATC_Number = query.value(10).toInt();
        machine.maxFeedRate = qRound(number(query, 11));
        machine.maxRPM = qRound(number(query, 12));
        machine.picture = query.value(13).toByteArray();
        machine.g_ID = text(query, 14);
        machine.lastUpdateDate = text(query, 15);
        list.append(machine);
    }
    return true;
}

bool readCategories(const QSqlDatabase& database, QList<MaterialInfo>& list)
{
    if (!present(database, "t_MaterialCategory"))
        return true;
    QSqlQuery query(database);
    const QString statement = QStringLiteral("SELECT %1 FROM t_MaterialCategory")
                                  .arg(selectList(database, "t_MaterialCategory",
                                                  {"materialCategoryID", "materialCategoryName",
                                                   "materialPic", "metalDuty"}));
    if (!select(query, statement))
        return false;
    list.clear();
    while (query.next()) {
        MaterialInfo category;
        category.id = text(query, 0);
        category.name = text(query, 1);
        category.picture = query.value(2).toByteArray();
        category.metalDuty = query.value(3).toInt();
        list.append(category);
    }
    return true;
}

bool readMaterials(const QSqlDatabase& database, QList<MaterialObj>& list)
{
    // Only the official table is looked for; a missing user table makes the
    // union fail.
    if (!present(database, "t_MaterialList"))
        return true;
    QSqlQuery query(database);
    const auto columns = {"materialID", "materialCategoryID", "materialSubcategoryName",
                          "lastUpdateDate"};
    const QString statement =
        QStringLiteral("SELECT %1, 't_MaterialList' AS source_table FROM t_MaterialList "
                       "UNION ALL SELECT %2, 't_CustomerMaterialList' AS source_table FROM "
                       "t_CustomerMaterialList")
            .arg(selectList(database, "t_MaterialList", columns),
                 selectList(database, "t_CustomerMaterialList", columns));
    if (!select(query, statement))
        return false;
    list.clear();
    while (query.next()) {
        MaterialObj material;
        material.materialId = text(query, 0);
        material.materialInfoId = text(query, 1);
        material.materialSubcategoryName = text(query, 2);
        material.lastUpdateDate = text(query, 3);
        material.official = text(query, 4) == QLatin1String("t_MaterialList");
        list.append(material);
    }
    return true;
}

bool readSpecifications(const QSqlDatabase& database, QList<MaterialSpec>& list)
{
    const auto columns = {"materialSpecsID", "materialID", "materialName", "materialShape",
                          "length",          "width",      "height",       "diameter"};
    auto fill = [](const QSqlQuery& query, MaterialSpec& spec) {
        spec.materialSpecId = text(query, 0);
        spec.materialObjId = text(query, 1);
        spec.materialName = text(query, 2);
        spec.materialShape = text(query, 3);
        spec.length = number(query, 4);
        spec.width = number(query, 5);
        spec.height = number(query, 6);
        spec.diameter = number(query, 7);
    };
    QSqlQuery query(database);
    if (present(database, "t_MaterialSpecs")) {
        const QString statement = QStringLiteral("SELECT %1, %2 FROM t_MaterialSpecs")
                                      .arg(selectList(database, "t_MaterialSpecs", columns),
                                           selectList(database, "t_MaterialSpecs", {"g_ID"}));
        if (!select(query, statement))
            return false;
        list.clear();
        while (query.next()) {
            MaterialSpec spec;
            fill(query, spec);
            spec.gId = text(query, 8);
            spec.official = true;
            list.append(spec);
        }
    }
    if (present(database, "t_CustomerMaterialSpecs")) {
        const QString statement =
            QStringLiteral("SELECT %1 FROM t_CustomerMaterialSpecs")
                .arg(selectList(database, "t_CustomerMaterialSpecs", columns));
        if (!select(query, statement))
            return false;
        // Appended after the official rows, never cleared again.
        while (query.next()) {
            MaterialSpec spec;
            fill(query, spec);
            spec.gId.clear();
            spec.official = false;
            list.append(spec);
        }
    }
    return true;
}

} // namespace LibraryRecordReads
