// Loading the cutters of a tree item and of every group below it into the
// tool table, straight from the database.
#include "library/ui/CutterLibWgt.h"

#include "library/CutterLibraryDatabase.h"
#include "library/CutterRows.h"
#include "ui_CutterLibWgt.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// One of four statements: scope 1 reads the user's cutters, other values the official ones.
// Without a group the text has no :id placeholder, so the caller may bind :id only when it passed
// withGroup as true. A user cutter counts as ungrouped with NULL or an empty groupId, an official
// one only with NULL.
QString groupToolsStatement(int scope, bool withGroup)
{
    if (scope == 1) {
        return withGroup
                   ? QStringLiteral("select * from t_CustomCutterList where groupId=:id ")
                   : QStringLiteral(
                         "select * from t_CustomCutterList where groupId IS NULL OR groupId = '' ");
    }
    return withGroup ? QStringLiteral("select * from t_TovrinCutterList where groupId=:id ")
                     : QStringLiteral("select * from t_TovrinCutterList where groupId IS NULL ");
}

// The cutting data of one cutter, read over the connection that loadGroupTools holds open. An
// empty list can mean a cutter without entries, a missing official table or a failed select; only
// the last is logged.
QList<ToolProperties> readGroupCuttingData(int scope, const QString& toolId)
{
    QList<ToolProperties> entries;
    const bool user = scope == 1;
    if (!user && !CutterLibraryDatabase::hasTable(QStringLiteral("t_TovrinCutterProperties")))
        return entries;
    QSqlQuery query(CutterLibraryDatabase::handle());
    query.setForwardOnly(true);
    query.prepare(user ? CutterRows::cuttingDataWithAllMaterialsStatement(false)
                       : CutterRows::officialCuttingDataStatement());
    query.bindValue(QStringLiteral(":id"), toolId);
    if (!query.exec()) {
        qDebug().noquote() << (user ? "Error: Fail to select t_CustomerCutterProperties data. "
                                    : "Error: Fail to select t_TovrinCutterProperties data. ")
                           << query.lastError().text();
        return entries;
    }
    while (query.next())
        entries.append(CutterRows::readCuttingDataRow(query));
    return entries;
}

} // namespace

// Adds rows without clearing: table and group_tools grow together, so that row n shows
// group_tools[n], which Edit Tool relies on. Both must therefore have the same length when the
// first call is made.
void CutterLibWgt::loadGroupTools(QTreeWidgetItem* item, int scope)
{
    const QString groupId = item->text(1);
    // A scope other than 0 or 1 leaves the name empty, which skips the query.
    const QString table = scope == 1   ? QStringLiteral("t_CustomCutterList")
                          : scope == 0 ? QStringLiteral("t_TovrinCutterList")
                                       : QString();
    if (CutterLibraryDatabase::open()) {
        if (!table.isEmpty() && CutterLibraryDatabase::hasTable(table)) {
            // Declared in this inner block so that the query is gone before the connection is
            // closed.
            QSqlQuery query(CutterLibraryDatabase::handle());
            query.setForwardOnly(true);
            query.prepare(groupToolsStatement(scope, !groupId.isEmpty()));
            if (!groupId.isEmpty())
                query.bindValue(QStringLiteral(":id"), groupId);
            if (!query.exec()) {
                qDebug().noquote() << "Error: Fail to select data. " << query.lastError().text();
            } else {
                QTableWidget* tools = ui->tableWidget_tool;
                while (query.next()) {
                    Tool tool;
                    CutterRows::readToolRow(query, tool);
                    tool.setToolProperties(readGroupCuttingData(scope, tool.getId()));
                    const int row = tools->rowCount();
                    tools->insertRow(row);
                    AddItemSQL(&tool, row, tools, item);
                    group_tools.append(tool);
                }
            }
        }
        CutterLibraryDatabase::close();
    }
    // Each child opens the connection anew, so the recursion starts only after close().
    for (int i = 0; i < item->childCount(); ++i)
        loadGroupTools(item->child(i), scope);
}
