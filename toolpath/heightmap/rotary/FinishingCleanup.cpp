// The last stage of the finishing cylinder map: the entry ramp in front of
// the first cut, the thinning of exactly straight runs and the safe-height
// limit in the y = 0 plane where that height clears the part. Ramps are laid out unrolled (axial
// position, arc length, height above the surface) and placed round the axis.
#include "geometry/MathConstants.h"
#include "toolpath/heightmap/rotary/FinishingPasses.h"

#include "toolpath/heightmap/rotary/RotaryCells.h"

#include <algorithm>
#include <cmath>

namespace fbvh::finishing {

namespace {

// The slope the finishing ramps descend at, about 2 degrees; the engine
// keeps it, and the bottom below, after a ramp.
constexpr float kFinishingRampAngle = 0.034907f;
constexpr float kFinishingRampBottom = -7.12f;

// The depth of the tool map under an axial position of the work frame and
// an angle (radians): the cell whose row and column are nearest.
float depthUnderPoint(const FBVH& e, const HeightMap<glm::vec3>& tool, float x, double radians)
{
    int row = -1;
    if (tool.height > 0) {
        const double pitch = double(e.cylinderSize.x) / double(tool.height);
        const double r = pitch > 0.0 ? std::round(double(x - e.cylinderStart.x) / pitch) : 0.0;
        if (std::isfinite(r) && r > -1.0e9 && r < 1.0e9)
            row = int(r);
    }
    return rotary::surfaceDepth(e, tool, rotary::columnOfAngle(radians, tool.width), row);
}

// The list the stage builds: vertices with their companions in step.
struct FinishedLists
{
    std::vector<glm::vec4> vertices;
    std::vector<int> codes;
    std::vector<unsigned> zFlags;
    std::vector<glm::vec3> rays;
    std::vector<double> speeds;

