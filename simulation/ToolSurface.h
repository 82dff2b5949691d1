#pragma once
// The drawn tool assembly above the cutter: shoulder and shank, collar and
// holder, each a surface of revolution in the tool frame (tip at the
// origin, axis +z), with the same dimensions the collision regions use.

#include "simulation/SurfaceMesh.h"

namespace tridexel {

struct ToolAssemblySurface
{
    SurfaceMesh shank;
    SurfaceMesh collar;
    SurfaceMesh holder;
};

} // namespace tridexel
