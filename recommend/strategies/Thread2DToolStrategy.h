#pragma once
// The cutters of thread milling by fixed rules: the thread mill for the
// selected holes, the drill of its pilot hole, and the narrowing of a
// milling answer to cutters that fit inside the pilot hole.
#include "recommend/ToolRecommendationResponse.h"
#include "recommend/strategies/Thread2DRecommendParams.h"

class Thread2DToolStrategy
{
public:
    static ToolRecommendationResponse recommendThreadSpec(const Thread2DRecommendParams& params);
    static ToolRecommendationResponse recommendOpeningTool(const Thread2DRecommendParams& params);
    // A drilled pilot hole, or a failed milling answer, passes unchanged.
    static ToolRecommendationResponse
    refineMillingOpeningRecommendation(const ToolRecommendationResponse& millingResponse,
                                       const Thread2DRecommendParams& params);
};
