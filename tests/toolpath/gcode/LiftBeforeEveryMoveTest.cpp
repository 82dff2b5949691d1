// The lift comes before the travel, in every writer and wherever a toolpath
// starts: over seeded families of jobs (several toolpaths of the same or of
// another tool, written one after the other as an export writes them), the
// tool rises to a toolpath's safe height before its first move across the
// work or turn of the A axis, and within any run of rapids no rise follows a
// move across. The toolpaths are made like the generators make them: runs of
// cuts at several depths joined by links that rise in place, travel and go
// down, links along the floor, rapids that rise and travel at once and
// marked run starts. A failure prints its seed.
#include "geometry/MathConstants.h"
#include "tests/support/ProgramRules.h"
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using brenwick::test::makeToolpath;
using brenwick::test::millingParam;
using brenwick::test::PathVertexSpec;
using brenwick::test::riseAfterTravel;
using brenwick::test::programrules::HeightTrack;
using brenwick::test::programrules::movesAcross;
namespace rules = brenwick::test::programrules;

// --- the checker: it reads only the text ---

// The first move across (X, Y or A) of a toolpath's text made below
// `clearance`, or with the height unknown; `z` is where the tool stands
// when the toolpath begins.
std::string travelBelowClearance(const std::string& text, double z, double clearance)
{
    HeightTrack height{z};
    for (const std::string& line : rules::textLines(text)) {
        const bool across = rules::isMotion(line) && movesAcross(line);
        if (across && !(height.z >= clearance - 1e-9))
            return line;
        if (across)
            return std::string();
        height.read(line);
    }
    return std::string();
}

// --- the families ---

struct Writer
{
    const char* name;
    // Builds a toolpath of this writer's kind from the random source and
    // writes it.
    std::function<std::string(GCodeGenerator&, const ContourParam&, std::mt19937&, bool)> write;
};

float pick(std::mt19937& random, std::initializer_list<float> values)
{
    std::uniform_int_distribution<std::size_t> index(0, values.size() - 1);
    return *(values.begin() + index(random));
}

float between(std::mt19937& random, float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(random);
}

bool chance(std::mt19937& random, double p)
{
    return std::bernoulli_distribution(p)(random);
}

// Runs of cuts at random depths joined by the links generators make; with
// `level`, each run keeps its depth (as the rotary V roughing layers do).
std::vector<PathVertexSpec> millingVertices(std::mt19937& random, const ContourParam& param,
                                            bool level = false)
{
    std::vector<PathVertexSpec> out;
    const int runs = std::uniform_int_distribution<int>(1, 5)(random);
    glm::vec3 at(between(random, -20, 20), between(random, -20, 20), between(random, -6, 0));
    if (chance(random, 0.3))
        out.push_back({{at.x, at.y, param.startZ}, true});
    for (int run = 0; run < runs; ++run) {
        const int cuts = std::uniform_int_distribution<int>(1, 6)(random);
        for (int i = 0; i < cuts; ++i) {
            out.push_back({at, false, run > 0 && i == 0 && chance(random, 0.5)});
            at += glm::vec3(between(random, -8, 8), between(random, -8, 8),
                            !level && chance(random, 0.3) ? between(random, -1, 0.5f) : 0.0f);
            at.z = std::min(at.z, 0.0f);
        }
        if (run + 1 == runs)
            break;
        glm::vec3 next(between(random, -30, 30), between(random, -30, 30), between(random, -6, 0));
        if (level) // and each layer below the one before
            next.z = std::min(next.z, at.z);
        const float link = pick(random, {param.startZ, param.startZ + 2.0f, at.z + 1.0f, at.z});
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0: // up in place, across, down by the next run's first cut
            out.push_back({{at.x, at.y, link}, true});
            out.push_back({{next.x, next.y, link}, true});
            break;
        case 1: // across at the floor
            out.push_back({{next.x, next.y, at.z}, true});
            break;
        case 2: // up and across at once
            out.push_back({{next.x, next.y, link}, true});
            break;
        default: // the next run starts with a marked cut
            break;
        }
        at = next;
    }
    return out;
}

std::unique_ptr<GCodeGeometry> millingPath(std::mt19937& random, const ContourParam& param,
                                           bool level = false)
{
    return makeToolpath(millingVertices(random, param, level));
}

std::unique_ptr<GCodeGeometry> drillPath(std::mt19937& random)
{
    std::vector<PathVertexSpec> out;
    const int holes = std::uniform_int_distribution<int>(1, 4)(random);
    for (int h = 0; h < holes; ++h) {
        const glm::vec2 c(between(random, -30, 30), between(random, -30, 30));
        out.push_back({{c.x, c.y, between(random, -3, 0)}});
        out.push_back({{c.x, c.y, between(random, -8, -3)}});
        if (chance(random, 0.5))
            out.push_back({{c.x, c.y, 5.0f}, true});
    }
    return makeToolpath(out);
}

