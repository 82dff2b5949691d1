#pragma once
// A finished four-axis job's display lines into the scene and the project:
// per stage with lines, a fresh toolpath mesh and a four-axis operation of
// the current coordinate system, found again by its stage id so that later
// imports update the same three operations. Main thread only, from an
// action the panel queued.
#include "workspace/devpanel/Toolpath4dWindowState.h"

#include "toolpath/fouraxis/GCodeJob.h"

#include <vector>

class Application;
class Tool;

// The stage's cutter as the job ran it; the caller owns it.
Tool* makeToolpath4dTool(int stage, const Toolpath4dToolInputs& inputs);

// Into the scene of `app`; lines whose stage number (their tool number) is
// not 1 to 3 are skipped.
void importToolpath4dLines(Application& app, std::vector<Path4d::ToolpathLine> lines);
