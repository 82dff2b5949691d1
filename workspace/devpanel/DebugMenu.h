#pragma once
// The panel's "Debug" menu: the selection's materials as wireframes, the
// ambient occlusion switch with its settings, primitive meshes added to
// the scene, and the toolpath dump ("ArcFitter"). Every item acts inside
// the frame.
#include "workspace/devpanel/DevMenu.h"

DevMenu debugMenu();
