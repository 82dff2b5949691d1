#pragma once
// The inputs the pruned narrowest-gap searches are checked on, shared by
// the processor and the device tests: sawtooth strips, rings, random
// segments over a table of extents and thresholds, and the inputs the
// pruned forms hand to the plain one.

#include "recommend/detect/NarrowGapRecords.h"
#include "recommend/detect/NarrowestDetector.h"

#include "tests/support/shapes/DrawingRings.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace brenwick::test::gaps {

using namespace brenwick::test::shapes;

struct GapInputs
{
    std::vector<Point_LineIndex_CL> probes;
    std::vector<LineData_CL> segments;
};

struct PrunedCase
{
    std::string name;
    GapInputs in;
    float extent;
    float threshold;
    int counts; // the reference finds a counted value: 1 yes, 0 no, -1 either
};

inline Point_LineIndex_CL at(float x, float y, float z, int32_t index)
{
    Point_LineIndex_CL p;
    p.x = x, p.y = y, p.z = z, p.line_index = index;
    return p;
}

inline Clipper2Lib::PathD asPath(const Ring& ring, double dx = 0.0, double dy = 0.0)
{
    Clipper2Lib::PathD path;
    for (const glm::dvec2& p : ring)
        path.emplace_back(p.x + dx, p.y + dy);
    return path;
}

inline GapInputs fromPaths(const std::vector<Clipper2Lib::PathD>& paths)
{
    GapInputs in;
    NarrowestDetector().setPointLineIndex(paths, in.probes, in.segments);
    return in;
}

// A strip 3 wide whose long sides are sawteeth of 2.5 steps, 0.2 deep.
inline Clipper2Lib::PathD sawtooth(int perSide, double dx)
{
    Clipper2Lib::PathD path;
    for (int i = 0; i <= perSide; ++i)
        path.emplace_back(dx + 2.5 * i, i % 2 ? 0.2 : 0.0);
    for (int i = perSide; i >= 0; --i)
        path.emplace_back(dx + 2.5 * i, i % 2 ? 2.8 : 3.0);
    return path;
}

// Segments at random in a cube of `size` around `origin`, each sampled
// every `step` under its own index (as the 3D form samples), some of zero
// length and some repeated under another index.
inline GapInputs randomSegments(unsigned seed, int count, float size, float origin, float step)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(origin, origin + size);
    std::uniform_real_distribution<float> offset(-3.0f, 3.0f);
    GapInputs in;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 a(coordinate(random), coordinate(random), coordinate(random));
        glm::vec3 b = a + glm::vec3(offset(random), offset(random), offset(random));
        if (i % 17 == 3)
            b = a;
        if (i % 23 == 5 && !in.segments.empty()) {
            const LineData_CL& twin = in.segments.back();
            b = glm::vec3(twin.b.x, twin.b.y, twin.b.z);
        }
        LineData_CL s;
        s.a = at(a.x, a.y, a.z, i);
        s.b = at(b.x, b.y, b.z, i);
        s.line_index = i;
        in.segments.push_back(s);
        const std::vector<glm::vec3> samples = sampleLine(a, b, step);
        for (const glm::vec3& p : samples)
            in.probes.push_back(at(p.x, p.y, p.z, i));
        if (samples.empty())
            in.probes.push_back(at(a.x, a.y, a.z, i));
    }
    return in;
}

inline uint32_t bitsOf(float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

inline std::vector<PrunedCase> prunedCases()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double radii[4] = {2, 3, 4, 5};
    std::vector<PrunedCase> cases = {
        {"sawtooth strip", fromPaths({sawtooth(150, 0.0)}), 100.0f, 0.5f, 1},
        {"sawtooth strip far out", fromPaths({sawtooth(60, 3.0e5)}), 100.0f, 0.5f, 1},
        {"rounded block with a round hole",
         fromPaths({asPath(roundedRectangleRing(0, 0, 60, 40, radii, 12, 3.0)),
                    asPath(circleRing(30, 20, 6, 40))}),
         100.0f, 0.5f, 1},
        {"slot, cube narrower than its length", fromPaths({asPath(rectangleRing(0, 0, 30, 4))}),
         5.0f, 0.5f, 1},
        {"squares far apart",
         fromPaths({asPath(rectangleRing(0, 0, 10, 10)), asPath(rectangleRing(500, 0, 10, 10))}),
         100.0f, 0.5f, 1},
        {"narrow rectangle, nothing counts", fromPaths({asPath(rectangleRing(0, 0, 10, 0.5))}),
         100.0f, 0.5f, 0},
        {"no probes",
         {{}, fromPaths({asPath(rectangleRing(0, 0, 10, 10))}).segments},
         100.0f,
         0.5f,
         0},
        {"no segments",
         {fromPaths({asPath(rectangleRing(0, 0, 1, 1))}).probes, {}},
         100.0f,
         0.5f,
         0},
    };
    for (const float extent : {5.0f, 0.7f, inf, -1.0f})
        for (const float threshold : {0.05f, -1.0f, -0.5f, 0.0f, 4.0f, 1e9f})
            cases.push_back({"random segments, extent " + std::to_string(extent) + ", threshold " +
                                 std::to_string(threshold),
                             randomSegments(7, 150, 20.0f, -10.0f, 0.2f), extent, threshold,
                             threshold > 1e6f ? 0
                             : extent >= 5.0f ? 1
                                              : -1});
    cases.push_back(
        {"random segments far out", randomSegments(11, 150, 20.0f, 2.0e6f, 0.2f), 5.0f, 0.05f, 1});
    cases.push_back({"random segments near the largest pruned coordinate",
                     randomSegments(13, 60, 1.0e13f, 5.0e14f, 1.0e12f), 1.0e14f, 0.05f, 1});
    // Inputs the pruned form hands to the plain one.
    PrunedCase nanProbe{"a NaN probe", randomSegments(17, 60, 20.0f, 0.0f, 0.2f), 5.0f, 0.05f, 1};
    nanProbe.in.probes[40].y = nan;
    cases.push_back(nanProbe);
    PrunedCase infEnd{"an endless segment", randomSegments(19, 60, 20.0f, 0.0f, 0.2f), 5.0f, 0.05f,
                      1};
    infEnd.in.segments[9].b.x = inf;
    cases.push_back(infEnd);
    PrunedCase huge{"a coordinate past 1e15", randomSegments(23, 60, 20.0f, 0.0f, 0.2f), 5.0f,
                    0.05f, 1};
    huge.in.segments[3].a.z = 2.0e15f;
    cases.push_back(huge);
    cases.push_back({"NaN extent", randomSegments(29, 40, 20.0f, 0.0f, 0.2f), nan, 0.05f, 0});
    cases.push_back(
        {"threshold below -1", randomSegments(31, 40, 20.0f, 0.0f, 0.2f), 5.0f, -2.0f, 1});
    cases.push_back({"NaN threshold", randomSegments(37, 40, 20.0f, 0.0f, 0.2f), 5.0f, nan, 0});
    // A group's index used again after another group: two groups, both
    // kept apart from the segment of that index.
    GapInputs repeated = fromPaths({asPath(rectangleRing(0, 0, 10, 4))});
    const size_t half = repeated.probes.size() / 2;
    for (size_t i = 0; i < half; ++i)
        repeated.probes.push_back(at(repeated.probes[i].x, repeated.probes[i].y + 1.5f, 0.0f,
                                     repeated.probes[i].line_index));
    cases.push_back({"an index in two runs", repeated, 100.0f, 0.5f, 1});
    return cases;
}

} // namespace brenwick::test::gaps
