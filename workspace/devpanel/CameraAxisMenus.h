#pragma once
// The panel's "Camera" and "Axis" menus: camera views and frustum lines,
// user coordinate systems, the axis gizmo and sprites, the mouse point, and
// the height-field simulation laid out on the stock box. Every item is
// queued; the actions reach the workspace through Application::this_instance
// when they run and do nothing without one.

#include "workspace/devpanel/DevMenu.h"

DevMenu cameraMenu();
DevMenu axisMenu();
