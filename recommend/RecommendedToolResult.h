#pragma once
// One recommended cutter for one role of an operation. The cutter counts as
// present when its id is not empty; results of failed outcomes hold a
// default Tool (fresh id, empty name) and only travel in failed responses.

#include "model/Tool.h"

#include <QList>
#include <QString>

struct RecommendedToolResult
{
    Tool tool;
    QList<Tool> alternatives; // the candidates, best first; holds `tool`
    QString role;             // "roughing_main_tool", ...; empty without roles
    QString operation;        // the operation the engine matched; may be empty
};
