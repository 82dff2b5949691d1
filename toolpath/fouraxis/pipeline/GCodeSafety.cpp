#include "GCodeSections.h"

#include <algorithm>

namespace cpu_pathplan {

void BindTransitionCheck(GCodeSafety& safety)
{
    const std::shared_ptr<const ToolCollision::Mesh> mesh = safety.mesh;
    const std::array<ToolGeometry, 3> tools = safety.tools;
    const std::array<std::int32_t, 3> numbers = safety.toolNumbers;
    const double height = safety.safeHeight;
    safety.transitionCheck = [mesh, tools, numbers, height](int toolNumber, const MachineAxes& from,
                                                            const MachineAxes& to) {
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

} // namespace cpu_pathplan
