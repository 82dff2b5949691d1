#include "workspace/devpanel/Toolpath4dJobCalls.h"

#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"

Toolpath4dJobCalls defaultToolpath4dJobCalls()
{
    Toolpath4dJobCalls calls;
    calls.StartGCodeJob = &path4d::StartGCodeJob;
    calls.GetGCodeJobStatus = &path4d::GetGCodeJobStatus;
    calls.ConsumeGeneratedToolpath = &path4d::ConsumeGeneratedToolpath;
    calls.GetGeneratedGCode = &path4d::GetGeneratedGCode;
    calls.ExportGeneratedGCode = &path4d::ExportGeneratedGCode;
    return calls;
}

Toolpath4dJobCalls& toolpath4dJobCalls()
{
    static Toolpath4dJobCalls calls = defaultToolpath4dJobCalls();
    return calls;
}
