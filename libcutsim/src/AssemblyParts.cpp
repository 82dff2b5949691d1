/*
 * Turns the parts of a tool above its flutes into radius and height outlines, and tells from boxes
 * alone whether such a part may reach the stock on a straight move. Heights run along the tool
 * axis from the tip, so a point of a part lies at tip + axis * height. A reach that ShankReach
 * reports is above the flute length, which is what BuildShankProfile asks of its length;
 * BuildShankTool then turns that outline into a map. The box tests err towards yes: they may
 * report a part that misses the stock.
 */
#include "libcutsim/src/AssemblyParts.h"

#include "cutsim/Pi.h"
#include "libcutsim/src/ToolMaps.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace cutsim {

namespace {

constexpr float kPartEpsilon = 0.000001f;

bool positiveFinite(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

// The box of the axis segment [low, high] placed at both ends of the move,
// grown by `grow`, against the stock box (closed intervals).
bool sweptAxisMeetsStock(const glm::vec3& axis, const glm::vec3& from, const glm::vec3& to,
                         float low, float high, float grow, const CompressVolume& stock)
{
    // The axis segment sweeps a flat parallelogram during a straight move, and these are its
    // corners. A box around them therefore holds every position in between, with no need to step
    // along the move.
    const std::array<glm::vec3, 4> points = {from + axis * low, from + axis * high, to + axis * low,
                                             to + axis * high};
    glm::vec3 boxMin = points[0], boxMax = points[0];
    for (const glm::vec3& p : points) {
        boxMin = glm::min(boxMin, p);
        boxMax = glm::max(boxMax, p);
    }
    // The growth is the same in all three directions, so the box covers the part's radius however
    // the axis is tilted.
    boxMin -= glm::vec3(grow);
    boxMax += glm::vec3(grow);
    return boxMin.x <= stock.maxX && stock.minX <= boxMax.x && boxMin.y <= stock.maxY &&
           stock.minY <= boxMax.y && boxMin.z <= stock.stockZMax && stock.stockZMin <= boxMax.z;
}

} // namespace

// Heights may repeat, which makes a flat step in the radius, but they may not fall, and at least
// one must rise or the part would have no length. Written as (height, radius), (0, 5), (0, 10) is
// refused while (0, 5), (0, 10), (20, 10) passes.
bool isValidCollisionProfile(const CollisionProfile& profile)
{
    if (profile.size() < 2)
        return false;
    bool grows = false;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const ProfileSample& s = profile[i];
        // The radius test is written as a negation around "greater than", so zero is refused along
        // with negative values.
        if (!std::isfinite(s.axial) || !std::isfinite(s.radius) || s.axial < 0.0f ||
            !(s.radius > 0.0f))
            return false;
        if (i > 0) {
            if (s.axial < profile[i - 1].axial)
                return false;
            grows = grows || s.axial > profile[i - 1].axial;
        }
    }
    return grows;
}

const CollisionProfile& GetAssemblyCollisionProfile(const ToolAssemblyProfile& profile,
                                                    CollisionKind kind)
{
    // Static because a reference to it is returned. The other two results refer into `profile` and
    // are valid only as long as it is.
    static const CollisionProfile emptyProfile;
    if (kind == CollisionKind::StopCollar)
        return profile.stopCollar;
    if (kind == CollisionKind::Spindle)
        return profile.spindle;
    return emptyProfile;
}

void AssemblyProfileToRevolution(const CollisionProfile& profile, std::vector<float>& radii,
                                 std::vector<float>& heights)
{
    radii.clear();
    heights.clear();
    if (!isValidCollisionProfile(profile))
        return;
    for (const ProfileSample& s : profile) {
        radii.push_back(s.radius);
        heights.push_back(s.axial);
    }
}

// Builds up to four points: flute end, neck end, the step to the shank radius and the top. With
// flutes to 20, a shoulder at 30, length 50, cutter radius 3, handle diameter 10 and no extra
// radius, the (radius, height) points are (3, 20), (3, 30), (5, 30), (5, 50).
void BuildShankProfile(const CNCToolInfo& tool, std::vector<float>& radii,
                       std::vector<float>& heights, float length, float extraRadius)
{
    radii.clear();
    heights.clear();
    const float flute = tool.fluteLength;
    if (tool.type == "laser" || !positiveFinite(flute) || tool.profileRadii.empty() ||
        !std::isfinite(length) || !(length > flute))
        return;
    const float e = positiveFinite(extraRadius) ? extraRadius : 0.0f;
    // The last radius of the cutter profile serves as the neck radius, so the neck continues from
    // where the cutter ends.
    const float cutterRadius = std::max(tool.profileRadii.back(), 0.0f);
    const float m = cutterRadius + e;
    // The shank diameter is the handle's if that is usable, else the tool's, else twice the cutter
    // radius.
    float diameter = 2.0f * cutterRadius;
    if (positiveFinite(tool.handleDiameter))
        diameter = tool.handleDiameter;
    else if (positiveFinite(tool.diameter))
        diameter = tool.diameter;
    const float r = std::max(diameter / 2.0f, 0.0f) + e;
    const float shoulder = std::isfinite(tool.shoulderLength) ? tool.shoulderLength : flute;
    // A shoulder below the flute end leaves no neck, and one beyond the requested length is cut
    // off there, so heights never run past `length` or back down.
    const float neckEnd = flute > shoulder ? flute : std::min(shoulder, length);

    const auto add = [&](float radius, float height) {
        radii.push_back(radius);
        heights.push_back(height);
    };
    add(m, flute);
    if (neckEnd > flute + kPartEpsilon)
        add(m, neckEnd);
    // Repeats the neck's end height with the shank radius, giving a flat ring instead of a cone.
    // It is left out when both radii agree, as it would only double a point.
    if (length - kPartEpsilon > neckEnd && std::fabs(r - m) > kPartEpsilon)
        add(r, neckEnd);
    // The size test guarantees a second point even when the length is within the epsilon of the
    // flute end; a single point would describe no solid.
    if (radii.size() == 1 || length > heights.back() + kPartEpsilon)
        add(r, length);
}

