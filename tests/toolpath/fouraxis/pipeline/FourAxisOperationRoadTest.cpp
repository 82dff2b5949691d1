// The four-axis operation's road: a job of all three stages on the stepped
// shaft (nothing hidden from the roughing, so no rest section) and on the
// C-profile, whose rest milling fails (the core round the axis inside the C
// is cut by no stage, and the rest tool would feed through it), so there
// the roughing is judged on a job of its own, as the operation runs it. The
// combined program is played as the machine moves: every block, turned back
// by its A and carried through the simulation transform into world
// coordinates, is judged by the brute-force oracle with its own section's
// cutter (roughing against the part grown by the allowance, the later
// stages against the part itself), tool handoffs included; the roughing's
// and the rest milling's rapids are judged against the stock the cuts
// before them have left, and the finishing's against what the whole
// program before them has left; no stage feeds deeper into stock than its
// tool can cut; each stage covers what is its to cut; the bytes and the
// failures do not depend on the thread count.
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/ContactOracle.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/MachineAxes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "tests/support/fouraxis/RoughingCoverage.h"
#include "tests/support/fouraxis/StandingStock.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <omp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace opRoad = brenwick::test::fouraxis;

constexpr float kOpStock = 22.0f;
constexpr float kOpAllowance = 0.5f;
constexpr float kOpStepover = 0.5f;
// Rough and middle flat ends, a ball-nose finish: diameters and reach.
constexpr double kOpRough = 6.0, kOpMiddle = 4.0, kOpFinish = 2.0, kOpLength = 30.0;

// mode: 3 all three stages, 0 the roughing alone.
Path4d::GCodeJobConfig operationJob(const opRoad::Triangles& model, std::int32_t mode = 3)
{
    Path4d::GCodeJobConfig config;
    config.vertices = opRoad::cornerSoup(model);
    config.mode = mode;
    config.roughToolShape = 0;
    config.middleToolShape = 0;
    config.finishToolShape = 1;
    config.roughToolDiameter = float(kOpRough);
    config.middleToolDiameter = float(kOpMiddle);
    config.finishTipDiameter = float(kOpFinish);
    config.finishShankDiameter = float(kOpFinish);
    config.toolStickouts = {float(kOpLength), float(kOpLength), float(kOpLength)};
    config.stockRadius = kOpStock;
    config.finishAllowance = kOpAllowance;
    config.roughStepover = kOpStepover;
    config.layerHeight = 2.0f;
    config.sampleSpacing = 1.0f; // the finishing tip radius: layers a radius apart
    config.feedRates = {1000.0f, 800.0f, 800.0f};
    return config;
}

// The job through the job interface, its report lines kept from the log.
Path4d::GCodeJobResult runOperation(const Path4d::GCodeJobConfig& job)
{
    const opRoad::ReportCapture quiet;
    return FourAxisPipeline::GenerateGCode(job);
}

ToolGeometry flatOrBall(std::int32_t kind, double diameter)
{
    return {kind, 1, diameter, diameter, kOpLength, kOpLength, 0.0};
}

// The program with the lines that report run times or worker counts
// blanked.
std::string withoutTimes(const std::string& text)
{
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find("seconds") != std::string::npos ||
            line.find("OpenMP workers") != std::string::npos)
            line = line.substr(0, line.find(':')) + ": (masked)";
        out += line + '\n';
    }
    return out;
}

// One motion line of the combined program: its section (index into the
// program's sections), machine axes after it, and what kind of move it is.
struct OpBlock
{
    std::size_t section = 0;
    bool rapid = false;
    bool handoff = false; // a tool handoff or a stage-end retract
    std::array<double, 4> axes{};
};

struct OpSection
{
    std::string name;
    int toolNumber = 0;
    std::string text; // from its toolpath line to its end line
};

struct OpProgram
{
    std::vector<OpSection> sections;
    std::vector<OpBlock> blocks;
};

