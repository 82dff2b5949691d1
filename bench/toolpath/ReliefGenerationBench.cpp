// Whole relief generations through ReliefGenerator's entry over a hemisphere
// of radius 10 on a 30 x 30 mm plate (256 x 96 facets) under a 12 mm stock,
// model boundary, Offset road: a 4 mm flat roughing in 2 mm layers with a
// 4 mm ball finishing pass, and a 4 mm flat rest relief over the stock a
// 6 mm flat roughing leaves (the dropped 6 mm cutter's heights, handed over
// by a scripted simulator, so the simulation itself is not timed) beside the
// same 4 mm relief without rest machining.
#include "bench/toolpath/ReliefGenerationBench.h"

#include "bench/support/QuietStdout.h"
#include "geometry/MathConstants.h"
#include "toolpath/heightmap/HeightMapServices.h"
#include "toolpath/heightmap/ReliefGenerator.h"

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr float kGenDome = 10.0f;
constexpr float kGenStockTop = 12.0f;

// The tip height of an upright flat cutter of `radius` over the dome.
float flatCutterTip(float x, float y, float radius)
{
    const float nearest = std::max(0.0f, std::hypot(x, y) - radius);
    return nearest < kGenDome ? std::sqrt(kGenDome * kGenDome - nearest * nearest) : 0.0f;
}

Mesh* meshFrom(std::vector<glm::vec3> corners, std::vector<uint32_t> indices)
{
    auto* geometry = new Geometry();
    geometry->position.data = std::move(corners);
    geometry->indices.data = std::move(indices);
    return new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
}

Mesh* domeOnPlate()
{
    const int around = 256;
    const int rings = 96;
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    for (int k = 0; k <= rings; ++k) {
        const double lat = (Math::kPi / 2) * double(k) / rings;
        for (int a = 0; a < around; ++a) {
            const double lon = 2 * Math::kPi * a / around;
            v.emplace_back(float(kGenDome * std::cos(lat) * std::cos(lon)),
                           float(kGenDome * std::cos(lat) * std::sin(lon)),
                           float(kGenDome * std::sin(lat)));
        }
    }
    const auto at = [&](int k, int a) { return uint32_t(k * around + (a % around)); };
    for (int k = 0; k < rings; ++k)
        for (int a = 0; a < around; ++a)
            idx.insert(idx.end(), {at(k, a), at(k, a + 1), at(k + 1, a + 1), at(k, a),
                                   at(k + 1, a + 1), at(k + 1, a)});
    const auto c = uint32_t(v.size());
    v.insert(v.end(), {{-15, -15, 0}, {15, -15, 0}, {15, 15, 0}, {-15, 15, 0}});
    idx.insert(idx.end(), {c, c + 1, c + 2, c, c + 2, c + 3});
    return meshFrom(std::move(v), std::move(idx));
}

// The stock a 6 mm flat roughing leaves: its dropped heights every 0.6 mm,
// as a height field, the normals upward.
ResidualStockSurface leftStock()
{
    const float cell = 0.6f;
    const int n = 51; // 30 mm
    ResidualStockSurface s;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const float x = -15.0f + float(c) * cell;
            const float y = -15.0f + float(r) * cell;
            s.positions.emplace_back(x, y, std::min(kGenStockTop, flatCutterTip(x, y, 3.0f)));
            s.normals.emplace_back(0.0f, 0.0f, 1.0f);
        }
    for (int r = 0; r + 1 < n; ++r)
        for (int c = 0; c + 1 < n; ++c) {
            const auto i = uint32_t(r * n + c);
            s.indices.insert(s.indices.end(), {i, i + 1, i + uint32_t(n) + 1, i,
                                               i + uint32_t(n) + 1, i + uint32_t(n)});
        }
    return s;
}

