// Top shading of perforated plates (10 x 10 and 20 x 20 holes): the exact
// computation from the STEP source as a session runs it again (the bytes
// read and checked, the parse kept from the plate's first run), its rays
// alone on the shape read once, and the
// computation from the model's triangles, beside casting the exact
// computation's own rays with the geometry library's whole-shape
// intersector (its load included, the file read not). Its main prints the
// ratios and each side's peak memory: the process's high-water mark over
// the timed runs, beside the resident memory it started them from (the
// plates kept here).

#include "bench/step/PerforatedPlate.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RatioReporter.h"

#include "cad/step/StepMeshData.h"
#include "cad/step/StepReader.h"
#include "cad/step/selection/StepFaceFrame.h"
#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopShadingExact.h"
#include "cad/step/selection/TopShadingExactShape.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <gp_Lin.hxx>

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct PlateModel
{
    std::string path;
    std::unique_ptr<Mesh> mesh;
    std::vector<StepFaceSelection::TopShadingRay> rays;
};

std::map<int, PlateModel>& plateModels()
{
    static std::map<int, PlateModel> models;
    return models;
}

// The plate written as STEP into the temporary folder and loaded as the
// import does; built once per size.
PlateModel& plateModel(int n)
{
    std::map<int, PlateModel>& models = plateModels();
    auto found = models.find(n);
    if (found != models.end())
        return found->second;
    PlateModel& m = models[n];
    m.path =
        (std::filesystem::temp_directory_path() /
         ("brenwick-top-shading-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".step"))
            .string();
    // The writer's transfer statistics are its console, not our figures.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    STEPControl_Writer writer;
    writer.Transfer(perforatedPlate(n), STEPControl_AsIs);
    writer.Write(m.path.c_str());
    TriangleData faces, edges;
    readStepMeshData(m.path, faces, edges);
    m.mesh = std::make_unique<Mesh>(m.path, nullptr, MeshType::StepModel);
    auto* g = new Geometry();
    g->position.data = faces.vertices;
    g->face_id.data = faces.faceIds;
    g->indices.data = faces.indices;
    m.mesh->geometry = g;
    m.mesh->stepFaceCache->stepFaceRecords = faces.faceRecords;
    m.mesh->stepFaceCache->stepFaceNeighbours = faces.faceNeighbours;
    std::vector<StepFaceRecord> records = faces.faceRecords;
    StepFaceSelection::runExactTopShading(m.path, records, faces.faceNeighbours,
                                          StepFaceSelection::StepFaceFrame{}, nullptr, nullptr, 1.0,
                                          1.0, true, &m.rays);
    return m;
}

struct PeakMemory
{
    double beforeMegabytes = 0.0;
    double peakMegabytes = 0.0;
};

// Per benchmark and plate ("BM_ExactTopShading/20").
std::map<std::string, PeakMemory>& peaks()
{
    static std::map<std::string, PeakMemory> all;
    return all;
}

// Starts the stretch of `state`'s timed runs, whose peak memory counts:
// what earlier runs freed goes back to the system first, so the peak is
// this stretch's own above what it starts from.
PeakMemory& startPeak(benchmark::State& state, const char* name)
{
    PeakMemory& p = peaks()[std::string(name) + "/" + std::to_string(state.range(0))];
    malloc_trim(0);
    benchsupport::resetPeakMemory();
    p.beforeMegabytes = benchsupport::statusMegabytes("VmRSS:");
    return p;
}

void endPeak(benchmark::State& state, PeakMemory& p)
{
    p.peakMegabytes = benchsupport::statusMegabytes("VmHWM:");
    state.counters["peak_MB"] = p.peakMegabytes;
}

void BM_ExactTopShading(benchmark::State& state)
{
    PlateModel& m = plateModel(static_cast<int>(state.range(0)));
    PeakMemory& peak = startPeak(state, "BM_ExactTopShading");
    for (auto _ : state) {
        std::vector<StepFaceRecord> records = m.mesh->stepFaceCache->stepFaceRecords;
        benchmark::DoNotOptimize(StepFaceSelection::runExactTopShading(
            m.path, records, m.mesh->stepFaceCache->stepFaceNeighbours,
            StepFaceSelection::StepFaceFrame{}, nullptr, nullptr, 1.0, 1.0, true));
    }
    endPeak(state, peak);
    state.counters["rays"] = static_cast<double>(m.rays.size());
}
BENCHMARK(BM_ExactTopShading)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// The exact computation's rays alone, on the shape read once: what the
// whole-shape intersector's run does, its face intersectors built in each
// run as the intersector's load is, and the ray starts found on the faces.
void BM_ExactTopShadingRays(benchmark::State& state)
{
    PlateModel& m = plateModel(static_cast<int>(state.range(0)));
    const TopoDS_Shape shape = readStepShape(m.path);
    PeakMemory& peak = startPeak(state, "BM_ExactTopShadingRays");
    for (auto _ : state) {
        std::vector<StepFaceRecord> records = m.mesh->stepFaceCache->stepFaceRecords;
        benchmark::DoNotOptimize(StepFaceSelection::shadeExactShape(
            shape, records, m.mesh->stepFaceCache->stepFaceNeighbours,
            StepFaceSelection::StepFaceFrame{}, nullptr, 1.0, 1.0, true));
    }
    endPeak(state, peak);
}
BENCHMARK(BM_ExactTopShadingRays)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_MeshTopShading(benchmark::State& state)
{
    PlateModel& m = plateModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<StepFaceRecord> records = m.mesh->stepFaceCache->stepFaceRecords;
        benchmark::DoNotOptimize(StepFaceSelection::computeTopShadingFromMesh(
            m.mesh.get(), records, StepFaceSelection::StepFaceFrame{}, nullptr, 1.0, 1.0));
    }
}
BENCHMARK(BM_MeshTopShading)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ShapeIntersectorRays(benchmark::State& state)
{
    PlateModel& m = plateModel(static_cast<int>(state.range(0)));
    const TopoDS_Shape shape = readStepShape(m.path);
    PeakMemory& peak = startPeak(state, "BM_ShapeIntersectorRays");
    for (auto _ : state) {
        IntCurvesFace_ShapeIntersector intersector;
        intersector.Load(shape, 1e-6);
        int hits = 0;
        for (const StepFaceSelection::TopShadingRay& r : m.rays) {
            const gp_Lin line(gp_Pnt(r.origin[0], r.origin[1], r.origin[2]),
                              gp_Dir(r.direction[0], r.direction[1], r.direction[2]));
            intersector.Perform(line, 0.0, r.length);
            hits += intersector.IsDone() ? intersector.NbPnt() : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    endPeak(state, peak);
}
BENCHMARK(BM_ShapeIntersectorRays)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void printPeak(const std::string& key)
{
    const auto found = peaks().find(key);
    if (found != peaks().end())
        std::printf("  %s peak memory: %.0f MB (%.0f MB before the runs)\n", key.c_str(),
                    found->second.peakMegabytes, found->second.beforeMegabytes);
}

void printRatio(const RatioReporter& r, const char* what, const std::string& ours,
                const std::string& theirs)
{
    const double a = r.timeOf(ours);
    const double b = r.timeOf(theirs);
    if (a > 0.0 && b > 0.0)
        std::printf("%s: %.3f\n", what, a / b);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"10", "20"}) {
        const std::string size = std::string(n) + " x " + n + " plate";
        printRatio(reporter, (size + " (exact / whole-shape intersector)").c_str(),
                   std::string("BM_ExactTopShading/") + n,
                   std::string("BM_ShapeIntersectorRays/") + n);
        printRatio(reporter, (size + " (exact rays alone / whole-shape intersector)").c_str(),
                   std::string("BM_ExactTopShadingRays/") + n,
                   std::string("BM_ShapeIntersectorRays/") + n);
        printRatio(reporter, (size + " (triangles / whole-shape intersector)").c_str(),
                   std::string("BM_MeshTopShading/") + n,
                   std::string("BM_ShapeIntersectorRays/") + n);
        printRatio(reporter, (size + " (triangles / exact)").c_str(),
                   std::string("BM_MeshTopShading/") + n, std::string("BM_ExactTopShading/") + n);
        printPeak(std::string("BM_ExactTopShading/") + n);
        printPeak(std::string("BM_ExactTopShadingRays/") + n);
        printPeak(std::string("BM_ShapeIntersectorRays/") + n);
    }
    // Only the plates the filter asked for were built.
    for (const auto& model : plateModels())
        std::filesystem::remove(model.second.path);
    // The rows of the run's summary table.
    reporter.summarize("10 x 10 plate exact top shading vs OCCT shape intersector",
                       "BM_ExactTopShading/10", "BM_ShapeIntersectorRays/10");
    reporter.summarize("20 x 20 plate exact top shading vs OCCT shape intersector",
                       "BM_ExactTopShading/20", "BM_ShapeIntersectorRays/20");
    reporter.summarize("10 x 10 plate exact top shading rays alone vs OCCT shape intersector",
                       "BM_ExactTopShadingRays/10", "BM_ShapeIntersectorRays/10");
    reporter.summarize("20 x 20 plate exact top shading rays alone vs OCCT shape intersector",
                       "BM_ExactTopShadingRays/20", "BM_ShapeIntersectorRays/20");
    return 0;
}
