#pragma once
// The panel's "Scene" menu: picking of every layer, test holding tabs, the
// typed move, rotate and scale of the selection, a test scene file saved,
// cleared and loaded again ("test.bin" in the working folder), 2D shapes at
// the origin or where the user clicks, colours, mirrored copies, and an
// exception thrown out of the frame, on the workspace the panel is drawn
// over; nothing without its scene.
#include "workspace/devpanel/DevMenu.h"

DevMenu sceneMenu();
