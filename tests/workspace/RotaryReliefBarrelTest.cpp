// A rotary relief end to end through the facade: a barrel turned on the A
// axis (a ball of radius 7.5 centred on the axis, in a square stock 1 mm
// wider than the ball and 5 mm longer each end) written as a binary STL and
// opened through the workspace's loader, then roughed with a 4 mm flat end
// and finished with a 4 mm ball, once in lines along the axis and once in
// rings round it. The finishing tip must never enter the ball and must sit
// on its crown, neighbouring passes lie at most one step apart, ring codes
// grow by a turn a ring, and the four-axis writer writes its A words from
// those codes. The two stages' programs are the same bytes for a relief
// generated on one thread and on four.

#include "geometry/MathConstants.h"
#include "tests/audit/ProgramAudit.h"
#include "tests/import/ImportFiles.h"
#include "tests/support/FacadeView.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/support/fouraxis/StandingStock.h"

#include "model/RotationReliefPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "scene/GCodeGeometry.h"
#include "scene/GridMesh.h"
#include "scene/Scene.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QImage>

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>

#ifndef ROTARY_BARREL_SUITE
#define ROTARY_BARREL_SUITE RotaryReliefBarrel
#define ROTARY_DEFAULT_HEIGHTS_SUITE RotaryDefaultHeights
#endif

namespace {

namespace judge = brenwick::test::fouraxis;

#ifdef BRENWICK_EMPTY_ICD_DIR
const bool hideOpencl = [] {
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    return true;
}();
#endif

// The ball is small: the program's 0.05 mm cylinder map over it and the
// cutter's footprint on every cell are most of the test's time.
constexpr float kBall = 7.5f;
constexpr float kTolerance = 0.02f;
constexpr double kFinishStepOverPercent = 10.0; // 0.4 mm with the 4 mm ball

// The ball as 180 x 90 facets, outward.
std::vector<std::array<float, 9>> barrelTriangles()
{
    constexpr int kAround = 180;
    constexpr int kAlong = 90;
    const auto at = [](int i, int k) {
        const double a = 2.0 * Math::kPi * i / kAround;
        const double b = Math::kPi * k / kAlong;
        return glm::vec3(10.0f - kBall * float(std::cos(b)),
                         kBall * float(std::sin(b) * std::sin(a)),
                         kBall * float(std::sin(b) * std::cos(a)));
    };
    std::vector<std::array<float, 9>> out;
    const auto add = [&out](const glm::vec3& p, const glm::vec3& q, const glm::vec3& r) {
        out.push_back({p.x, p.y, p.z, q.x, q.y, q.z, r.x, r.y, r.z});
    };
    for (int k = 0; k < kAlong; ++k)
        for (int i = 0; i < kAround; ++i) {
            const glm::vec3 a = at(i, k), b = at(i + 1, k), c = at(i + 1, k + 1), d = at(i, k + 1);
            if (k > 0)
                add(a, d, b);
            if (k + 1 < kAlong)
                add(b, d, c);
        }
    return out;
}

Tool* cutter(int type, double diameter, double stepOverPercent)
{
    auto* tool = new Tool();
    tool->setToolName("Test cutter");
    tool->setToolType(type);
    tool->setDiameter(diameter);
    tool->setTipDiameter(diameter);
    tool->setStepDown(3.0);
    tool->setStepOver(stepOverPercent);
    tool->setFeedrate(1000);
    tool->setPlungeFeedrate(300);
    return tool;
}

float fromAxis(const glm::vec3& p)
{
    return std::hypot(p.y, p.z);
}

// The A words of the written program, in thousandths of a degree.
std::vector<long> writtenAngles(const std::string& text)
{
    std::vector<long> angles;
    for (const brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(text)) {
        if (move.arc())
            continue;
        if (const std::optional<double> a = move.word('A'))
            angles.push_back(std::lround(*a * 1000.0));
    }
    return angles;
}

class ROTARY_BARREL_SUITE : public importtest::ImportFolder
{
protected:
    void SetUp() override
    {
        ImportFolder::SetUp();
        Scene* scene = app.getScene();
        const std::string work =
            scene->addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Rotary");
        scene->activateCoordinate(work);
        ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate = 3000.0;
        const std::string file =
            write("barrel.stl",
                  importtest::binaryStl(uint32_t(barrelTriangles().size()), barrelTriangles()));
        const Interaction::ImportResult opened =
            facadeWorkingWith(*Interaction::getInstance(), app.workspaceView.get())
                .import3DModel(QString::fromStdString(file), 1);
        ASSERT_EQ(opened.size(), 1u);
        ASSERT_EQ(opened.begin()->second.size(), 1u);
        barrel = opened.begin()->second[0];
        // The loader places the model; it must stay on the axis, and the
        // stock goes round it.
        const glm::AABB box = scene->getMeshById(barrel)->getWorldBounds();
        ASSERT_NEAR(box.max.x - box.min.x, 2.0f * kBall, 1e-3f);
        centre = box.getCenter();
        ASSERT_NEAR(centre.y, 0.0f, 1e-3f);
        ASSERT_NEAR(centre.z, 0.0f, 1e-3f);
        const float side = kBall + 1.0f;
        const float end = kBall + 5.0f;
        stock = glm::AABB(glm::vec3(centre.x - end, -side, -side),
                          glm::vec3(centre.x + end, side, side));
        auto* grid = dynamic_cast<GridMesh*>(scene->getMeshByName("grid"));
        ASSERT_NE(grid, nullptr);
        grid->changeTo(stock.min, stock.max);
        grid->updateBoundingBox();
    }