OpProgram readProgram(const std::string& gcode)
{
    OpProgram program;
    std::array<double, 4> axes{};
    bool handoff = false;
    std::istringstream in(gcode);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(";@KSW|TOOLPATH|number=", 0) == 0) {
            OpSection section;
            const std::size_t tool = line.find("|tool_number=") + 13;
            section.toolNumber = std::stoi(line.substr(tool));
            section.name = line.substr(line.find("|name=") + 6);
            program.sections.push_back(section);
        }
        if (!program.sections.empty())
            program.sections.back().text += line + '\n';
        if (line.rfind("; Safe tool handoff", 0) == 0 || line.rfind("; Stage-end safety", 0) == 0)
            handoff = true;
        const opRoad::MotionLine read = opRoad::readMotionLine(line, axes);
        if (!read.motion) {
            if (line.rfind(";", 0) != 0)
                handoff = false;
            continue;
        }
        EXPECT_TRUE(read.readable) << line;
        handoff = handoff && read.rapid;
        program.blocks.push_back({program.sections.size() - 1, read.rapid, handoff, axes});
    }
    return program;
}

using opRoad::worldPose;

// Machine axes a fraction t of the way between two blocks.
std::array<double, 4> between(const std::array<double, 4>& a, const std::array<double, 4>& b,
                              double t)
{
    std::array<double, 4> x{};
    for (std::size_t c = 0; c < 4; ++c)
        x[c] = a[c] + t * (b[c] - a[c]);
    return x;
}

// The model's cross-section at axial x (world): one 2D (y, z) segment per
// triangle the plane cuts.
std::vector<std::array<glm::dvec2, 2>> sectionAt(const opRoad::Triangles& model, double x)
{
    std::vector<std::array<glm::dvec2, 2>> section;
    for (const auto& t : model) {
        const glm::dvec3 v[3] = {t.v0, t.v1, t.v2};
        std::vector<glm::dvec2> points;
        for (int e = 0; e < 3; ++e) {
            const glm::dvec3 a = v[e], b = v[(e + 1) % 3];
            if ((a.x - x) * (b.x - x) < 0.0) {
                const glm::dvec3 p = a + (x - a.x) / (b.x - a.x) * (b - a);
                points.emplace_back(p.y, p.z);
            }
        }
        if (points.size() == 2)
            section.push_back({points[0], points[1]});
    }
    return section;
}

// What one job produced, read back.
struct OperationRun
{
    opRoad::Triangles model;
    Path4d::GCodeJobResult result;
    OpProgram program;

    explicit OperationRun(opRoad::Triangles part, std::int32_t mode = 3)
        : model(std::move(part)), result(runOperation(operationJob(model, mode))),
          program(readProgram(result.gcode))
    {
    }

    ToolGeometry toolOf(const OpSection& section) const
    {
        if (section.name == "ROUGHING")
            return flatOrBall(0, kOpRough);
        if (section.name == "REST_MILLING")
            return flatOrBall(0, kOpMiddle);
        return flatOrBall(1, kOpFinish);
    }

    std::vector<std::string> sectionNames() const
    {
        std::vector<std::string> names;
        for (const OpSection& s : program.sections)
            names.push_back(s.name);
        return names;
    }

    // The axial positions (world x) at which ten or more of a section's
    // cutting blocks end: its layers.
    std::vector<double> layers(const std::string& name) const
    {
        std::map<long, int> ends;
        for (const OpBlock& b : program.blocks)
            if (!b.rapid && program.sections[b.section].name == name)
                ++ends[std::lround(worldPose(b.axes, result.simulationTransform).position.x *
                                   100.0)];
        std::vector<double> out;
        for (const auto& [x, count] : ends)
            if (count >= 10)
                out.push_back(double(x) / 100.0);
        return out;
    }

    // The world poses of a section's cutting blocks, sampled along their
    // moves at most step apart.
    std::vector<ToolCollision::Pose> cuts(const std::string& name, double step) const
    {
        std::vector<ToolCollision::Pose> poses;
        for (std::size_t i = 1; i < program.blocks.size(); ++i) {
            const OpBlock& b = program.blocks[i];
            if (b.rapid || program.sections[b.section].name != name)
                continue;
            const glm::dvec3 from =
                worldPose(program.blocks[i - 1].axes, result.simulationTransform).position;
            const glm::dvec3 to = worldPose(b.axes, result.simulationTransform).position;
            const int n = std::max(1, int(std::ceil(glm::length(to - from) / step)));
            for (int s = 0; s <= n; ++s)
                poses.push_back(
                    worldPose(between(program.blocks[i - 1].axes, b.axes, double(s) / n),
                              result.simulationTransform));
        }
        return poses;
    }
};

