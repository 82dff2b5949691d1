#pragma once
// Which ends of a research layer's segments follow one another: every
// admissible pair of candidate ends gets a cost (distance plus the turns of
// the mean and the posed tool directions), and pairs are taken from the
// cheapest while both ends are free. Ends on one contour must share a tool
// direction, ends on different contours look less than 90 degrees apart;
// the straight line between them stays off every atom and the two poses
// join without lifting. One body serves both stages.

#include "toolpath/fouraxis/contours/DirectionArc.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/research/PoseMoves.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace FourAxisResearch {

// One end of a segment: segment i owns ends 2i (its start) and 2i + 1.
struct ComponentEndpoint
{
    std::int32_t component = 0;
    std::int32_t contour = 0;
    std::int32_t atom = 0; // the segment's first atom for a start, its last for an end
    bool at_start = true;
    glm::vec2 point{0.0f};          // x, y of the end atom's contact point
    glm::vec2 normal{0.0f};         // unit when it has a length
    glm::vec2 mean_direction{0.0f}; // unit mean of `reachable`
    FourAxisContours::DirectionSet reachable;
    std::uint8_t link_kind = 0; // 1 when the shorter way between a pair's ends passes removed atoms
};

struct EndpointPairCandidate
{
    float cost = 0.0f;
    std::int32_t a = 0; // below b
    std::int32_t b = 0;
    std::uint8_t way_blocked = 0;
};

// What every pairing pass of one layer reads and writes. The pointers are
// the connector's, valid for the call.
struct EndpointMatching
{
    const FourAxisContours::LayerAtoms* layer = nullptr;
    // Per segment its forward poses; the cost reads a start's first pose and
    // an end's last one.
    const std::vector<std::vector<FourAxisContours::MdsPose>>* forward = nullptr;
    const ObstacleList* obstacles = nullptr; // every atom of the layer
    std::vector<ComponentEndpoint> endpoints;
    std::vector<std::vector<std::int32_t>> neighbours; // per endpoint, for the neighbour mode
    std::vector<std::int32_t> partner;                 // per endpoint, -1 while free
    std::vector<bool> matched;                         // per endpoint, over all passes
};

// Pairs free ends of `candidates`: only ends on one contour when
// sameContour, only ends on different contours otherwise; each candidate
// with its `neighbours` in neighbour mode, else every pair of the list
// (given in ascending order). Equal costs keep the order in which the pairs
// were met.
void MatchEndpoints(EndpointMatching& state, const std::vector<std::int32_t>& candidates,
                    bool sameContour, bool neighbourMode,
                    const FourAxisContours::MiddlePlanner& planner);

// |b - a| + 0.15 (the turn between the mean directions + the turn between
// the two end poses' angles), mm with 0.15 mm per radian.
float EndpointPairCost(const std::vector<std::vector<FourAxisContours::MdsPose>>& forward,
                       const ComponentEndpoint& a, const ComponentEndpoint& b);

// Whether the shorter way along one contour between two atoms passes an
// atom of a removed short segment (either way when both are equally long).
// False for ends on different contours or indices outside the layer.
bool ContourWayBlocked(const std::vector<std::vector<FourAxisContours::ContourAtom>>& contours,
                       std::int32_t contourA, std::int32_t atomA, std::int32_t contourB,
                       std::int32_t atomB);

// Whether the 2D segments p1-p2 and q1-q2 cross, touch or overlap
// (orientations within 1e-6 count as zero).
bool SegmentsCross2d(float p1x, float p1y, float p2x, float p2y, float q1x, float q1y, float q2x,
                     float q2y);

void MatchEndpoints(EndpointMatching& state, const std::vector<std::int32_t>& candidates,
                    bool sameContour, bool neighbourMode,
                    const FourAxisContours::FinishPlanner& planner);

} // namespace FourAxisResearch
