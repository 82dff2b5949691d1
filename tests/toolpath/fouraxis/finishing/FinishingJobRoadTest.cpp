// The finishing-only job's road through the whole pipeline on the stepped
// shaft (roughing planned for the frame only): for every cutter kind the
// finishing program's motion lines, turned back by A and carried through the
// simulation transform, are judged by the brute-force oracle against the
// shaft itself and against its layers' surface, which the tool must reach; a
// layer pushed into the shaft before the export fails the job; the program's
// bytes do not depend on the thread count or the locale. Each job runs once
// for all the checks of its cutter and mode.
#include "geometry/UsableProcessors.h"
#include "tests/support/fouraxis/ContactOracle.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "tests/support/fouraxis/StandingStock.h"
#include "tests/support/fouraxis/WorldBlocks.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/finishing/FinishStageHooks.h"
#include "toolpath/fouraxis/pipeline/GenerateConfig.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <omp.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace jobRoad = brenwick::test::fouraxis;

// Layers and atoms `spacing` apart. For the flat end and ball nose 3 mm:
// the ball's window of neighbouring layers (a whole number of layers at
// least its radius) then reaches exactly its 3 mm radius, so no layer before
// a shoulder is kept off the smaller section for the next one. The tapered
// cutters plan every vertex of their grown contours (tens of thousands a
// layer), so their jobs take 6 mm layers.
struct JobCutter
{
    std::int32_t kind;
    float tip;
    float spacing;
};

// gtest's name for a cutter in messages.
void PrintTo(const JobCutter& cutter, std::ostream* out)
{
    *out << "kind " << cutter.kind << ", tip " << cutter.tip << " mm, spacing " << cutter.spacing
         << " mm";
}

// What roughing leaves over the shaft for the finishing to take.
constexpr float kJobAllowance = 0.2f;

const JobCutter kJobCutters[] = {
    {0, 6.0f, 3.0f}, {1, 6.0f, 3.0f}, {2, 1.0f, 6.0f}, {3, 1.0f, 6.0f}};

const jobRoad::Triangles& jobShaft()
{
    static const jobRoad::Triangles model = jobRoad::shaftTriangles(jobRoad::steppedShaftShape(48));
    return model;
}

FourAxisPipeline::GenerateConfig finishingJob(const JobCutter& cutter, bool full, float spacing)
{
    FourAxisPipeline::GenerateConfig config;
    config.vertices = jobRoad::cornerSoup(jobShaft());
    config.runRough = false;
    config.runMiddle = false;
    config.runFinish = true;
    config.roughToolDiameter = 6.0f;
    config.finishToolShape = cutter.kind;
    config.finishTipDiameter = cutter.tip;
    config.finishShankDiameter = 6.0f;
    config.finishIncludedAngle = 20.0f;
    config.toolStickouts = {30.0f, 30.0f, 30.0f};
    config.stockRadius = 22.0f;
    config.finishAllowance = kJobAllowance;
    config.layerHeight = 2.0f;
    config.sampleSpacing = spacing;
    config.fullValidation = full;
    config.feedRates = {1000.0f, 800.0f, 800.0f};
    return config;
}

FourAxisPipeline::GenerateResult finishedJob(const JobCutter& cutter, bool full)
{
    const jobRoad::ReportCapture quiet;
    return FourAxisPipeline::GenerateGCode(finishingJob(cutter, full, cutter.spacing));
}

ToolGeometry jobTool(const JobCutter& cutter)
{
    const bool tapered = cutter.kind >= 2;
    return {cutter.kind, 1,    double(cutter.tip),  tapered ? 6.0 : double(cutter.tip),
            30.0,        30.0, tapered ? 10.0 : 0.0};
}

// The modes each cutter is judged in: FULL too for the flat end and ball nose.
std::vector<bool> judgedModes(const JobCutter& cutter)
{
    if (cutter.kind >= 2)
        return {false};
    return {false, true};
}

