// The connected path: a first approach off the safety cylinder, every pass
// cut in its planned direction, feed links where a direct move is clear and
// retract connections elsewhere, and a final retract onto the cylinder.

#include "toolpath/fouraxis/middle/Stage4ConnectorSteps.h"
#include "toolpath/fouraxis/middle/Stage4Messages.h"
#include "toolpath/fouraxis/middle/Stage4SafetyCylinder.h"

#include <glm/geometric.hpp>

#include <stdexcept>

namespace Path4d {

// Walks the regions in the given order and each plan from front to back, appending for each pass
// the link from the previous exit and then its cuts. order indexes regions and entry.pass indexes
// passes. At least one pass must be planned, because the final retract reads the last one cut.
void AssembleStage4Path(const std::vector<Stage4Region>& regions,
                        const std::vector<std::size_t>& order,
                        const std::vector<Stage4Pass>& passes, const Stage4LayerOffsets& outermost,
                        const Stage4LayerOffsets& innermost, const Stage4CollisionContext& context,
                        const Stage4ConnectionSettings& settings, double radius,
                        Stage4ConnectionResult& result)
{
    const double toolLength = context.tool.overallLength;
    std::vector<Stage4ConnectedSegment>& out = result.segments;
    // Null until the first pass is cut, which selects the first approach below. It points into
    // passes, which this call does not change.
    const Stage4Pass* previous = nullptr;
    std::int32_t previousGroup = 0;
    glm::dvec3 exit(0.0), exitDirection(1.0, 0.0, 0.0);

    for (const std::size_t r : order) {
        const Stage4Region& region = regions[r];
        const std::int32_t group = region.directionGroupId;
        for (const Stage4PlanEntry& entry : region.plan) {
            const Stage4Pass& pass = passes[entry.pass];
            const Stage4PassEnds ends = Stage4EndsOf(pass, entry.reversed);
            // The link is booked under the pass being entered and takes that pass's entry
            // direction. It starts at exit, which still belongs to the pass before.
            const auto appendLink = [&](const char* motion) {
                AppendStage4Segment(out, pass.machiningRegionId, group, pass.sliceLayer,
                                    pass.passId, false, motion, exit, ends.entry,
                                    ends.entryDirection);
            };
            // Dereferences previous, so it may be called only in the branches that follow the null
            // test.
            const auto retract = [&] {
                Stage4CylinderLink link;
                link.previous = {previous->machiningRegionId, previous->sliceLayer,
                                 previous->passId};
                link.next = {pass.machiningRegionId, pass.sliceLayer, pass.passId};
                link.nextDirectionGroupId = group;
                link.exitPoint = exit;
                link.exitDirection = exitDirection;
                link.entryPoint = ends.entry;
                link.entryDirection = ends.entryDirection;
                ConnectStage4ViaSafetyCylinder(result, link, radius, toolLength, settings, context);
            };

            if (!previous) {
                const glm::dvec3 q = Stage4CylinderPoint(ends.entry, ends.entryDirection, radius);
                if (glm::length(q - ends.entry) > toolLength)
                    throw std::runtime_error(Stage4Messages::FirstApproachTooLong);
                // Fed like every way in onto a pass entry: it may cross
                // stock the roughing left (see ConnectStage4ViaSafetyCylinder).
                AppendStage4Segment(out, pass.machiningRegionId, group, pass.sliceLayer,
                                    pass.passId, false, "safe_approach", q, ends.entry,
                                    ends.entryDirection);
            } else if (previous->machiningRegionId != pass.machiningRegionId) {
                // A change of machining region goes over the cylinder without a direct link being
                // tried.
                retract();
            } else if (previous->sliceLayer == pass.sliceLayer) {
                // Neighbouring passes in one layer have to be different offsets of the same
                // polygon; other pairs stop the run instead of being joined.
                if (previous->polygonId != pass.polygonId ||
                    previous->offsetLevel == pass.offsetLevel)
                    throw std::runtime_error(Stage4Messages::RepeatedLayerPaths);
                // Counted before the distance test, so two passes whose ends already meet count as
                // a link although no segment is written.
                ++result.sameLayerLinks;
                if (glm::length(ends.entry - exit) > 1e-6) {
                    // The planner has already swept this link, so the flag is taken as it is and
                    // no second sweep is made.
                    if (entry.directLink) {
                        appendLink("zigzag_connect");
                    } else {
                        retract();
                        ++result.sameLayerRetracts;
                    }
                }
            } else {
                // The keys are region and layer, as PlanStage4Region stores them; at() throws for
                // a layer that was never planned.
                const auto before = std::make_pair(pass.machiningRegionId, previous->sliceLayer);
                const auto here = std::make_pair(pass.machiningRegionId, pass.sliceLayer);
                if (previous->offsetLevel != innermost.at(before) ||
                    pass.offsetLevel != outermost.at(here))
                    throw std::runtime_error(Stage4Messages::CrossLayerLink);
                ++result.layerLinks;
                // Only the next higher layer number counts as adjacent: 4 to 5 may be linked
                // directly, while 4 to 6 retracts even if directLink is set.
                const bool adjacent = pass.sliceLayer == previous->sliceLayer + 1;
                // Short-circuiting saves work: the sweep runs only for adjacent layers whose link
                // the planner did not already mark as direct.
                if (adjacent &&
                    (entry.directLink ||
                     Stage4DirectLinkClear(Stage4LinkPoseOf(exit, exitDirection),
                                           Stage4LinkPoseOf(ends.entry, ends.entryDirection),
                                           context, settings.sweepStep))) {
                    appendLink("direct_layer_connect");
                    ++result.directLayerLinks;
                } else {
                    retract();
                    ++result.layerRetracts;
                }
            }

            // A reversed pass needs both changes, segments from last to first and the ends of each
            // swapped: A-B, B-C is cut as C-B, B-A. The stored directions stay as they are.
            if (entry.reversed) {
                for (auto s = pass.segments.rbegin(); s != pass.segments.rend(); ++s)
                    AppendStage4Segment(out, pass.machiningRegionId, group, pass.sliceLayer,
                                        pass.passId, false, "cut", s->end, s->start, s->direction);
            } else {
                for (const Stage4PassSegment& s : pass.segments)
                    AppendStage4Segment(out, pass.machiningRegionId, group, pass.sliceLayer,
                                        pass.passId, false, "cut", s.start, s.end, s.direction);
            }
            // These move on only after the cuts, because the link lambdas read them by reference
            // and need the values of the pass before.
            previous = &pass;
            previousGroup = group;
            exit = ends.exit;
            exitDirection = ends.exitDirection;
        }
    }

    // exit now holds the end of the last pass cut, in the direction it was actually run.
    const glm::dvec3 q = Stage4CylinderPoint(exit, exitDirection, radius);
    if (glm::length(q - exit) > toolLength)
        throw std::runtime_error(Stage4Messages::FinalRetractTooLong);
    // The flag is true here and false for the segments appended above, which agrees with the
    // reader treating this motion name as rapid.
    AppendStage4Segment(out, previous->machiningRegionId, previousGroup, previous->sliceLayer,
                        previous->passId, true, "safe_final_retract", exit, q, exitDirection);
    ++result.totalRetracts;
}

} // namespace Path4d
