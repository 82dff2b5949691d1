#pragma once

#include "machine/protocol/CNCStatus.h"
#include "machine/protocol/StatusReportText.h"

#include <optional>

// What applying one status report asks of the manager beyond the record.
struct StatusReportEffects
{
    bool toolChanged = false; // the "T" field named another tool
    int32_t oldTool = -1;
    int32_t newTool = -1;
    bool spindleOverheated = false;
    std::optional<double> newUnitScale; // from a "C" field, for later reports
};

// Applies a parsed status report to a working copy of the current record
// (which it starts as). Positions are scaled by unitScale, the factor in
// force before this report.
StatusReportEffects applyStatusReport(const StatusReportText& report, CNCStatus& working,
                                      double unitScale);
