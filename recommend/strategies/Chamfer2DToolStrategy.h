#pragma once
// The cutter of a 2D chamfer by fixed rules: the smallest V-bit of the
// project's initial tool list whose flute is longer than the depth.
#include "recommend/ToolRecommendationResponse.h"
#include "recommend/strategies/Chamfer2DRecommendParams.h"

class Chamfer2DToolStrategy
{
public:
    static ToolRecommendationResponse recommend(const Chamfer2DRecommendParams& params);
};
