/*
 * Prepares and binds the insert and the update of one row in t_CustomCutterList, and makes the
 * copy of a cutter that can be inserted as a new one. Both BindSQL forms check their input and
 * pass on to prepareInsert; that and BindUpdateSQL share bindRowValues, so the common columns are
 * bound in one place. The statements cover the cutter row alone, so its cutting data has to be
 * written separately.
 */
#include "library/CutterStatements.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

// Whole seconds in UTC with a trailing Z, so stamps from different time zones compare as text; two
// writes within one second get equal stamps.
QString utcNowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// The values every write of a row carries, besides its id, group and type.
void bindRowValues(QSqlQuery& query, const Tool& tool)
{
    // Call this after prepare(), which discards earlier bindings. Each name here must occur in
    // both the insert and the update text, so a new column has to be added in all three places.
    query.bindValue(QStringLiteral(":cutterName"), tool.getToolName());
    query.bindValue(QStringLiteral(":cutterNumber"), tool.getToolNumber());
    query.bindValue(QStringLiteral(":cutterDiameter"), tool.getHandleDiameter());
    query.bindValue(QStringLiteral(":cutterStickoutLength"), tool.getStickoutLength());
    query.bindValue(QStringLiteral(":cutterShoulderLength"), tool.getShoulderLength());
    query.bindValue(QStringLiteral(":cutterFluteLength"), tool.getFluteLength());
    query.bindValue(QStringLiteral(":cutterMaxDiameter"), tool.getDiameter());
    query.bindValue(QStringLiteral(":cutterTipDiameter"), tool.getTipDiameter());
    query.bindValue(QStringLiteral(":cutterCornerRadius"), tool.getCornerRadius());
    query.bindValue(QStringLiteral(":cutterAngle"), tool.getAngle());
    query.bindValue(QStringLiteral(":cutterHalfAngle"), tool.getHalfAngle());
    query.bindValue(QStringLiteral(":threadSpecification"), tool.getThreadSpecification());
    query.bindValue(QStringLiteral(":pitch"), tool.getPitch());
    query.bindValue(QStringLiteral(":threadAngle"), tool.getThreadAngle());
    query.bindValue(QStringLiteral(":drillDiameter"), tool.getDrillDiameter());
    query.bindValue(QStringLiteral(":metalDuty"), tool.getMetalDuty());
    query.bindValue(QStringLiteral(":lastUpdateDate"), utcNowText());
}

// The type comes in as a variant so that each caller keeps its own form, number or text. g_ID is
// not among the columns, so a new row gets that column's default.
void prepareInsert(QSqlQuery& query, const Tool& tool, const QString& id, const QString& groupId,
                   const QVariant& type)
{
    query.prepare(QStringLiteral(
        "INSERT INTO t_CustomCutterList (cutterId, groupId, cutterName, cutterNumber, "
        "cutterCategoryId, cutterDiameter, cutterStickoutLength, cutterShoulderLength, "
        "cutterFluteLength, cutterMaxDiameter, cutterTipDiameter, cutterCornerRadius, "
        "cutterAngle, cutterHalfAngle, threadSpecification, pitch, threadAngle, drillDiameter, "
        "sellProduct, metalDuty, lastUpdateDate) VALUES (:cutterId, :groupId, :cutterName, "
        ":cutterNumber, :cutterCategoryId, :cutterDiameter, :cutterStickoutLength, "
        ":cutterShoulderLength, :cutterFluteLength, :cutterMaxDiameter, :cutterTipDiameter, "
        ":cutterCornerRadius, :cutterAngle, :cutterHalfAngle, :threadSpecification, :pitch, "
        ":threadAngle, :drillDiameter, :sellProduct, :metalDuty, :lastUpdateDate)"));
    query.bindValue(QStringLiteral(":cutterId"), id);
    query.bindValue(QStringLiteral(":groupId"), groupId);
    query.bindValue(QStringLiteral(":cutterCategoryId"), type);
    query.bindValue(QStringLiteral(":sellProduct"), 0);
    bindRowValues(query, tool);
}

} // namespace

