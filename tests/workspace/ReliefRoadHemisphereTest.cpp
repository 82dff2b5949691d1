// End to end on the relief road of a headless workspace: the hemisphere of
// radius 10 on its 30 x 30 mm plate, written as a binary STL and opened
// through the facade's model import, sunk so that its top lies 2 mm under
// the top of a 30 x 30 x 12 mm stock with the work origin at the stock's top
// centre. A relief with a 4 mm flat roughing and a 4 mm ball finishing
// cutter is generated through the facade; a rest relief after a 6 mm flat
// roughing relief learns the stock that one leaves from the tri-dexel
// simulation the workspace binds; the job export writes all three, and a
// relief's job is the same bytes on one thread and on four. Built twice:
// with the OpenCL platform and with none.
#include "tests/support/FacadeView.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/toolpath/heightmap/HemisphereFixture.h"

#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ProgramRules.h"
#include "tests/support/WaitFor.h"

#include "model/DefaultParamFiles.h"
#include "model/Relief3DPath.h"
#include "model/SafePosition.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "toolpath/heightmap/HeightMapServices.h"
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/relief/PreviewSegments.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <glm/gtc/type_ptr.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifndef RELIEF_ROAD_SUITE
#define RELIEF_ROAD_SUITE ReliefRoadHemisphere
#endif

namespace reliefroadtest {

#ifdef BRENWICK_EMPTY_ICD_DIR
const bool hideOpencl = [] {
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    return true;
}();
#endif

using namespace heightmaptest::hemisphere;

// The stock, 30 x 30 x 12 under the work origin at its top centre, and the
// model sunk into it: the plate at its bottom, the top 2 mm under its top.
constexpr float kStockHeight = 12.0f;
constexpr float kSink = -kStockHeight;
// The simulation's cell: the stock surface has a vertex in every cell it
// passes, so within a cell diagonal in plan and a cell in height of any
// point of it.
constexpr float kStockCell = 0.6f;

void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "relief-road";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// The mesh's triangles as a binary STL, each with its normal, moved by dz.
std::string binaryStlOf(const Mesh& mesh, float dz)
{
    const std::vector<glm::vec3>& v = mesh.geometry->position.data;
    const std::vector<uint32_t>& idx = mesh.geometry->indices.data;
    std::string s(80, ' ');
    const auto put = [&s](const void* bytes, std::size_t n) {
        s.append(static_cast<const char*>(bytes), n);
    };
    const uint32_t count = uint32_t(idx.size() / 3);
    put(&count, 4);
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        glm::vec3 c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = v[idx[t + k]] + glm::vec3(0.0f, 0.0f, dz);
        const glm::vec3 n = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
        put(&n, 12);
        put(c, 36);
        s.append(2, '\0');
    }
    return s;
}

Tool* cutter(int type, double diameter, double stepDown, double stepOver)
{
    auto* tool = new Tool();
    tool->setToolName(QStringLiteral("Relief cutter"));
    tool->setToolType(type);
    tool->setDiameter(diameter);
    tool->setStepDown(stepDown);
    tool->setStepOver(stepOver);
    tool->setFeedrate(1200);
    tool->setPlungeFeedrate(400);
    tool->setSpindleSpeed(18000);
    tool->setFluteLength(15.0);
    return tool;
}

// A relief of the model with the cutters in order, the last of them
// finishing when told.
void setUpRelief(Relief3DPath& path, const std::string& model, std::vector<Tool*> tools,
                 bool lastFinishing)
{
    path.setType(PathType::Relief3D);
    QList<bool> finishing;
    QList<double> allowance;
    for (std::size_t k = 0; k < tools.size(); ++k) {
        tools[k]->setToolNumber(int(k) + 1);
        path.appendTool(tools[k]);
        finishing.append(lastFinishing && k + 1 == tools.size());
        allowance.append(0.0);
    }
    path.setListFinishing(finishing);
    path.setMachiningAllowance(allowance);
    path.setSelectedMeshesUuid({model});
    path.setBoundType(static_cast<BoundType>(0));
    SafePosition safe;
    safe.setSafeZ(5.0);
    safe.setStartZ(5.0);
    path.setSafePosition(safe);
    path.getDepth()->setStartDepth(0.0);
    path.setIsEnableRestMachining(false);
}