// The program's section and validation line, and every block's end and
// middle judged by the oracle.
void expectProgramKeepsOffTheShaft(const ToolCollision::Mesh& world, const JobCutter& cutter,
                                   bool full, const FourAxisPipeline::GenerateResult& result)
{
    {
        {
            EXPECT_NE(result.gcode.find("|name=FINISHING\n"), std::string::npos) << cutter.kind;
            EXPECT_NE(result.finishGCode.find(full ? "; Finish validation: FULL;"
                                                   : "; Finish validation: FAST;"),
                      std::string::npos)
                << cutter.kind;
            const std::vector<jobRoad::WorldBlock> blocks =
                jobRoad::worldBlocks(result.finishGCode, result.simulationTransform);
            ASSERT_GT(blocks.size(), 100u) << cutter.kind;
            // Every block's end and middle, in interleaved shares on a few
            // threads; the first touching block is named.
            const ToolGeometry tool = jobTool(cutter);
            const std::size_t count = blocks.size();
            const auto shares = static_cast<std::size_t>(std::min(8, Utility::usableProcessors()));
            std::vector<std::size_t> firstTouching(shares, count);
            std::vector<std::thread> workers;
            for (std::size_t share = 0; share < shares; ++share)
                workers.emplace_back([&, share] {
                    for (std::size_t i = 1 + share; i < count; i += shares) {
                        for (const double t : {0.5, 1.0}) {
                            const glm::dvec3 at =
                                glm::mix(blocks[i - 1].position, blocks[i].position, t);
                            const glm::dvec3 along = glm::normalize(
                                glm::mix(blocks[i - 1].direction, blocks[i].direction, t));
                            if (jobRoad::oracleTouches(world.triangles, tool,
                                                       ToolCollision::Pose{at, along}, -1e-3, 0.25))
                                firstTouching[share] = std::min(firstTouching[share], i);
                        }
                        if (firstTouching[share] < count)
                            return;
                    }
                });
            for (std::thread& worker : workers)
                worker.join();
            const std::size_t touching =
                *std::min_element(firstTouching.begin(), firstTouching.end());
            if (touching < count) {
                const glm::dvec3& at = blocks[touching].position;
                ADD_FAILURE() << "kind " << cutter.kind << (full ? " FULL" : " FAST") << " block "
                              << touching << " at " << at.x << " " << at.y << " " << at.z;
            }
        }
    }
}

// Points every half millimetre on the shaft's layer contours (the end
// layers excluded) with their outward normals in the layer plane, kept where
// the cutter standing on the normal reaches them without touching the shaft
// elsewhere (a shoulder beside a layer keeps its foot out of reach).
struct SurfaceSample
{
    glm::dvec3 point{0.0};
    glm::dvec3 normal{0.0};
};

std::vector<SurfaceSample> reachableLayerSamples(const ToolCollision::Mesh& world,
                                                 const ToolGeometry& tool, float spacing)
{
    const auto layers = FourAxisContours::ExtractRobustOuterContours(
        jobShaft(), glm::vec3(1.0f, 0.0f, 0.0f), spacing, 1e-5f);
    std::vector<SurfaceSample> samples;
    if (layers.size() < 3)
        return samples;
    for (auto layer = std::next(layers.begin()); layer != std::prev(layers.end()); ++layer) {
        for (const auto& contour : layer->second) {
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const glm::dvec3 a(contour[i]), b(contour[(i + 1) % contour.size()]);
                const double length = glm::length(b - a);
                if (length < 1e-9)
                    continue;
                glm::dvec3 normal = glm::normalize(glm::dvec3(0.0, b.z - a.z, a.y - b.y));
                if (glm::dot(normal, glm::dvec3(0.0, a.y + b.y, a.z + b.z)) < 0.0)
                    normal = -normal;
                for (double s = 0.0; s < length; s += 0.5) {
                    const glm::dvec3 p = a + (s / length) * (b - a);
                    if (!world.Collides(tool, ToolCollision::Pose{p + 0.01 * normal, normal}, 0.0,
                                        1e-4))
                        samples.push_back({p, normal});
                }
            }
        }
    }
    return samples;
}

// True when p lies within m of the cutter standing at tip along d: within m
// of the solid of revolution of radius ToolRadiusAtHeight over the length.
bool withinOfCutter(const ToolGeometry& tool, const glm::dvec3& tip, const glm::dvec3& d,
                    const glm::dvec3& p, double m)
{
    const glm::dvec3 v = p - tip;
    const double h = glm::dot(v, d);
    const double across = glm::length(v - h * d);
    const double length = tool.overallLength;
    const double widest = 0.5 * std::max(tool.tipDiameter, tool.shankDiameter);
    if (h < -m || h > length + m || across > widest + m)
        return false;
    if (h >= 0.0 && h <= length && across <= ToolRadiusAtHeight(tool, h) + m)
        return true;
    for (double at = std::max(0.0, h - m); at <= std::min(length, h + m); at += 0.01) {
        const double out = std::max(0.0, across - ToolRadiusAtHeight(tool, at));
        if ((h - at) * (h - at) + out * out <= m * m)
            return true;
    }
    return false;
}

