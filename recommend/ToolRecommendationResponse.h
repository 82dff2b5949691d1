#pragma once
// The answer to one recommendation request, returned by value. Only a
// response with status Success is applied; a failed one may still carry
// results without cutters.

#include "recommend/RecommendedToolResult.h"
#include "recommend/ToolRecommendationFailureInfo.h"
#include "recommend/ToolRecommendationStatus.h"

#include <QList>

struct ToolRecommendationResponse
{
    ToolRecommendationStatus status = ToolRecommendationStatus::ParseError;
    QList<RecommendedToolResult> results; // in request order
    ToolRecommendationFailureInfo failure;
    // What the user should know of a successful answer (a cutter that
    // serves with a limit); empty for most.
    QString note;
};
