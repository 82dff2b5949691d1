#pragma once
// The panel's "Camera" and "Axis" menus: camera views and frustum lines,
// user coordinate systems, the axis gizmo and sprites, the mouse point, and
// the height-field simulation laid out on the stock box. Every item is
// queued; the actions work on the workspace the panel is drawn over.

#include "workspace/devpanel/DevMenu.h"

DevMenu cameraMenu();
DevMenu axisMenu();
