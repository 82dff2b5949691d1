#pragma once
// The statements that write one user cutter row, prepared and bound but
// not executed (the caller runs them on its own connection and reports the
// outcome), and the copy of a cutter that Duplicate and Paste insert.
// Every value is bound to a placeholder named after its column.

#include "model/Tool.h"

#include <QList>
#include <QString>

class QSqlQuery;

// The insert into t_CustomCutterList of tools[index] under `groupId`, as
// `newId` when that is not empty, else under the cutter's own id; the type
// bound as a whole number. An index outside the list prepares nothing.
void BindSQL(QSqlQuery& query, QList<Tool> tools, int index, QString groupId, QString newId);
// The same insert of one cutter under its own id, the type bound as its
// decimal text. A null cutter prepares nothing.
void BindSQL(QSqlQuery& query, Tool* tool, QString groupId);
// The update of the t_CustomCutterList row of the cutter's id: its 17 row
// values and the time of the change; group, sale flag and g_ID stay.
void BindUpdateSQL(QSqlQuery& query, const Tool& tool);

// A new cutter (fresh id) with the source's group, name, number, type,
// geometry and metal duty, and its cutting data under fresh entry ids with
// no disabled marks. The caller owns it.
Tool* CopyTool(Tool tool);
