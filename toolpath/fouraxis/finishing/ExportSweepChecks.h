#pragma once
// The finishing program's pre-check: every nominal block (the machine move
// from the previous target to its own) is proven against the workpiece in
// parallel before the program text is written; the writer proves again
// whatever is left unproven.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/finishing/FinishExportSettings.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace FourAxisFinishing {

enum ExportSweepVerdict : std::uint8_t {
    kNotProven = 0, // the writer proves the block again
    kProvenContinuous = 1,
    kProvenSampled = 2,
    kTakenFromSlice = 3 // FAST: not checked again
};

// What decides how each block is checked: per block, whether it must be
// proven by a continuous sweep and whether FAST validation must check it.
struct ExportSweepChecks
{
    const std::vector<std::uint8_t>& continuousCheck;
    const std::vector<std::uint8_t>& checkRequired;
    const FinishExportSettings& settings;
    const ToolGeometry& tool;
};

// The verdict on block i (block 0 is the move from target 0 to itself).
// Throws std::runtime_error when an end pose of the move collides, naming the
// block's layer, its index and both machine positions.
std::uint8_t CheckExportSweep(const std::vector<glm::dvec4>& targets,
                              const ExportSweepChecks& checks,
                              const std::vector<std::int32_t>& layerIndices, std::uint64_t i);

// Every block's verdict against the settings' validation model, checked in
// parallel (32 blocks per chunk), with a progress line to the error stream
// every 50000 blocks and at the last. Throws std::invalid_argument without a
// model or when the lists' lengths differ; rethrows the lowest failing
// block's exception.
std::vector<std::uint8_t> CheckExportSweeps(const std::vector<glm::dvec4>& targets,
                                            const ExportSweepChecks& checks,
                                            const std::vector<std::int32_t>& layerIndices);

} // namespace FourAxisFinishing
