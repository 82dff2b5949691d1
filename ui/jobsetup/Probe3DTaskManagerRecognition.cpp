#include "ui/jobsetup/Probe3DTaskManager.h"

// Workpiece recognition is off in this build: the wizard never continues
// from a recognised point, so the position step always shows the
// preparation page and Back never leaves for recognition's page.

bool Probe3DTaskManager::__continuesFromRecognition() const
{
    return false;
}

bool Probe3DTaskManager::__startRecognitionMove(int /*probeTool*/)
{
    return false;
}

bool Probe3DTaskManager::__backFromRecognition()
{
    return false;
}
