#pragma once
// What the machining preview reads of the workspace and the open project,
// handed to it as callables so that it never reaches up.

#include "simulation/preview/PreviewContext.h"

cutsim::PreviewContext workspacePreviewContext();
