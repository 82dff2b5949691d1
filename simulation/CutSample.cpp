#include "simulation/CutSample.h"

#include "simulation/CollisionRegions.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tridexel {

namespace {

glm::dquat normalisedOrIdentity(const glm::dquat& q)
{
    const double norm = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(norm > 0.0) || !std::isfinite(norm)) {
        return glm::dquat(1.0, 0.0, 0.0, 0.0);
    }
    return glm::dquat(q.w / norm, q.x / norm, q.y / norm, q.z / norm);
}

double dot4(const glm::dquat& a, const glm::dquat& b)
{
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

bool isNegativeZero(double x)
{
    return x == 0.0 && std::signbit(x);
}

// The local box of half-width r + delta from z0 - delta to z1 + delta (tip
// at the origin, axis +z) carried by the pose.
Box3 poseBox(const glm::dvec3& tip, const glm::dquat& orientation, double radius, double z0,
             double z1, double delta)
{
    const double r = radius + delta;
    const double low = z0 - delta;
    const double high = z1 + delta;
    // glm turns v by q as v + 2 (w (u x v) + u x (u x v)), u the vector
    // part: with u zero, w and v finite every cross product term is a
    // signed zero, and v plus a signed zero is v unless v is -0. So an
    // orientation without a vector part leaves these corners as they are
    // when none is -0 or infinite; the product is skipped only then.
    const bool unturned = orientation.x == 0.0 && orientation.y == 0.0 && orientation.z == 0.0 &&
                          std::isfinite(orientation.w) && r > 0.0 && std::isfinite(r) &&
                          std::isfinite(low) && std::isfinite(high) && !isNegativeZero(low) &&
                          !isNegativeZero(high);
    Box3 box{glm::dvec3(std::numeric_limits<double>::max()),
             glm::dvec3(std::numeric_limits<double>::lowest())};
    if (unturned) {
        // Over the corners each coordinate takes two values, the one of
        // the low side first. Folding min and max over a value already met
        // changes nothing, so folding over these two gives what the eight
        // corners give, to the bit, whatever the tip.
        const glm::dvec3 lowSide = tip + glm::dvec3(-r, -r, low);
        const glm::dvec3 highSide = tip + glm::dvec3(r, r, high);
        box.min = glm::min(glm::min(box.min, lowSide), highSide);
        box.max = glm::max(glm::max(box.max, lowSide), highSide);
        return box;
    }
    for (int corner = 0; corner < 8; ++corner) {
        const glm::dvec3 local{(corner & 1) ? r : -r, (corner & 2) ? r : -r,
                               (corner & 4) ? high : low};
        const glm::dvec3 p = tip + orientation * local;
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

// Boxes that touch at a face count as meeting.
bool boxesMeet(const Box3& a, const glm::dvec3& min, const glm::dvec3& max)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a.max[axis] < min[axis] || a.min[axis] > max[axis]) {
            return false;
        }
    }
    return true;
}

Box3 joinBoxes(const Box3& a, const Box3& b)
{
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// The part boxes of the tool assembly that meet the stock.
void addPartBoxes(CutSample& sample, const CollisionSampling& tracking)
{
    const AssemblyHeights h = assemblyHeights(sample.tool);
    const double delta = sample.dilation;
    const double J = h.shankTop;
    const Box3 parts[3] = {
        poseBox(sample.tip, sample.orientation, std::max(h.shankRadius, h.radius), h.fluteLength, J,
                delta),
        poseBox(sample.tip, sample.orientation, kCollarRadius, J, J + kCollarHeight, delta),
        poseBox(sample.tip, sample.orientation, kHolderTopRadius + kHolderConeSlopeDilation * delta,
                J + kCollarHeight, J + kCollarHeight + kHolderHeight, delta),
    };
    for (int p = 0; p < 3; ++p) {
        if (boxesMeet(parts[p], tracking.stockMin, tracking.stockMax)) {
            sample.partBounds[p] = parts[p];
            sample.hasPart[p] = true;
        }
    }
}

} // namespace

glm::dquat interpolateOrientation(const glm::dquat& from, const glm::dquat& to, double t)
{
    const glm::dquat a = normalisedOrIdentity(from);
    glm::dquat b = normalisedOrIdentity(to);
    double d = dot4(a, b);
    if (d < 0.0) {
        b = -b;
        d = -d;
    }
    d = std::min(1.0, d);
    if (d > 0.9995) {
        const glm::dquat mixed(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                               a.z + (b.z - a.z) * t);
        return normalisedOrIdentity(mixed);
    }
    const double theta = std::acos(d);
    const double s = std::sin(theta);
    const double wa = std::sin((1.0 - t) * theta) / s;
    const double wb = std::sin(t * theta) / s;
    return glm::dquat(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y,
                      wa * a.z + wb * b.z);
}

