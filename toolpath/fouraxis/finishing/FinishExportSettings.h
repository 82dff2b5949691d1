#pragma once
// The finishing export's settings, filled by the finishing stage right before
// the export. The machine-move checks read the fields below.

#include "ToolCollisionMesh.h"

#include <memory>

namespace cpu_pathplan {

struct FinishExportSettings
{
    // FAST validation: sampled checks of every 32nd and every flagged block,
    // single-subdivision merge proofs. FULL proves every block continuously.
    bool fastValidation = false;
    std::shared_ptr<ToolCollision::Mesh> collisionMesh; // may be empty
    bool g1Simplification = false;
    float g1ChordTolerance = 0.004f; // mm
};

} // namespace cpu_pathplan
