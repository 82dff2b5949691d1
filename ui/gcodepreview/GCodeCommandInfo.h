#pragma once
// The first line of a kind among a job's opening lines: type 0 tool change,
// 1 spindle start, 2 laser mode on. Line 9999 and command "-1" when none.

#include <QString>

#include <cstdint>

struct GCodeCommandInfo
{
    std::int32_t type = 0;
    std::int32_t lineNo = 9999;
    QString command = QStringLiteral("-1");
};
