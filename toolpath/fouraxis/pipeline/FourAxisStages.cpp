/*
 * Answers every call to the middle stage with an exception, so the empty programPath meaning no
 * rest material never comes from here.
 */
#include "FourAxisStages.h"

#include "PipelineMessages.h"

#include <stdexcept>

namespace cpu_pathplan {

MiddleStageResult RunMiddleStage(const FourAxisMesh&, const SlicedContours&,
                                 const FinishStageSettings&, const MiddleStageSettings&,
                                 const PlanningFrame&, const std::filesystem::path&)
{
    throw std::runtime_error(messages::kMiddleStageMissing);
}

} // namespace cpu_pathplan
