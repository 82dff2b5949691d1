// The arc writer's run grouping loses no move: over random polylines whose
// colour changes at random (where the points touch and where they do not),
// the program written with fitted arcs, read back and sampled, passes over
// every input cutting segment in order, within the fitting tolerance.
#include "geometry/MathConstants.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/toolpath/gcode/ProgramWords.h"
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/ArcFitter.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using brenwick::test::lines;
using brenwick::test::millingParam;
using brenwick::test::programWords;

// Cutting colours only: a rapid run is never written as a cut.
const glm::vec3 runColours[] = {{0, 0, 1}, {0, 1, 0}, {0, 0.5f, 1}};

struct Segment
{
    glm::vec3 a;
    glm::vec3 b;
};

// A random toolpath in segment form: zigzags and runs along a circle in
// 10-degree steps, level and sloped, with jumps (a segment that starts away
// from the last one's end) and colour changes. Every corner outside the
// circle runs turns by 45 degrees or more, so the fitter keeps those
// straight and fits arcs only where the points lie on a circle.
struct RandomPath
{
    explicit RandomPath(unsigned seed) : random(seed) {}

    void build(int pieces)
    {
        glm::vec3 at(0.0f, 0.0f, -1.0f);
        float heading = 0.0f;
        std::size_t colour = 0;
        for (int piece = 0; piece < pieces; ++piece) {
            if (chance(0.3))
                colour = pick(3);
            heading += sharpTurn();
            if (chance(0.2)) {
                at += uniform(3, 8) * direction(heading);
                heading += sharpTurn();
            }
            if (chance(0.3)) {
                const float radius = uniform(5, 20);
                const float turn = chance(0.5) ? 1.0f : -1.0f;
                const glm::vec3 centre =
                    at + radius * glm::vec3(-std::sin(heading) * turn, std::cos(heading) * turn, 0);
                float angle = std::atan2(at.y - centre.y, at.x - centre.x);
                const int steps = 3 + static_cast<int>(pick(8));
                for (int s = 0; s < steps; ++s) {
                    angle += turn * static_cast<float>(10.0 * Math::kPi / 180.0);
                    const glm::vec3 next =
                        centre + radius * glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
                    add(at, next, colour);
                    at = next;
                    if (chance(0.1))
                        colour = pick(3); // a change where the points touch
                }
                heading = angle + turn * static_cast<float>(Math::kPi / 2.0);
            } else {
                glm::vec3 next = at + uniform(1, 8) * direction(heading);
                if (chance(0.2))
                    next.z = std::min(-0.5f, at.z + uniform(-1.5f, 1.0f)); // sloped
                add(at, next, colour);
                at = next;
            }
        }
    }

    static glm::vec3 direction(float heading)
    {
        return {std::cos(heading), std::sin(heading), 0.0f};
    }
    float sharpTurn() { return (chance(0.5) ? 1.0f : -1.0f) * uniform(0.8f, 2.8f); }

