#include "toolpath/gcode/ArcFitter.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Fitter {

namespace {

bool isArcPiece(const PathFittingData& piece)
{
    return piece.type == EMovePathType::ClockwiseArc ||
           piece.type == EMovePathType::CounterClockwiseArc;
}

bool isPlanarArc(const PathFittingData& piece)
{
    return piece.start_point.z == piece.end_point.z;
}

// Same direction, centres and radii within 1 % of the first radius.
bool sameCircle(const PathFittingData& first, const PathFittingData& second)
{
    const double bound = 0.01 * first.radius;
    return first.type == second.type &&
           static_cast<double>(glm::distance(first.center, second.center)) <= bound &&
           std::fabs(first.radius - second.radius) <= bound;
}

// Ends `merged` where `lastAbsorbed` ends, on the circle through the merged
// start and the last arc. A closed result keeps the first arc's circle, and
// so does a merged arc whose three points give no circle.
void finishMerged(PathFittingData& merged, const PathFittingData* lastAbsorbed)
{
    if (lastAbsorbed == nullptr)
        return;
    merged.end_point = lastAbsorbed->end_point;
    merged.end_index = lastAbsorbed->end_index;
    if (merged.start_point == merged.end_point && merged.end_index != merged.start_index)
        return;
    glm::vec3 centre(0.0f);
    double radius = 0.0;
    EMovePathType unused = EMovePathType::None;
    ArcFitter::circle_by_3points(merged.start_point, lastAbsorbed->start_point,
                                 lastAbsorbed->end_point, centre, radius, unused);
    if (radius == 0.0)
        return;
    merged.center = centre;
    merged.radius = radius;
}

} // namespace

Pieces do_arc_simplify(const Pieces& pieces)
{
    if (pieces.empty())
        return {};
    Pieces out{pieces.front()};
    std::size_t i = 1;
    while (i < pieces.size()) {
        const PathFittingData& before = pieces[i - 1];
        const PathFittingData& piece = pieces[i];
        if (!(isArcPiece(before) && isArcPiece(piece) && isPlanarArc(before) &&
              isPlanarArc(piece))) {
            out.push_back(piece);
            ++i;
            continue;
        }
        const PathFittingData* lastAbsorbed = nullptr;
        std::size_t k = i;
        for (; k < pieces.size() && isArcPiece(pieces[k - 1]) && isArcPiece(pieces[k]); ++k) {
            if (sameCircle(pieces[k - 1], pieces[k])) {
                lastAbsorbed = &pieces[k];
            } else {
                finishMerged(out.back(), lastAbsorbed);
                out.push_back(pieces[k]);
                lastAbsorbed = nullptr;
            }
        }
        finishMerged(out.back(), lastAbsorbed);
        i = k;
    }
    return out;
}

std::vector<glm::vec3> douglas_peucker_simplify(const std::vector<glm::vec3>& points,
                                                double tolerance)
{
    if (points.size() < 2)
        return {};
    std::vector<glm::vec3> out{points.front()};
    std::vector<std::size_t> stack{points.size() - 1};
    std::size_t anchor = 0;
    const double limit = tolerance * tolerance;
    while (!stack.empty()) {
        const std::size_t top = stack.back();
        float farthest = -1.0f;
        std::size_t farthestIndex = top;
        for (std::size_t i = anchor + 1; i < top; ++i) {
            const float d = square_distance_to_line(points[i], points[anchor], points[top]);
            if (d > farthest) {
                farthest = d;
                farthestIndex = i;
            }
        }
        if (farthestIndex == top || static_cast<double>(farthest) <= limit) {
            out.push_back(points[top]);
            stack.pop_back();
            anchor = top;
        } else {
            stack.push_back(farthestIndex);
        }
    }
    return out;
}

} // namespace Fitter