void appendMoveSamples(const ProgramMove& move, const MillingTool& tool, double cell,
                       std::vector<CutSample>& samples, std::vector<glm::dvec3>& stack,
                       const CollisionSampling* tracking)
{
    const bool partsTracked = tracking != nullptr && tool.mechanicalTool;
    if (move.rapid && !partsTracked) {
        return;
    }
    const double R = tool.radius;
    const double L = tool.fluteLength;
    const double reach = 2.0 * std::sqrt(R * R + L * L);
    const auto positionAt = [&](double t) {
        return move.startPosition + (move.endPosition - move.startPosition) * t;
    };
    // Equal ends interpolate to one quaternion at every t (their difference
    // is zero), so a move that keeps its orientation needs it only once.
    const bool steady = move.startOrientation == move.endOrientation;
    const glm::dquat steadyOrientation =
        interpolateOrientation(move.startOrientation, move.endOrientation, 0.0);
    const auto orientationAt = [&](double t) {
        return steady ? steadyOrientation
                      : interpolateOrientation(move.startOrientation, move.endOrientation, t);
    };
    const auto turnBetween = [](const glm::dquat& q0, const glm::dquat& q1) {
        return 2.0 * std::acos(std::min(1.0, std::fabs(dot4(q0, q1))));
    };
    const double steadyTurn = turnBetween(steadyOrientation, steadyOrientation);
    // How far the turn moves the tool's farthest point.
    const auto turnGrowth = [&](double theta) { return reach * std::sin(theta / 4.0); };
    const double steadyGrowth = turnGrowth(steadyTurn);
    // {t0, t1, depth}; the later half is pushed first so pieces come in
    // increasing t.
    stack.clear();
    stack.emplace_back(0.0, 1.0, 0.0);
    while (!stack.empty()) {
        const glm::dvec3 piece = stack.back();
        stack.pop_back();
        const double t0 = piece.x;
        const double t1 = piece.y;
        const int depth = static_cast<int>(piece.z);
        const glm::dvec3 p0 = positionAt(t0);
        const glm::dvec3 p1 = positionAt(t1);
        const double d = glm::length(p1 - p0) / 2.0;
        const double theta =
            steady ? steadyTurn : turnBetween(orientationAt(t0), orientationAt(t1));
        const double delta = d + (steady ? steadyGrowth : turnGrowth(theta));
        if (delta * std::sqrt(2.0) > 0.35 * cell && depth <= 15) {
            const double middle = (t0 + t1) / 2.0;
            stack.emplace_back(middle, t1, depth + 1);
            stack.emplace_back(t0, middle, depth + 1);
            continue;
        }
        const double tm = (t0 + t1) / 2.0;
        // Built in place: a sample is several cache lines, and most are kept.
        CutSample& sample = samples.emplace_back();
        sample.tool = tool;
        sample.tip = positionAt(tm);
        sample.orientation = orientationAt(tm);
        sample.inverse = glm::conjugate(sample.orientation);
        sample.dilation = delta;
        if (theta > 1e-10) {
            sample.tipAllowance = delta;
        } else {
            const glm::dvec3 axis = sample.orientation * glm::dvec3(0.0, 0.0, 1.0);
            sample.tipAllowance = std::min(delta, std::fabs(glm::dot(p1 - p0, axis)) / 2.0);
        }
        sample.cutterBounds = poseBox(sample.tip, sample.orientation, R, 0.0, L, delta);
        sample.cuts = move.rapid == 0;
        if (partsTracked) {
            addPartBoxes(sample, *tracking);
            bool any = false;
            Box3 bounds = sample.cutterBounds;
            for (int p = 0; p < 3; ++p) {
                if (sample.hasPart[p]) {
                    bounds = any || sample.cuts ? joinBoxes(bounds, sample.partBounds[p])
                                                : sample.partBounds[p];
                    any = true;
                }
            }
            if (!sample.cuts && !any) {
                samples.pop_back(); // a rapid whose assembly stays clear of the stock
                continue;
            }
            sample.bounds = bounds;
        } else {
            sample.bounds = sample.cutterBounds;
        }
    }
}

} // namespace tridexel