    // Roughs and finishes the barrel in the direction (0 lines along the
    // axis, 1 rings), at start and safe heights of 30 or of 0 (on the
    // axis); returns the finishing preview's geometry.
    const GCodeGeometry* generate(int direction, bool onTheAxis = false)
    {
        path.appendTool(cutter(1, 4.0, 50.0));
        path.appendTool(cutter(0, 4.0, kFinishStepOverPercent));
        path.setListFinishing({false, true});
        path.setMachiningAllowance({0.0, 0.0});
        path.setLstSideAllowance({0.0});
        path.setDirection(direction);
        path.setIsSquareStockShape(true);
        path.setSelectedMeshesUuid({barrel});
        // Start and safe heights above the stock's reach round the axis,
        // or on the axis, inside the part.
        const double height = onTheAxis ? 0.0 : 30.0;
        SafePosition safe = path.getSafePosition();
        safe.setStartZ(height);
        safe.setSafeZ(height);
        path.setSafePosition(safe);
        EXPECT_EQ(Interaction::getInstance()->generateRotationReliefPath(&path), 0);
        const auto map = path.getMapGcodeMeshesUuid();
        EXPECT_EQ(map.size(), 2u);
        if (map.size() != 2u || map.count(1) == 0 || map.at(1).size() != 1u)
            return nullptr;
        for (const auto& [key, ids] : map)
            for (const std::string& id : ids)
                EXPECT_NE(app.getScene()->getMeshById(id), nullptr) << key;
        Mesh* finishing = app.getScene()->getMeshById(map.at(1)[0]);
        return finishing ? dynamic_cast<const GCodeGeometry*>(finishing->geometry.get()) : nullptr;
    }

    // The tip never enters the ball, and rests on its crown: within 0.5 mm
    // of it the ball falls away by less than 0.01 mm.
    void checkSurface(const GCodeGeometry& g) const
    {
        float deepest = 1e9f;
        float crownLow = 1e9f;
        float crownHigh = 0.0f;
        int crown = 0;
        for (const glm::vec3& p : g.position.data) {
            deepest = std::min(deepest, glm::distance(p, centre));
            if (std::fabs(p.x - centre.x) <= 0.5f) {
                ++crown;
                crownLow = std::min(crownLow, fromAxis(p));
                crownHigh = std::max(crownHigh, fromAxis(p));
            }
        }
        EXPECT_GE(deepest, kBall - kTolerance) << "the ball enters the part";
        EXPECT_GT(crown, 20);
        EXPECT_GE(crownLow, kBall - kTolerance);
        EXPECT_LE(crownHigh, kBall + 0.1f);
    }

