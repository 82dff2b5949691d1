// A copper layer of 1 000 traces (0.25 mm tracks between 1.6 mm pads) in a
// 200 x 150 mm board outline, as line meshes: the clearance analysis and
// the tool suitability for widths 0.4, 0.3 and 0.2 mm, beside the same
// booleans and offsets (board less copper, the erode-and-grow reach, the
// unreached board and the coverage leftover) straight on Clipper 1 on a
// 10^-4 grid. Prints both times, their ratio and both reach areas, and
// fails when the areas differ by more than 0.1 %.
#include "bench/support/BenchConsole.h"
#include "bench/support/BenchSummary.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Times two ways of finding the area a 0.4 mm tool can reach between copper traces on one
// generated board. One side loads the rings into the project and scene as line segments and calls
// the application's analyses; the other scales the same rings to integers and runs the booleans
// and offsets directly. Both go through one timing loop, which stores the mean time and the last
// reach area for each side. After the runs main compares the two areas, provided both sides were
// timed, and returns 1 when they differ too much.
constexpr double kScale = 10000.0;
constexpr int kColumns = 20;
constexpr int kRows = 50;

// One trace: two 1.6 mm pads 1.4 mm apart joined by a 0.25 mm track, as
// one closed outline.
std::vector<glm::vec2> trace(float x, float y)
{
    // The track is centred on the pads' half height: for y = 2 it runs from 2.675 to 2.925, which
    // is 0.25 mm.
    const float t0 = y + 0.8f - 0.125f;
    const float t1 = y + 0.8f + 0.125f;
    return {{x, y},         {x + 1.6f, y},  {x + 1.6f, t0},       {x + 3.0f, t0},
            {x + 3.0f, y},  {x + 4.6f, y},  {x + 4.6f, y + 1.6f}, {x + 3.0f, y + 1.6f},
            {x + 3.0f, t1}, {x + 1.6f, t1}, {x + 1.6f, y + 1.6f}, {x, y + 1.6f}};
}

std::vector<std::vector<glm::vec2>> traces()
{
    std::vector<std::vector<glm::vec2>> all;
    // The pitch leaves 9.7 - 4.6 = 5.1 mm between columns and 2.9 - 1.6 = 1.3 mm between rows,
    // both wider than the 0.4 mm tool.
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            all.push_back(trace(3.0f + c * 9.7f, 2.0f + r * 2.9f));
    return all;
}

std::vector<glm::vec3> segments(const std::vector<glm::vec2>& ring)
{
    std::vector<glm::vec3> out;
    // Writes both ends of each edge, so a trace of 12 corners gives 24 points; the modulo closes
    // the ring from the last corner to the first.
    for (std::size_t i = 0; i < ring.size(); ++i) {
        out.emplace_back(ring[i], 0.0f);
        out.emplace_back(ring[(i + 1) % ring.size()], 0.0f);
    }
    return out;
}

// Area in square millimetres and mean time of one side; zero seconds means that the side was not
// timed.
struct Timing
{
    double seconds = 0.0;
    double reachArea = 0.0;
};
Timing g_ours;
Timing g_peer;

void timeRuns(benchmark::State& state, Timing& timing, const std::function<double()>& run)
{
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        timing.reachArea = run();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    timing.seconds = state.iterations() ? total / double(state.iterations()) : 0.0;
    state.counters["reach_mm2"] = timing.reachArea;
}

// The board in the workspace scene and the project, as imported layers.
void buildBoard(Application& app)
{
    ProjectManager& projects = ProjectManager::getInstance();
    // The project is shared through a singleton, so it is emptied before the board goes in; the
    // benchmark empties it again at its end.
    projects.resetProjectInfo();
    ProjectInfo& project = projects.getProjectInfo();
    project.emSchemeType = SchemeType::PCB;
    auto* top = new Coordinates();
    top->setId(0);
    top->setName("TOP");
    project.lstCoordinate.insert(0, top);
    // Ties one layer together: the mesh holds the segments, the Graphics lists the mesh's uuid,
    // and the source record points to the Graphics by its id. The ids passed in must therefore
    // differ between layers.
    const auto addLayer = [&](const QString& id, PCBLayerType type,
                              const std::vector<std::vector<glm::vec2>>& rings, int graphicsId) {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        for (const auto& ring : rings)
            for (const glm::vec3& p : segments(ring))
                geometry->position.data.push_back(p);
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        app.getScene()->add("pcb", mesh);
        auto* layer = new Graphics();
        layer->setId(graphicsId);
        layer->setName(id);
        layer->setType(static_cast<GraphicsType>(2));
        layer->setMeshesUuidList({mesh->uuid});
        // The list is fetched, extended and set back, so the layer added by the earlier call stays
        // in it.
        QList<Graphics*> layers = top->getGraphics();
        layers.append(layer);
        top->setGraphics(layers);
        PCBSourceRecord record;
        record.sourceId = id;
        record.layerType = type;
        record.sourceSide = PCBSourceSide::Top;
        record.executionSide = PCBExecutionSide::Top;
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Confirmed");
        record.objectReference.graphicsId = graphicsId;
        project.SchemeInfoPCB.sources.append(record);
    };
    project.SchemeInfoPCB.boardMode = PCBBoardMode::SingleTop;
    addLayer("board.gko", PCBLayerType::Outline, {{{0, 0}, {200, 0}, {200, 150}, {0, 150}}}, 1);
    addLayer("board.gtl", PCBLayerType::Copper, traces(), 2);
}

