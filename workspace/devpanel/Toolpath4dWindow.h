#pragma once
// The developer panel's four-axis window: cutters for the three stages, a
// job started on the selected models, its status read once a frame, the
// job's lines imported, the visible stages' program exported or handed to
// the tri-dexel window. Everything that changes the scene or starts work is
// queued on the panel. Main thread only.
#include "workspace/devpanel/Toolpath4dWindowState.h"

#include "toolpath/fouraxis/GCodeJob.h"

#include <vector>

class Application;

// Per frame, after the panel's bar; nothing is polled while it is closed.
// The window works on the models and the scene of `app`.
void displayToolpath4dWindow(Application& app);

// Diameters positive, the rough cutter not smaller than the middle one and,
// for a tapered finish cutter, an angle inside (0, 180) and a tip not wider
// than the shank. A NaN fails.
bool toolpath4dInputsValid(const Toolpath4dToolInputs& inputs);

// The stage numbers (1 to 3) whose check box is on, whose mesh the scene
// still holds and for which the last job left a program.
std::vector<int> visibleToolpath4dStages(Application& app, const Path4d::GCodeJobStatus& status);

// The job for `mode` (0 rough, 1 middle, 2 finish, 3 all) on the selected
// models; the cutter inputs become the job's tools once it has started.
void generateToolpath4dGCode(Application& app, int mode);
// Schedules the save dialog outside the frame, then writes the stages'
// program.
void exportToolpath4dGCode(std::vector<int> stages);
// Loads the stages' program into the tri-dexel simulation and opens its
// window.
void startToolpath4dTridexel(Application& app, std::vector<int> stages, float cellSize);
