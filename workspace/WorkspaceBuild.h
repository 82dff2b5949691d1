#pragma once
// Building and tearing down the 3D workspace, in the order its parts depend
// on each other, and the two hub connections it makes.

#include "simulation/preview/DexelVisualizer.h"

class Application;

void buildWorkspace(Application& app, cutsim::PreviewBackend backend);
// Signal 4 applies a selection request; signal 8 shows a sprite.
void bindWorkspaceSignals(Application& app);
void tearDownWorkspace(Application& app);
