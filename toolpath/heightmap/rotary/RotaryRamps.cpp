// Ramp entries of the rotary passes: instead of plunging radially into the
// stock the cutter descends along the pass, either along the axis or round
// the circumference. A ramp is laid out unrolled (axial position, arc
// length, radial height), takes its profile from addRampEntry, rides over
// the surface wherever the map under a ramp point says it is higher, and
// is then placed round the axis at the entry's angle.
#include "toolpath/heightmap/rotary/RotaryRamps.h"

#include "geometry/MathConstants.h"
#include "toolpath/heightmap/rotary/RotaryCells.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fbvh {

namespace {

using rotary::aboutAxis;
using rotary::angleOfFlag;
using rotary::columnOfAngle;
using rotary::radialHeight;
using rotary::rowOfAxial;
using rotary::surfaceDepth;

// Codes of a ramp round the circumference stay within this many turns, so
// a point just off the axis cannot overflow its int code.
constexpr double kMaxRampTurns = 1000.0;

// The depth of the surface under (axial x, angle), and its radius.
float depthUnder(const FBVH& e, const HeightMap<glm::vec3>& map, float x, double radians)
{
    return surfaceDepth(e, map, columnOfAngle(radians, map.width), rowOfAxial(e, x));
}

float surfaceRadius(const FBVH& e, const HeightMap<glm::vec3>& map, float x, double radians)
{
    return float(e.cylinderDiameter * 0.5) - depthUnder(e, map, x, radians);
}

// The largest layer step not above stepDown that divides R into whole
// layers.
float rampLayerStep(const FBVH& e)
{
    const double r = e.cylinderDiameter * 0.5;
    return float(r / std::ceil(r / double(e.stepDown)));
}

std::vector<glm::vec4> profile(const FBVH& e, const std::vector<glm::vec4>& starts, float entry)
{
    return e.addRampEntry(starts, false, e.rampingDistance, e.rampingAngle, e.rampingAngle2,
                          e.rampingZ, rampLayerStep(e), entry);
}

// Every ramp point on to the next with ten intervals, the last on to
// `target`; shared ends appear twice.
std::vector<glm::vec4> densify(const std::vector<glm::vec4>& ramp, const glm::vec4& target)
{
    std::vector<glm::vec4> dense;
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        const glm::vec4& next = i + 1 < ramp.size() ? ramp[i + 1] : target;
        const std::vector<glm::vec4> part = FBVH::samplePointsBetween3D(ramp[i], next, 10);
        dense.insert(dense.end(), part.begin(), part.end());
    }
    return dense;
}

int startCount(const FBVH& e, bool truncate)
{
    const float q = e.rampingDistance / e.cellSize;
    const float m = truncate ? std::trunc(q) : std::floor(q);
    if (!(m >= 0.0f))
        return -1;
    return int(std::min(m, 1.0e7f));
}

// The axial ramp of an entry at axial x, radial height rho and angle phi:
// unrolled points (x, 0, height), lifted onto the surface, placed round
// the axis.
RampPoints placeAxial(const FBVH& e, const HeightMap<glm::vec3>& map,
                      const std::vector<glm::vec4>& ramp, double phi, int code)
{
    RampPoints out;
    for (const glm::vec4& q : ramp) {
        const float s = surfaceRadius(e, map, q.x, phi);
        const float r = std::max(q.z, s);
        const glm::vec2 yz = aboutAxis(e, r, phi);
        out.points.emplace_back(q.x, yz.x, yz.y, 0.0f);
        out.codes.push_back(code);
    }
    return out;
}

} // namespace