std::unique_ptr<GCodeGeometry> segmentForm(std::mt19937& random, const ContourParam& param)
{
    const std::vector<PathVertexSpec> vertices = millingVertices(random, param);
    brenwick::test::SegmentPath path;
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
        path.add({vertices[i].position, vertices[i + 1].position}, vertices[i + 1].rapid);
    if (vertices.size() < 2)
        path.add({vertices[0].position, vertices[0].position + glm::vec3(1, 0, 0)}, false);
    return std::move(path.geometry);
}

// A rotary carving toolpath: rings and steps along the axis at several
// radii, with rapids that leave, travel or turn, and come back, in steps or
// in one move.
std::unique_ptr<GCodeGeometry> rotaryPath(std::mt19937& random)
{
    auto geometry = std::make_unique<GCodeGeometry>();
    auto add = [&](float x, float r, double degrees, bool rapid) {
        const double a = degrees * Math::kPi / 180.0;
        geometry->position.data.push_back(
            {x, static_cast<float>(r * std::sin(a)), static_cast<float>(r * std::cos(a))});
        geometry->color.data.push_back(rapid ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1));
        geometry->vertexCodes.push_back(static_cast<int32_t>(std::lround(degrees * 1000.0)));
        geometry->vertexFlags.push_back(0);
        geometry->vertexValues.push_back(1.0);
    };
    float x = between(random, 0, 40);
    double angle = 0.0;
    const int runs = std::uniform_int_distribution<int>(1, 4)(random);
    for (int run = 0; run < runs; ++run) {
        const float r = between(random, 4, 12);
        const int steps = std::uniform_int_distribution<int>(2, 6)(random);
        for (int i = 0; i < steps; ++i) {
            add(x, r, angle, false);
            if (chance(random, 0.5))
                angle += between(random, 10, 120);
            else
                x += between(random, 0.5f, 5);
        }
        if (run + 1 == runs)
            break; // the closing lifts from the last cut
        const float high = r + pick(random, {3.0f, 8.0f, 15.0f});
        switch (std::uniform_int_distribution<int>(0, 1)(random)) {
        case 0: // up, along, turned, down by the next cut
            add(x, high, angle, true);
            x += between(random, 1, 10);
            angle += between(random, 0, 90);
            add(x, high, angle, true);
            break;
        case 1: // out and along in one rapid
            x += between(random, 1, 10);
            add(x, high, angle, true);
            break;
        default: // out, along and turned in one rapid
            x += between(random, 1, 10);
            angle += between(random, 0, 90);
            add(x, high, angle, true);
            break;
        }
    }
    return geometry;
}

const std::vector<Writer>& writers()
{
    static const std::vector<Writer> all = {
        {"general", [](GCodeGenerator& w, const ContourParam& p, std::mt19937& r,
                       bool last) { return w.getGCode(millingPath(r, p).get(), p, last); }},
        {"drill",
         [](GCodeGenerator& w, ContourParam p, std::mt19937& r, bool last) {
             p.isDrill = true;
             return w.getGCode(drillPath(r).get(), p, last);
         }},
        {"thread",
         [](GCodeGenerator& w, ContourParam p, std::mt19937& r, bool last) {
             p.isThread = true;
             auto path = millingPath(r, p);
             while (path->position.data.size() < 3)
                 path = millingPath(r, p);
             return w.getGCode(path.get(), p, last);
         }},
        {"arcs", [](GCodeGenerator& w, const ContourParam& p, std::mt19937& r,
                    bool last) { return w.getGCodeToArc(segmentForm(r, p).get(), p, last); }},
        {"relief", [](GCodeGenerator& w, const ContourParam& p, std::mt19937& r,
                      bool last) { return w.getGCodeRelief(millingPath(r, p).get(), p, last); }},
        {"rotary V relief",
         [](GCodeGenerator& w, ContourParam p, std::mt19937& r, bool last) {
             p.rotaryStartMove = chance(r, 0.5);
             p.finishing = chance(r, 0.5);
             auto path = millingPath(r, p, true);
             path->rotary.rotaryAngle = between(r, -180, 180);
             return w.getGCodeRotationVRelief(path.get(), p, last);
         }},
        {"knife",
         [](GCodeGenerator& w, const ContourParam& p, std::mt19937& r, bool last) {
             auto path = millingPath(r, p);
             for (std::size_t i = 0; i < path->position.data.size(); ++i)
                 path->vertexValues.push_back(between(r, -180, 180));
             return w.getGCodeTangentialCut(path.get(), p, last);
         }},
        {"four-axis",
         [](GCodeGenerator& w, const ContourParam& p, std::mt19937& r, bool last) {
             const glm::AABB box(glm::vec3(0, -12, -12), glm::vec3(60, 12, 12));
             return w.getGCodeForAaxis(rotaryPath(r).get(), p, last, box);
         }},
        {"segment milling",
         [](GCodeGenerator& w, const ContourParam& p, std::mt19937& r, bool last) {
             return w.getGCodeNew(millingPath(r, p).get(), p, last);
         }},
        {"segment drilling",
         [](GCodeGenerator& w, ContourParam p, std::mt19937& r, bool last) {
             p.isDrill = true;
             return w.getGCodeNew(drillPath(r).get(), p, last);
         }},
    };
    return all;
}

