#pragma once
// The detectors and the slicer that the developer probes of the path
// generator run. They live above the engine, so the developer panel installs
// them here as callables; an empty hook makes its probe do nothing.

#include "toolpath/engine/ContourParam.h"

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <vector>

class Mesh;

struct DevProbeHooks
{
    // Slice index to polylines, as the slice generator returns them.
    using SliceMap = std::map<int, std::vector<std::vector<glm::vec3>>>;
    using Meshes = std::vector<Mesh*>;

    // The single-slice and the full slice generator.
    std::function<SliceMap(const Meshes&, const ContourParam&, int)> sliceSingle;
    std::function<SliceMap(const Meshes&, const ContourParam&)> sliceAll;
    // The clearing-tool fit: mesh, first list, candidate diameters, outside.
    std::function<std::vector<float>(Mesh*, const std::vector<float>&, const std::vector<float>&,
                                     bool)>
        suitableClearTools;
    // Narrowest gap (meshes, outside flag).
    std::function<float(const Meshes&, bool)> narrowestGap;
    // Inner corner radii of 2D outlines (flag), of 3D meshes, and of
    // vertical faces (lower limit, flag).
    std::function<float(const Meshes&, bool)> roundCorner2D;
    std::function<float(const Meshes&)> roundCorner3D;
    std::function<float(const Meshes&, float, bool)> verticalRoundCorner;
    // The part and principal-plane analysis.
    std::function<bool(const Meshes&)> detectParts;
};