RampPoints axialEntryRamp(const FBVH& e, const HeightMap<glm::vec3>& map, const glm::vec4& entry,
                          int entryFlag, bool forward)
{
    const int m = startCount(e, false);
    const float rho = radialHeight(e, entry);
    const double phi = angleOfFlag(e, entryFlag);
    std::vector<glm::vec4> starts;
    for (int k = 0; k <= m; ++k) {
        const float step = float(k) * e.cellSize;
        starts.emplace_back(forward ? entry.x + step : entry.x - step, 0.0f, 0.0f, 0.0f);
    }
    if (forward)
        std::reverse(starts.begin(), starts.end());
    return placeAxial(e, map, profile(e, starts, rho), phi, entryFlag);
}

RampPoints circumferentialEntryRamp(const FBVH& e, const HeightMap<glm::vec3>& map,
                                    const glm::vec4& entry, int entryFlag)
{
    const int m = startCount(e, false);
    const float rho = radialHeight(e, entry);
    const double phi = angleOfFlag(e, entryFlag);
    std::vector<glm::vec4> starts;
    for (int k = 0; k <= m; ++k)
        starts.emplace_back(entry.x, float(k) * e.cellSize, 0.0f, 0.0f);
    const std::vector<glm::vec4> ramp = profile(e, starts, 0.0f);
    RampPoints out;
    if (ramp.empty())
        return out;
    // The join ends at the entry itself: arc 0 at the entry's height.
    for (glm::vec4 p : densify(ramp, glm::vec4(entry.x, 0.0f, 0.0f, 0.0f))) {
        const double height = double(p.z) + double(rho);
        // The angle the arc subtends at that height, at most one turn; a
        // point on the axis keeps the entry's angle.
        int code = 0;
        if (height > 0.0) {
            const auto a = float(Math::kTwoPi * height);
            code = int(std::fabs(std::min(a, p.y)) * Math::kTwoPiF / a * 360000.0f / Math::kTwoPiF);
        }
        const double theta = phi + double(code) * Math::kTwoPi / 360000.0;
        const float r = std::max(float(height), surfaceRadius(e, map, p.x, theta));
        const glm::vec2 yz = aboutAxis(e, r, theta);
        out.points.emplace_back(p.x, yz.x, yz.y, 0.0f);
        out.codes.push_back(code + entryFlag);
    }
    return out;
}

RampPoints axialEntryRamp2(const FBVH& e, const HeightMap<glm::vec3>& map, const glm::vec4& entry,
                           int entryFlag)
{
    const int m = startCount(e, true);
    const float rho = radialHeight(e, entry);
    const double phi = angleOfFlag(e, entryFlag);
    const auto r = float(e.cylinderDiameter * 0.5);
    std::vector<glm::vec4> starts;
    for (int k = m; k >= 0; --k) {
        const float x = entry.x + float(k) * e.cellSize;
        const float d = depthUnder(e, map, x, phi);
        const float g = d > 0.01f ? r - d : d;
        starts.emplace_back(x, 0.0f, g - rho, 0.0f);
    }
    return placeAxial(e, map, profile(e, starts, rho), phi, entryFlag);
}

RampPoints circumferentialEntryRamp2(const FBVH& e, const HeightMap<glm::vec3>& map,
                                     const glm::vec4& from, int fromFlag, const glm::vec4& entry)
{
    const int m = startCount(e, true);
    const float rho = radialHeight(e, entry);
    const double phi = angleOfFlag(e, fromFlag);
    const auto r = float(e.cylinderDiameter * 0.5);
    std::vector<glm::vec4> starts;
    for (int k = m; k >= 0; --k) {
        const float arc = float(k) * e.cellSize;
        const double theta = rho > 0.0f ? phi + double(arc) / double(rho) : phi;
        const float d = depthUnder(e, map, from.x, theta);
        const float g = d > 0.01f ? r - d : d;
        starts.emplace_back(from.x, arc, g - rho, 0.0f);
    }
    std::reverse(starts.begin(), starts.end());
    const std::vector<glm::vec4> ramp = profile(e, starts, rho);
    RampPoints out;
    if (ramp.empty())
        return out;
    for (const glm::vec4& p : densify(ramp, glm::vec4(from.x, 0.0f, rho, 0.0f))) {
        // The arc at the point's own height as an angle (no limit of one
        // turn here, but held within int codes); on the axis none.
        const double a = p.z > 0.0f ? std::min(std::fabs(double(p.y)) / double(p.z),
                                               kMaxRampTurns * Math::kTwoPi)
                                    : 0.0;
        const double signedA = p.y > 0.0f ? a : -a;
        const auto code = int(float(signedA) * 360000.0f / Math::kTwoPiF);
        const double theta = phi + signedA;
        // Below the surface it rides on the surface; on the axis too, where
        // no direction to scale along exists.
        float radius = p.z;
        const float s = surfaceRadius(e, map, p.x, theta);
        if (radius < s)
            radius = s;
        const glm::vec2 yz = aboutAxis(e, radius, theta);
        out.points.emplace_back(p.x, yz.x, yz.y, 0.0f);
        out.codes.push_back(code + fromFlag);
    }
    return out;
}

