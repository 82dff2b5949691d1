/*
 * Turns the current row of a cutter query into a Tool or a ToolProperties entry, and supplies the
 * two select texts that fetch a cutter's cutting data. Both readers pick values by column name, so
 * the column order of a select is free. The caller prepares the text, binds :id, runs the query
 * and steps it to a row before reading.
 */
#include "library/CutterRows.h"

#include "model/Tool.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace CutterRows {

namespace {

// The record of a valid row carries the row's values; indexOf finds the
// first column of a name.
QVariant rowValue(const QSqlRecord& row, const char* column)
{
    // A name the row lacks gives index -1, for which value() returns an invalid variant; the
    // helpers below turn that into empty text or 0.
    return row.value(row.indexOf(QLatin1String(column)));
}

QString rowText(const QSqlRecord& row, const char* column)
{
    return rowValue(row, column).toString();
}

// A stored real 1199.6 comes back as 1200, but text such as "12.5" is no whole number and comes
// back as 0.
int rowInt(const QSqlRecord& row, const char* column)
{
    return rowValue(row, column).toInt();
}

double rowReal(const QSqlRecord& row, const char* column)
{
    return rowValue(row, column).toDouble();
}

} // namespace

void readToolRow(const QSqlQuery& query, Tool& tool)
{
    const QSqlRecord row = query.record();
    tool.setId(rowText(row, "cutterId"));
    tool.setGroupId(rowText(row, "groupId"));
    tool.setToolName(rowText(row, "cutterName"));
    tool.setToolNumber(rowInt(row, "cutterNumber"));
    tool.setToolType(rowInt(row, "cutterCategoryId"));
    // Setter and column names cross here: a cutter with shank 6 and cutting diameter 3 has 6 in
    // cutterDiameter and 3 in cutterMaxDiameter. bindRowValues in CutterStatements.cpp writes the
    // same pairing, so change both together.
    tool.setHandleDiameter(rowReal(row, "cutterDiameter"));
    tool.setStickoutLength(rowReal(row, "cutterStickoutLength"));
    tool.setShoulderLength(rowReal(row, "cutterShoulderLength"));
    tool.setFluteLength(rowReal(row, "cutterFluteLength"));
    tool.setDiameter(rowReal(row, "cutterMaxDiameter"));
    tool.setTipDiameter(rowReal(row, "cutterTipDiameter"));
    tool.setCornerRadius(rowReal(row, "cutterCornerRadius"));
    tool.setAngle(rowReal(row, "cutterAngle"));
    tool.setHalfAngle(rowReal(row, "cutterHalfAngle"));
    tool.setThreadSpecification(rowReal(row, "threadSpecification"));
    tool.setPitch(rowReal(row, "pitch"));
    tool.setThreadAngle(rowReal(row, "threadAngle"));
    tool.setDrillDiameter(rowReal(row, "drillDiameter"));
    tool.setMetalDuty(rowInt(row, "metalDuty"));
    tool.setg_ID(rowText(row, "g_ID"));
}

ToolProperties readCuttingDataRow(const QSqlQuery& query)
{
    const QSqlRecord row = query.record();
    ToolProperties entry;
    entry.propertiesId = rowText(row, "propertiesId");
    entry.materialId = rowText(row, "materialId");
    entry.materialSubcategoryName = rowText(row, "materialSubcategoryName");
    entry.spindleSpeed = rowInt(row, "spindleSpeed");
    entry.feedRate = rowInt(row, "feedRate");
    entry.plungeFeedRate = rowInt(row, "plungeFeedRate");
    entry.stepDown = rowReal(row, "stepDown");
    entry.stepOverPercent = rowReal(row, "stepOverPercent");
    entry.stepOver = rowReal(row, "stepOver");
    entry.coolant = rowInt(row, "coolant");
    entry.lastUpdateDate = rowText(row, "lastUpdateDate");
    return entry;
}

// An entry whose material is not in t_MaterialList yields no row, so it drops out without an
// error.
QString officialCuttingDataStatement()
{
    return QStringLiteral(
        "SELECT t_TovrinCutterProperties.*, materialSubcategoryName, "
        "t_MaterialList.lastUpdateDate FROM t_TovrinCutterProperties JOIN t_MaterialList ON "
        "t_TovrinCutterProperties.materialId = t_MaterialList.materialId WHERE cutterId = :id ");
}

QString cuttingDataWithAllMaterialsStatement(bool official)
{
    // The table name comes only from these two fixed names.
    const QString table = official ? QStringLiteral("t_TovrinCutterProperties")
                                   : QStringLiteral("t_CustomerCutterProperties");
    // A table name cannot be bound as a value, so it is put into the text; the single arg() fills
    // every %1. UNION folds a material held identically in both tables into one row, which keeps
    // its entry from appearing twice.
    return QStringLiteral("SELECT %1.*, MaterialList.materialSubcategoryName, "
                          "MaterialList.lastUpdateDate FROM %1 JOIN (SELECT materialID, "
                          "materialSubcategoryName, lastUpdateDate FROM t_MaterialList UNION "
                          "SELECT materialID, materialSubcategoryName, lastUpdateDate FROM "
                          "t_CustomerMaterialList) AS MaterialList ON %1.materialId = "
                          "MaterialList.materialID WHERE %1.cutterID = :id")
        .arg(table);
}

} // namespace CutterRows
