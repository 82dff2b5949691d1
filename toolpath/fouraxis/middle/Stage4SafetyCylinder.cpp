/*
 * Links the end of one pass to the start of the next with straight motion records appended to a
 * shared segment list. ConnectStage4ViaSafetyCylinder first finds the two cylinder points and
 * throws if either leg is too long, before anything is appended. It may then let planShortRoute
 * search in machine coordinates for a lower crossing; a refusal there leaves the list untouched
 * and the cylinder route is written instead. Planning points turn about z, whereas machine
 * coordinates carry that axis as X and the tool direction as Z, with Stage4MachinePosition as the
 * passage between them.
 */
#include "toolpath/fouraxis/middle/Stage4SafetyCylinder.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/middle/MiddleCoordinate.h"
#include "toolpath/fouraxis/middle/Stage4Messages.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Path4d {

namespace {

constexpr double kStage4FiveDegrees = 0.08726646259971647;

double roundToMachineStep(double value)
{
    // The addend is the double just below 0.5, since a full 0.5 would carry a scaled value of
    // 0.49999999999999994 up to 1. Its sign follows the value because trunc cuts towards zero:
    // -1.234567 scales to -123456.7, becomes about -123457.2 and ends as -1.23457.
    const double half = value < 0.0 ? -0.49999999999999994 : 0.49999999999999994;
    return std::trunc(value * 100000.0 + half) / 100000.0;
}

// Machine A (radians) and the unrounded X, Y, Z of a rounded planning point.
glm::dvec4 machineUnrounded(const glm::dvec3& p, const glm::dvec3& t)
{
    // This angle turns the tool direction onto machine Z, so Z is the distance of p along t and Y
    // its sideways offset. For p = (10, 2, 5) and t = (1, 0, 0), A is 90 degrees and X, Y, Z are
    // 5, -2, 10. The length of t has no effect.
    const double a = Math::kPi / 2.0 - std::atan2(t.y, t.x);
    const double c = std::cos(a), s = std::sin(a);
    return {p.z, c * p.x - s * p.y, s * p.x + c * p.y, a};
}

// The machine position of a point on the side whose A is given (degrees):
// only X, Y, Z come from the point.
glm::dvec4 machineWithA(const glm::dvec3& point, const glm::dvec3& direction, double aDegrees)
{
    glm::dvec4 m = Stage4MachinePosition(point, direction);
    m.w = aDegrees;
    return m;
}

// The short route's three motions, or false when it is refused.
struct ShortRoute
{
    glm::dvec3 exitLift{0.0};
    glm::dvec3 entryLift{0.0};
    bool liftPureZ = false;
    bool descentPureZ = false;
};

// Read route only after true: a refusal can come when the lift points are already written.
// context.mesh is dereferenced at once, so the caller has to know that the mesh is built.
bool planShortRoute(const Stage4CylinderLink& link, const glm::dvec3& o, const glm::dvec3& m,
                    double radius, double toolLength, const Stage4CollisionContext& context,
                    ShortRoute& route)
{
    const ToolCollision::Mesh& mesh = *context.mesh;
    const ToolGeometry& tool = context.tool;
    const auto clear = [&](const glm::dvec4& from, const glm::dvec4& to, double clearance) {
        return mesh.CheckMachineSweep(tool, from, to, 1024, clearance).status == 0;
    };

    const glm::dvec3 exitR = RoundMiddlePoint(link.exitPoint);
    const glm::dvec3 entryR = RoundMiddlePoint(link.entryPoint);
    const glm::dvec3 te = Stage4PlanarUnit(RoundMiddlePoint(link.exitDirection));
    const glm::dvec3 tn = Stage4PlanarUnit(RoundMiddlePoint(link.entryDirection));
    const glm::dvec4 exitM = Stage4MachinePosition(link.exitPoint, link.exitDirection);
    const glm::dvec4 entryFirst = Stage4MachinePosition(link.entryPoint, link.entryDirection);
    const double ae = exitM.w;
    // Brings the entry angle within half a turn of the exit angle so the sweep turns the short
    // way. With ae = 260 and an entry angle of -80, the difference -340 becomes 20 and an is 280.
    const double an = ae + std::remainder(entryFirst.w - ae, 360.0);
    const glm::dvec4 entryM(entryFirst.x, entryFirst.y, entryFirst.z, an);

    const double zHigh = std::max(exitM.z, entryM.z);
    // At the lowest crossing height the tool must still reach past the part's largest radius by
    // more than 0.2. With a tool length of 50 and zHigh 10, a maxRadius of 60 is refused.
    if (mesh.maxRadius + 0.2 >= toolLength + zHigh)
        return false;
    // A crossing moves X, Y and A together at one height. Its clearance is a little above the 0.2
    // asked of the final transfer, which leaves room for the rounding of the lift points.
    const auto crossing = [&](double h) {
        return clear({exitM.x, exitM.y, h, ae}, {entryM.x, entryM.y, h, an}, 0.2001);
    };
    const double top = std::max(radius, zHigh);
    if (!crossing(top))
        return false;
    // While the loop runs, lo is a blocked height and hi one that was swept clear, so the height
    // kept has itself been tested. From 10 to 20 the gap halves six times, to 0.15625. If zHigh is
    // already clear, lo equals hi and the loop is skipped.
    double lo = zHigh;
    double hi = crossing(lo) ? lo : top;
    while (hi - lo > 0.25) {
        const double mid = (hi + lo) / 2.0;
        if (crossing(mid))
            hi = mid;
        else
            lo = mid;
    }
    if (hi - std::min(exitM.z, entryM.z) > toolLength)
        return false;

    // The lift is measured from the unrounded Z of the same rounded point, so moving along the
    // tool direction by the difference brings Z to hi and leaves X and Y unchanged but for
    // rounding.
    const double zeStar = machineUnrounded(exitR, te).z;
    const double znStar = machineUnrounded(entryR, tn).z;
    route.exitLift = exitR + (hi - zeStar) * te;
    route.entryLift = entryR + (hi - znStar) * tn;
    const glm::dvec4 exitLiftM = machineWithA(route.exitLift, link.exitDirection, ae);
    const glm::dvec4 entryLiftM = machineWithA(route.entryLift, link.entryDirection, an);
    // The lift and the descent touch the passes at one end, so they are swept with no extra
    // clearance; the transfer between them has to keep 0.2.
    if (!clear(exitM, exitLiftM, 0.0) || !clear(exitLiftM, entryLiftM, 0.2) ||
        !clear(entryLiftM, entryM, 0.0))
        return false;

    const double shortLength = glm::length(glm::dvec3(exitLiftM) - glm::dvec3(exitM)) +
                               glm::length(glm::dvec3(entryLiftM) - glm::dvec3(exitLiftM)) +
                               glm::length(glm::dvec3(entryM) - glm::dvec3(entryLiftM));
    // Counts the two radial legs and the travel along z but not the way round the cylinder, so the
    // estimate favours the cylinder route. A tie, or a NaN in either length, refuses the short
    // route.
    const double safeEstimate = glm::length(o - link.exitPoint) +
                                std::fabs(link.entryPoint.z - link.exitPoint.z) +
                                glm::length(m - link.entryPoint);
    if (!(safeEstimate > shortLength))
        return false;
    // Exact comparison works because both positions are rounded to the same step. One step of
    // difference in X or Y is enough to make the lift a feed move.
    route.liftPureZ = exitM.x == exitLiftM.x && exitM.y == exitLiftM.y;
    route.descentPureZ = entryLiftM.x == entryM.x && entryLiftM.y == entryM.y;
    return true;
}

} // namespace

