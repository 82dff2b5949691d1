#pragma once
// The finishing stage program "finish_toolpath.gcode": the route's poses as
// modal G0/G1 blocks in machine X, Y, Z, A. With a validation model every
// block is proven against the workpiece: all nominal blocks in parallel
// first, then, while writing, every block the pre-check left unproven is
// swept again and, where that fails, split in halves down to depth 16; a
// block that still fails ends the export. The whole text goes to the disk
// only when it is complete, so a failed export leaves no program behind.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/FinishLayerPose.h"
#include "toolpath/fouraxis/finishing/FinishExportSettings.h"
#include "toolpath/fouraxis/finishing/FinishProgramBlocks.h"
#include "toolpath/fouraxis/finishing/FinishProgramHeader.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace FourAxisFinishing {

// How the writer proves a block it has to check itself. The mesh gives the
// checks the program is proven with; tests give their own.
struct FinishBlockChecks
{
    // True when the cutter at the machine position touches the workpiece.
    std::function<bool(const glm::dvec4& target)> poseCollides;
    // True when the move is proven clear; sampled: FAST validation's
    // sampled sweep instead of the continuous one.
    std::function<bool(const glm::dvec4& from, const glm::dvec4& to, bool sampled)> moveClear;
};

FinishBlockChecks MeshBlockChecks(const ToolCollision::Mesh& mesh, const ToolGeometry& tool);

// What the pre-check hands the writer: the nominal blocks and one verdict
// per block (ExportSweepVerdict).
struct FinishProgramProof
{
    const FinishNominalBlocks& nominal;
    const std::vector<std::uint8_t>& verdicts;
    const FinishBlockChecks& checks;
};

struct FinishBlockTally
{
    std::uint64_t blocks = 0;      // G0/G1 lines written
    std::uint64_t refinements = 0; // blocks split in halves
    std::uint64_t verdicts = 0;    // pre-check verdicts consumed
};

// Appends the blocks of route to text (layer lines, G0/G1 lines, then M30).
// Without a proof nothing is checked. Throws std::runtime_error when a block
// disagrees with the nominal block it consumes, when verdicts are left over,
// and with the mesh-sweep message when a block fails and cannot be refined.
FinishBlockTally WriteFinishBlocks(std::string& text,
                                   const std::vector<ToolCollision::FinishLayerPose>& route,
                                   const std::vector<FinishBlockMove>& moves,
                                   const ToolGeometry& tool, float feedRate,
                                   const FinishExportSettings& settings,
                                   const FinishProgramProof* proof);

// Writes the whole program to path (its parent folders created) and returns
// the number of blocks. Validates against ProgramValidationMesh(settings)
// when there is one. Reports the FAST coverage, the validation summary and
// the timing line. Throws std::runtime_error "Cannot write the G-code: ..."
// before any work when the file cannot be created, and the writer's and the
// pre-check's errors; the target is then left as it was.
std::uint64_t WriteFinishProgram(const std::vector<ToolCollision::FinishLayerPose>& route,
                                 const std::filesystem::path& path, const ToolGeometry& tool,
                                 float feedRate, const FinishExportSettings& settings,
                                 const FinishProgramReport& report);

} // namespace FourAxisFinishing
