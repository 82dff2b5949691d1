/*
 * Takes over a settings record, rejects a bad end-turn extension and then applies the shared rules
 * to the stored copy in place, so planning reads the adjusted values.
 */
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"

#include "toolpath/fouraxis/roughing/PlannerFieldRules.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace CoarsePath4d {

Planner::Planner(RoughingPlannerParameters parameters) : parameters_(std::move(parameters))
{
    // Zero of either sign, subnormals and finite positives pass.
    const float extension = parameters_.RoughingEndTurnExtension;
    // The second test is needed because -0.0f has its sign bit set.
    if (!std::isfinite(extension) || (std::signbit(extension) && extension != 0.0f))
        throw std::invalid_argument("RoughingEndTurnExtension must be finite and non-negative");
    detail::ApplySharedPlannerRules(parameters_);
}

} // namespace CoarsePath4d