void BindSQL(QSqlQuery& query, QList<Tool> tools, int index, QString groupId, QString newId)
{
    // With three cutters, 0 to 2 pass. For other values the query keeps whatever it held, so the
    // caller must not execute it then.
    if (index < 0 || index >= tools.size())
        return;
    const Tool& tool = tools.at(index);
    prepareInsert(query, tool, newId.isEmpty() ? tool.getId() : newId, groupId,
                  QVariant(tool.getToolType()));
}

void BindSQL(QSqlQuery& query, Tool* tool, QString groupId)
{
    if (!tool)
        return;
    // The group is the argument, not the cutter's own getGroupId(), so a cutter can be stored
    // under another group without changing the object.
    prepareInsert(query, *tool, tool->getId(), groupId,
                  QVariant(QString::number(tool->getToolType())));
}

// The row is found by cutterId alone. An id without a row changes nothing and still executes
// successfully, so only the number of affected rows tells the two apart.
void BindUpdateSQL(QSqlQuery& query, const Tool& tool)
{
    query.prepare(QStringLiteral(
        "UPDATE t_CustomCutterList SET cutterName = :cutterName, cutterNumber = :cutterNumber, "
        "cutterCategoryId = :cutterCategoryId, cutterDiameter = :cutterDiameter, "
        "cutterStickoutLength = :cutterStickoutLength, cutterShoulderLength = "
        ":cutterShoulderLength, cutterFluteLength = :cutterFluteLength, cutterMaxDiameter = "
        ":cutterMaxDiameter, cutterTipDiameter = :cutterTipDiameter, cutterCornerRadius = "
        ":cutterCornerRadius, cutterAngle = :cutterAngle, cutterHalfAngle = :cutterHalfAngle, "
        "threadSpecification = :threadSpecification, pitch = :pitch, threadAngle = "
        ":threadAngle, drillDiameter = :drillDiameter, metalDuty = :metalDuty, lastUpdateDate = "
        ":lastUpdateDate WHERE cutterId = :cutterId"));
    query.bindValue(QStringLiteral(":cutterId"), tool.getId());
    query.bindValue(QStringLiteral(":cutterCategoryId"), QString::number(tool.getToolType()));
    bindRowValues(query, tool);
}

// Fields are carried over one by one, so a field added to Tool is missing from duplicates until it
// is added here. The id and g_ID are not carried over; with the source's id, two rows would claim
// to be the same cutter.
Tool* CopyTool(Tool tool)
{
    auto* copy = new Tool;
    copy->setGroupId(tool.getGroupId());
    copy->setToolName(tool.getToolName());
    copy->setToolNumber(tool.getToolNumber());
    copy->setToolType(tool.getToolType());
    copy->setHandleDiameter(tool.getHandleDiameter());
    copy->setStickoutLength(tool.getStickoutLength());
    copy->setShoulderLength(tool.getShoulderLength());
    copy->setFluteLength(tool.getFluteLength());
    copy->setDiameter(tool.getDiameter());
    copy->setTipDiameter(tool.getTipDiameter());
    copy->setCornerRadius(tool.getCornerRadius());
    copy->setAngle(tool.getAngle());
    copy->setHalfAngle(tool.getHalfAngle());
    copy->setThreadSpecification(tool.getThreadSpecification());
    copy->setPitch(tool.getPitch());
    copy->setThreadAngle(tool.getThreadAngle());
    copy->setDrillDiameter(tool.getDrillDiameter());
    copy->setMetalDuty(tool.getMetalDuty());
    QList<ToolProperties> entries = tool.getToolProperties();
    for (ToolProperties& entry : entries) {
        // The entries are changed in a separate list, so the source keeps its ids. Without new ids
        // the duplicate's cutting data would share them with the source's.
        entry.propertiesId = QUuid::createUuid().toString(QUuid::WithBraces);
        entry.deleted = false;
    }
    copy->setToolProperties(entries);
    return copy;
}