// Every block judged by the oracle with its section's cutter, at its middle
// and end and every 2 mm and degree of the move; rapids and handoffs every
// 0.5 mm. The samples are judged in parallel and reported in program order.
void expectClearOfThePart(const OperationRun& run)
{
    const ToolCollision::Mesh world(run.model, PlanningFrame{});
    const std::vector<OpBlock>& blocks = run.program.blocks;
    struct Sample
    {
        std::size_t block;
        ToolCollision::Pose pose;
    };
    std::vector<Sample> samples;
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        const OpBlock& b = blocks[i];
        const std::array<double, 4>& from = blocks[i - 1].axes;
        const double length =
            std::hypot(b.axes[0] - from[0], b.axes[1] - from[1], b.axes[2] - from[2]);
        const int n = std::max({2, int(std::ceil(length / (b.rapid ? 0.5 : 2.0))),
                                int(std::ceil(std::fabs(b.axes[3] - from[3])))});
        for (int s = 1; s <= n; ++s)
            samples.push_back({i, worldPose(between(from, b.axes, double(s) / n),
                                            run.result.simulationTransform)});
    }
    std::vector<char> touches(samples.size(), 0);
    FourAxis::ParallelForLowestError(std::int64_t(samples.size()), 64, [&](std::int64_t k) {
        const Sample& sample = samples[std::size_t(k)];
        const OpSection& section = run.program.sections[blocks[sample.block].section];
        const double margin = section.name == "ROUGHING" ? kOpAllowance - 1e-3 : -1e-3;
        touches[std::size_t(k)] =
            opRoad::oracleTouches(world.triangles, run.toolOf(section), sample.pose, margin, 0.25);
    });
    std::size_t reported = 0;
    for (std::size_t k = 0; k < samples.size() && reported < 5; ++k) {
        if (!touches[k])
            continue;
        ++reported;
        const OpBlock& b = blocks[samples[k].block];
        const glm::dvec3& at = samples[k].pose.position;
        ADD_FAILURE() << run.program.sections[b.section].name
                      << (b.handoff ? " handoff" : (b.rapid ? " rapid" : " cut")) << " block "
                      << samples[k].block << " touches the part at " << at.x << " " << at.y << " "
                      << at.z;
    }
    EXPECT_GT(samples.size(), blocks.size());
}

// The stock cylinder over the part's axial extent in program coordinates.
opRoad::StockCylinder stockAbout(const OperationRun& run)
{
    const glm::mat4 toProgram = glm::inverse(run.result.simulationTransform);
    double axialMin = HUGE_VAL, axialMax = -HUGE_VAL;
    for (const auto& t : run.model)
        for (const glm::vec3& corner : {t.v0, t.v1, t.v2}) {
            const double x = (toProgram * glm::vec4(corner, 1.0f)).x;
            axialMin = std::min(axialMin, x);
            axialMax = std::max(axialMax, x);
        }
    return {kOpStock, axialMin, axialMax};
}

opRoad::CutterShape cutterOf(const OpSection& section)
{
    if (section.name == "ROUGHING")
        return opRoad::flatEnd(kOpRough);
    if (section.name == "REST_MILLING")
        return opRoad::flatEnd(kOpMiddle);
    return opRoad::ballNose(kOpFinish);
}

// The roughing and rest-milling sections played in turn over one voxel
// stock of the cylinder (the standing-stock judge), each with its own flat
// end: none of their rapids (the rest section's handoff into it included)
// meets stock that the cuts before it have left. The finishing ball is
// judged on a finer stock below.
void expectRapidsThroughCutStock(const OperationRun& run)
{
    opRoad::StandingStock stock(stockAbout(run), 0.5);
    stock.setTolerance(0.3);
    ASSERT_EQ(run.program.sections.at(0).name, "ROUGHING");
    for (const OpSection& section : run.program.sections) {
        if (section.name != "ROUGHING" && section.name != "REST_MILLING")
            continue;
        const auto hits = stock.play(section.text, cutterOf(section));
        EXPECT_TRUE(hits.empty()) << section.name << " rapids through standing stock:\n"
                                  << opRoad::describe(hits);
    }
}

