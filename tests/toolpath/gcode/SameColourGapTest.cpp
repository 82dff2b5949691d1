// Cutting segments of one colour that do not touch: the arc-fitting writer
// crosses the gap between them above the work, as between any two runs,
// and joins only segments that touch.
#include "geometry/MathConstants.h"
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using brenwick::test::lines;
using brenwick::test::millingParam;
using brenwick::test::SegmentPath;
using Polyline = std::vector<glm::vec3>;

struct GapMove
{
    glm::vec3 from, to;
    bool cutting; // G1, G2 or G3
};

// The moves of a program in order, each from where the last one ended.
std::vector<GapMove> replayMoves(const std::string& program)
{
    std::vector<GapMove> moves;
    glm::vec3 at(0.0f, 0.0f, 15.0f);
    for (const std::string& line : lines(program)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        const bool rapid = word == "G0";
        if (!rapid && word != "G1" && word != "G2" && word != "G3")
            continue;
        glm::vec3 to = at;
        while (words >> word) {
            const float value = std::stof(word.substr(1));
            if (word[0] == 'X')
                to.x = value;
            else if (word[0] == 'Y')
                to.y = value;
            else if (word[0] == 'Z')
                to.z = value;
        }
        moves.push_back({at, to, !rapid});
        at = to;
    }
    return moves;
}

bool onPolyline(const glm::vec3& p, const Polyline& polyline)
{
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        const glm::vec3 a = polyline[i], b = polyline[i + 1];
        const glm::vec3 d = b - a;
        const float t = glm::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f);
        if (glm::length(a + t * d - p) < 1e-3f)
            return true;
    }
    return false;
}

Polyline quarterArc(float cx, float cy, float z)
{
    Polyline points;
    for (int i = 0; i <= 9; ++i) {
        const double a = i * 10.0 * Math::kPi / 180.0;
        points.emplace_back(cx + 10.0 * std::cos(a), cy + 10.0 * std::sin(a), z);
    }
    return points;
}

} // namespace

TEST(SameColourGap, TheToolCrossesAGapAboveTheWorkAndCutsOnlyAlongTheRuns)
{
    const struct
    {
        const char* name;
        std::vector<Polyline> runs; // all cutting, in order
        int lifts;                  // moves at or above the start height between cuts
    } cases[] = {
        {"two cuts in a line", {{{0, 0, -1}, {10, 0, -1}}, {{20, 0, -1}, {30, 0, -1}}}, 1},
        {"a cut, then one beside it back",
         {{{0, 0, -1}, {10, 0, -1}}, {{10, 5, -1}, {0, 5, -1}}},
         1},
        {"an arc, then a cut away from its end",
         {quarterArc(0, 0, -1), {{20, 20, -1}, {30, 20, -1}}},
         1},
        {"touching cuts stay one run", {{{0, 0, -1}, {10, 0, -1}}, {{10, 0, -1}, {10, 5, -1}}}, 0},
    };
    for (const auto& c : cases) {
        SegmentPath path;
        for (const Polyline& run : c.runs)
            path.add(run, false);
        GCodeGenerator writer;
        const ContourParam param = millingParam();
        const std::vector<GapMove> moves =
            replayMoves(writer.getGCodeToArc(path.geometry.get(), param, false));
        int lifts = 0;
        bool cutStarted = false;
        for (const GapMove& m : moves) {
            const bool inWork = m.from.z < 0.0f || m.to.z < 0.0f;
            const bool acrossPlane = m.from.x != m.to.x || m.from.y != m.to.y;
            if (m.cutting && inWork && acrossPlane) {
                // Every cut in the work runs along one of the runs.
                bool along = false;
                for (const Polyline& run : c.runs)
                    along = along || (onPolyline(m.from, run) && onPolyline(m.to, run));
                EXPECT_TRUE(along) << c.name << ": a cut from (" << m.from.x << ", " << m.from.y
                                   << ") to (" << m.to.x << ", " << m.to.y << ")";
                cutStarted = true;
            }
            if (cutStarted && !m.cutting && m.to.z >= param.startZ && m.from.z < param.startZ)
                ++lifts;
        }
        // The last lift, to the safe height at the end, is not between cuts.
        EXPECT_EQ(lifts - 1, c.lifts) << c.name;
    }
}
