#pragma once
// Before a job starts, whether the user should confirm the tool in the
// spindle: the job's opening lines are compared with the tool the machine
// holds. The answer: 1 the job starts the spindle before any tool change
// (nothing to confirm); 2 its first tool change asks for the tool already
// in the spindle (`tip` names it, with the header's tool name when there
// is one); 3 it switches to laser mode first while the laser module is in
// the spindle (`tip` "Laser"); 0 otherwise. `tip` is left alone for 0 and
// 1.

#include "ui/gcodepreview/GCodeCommandInfo.h"

#include <QMap>
#include <QString>
#include <QVector>

int toolToConfirm(const QVector<GCodeCommandInfo>& firstCommands, int currentTool,
                  const QMap<int, QString>& toolNames, QString& tip);
