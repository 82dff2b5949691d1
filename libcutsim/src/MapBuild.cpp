/*
 * Turns the angles found by ScanToolAngles into dexel maps for the cutter, shank, stop collar and
 * spindle. PlanAndBuildToolMaps scans first, then the part builders choose a profile and an angle
 * list per tool and hand both to buildAngleList, which tries one OpenCL batch and falls back to
 * the processor. A stop request travels out of the nested loops as MapStageStopped and is caught
 * in PlanAndBuildToolMaps. The maps gather in a local set that is moved to the caller at the very
 * end, so a stopped build hands over nothing partial.
 */
#include "libcutsim/src/AngleKey.h"
#include "libcutsim/src/AssemblyParts.h"
#include "libcutsim/src/MapPlanning.h"
#include "libcutsim/src/OpenClContextGuard.h"
#include "libcutsim/src/ToolMaps.h"

#include <algorithm>
#include <cmath>

namespace cutsim {

namespace {

bool stopSeen(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load();
}

// Thrown inside the build loops to abandon the map stage at once.
struct MapStageStopped
{
};

void pollStop(const std::atomic<bool>* stop)
{
    if (stopSeen(stop))
        throw MapStageStopped();
}

// The map's z range over its segments when the builder left it unset, and
// the tool's copy of it (what the processor builder does itself).
Tool completeDeviceMap(DexelMap&& map)
{
    Tool tool;
    tool.map = std::move(map);
    settleToolZRange(tool);
    return tool;
}

// Builds one map on the processor for an axis.
using ProcessorBuild = std::function<Tool(const glm::vec3& axis)>;

// The settings shared by all part builders during one call. openCl is a reference, so the builder
// must outlive the context.
struct BuildContext
{
    bool tiltAxisMode;
    const std::atomic<bool>* stop;
    float cellSize;
    const OpenClBatchBuilder& openCl;
};

void fileMap(ToolAngleMap& maps, float angle, Tool&& tool)
{
    maps.emplace(angleKey(angle), std::move(tool));
}

// The maps of one part for a list of angles, filed by key (the first map of
// a key stays).
void buildAngleList(const BuildContext& ctx, const std::vector<float>& radii,
                    const std::vector<float>& heights, const std::vector<float>& angles,
                    const ProcessorBuild& onProcessor, ToolAngleMap& into)
{
    const auto processor = [&](bool tilt) {
        for (const float angle : angles) {
            pollStop(ctx.stop);
            fileMap(into, angle, onProcessor(ToolAxisDirection(angle, tilt)));
        }
    };
    // The batch call receives angles but no axis mode, so maps for the tilted axis are built on
    // the processor.
    if (ctx.tiltAxisMode) {
        processor(true);
        return;
    }
    std::vector<DexelMap> built;
    OpenCLBatchStats stats;
    const bool onDevice = ctx.openCl(radii, heights, kPreparationRadialSegments, ctx.cellSize,
                                     angles, built, stats, false, ctx.stop);
    // A stop that came during the batch ends the stage here, before its result is filed or taken
    // for a failure.
    pollStop(ctx.stop);
    // built[i] is paired with angles[i], so a batch of another size is dropped whole. Nothing has
    // been filed from it, and the processor then builds every angle.
    if (onDevice && built.size() == angles.size()) {
        for (std::size_t i = 0; i < angles.size(); ++i)
            fileMap(into, angles[i], completeDeviceMap(std::move(built[i])));
        return;
    }
    processor(false);
}

ProcessorBuild revolutionBuild(const std::vector<float>& radii, const std::vector<float>& heights,
                               float cellSize)
{
    // The radii and heights are captured by reference and must outlive the returned function; the
    // callers use it up within the same buildAngleList call.
    return [&radii, &heights, cellSize](const glm::vec3& axis) {
        Tool tool;
        BuildToolMap(tool, radii, heights, kPreparationRadialSegments, cellSize, axis);
        return tool;
    };
}

std::vector<float> candidateAngles(const std::map<int, CollisionCandidate>& entries)
{
    std::vector<float> angles;
    for (const auto& [key, entry] : entries)
        angles.push_back(entry.angle);
    return angles;
}

void buildCutterMaps(const BuildContext& ctx, const CNC& cnc, const CutAngleTable& cutAngles,
                     ToolMapSet& into)
{
    for (const CNCToolInfo& tool : cnc.tools) {
        pollStop(ctx.stop);
        OpenClContextGuard context(tool.number, "cutting_tool", 0.0f);
        const auto found = cutAngles.find(tool.number);
        if (found == cutAngles.end() || found->second.empty())
            continue;
        std::vector<float> angles;
        // On a four-axis program the key itself is the angle: key 90 is built at exactly 90.0,
        // whatever angle in that key was cut first.
        for (const auto& [key, angle] : found->second)
            angles.push_back(cnc.fourAxis ? static_cast<float>(key) : angle);
        buildAngleList(ctx, tool.profileRadii, tool.profileHeights, angles,
                       revolutionBuild(tool.profileRadii, tool.profileHeights, ctx.cellSize),
                       into[tool.number]);
    }
}

void buildShankMaps(const BuildContext& ctx, const CNC& cnc,
                    const std::map<std::int32_t, std::map<int, CollisionCandidate>>& shanks,
                    ToolMapSet& into)
{
    for (const CNCToolInfo& tool : cnc.tools) {
        pollStop(ctx.stop);
        const auto found = shanks.find(tool.number);
        if (tool.type == "laser" || !std::isfinite(tool.fluteLength) ||
            !(tool.fluteLength > 0.0f) || tool.profileRadii.empty() || found == shanks.end())
            continue;
        // Whole cells, so that angles of about the same reach share one
        // profile and one batch, and no shank is shorter than its reach.
        std::map<std::int64_t, std::map<int, CollisionCandidate>> groups;
        // Angles of one tool may fall into several groups, but each key lands in just one, and all
        // groups file into the same tool's entry.
        for (const auto& [key, entry] : found->second) {
            groups[ShankLengthCells(entry.reach, ctx.cellSize)].emplace(key, entry);
        }
        for (const auto& [k, entries] : groups) {
            const float length = static_cast<float>(k) * ctx.cellSize;
            OpenClContextGuard context(tool.number, "shank", length);
            std::vector<float> radii, heights;
            BuildShankProfile(tool, radii, heights, length, 0.0f);
            // A profile needs at least two points and one height per radius; otherwise this length
            // is skipped and the other groups go on.
            if (radii.size() < 2 || radii.size() != heights.size())
                continue;
            const float cellSize = ctx.cellSize;
            // Takes the same length and cell size as the profile given to the device, so both ways
            // build the same shank. The tool is held by reference and lives in cnc.
            const ProcessorBuild shank = [&tool, length, cellSize](const glm::vec3& axis) {
                return BuildShankTool(tool, kPreparationRadialSegments, length, 0.0f, cellSize,
                                      axis);
            };
            buildAngleList(ctx, radii, heights, candidateAngles(entries), shank, into[tool.number]);
        }
    }
}

void buildProfiledPartMaps(const BuildContext& ctx, CollisionKind kind,
                           const std::map<std::int32_t, std::map<int, CollisionCandidate>>& table,
                           const ToolProfileMap& profiles, ToolMapSet& into)
{
    const char* part = kind == CollisionKind::StopCollar ? "stop_collar" : "spindle";
    // Runs over the candidates rather than the program's tools, so a tool whose part never came
    // near the stock costs nothing here.
    for (const auto& [number, entries] : table) {
        OpenClContextGuard context(number, part, 0.0f);
        pollStop(ctx.stop);
        const auto profile = profiles.find(number);
        if (profile == profiles.end())
            continue;
        std::vector<float> radii, heights;
        AssemblyProfileToRevolution(GetAssemblyCollisionProfile(profile->second, kind), radii,
                                    heights);
        if (radii.size() < 2 || radii.size() != heights.size())
            continue;
        buildAngleList(ctx, radii, heights, candidateAngles(entries),
                       revolutionBuild(radii, heights, ctx.cellSize), into[number]);
    }
}

// A tool whose every angle was filed elsewhere leaves no empty entry.
void dropEmpty(ToolMapSet& set)
{
    // erase returns the following iterator, because the erased one can no longer be advanced.
    for (auto it = set.begin(); it != set.end();)
        it = it->second.empty() ? set.erase(it) : std::next(it);
}

} // namespace

std::int64_t ShankLengthCells(float reach, float cellSize)
{
    // Rounded up, then held to at least one cell. With 0.5 mm cells, reaches of 10.2 and 10.4 give
    // 20.4 and 20.8, both 21 cells, so they share a shank 10.5 long; a reach of 0 gives 1 cell.
    const float cells = std::ceil(reach / cellSize);
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(cells));
}