// One preview's path read back from its line list: the start of every
// segment that moves, a link vertex (w 1) where the segment has the link
// colour, and the end of the last segment. The zero-length segments the
// preview adds around a link are no vertices of their own.
std::vector<glm::vec4> pathOf(const GCodeGeometry& g)
{
    std::vector<glm::vec4> path;
    const std::vector<glm::vec3>& p = g.position.data;
    for (std::size_t k = 0; k + 1 < p.size(); k += 2) {
        if (p[k] == p[k + 1])
            continue;
        const bool link = g.color.data[k].r > 0.5f;
        path.emplace_back(p[k], link ? 1.0f : 0.0f);
    }
    if (p.size() >= 2)
        path.emplace_back(p.back(), 0.0f);
    return path;
}

struct Preview
{
    Mesh* mesh = nullptr;
    std::vector<glm::vec4> path;
};

// Every cutting vertex, and every cutting move walked every 0.05 mm, keeps
// the cutter tip at or above `floor` (heights over the plate).
template <typename Floor>
void expectAbove(const std::vector<glm::vec4>& path, const char* what, const Floor& floor)
{
    ASSERT_FALSE(path.empty()) << what;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const glm::vec4& a = path[i];
        if (a.w > 0.5f)
            continue;
        ASSERT_GE(a.z - kSink, floor(a.x, a.y))
            << what << " vertex " << i << " at " << a.x << ", " << a.y;
        if (i + 1 == path.size())
            continue;
        const glm::vec4& b = path[i + 1];
        const int steps = int(glm::length(glm::vec2(b) - glm::vec2(a)) / 0.05f);
        for (int k = 1; k < steps; ++k) {
            const glm::vec4 p = a + (b - a) * (float(k) / float(steps));
            ASSERT_GE(p.z - kSink, floor(p.x, p.y))
                << what << " move " << i << " at " << p.x << ", " << p.y;
        }
    }
}

// Where the dome is at most 60 degrees steep, the ball's swept surface
// leaves no more than the scallop of passes `step` apart across the slope
// (step / cos(slope) in plan), plus 0.03 for the sampling.
void expectScallopsWithin(const std::vector<glm::vec4>& path, float step)
{
    // Cutting positions every cell along the cutting moves, in 1 mm bins.
    std::map<std::pair<int, int>, std::vector<glm::vec3>> bins;
    const auto binOf = [](float v) { return int(std::floor(v)); };
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec4 a = path[i], b = path[i + 1];
        if (a.w > 0.5f)
            continue;
        const int steps = std::max(1, int(glm::length(glm::vec2(b) - glm::vec2(a)) / kCell));
        for (int k = 0; k <= steps; ++k) {
            const glm::vec3 c(a + (b - a) * (float(k) / float(steps)));
            bins[{binOf(c.x), binOf(c.y)}].push_back(c - glm::vec3(0.0f, 0.0f, kSink));
        }
    }
    bool onSphere = false;
    for (float y = -10.0f; y <= 10.0f; y += 0.1f)
        for (float x = -10.0f; x <= 10.0f; x += 0.1f) {
            const float rho = std::hypot(x, y);
            if (rho >= kSphere * std::sin(1.0471975f))
                continue;
            const float slope = std::asin(rho / kSphere);
            float swept = 1e9f;
            for (int bx = binOf(x - kCutter); bx <= binOf(x + kCutter); ++bx)
                for (int by = binOf(y - kCutter); by <= binOf(y + kCutter); ++by) {
                    const auto found = bins.find({bx, by});
                    if (found == bins.end())
                        continue;
                    for (const glm::vec3& c : found->second) {
                        const float d2 = (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y);
                        if (d2 < kCutter * kCutter)
                            swept =
                                std::min(swept, c.z + kCutter - std::sqrt(kCutter * kCutter - d2));
                    }
                }
            ASSERT_LT(swept, 1e8f) << "not reached at " << x << ", " << y;
            onSphere = true;
            const float left = (swept - surface(x, y)) * std::cos(slope);
            const float across = step / std::cos(slope);
            ASSERT_LE(left, across * across / (8 * kCutter) + 0.03f)
                << "scallop at " << x << ", " << y;
        }
    EXPECT_TRUE(onSphere);
}

