// The roughing job's road through the whole pipeline: the stepped shaft as a
// job's triangle soup, roughing only, to the final program. Every motion line
// is turned back by its A and carried through the result's simulation
// transform into world coordinates, where the brute-force oracle judges it
// against the shaft itself; every rapid is judged against the stock that the
// program's cuts before it have left; the stock is cut down to the
// allowance, the display lines follow the moves, and the program's bytes do
// not depend on the thread count or the locale.
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/ContactOracle.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/RoughingCoverage.h"
#include "tests/support/fouraxis/StandingStock.h"
#include "tests/support/fouraxis/WorldBlocks.h"
#include "tests/toolpath/fouraxis/roughing/CoarsePlanFixtures.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/pipeline/GenerateConfig.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <omp.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

using namespace FourAxisPipeline;

namespace {

namespace road = brenwick::test::fouraxis;

constexpr float kJobStock = 22.0f;
constexpr float kJobAllowance = 0.5f;
constexpr float kJobStepover = 2.0f;
constexpr double kJobCutterRadius = 3.0;

GenerateConfig shaftJob(const road::Triangles& model)
{
    GenerateConfig config;
    config.vertices = road::cornerSoup(model);
    config.runMiddle = false;
    config.runFinish = false;
    config.roughToolDiameter = float(2.0 * kJobCutterRadius);
    config.toolStickouts = {30.0f, 0.0f, 0.0f};
    config.stockRadius = kJobStock;
    config.finishAllowance = kJobAllowance;
    config.roughStepover = kJobStepover;
    config.layerHeight = 2.0f;
    config.feedRates = {1000.0f, 800.0f, 800.0f};
    return config;
}

} // namespace

TEST(RoughingJobRoad, SteppedShaftThroughThePipeline)
{
    const road::Triangles model = road::shaftTriangles(road::steppedShaftShape(96));
    brenwick::test::coarse::CaughtReports quiet;
    const GenerateResult result = GenerateGCode(shaftJob(model));
    const std::string& gcode = result.gcode;

    ASSERT_EQ(gcode.rfind(";@KSW|TRIDEXEL_TRANSFORM|", 0), 0u);
    EXPECT_EQ(gcode.find(";@KSW|TOOLPATH|number="), gcode.rfind(";@KSW|TOOLPATH|number="));
    EXPECT_NE(gcode.find(";@KSW|TOOLPATH|number=1|tool_number=1|name=ROUGHING\n"),
              std::string::npos);
    const std::string ending = "M5\nM9\n; ===== END ROUGHING =====\nM30\n";
    ASSERT_GT(gcode.size(), ending.size());
    EXPECT_EQ(gcode.substr(gcode.size() - ending.size()), ending);

    const std::vector<road::WorldBlock> blocks =
        road::worldBlocks(gcode, result.simulationTransform);
    ASSERT_GT(blocks.size(), 100u);
    EXPECT_EQ(result.moveCount, blocks.size());
    EXPECT_EQ(result.toolpathLines.size() + 1, blocks.size());

    // The oracle works on the shaft as it is, in world coordinates.
    const ToolCollision::Mesh world(model, PlanningFrame{});
    ToolGeometry cutter{0, 1, 2.0 * kJobCutterRadius, 2.0 * kJobCutterRadius, 30.0, 30.0, 0.0};
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i].rapid)
            continue;
        for (const double t : {0.5, 1.0}) {
            const glm::dvec3 at = glm::mix(blocks[i - 1].position, blocks[i].position, t);
            const glm::dvec3 along =
                glm::normalize(glm::mix(blocks[i - 1].direction, blocks[i].direction, t));
            ASSERT_FALSE(road::oracleTouches(world.triangles, cutter,
                                             ToolCollision::Pose{at, along}, kJobAllowance - 1e-3,
                                             0.25))
                << "motion " << i << " at " << at.x << " " << at.y << " " << at.z;
        }
    }
    // The handoff height and the end retract lie outside the stock.
    EXPECT_GT(result.safety.safeHeight, double(kJobStock));
    EXPECT_GE(std::hypot(blocks.back().position.y, blocks.back().position.z),
              result.safety.safeHeight - 1e-4);

    // Every rapid lies outside the stock or crosses only stock that earlier
    // cuts of the program have removed: the program played over a voxel
    // stock (0.5 mm, the part's length along the axis), the cutter grown by
    // 0.3 mm where it cuts and shrunk by as much where it rapids.
    const glm::mat4 toProgram = glm::inverse(result.simulationTransform);
    double axialMin = HUGE_VAL, axialMax = -HUGE_VAL;
    for (const auto& t : model)
        for (const glm::vec3& corner : {t.v0, t.v1, t.v2}) {
            const double x = (toProgram * glm::vec4(corner, 1.0f)).x;
            axialMin = std::min(axialMin, x);
            axialMax = std::max(axialMax, x);
        }
    road::StandingStock stock(road::StockCylinder{kJobStock, axialMin, axialMax}, 0.5);
    stock.setTolerance(0.3);
    const auto hits = stock.play(gcode, road::flatEnd(2.0 * kJobCutterRadius));
    EXPECT_TRUE(hits.empty()) << "rapids through standing stock:\n" << road::describe(hits);

    // Coverage: every stock sample (axial position and angle) has a cut within
    // one stepover of the allowance surface under its footprint.
    const std::vector<glm::dvec3> cuts = road::sampledCuts(
        blocks, [](const auto& block) { return block.planning; }, 0.5);
    constexpr double pi = Math::kPi;
    for (float z = 1.0f; z < 59.5f; z += 2.5f)
        for (int k = 0; k < 36; ++k) {
            const double theta = k * 10.0 * pi / 180.0;
            const double deepest =
                road::deepestCutUnder(cuts, z, theta, kJobCutterRadius, kJobStock + 1.0);
            EXPECT_LE(deepest, road::steppedShaftEnvelope(z, float(kJobCutterRadius)) +
                                   kJobAllowance + kJobStepover + 1e-3)
                << "z " << z << " angle " << k * 10;
        }
}

TEST(RoughingJobRoad, SameBytesOnOneAndFourThreadsAndInAnyLocale)
{
    const road::Triangles model = road::shaftTriangles(road::steppedShaftShape(48));
    brenwick::test::coarse::CaughtReports quiet;
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const std::string one = GenerateGCode(shaftJob(model)).gcode;
    omp_set_num_threads(4);
    const std::string four = GenerateGCode(shaftJob(model)).gcode;
    omp_set_num_threads(threads);
    EXPECT_EQ(brenwick::test::coarse::maskedTimes(one), brenwick::test::coarse::maskedTimes(four));

    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    const std::string german = GenerateGCode(shaftJob(model)).gcode;
    std::locale::global(previous);
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(brenwick::test::coarse::maskedTimes(german),
              brenwick::test::coarse::maskedTimes(one));
}