    // Every rapid of the two stages' programs, played in order over the
    // stock box with each stage's cutter, that meets stock still standing.
    std::vector<judge::RapidHit> rapidsThroughStandingStock()
    {
        const auto map = path.getMapGcodeMeshesUuid();
        const std::vector<ContourParam> stages = app.rotation4dGenerator->getContourParams();
        EXPECT_EQ(stages.size(), 2u);
        judge::StandingStock standing(judge::StockBox{glm::dvec3(stock.min), glm::dvec3(stock.max)},
                                      0.5);
        const judge::CutterShape cutters[] = {judge::flatEnd(4.0), judge::ballNose(4.0)};
        GCodeGenerator writer;
        std::vector<judge::RapidHit> hits;
        for (std::size_t k = 0; k < 2 && k < stages.size(); ++k) {
            Mesh* mesh = app.getScene()->getMeshById(map.at(int(k)).at(0));
            auto* g = mesh ? dynamic_cast<GCodeGeometry*>(mesh->geometry.get()) : nullptr;
            EXPECT_NE(g, nullptr) << k;
            if (g == nullptr)
                break;
            const std::vector<judge::RapidHit> more =
                standing.play(writer.getGCodeForAaxis(g, stages[k], k == 1, stock), cutters[k]);
            hits.insert(hits.end(), more.begin(), more.end());
        }
        return hits;
    }

    // The A words the four-axis writer writes are codes of the preview.
    std::vector<long> checkWriter(const GCodeGeometry& g)
    {
        GCodeGenerator writer;
        const std::vector<ContourParam> stages = app.rotation4dGenerator->getContourParams();
        EXPECT_EQ(stages.size(), 2u);
        const std::string text =
            writer.getGCodeForAaxis(const_cast<GCodeGeometry*>(&g), stages.back(), true, stock);
        const std::set<long> codes(g.vertexCodes.begin(), g.vertexCodes.end());
        const std::vector<long> angles = writtenAngles(text);
        EXPECT_GT(angles.size(), 2u);
        // Two decimals of a degree: within 5 thousandths of a code.
        for (const long a : angles) {
            const auto near = codes.lower_bound(a - 5);
            EXPECT_TRUE(near != codes.end() && *near <= a + 5)
                << "A" << a / 1000.0 << " is no vertex's code";
        }
        return angles;
    }

    // Both stages' programs as the four-axis writer writes them, in order.
    std::string stagePrograms()
    {
        const auto map = path.getMapGcodeMeshesUuid();
        const std::vector<ContourParam> stages = app.rotation4dGenerator->getContourParams();
        GCodeGenerator writer;
        std::string text;
        for (std::size_t k = 0; k < stages.size(); ++k) {
            Mesh* mesh = map.count(int(k)) && !map.at(int(k)).empty()
                             ? app.getScene()->getMeshById(map.at(int(k))[0])
                             : nullptr;
            auto* g = mesh ? dynamic_cast<GCodeGeometry*>(mesh->geometry.get()) : nullptr;
            EXPECT_NE(g, nullptr) << k;
            if (g != nullptr)
                text += writer.getGCodeForAaxis(g, stages[k], k + 1 == stages.size(), stock);
        }
        return text;
    }