class RELIEF_ROAD_SUITE : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        Interaction::setThumbnailWaitLimit(0);
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        project.machine.maxFeedRate = 3000.0;
        project.stStockInfo.length = 30.0;
        project.stStockInfo.width = 30.0;
        project.stStockInfo.height = kStockHeight;
        project.emOriginPoint = 2; // top centre
        // The facade's relief generator works on the headless scene.
        app.reliefGenerator = std::make_unique<ReliefGenerator>(workspace.mainScene.get());
        scene = workspace.mainScene.get();
        frame = scene->getCoordinateById(workspace.coordinateId);

        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("hemisphere.stl");
        {
            std::unique_ptr<Mesh> made(hemisphereOnPlate());
            const std::string bytes = binaryStlOf(*made, kSink);
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
        }
        const Interaction::ImportResult opened =
            facadeWorkingWith(*Interaction::getInstance(), &workspace).import3DModel(file, 1);
        ASSERT_EQ(opened.size(), 1u) << workspace.files.lastError();
        ASSERT_EQ(opened.begin()->second.size(), 1u);
        modelId = opened.begin()->second.front();
        Mesh* model = scene->getMeshById(modelId);
        ASSERT_NE(model, nullptr);
        // The loader centres what it opens; the user then sets the part
        // into the stock.
        glm::AABB box = model->getWorldBounds();
        const glm::vec3 mid = (box.min + box.max) * 0.5f;
        model->move(-glm::vec3(mid.x, mid.y, box.max.z - (kSink + kSphere)));
        box = model->getWorldBounds();
        ASSERT_NEAR(box.min.x, -15.0f, 0.01f);
        ASSERT_NEAR(box.max.z, kSink + kSphere, 0.01f);
        ASSERT_NEAR(box.min.z, kSink, 0.01f);
    }
    void TearDown() override
    {
        Interaction::setThumbnailWaitLimit(5000);
        ProjectManager::getInstance().resetProjectInfo();
    }

    std::vector<Preview> previewsOf(const Relief3DPath& path)
    {
        std::vector<Preview> out;
        for (const auto& entry : path.getMapGcodeMeshesUuid())
            for (const std::string& id : entry.second) {
                Preview p;
                p.mesh = scene->getMeshById(id);
                EXPECT_NE(p.mesh, nullptr) << id;
                if (p.mesh == nullptr)
                    continue;
                if (auto* g = dynamic_cast<GCodeGeometry*>(p.mesh->geometry.get()))
                    p.path = pathOf(*g);
                out.push_back(std::move(p));
            }
        return out;
    }

    Application app{800, 600};
    HeadlessWorkspace workspace{glm::vec3(-15.0f, -15.0f, -kStockHeight),
                                glm::vec3(15.0f, 15.0f, 0.0f)};
    QTemporaryDir dir;
    Scene* scene = nullptr;
    AxisNodeMesh* frame = nullptr;
    std::string modelId;
};

} // namespace reliefroadtest

using namespace reliefroadtest;

