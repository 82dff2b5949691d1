#include "workspace/devpanel/Toolpath4dJobCalls.h"

#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"

Toolpath4dJobCalls defaultToolpath4dJobCalls()
{
    Toolpath4dJobCalls calls;
    calls.StartGCodeJob = &Path4d::StartGCodeJob;
    calls.GetGCodeJobStatus = &Path4d::GetGCodeJobStatus;
    calls.ConsumeGeneratedToolpath = &Path4d::ConsumeGeneratedToolpath;
    calls.GetGeneratedGCode = &Path4d::GetGeneratedGCode;
    calls.ExportGeneratedGCode = &Path4d::ExportGeneratedGCode;
    return calls;
}

Toolpath4dJobCalls& toolpath4dJobCalls()
{
    static Toolpath4dJobCalls calls = defaultToolpath4dJobCalls();
    return calls;
}
