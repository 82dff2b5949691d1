// The finishing-only job's road through the whole pipeline on the stepped
// shaft (roughing planned for the frame only): for every cutter kind the
// finishing program's motion lines, turned back by A and carried through the
// simulation transform, are judged by the brute-force oracle against the
// shaft itself; a layer pushed into the shaft before the export fails the
// job; the program's bytes do not depend on the thread count.
#include "FinishStageHooks.h"
#include "GenerateConfig.h"
#include "ToolCollisionMesh.h"
#include "fouraxis/ContactOracle.h"
#include "fouraxis/FourAxisShapes.h"
#include "fouraxis/ReportCapture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <omp.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace jobRoad = brenwick::test::fouraxis;

struct JobCutter
{
    std::int32_t kind;
    float tip;
};

cpu_pathplan::GenerateConfig finishingJob(const jobRoad::Triangles& model, const JobCutter& cutter,
                                          bool full)
{
    cpu_pathplan::GenerateConfig config;
    for (const auto& t : model)
        for (const glm::vec3& corner : {t.v0, t.v1, t.v2})
            config.vertices.push_back(corner);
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
    config.layerHeight = 2.0f;
    config.sampleSpacing = 2.0f;
    config.fullValidation = full;
    config.feedRates = {1000.0f, 800.0f, 800.0f};
    return config;
}

struct JobBlock
{
    bool rapid = false;
    glm::dvec3 position{0.0};
    glm::dvec3 direction{0.0};
};

// Modal X, Y, Z, A of every motion line, turned back by A and through m.
std::vector<JobBlock> jobBlocks(const std::string& gcode, const glm::mat4& m)
{
    std::vector<JobBlock> blocks;
    double axes[4] = {0, 0, 0, 0};
    std::istringstream in(gcode);
    for (std::string line; std::getline(in, line);) {
        const bool rapid = line.rfind("G0 ", 0) == 0;
        if (!rapid && line.rfind("G1 ", 0) != 0)
            continue;
        std::istringstream words(line.substr(3));
        for (std::string word; words >> word;) {
            const char* letters = "XYZA";
            const char* at = std::strchr(letters, word[0]);
            if (at == nullptr)
                continue;
            std::from_chars(word.data() + 1, word.data() + word.size(), axes[at - letters]);
        }
        const double a = axes[3] * 3.14159265358979323846 / 180.0;
        const double y = std::cos(a) * axes[1] + std::sin(a) * axes[2];
        const double z = std::cos(a) * axes[2] - std::sin(a) * axes[1];
        JobBlock b;
        b.rapid = rapid;
        b.position = glm::dvec3(m * glm::vec4(float(axes[0]), float(y), float(z), 1.0f));
        b.direction = glm::normalize(
            glm::dvec3(glm::mat3(m) * glm::vec3(0.0f, float(std::sin(a)), float(std::cos(a)))));
        blocks.push_back(b);
    }
    return blocks;
}

ToolGeometry jobTool(const JobCutter& cutter)
{
    const bool tapered = cutter.kind >= 2;
    return {cutter.kind, 1,    double(cutter.tip),  tapered ? 6.0 : double(cutter.tip),
            30.0,        30.0, tapered ? 10.0 : 0.0};
}

const JobCutter kJobCutters[] = {{0, 6.0f}, {1, 6.0f}, {2, 2.0f}, {3, 1.0f}};

TEST(FinishingJobRoad, EveryCutterKindsProgramKeepsOffTheShaft)
{
    const jobRoad::Triangles model = jobRoad::shaftTriangles(jobRoad::steppedShaftShape(48));
    const ToolCollision::Mesh world(model, PlanningFrame{});
    for (const JobCutter& cutter : kJobCutters) {
        for (const bool full : {false, true}) {
            if (full && cutter.kind >= 2)
                continue; // the tapered cutters' FULL runs take much longer
            const jobRoad::ReportCapture quiet;
            const cpu_pathplan::GenerateResult result =
                cpu_pathplan::GenerateGCode(finishingJob(model, cutter, full));
            EXPECT_NE(result.gcode.find("|name=FINISHING\n"), std::string::npos) << cutter.kind;
            EXPECT_NE(result.finishGCode.find(full ? "; Finish validation: FULL;"
                                                   : "; Finish validation: FAST;"),
                      std::string::npos)
                << cutter.kind;
            const std::vector<JobBlock> blocks =
                jobBlocks(result.finishGCode, result.simulationTransform);
            ASSERT_GT(blocks.size(), 100u) << cutter.kind;
            const ToolGeometry tool = jobTool(cutter);
            for (std::size_t i = 1; i < blocks.size(); i += 3) {
                for (const double t : {0.5, 1.0}) {
                    const glm::dvec3 at = glm::mix(blocks[i - 1].position, blocks[i].position, t);
                    const glm::dvec3 along =
                        glm::normalize(glm::mix(blocks[i - 1].direction, blocks[i].direction, t));
                    ASSERT_FALSE(jobRoad::oracleTouches(
                        world.triangles, tool, ToolCollision::Pose{at, along}, -1e-3, 0.25))
                        << "kind " << cutter.kind << " block " << i << " at " << at.x << " " << at.y
                        << " " << at.z;
                }
            }
        }
    }
}

TEST(FinishingJobRoad, AGougingLayerFailsTheJobForEveryCutterKind)
{
    const jobRoad::Triangles model = jobRoad::shaftTriangles(jobRoad::steppedShaftShape(48));
    for (const JobCutter& cutter : kJobCutters) {
        const float depth = 0.5f * cutter.tip + 0.5f;
        const cpu_pathplan::FinishExportHook previous =
            cpu_pathplan::SetFinishExportHook([depth](cpu_pathplan::MdsLayerSet& set) {
                for (cpu_pathplan::MdsPose& pose : set.layers[set.layers.size() / 2].path)
                    pose.position -= depth * pose.toolDirection;
            });
        std::string message = "no exception";
        {
            const jobRoad::ReportCapture quiet;
            try {
                cpu_pathplan::GenerateGCode(finishingJob(model, cutter, false));
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
        }
        cpu_pathplan::SetFinishExportHook(previous);
        EXPECT_TRUE(message.rfind("Finishing export end-point collision: layer ", 0) == 0 ||
                    message.rfind("Finishing mesh sweep re-check failed: layer ", 0) == 0)
            << cutter.kind << ": " << message;
    }
}

TEST(FinishingJobRoad, SameBytesOnOneAndFourThreads)
{
    const jobRoad::Triangles model = jobRoad::shaftTriangles(jobRoad::steppedShaftShape(48));
    const jobRoad::ReportCapture quiet;
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const std::string one =
        cpu_pathplan::GenerateGCode(finishingJob(model, {1, 6.0f}, false)).finishGCode;
    omp_set_num_threads(4);
    const std::string four =
        cpu_pathplan::GenerateGCode(finishingJob(model, {1, 6.0f}, false)).finishGCode;
    omp_set_num_threads(threads);
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, four);
}

} // namespace