Tool BuildShankTool(const CNCToolInfo& tool, int radialSegments, float length, float extraRadius,
                    float cellSize, const glm::vec3& axis)
{
    std::vector<float> radii, heights;
    BuildShankProfile(tool, radii, heights, length, extraRadius);
    Tool shank;
    BuildToolMap(shank, radii, heights, radialSegments, cellSize, axis);
    return shank;
}

glm::vec3 ToolAxisDirection(float angleDegrees, bool tiltAxisMode)
{
    if (tiltAxisMode) {
        const float radians = angleDegrees * kPiF / 180.0f;
        // The Y part is the sine set against a fixed -1, so the vector is longer than 1 for most
        // angles and has to be normalized. An angle of 0 gives straight down, and 30 degrees gives
        // (0, 0.5, -1) before scaling.
        return glm::normalize(glm::vec3(0.0f, std::sin(radians), -1.0f));
    }
    // Exactly the axis the OpenCL batch turns its maps to: a map built on
    // the processor for an angle is then the device's map to the bit, and
    // the stock does not depend on where the maps were built.
    const double radians = degreesToRadians(angleDegrees);
    return {0.0f, static_cast<float>(std::sin(radians)), static_cast<float>(std::cos(radians))};
}

bool ShankReach(const CNCToolInfo& tool, const glm::vec3& axis, const glm::vec3& from,
                const glm::vec3& to, const CompressVolume& stock, float& reach, float cellSize)
{
    reach = 0.0f;
    const float flute = tool.fluteLength;
    if (tool.type == "laser" || !positiveFinite(flute) || tool.profileRadii.empty())
        return false;
    // Distance along the axis changes linearly over the box and over the move, so its maximum is
    // found at one of the eight corners seen from one of the two end positions.
    float projection = -FLT_MAX;
    for (const glm::vec3& p : {from, to}) {
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 c((corner & 1) ? stock.maxX : stock.minX,
                              (corner & 2) ? stock.maxY : stock.minY,
                              (corner & 4) ? stock.stockZMax : stock.stockZMin);
            projection = std::max(projection, glm::dot(c - p, axis));
        }
    }
    // One cell of margin is added. With the axis along +Z, the stock top at 10, the lowest tip at
    // -5 and cells of 0.5, the projection is 15 and the reach 15.5; flutes 20 long would then end
    // the test here.
    reach = std::max(cellSize, 0.0001f) + projection;
    if (!std::isfinite(reach) || reach <= flute) {
        reach = 0.0f;
        return false;
    }
    const float r = std::max(tool.profileRadii.back(), 0.0f);
    float d = tool.diameter > 0.0f ? tool.diameter : 0.0f;
    if (positiveFinite(tool.handleDiameter))
        d = tool.handleDiameter;
    // The wider of shank and cutter counts, since the neck has the cutter's radius, plus half a
    // cell for the width of the grid cells.
    const float grow = std::max(d / 2.0f, r) + std::max(cellSize / 2.0f, 0.0f);
    // Only the axis from the flute end up to the reach is tested. The cutting length below may
    // touch the stock without making this true.
    if (sweptAxisMeetsStock(axis, from, to, flute, reach, grow, stock))
        return true;
    reach = 0.0f;
    return false;
}

bool PartSweepTouchesStock(const CollisionProfile& profile, const glm::vec3& axis,
                           const glm::vec3& from, const glm::vec3& to, const CompressVolume& stock,
                           float cellSize)
{
    if (!isValidCollisionProfile(profile))
        return false;
    // The whole outline is treated as one cylinder of its widest radius, so a narrow part with one
    // wide flange is tested as if it were wide all along.
    float low = FLT_MAX, high = -FLT_MAX, widest = 0.0f;
    for (const ProfileSample& s : profile) {
        low = std::min(low, s.axial);
        high = std::max(high, s.axial);
        widest = std::max(widest, s.radius);
    }
    const float grow = std::max(cellSize / 2.0f, 0.0f) + widest;
    return sweptAxisMeetsStock(axis, from, to, low, high, grow, stock);
}

} // namespace cutsim
