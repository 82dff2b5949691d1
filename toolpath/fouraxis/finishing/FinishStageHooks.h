#pragma once
// A seam for tests of the finishing stage: a function that sees the
// connected layers right before the export, so that a test can push a path
// into the workpiece and watch the export refuse it. The program installs
// none.

#include "toolpath/fouraxis/contours/MdsLayerSet.h"

#include <functional>

namespace FourAxisFinishing {

using FinishExportHook = std::function<void(FourAxisContours::MdsLayerSet& connected)>;

// Installs hook (an empty one removes it) and returns the one it replaces.
FinishExportHook SetFinishExportHook(FinishExportHook hook);

// Calls the installed hook, if any, on connected.
void RunFinishExportHook(FourAxisContours::MdsLayerSet& connected);

} // namespace FourAxisFinishing
