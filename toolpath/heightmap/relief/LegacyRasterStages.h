#pragma once
// The older raster relief pipeline, shared by the relief and the rotary
// V-relief generators: per region the meshes' triangles and height map, the
// cutter footprint and the engine's raster entry over the map's box, stage
// after stage, with the progress of each region.
//
// The generators differ only in where the selection comes from and in their
// pass wrappers and previews, so each hands in its own engine, work lists,
// progress counter and callbacks; the pipeline keeps no state of its own.

#include "toolpath/engine/ContourParam.h"

#include <functional>
#include <vector>

class Mesh;
class Scene;
namespace fbvh {
class FBVH;
}

namespace LegacyRasterStages {

struct Host
{
    fbvh::FBVH& engine;
    Scene* scene;
    const std::vector<ContourParam>& further;
    // Work lists of the selected-vector branch, emptied and refilled there.
    std::vector<Mesh*>& solidMeshes;
    std::vector<Mesh*>& vectorMeshes;
    int& progress;
    // The generator's wrappers: one engine raster run over the map's box
    // with its preview and two progress steps.
    std::function<void(Mesh*, const ContourParam&, bool useFinishing)> parse;
    std::function<void(std::vector<Mesh*>, const ContourParam&, bool useFinishing)> parses;
    // One preview of the engine's last result path.
    std::function<void(const ContourParam&)> preview;
};

// Runs every region of `main.boundType` (0 each selected mesh, 1 the
// selection together, 2 each selected line mesh with a boundary) over
// `selected`; another bound type runs nothing. Leaves the engine's
// settings, footprint and height map as the last stage set them.
void run(const Host& host, const ContourParam& main, const std::vector<Mesh*>& selected);

} // namespace LegacyRasterStages
