#pragma once
// The statistics and timing report of the finishing profile contraction,
// written line by line to the error stream through the report sink.

#include "toolpath/fouraxis/contours/ContractionCache.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"

#include <cstdint>
#include <vector>

namespace FourAxisContours {

struct ContractionReportInput
{
    bool reuse;
    const ContractionStats& stats;
    const ContractionCache& cache;
    const std::vector<LayerContractionResult>& layers;
    FourAxisContours::SteadyClock::time_point start;
    double prepareSeconds;
    std::uint64_t budgetBytes;
};

void ReportContraction(const ContractionReportInput& input);

} // namespace FourAxisContours