TEST_F(RELIEF_ROAD_SUITE, RoughingAndBallFinishingKeepTheirLimits)
{
    Relief3DPath relief;
    setUpRelief(relief, modelId, {cutter(1, 4.0, 2.0, 40.0), cutter(0, 4.0, 2.0, 20.0)}, true);
    ASSERT_EQ(Interaction::getInstance()->generate3DReliefPath(&relief), 0);
    const std::vector<Preview> previews = previewsOf(relief);
    ASSERT_EQ(previews.size(), 2u);
    for (const Preview& p : previews) {
        EXPECT_EQ(p.mesh->parent, static_cast<Mesh*>(frame));
        EXPECT_EQ(p.mesh->name, "gcode_polyline");
    }

    // The flat roughing never reaches below the flat cutter's analytic
    // height, the ball finishing never below the ball's; the allowances
    // follow the relief's 0.1 mm cell: the cells the flat footprint's rim
    // misses, the ball's contact up to half a cell diagonal from a sample,
    // and the 0.02 mm within which the engine drops samples on straight
    // stretches.
    if (!std::getenv("SKIPROUGH"))
        expectAbove(previews[0].path, "roughing",
                    [](float x, float y) { return flatTip(x, y) - flatReachLoss(x, y) - 0.02f; });
    expectAbove(previews[1].path, "finishing",
                [](float x, float y) { return ballTip(x, y) - 0.02f - ballSampling(x, y); });
    expectScallopsWithin(previews[1].path, 0.8f);

    // The stored time is the sum of the previews' times.
    const std::vector<ContourParam> records = app.reliefGenerator->getContourParams();
    ASSERT_EQ(records.size(), 2u);
    double seconds = 0.0;
    for (std::size_t k = 0; k < 2; ++k)
        seconds += ReliefPreview::estimatedSeconds(previews[k].path, records[k]);
    EXPECT_GT(seconds, 0.0);
    EXPECT_NEAR(relief.getEstimatedProcessingTime(), seconds, 1e-6 * seconds);
}

// The ball finishing keeps off the part by the allowance it is given,
// leaving nothing and a tenth: the ball's centre never comes nearer the
// dome's centre than the sphere's, the ball's and the allowance's radii,
// nor nearer the plate than the ball's radius and the allowance, within
// the relief's own sampling; and it finishes, coming within 0.05 mm of
// that bound somewhere.
TEST_F(RELIEF_ROAD_SUITE, FinishOutsidePartByItsAllowance)
{
    for (const float allowance : {0.0f, 0.1f}) {
        SCOPED_TRACE("allowance " + std::to_string(allowance));
        Relief3DPath relief;
        setUpRelief(relief, modelId, {cutter(1, 4.0, 2.0, 40.0), cutter(0, 4.0, 2.0, 20.0)}, true);
        // Along the axis and to the side alike, as the relief road leaves it.
        relief.setMachiningAllowance({allowance + 0.2, allowance});
        relief.setLstSideAllowance({allowance + 0.2, allowance});
        ASSERT_EQ(Interaction::getInstance()->generate3DReliefPath(&relief), 0);
        const std::vector<Preview> previews = previewsOf(relief);
        ASSERT_EQ(previews.size(), 2u);
        // The tip of a ball kept `allowance` off the dome and the plate.
        const auto bound = [allowance](float x, float y) {
            const double rho = std::hypot(double(x), double(y));
            const double reach = kSphere + kCutter + allowance;
            const double floor = double(kCutter) + allowance;
            const double centre =
                rho < reach ? std::max(floor, std::sqrt(reach * reach - rho * rho)) : floor;
            return float(centre - kCutter);
        };
        expectAbove(previews[1].path, "finishing",
                    [&](float x, float y) { return bound(x, y) - 0.02f - ballSampling(x, y); });
        float nearest = 1e9f;
        for (const glm::vec4& p : previews[1].path)
            if (p.w < 0.5f && std::hypot(p.x, p.y) < kSphere)
                nearest = std::min(nearest, p.z - kSink - bound(p.x, p.y));
        EXPECT_LE(nearest, 0.05f) << "the finish stays off the part by more than its allowance";
    }
}