bool PlanAndBuildToolMaps(const CNC& cnc, bool tiltAxisMode, const ToolProfileMap& profiles,
                          const CompressVolume& stock, const std::atomic<bool>* stop,
                          float cellSize, PreparedToolMaps& maps, const OpenClBatchBuilder& openCl)
{
    // Cleared before the scan, so that a false return or an exception leaves no maps of an earlier
    // program behind.
    maps = PreparedToolMaps();
    CutAngleTable cutAngles;
    CollisionCandidateTable candidates;
    if (!ScanToolAngles(cnc, tiltAxisMode, profiles, stock, stop, cellSize, cutAngles, candidates))
        return false;
    // Kept as a named local because the context only refers to it.
    const OpenClBatchBuilder device = openCl ? openCl : OpenClBatchBuilder(BuildDexelMapsOpenCL);
    const BuildContext ctx{tiltAxisMode, stop, cellSize, device};
    PreparedToolMaps built;
    try {
        buildCutterMaps(ctx, cnc, cutAngles, built.cutter);
        // Shanks go apart from the other two parts because their length comes from each
        // candidate's reach, while the collar and spindle have fixed profiles.
        buildShankMaps(ctx, cnc, candidates[static_cast<int>(CollisionKind::Shank)],
                       built.collision[static_cast<int>(CollisionKind::Shank)]);
        for (const CollisionKind kind : {CollisionKind::StopCollar, CollisionKind::Spindle})
            buildProfiledPartMaps(ctx, kind, candidates[static_cast<int>(kind)], profiles,
                                  built.collision[static_cast<int>(kind)]);
    } catch (const MapStageStopped&) {
        return false;
    }
    dropEmpty(built.cutter);
    for (ToolMapSet& set : built.collision)
        dropEmpty(set);
    maps = std::move(built);
    return true;
}

} // namespace cutsim
