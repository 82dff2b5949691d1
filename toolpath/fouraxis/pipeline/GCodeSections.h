#pragma once
// The stage programs the combination joins, and the safety every tool
// handoff between them is checked against.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace FourAxisPipeline {

struct GCodeTextSection
{
    std::string name; // "ROUGHING", "REST_MILLING", "FINISHING"
    std::string text; // line-feed separated stage program
    std::int32_t toolNumber = 1;
};

// X, Y, Z, A in program coordinates (mm, degrees).
using MachineAxes = std::array<double, 4>;

struct GCodeSafety
{
    // Program Z at or above which a move of every stage tool is clear of the
    // part; each tool's own height (ToolSafeHeight) is what a handoff uses.
    double safeHeight = 0.0;
    std::function<bool(int toolNumber, const MachineAxes& from, const MachineAxes& to)>
        transitionCheck;
    // What the pipeline's check is built from (BindTransitionCheck), kept as
    // data so that a recombination can renumber the tools and bind again.
    std::shared_ptr<const ToolCollision::Mesh> mesh;
    std::array<ToolGeometry, 3> tools{}; // roughing, middle, finishing
    std::array<std::int32_t, 3> toolNumbers{{1, 1, 3}};
};

// The program Z at or above which the first stage tool with that number is
// clear of the part: its widest radius over the model's outer radius, plus
// a millimetre. safeHeight without a model or for a number no stage has.
// A stored stage may have been cut by a wider tool than the last job's, so
// no section borrows another tool's height.
double ToolSafeHeight(const GCodeSafety& safety, int toolNumber);

// The same for a tool over a model: what the pipeline's safeHeight is made
// of, over all its stage tools.
double ToolSafeHeight(const ToolCollision::Mesh& mesh, const ToolGeometry& tool);

// Sets transitionCheck from the safety's data: clear when both ends are at
// or above the tool's own safe height; otherwise the first stage tool with
// that number swept from one end to the other (1024 samples), never clear
// for a number no stage has or without a model.
void BindTransitionCheck(GCodeSafety& safety);

} // namespace FourAxisPipeline