    void add(const glm::vec4& v, int code, unsigned zFlag, const glm::vec3& ray, double speed)
    {
        vertices.push_back(v);
        codes.push_back(code);
        zFlags.push_back(zFlag);
        rays.push_back(ray);
        speeds.push_back(speed);
    }
    void keep(const FBVH& e, std::size_t k)
    {
        add(e.pathVertex[k], e.pathFlags[k], e.pathZFlags[k], e.rayPathVertex[k], e.speeds[k]);
    }
};

// The ramp profile over an entry line from the first cut vertex: heights
// above the surface, at most a whole-step division of the radius deep.
std::vector<glm::vec4> finishingRampProfile(FBVH& e, const std::vector<glm::vec4>& line)
{
    e.rampingAngle2 = kFinishingRampAngle;
    e.depthLimit = kFinishingRampBottom;
    const double h = e.cylinderDiameter * 0.5;
    const double step = h / std::ceil(h / double(e.stepDown));
    if (!(step > 0.0) || !std::isfinite(step))
        return {};
    return e.addRampEntry(line, false, e.rampingDistance, e.rampingAngle, kFinishingRampAngle,
                          e.rampingZ, float(step), 0.0f);
}

// Entry line points after the first: floor(rampingDistance / cell size).
int entryLineCount(const FBVH& e)
{
    const float q = std::floor(e.rampingDistance / e.cellSize);
    if (!(q >= 0.0f))
        return -1;
    return int(std::min(q, 1.0e7f));
}

void rampAlongAxis(FBVH& e, const HeightMap<glm::vec3>& tool, FinishedLists& out)
{
    const glm::vec4 v1 = e.pathVertex[1];
    const int m = entryLineCount(e);
    std::vector<glm::vec4> line;
    for (int i = 0; i <= m; ++i)
        line.emplace_back(v1.x + float(i) * e.cellSize, v1.y, 0.0f, 0.0f);
    const std::vector<glm::vec4> ramp = finishingRampProfile(e, line);
    const double phi = rotary::angleOfFlag(e, e.pathFlags[1]);
    const double half = e.cylinderDiameter * 0.5;
    for (const glm::vec4& q : ramp) {
        const double surface = half - double(depthUnderPoint(e, tool, q.x, phi));
        const glm::vec2 yz = rotary::aboutAxis(e, double(q.z) + std::max(surface, 0.0), phi);
        out.add(glm::vec4(q.x, yz.x, yz.y, 0.0f), e.pathFlags[1], e.pathZFlags[1],
                e.rayPathVertex[1], e.speeds[1]);
    }
}

void rampAroundAxis(FBVH& e, const HeightMap<glm::vec3>& tool, FinishedLists& out)
{
    const glm::vec4 v1 = e.pathVertex[1];
    const int m = entryLineCount(e);
    std::vector<glm::vec4> line;
    for (int i = 0; i <= m; ++i)
        line.emplace_back(v1.x, float(i) * e.cellSize, 0.0f, 0.0f);
    const std::vector<glm::vec4> ramp = finishingRampProfile(e, line);
    if (ramp.empty())
        return;
    // Ten intervals a ramp segment, the last joined to the first cut vertex
    // on the unrolled cylinder (arc 0, height 0); shared ends twice.
    std::vector<glm::vec4> refined;
    for (std::size_t k = 0; k < ramp.size(); ++k) {
        const glm::vec4 next = k + 1 < ramp.size() ? ramp[k + 1] : glm::vec4(v1.x, 0, 0, 0);
        const std::vector<glm::vec4> part = FBVH::samplePointsBetween3D(ramp[k], next, 10);
        refined.insert(refined.end(), part.begin(), part.end());
    }
    const double half = e.cylinderDiameter * 0.5;
    const float t1 = depthUnderPoint(e, tool, refined[1].x, 0.0);
    const double firstRadius = half - double(t1);
    for (const glm::vec4& p : refined) {
        const double z = double(p.z) + firstRadius;
        // The arc, at most one circumference, as an angle at that radius.
        int code = 0;
        if (z > 0.0) {
            const auto circumference = float(Math::kTwoPi * z);
            const float arc = std::fabs(std::min(p.y, circumference));
            code = int(arc / float(z) * 360000.0f / Math::kTwoPiF);
        }
        const double theta = double(code) * Math::kTwoPi / 360000.0;
        const double own = z + double(t1) - double(depthUnderPoint(e, tool, p.x, theta));
        const glm::vec2 yz = rotary::aboutAxis(e, own, theta);
        out.add(glm::vec4(p.x, yz.x, yz.y, 0.0f), code, e.pathZFlags[0], e.rayPathVertex[0],
                e.speeds[0]);
    }
}

// Whether b lies on the straight run a -> c: the unit directions of both
// segments exactly equal; a zero-length segment never is.
bool straightThrough(const glm::vec4& a, const glm::vec4& b, const glm::vec4& c)
{
    const glm::vec3 u(b - a);
    const glm::vec3 v(c - b);
    const float lu = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    const float lv = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(lu > 0.0f) || !(lv > 0.0f))
        return false;
    return u * (1.0f / lu) == v * (1.0f / lv);
}

// The highest the tip stands above the axis anywhere on the part (the
// tool map's shallowest surface cell); below the axis when no cell meets
// the part.
double partTop(const FBVH& e, const HeightMap<glm::vec3>& tool)
{
    const double half = e.cylinderDiameter * 0.5;
    double shallowest = HUGE_VAL;
    for (const glm::vec3& cell : tool.data) {
        double d = double(cell.z);
        if (!(d <= 10000.0))
            continue; // no surface under this cell
        if (e.capHeights)
            d = std::min(d, half + double(e.heightCapMargin));
        shallowest = std::min(shallowest, d);
    }
    return double(e.cylinderOrigin.z) + half - shallowest;
}

} // namespace

void finishPath(FBVH& e, const HeightMap<glm::vec3>& tool, bool alongAxis)
{
    e.rotaryAxisPoint = glm::vec3(0.0f, e.cylinderOrigin.y, e.cylinderOrigin.z);
    const std::size_t n = e.pathVertex.size();
    if (n < 3)
        return;
    const auto last = float(unsigned(e.pathFlags.back()));
    e.angleBaseNext = uint32_t(std::ceil(last / 360000.0f) * 360000.0f);

    FinishedLists out;
    out.keep(e, 0);
    if (e.useRamping) {
        if (alongAxis)
            rampAlongAxis(e, tool, out);
        else
            rampAroundAxis(e, tool, out);
    }
    for (std::size_t k = 1; k + 1 < n; ++k)
        if (!straightThrough(e.pathVertex[k - 1], e.pathVertex[k], e.pathVertex[k + 1]))
            out.keep(e, k);
    out.keep(e, n - 1);

    // The start and entry stay at or below the safe height, but only where
    // it clears the part: a safe height below the part's top (the default
    // of 0 lies on the axis) would flatten the angle-0 pass through it.
    if (double(e.safeHeight) >= partTop(e, tool))
        for (glm::vec4& v : out.vertices)
            if (std::fabs(v.y) < 1e-8f)
                v.z = std::min(v.z, e.safeHeight);
    e.pathVertex = std::move(out.vertices);
    e.pathFlags = std::move(out.codes);
    e.pathZFlags = std::move(out.zFlags);
    e.rayPathVertex = std::move(out.rays);
    e.speeds = std::move(out.speeds);
}

} // namespace fbvh::finishing