// A simulation that is done at once and hands over the left stock.
class LeftStockSimulator final : public ResidualStockSimulator
{
public:
    explicit LeftStockSimulator(const ResidualStockSurface& surface) : surface(surface) {}
    void load(std::string, double) override {}
    void play() override {}
    ResidualStockStatus status() const override
    {
        ResidualStockStatus st;
        st.loaded = true;
        return st;
    }
    bool consumeSurface(ResidualStockSurface& out) override
    {
        out = surface;
        return true;
    }

private:
    const ResidualStockSurface& surface;
};

struct GenerationScene
{
    GenerationScene()
    {
        const std::string id = scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                   glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        scene.activateCoordinate(id);
        model = domeOnPlate();
        scene.addToCoordinate(model);
    }

    static ContourParam record(int toolType, float radius, double stepOverPercent)
    {
        ContourParam p;
        p.toolType = toolType;
        p.toolRadius = radius;
        p.tipRadius = 0.0f;
        p.stepDown = 2.0f;
        p.stepOver = stepOverPercent;
        p.safeZ = kGenStockTop + 5.0f;
        p.startZ = p.safeZ;
        p.startDepth = -kGenStockTop; // the stock's top above the plate
        p.feedRate = 1200.0f;
        p.plungeFeedRate = 400.0f;
        p.boundType = 0;
        p.contourType = 4;
        p.restMachining = false;
        return p;
    }

    Scene scene;
    Mesh* model = nullptr;
};

void runGeneration(benchmark::State& state, ContourParam main, std::vector<ContourParam> further)
{
    GenerationScene s;
    ReliefGenerator generator(&s.scene);
    generator.setSelectedMeshes({s.model});
    generator.setContourParamList(std::move(further));
    std::size_t vertices = 0;
    // The relief passes print their distances at every call.
    const QuietStdout quiet;
    for (auto _ : state) {
        int result = 0;
        const ReliefGenerator::PreviewMap previews = generator.generateToScene(main, result, false);
        generator.setMapGcodeMeshesUuid(previews);
        vertices = 0;
        for (const auto& entry : previews)
            for (const std::string& id : entry.second)
                if (Mesh* mesh = s.scene.getMeshById(id))
                    vertices += mesh->geometry->position.data.size();
    }
    state.counters["preview_entries"] = double(vertices);
}

void BM_ReliefGenerationTwoStages(benchmark::State& state)
{
    runGeneration(state, GenerationScene::record(1, 2.0f, 40.0), {[] {
                      ContourParam ball = GenerationScene::record(0, 2.0f, 20.0);
                      ball.finishing = true;
                      return ball;
                  }()});
}

void BM_ReliefGenerationWhole(benchmark::State& state)
{
    runGeneration(state, GenerationScene::record(1, 2.0f, 40.0), {});
}

void BM_ReliefGenerationRest(benchmark::State& state)
{
    const ResidualStockSurface stock = leftStock();
    HeightMapServices table;
    table.jobText = [](const QList<Paths*>&) { return std::string("G1 X0 Y0 Z0\n"); };
    table.residualSimulator = [&stock] { return std::make_unique<LeftStockSimulator>(stock); };
    ScopedHeightMapServices services(table);
    ContourParam rest = GenerationScene::record(1, 2.0f, 40.0);
    rest.restMachining = true;
    // The scripted job text never reads the preceding operation.
    rest.prePaths = {nullptr};
    runGeneration(state, rest, {});
}

} // namespace

BENCHMARK(BM_ReliefGenerationTwoStages)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefGenerationWhole)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefGenerationRest)->Iterations(1)->Unit(benchmark::kMillisecond);

void printReliefGenerationRatios(const RatioReporter& reporter)
{
    const double rest = reporter.timeOf("BM_ReliefGenerationRest");
    const double whole = reporter.timeOf("BM_ReliefGenerationWhole");
    if (rest > 0.0 && whole > 0.0)
        std::printf("relief generation, rest machining over the left stock / without: %.3f\n",
                    rest / whole);
}
