#include "toolpath/gcode/ArcFitter.h"

#include "geometry/DouglasPeucker.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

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
    // Squared distances in single precision against the squared tolerance; a
    // NaN tolerance splits at every point that has a distance, as it always did.
    const double limit = tolerance * tolerance;
    const double epsilon = std::isnan(limit) ? -std::numeric_limits<double>::infinity() : limit;
    std::vector<bool> kept(points.size(), false);
    douglasPeuckerMark(points, 0, points.size() - 1, epsilon, square_distance_to_line, kept);
    std::vector<glm::vec3> out;
    for (std::size_t k = 0; k < points.size(); ++k)
        if (kept[k])
            out.push_back(points[k]);
    return out;
}

} // namespace Fitter