    void add(const glm::vec3& a, const glm::vec3& b, std::size_t colour)
    {
        geometry->position.data.push_back(a);
        geometry->position.data.push_back(b);
        // Now and then the colour changes inside one segment.
        const std::size_t end = chance(0.05) ? pick(3) : colour;
        geometry->color.data.push_back(runColours[colour]);
        geometry->color.data.push_back(runColours[end]);
        cuts.push_back({a, b});
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
    float uniform(float low, float high)
    {
        return std::uniform_real_distribution<float>(low, high)(random);
    }
    std::size_t pick(std::size_t n)
    {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    }

    std::mt19937 random;
    std::unique_ptr<GCodeGeometry> geometry = std::make_unique<GCodeGeometry>();
    std::vector<Segment> cuts;
};

// The feed moves of a program as short straight pieces: lines as they are,
// G2/G3 arcs (centre relative to the start, in the plane) in 1-degree steps.
std::vector<Segment> feedPieces(const std::vector<std::string>& program)
{
    std::vector<Segment> pieces;
    glm::vec3 at(0.0f);
    int motion = 0;
    for (const std::string& line : program) {
        auto words = programWords(line);
        if (words.count('G') == 0 || words['G'] > 3.0)
            continue;
        motion = static_cast<int>(words['G']);
        glm::vec3 to = at;
        if (words.count('X'))
            to.x = static_cast<float>(words['X']);
        if (words.count('Y'))
            to.y = static_cast<float>(words['Y']);
        if (words.count('Z'))
            to.z = static_cast<float>(words['Z']);
        if (motion == 1) {
            pieces.push_back({at, to});
        } else if (motion >= 2) {
            const glm::vec3 centre =
                at + glm::vec3(static_cast<float>(words['I']), static_cast<float>(words['J']), 0);
            const double r0 = glm::length(glm::vec2(at - centre));
            const double r1 = glm::length(glm::vec2(to - centre));
            const double a0 = std::atan2(at.y - centre.y, at.x - centre.x);
            double a1 = std::atan2(to.y - centre.y, to.x - centre.x);
            if (motion == 3 && a1 <= a0)
                a1 += 2.0 * Math::kPi;
            if (motion == 2 && a1 >= a0)
                a1 -= 2.0 * Math::kPi;
            // One step per degree and per 0.25 of arc length, so that a
            // large radius is sampled finely too.
            const double sweep = std::fabs(a1 - a0);
            const int steps = std::max({1, static_cast<int>(sweep * 180.0 / Math::kPi),
                                        static_cast<int>(sweep * r0 / 0.25)});
            glm::vec3 previous = at;
            for (int s = 1; s <= steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                const double a = a0 + t * (a1 - a0);
                const double r = r0 + t * (r1 - r0);
                const glm::vec3 p(centre.x + static_cast<float>(r * std::cos(a)),
                                  centre.y + static_cast<float>(r * std::sin(a)),
                                  at.z + static_cast<float>(t) * (to.z - at.z));
                pieces.push_back({previous, p});
                previous = p;
            }
        }
        at = to;
    }
    return pieces;
}

float distanceToPiece(const glm::vec3& p, const Segment& s)
{
    const glm::vec3 d = s.b - s.a;
    const float length2 = glm::dot(d, d);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - s.a, d) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, s.a + t * d);
}

// The first input segment the program does not pass over in order, as
// "segment k"; empty when every one is covered.
std::string firstUncovered(const std::vector<Segment>& cuts, const std::vector<Segment>& pieces,
                           float tolerance)
{
    std::size_t cursor = 0;
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        for (int s = 0; s <= 8; ++s) {
            const glm::vec3 p = glm::mix(cuts[k].a, cuts[k].b, static_cast<float>(s) / 8.0f);
            std::size_t j = cursor;
            while (j < pieces.size() && distanceToPiece(p, pieces[j]) > tolerance)
                ++j;
            if (j == pieces.size())
                return "segment " + std::to_string(k) + " sample " + std::to_string(s);
            cursor = j;
        }
    }
    return {};
}

TEST(ArcRunGrouping, EveryInputSegmentIsWrittenInOrder)
{
    // The chords of a 10-degree step on a radius of 20 lie 0.076 inside the
    // arc; the 0.01 grid adds under 0.01.
    constexpr float tolerance = 0.1f;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        RandomPath path(seed);
        path.build(4 + static_cast<int>(seed % 12));
        GCodeGenerator writer;
        const std::vector<std::string> program =
            lines(writer.getGCodeToArc(path.geometry.get(), millingParam(), true));
        ASSERT_EQ(firstUncovered(path.cuts, feedPieces(program), tolerance), "");
    }
}

