// Revolution profiles of the cutter kinds, from the tip upwards.
#include "cutsim/CNCToolInfo.h"
#include "cutsim/Pi.h"

#include <algorithm>
#include <cmath>

namespace cutsim {

namespace {

constexpr float kProfileEpsilon = 0.000001f;

void addPoint(CNCToolInfo& tool, float radius, float height)
{
    // Radii and heights are parallel arrays, so a point must be added to both.
    tool.profileRadii.push_back(radius);
    tool.profileHeights.push_back(height);
}

void flatProfile(CNCToolInfo& tool, float r, float l)
{
    addPoint(tool, r, 0.0f);
    addPoint(tool, r, l);
}

// 13 points of a quarter circle of radius `ball`, up to height `top`.
void ballPoints(CNCToolInfo& tool, float ball, float top)
{
    // With a ball of 3 and a top of 3, step 6 has h = 1.5 and radius sqrt(9 - 2.25), about 2.6.
    // The max keeps rounding from putting a negative number under the root.
    for (int k = 0; k <= 12; ++k) {
        const float h = static_cast<float>(k) * top / 12.0f;
        const float d = ball - h;
        addPoint(tool, std::sqrt(std::max(ball * ball - d * d, 0.0f)), h);
    }
}

} // namespace

void BuildToolProfile(CNCToolInfo& tool)
{
    tool.profileRadii.clear();
    tool.profileHeights.clear();
    const float r = tool.diameter / 2.0f;
    // A missing or non-finite flute length becomes a tiny positive one, so the profile keeps some
    // height.
    const float l =
        std::isfinite(tool.fluteLength) && tool.fluteLength > 0.0f ? tool.fluteLength : 0.0001f;
    const float rt = (tool.tipDiameter > 0.0f ? tool.tipDiameter : tool.diameter) / 2.0f;
    const std::string& type = tool.type;

    if (type == "ball nose") {
        // A flute shorter than the radius cuts the ball off at l.
        ballPoints(tool, r, std::min(l, r));
        if (l > r)
            addPoint(tool, r, l);
        return;
    }
    if (type == "engraving" || type == "v-bit") {
        const float t = std::tan(tool.halfAngle * kPiF / 180.0f);
        // hc is the height at which the cone reaches full radius: r = 3, rt = 0.5 and a half angle
        // of 45 degrees give 2.5.
        float hc = t > kProfileEpsilon ? (r - rt) / t : 0.0f;
        hc = std::min(hc, l);
        for (int k = 0; k <= 8; ++k) {
            const float h = static_cast<float>(k) * hc / 8.0f;
            addPoint(tool, std::min(rt + h * t, r), h);
        }
        if (l > hc + kProfileEpsilon)
            addPoint(tool, r, l);
        return;
    }
    if (type == "tapered ball nose") {
        const float c = std::max(tool.cornerRadius, 0.0f);
        if (c <= kProfileEpsilon) {
            flatProfile(tool, r, l);
            return;
        }
        // The ball may not be wider than the tool. Eight straight steps then lead from (a, a) to
        // (r, l): a = 1, r = 3, l = 9 passes (2, 5) halfway.
        const float a = std::min(c, r);
        ballPoints(tool, a, std::min(a, l));
        if (l > a + kProfileEpsilon) {
            for (int m = 1; m <= 8; ++m) {
                const float s = static_cast<float>(m) / 8.0f;
                addPoint(tool, a + (r - a) * s, a + (l - a) * s);
            }
        }
        return;
    }
    // Types not named above become a plain cylinder.
    flatProfile(tool, r, l);
}

} // namespace cutsim