void AppendStage4Segment(std::vector<Stage4ConnectedSegment>& out, std::int32_t machiningRegionId,
                         std::int32_t directionGroupId, std::int32_t sliceLayer,
                         std::int32_t passId, bool rapid, const std::string& motion,
                         const glm::dvec3& start, const glm::dvec3& end,
                         const glm::dvec3& direction)
{
    Stage4ConnectedSegment s;
    s.machiningRegionId = machiningRegionId;
    s.directionGroupId = directionGroupId;
    s.sliceLayer = sliceLayer;
    s.passId = passId;
    s.rapid = rapid;
    s.motion = motion;
    s.start = start;
    s.end = end;
    s.direction = Stage4PlanarUnit(direction);
    out.push_back(std::move(s));
}

glm::dvec3 Stage4CylinderPoint(const glm::dvec3& p, const glm::dvec3& t, double radius)
{
    // Solves |p + u t| = radius in xy for u, taking the root further along t. For p = (6, 0), t =
    // (0, 1) and radius 10, b is 0, pp is 36, s is 8 and the point is (6, 8).
    const double b = p.x * t.x + p.y * t.y;
    const double pp = p.x * p.x + p.y * p.y;
    const double s = std::sqrt(std::max(b * b + radius * radius - pp, 0.0));
    double u = s - b;
    if (u < 0.0)
        u = -b - s;
    if (u < 0.0) {
        // A point on the rotary axis has no radial direction to divide out, so +x is taken.
        if (pp <= 1e-18)
            return {radius, 0.0, p.z};
        const double length = std::sqrt(pp);
        return {radius * p.x / length, radius * p.y / length, p.z};
    }
    return {p.x + u * t.x, p.y + u * t.y, p.z};
}