// A nearly straight random polyline: equal steps of 1 to 4 whose heading
// turns one way by under a degree a step, the turn swinging slowly by up to
// a tenth about its mean, so that the points lie on circles of hundreds of
// millimetres whose radius changes a little along the way.
std::vector<Segment> nearlyStraightPath(unsigned seed, GCodeGeometry& geometry)
{
    std::mt19937 random(seed);
    const auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    std::vector<Segment> cuts;
    glm::vec3 at(0.0f, 0.0f, -1.0f);
    float heading = uniform(0.0f, 6.28f);
    const float step = uniform(1.0f, 4.0f);
    const float turn = (seed % 2 == 0 ? 1.0f : -1.0f) * uniform(0.003f, 0.012f);
    const float swing = uniform(0.03f, 0.11f);
    const float pace = uniform(0.02f, 0.08f);
    const float phase = uniform(0.0f, 6.28f);
    const int count = 60 + static_cast<int>(seed % 80);
    for (int i = 0; i < count; ++i) {
        heading += turn * (1.0f + swing * std::sin(phase + pace * static_cast<float>(i)));
        const glm::vec3 next = at + step * glm::vec3(std::cos(heading), std::sin(heading), 0.0f);
        geometry.position.data.push_back(at);
        geometry.position.data.push_back(next);
        geometry.color.data.push_back(runColours[0]);
        geometry.color.data.push_back(runColours[0]);
        cuts.push_back({at, next});
        at = next;
    }
    return cuts;
}

// The farthest point of a written arc from the input polyline.
float farthestArcPoint(const std::vector<std::string>& program, const std::vector<Segment>& cuts)
{
    float farthest = 0.0f;
    std::vector<std::string> arcsOnly;
    glm::vec3 at(0.0f);
    for (const std::string& line : program) {
        auto words = programWords(line);
        const bool arc = words.count('G') != 0 && (words['G'] == 2.0 || words['G'] == 3.0);
        if (arc) {
            // The arc alone, from where the program stands.
            const std::vector<std::string> piece = {fmt::format("G1 X{} Y{} Z{}", at.x, at.y, at.z),
                                                    line};
            for (const Segment& s : feedPieces(piece)) {
                float nearest = std::numeric_limits<float>::max();
                for (const Segment& cut : cuts)
                    nearest = std::min(nearest, distanceToPiece(s.b, cut));
                farthest = std::max(farthest, nearest);
            }
        }
        if (words.count('G') != 0 && words['G'] <= 3.0) {
            if (words.count('X'))
                at.x = static_cast<float>(words['X']);
            if (words.count('Y'))
                at.y = static_cast<float>(words['Y']);
            if (words.count('Z'))
                at.z = static_cast<float>(words['Z']);
        }
    }
    return farthest;
}

TEST(ArcRunGrouping, ArcsOnNearlyStraightRunsStayWithinTheFittingTolerance)
{
    // The fitting tolerance of the arcs, and what the 0.01 grid of the
    // program text adds to the centre and the end points.
    constexpr float tolerance = static_cast<float>(Fitter::fittingTolerance) + 0.015f;
    int arcs = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        GCodeGeometry geometry;
        const std::vector<Segment> cuts = nearlyStraightPath(seed, geometry);
        GCodeGenerator writer;
        const std::vector<std::string> program =
            lines(writer.getGCodeToArc(&geometry, millingParam(), true));
        for (const brenwick::test::ProgramMoveLine& move :
             brenwick::test::programMoveLines(program))
            arcs += move.arc();
        ASSERT_LE(farthestArcPoint(program, cuts), tolerance);
        ASSERT_EQ(firstUncovered(cuts, feedPieces(program), tolerance), "");
    }
    // The runs still become arcs where the points allow it.
    EXPECT_GT(arcs, 0);
}

// The smallest case: a cut, a colour change away from its end, a cut.
TEST(ArcRunGrouping, ColourChangeBetweenSeparatePointsStartsARun)
{
    GCodeGeometry geometry;
    geometry.position.data = {{0, 0, -1}, {10, 0, -1}, {20, 5, -1}, {30, 5, -1}};
    geometry.color.data = {runColours[0], runColours[0], runColours[1], runColours[1]};
    GCodeGenerator writer;
    const std::vector<std::string> program =
        lines(writer.getGCodeToArc(&geometry, millingParam(), true));
    const std::vector<Segment> cuts = {{{0, 0, -1}, {10, 0, -1}}, {{20, 5, -1}, {30, 5, -1}}};
    EXPECT_EQ(firstUncovered(cuts, feedPieces(program), 0.01f), "");
}

} // namespace