ContourParam randomParam(std::mt19937& random, int tool)
{
    ContourParam param = millingParam();
    param.toolNumber = tool;
    param.safeZ = pick(random, {15.0f, 10.0f, 5.0f, 3.0f});
    param.startZ = std::min(param.safeZ, pick(random, {5.0f, 3.0f, 1.0f, 0.0f, 10.0f}));
    param.stepDown = pick(random, {0.5f, 1.0f, 2.0f});
    param.enableStartPosition = chance(random, 0.3);
    param.startX = between(random, -10, 10);
    param.startY = pick(random, {0.0f, between(random, -10, 10)});
    param.coolant = chance(random, 0.2);
    param.pathAngle = chance(random, 0.15) ? between(random, 0, 90) : -1.0;
    return param;
}

// One job: toolpaths of random writers, tools kept or changed. Each failure
// names the seed, the writer and the line.
void checkJob(unsigned seed, const Writer* only)
{
    std::mt19937 random(seed);
    GCodeGenerator writer;
    std::string job;
    HeightTrack height;
    int tool = 1;
    const int count = std::uniform_int_distribution<int>(1, 4)(random);
    for (int k = 0; k < count; ++k) {
        if (chance(random, 0.3))
            ++tool;
        const ContourParam param = randomParam(random, tool);
        const Writer& chosen = only ? *only
                                    : writers()[std::uniform_int_distribution<std::size_t>(
                                          0, writers().size() - 1)(random)];
        const std::string text = chosen.write(writer, param, random, k + 1 == count);
        // The rotary writer's clearance is the safe height, raised clear of
        // the work it turns.
        const double clearance = std::string(chosen.name) == "four-axis"
                                     ? std::max<double>(param.safeZ, 12.0 * std::sqrt(2.0))
                                     : param.safeZ;
        // The tool change inside the text resets what is known.
        EXPECT_EQ(travelBelowClearance(text, height.z, clearance), "")
            << "seed " << seed << ", toolpath " << k + 1 << " (" << chosen.name << "), safe "
            << param.safeZ << "\n"
            << job << "----\n"
            << text;
        for (const std::string& line : rules::textLines(text))
            height.read(line);
        job += ";@KSW|TOOLPATH_START|toolpath_number=" + std::to_string(k + 1) + "\n" + text;
    }
    EXPECT_EQ(riseAfterTravel(job), "")
        << "seed " << seed << " (" << (only ? only->name : "mixed") << ")\n"
        << job;
}

TEST(LiftBeforeEveryMove, TheCheckerFindsATravelBeforeItsLift)
{
    // What the writers wrote at a toolpath's start, and within a run of
    // rapids: across at the retract height, then up to the safe height.
    EXPECT_EQ(riseAfterTravel("G0 Z3\nG0 X1 Y2\nG0 Z10\nG0 Z3\nG1 Z-1 F100\n"), "line 3: G0 Z10");
    EXPECT_EQ(riseAfterTravel("G1 Z-1 F100\nG0 X14 Z20\n"), "line 2: G0 X14 Z20");
    EXPECT_EQ(riseAfterTravel("G0 Z10\nG0 X1 Y2\nS100 M3\nG0 Z3\nG1 Z-1 F100\n"), "");
    EXPECT_EQ(travelBelowClearance("G0 X1 Y2\nG0 Z10\n", 3.0, 10.0), "G0 X1 Y2");
    EXPECT_EQ(travelBelowClearance("T1 M6\nG0 X1 Y2\n", 10.0, 10.0), "G0 X1 Y2");
    EXPECT_EQ(travelBelowClearance("G1 A90\nG0 Z10\n", 3.0, 10.0), "G1 A90");
    EXPECT_EQ(travelBelowClearance("G0 Z10\nG0 X1 Y2\nG0 Z3\n", 3.0, 10.0), "");
}

TEST(LiftBeforeEveryMove, EveryWriterOverItsFamily)
{
    for (const Writer& writer : writers())
        for (unsigned seed = 1; seed <= 150; ++seed)
            checkJob(seed * 7919u + static_cast<unsigned>(&writer - writers().data()), &writer);
}

TEST(LiftBeforeEveryMove, JobsThatMixTheWriters)
{
    for (unsigned seed = 1; seed <= 400; ++seed)
        checkJob(seed, nullptr);
}

} // namespace
