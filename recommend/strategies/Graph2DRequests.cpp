// The 2D cards' requests on their way to the rule engine's front end.
#include "recommend/strategies/Graph2DToolStrategy.h"

#include "recommend/ToolRecommendationAPI.h"

namespace {

// The request comes in by value, so the fields set here never reach the card's own. A null
// operation keeps the one the card set.
ToolRecommendationResponse sendGraph2D(Graph2DRecommendParams copy, bool isPocket,
                                       const QString* operation)
{
    copy.isPocket = isPocket;
    if (operation)
        copy.operation = *operation;
    return ToolRecommendationAPI::recommendGraph2D(copy);
}

} // namespace

ToolRecommendationResponse
Graph2DToolStrategy::recommendPocket(const Graph2DRecommendParams& request)
{
    return sendGraph2D(request, true, nullptr);
}

ToolRecommendationResponse
Graph2DToolStrategy::recommendContour(const Graph2DRecommendParams& request)
{
    const QString contour = QStringLiteral("2d_contour");
    return sendGraph2D(request, false, &contour);
}

ToolRecommendationResponse
Graph2DToolStrategy::recommendPocketRoughing(const Graph2DRecommendParams& request)
{
    const QString roughing = QStringLiteral("2d_pocket_roughing");
    // The pocket flag is false here as for a contour, so of the two fields set, only the operation
    // name tells the two requests apart.
    return sendGraph2D(request, false, &roughing);
}