glm::dvec4 Stage4MachinePosition(const glm::dvec3& point, const glm::dvec3& direction)
{
    const glm::dvec4 m = machineUnrounded(RoundMiddlePoint(point), RoundMiddlePoint(direction));
    return {roundToMachineStep(m.x), roundToMachineStep(m.y), roundToMachineStep(m.z),
            roundToMachineStep(m.w * 180.0 / Math::kPi)};
}

void ConnectStage4ViaSafetyCylinder(Stage4ConnectionResult& result, const Stage4CylinderLink& link,
                                    double radius, double toolLength,
                                    const Stage4ConnectionSettings& settings,
                                    const Stage4CollisionContext& context)
{
    const glm::dvec3 o = Stage4CylinderPoint(link.exitPoint, link.exitDirection, radius);
    const glm::dvec3 m = Stage4CylinderPoint(link.entryPoint, link.entryDirection, radius);
    // Checked before the short route is tried, so a connection too long for the cylinder throws
    // even where a lower lift might fit. The result is still unchanged at this point.
    if (glm::length(o - link.exitPoint) > toolLength ||
        glm::length(m - link.entryPoint) > toolLength)
        throw std::runtime_error(Stage4Messages::TransferTooLong);

    const Stage4PassIds& before = link.previous;
    const Stage4PassIds& after = link.next;
    const std::int32_t group = link.nextDirectionGroupId;
    std::vector<Stage4ConnectedSegment>& out = result.segments;

    ShortRoute route;
    // The order of the tests matters: meshBuilt guards the mesh that planShortRoute dereferences.
    if (settings.shortRetractTrial && context.meshBuilt &&
        planShortRoute(link, o, m, radius, toolLength, context, route)) {
        AppendStage4Segment(out, before.machiningRegionId, group, before.sliceLayer, before.passId,
                            route.liftPureZ,
                            route.liftPureZ ? "short_retract" : "short_retract_feed",
                            link.exitPoint, route.exitLift, link.exitDirection);
        AppendStage4Segment(out, after.machiningRegionId, group, after.sliceLayer, after.passId,
                            false, "short_transfer", route.exitLift, route.entryLift,
                            link.entryDirection);
        // descentPureZ changes the name of this motion but not its rapid flag, unlike liftPureZ
        // above.
        AppendStage4Segment(out, after.machiningRegionId, group, after.sliceLayer, after.passId,
                            false, route.descentPureZ ? "short_approach" : "short_approach_feed",
                            route.entryLift, link.entryPoint, link.entryDirection);
        ++result.retractConnections;
        ++result.totalRetracts;
        ++result.shortRetracts;
        return;
    }

    AppendStage4Segment(out, before.machiningRegionId, group, before.sliceLayer, before.passId,
                        true, "safe_retract", link.exitPoint, o, link.exitDirection);
    const double thetaO = std::atan2(o.y, o.x);
    const double thetaM = std::atan2(m.y, m.x);
    // Both angles come from atan2, so the difference can be almost a full turn; the loops reduce
    // it to the shorter way round. From 174 to -174 degrees, -348 becomes 12, which makes three
    // steps of 4 degrees.
    double turn = thetaM - thetaO;
    while (turn > Math::kPi)
        turn -= 2.0 * Math::kPi;
    while (turn < -Math::kPi)
        turn += 2.0 * Math::kPi;
    int n = int(std::ceil(std::fabs(turn) / kStage4FiveDegrees));
    // A turn of zero gives n = 0, yet one step is still needed to travel along z and reach m.
    if (n < 2)
        n = 1;
    glm::dvec3 previous = o;
    for (int i = 1; i <= n; ++i) {
        const double f = double(i) / double(n);
        const double theta = thetaO + f * turn;
        // The last step takes m itself instead of recomputing it, so the approach starts exactly
        // where the transfer ends.
        const glm::dvec3 step = i == n
                                    ? m
                                    : glm::dvec3(radius * std::cos(theta), radius * std::sin(theta),
                                                 (1.0 - f) * o.z + f * m.z);
        AppendStage4Segment(out, after.machiningRegionId, group, after.sliceLayer, after.passId,
                            true, "safe_transfer", previous, step,
                            {std::cos(theta), std::sin(theta), 0.0});
        previous = step;
    }
    AppendStage4Segment(out, after.machiningRegionId, group, after.sliceLayer, after.passId, false,
                        "safe_approach", m, link.entryPoint, link.entryDirection);
    ++result.retractConnections;
    ++result.totalRetracts;
}

} // namespace Path4d
