/*
 * Decides whether a tool may travel between two machine positions without meeting the part. A
 * height test answers the simple case and a sweep against the mesh the rest. BindTransitionCheck
 * freezes the current data into a closure, so a safety whose tools, numbers or fallback height
 * change must be bound again.
 */
#include "toolpath/fouraxis/pipeline/GCodeSections.h"

#include <algorithm>

namespace FourAxisPipeline {

double ToolSafeHeight(const ToolCollision::Mesh& mesh, const ToolGeometry& tool)
{
    // Tip 3, shank 6 and a model radius of 20 give 3 + 20 + 1 = 24.
    return std::max(tool.tipDiameter, tool.shankDiameter) * 0.5 + mesh.maxRadius + 1.0;
}

double ToolSafeHeight(const GCodeSafety& safety, int toolNumber)
{
    if (safety.mesh)
        for (std::size_t k = 0; k < safety.toolNumbers.size(); ++k)
            if (safety.toolNumbers[k] == toolNumber)
                return ToolSafeHeight(*safety.mesh, safety.tools[k]);
    return safety.safeHeight;
}

void BindTransitionCheck(GCodeSafety& safety)
{
    // Local copies let the closure outlive this safety object or travel with a copy of it.
    const std::shared_ptr<const ToolCollision::Mesh> mesh = safety.mesh;
    const std::array<ToolGeometry, 3> tools = safety.tools;
    const std::array<std::int32_t, 3> numbers = safety.toolNumbers;
    std::array<double, 3> heights{};
    for (std::size_t k = 0; k < numbers.size(); ++k)
        heights[k] = ToolSafeHeight(safety, numbers[k]);
    const double fallback = safety.safeHeight;
    safety.transitionCheck = [mesh, tools, numbers, heights, fallback](
                                 int toolNumber, const MachineAxes& from, const MachineAxes& to) {
        double height = fallback;
        for (std::size_t k = 0; k < numbers.size(); ++k)
            if (numbers[k] == toolNumber) {
                height = heights[k];
                break;
            }
        // The lower end decides: with height 24, a move from Z 30 to Z 22 goes on to the sweep.
        if (height <= std::min(from[2], to[2]))
            return true;
        for (std::size_t k = 0; k < numbers.size(); ++k)
            if (numbers[k] == toolNumber)
                return mesh != nullptr &&
                       mesh->MachineSweepClear(tools[k], {from[0], from[1], from[2], from[3]},
                                               {to[0], to[1], to[2], to[3]}, 1024);
        return false;
    };
}

} // namespace FourAxisPipeline
