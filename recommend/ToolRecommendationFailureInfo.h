#pragma once
// Why one recommendation failed, for the user and for merging notices.

#include "recommend/ToolRecommendationStatus.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct ToolRecommendationFailureInfo
{
    QString toolpathName; // may be empty
    QString stage;        // "roughing", "finishing", "contour", ...; may be empty
    ToolRecommendationStatus status = ToolRecommendationStatus::ParseError;
    QString message;     // the status's standard text unless a caller knows better
    QStringList reasons; // detail lines, as a rule the engine's top reject reasons
    std::int32_t libraryCount = 0;
    std::int32_t rejectedCount = 0;
};
