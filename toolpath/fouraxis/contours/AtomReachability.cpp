/*
 * Works out, for each atom of a layer, which tool directions leave the cutter clear of the other
 * atoms. Each ComputeAtomReachability overload picks its stage's direction table and ball shift,
 * then hands both to the shared reachability template. That builds one atom tree for the layer,
 * fills a set of flags per atom, one flag per direction, and has DirectionArcsFromFlags turn them
 * into arcs. Normals, contact points and tool points must be set beforehand, since arcs are the
 * only atom field written here.
 */
#include "toolpath/fouraxis/contours/AtomReachability.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/AtomClearance.h"
#include "toolpath/fouraxis/contours/AtomTree.h"
#include "toolpath/fouraxis/contours/DirectionTable.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisContours {

namespace {

// Running lengths along the closed list, with one entry more than there are atoms: i % n brings
// the last step back to atom 0. Four atoms on a unit square give 0, 1, 2, 3, 4. An empty list
// gives the single entry 0.
std::vector<float> toolPointArcLengths(const std::vector<ContourAtom>& atoms)
{
    const std::size_t n = atoms.size();
    std::vector<float> c(n + 1, 0.0f);
    for (std::size_t i = 1; i <= n; ++i)
        c[i] = c[i - 1] + glm::length(atoms[i % n].toolPoint - atoms[i - 1].toolPoint);
    return c;
}

template <typename StagePlanner, typename Clear>
void reachability(LayerAtoms& layer, const StagePlanner& planner, const DirectionTable& table,
                  float ballShift, Clear clear)
{
    AtomTree tree;
    BuildAtomTree(tree, layer);
    const auto& p = planner.Parameters();
    // The wider of shank and tip sets the probe's growth: shank 3, tip 1 and allowance 0.05 give
    // 2.95. The floor at 0 keeps a large allowance from turning the box inside out.
    const float extra = std::max(
        std::max(p.tool_shank_radius_mm, p.tool_tip_radius_mm) - p.collision_allowance_mm, 0.0f);
    // An atom one spacing further along the list falls inside this length. With spacing 0.5 and
    // tip radius 1 the tip term wins, giving 2.2.
    const float neighbourhood = std::max(1.1f * p.atomic_spacing_mm, 2.2f * p.tool_tip_radius_mm);

    for (std::size_t c = 0; c < layer.contours.size(); ++c) {
        std::vector<ContourAtom>& atoms = layer.contours[c];
        const std::vector<float> arcLengths = toolPointArcLengths(atoms);
        for (std::size_t j = 0; j < atoms.size(); ++j) {
            ContourAtom& atom = atoms[j];
            DirectionFlags flags{};
            BasicAtomClearanceQuery<StagePlanner> q;
            q.contour = c;
            q.arcLengths = &arcLengths;
            q.atom = j;
            q.neighbourhood = neighbourhood;
            q.planner = &planner;
            q.pose.layer = layer.layer;
            q.pose.contactPoint = atom.contactPoint;
            for (int i = 0; i < kToolDirectionCount; ++i) {
                const ToolDirection& d = table[std::size_t(i)];
                // A skipped direction keeps its false flag and so counts as unreachable. A zero
                // normal is skipped here too, before it could reach the normalize calls below.
                if (glm::dot(atom.normal, d.direction) <= 1e-4f)
                    continue;
                glm::vec3 origin = atom.toolPoint;
                // The start moves out along the normal and back along the tool, so it stays put
                // when the two agree. With shift 2, normal (1,0,0) and direction (0,1,0) it moves
                // by (2,-2,0).
                if (ballShift != 0.0f)
                    origin +=
                        ballShift * (glm::normalize(atom.normal) - glm::normalize(d.direction));
                q.pose.toolPoint = origin;
                q.pose.toolDirection = d.direction;
                q.pose.angle = d.angle;
                q.pose.unwrappedAngle = d.angle;
                q.boxMin = glm::min(origin, origin + d.reach) - extra;
                q.boxMax = glm::max(origin, origin + d.reach) + extra;
                flags[std::size_t(i)] =
                    tree.root < 0 || clear(tree, tree.root, q.boxMin, q.boxMax, origin, d.reach,
                                           glm::dot(d.reach, d.reach), extra, q);
            }
            // The tree holds pointers to these atoms. Writing arcs moves no atom and leaves the
            // end points behind its boxes alone, so the tree stays valid for the atoms still to
            // come.
            atom.arcs = DirectionArcsFromFlags(flags);
        }
    }
}

} // namespace