void FBVH::genRampingPath(int horizontal, const HeightMap<glm::vec3>& map, int, int index,
                          bool forward)
{
    if (!useRamping)
        return;
    rampingAngle2 = 0.034907f;
    depthLimit = -7.12f;
    const glm::vec4 entry = pathVertex.at(std::size_t(index));
    const int entryFlag = pathFlags.at(std::size_t(index));
    const std::size_t before = std::size_t(index) - 1; // index 0: out of range
    const unsigned zFlag = pathZFlags.at(before);
    const glm::vec3 ray = rayPathVertex.at(before);
    const double speed = speeds.at(before);
    const RampPoints ramp = horizontal ? axialEntryRamp(*this, map, entry, entryFlag, forward)
                                       : circumferentialEntryRamp(*this, map, entry, entryFlag);
    insertBeforeLast(*this, ramp, zFlag, ray, speed);
}

void FBVH::genRampingPath2(int horizontal, const HeightMap<glm::vec3>& map, int, int index)
{
    if (!useRamping)
        return;
    rampingAngle2 = rampingAngle;
    depthLimit = -7.12f;
    RampPoints ramp;
    unsigned zFlag = 0;
    glm::vec3 ray(0.0f);
    double speed = 0.0;
    if (horizontal) {
        const glm::vec4 first = pathVertex.at(0);
        zFlag = pathZFlags.at(0);
        ray = rayPathVertex.at(0);
        speed = speeds.at(0);
        (void)pathVertex.at(std::size_t(index));
        ramp = axialEntryRamp2(*this, map, first, pathFlags.at(0));
    } else {
        const std::size_t before = std::size_t(index) - 1;
        const glm::vec4 from = pathVertex.at(before);
        const glm::vec4 entry = pathVertex.at(std::size_t(index));
        const int fromFlag = pathFlags.at(before);
        zFlag = pathZFlags.at(before);
        ray = rayPathVertex.at(before);
        speed = speeds.at(before);
        ramp = circumferentialEntryRamp2(*this, map, from, fromFlag, entry);
    }
    insertBeforeLast(*this, ramp, zFlag, ray, speed);
}

void insertBeforeLast(FBVH& e, const RampPoints& ramp, unsigned zFlag, const glm::vec3& ray,
                      double speed)
{
    if (ramp.points.empty() || e.pathVertex.empty())
        return;
    const std::size_t n = ramp.points.size();
    const auto at = std::ptrdiff_t(e.pathVertex.size() - 1);
    e.pathVertex.insert(e.pathVertex.begin() + at, ramp.points.begin(), ramp.points.end());
    e.pathFlags.insert(e.pathFlags.begin() + at, ramp.codes.begin(), ramp.codes.end());
    e.pathZFlags.insert(e.pathZFlags.begin() + at, n, zFlag);
    e.rayPathVertex.insert(e.rayPathVertex.begin() + at, n, ray);
    e.speeds.insert(e.speeds.begin() + at, n, speed);
}

} // namespace fbvh