// The cutter passes every reachable sample: at some point of a cutting move
// (moves walked every 0.1 mm and 0.5 degrees) it comes within 0.2 mm of the
// sample. The route is planned a tip radius (0.5 or 3 mm) off the part and
// lowered onto it before it is written, so a program left at the planned
// points misses every sample. What remains is the chord of the layers'
// points, 3 or 6 mm apart on a shaft of 48 facets: a move across a facet's
// corner stands off the facets beside it by up to 1.5 mm x sin 3.75 degrees
// (0.1 mm), and both its ends are raised until it clears the corner.
constexpr double kCoverageReach = 0.2; // mm

void expectCutterPassesItsLayersSurface(const ToolCollision::Mesh& world, const JobCutter& cutter,
                                        bool full, const FourAxisPipeline::GenerateResult& result)
{
    {
        const ToolGeometry tool = jobTool(cutter);
        const double reach = kCoverageReach;
        const std::vector<SurfaceSample> samples =
            reachableLayerSamples(world, tool, cutter.spacing);
        ASSERT_GT(samples.size(), 1000u) << cutter.kind;
        {
            const std::vector<jobRoad::WorldBlock> blocks =
                jobRoad::worldBlocks(result.finishGCode, result.simulationTransform);
            // The cutter along every cutting move, by the axial position of its tip.
            std::multimap<double, std::pair<glm::dvec3, glm::dvec3>> poses;
            for (std::size_t i = 1; i < blocks.size(); ++i) {
                if (blocks[i].rapid)
                    continue;
                const jobRoad::WorldBlock &a = blocks[i - 1], &b = blocks[i];
                const double turn =
                    std::acos(std::clamp(glm::dot(a.direction, b.direction), -1.0, 1.0));
                const int steps =
                    std::max({1, int(std::ceil(glm::length(b.position - a.position) / 0.1)),
                              int(std::ceil(turn / 0.0087))});
                for (int k = 0; k <= steps; ++k) {
                    const double t = double(k) / steps;
                    const glm::dvec3 tip = glm::mix(a.position, b.position, t);
                    poses.emplace(
                        tip.x,
                        std::make_pair(tip, glm::normalize(glm::mix(a.direction, b.direction, t))));
                }
            }
            const double axialReach = 0.5 * tool.shankDiameter + reach;
            std::size_t missed = 0;
            glm::dvec3 firstMissed(0.0);
            for (const SurfaceSample& s : samples) {
                bool passed = false;
                const auto last = poses.upper_bound(s.point.x + axialReach);
                for (auto q = poses.lower_bound(s.point.x - axialReach); q != last && !passed; ++q)
                    passed =
                        withinOfCutter(tool, q->second.first, q->second.second, s.point, reach);
                if (!passed && missed++ == 0)
                    firstMissed = s.point;
            }
            EXPECT_EQ(missed, 0u) << "kind " << cutter.kind << (full ? " FULL" : " FAST") << ": of "
                                  << samples.size() << ", first at " << firstMissed.x << " "
                                  << firstMissed.y << " " << firstMissed.z;
        }
    }
}

// The stock a finishing job stands in: the shaft roughed to the allowance
// (its sections grown by it) inside the 22 mm bar, over the shaft's length
// in program X.
jobRoad::StockOfRevolution roughedShaft(const FourAxisPipeline::GenerateResult& result)
{
    const glm::mat4 m = result.simulationTransform;
    const auto worldX = [m](double x) { return double((m * glm::vec4(float(x), 0, 0, 1)).x); };
    const double x0 = worldX(0.0), x1 = worldX(1.0);
    const double a = (0.0 - x0) / (x1 - x0), b = (60.0 - x0) / (x1 - x0);
    return {[worldX](double x) {
                const double w = worldX(x);
                return (w < 20.0 ? 10.0 : (w < 40.0 ? 15.0 : 20.0)) + double(kJobAllowance);
            },
            22.0, std::min(a, b), std::max(a, b)};
}

