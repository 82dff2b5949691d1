#pragma once
// The panel's "VoxelSimulation" menu: starts the voxel stock prototype on
// the stock box, flips its tool display and playing flag, adds a sphere and
// blackens the background. Every item is queued, on the workspace the panel
// is drawn over.

#include "workspace/devpanel/DevMenu.h"

DevMenu voxelMenu();