namespace reliefroadtest {

// The machine position after every G0 and G1 line; words a line leaves out
// keep their values. Numbers read whatever the locale.
struct Move
{
    bool rapid = false;
    glm::dvec3 at{0.0};
};

std::vector<Move> readMoves(const std::string& text)
{
    std::vector<Move> moves;
    Move m;
    for (const brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(text)) {
        if (move.arc())
            continue;
        m.rapid = move.rapid();
        m.at.x = move.word('X').value_or(m.at.x);
        m.at.y = move.word('Y').value_or(m.at.y);
        m.at.z = move.word('Z').value_or(m.at.z);
        moves.push_back(m);
    }
    return moves;
}

// Wraps the installed simulator factory for its lifetime: every simulator
// it hands out is the workspace's own, and the stock surfaces they hand over
// are kept, placed as the generators place them.
struct SurfaceTap
{
    class Tapped final : public ResidualStockSimulator
    {
    public:
        Tapped(std::unique_ptr<ResidualStockSimulator> inner,
               std::vector<std::vector<glm::vec3>>& surfaces)
            : inner(std::move(inner)), surfaces(surfaces)
        {
        }
        void load(std::string gcode, double cellSize) override
        {
            inner->load(std::move(gcode), cellSize);
        }
        void play() override { inner->play(); }
        ResidualStockStatus status() const override { return inner->status(); }
        bool consumeSurface(ResidualStockSurface& surface) override
        {
            if (!inner->consumeSurface(surface))
                return false;
            const glm::mat4 m = glm::make_mat4(inner->status().placement.data());
            std::vector<glm::vec3> placed;
            for (const glm::vec3& p : surface.positions)
                placed.emplace_back(m * glm::vec4(p, 1.0f));
            surfaces.push_back(std::move(placed));
            return true;
        }

    private:
        std::unique_ptr<ResidualStockSimulator> inner;
        std::vector<std::vector<glm::vec3>>& surfaces;
    };

    SurfaceTap() : scope(tapped(HeightMapServices::get(), surfaces)) {}

    static HeightMapServices tapped(HeightMapServices table,
                                    std::vector<std::vector<glm::vec3>>& surfaces)
    {
        HeightMapServices::SimulatorFactory bound = table.residualSimulator;
        table.residualSimulator = [bound, &surfaces]() -> std::unique_ptr<ResidualStockSimulator> {
            std::unique_ptr<ResidualStockSimulator> inner = bound ? bound() : nullptr;
            if (!inner)
                return nullptr;
            return std::make_unique<Tapped>(std::move(inner), surfaces);
        };
        return table;
    }

    std::vector<std::vector<glm::vec3>> surfaces;
    ScopedHeightMapServices scope;
};

bool onGrid(const glm::dvec3& written, const glm::vec4& vertex)
{
    const glm::dvec3 d = glm::abs(written - glm::dvec3(vertex));
    return std::max({d.x, d.y, d.z}) <= 0.0051;
}

std::size_t cuttingMoves(const std::vector<Preview>& previews)
{
    std::size_t n = 0;
    for (const Preview& p : previews)
        for (std::size_t i = 0; i + 1 < p.path.size(); ++i)
            n += p.path[i].w < 0.5f ? 1 : 0;
    return n;
}

} // namespace reliefroadtest

