#pragma once
// The cutter of 2D drilling by fixed rules: a drill of the smallest hole's
// diameter to the tenth of a millimetre, or for milling the largest flat end
// cutter below it; either with a flute longer than the depth.
#include "recommend/ToolRecommendationResponse.h"
#include "recommend/strategies/Drill2DRecommendParams.h"

class Drill2DToolStrategy
{
public:
    static ToolRecommendationResponse recommend(const Drill2DRecommendParams& params);
};