    // The relief generated in the direction on one thread, and again (its
    // first previews replaced) on four: the same programs to the byte.
    void expectTheSameProgramsOnOneAndFourThreads(int direction)
    {
        const int threads = omp_get_max_threads();
        omp_set_num_threads(1);
        const bool generated = generate(direction) != nullptr;
        const std::string one = stagePrograms();
        omp_set_num_threads(4);
        const int again = Interaction::getInstance()->generateRotationReliefPath(&path);
        const std::string four = stagePrograms();
        omp_set_num_threads(threads);
        ASSERT_TRUE(generated);
        ASSERT_EQ(again, 0);
        EXPECT_FALSE(writtenAngles(one).empty());
        EXPECT_TRUE(one == four)
            << "the programs differ from byte "
            << std::mismatch(one.begin(), one.end(), four.begin(), four.end()).first - one.begin();
    }

    Application app{800, 600};
    glm::vec3 centre{0.0f};
    glm::AABB stock;
    std::string barrel;
    RotationReliefPath path;
};

TEST_F(ROTARY_BARREL_SUITE, LinesAlongTheAxisFollowTheBarrel)
{
    const GCodeGeometry* g = generate(0);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->vertexCodes.size(), g->position.data.size());
    ASSERT_EQ(g->vertexFlags.size(), g->position.data.size());
    ASSERT_EQ(g->vertexValues.size(), g->position.data.size());
    checkSurface(*g);
    // Passes at whole columns; neighbouring ones at most a stride apart:
    // 0.4 mm is 8 of the 942 columns round the ball itself (15 x pi mm at
    // 0.05 mm a column), one step-over apart on its crown.
    std::set<int> angles(g->vertexCodes.begin(), g->vertexCodes.end());
    ASSERT_GT(angles.size(), 100u);
    const double stride = 8.0 * 360000.0 / 942.0;
    for (auto it = std::next(angles.begin()); it != angles.end(); ++it)
        EXPECT_LE(*it - *std::prev(it), stride + 1.0) << *it;
    EXPECT_LT(*angles.rbegin(), 360000);
    checkWriter(*g);
    const std::vector<judge::RapidHit> hits = rapidsThroughStandingStock();
    EXPECT_TRUE(hits.empty()) << hits.size() << " rapids\n" << judge::describe(hits);
}

// The job header sums the operations' times: the rotary run keeps the time
// its two stages' moves take, not the constructor's 3120 s.
TEST_F(ROTARY_BARREL_SUITE, HeaderTimeFromMovesOfBothStages)
{
    ASSERT_EQ(path.getEstimatedProcessingTime(), 3120.0);
    ASSERT_NE(generate(0), nullptr);
    EXPECT_GT(path.getEstimatedProcessingTime(), 0.0);
    EXPECT_NE(path.getEstimatedProcessingTime(), 3120.0);
    EXPECT_EQ(path.getEstimatedProcessingTime(), app.rotation4dGenerator->getProcessingTime());
}

#ifndef BRENWICK_EMPTY_ICD_DIR
// The job's header tells the time its moves take as the machine runs them
// (counted by the audit, which shares no code with the writers; a turn of A
// along the circle it sweeps at the tool's distance from the axis), not
// the generator's estimate.
using RotaryHeaderTime = ROTARY_BARREL_SUITE;

TEST_F(RotaryHeaderTime, TheHeaderTellsTheMovesOfBothStages)
{
    ASSERT_NE(generate(0), nullptr);
    // No picture: the job is written at once.
    app.onOffscreenRequest = [this] { app.takeOffscreenRequest().done(QImage()); };
    const std::string job = Interaction::getInstance()->exportPathsToGcode({&path}, false, false);
    const audit::ProgramRecord record = audit::readProgram(job);
    const double moves = audit::movesSeconds(record);
    ASSERT_GT(moves, 0.0);
    std::cout << "[ header time ] rotary relief: header " << record.headerSeconds << " s, moves "
              << moves << " s, the generator's " << path.getEstimatedProcessingTime() << " s"
              << std::endl;
    EXPECT_NEAR(record.headerSeconds, moves, 0.005 * moves);
}
#endif

