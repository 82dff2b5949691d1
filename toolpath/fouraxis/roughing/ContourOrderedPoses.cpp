/*
 * Reorders a circuit's cutting poses to follow the layer's outline. Each pose gets a sort key from
 * its nearest contour piece, and sorting the keys with their indices gives the new order. Every
 * pose is compared with every piece, so the time grows with the product of both counts.
 */
#include "toolpath/fouraxis/roughing/ContourOrderedPoses.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <tuple>

namespace CoarsePath4d {

namespace {

struct ContourPlace
{
    std::size_t Contour = 0;
    std::size_t Piece = 0;
    float Along = 0.0f;

    bool operator<(const ContourPlace& other) const
    {
        return std::tie(Contour, Piece, Along) < std::tie(other.Contour, other.Piece, other.Along);
    }
};

float planeDistanceSquared(const glm::vec3& a, const glm::vec3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Needs at least one piece in the layer, since the lookup after the search indexes
// unconditionally; the caller returns early otherwise. At equal distances the first piece scanned
// wins.
ContourPlace placeOf(const RoughingLayer& layer, const glm::vec3& position)
{
    ContourPlace place;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t c = 0; c < layer.Contours.size(); ++c)
        for (std::size_t k = 0; k < layer.Contours[c].size(); ++k) {
            const float d = planeDistanceSquared(layer.Contours[c][k].CentrePoint, position);
            if (d < best) {
                best = d;
                place.Contour = c;
                place.Piece = k;
            }
        }
    // Poses near one piece are ordered along it, so that they cannot zigzag.
    const AtomicSegment& piece = layer.Contours[place.Contour][place.Piece];
    // The projection is not divided by the piece's length, so it compares only within one piece,
    // which suffices because contour and piece are compared first. For a piece from (0,0) to (2,0)
    // with centre point (1,1), poses at (0.5,1) and (1.5,1) get -1 and 1.
    const float dx = piece.End.x - piece.Start.x, dy = piece.End.y - piece.Start.y;
    place.Along = (position.x - piece.CentrePoint.x) * dx + (position.y - piece.CentrePoint.y) * dy;
    return place;
}

} // namespace

std::vector<ToolPose> CutPosesInContourOrder(const RoughingLayer& layer,
                                             const std::vector<ToolPose>& circuit)
{
    std::vector<ToolPose> cuts;
    for (const ToolPose& pose : circuit)
        if (pose.Motion == PoseMotion::Cut)
            cuts.push_back(pose);
    bool anyPiece = false;
    for (const auto& contour : layer.Contours)
        anyPiece = anyPiece || !contour.empty();
    if (!anyPiece)
        return cuts;

    std::vector<std::pair<ContourPlace, std::size_t>> places;
    places.reserve(cuts.size());
    for (std::size_t i = 0; i < cuts.size(); ++i)
        places.emplace_back(placeOf(layer, cuts[i].ToolPosition), i);
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ToolPose> ordered;
    ordered.reserve(cuts.size());
    for (const auto& place : places)
        ordered.push_back(cuts[place.second]);
    return ordered;
}

} // namespace CoarsePath4d
