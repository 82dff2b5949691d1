/*
 * Walks the moves once, comparing each with the one before it, and notes per tool and angle key
 * where the cutter cuts and where the shank, stop collar or spindle may meet the stock. The two
 * tables are filled independently, so a move can enter both, one or neither. They are added to
 * without being cleared, and a stop leaves them partly filled, so their content counts only after
 * a true return.
 */
#include "libcutsim/src/AngleKey.h"
#include "libcutsim/src/AssemblyParts.h"
#include "libcutsim/src/MapPlanning.h"

#include <algorithm>
#include <stdexcept>

namespace cutsim {

namespace {

constexpr std::size_t kScanStopPoll = 1024;

bool stopRequested(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load();
}

} // namespace

bool IsCuttingMove(const CNCMove& move)
{
    return move.command == "G1" || move.command == "G2" || move.command == "G3";
}

bool ScanToolAngles(const CNC& cnc, bool tiltAxisMode, const ToolProfileMap& profiles,
                    const CompressVolume& stock, const std::atomic<bool>* stop, float cellSize,
                    CutAngleTable& cutAngles, CollisionCandidateTable& candidates)
{
    const auto& moves = cnc.moves;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // Index 0 is polled too, so a stop requested beforehand ends the scan at once.
        if (i % kScanStopPoll == 0 && stopRequested(stop))
            return false;
        const CNCMove& move = moves[i];
        // The first move has no predecessor to be swept from.
        if (i == 0 || move.toolNumber <= 0)
            continue;
        const CNCMove& prev = moves[i - 1];
        const float angle = NormalizeAngle(move.a);
        const int key = angleKey(move.a);
        const bool cutting = IsCuttingMove(move);

        // A change of tool, toolpath or rotary mode breaks the link to the previous point, so such
        // a move is not counted as a cut. emplace keeps the first angle of a key.
        if (cutting && (!move.laserMode || move.burns) && prev.toolNumber == move.toolNumber &&
            prev.toolpathNumber == move.toolpathNumber &&
            prev.rotaryToolpath == move.rotaryToolpath)
            cutAngles[move.toolNumber].emplace(key, angle);

        // Rapid moves cut nothing but can still drive a holder into the stock, so they are scanned
        // from here on.
        if (!(move.command == "G0" || cutting) || move.laserMode ||
            prev.toolNumber != move.toolNumber)
            continue;
        const auto index = cnc.toolIndex.find(move.toolNumber);
        if (index == cnc.toolIndex.end() || index->second >= cnc.tools.size())
            throw std::out_of_range("tool number not found.");
        const CNCToolInfo& tool = cnc.tools[index->second];
        const glm::vec3 axis = ToolAxisDirection(angle, tiltAxisMode);
        // A move of a rotary toolpath turns about its end point and is cut
        // there only; every other move is swept from the previous point,
        // as the sweep itself does.
        const glm::vec3 from = move.rotaryToolpath ? move.position : prev.position;
        const glm::vec3 to = move.position;
        const auto profile = profiles.find(move.toolNumber);

        float reach = 0.0f;
        if (ShankReach(tool, axis, from, to, stock, reach, cellSize)) {
            // The shank ends where the stop collar begins.
            if (profile != profiles.end() && isValidCollisionProfile(profile->second.stopCollar))
                reach = std::min(reach, profile->second.stopCollar.front().axial);
            // Up to the flute length it is the cutter that touches. With flutes of 20 and a collar
            // from 35, a reach of 50 is cut to 35 and recorded; a collar from 18 would leave 18
            // and no entry.
            if (reach > tool.fluteLength) {
                CollisionCandidate& entry =
                    candidates[static_cast<int>(CollisionKind::Shank)][move.toolNumber][key];
                // A new entry has reach 0 and takes this move's angle; later moves in the key only
                // raise the reach.
                if (!(entry.reach > 0.0f))
                    entry.angle = angle;
                entry.reach = std::max(entry.reach, reach);
            }
        }
        if (profile == profiles.end())
            continue;
        // Each touching move overwrites the entry, so the last angle stays. The reach is left at 0
        // because buildProfiledPartMaps reads only the angle.
        if (PartSweepTouchesStock(profile->second.stopCollar, axis, from, to, stock, cellSize))
            candidates[static_cast<int>(CollisionKind::StopCollar)][move.toolNumber][key] = {angle,
                                                                                             0.0f};
        if (PartSweepTouchesStock(profile->second.spindle, axis, from, to, stock, cellSize))
            candidates[static_cast<int>(CollisionKind::Spindle)][move.toolNumber][key] = {angle,
                                                                                          0.0f};
    }
    return true;
}

} // namespace cutsim
