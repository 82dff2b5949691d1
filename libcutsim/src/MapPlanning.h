#pragma once
// Before milling, the session data preparation finds which tools cut at
// which whole-degree angles and where the shank, stop collar and spindle
// may reach the stock, then builds one dexel map per tool, part and angle
// key: a batch per tool and part through OpenCL, or on the processor.
#include "cutsim/CNC.h"
#include "cutsim/CompressData.h"
#include "cutsim/ToolAssemblyProfile.h"
#include "cutsim/ToolMapsOpenCL.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>

namespace cutsim {

// Radial segments of every map the preparation builds.
constexpr int kPreparationRadialSegments = 24;

using ToolProfileMap = std::map<std::int32_t, ToolAssemblyProfile>;

// The OpenCL batch builder, with BuildDexelMapsOpenCL's arguments; tests
// put a recording one in its place.
using OpenClBatchBuilder = std::function<bool(
    const std::vector<float>&, const std::vector<float>&, int, float, const std::vector<float>&,
    std::vector<DexelMap>&, OpenCLBatchStats&, bool, const std::atomic<bool>*)>;

// Angle key to the angle at which a tool first cut in that key, per tool.
using CutAngleTable = std::map<std::int32_t, std::map<int, float>>;

struct CollisionCandidate
{
    float angle = 0.0f;
    float reach = 0.0f;
};
using CollisionCandidateTable =
    std::array<std::map<std::int32_t, std::map<int, CollisionCandidate>>, kCollisionKindCount>;

// The four map sets, cutter first, then shank, stop collar, spindle.
struct PreparedToolMaps
{
    ToolMapSet cutter;
    std::array<ToolMapSet, kCollisionKindCount> collision;
};

// "G1", "G2" or "G3" exactly.
bool IsCuttingMove(const CNCMove& move);

// Walks the moves once; false when a stop was requested. Throws
// std::out_of_range "tool number not found." for a collision-scanned move
// whose tool the program does not list.
bool ScanToolAngles(const CNC& cnc, bool tiltAxisMode, const ToolProfileMap& profiles,
                    const CompressVolume& stock, const std::atomic<bool>* stop, float cellSize,
                    CutAngleTable& cutAngles, CollisionCandidateTable& candidates);

// A shank reach in whole cells, at least one: the shank built for it is
// that many cells long.
std::int64_t ShankLengthCells(float reach, float cellSize);

// Scans and builds every map the program needs; false (with `maps` left
// empty) when a stop was requested. An empty `openCl` means the real batch.
bool PlanAndBuildToolMaps(const CNC& cnc, bool tiltAxisMode, const ToolProfileMap& profiles,
                          const CompressVolume& stock, const std::atomic<bool>* stop,
                          float cellSize, PreparedToolMaps& maps,
                          const OpenClBatchBuilder& openCl = {});

} // namespace cutsim