// No rapid of the program meets the allowance that the layers still to
// finish carry: the program played over the roughed shaft in 0.25 mm
// voxels, each move with the cutter's tip end (the tapered cutters as their
// tip's ball or flat), grown by 0.1 mm where it cuts and shrunk by as much
// where it rapids.
void expectNoRapidThroughTheAllowance(const JobCutter& cutter, bool full,
                                      const FourAxisPipeline::GenerateResult& result)
{
    const bool ball = cutter.kind == 1 || cutter.kind == 2;
    const jobRoad::CutterShape shape =
        ball ? jobRoad::ballNose(cutter.tip) : jobRoad::flatEnd(cutter.tip);
    jobRoad::StandingStock stock(roughedShaft(result), 0.25);
    stock.setTolerance(0.1);
    const auto hits = stock.play(result.gcode, shape);
    EXPECT_TRUE(hits.empty()) << "kind " << cutter.kind << (full ? " FULL" : " FAST") << ": "
                              << hits.size() << " rapids through standing stock\n"
                              << jobRoad::describe(hits);
}

// Each cutter's job in each mode it is judged in, run once for all checks.
class FinishingJobRoad : public ::testing::TestWithParam<JobCutter>
{
};

TEST_P(FinishingJobRoad, ProgramKeepsOffAndPassesTheShaftsSurface)
{
    const JobCutter cutter = GetParam();
    const ToolCollision::Mesh world(jobShaft(), PlanningFrame{});
    for (const bool full : judgedModes(cutter)) {
        SCOPED_TRACE(full ? "FULL" : "FAST");
        const FourAxisPipeline::GenerateResult result = finishedJob(cutter, full);
        expectProgramKeepsOffTheShaft(world, cutter, full, result);
        expectCutterPassesItsLayersSurface(world, cutter, full, result);
        expectNoRapidThroughTheAllowance(cutter, full, result);
    }
}

std::string cutterName(const ::testing::TestParamInfo<JobCutter>& info)
{
    static const char* const names[] = {"FlatEnd", "BallNose", "TaperedBallNose", "TaperedFlatEnd"};
    return names[info.param.kind];
}

INSTANTIATE_TEST_SUITE_P(CutterKinds, FinishingJobRoad, ::testing::ValuesIn(kJobCutters),
                         cutterName);

// Layers twice as far apart: the export's proof does not depend on their number.
TEST(FinishingJobRoadFailures, AGougingLayerFailsTheJobForEveryCutterKind)
{
    for (const JobCutter& cutter : kJobCutters) {
        // Half a millimetre into the shaft from the planned points, which
        // stand a tip radius off it: lowering them cannot take it back.
        const float depth = 0.5f * cutter.tip + 0.5f;
        const FourAxisFinishing::FinishExportHook previous =
            FourAxisFinishing::SetFinishExportHook([depth](FourAxisContours::MdsLayerSet& set) {
                // The first layer with a path from the middle on.
                for (std::size_t i = set.layers.size() / 2; i < set.layers.size(); ++i) {
                    for (FourAxisContours::PipelinePose& pose : set.layers[i].path)
                        pose.position -= depth * pose.toolDirection;
                    if (!set.layers[i].path.empty())
                        break;
                }
            });
        std::string message = "no exception";
        {
            const jobRoad::ReportCapture quiet;
            try {
                FourAxisPipeline::GenerateGCode(finishingJob(cutter, false, 2.0f * cutter.spacing));
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
        }
        FourAxisFinishing::SetFinishExportHook(previous);
        EXPECT_TRUE(message.rfind("Finishing export end-point collision: layer ", 0) == 0 ||
                    message.rfind("Finishing mesh sweep re-check failed: layer ", 0) == 0)
            << cutter.kind << ": " << message;
    }
}

// The ball nose's FAST job on coarser layers, at 1 and 4 threads and under a
// comma-decimal locale.
TEST(FinishingJobRoadBytes, SameBytesOnOneAndFourThreadsAndInAnyLocale)
{
    const jobRoad::ReportCapture quiet;
    const FourAxisPipeline::GenerateConfig job = finishingJob({1, 6.0f, 6.0f}, false, 6.0f);
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const std::string one = FourAxisPipeline::GenerateGCode(job).finishGCode;
    omp_set_num_threads(4);
    const std::string four = FourAxisPipeline::GenerateGCode(job).finishGCode;
    omp_set_num_threads(threads);
    EXPECT_NE(one.find("G1 "), std::string::npos);
    EXPECT_EQ(one, four);

    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    const std::string german = FourAxisPipeline::GenerateGCode(job).finishGCode;
    std::locale::global(previous);
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(german, one);
}

} // namespace
