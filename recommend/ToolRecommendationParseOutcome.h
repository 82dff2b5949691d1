#pragma once
// What the result parser made of one engine summary. Successful only when
// the engine recommended a cutter and the cutter library has it.

#include "recommend/ToolRecommendationItem.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct ToolRecommendationParseOutcome
{
    bool success = false;
    QString engineStatus; // "ok", "empty_library", "all_rejected", ...
    std::int32_t libraryCount = 0;
    std::int32_t rejectedCount = 0;
    QStringList topRejectReasons; // without empty entries
    ToolRecommendationItem recommendation;
};
