/*
 * Binds the job calls to the pipeline's functions and keeps the set in use in one shared object,
 * which callers replace by assigning through the returned reference.
 */
#include "workspace/devpanel/Toolpath4dJobCalls.h"

#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"

Toolpath4dJobCalls defaultToolpath4dJobCalls()
{
    Toolpath4dJobCalls calls;
    calls.StartGCodeJob = &FourAxisPipeline::StartGCodeJob;
    calls.GetGCodeJobStatus = &FourAxisPipeline::GetGCodeJobStatus;
    calls.ConsumeGeneratedToolpath = &FourAxisPipeline::ConsumeGeneratedToolpath;
    calls.GetGeneratedGCode = &FourAxisPipeline::GetGeneratedGCode;
    calls.ExportGeneratedGCode = &FourAxisPipeline::ExportGeneratedGCode;
    return calls;
}

Toolpath4dJobCalls& toolpath4dJobCalls()
{
    // Starts with the defaults, so the callables are filled even before the panel is installed.
    static Toolpath4dJobCalls calls = defaultToolpath4dJobCalls();
    return calls;
}