// The whole program played over a finer voxel stock, each section with its
// own cutter: the roughing and rest milling remove what they sweep, and none
// of the finishing's rapids meets stock still there when it runs: the
// allowance of the layers it has yet to finish, or anything the earlier
// stages left. The ball shrunk by a tenth of a millimetre catches a rapid
// skimming the part through the allowance.
//
// On the same play, no feed move of a judged stage engages stock still
// standing deeper along its cutter's axis than the cutter can cut: the tool
// records give no width of cut, so its full diameter (shorter than its
// 30 mm cutting length) is the limit. The pipeline fails a stage that would
// go deeper, so every stage a job runs is judged: what the pipeline lets
// through must hold here too.
void expectFinishingRapidsThroughUnfinishedStock(const OperationRun& run,
                                                 const std::set<std::string>& engagementJudged)
{
    opRoad::StandingStock stock(stockAbout(run), 0.25);
    bool finishing = false;
    for (const OpSection& section : run.program.sections) {
        const double limit = 2.0 * cutterOf(section).radius;
        stock.setEngagementLimit(limit + 0.25); // a voxel of roughness
        if (section.name != "FINISHING") {
            stock.setTolerance(0.0);
            stock.play(section.text, cutterOf(section));
            EXPECT_TRUE(stock.deepFeeds().empty() || !engagementJudged.count(section.name))
                << section.name << " feeds deeper than " << limit << " mm into stock:\n"
                << opRoad::describe(stock.deepFeeds());
            continue;
        }
        finishing = true;
        stock.setTolerance(0.1);
        const auto hits = stock.play(section.text, cutterOf(section));
        EXPECT_TRUE(hits.empty()) << "finishing rapids through unfinished stock:\n"
                                  << opRoad::describe(hits);
        EXPECT_TRUE(stock.deepFeeds().empty() || !engagementJudged.count(section.name))
            << "finishing feeds deeper than " << limit << " mm into stock:\n"
            << opRoad::describe(stock.deepFeeds());
    }
    EXPECT_EQ(finishing, run.program.sections.back().name == "FINISHING");
}

// The display lines follow the moves: one per motion line after the first
// of each section, in the section's tool.
void expectDisplayLines(const OperationRun& run)
{
    const std::vector<Path4d::ToolpathLine>& lines = run.result.toolpathLines;
    ASSERT_EQ(lines.size() + run.program.sections.size(), run.program.blocks.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < run.program.blocks.size(); ++i) {
        const OpBlock& b = run.program.blocks[i];
        if (i == 0 || run.program.blocks[i - 1].section != b.section)
            continue;
        ASSERT_EQ(lines[k].toolNumber, run.program.sections[b.section].toolNumber) << i;
        EXPECT_EQ(lines[k].rapid, b.rapid) << i;
        const glm::vec3 end(worldPose(b.axes, run.result.simulationTransform).position);
        EXPECT_LT(glm::length(lines[k].end - end), 1e-3f) << i;
        ++k;
    }
}

