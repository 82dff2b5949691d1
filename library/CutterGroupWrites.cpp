#include "CutterGroupWrites.h"

#include "CutterRows.h"
#include "CutterStatements.h"
#include "UserWriteSession.h"

#include <QDebug>
#include <QSqlError>
#include <QVariant>

namespace {

// The tools of the group as stored, under fresh ids, each with its cutting
// data under fresh entry ids dated `stamp`.
QList<Tool> readGroupCopies(UserWriteSession& session, const QString& groupId,
                            const QString& newGroupId, const QString& stamp)
{
    QSqlQuery rows =
        session.run(QStringLiteral("SELECT * FROM t_CustomCutterList WHERE groupId=:id"),
                    {{QStringLiteral(":id"), groupId}}, "Error: Fail to SELECT data. ");
    QList<Tool> tools;
    while (rows.next()) {
        Tool tool;
        CutterRows::readToolRow(rows, tool);
        const QString sourceId = tool.getId();
        tool.setId(newUserRowId());
        tool.setGroupId(newGroupId);
        QSqlQuery data =
            session.run(CutterRows::cuttingDataWithAllMaterialsStatement(false),
                        {{QStringLiteral(":id"), sourceId}}, "Error: Fail to SELECT data. ");
        QList<ToolProperties> entries;
        while (data.next()) {
            ToolProperties entry = CutterRows::readCuttingDataRow(data);
            entry.propertiesId = newUserRowId();
            entry.lastUpdateDate = stamp;
            entries << entry;
        }
        tool.setToolProperties(entries);
        tools << tool;
    }
    return tools;
}

// Inserts one cutting-data entry of the cutter; true when a row was stored.
bool insertCuttingData(UserWriteSession& session, const ToolProperties& entry,
                       const QString& cutterId)
{
    QSqlQuery query = session.query();
    query.prepare(QStringLiteral(
        "INSERT INTO t_CustomerCutterProperties (propertiesId, materialId, cutterId, "
        "spindleSpeed, feedRate, plungeFeedRate, stepDown, stepOver, stepOverPercent, coolant, "
        "lastUpdateDate) VALUES (:propertiesId, :materialId, :cutterId, :spindleSpeed, "
        ":feedRate, :plungeFeedRate, :stepDown, :stepOver, :stepOverPercent, :coolant, "
        ":lastUpdateDate)"));
    query.bindValue(QStringLiteral(":propertiesId"), entry.propertiesId);
    query.bindValue(QStringLiteral(":materialId"), entry.materialId);
    query.bindValue(QStringLiteral(":cutterId"), cutterId);
    query.bindValue(QStringLiteral(":spindleSpeed"), entry.spindleSpeed);
    query.bindValue(QStringLiteral(":feedRate"), entry.feedRate);
    query.bindValue(QStringLiteral(":plungeFeedRate"), entry.plungeFeedRate);
    query.bindValue(QStringLiteral(":stepDown"), entry.stepDown);
    query.bindValue(QStringLiteral(":stepOver"), entry.stepOver);
    query.bindValue(QStringLiteral(":stepOverPercent"), entry.stepOverPercent);
    query.bindValue(QStringLiteral(":coolant"), entry.coolant);
    query.bindValue(QStringLiteral(":lastUpdateDate"), entry.lastUpdateDate);
    session.exec(query, "Error: Fail to insert data tool_cutter. ");
    qDebug().noquote() << "Success: insert data tool_cutter.";
    return query.numRowsAffected() > 0;
}

template <typename Body> CutterGroupWrites::Outcome inUserWrite(Body body)
{
    CutterGroupWrites::Outcome outcome;
    try {
        UserWriteSession session;
        outcome.changed = body(session);
        session.commit();
    } catch (const std::exception& failure) {
        outcome.ok = false;
        outcome.changed = false;
        outcome.error = QString::fromStdString(failure.what());
    }
    return outcome;
}

} // namespace

