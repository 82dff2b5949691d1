#include "toolpath/gcode/ArcFitter.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

namespace Fitter {

namespace {

const glm::vec3 rapidColour(1.0f, 0.0f, 0.0f);

PathFittingData linePiece(std::vector<glm::vec3> points)
{
    PathFittingData piece;
    piece.type = EMovePathType::Line;
    piece.points = std::move(points);
    return piece;
}

// Extends the line piece at the end of the list, or starts one at `from`.
void continueLine(Pieces& result, const glm::vec3& from, const glm::vec3& to)
{
    if (!result.empty() && result.back().type == EMovePathType::Line)
        result.back().points.push_back(to);
    else
        result.push_back(linePiece({from, to}));
}

// Deviations are measured in the plane: a thread's helix arc climbs along its
// axis, which is no deviation from the circle.
glm::vec3 flat(const glm::vec3& q)
{
    return {q.x, q.y, 0.0f};
}

// How far the arc that starts at b on the circle (centre, r) can grow.
std::size_t growArc(const PointGroup& p, std::size_t b, const glm::vec3& centre, double r,
                    double pitch, EMovePathType& direction)
{
    const std::size_t last = p.size() - 1;
    const double dev = deviationBound(r);
    std::size_t j = b + 2;
    while (last >= j + 1) {
        const glm::vec3& q = p[j + 1];
        if (std::fabs(static_cast<double>(glm::distance(flat(centre), flat(q))) - r) > dev)
            break;
        if (!is_same_direction(p[j - 1], p[j], q))
            break;
        if (0.5 * pitch <= std::fabs(static_cast<double>(p[b].z - q.z)))
            break;
        glm::vec3 centre2(0.0f);
        double r2 = 0.0;
        ArcFitter::circle_by_3points(p[j - 1], p[j], q, centre2, r2, direction);
        if (r2 == 0.0)
            break;
        const double d2 = deviationBound(std::min(r2, r));
        if (is_over_deviation(flat(p[j]), flat(q), flat(centre), r, d2))
            break;
        if (static_cast<double>(glm::distance(flat(centre), flat(centre2))) > d2)
            break;
        ++j;
    }
    return j;
}

// The two inner points the written circle of p[b]..p[j] runs through (with
// p[b]): the middle and the end, or the thirds of a whole ring.
std::pair<std::size_t, std::size_t> circlePoints(const PointGroup& p, std::size_t b, std::size_t j)
{
    if (p[b] != p[j])
        return {(b + j) / 2, j};
    return {static_cast<std::size_t>(std::floor(static_cast<float>(2 * b + j) * 0.33333334f)),
            static_cast<std::size_t>(std::floor(static_cast<float>(b + 2 * j) * 0.33333334f))};
}

// Every point of p[b]..p[j] and every chord between them lies within the
// deviation bound of the circle the arc is written on. The growth tests
// measure against the circle of the first three points; the written circle
// runs through other points and can stray further on a long, flat run.
bool writtenCircleFits(const PointGroup& p, std::size_t b, std::size_t j)
{
    const auto [u, v] = circlePoints(p, b, j);
    glm::vec3 centre(0.0f);
    double r = 0.0;
    EMovePathType direction = EMovePathType::None;
    ArcFitter::circle_by_3points(p[b], p[u], p[v], centre, r, direction);
    if (r == 0.0)
        return false;
    const double bound = deviationBound(r);
    for (std::size_t i = b; i <= j; ++i) {
        if (std::fabs(static_cast<double>(glm::distance(flat(centre), flat(p[i]))) - r) > bound)
            return false;
        if (i < j && is_over_deviation(flat(p[i]), flat(p[i + 1]), flat(centre), r, bound))
            return false;
    }
    return true;
}

// Appends the arc p[b]..p[j] on the circle through three of its points, or
// a line piece over its points when no circle or no direction results.
// The circle runs through p[b], p[u] and p[v].
void appendArc(Pieces& result, const PointGroup& p, std::size_t b, std::size_t j, std::size_t u,
               std::size_t v, EMovePathType& direction, bool wholeCircle)
{
    glm::vec3 centre(0.0f);
    double radius = 0.0;
    ArcFitter::circle_by_3points(p[b], p[u], p[v], centre, radius, direction);
    if (radius == 0.0 && wholeCircle) {
        std::cerr << "It should not run here in ArcFitter! It is a whole circle!\n";
        return;
    }
    if (radius == 0.0 || direction == EMovePathType::None) {
        // No G2/G3 form: the points are written as straight moves.
        result.push_back(linePiece(std::vector<glm::vec3>(p.begin() + static_cast<long>(b),
                                                          p.begin() + static_cast<long>(j) + 1)));
        return;
    }
    PathFittingData arc;
    arc.type = direction;
    arc.start_point = p[b];
    arc.end_point = p[j];
    arc.center = centre;
    arc.radius = radius;
    arc.start_index = b;
    arc.end_index = j;
    result.push_back(arc);
}

} // namespace

Pieces ArcFitter::do_arc_fitting(const PointGroup& p, double pitch)
{
    const std::size_t n = p.size();
    if (n < 2) {
        std::cout << "输入数据点的数目小于2！\n";
        return {};
    }
    if (n == 2)
        return {linePiece({p[0], p[1]})};
    Pieces result;
    const std::size_t last = n - 1;
    std::size_t b = 0;
    while (last >= b + 2) {
        glm::vec3 centre(0.0f);
        double radius = 0.0;
        EMovePathType direction = EMovePathType::None;
        if (!try_circle_by_3points(p[b], p[b + 1], p[b + 2], centre, radius, direction, pitch)) {
            continueLine(result, p[b], p[b + 1]);
            ++b;
            continue;
        }
        std::size_t j = growArc(p, b, centre, radius, pitch, direction);
        // At b + 2 the written circle is the first one, which fits.
        while (j > b + 2 && !writtenCircleFits(p, b, j))
            --j;
        if (p[b] != p[j]) {
            const std::size_t mid = (b + j) / 2;
            const double dev = deviationBound(radius);
            for (std::size_t i = b + 1; i < j; ++i) {
                if (std::fabs(static_cast<double>(glm::distance(flat(centre), flat(p[i]))) -
                              radius) > dev)
                    std::cerr << "It should not run here in ArcFitter! Please upload this model!\n";
            }
            appendArc(result, p, b, j, mid, j, direction, false);
        } else {
            // A whole ring: the circle through its start and two thirds of it.
            const auto [first, second] = circlePoints(p, b, j);
            appendArc(result, p, b, j, first, second, direction, true);
        }
        b = j;
    }
    if (b < last)
        continueLine(result, p[b], p[last]);
    return result;
}

Pieces ArcFitter::do_arc_fitting_and_simplify(const PointGroup& group, double pitch, bool mergeArcs,
                                              bool thinLines)
{
    Pieces pieces = do_arc_fitting(group, pitch);
    if (mergeArcs)
        pieces = do_arc_simplify(pieces);
    if (thinLines) {
        for (PathFittingData& piece : pieces) {
            if (piece.type != EMovePathType::Line)
                continue;
            std::vector<glm::vec3> thinned = douglas_peucker_simplify(piece.points, 0.01);
            if (thinned.size() != piece.points.size())
                piece.points = std::move(thinned);
        }
    }
    return pieces;
}

std::vector<Pieces> ArcFitter::fit_pathes(const std::vector<glm::vec3>& points,
                                          const std::vector<glm::vec3>& colors, double pitch,
                                          bool simplify)
{
    std::vector<PointGroup> groups, colorGroups;
    trans_points_to_groups(points, colors, groups, colorGroups);
    std::vector<Pieces> result;
    result.reserve(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (colorGroups[i].front() == rapidColour)
            result.emplace_back();
        else
            result.push_back(do_arc_fitting_and_simplify(groups[i], pitch, simplify, simplify));
    }
    return result;
}

Pieces ArcFitter::fit_path(const std::vector<glm::vec3>& points,
                           const std::vector<glm::vec3>& colors, double pitch, bool simplify)
{
    std::vector<PointGroup> groups, colorGroups;
    trans_points_to_groups(points, colors, groups, colorGroups);
    Pieces result;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (colorGroups[i].front() == rapidColour) {
            result.push_back(linePiece(groups[i]));
            continue;
        }
        Pieces pieces = do_arc_fitting_and_simplify(groups[i], pitch, simplify, simplify);
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    return result;
}

Pieces ArcFitter::fit_path(const std::vector<PointGroup>& groups, double pitch)
{
    Pieces result;
    for (const PointGroup& group : groups) {
        Pieces pieces = do_arc_fitting_and_simplify(group, pitch, true, false);
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    return result;
}

} // namespace Fitter