// Roughing coverage: at every stock sample (axial x, angle) some roughing
// cut comes within one stepover of the allowance surface under a flat end's
// footprint on that ray (the highest part point there). Rays on which the
// cutter would pass the axis are left to the later stages.
void expectRoughingCoverage(const OperationRun& run, double x0, double x1)
{
    const double radius = kOpRough / 2.0;
    const std::vector<ToolCollision::Pose> poses = run.cuts("ROUGHING", 0.5);
    ASSERT_FALSE(poses.empty());
    // In planning order: across the axis, then along it.
    std::vector<glm::dvec3> cuts;
    for (const ToolCollision::Pose& cut : poses)
        cuts.emplace_back(cut.position.y, cut.position.z, cut.position.x);
    std::size_t judged = 0;
    for (double x = x0; x <= x1; x += 2.5) {
        // The part under the footprint: its sections every 0.25 mm across it.
        std::vector<glm::dvec2> part;
        for (double w = x - radius; w <= x + radius + 1e-9; w += 0.25)
            for (const auto& edge : sectionAt(run.model, w)) {
                const int n = std::max(1, int(std::ceil(glm::distance(edge[0], edge[1]) / 0.25)));
                for (int s = 0; s <= n; ++s)
                    part.push_back(glm::mix(edge[0], edge[1], double(s) / n));
            }
        for (int k = 0; k < 36; ++k) {
            const double theta = k * 10.0 * Math::kPi / 180.0;
            const glm::dvec2 ray(std::cos(theta), std::sin(theta)), across(-ray.y, ray.x);
            double highest = -1.0;
            for (const glm::dvec2& q : part)
                if (std::fabs(glm::dot(q, across)) <= radius && glm::dot(q, ray) > 0.0)
                    highest = std::max(highest, glm::length(q));
            if (highest < 0.0)
                continue;
            const double deepest = opRoad::deepestCutUnder(cuts, x, theta, radius, kOpStock + 1.0);
            ++judged;
            EXPECT_LE(deepest, highest + kOpAllowance + kOpStepover + 1e-3)
                << "x " << x << " angle " << k * 10;
        }
    }
    EXPECT_GT(judged, 100u);
}

// Whether the segment from a to b crosses one of the edges.
bool crossesAny(const std::vector<std::array<glm::dvec2, 2>>& edges, glm::dvec2 a, glm::dvec2 b)
{
    const auto side = [](glm::dvec2 p, glm::dvec2 q, glm::dvec2 r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    return std::any_of(edges.begin(), edges.end(), [&](const std::array<glm::dvec2, 2>& e) {
        return side(a, b, e[0]) * side(a, b, e[1]) <= 0.0 &&
               side(e[0], e[1], a) * side(e[0], e[1], b) < 0.0;
    });
}

// Finishing coverage: on every finishing layer, each point of the part's
// section that a ball on that layer can reach from outside along its radius
// (nothing of the part on the way out, in this layer or a tip radius either
// side) lies within 0.1 mm of the finishing ball at some cut: the tool
// point the program writes is the tip, so a program left a tip radius off
// the part (where the route is planned) fails.
void expectFinishingCoverage(const OperationRun& run)
{
    const double tip = kOpFinish / 2.0;
    const std::vector<ToolCollision::Pose> cuts = run.cuts("FINISHING", 0.25);
    ASSERT_FALSE(cuts.empty());
    const std::vector<double> layers = run.layers("FINISHING");
    std::size_t judged = 0;
    for (const double x : layers) {
        const auto section = sectionAt(run.model, x);
        const auto below = sectionAt(run.model, x - tip - 0.05);
        const auto above = sectionAt(run.model, x + tip + 0.05);
        std::vector<glm::dvec2> centres; // of the ball, in the layer's plane
        for (const ToolCollision::Pose& cut : cuts)
            if (std::fabs(cut.position.x - x) < 0.01)
                centres.push_back(glm::dvec2(cut.position.y, cut.position.z) +
                                  tip *
                                      glm::normalize(glm::dvec2(cut.direction.y, cut.direction.z)));
        for (const auto& edge : section) {
            const int n = std::max(1, int(std::ceil(glm::distance(edge[0], edge[1]) / 0.5)));
            for (int s = 0; s <= n; ++s) {
                const glm::dvec2 p = glm::mix(edge[0], edge[1], double(s) / n);
                const glm::dvec2 out = p + 1e-3 * glm::normalize(p);
                const glm::dvec2 far = p * (2.0 * kOpStock / glm::length(p));
                if (crossesAny(section, out, far) || crossesAny(below, out, far) ||
                    crossesAny(above, out, far))
                    continue;
                double nearest = HUGE_VAL;
                for (const glm::dvec2& c : centres)
                    nearest = std::min(nearest, glm::distance(c, p) - tip);
                ++judged;
                EXPECT_LE(nearest, 0.1) << "x " << x << " at " << p.x << " " << p.y;
            }
        }
    }
    EXPECT_GT(judged, 100u);
}

} // namespace

