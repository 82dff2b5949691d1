#pragma once
// The selection of the middle tool's slice data and its diagnostic files.

#include "toolpath/fouraxis/rest/ThreeSliceSelection.h"

#include <filesystem>

namespace Path4d {

class MiddleToolThreeSliceData
{
public:
    // Selects the slices that have a layer record and finishing poses, gives
    // every offset-loop pose the finishing path's direction at its nearest
    // point, checks the cutting offset poses (and, unless offsetsOnly, the
    // finishing cuts as level 0) against the slice with a capsule of
    // toolRadius and toolLength, turns unsafe offset poses to the first safe
    // direction half a degree at a time, and, unless offsetsOnly, bridges
    // finishing-path gaps of at most 1 mm. The mesh is not read. Throws
    // std::runtime_error "Middle-tool rotary planning has no populated
    // slices", "Missing slice for middle finishing bridge", "No middle-tool
    // finishing segment for offset pose in slice <n>". Writes one timing
    // line through the four-axis report sink (standard error).
    static ThreeSliceSelection Select(RoughingPlanningResult result,
                                      const FourAxisContours::TriangleMesh& mesh, float toolRadius,
                                      float toolLength, bool offsetsOnly);

    // The diagnostic CSV files: the offset poses of nonzero level, the
    // offset-safety records and the bridge-safety records. Each replaces the
    // file whole or leaves it as it was, and throws std::runtime_error
    // naming the path when it cannot be written.
    static void WriteRotaryOffsetCsv(const ThreeSliceSelection& selection,
                                     const std::filesystem::path& path);
    static void WriteOffsetSafetyCsv(const ThreeSliceSelection& selection,
                                     const std::filesystem::path& path);
    static void WriteBridgeSafetyCsv(const ThreeSliceSelection& selection,
                                     const std::filesystem::path& path);
};

} // namespace Path4d