TEST_F(ROTARY_BARREL_SUITE, RingsTurnOneWayAndFollowTheBarrel)
{
    const GCodeGeometry* g = generate(1);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->vertexCodes.size(), g->position.data.size());
    checkSurface(*g);
    // The A axis only ever turns forward, a whole turn a ring.
    int rings = 0;
    for (std::size_t k = 1; k < g->vertexCodes.size(); ++k) {
        ASSERT_GE(g->vertexCodes[k], g->vertexCodes[k - 1]) << k;
        if (g->vertexCodes[k] % 360000 == 0 && g->vertexCodes[k] > g->vertexCodes[k - 1])
            ++rings;
    }
    ASSERT_GT(rings, 10);
    EXPECT_EQ(g->vertexCodes.back(), rings * 360000);
    // Rings at most one step-over apart along the axis.
    std::set<long> rows;
    for (const glm::vec3& p : g->position.data)
        rows.insert(std::lround(p.x * 1000.0f));
    for (auto it = std::next(rows.begin()); it != rows.end(); ++it)
        EXPECT_LE(*it - *std::prev(it), 400 + 10) << *it;
    const std::vector<long> angles = checkWriter(*g);
    EXPECT_EQ(*std::max_element(angles.begin(), angles.end()), long(rings) * 360000);
    const std::vector<judge::RapidHit> hits = rapidsThroughStandingStock();
    EXPECT_TRUE(hits.empty()) << hits.size() << " rapids\n" << judge::describe(hits);
}

TEST_F(ROTARY_BARREL_SUITE, LinesAreTheSameProgramsOnOneAndFourThreads)
{
    expectTheSameProgramsOnOneAndFourThreads(0);
}

TEST_F(ROTARY_BARREL_SUITE, RingsAreTheSameProgramsOnOneAndFourThreads)
{
    expectTheSameProgramsOnOneAndFourThreads(1);
}

// The barrel at start and safe heights of 0 (on the axis, so below the
// part), as a record stored without them holds: every finishing pass, the
// one at angle 0 among them, follows the barrel as at heights above the
// stock.
using ROTARY_DEFAULT_HEIGHTS_SUITE = ROTARY_BARREL_SUITE;

// The angle-0 vertices over the ball's middle two thirds lie on it, not on
// the axis.
void checkAngleZeroOnBarrel(const GCodeGeometry& g, const glm::vec3& centre)
{
    ASSERT_EQ(g.vertexCodes.size(), g.position.data.size());
    int onCrown = 0;
    for (std::size_t k = 0; k < g.position.data.size(); ++k) {
        const glm::vec3& p = g.position.data[k];
        if (g.vertexCodes[k] % 360000 != 0 || std::fabs(p.x - centre.x) > kBall * 2.0f / 3.0f)
            continue;
        ++onCrown;
        const float ball = std::sqrt(kBall * kBall - (p.x - centre.x) * (p.x - centre.x));
        EXPECT_GE(fromAxis(p), ball - kTolerance) << k << " at x " << p.x;
    }
    EXPECT_GT(onCrown, 10);
}

TEST_F(ROTARY_DEFAULT_HEIGHTS_SUITE, LinesFollowTheBarrelAtAngleZero)
{
    const GCodeGeometry* g = generate(0, true);
    ASSERT_NE(g, nullptr);
    checkSurface(*g);
    checkAngleZeroOnBarrel(*g, centre);
    const std::vector<judge::RapidHit> hits = rapidsThroughStandingStock();
    EXPECT_TRUE(hits.empty()) << hits.size() << " rapids\n" << judge::describe(hits);
}

TEST_F(ROTARY_DEFAULT_HEIGHTS_SUITE, RingsFollowTheBarrelAtAngleZero)
{
    const GCodeGeometry* g = generate(1, true);
    ASSERT_NE(g, nullptr);
    checkSurface(*g);
    checkAngleZeroOnBarrel(*g, centre);
    const std::vector<judge::RapidHit> hits = rapidsThroughStandingStock();
    EXPECT_TRUE(hits.empty()) << hits.size() << " rapids\n" << judge::describe(hits);
}

} // namespace