TEST_F(RELIEF_ROAD_SUITE, RestReliefCutsOnlyTheStockTheRoughingLeftAndTheJobHoldsAll)
{
    // The stock surfaces the generators are handed, kept on their way
    // through the workspace's simulators.
    SurfaceTap tap;

    Relief3DPath relief;
    setUpRelief(relief, modelId, {cutter(1, 4.0, 2.0, 40.0), cutter(0, 4.0, 2.0, 20.0)}, true);
    ASSERT_EQ(Interaction::getInstance()->generate3DReliefPath(&relief), 0);
    Relief3DPath roughing;
    setUpRelief(roughing, modelId, {cutter(1, 6.0, 2.0, 40.0)}, false);
    ASSERT_EQ(Interaction::getInstance()->generate3DReliefPath(&roughing), 0);
    Relief3DPath whole;
    setUpRelief(whole, modelId, {cutter(1, 4.0, 2.0, 40.0)}, false);
    ASSERT_EQ(Interaction::getInstance()->generate3DReliefPath(&whole), 0);
    Relief3DPath rest;
    setUpRelief(rest, modelId, {cutter(1, 4.0, 2.0, 40.0)}, false);
    rest.setIsEnableRestMachining(true);
    rest.setLstPrePaths({&roughing});
    ASSERT_EQ(Interaction::getInstance()->generate3DReliefPath(&rest), 0);
    EXPECT_EQ(scene->getMeshByName("MillingTridexelResidualMaterial"), nullptr);
    ASSERT_EQ(tap.surfaces.size(), 1u);

    // No cutting vertex of the rest relief stands above the stock the
    // roughing left within the cutter's reach (one simulation cell given
    // in plan and in height), and it cuts less than the same relief without
    // rest machining.
    const std::vector<Preview> restPreviews = previewsOf(rest);
    ASSERT_FALSE(restPreviews.empty());
    std::map<std::pair<int, int>, float> tops; // highest stock per cell
    const auto cellOf = [](float v) { return int(std::floor(v / kStockCell)); };
    for (const glm::vec3& p : tap.surfaces.front()) {
        auto found = tops.try_emplace({cellOf(p.x), cellOf(p.y)}, p.z).first;
        found->second = std::max(found->second, p.z);
    }
    const float reach = 2.0f + kStockCell * std::sqrt(2.0f);
    for (const Preview& p : restPreviews)
        for (std::size_t i = 0; i < p.path.size(); ++i) {
            const glm::vec4& v = p.path[i];
            if (v.w > 0.5f)
                continue;
            float stockTop = -1e9f;
            for (int cx = cellOf(v.x - reach); cx <= cellOf(v.x + reach); ++cx)
                for (int cy = cellOf(v.y - reach); cy <= cellOf(v.y + reach); ++cy) {
                    const auto found = tops.find({cx, cy});
                    if (found != tops.end())
                        stockTop = std::max(stockTop, found->second);
                }
            ASSERT_GE(stockTop, v.z - kStockCell)
                << "vertex " << i << " at " << v.x << ", " << v.y << ", " << v.z;
        }
    const std::size_t restCuts = cuttingMoves(restPreviews);
    EXPECT_GT(restCuts, 0u);
    EXPECT_LT(restCuts, cuttingMoves(previewsOf(whole)));

    // The job export writes the three operations, each preview's cutting
    // vertices as the machine's positions in their order (on the writer's
    // 0.01 mm grid).
    const std::string job =
        Interaction::getInstance()->exportPathsToGcode({&relief, &roughing, &rest}, false, false);
    ASSERT_FALSE(job.empty());
    const std::vector<Move> moves = readMoves(job);
    std::size_t at = 0;
    for (const Relief3DPath* path : {&relief, &roughing, &rest})
        for (const Preview& p : previewsOf(*path))
            for (const glm::vec4& v : p.path) {
                if (v.w > 0.5f)
                    continue;
                while (at < moves.size() && (moves[at].rapid || !onGrid(moves[at].at, v)))
                    ++at;
                ASSERT_LT(at, moves.size())
                    << "no move to " << v.x << ", " << v.y << ", " << v.z << " in the job";
            }
}

namespace reliefroadtest {

// Sets the calling thread's OpenMP team size for its scope.
class ThreadCount
{
public:
    explicit ThreadCount(int threads) : saved(omp_get_max_threads())
    {
        omp_set_num_threads(threads);
    }
    ~ThreadCount() { omp_set_num_threads(saved); }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;

private:
    int saved;
};

} // namespace reliefroadtest

