#pragma once
// The ray-casting and height-map tests at the end of the panel's "Image"
// menu: the knife height-map helper, the processor and OpenCL ray queries
// of the triangle hierarchy, and the height-map engine, each built afresh
// on the selection, run once with fixed constants and dropped. Queued.
#include "workspace/devpanel/DevMenu.h"

#include <vector>

std::vector<DevMenuItem> bvhTestItems();