// The failure of a job whose rest milling would feed through stock no
// stage cuts: its sentence, and the tip's radius in the region it names.
struct RestFailure
{
    std::string what;
    double radius = -1.0;
};

RestFailure restFailureOf(const Path4d::GCodeJobConfig& job)
{
    RestFailure failure;
    try {
        runOperation(job);
    } catch (const std::runtime_error& e) {
        failure.what = e.what();
        const std::size_t at = failure.what.find(" radius ");
        if (at != std::string::npos)
            std::from_chars(failure.what.data() + at + 8, failure.what.data() + failure.what.size(),
                            failure.radius);
    }
    return failure;
}

// The C-profile's core, round the axis inside the C, lies in no stage's
// region: the roughing's flat end does not fit between the flanges down to
// it and the rest milling takes only what the part hides from outside. Its
// tool would feed through the core (13 mm deep against 4 mm), so the job
// fails naming the rest milling and a region inside the C's opening.
TEST(FourAxisOperationRoad, CProfileRestMillingFailsOnTheUncutCore)
{
    const RestFailure failure = restFailureOf(operationJob(opRoad::cProfile()));
    EXPECT_EQ(failure.what.rfind("Rest milling: the tool would engage ", 0), 0u) << failure.what;
    EXPECT_NE(failure.what.find(" mm of uncut stock (limit 4.0 mm) near X "), std::string::npos)
        << failure.what;
    EXPECT_GT(failure.radius, 0.0) << failure.what;
    EXPECT_LT(failure.radius, 10.0) << failure.what;
}

// The C-profile's roughing on a job of its own: everything the road judges
// of a roughing section.
TEST(FourAxisOperationRoad, CProfileRoughing)
{
    const OperationRun run(opRoad::cProfile(), 0);
    EXPECT_EQ(run.sectionNames(), (std::vector<std::string>{"ROUGHING"}));
    expectDisplayLines(run);
    expectClearOfThePart(run);
    expectRapidsThroughCutStock(run);
    expectFinishingRapidsThroughUnfinishedStock(run, {"ROUGHING", "REST_MILLING", "FINISHING"});
    expectRoughingCoverage(run, 1.0, 39.0);
}

TEST(FourAxisOperationRoad, SteppedShaftHasNoRestSection)
{
    const OperationRun run(opRoad::shaftTriangles(opRoad::steppedShaftShape(48)));
    EXPECT_EQ(run.sectionNames(), (std::vector<std::string>{"ROUGHING", "FINISHING"}));
    expectDisplayLines(run);
    expectClearOfThePart(run);
    expectRapidsThroughCutStock(run);
    expectFinishingRapidsThroughUnfinishedStock(run, {"ROUGHING", "REST_MILLING", "FINISHING"});
    expectRoughingCoverage(run, 1.0, 59.0);
    expectFinishingCoverage(run);
}

// A short two-step shaft's job gives the same bytes on one and four
// threads, and a short C-profile's the same failure.
TEST(FourAxisOperationRoad, SameBytesOnOneAndFourThreads)
{
    brenwick::test::ShaftShape shaft;
    shaft.sections = {{8.0f, 10.0f}, {8.0f, 15.0f}};
    shaft.facets = 48;
    const opRoad::Triangles model = opRoad::shaftTriangles(shaft);
    const opRoad::Triangles profile = opRoad::cProfile(20.0f, 30.0f, 5.0f, 12.0f);
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const Path4d::GCodeJobResult one = runOperation(operationJob(model));
    const RestFailure failedOne = restFailureOf(operationJob(profile));
    omp_set_num_threads(4);
    const Path4d::GCodeJobResult four = runOperation(operationJob(model));
    const RestFailure failedFour = restFailureOf(operationJob(profile));
    omp_set_num_threads(threads);
    EXPECT_NE(one.gcode.find("|name=FINISHING\n"), std::string::npos);
    EXPECT_EQ(withoutTimes(one.gcode), withoutTimes(four.gcode));
    EXPECT_EQ(one.toolpathLines.size(), four.toolpathLines.size());
    EXPECT_EQ(failedOne.what.rfind("Rest milling: ", 0), 0u) << failedOne.what;
    EXPECT_EQ(failedOne.what, failedFour.what);
}
