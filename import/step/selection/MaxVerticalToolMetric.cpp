/*
 * Returns a default-built result whatever the selection and options, so found is always false.
 */
#include "MaxVerticalToolMetric.h"

namespace StepFaceSelection {

StepVerticalToolMetric
getMaxVerticalToolMetricFromFaceSelection(const StepFaceSelectionMap&,
                                          const StepVerticalFaceFilterOptions&)
{
    return StepVerticalToolMetric();
}

} // namespace StepFaceSelection
