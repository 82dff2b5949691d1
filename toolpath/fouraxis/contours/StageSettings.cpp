/*
 * Rejects unusable settings by throwing and changes nothing; the order of the checks decides which
 * message is reported when several values are wrong.
 */
#include "toolpath/fouraxis/contours/StageSettings.h"

#include "toolpath/fouraxis/contours/PipelineMessages.h"

#include <cmath>
#include <stdexcept>

namespace FourAxisContours {

void ValidateMiddleStageSettings(const MiddleStageSettings& s)
{
    ValidateToolGeometry(s.roughTool);
    ValidateToolGeometry(s.middleTool);
    for (const float positive : {s.roughStepover, s.segmentSpacing, s.roughFeedRate,
                                 s.middleStepover, s.middleSegmentSpacing, s.middleFeedRate})
        if (!std::isfinite(positive) || !(positive > 0.0f))
            throw std::invalid_argument(messages::kMiddleSizesNotPositive);
    // Zero passes here, unlike above. The finite test also stops NaN, which the comparison alone
    // would let through.
    for (const float nonNegative : {s.stockRadius, s.stockMargin, s.finishAllowance})
        if (!std::isfinite(nonNegative) || nonNegative < 0.0f)
            throw std::invalid_argument(messages::kStockNegative);
    if (s.middleTool.tipDiameter > s.roughTool.tipDiameter)
        throw std::invalid_argument(messages::kRestToolTooLarge);
}

} // namespace FourAxisContours
