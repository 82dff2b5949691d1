#pragma once
// The board's verdict on a copper isolation pocket: the program the pocket
// exports, read as the machine follows it, swept over the side's copper
// face, and every pair of copper items it leaves joined named with where
// (the program's X and Y), how wide their gap is and how wide the finest
// cutter cuts. Such a pocket does not isolate its copper: it is no
// success, whatever else holds.

#include "pcb/model/PCBEnums.h"
#include "pcb/services/toolpath/PCBCopperJoins.h"
#include "pcb/services/toolpath/PCBIsolationSweep.h"

#include <QString>

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Paths;
class ProjectInfo;
class Scene;

namespace PCBIsolationCheck {

// The finding on `path` with `job` its program in the side's frame, which
// `worldToFrame` takes the scene to. Empty when the path is no copper
// pocket of `side`, when nothing stays joined, and when the copper, the
// outline or the program cannot be read (the generation says why of
// those, nothing is claimed of a program not checked).
QString finding(Scene* scene, const ProjectInfo& project, PCBExecutionSide side, const Paths& path,
                const std::string& job, const glm::dmat4& worldToFrame);

// The sentence for `joins`, empty without any; `toolName` names a tool
// of the program by its number.
QString sentence(const pcbisolation::CopperJoins& joins,
                 const std::vector<pcbisolation::ToolCut>& tools,
                 const std::function<QString(std::int32_t)>& toolName);

} // namespace PCBIsolationCheck