void BM_PcbIsolationAnalyses(benchmark::State& state)
{
    // QCoreApplication keeps a reference to argc, so the variable is declared first and outlives
    // it.
    int argc = 0;
    QCoreApplication qt(argc, nullptr);
    Application app(800, 600);
    Interaction::getInstance()->takeView(app.workspaceView.get());
    buildBoard(app);
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    // Both analyses count as one run. The board is built beforehand and stays out of the time.
    timeRuns(state, g_ours, [&] {
        const PCBCopperClearanceAnalysis clearance = PCBToolpathGeneration::analyzeCopperClearance(
            app.getScene(), project, PCBExecutionSide::Top, 1.0, 0.0);
        const PCBCopperToolSuitability suitable =
            PCBToolpathGeneration::analyzeCopperToolSuitability(
                app.getScene(), project, PCBExecutionSide::Top, {0.4, 0.3, 0.2}, 0.4, {});
        // Index 0 is the 0.4 mm width, the one the Clipper side uses; with another width the two
        // reach areas would not be comparable.
        if (!clearance.ok || !suitable.ok || suitable.suitableIndex != 0)
            state.SkipWithError("the analyses failed");
        return suitable.coverage.coveredArea;
    });
    ProjectManager::getInstance().resetProjectInfo();
}

ClipperLib::Paths scaled(const std::vector<std::vector<glm::vec2>>& rings)
{
    ClipperLib::Paths paths;
    for (const auto& ring : rings) {
        ClipperLib::Path path;
        // Rounding matters because the floats fall just beside their decimal values: 12.7 is
        // stored as about 12.6999998, which truncation would turn into 126999 instead of 127000.
        for (const glm::vec2& p : ring)
            path.emplace_back(std::llround(double(p.x) * kScale),
                              std::llround(double(p.y) * kScale));
        paths.push_back(path);
    }
    return paths;
}

// Runs one boolean on closed paths. The even-odd rule makes holes depend on nesting alone, not on
// the direction in which a ring is drawn.
ClipperLib::Paths clip1(ClipperLib::ClipType type, const ClipperLib::Paths& subject,
                        const ClipperLib::Paths& clip)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(type, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return out;
}

// Takes the distance in millimetres; a negative one shrinks the region and a positive one grows
// it.
ClipperLib::Paths offset1(const ClipperLib::Paths& paths, double delta)
{
    const double applied = std::abs(delta * kScale);
    // The second argument is the arc tolerance in grid units and grows slowly with the distance:
    // for 0.2 mm, 2000 units, it is log10(2002) * 0.25, about 0.83 units or 0.00008 mm. The miter
    // limit has no effect on round joins.
    ClipperLib::ClipperOffset offset(2.0, std::log10(2.0 + applied) * 0.25);
    offset.AddPaths(paths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    offset.Execute(out, delta * kScale);
    return out;
}

// Clipper's areas are signed, so holes subtract from their outer rings in the sum. Dividing by the
// squared scale turns 10^8 square units into 1 mm2.
double area1(const ClipperLib::Paths& paths)
{
    double total = 0.0;
    for (const ClipperLib::Path& path : paths)
        total += ClipperLib::Area(path);
    return std::abs(total) / (kScale * kScale);
}

void BM_Clipper1Isolation(benchmark::State& state)
{
    const ClipperLib::Paths board = scaled({{{0, 0}, {200, 0}, {200, 150}, {0, 150}}});
    const ClipperLib::Paths copper = scaled(traces());
    timeRuns(state, g_peer, [&] {
        const double w = 0.4;
        const ClipperLib::Paths clearance = clip1(ClipperLib::ctDifference, board, copper);
        // Shrinking the free area by the tool's radius, 0.2 mm, leaves the places where its centre
        // may go; growing that by the same radius gives what the tool sweeps.
        const ClipperLib::Paths eroded = offset1(clearance, -0.5 * w);
        // The intersection trims whatever the rounded, approximated arcs add beyond the free area.
        const ClipperLib::Paths reach =
            clip1(ClipperLib::ctIntersection, offset1(eroded, 0.5 * w), clearance);
        const ClipperLib::Paths unreached = clip1(ClipperLib::ctDifference, board, reach);
        const ClipperLib::Paths leftover =
            clip1(ClipperLib::ctDifference, clearance, offset1(reach, w + 0.001));
        // These two results are not used further; this keeps their computation from being dropped
        // from the timed work.
        benchmark::DoNotOptimize(unreached);
        benchmark::DoNotOptimize(leftover);
        return area1(reach);
    });
}

} // namespace

BENCHMARK(BM_PcbIsolationAnalyses)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Clipper1Isolation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchConsoleReporter console;
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    // With either side filtered out or failed there is nothing to compare, and the program ends
    // with 0.
    if (g_ours.seconds <= 0.0 || g_peer.seconds <= 0.0)
        return 0;
    std::printf("1000 traces: analyses %.2f ms, Clipper 1 booleans %.2f ms, ratio %.2f; reach "
                "area %.3f mm2 vs %.3f mm2\n",
                g_ours.seconds * 1e3, g_peer.seconds * 1e3, g_ours.seconds / g_peer.seconds,
                g_ours.reachArea, g_peer.reachArea);
    addSummaryRow("1000 traces, copper analyses vs Clipper 1 booleans", g_ours.seconds * 1e3,
                  g_peer.seconds * 1e3, timedOneAfterTheOther(1), timedOneAfterTheOther(1));
    const double relative = std::abs(g_ours.reachArea - g_peer.reachArea) /
                            std::max(g_ours.reachArea, g_peer.reachArea);
    // Written as a negated test so that a NaN, which two zero areas would give, also counts as a
    // failure.
    if (!(relative <= 0.001)) {
        std::printf("reach areas differ by %.4f %%\n", relative * 100.0);
        return 1;
    }
    return 0;
}
