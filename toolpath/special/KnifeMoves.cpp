/*
 * Turns outlines into the moves of a knife whose blade has to follow the path. knifeRuns cleans an
 * outline's points and splits them into runs, then appendRunMoves adds each run's moves to one
 * list. A run begins with a travel and ends lifted, so the lists can be joined in order with
 * nothing between them. No state is kept between calls.
 */
#include "toolpath/special/KnifeMoves.h"

#include "geometry/MathConstants.h"

#include <cmath>

namespace SpecialPaths {

namespace {

double reduced(double v)
{
    double r = std::fmod(v, 360.0);
    // fmod keeps the sign of its input, so -90 comes back as -90 and is lifted to 270 here.
    if (r < 0.0)
        r += 360.0;
    return r;
}

bool samePoint(const glm::dvec2& a, const glm::dvec2& b, double epsilon)
{
    return std::abs(a.x - b.x) <= epsilon && std::abs(a.y - b.y) <= epsilon;
}

// The kept points, split into runs at start marks, the closing point added
// to a single closed run.
std::vector<std::vector<glm::dvec2>> knifeRuns(const glm::polygon& outline, double epsilon)
{
    std::vector<glm::dvec2> kept;
    std::vector<bool> starts;
    bool pendingStart = false;
    for (size_t i = 0; i < outline.points.size(); ++i) {
        const glm::dvec2& p = outline.points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        const bool start = i == 0 || (i < outline.flags.size() && outline.flags[i] != 0);
        if (!kept.empty() && samePoint(kept.back(), p, epsilon)) {
            // A dropped duplicate may carry a start mark, which is passed to the next kept point
            // so that the split is not lost.
            pendingStart = pendingStart || start;
            continue;
        }
        kept.push_back(p);
        starts.push_back(start || pendingStart);
        pendingStart = false;
    }
    std::vector<std::vector<glm::dvec2>> runs;
    if (kept.empty())
        return runs;
    const bool closed =
        outline.closed || (kept.size() >= 2 && samePoint(kept.front(), kept.back(), epsilon));
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i == 0 || starts[i])
            runs.emplace_back();
        runs.back().push_back(kept[i]);
    }
    // With several runs the first and last point belong to different strokes, and a closing cut
    // would join them.
    if (closed && runs.size() == 1 && runs[0].size() >= 2 &&
        !samePoint(runs[0].front(), runs[0].back(), epsilon))
        runs[0].push_back(runs[0].front());
    return runs;
}

void appendRunMoves(const std::vector<glm::dvec2>& p, const SpindleParam& param,
                    std::vector<SpindleMove>& out)
{
    auto move = [&](int32_t type, const glm::dvec2& at, double angle, double z) {
        SpindleMove m;
        m.type = type;
        m.x = at.x;
        m.y = at.y;
        m.angle = reduced(angle);
        m.z = z;
        out.push_back(m);
    };
    const double travel = param.travelZ, cut = param.cutZ;
    // A lone point has no direction, so its blade angle comes from its position seen from the
    // origin.
    if (p.size() == 1) {
        const double a = bladeAngle(p[0].x, p[0].y, param.angleOffset);
        move(Travel, p[0], a, travel);
        move(Plunge, p[0], a, cut);
        move(Lift, p[0], a, travel);
        return;
    }
    const size_t segments = p.size() - 1;
    std::vector<double> angle(segments);
    std::vector<glm::dvec2> direction(segments);
    for (size_t i = 0; i < segments; ++i) {
        const glm::dvec2 d = p[i + 1] - p[i];
        angle[i] = bladeAngle(d.x, d.y, param.angleOffset);
        const double length = std::sqrt(d.x * d.x + d.y * d.y);
        direction[i] = length > 1e-12 ? d / length : glm::dvec2(0.0);
    }
    std::vector<double> u(segments);
    u[0] = param.startAngleFromPosition ? bladeAngle(p[0].x, p[0].y, param.angleOffset) : angle[0];
    // Each step adds the shorter turn, so angles run on past 360: from 350 to 10 the difference of
    // -340 becomes 20, and u goes to 370. The corner test relies on this, as the plain angles
    // would give a turn of 340. The move helper reduces the angle again for output.
    for (size_t i = 0; i + 1 < segments; ++i)
        u[i + 1] = u[i] + (reduced(angle[i + 1] - angle[i] + 180.0) - 180.0);

    const glm::dvec2 start = p[0] - param.bladeOffset * direction[0];
    move(Travel, start, u[0], travel);
    move(Plunge, start, u[0], cut);
    const double corner = std::abs(param.cornerAngle);
    for (size_t k = 0; k < segments; ++k) {
        move(Cut, p[k + 1], u[k], cut);
        if (k + 1 >= segments)
            break;
        const double turn = std::abs(u[k + 1] - u[k]);
        // With a blade offset of 2, the path (0,0), (10,0), (10,10) turns by 90: the knife lifts
        // at (10,0), travels to (10,-2), turns and plunges there, then cuts through the corner to
        // (10,10).
        if (turn > corner) {
            const glm::dvec2 entry = p[k + 1] - param.bladeOffset * direction[k + 1];
            move(Lift, p[k + 1], u[k], travel);
            if (!samePoint(entry, p[k + 1], param.epsilon))
                move(Travel, entry, u[k], travel);
            move(Rotate, entry, u[k + 1], travel);
            move(Plunge, entry, u[k + 1], cut);
        } else if (turn > 0.000000001) {
            // Reached for turns from just above rounding noise up to and including the corner
            // angle.
            move(Rotate, p[k + 1], u[k + 1], cut);
        }
    }
    move(Lift, p.back(), u[segments - 1], travel);
}

} // namespace

double bladeAngle(double dx, double dy, double angleOffset)
{
    const double theta = std::atan2(dy, dx) * 180.0 / Math::kPi;
    return reduced(180.0 - theta + angleOffset);
}

std::vector<SpindleMove> buildSpindlePath(const glm::polygon& outline, const SpindleParam& param)
{
    std::vector<SpindleMove> moves;
    for (const auto& run : knifeRuns(outline, param.epsilon))
        appendRunMoves(run, param, moves);
    return moves;
}

std::vector<std::vector<SpindleMove>>
buildSpindlePaths(const std::vector<std::vector<glm::polygon>>& groups, const SpindleParam& param)
{
    std::vector<std::vector<SpindleMove>> out;
    for (const auto& group : groups) {
        std::vector<SpindleMove> moves;
        for (const glm::polygon& outline : group) {
            const std::vector<SpindleMove> one = buildSpindlePath(outline, param);
            moves.insert(moves.end(), one.begin(), one.end());
        }
        // Pushed even when empty, so that list i belongs to group i.
        out.push_back(std::move(moves));
    }
    return out;
}

} // namespace SpecialPaths
