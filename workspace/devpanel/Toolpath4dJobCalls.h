#pragma once
// The four-axis job interface as the panel's four-axis window calls it:
// five callables, the job interface's own by default and again whenever the
// panel is installed; tests install a scripted job instead. Main thread
// only.
#include "toolpath/fouraxis/GCodeJob.h"

#include <functional>
#include <string>
#include <vector>

struct Toolpath4dJobCalls
{
    std::function<bool(const Path4d::GCodeJobConfig&)> StartGCodeJob;
    std::function<Path4d::GCodeJobStatus()> GetGCodeJobStatus;
    std::function<bool(std::vector<Path4d::ToolpathLine>&)> ConsumeGeneratedToolpath;
    std::function<bool(const std::string& header, const std::vector<int>& stages,
                       std::string& gcode, std::string& error)>
        GetGeneratedGCode;
    std::function<bool(const std::string& path, const std::string& header,
                       const std::vector<int>& stages, std::string& error)>
        ExportGeneratedGCode;
};

// The job interface's own functions.
Toolpath4dJobCalls defaultToolpath4dJobCalls();
// The calls in use.
Toolpath4dJobCalls& toolpath4dJobCalls();