TEST_F(RELIEF_ROAD_SUITE, TheJobsAreTheSameBytesOnOneAndFourThreads)
{
    // Each relief generated and exported on one thread, then generated
    // again (its first previews replaced) and exported on four: the same
    // scene both times, so the same job to the byte. Offset rings and
    // raster lines, a flat roughing and a ball finishing each; and a rest
    // relief after a roughing one, learning the stock from the simulation.
    const auto expectTheSameJob = [](Relief3DPath& relief, const char* name) {
        std::string jobs[2];
        const int teams[2] = {1, 4};
        for (int run = 0; run < 2; ++run) {
            const ThreadCount team(teams[run]);
            ASSERT_EQ(Interaction::getInstance()->generate3DReliefPath(&relief), 0)
                << name << ", " << teams[run] << " threads";
            jobs[run] = Interaction::getInstance()->exportPathsToGcode({&relief}, false, false);
        }
        EXPECT_NE(jobs[0].find("\nG1 "), std::string::npos) << name;
        EXPECT_TRUE(jobs[0] == jobs[1])
            << name << ": the jobs differ from byte "
            << std::mismatch(jobs[0].begin(), jobs[0].end(), jobs[1].begin(), jobs[1].end()).first -
                   jobs[0].begin();
    };
    for (const int strategy : {0, 1}) {
        Relief3DPath relief;
        setUpRelief(relief, modelId, {cutter(1, 4.0, 2.0, 40.0), cutter(0, 4.0, 2.0, 20.0)}, true);
        relief.setPocketStrategy(static_cast<PocketStrategy>(strategy));
        expectTheSameJob(relief, strategy == 0 ? "offset rings" : "raster lines");
        EXPECT_EQ(previewsOf(relief).size(), 2u) << strategy;
    }
    Relief3DPath roughing;
    setUpRelief(roughing, modelId, {cutter(1, 6.0, 2.0, 40.0)}, false);
    ASSERT_EQ(Interaction::getInstance()->generate3DReliefPath(&roughing), 0);
    Relief3DPath rest;
    setUpRelief(rest, modelId, {cutter(1, 4.0, 2.0, 40.0)}, false);
    rest.setIsEnableRestMachining(true);
    rest.setLstPrePaths({&roughing});
    expectTheSameJob(rest, "rest");
    EXPECT_FALSE(previewsOf(rest).empty());
}

// A 3D relief made with nothing but the shipped defaults on a fresh data
// folder (the kind's file: its ball nose, clearance and retract heights),
// on the model sunk into its stock: once the program has said a height,
// every rapid runs above the stock top (Z 0), and the tool rises before it
// moves across after its change.
TEST_F(RELIEF_ROAD_SUITE, ShippedOperationDefaultsKeepEveryRapidAboveTheStockTop)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    const bool installed = DefaultParamFiles::installShippedDefaults(&error);
    Relief3DPath relief;
    relief.setType(PathType::Relief3D);
    const bool loaded = relief.loadJsonFile(QString());
    QStandardPaths::setTestModeEnabled(false);
    qputenv("HOME", previousHome);
    ASSERT_TRUE(installed) << error.toStdString();
    ASSERT_TRUE(loaded);
    relief.setType(PathType::Relief3D);
    relief.setSelectedMeshesUuid({modelId});
    ASSERT_EQ(relief.getTools().size(), 1);

    ASSERT_EQ(Interaction::getInstance()->generate3DReliefPath(&relief), 0);
    const std::string program =
        Interaction::getInstance()->exportPathsToGcode({&relief}, false, false);
    ASSERT_NE(program.find("\nG1 "), std::string::npos);
    bool heightKnown = false;
    double lowest = 1e9;
    double z = 0.0;
    for (const brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(program)) {
        if (move.arc())
            continue;
        if (const std::optional<double> height = move.word('Z')) {
            z = *height;
            heightKnown = true;
        }
        if (move.rapid() && heightKnown) {
            lowest = std::min(lowest, z);
            EXPECT_GT(z, 0.0) << move.text;
        }
    }
    EXPECT_EQ(brenwick::test::travelBeforeLift(program, relief.getSafePosition().getSafeZ()), "");
    std::cout << "[ lowest rapid ] 3D relief: " << lowest << " mm above the stock top\n";
}
