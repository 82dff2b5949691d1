// The regions round the rotary axis: sorted by angle, started after the
// largest angular gap, gathered into direction groups, and inside a group
// taken nearest entry first.

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/middle/MiddleCoordinate.h"
#include "toolpath/fouraxis/middle/Stage4ConnectorSteps.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Path4d {

namespace {

// fmod keeps the sign of its argument, so a negative remainder is lifted by a full turn: -pi/2
// becomes 3 pi/2.
double wrappedAngle(double a)
{
    a = std::fmod(a, Math::kTwoPi);
    return a < 0.0 ? a + Math::kTwoPi : a;
}

} // namespace

// Returns indices into regions and also writes each region's directionGroupId and the groupCount.
// Plans, directions and angles must be final beforehand, and no plan may be empty, since the first
// and last entries supply the entry and exit points.
std::vector<std::size_t> OrderStage4Regions(std::vector<Stage4Region>& regions,
                                            const std::vector<Stage4Pass>& passes,
                                            const Stage4ConnectionSettings& settings,
                                            std::size_t& groupCount)
{
    std::vector<std::size_t> sorted(regions.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
        if (regions[a].angle != regions[b].angle)
            return regions[a].angle < regions[b].angle;
        return regions[a].machiningRegionId < regions[b].machiningRegionId;
    });
    const std::size_t n = sorted.size();
    if (n > 1) {
        std::size_t widest = 0;
        double widestGap = -1.0;
        // Gap i follows sorted[i], and the last one wraps round to the first region. Angles of 10,
        // 20 and 200 degrees give gaps of 10, 180 and 170, so widest is 1 and the rotation yields
        // 200, 10, 20. Of equal gaps the first wins.
        for (std::size_t i = 0; i < n; ++i) {
            const double gap =
                i + 1 < n ? regions[sorted[i + 1]].angle - regions[sorted[i]].angle
                          : regions[sorted[0]].angle + Math::kTwoPi - regions[sorted[n - 1]].angle;
            if (gap > widestGap) {
                widestGap = gap;
                widest = i;
            }
        }
        // The modulo covers the case where the wrapping gap is the widest: the shift is then 0 and
        // the list stays as sorted.
        std::rotate(sorted.begin(), sorted.begin() + std::ptrdiff_t((widest + 1) % n),
                    sorted.end());
    }

    // Direction groups along the rotated list.
    const double tolerance = Math::radiansOf(settings.sameDirectionToleranceDeg);
    std::vector<std::vector<std::size_t>> groups;
    glm::dvec3 groupDirection(1.0, 0.0, 0.0);
    for (const std::size_t r : sorted) {
        if (!groups.empty()) {
            // The comparison is with the group's running direction, not its first member, so a
            // group can span more than the tolerance. With 10 degrees, angles 0, 8 and 13 form one
            // group: the first two average 4, and 13 is 9 away from that.
            double difference =
                std::fabs(wrappedAngle(std::atan2(groupDirection.y, groupDirection.x)) -
                          wrappedAngle(regions[r].angle));
            // Takes the shorter way round: 350 and 10 degrees differ by 340, which folds to 20.
            if (difference > Math::kPi)
                difference = Math::kTwoPi - difference;
            if (difference <= tolerance) {
                groups.back().push_back(r);
                // Normalised at every step, so the newest region weighs as much as all the earlier
                // ones together.
                groupDirection = Stage4PlanarUnit(groupDirection + regions[r].direction);
                continue;
            }
        }
        groups.push_back({r});
        groupDirection = regions[r].direction;
    }
    groupCount = groups.size();

    // Nearest entry first inside each group, from the exit of the region before.
    std::vector<std::size_t> order;
    // Carried across groups, so a group's first region is the one nearest to where the previous
    // group ended. The sequence of the groups themselves stays as the angles set it.
    glm::dvec3 exit(0.0);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<std::size_t> left = groups[g];
        while (!left.empty()) {
            std::size_t pick = 0;
            // There is no exit to measure from yet, so the first group starts with its lowest
            // region id.
            if (order.empty()) {
                for (std::size_t i = 1; i < left.size(); ++i)
                    if (regions[left[i]].machiningRegionId < regions[left[pick]].machiningRegionId)
                        pick = i;
            } else {
                double best = 0.0;
                for (std::size_t i = 0; i < left.size(); ++i) {
                    const Stage4PlanEntry& first = regions[left[i]].plan.front();
                    const double d =
                        glm::length(Stage4EndsOf(passes[first.pass], first.reversed).entry - exit);
                    // i == 0 seeds best; the strict comparison keeps the earlier region on a tie.
                    if (i == 0 || d < best) {
                        best = d;
                        pick = i;
                    }
                }
            }
            Stage4Region& region = regions[left[pick]];
            region.directionGroupId = std::int32_t(g);
            const Stage4PlanEntry& last = region.plan.back();
            // Depends on the direction in which the last pass is run, hence the need for a
            // finished plan.
            exit = Stage4EndsOf(passes[last.pass], last.reversed).exit;
            order.push_back(left[pick]);
            left.erase(left.begin() + std::ptrdiff_t(pick));
        }
    }
    return order;
}

} // namespace Path4d