std::vector<DirectionArc> DirectionArcsFromFlags(const DirectionFlags& flags)
{
    constexpr float kStep = 0.08726647f, kHalfStep = 0.043633234f, kTurn = Math::kTwoPiF;
    const auto falseAt = std::find(flags.begin(), flags.end(), false);
    if (falseAt == flags.end()) {
        DirectionArc all;
        for (int i = 0; i < kToolDirectionCount; ++i)
            all.directions.Set(i);
        all.start = 0.0f;
        all.width = kTurn;
        return {all};
    }
    // Starting just after a false flag keeps a run across direction 0 in one piece. With only 70,
    // 71, 0 and 1 set, a is 2 and the walk meets 70 first, giving one arc from 347.5 degrees, 20
    // degrees wide. The last step, k = 72, returns to a itself, which ends any open run.
    const int a = int(falseAt - flags.begin());
    std::vector<DirectionArc> arcs;
    int k = 1;
    while (k <= kToolDirectionCount) {
        const int p = (a + k) % kToolDirectionCount;
        if (!flags[std::size_t(p)]) {
            ++k;
            continue;
        }
        DirectionArc arc;
        int length = 0;
        while (k <= kToolDirectionCount && flags[std::size_t((a + k) % kToolDirectionCount)]) {
            arc.directions.Set((a + k) % kToolDirectionCount);
            ++length;
            ++k;
        }
        // An arc begins half a step before its first direction, so a run from direction 0 starts
        // at -2.5 degrees and is wrapped to 357.5.
        float start = std::fmod(float(p) * kStep - kHalfStep, kTurn);
        if (start < 0.0f)
            start += kTurn;
        arc.start = start;
        arc.width = float(length) * kStep;
        arcs.push_back(arc);
    }
    return arcs;
}

void ComputeAtomReachability(LayerAtoms& layer, const MiddlePlanner& planner)
{
    const DirectionTable& table = MiddleDirectionTable(planner.Parameters().reach_length_mm);
    // ToolClearOfAtomTree is overloaded, so its bare name cannot be deduced as the Clear argument;
    // the lambda's query type selects the overload.
    reachability(layer, planner, table, 0.0f,
                 [](const AtomTree& tree, std::int32_t node, const glm::vec3& lo,
                    const glm::vec3& hi, const glm::vec3& o, const glm::vec3& v, float w, float e,
                    const MiddleAtomClearanceQuery& q) {
                     return ToolClearOfAtomTree(tree, node, lo, hi, o, v, w, e, q);
                 });
}

void ComputeAtomReachability(FourAxisContours::LayerAtoms& layer, const FinishPlanner& planner)
{
    const PlannerParameters& p = planner.Parameters();
    const FourAxisContours::DirectionTable& table =
        FourAxisContours::FinishDirectionTable(p.reach_length_mm);
    const float shift = p.cutting_tool.kind == 2 && p.cutting_tool.variant == 1
                            ? float(p.cutting_tool.tipDiameter / 2.0)
                            : 0.0f;
    reachability(layer, planner, table, shift,
                 [](const FourAxisContours::AtomTree& tree, std::int32_t node, const glm::vec3& lo,
                    const glm::vec3& hi, const glm::vec3& o, const glm::vec3& v, float w, float e,
                    const FinishAtomClearanceQuery& q) {
                     return ToolClearOfAtomTree(tree, node, lo, hi, o, v, w, e, q);
                 });
}

} // namespace FourAxisContours