namespace CutterGroupWrites {

Outcome copySubtree(const QList<SubtreeGroup>& subtree, const QString& targetParentId,
                    const QDateTime& when, QList<Tools>& copies)
{
    QList<Tools> made;
    const Outcome outcome = inUserWrite([&](UserWriteSession& session) {
        const QString stamp = userWriteTime(when);
        bool anyChanged = false;
        for (const SubtreeGroup& source : subtree) {
            Tools copy;
            copy.setId(newUserRowId());
            copy.setName(source.name);
            copy.setParentId(source.parent < 0 ? targetParentId
                                               : made.value(source.parent).getId());
            // Under the user root the parent is NULL.
            const QVariant parent = copy.getParentId().isEmpty() ? QVariant(QVariant::String)
                                                                 : QVariant(copy.getParentId());
            bool changed =
                session
                    .run(QStringLiteral("INSERT INTO t_CustomerCutterGroup (cutterGroupid, name, "
                                        "parentId,lastUpdateDate) VALUES (:id, :name, "
                                        ":parentId, :lastUpdateDate)"),
                         {{QStringLiteral(":id"), copy.getId()},
                          {QStringLiteral(":name"), copy.getName()},
                          {QStringLiteral(":parentId"), parent},
                          {QStringLiteral(":lastUpdateDate"), stamp}},
                         "Error: Fail to insert t_CustomerCutterGroup. ")
                    .numRowsAffected() > 0;
            qDebug().noquote() << "t_CustomerCutterGroup insert!";
            const QList<Tool> tools = readGroupCopies(session, source.id, copy.getId(), stamp);
            for (int i = 0; i < tools.size(); ++i) {
                QSqlQuery insert = session.query();
                BindSQL(insert, tools, i, copy.getId(), QString());
                session.exec(insert, "Error: Fail to insert data tool_cutter. ");
                qDebug().noquote() << "Success: insert data tool_cutter.";
                changed = insert.numRowsAffected() > 0 || changed;
                for (const ToolProperties& entry : tools[i].getToolProperties())
                    changed = insertCuttingData(session, entry, tools[i].getId()) || changed;
            }
            copy.setTools(tools);
            // Each group that wrote rows records the change, as one group
            // added alone would.
            if (changed)
                session.stamp(when);
            anyChanged = anyChanged || changed;
            made << copy;
        }
        return anyChanged;
    });
    if (outcome.ok)
        copies = made;
    return outcome;
}

Outcome deleteGroups(const QStringList& groupIds, const QDateTime& when)
{
    return inUserWrite([&](UserWriteSession& session) {
        bool anyChanged = false;
        for (const QString& groupId : groupIds) {
            const QVariantMap id{{QStringLiteral(":id"), groupId}};
            bool changed = false;
            QSqlQuery tools =
                session.run(QStringLiteral("SELECT cutterId FROM t_CustomCutterList WHERE "
                                           "groupId=:id"),
                            id, "Error: Fail to SELECT data. ");
            QStringList toolIds;
            while (tools.next())
                toolIds << tools.value(0).toString();
            tools.finish();
            for (const QString& toolId : toolIds) {
                const int removed =
                    session
                        .run(QStringLiteral(
                                 "DELETE FROM t_CustomerCutterProperties WHERE cutterId=:id"),
                             {{QStringLiteral(":id"), toolId}},
                             "Error: Fail to DELETE data from t_CustomerCutterProperties. ")
                        .numRowsAffected();
                qDebug().noquote() << "DATA DELETE!";
                changed = changed || removed > 0;
            }
            const int toolsRemoved =
                session
                    .run(QStringLiteral("DELETE FROM t_CustomCutterList WHERE groupId=:id"), id,
                         "Error: Fail to DELETE data. ")
                    .numRowsAffected();
            qDebug().noquote() << "Table DELETE!";
            const int groupRemoved =
                session
                    .run(
                        QStringLiteral("DELETE FROM t_CustomerCutterGroup WHERE cutterGroupid=:id"),
                        id, "Error: Fail to DELETE data. ")
                    .numRowsAffected();
            qDebug().noquote() << "Table DELETE!";
            if (groupRemoved > 0)
                session.enqueue(QStringLiteral("t_CustomerCutterGroup"),
                                QStringLiteral("cutterGroupid"), groupId, when);
            changed = changed || toolsRemoved > 0 || groupRemoved > 0;
            if (changed)
                session.stamp(when);
            anyChanged = anyChanged || changed;
        }
        return anyChanged;
    });
}

} // namespace CutterGroupWrites
