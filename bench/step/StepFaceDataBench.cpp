// The face data build of perforated plates with filleted edges (10 x 10 and
// 20 x 20 round holes), beside meshing the same shapes at the loader's
// deflection; and keeping the current face records after a frame change
// beside the call that finds nothing moved. Its main prints the ratio of
// the face data build to the meshing.

#include "bench/step/PerforatedPlate.h"
#include "bench/support/RatioReporter.h"

#include "cad/step/StepFaceDataBuild.h"
#include "cad/step/StepMeshData.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Times how long the face selection data of a perforated plate takes to build against how long
// OpenCASCADE takes to mesh the same shape, and what a moved mesh costs when its face records are
// next asked for. The build and the meshing take their shape from one cache keyed by hole count
// and fetch it before their timed loops, so making the solid is in neither figure. The two record
// cases share a single mesh, whose transform carries over from one to the other. The reporter
// gathers the times during the run, and main reads them back by benchmark name afterwards.
const TopoDS_Shape& plate(int n)
{
    // Map nodes stay put when other sizes are added, so a reference handed out earlier remains
    // valid.
    static std::map<int, TopoDS_Shape> shapes;
    auto it = shapes.find(n);
    if (it == shapes.end())
        it = shapes.emplace(n, perforatedPlate(n)).first;
    return it->second;
}

void BM_StepFaceDataBuild(benchmark::State& state)
{
    // The shape and its two maps are ready before the loop, so the timing covers the build alone.
    const TopoDS_Shape& shape = plate(static_cast<int>(state.range(0)));
    TopTools_IndexedMapOfShape faceMap, edgeMap;
    TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
    TopExp::MapShapes(shape, TopAbs_EDGE, edgeMap);
    StepFaceSelection::BuildStepFaceDataTimings sum;
    for (auto _ : state) {
        StepFaceSelection::BuildStepFaceDataTimings t;
        benchmark::DoNotOptimize(
            StepFaceSelection::buildStepFaceSelectionData(faceMap, edgeMap, &t));
        sum.faceRecordsMs += t.faceRecordsMs;
        sum.edgeFacesMs += t.edgeFacesMs;
        sum.classificationMs += t.classificationMs;
        sum.faceNeighboursMs += t.faceNeighboursMs;
        sum.finalizeMs += t.finalizeMs;
    }
    // The phase times are summed over all iterations, so dividing gives a mean per build: 4, 5 and
    // 6 ms over three iterations report 5 ms.
    const double n = static_cast<double>(state.iterations());
    state.counters["faces"] = faceMap.Extent();
    state.counters["records_ms"] = sum.faceRecordsMs / n;
    state.counters["edge_faces_ms"] = sum.edgeFacesMs / n;
    state.counters["classify_ms"] = sum.classificationMs / n;
    state.counters["neighbours_ms"] = sum.faceNeighboursMs / n;
    state.counters["finalize_ms"] = sum.finalizeMs / n;
}
BENCHMARK(BM_StepFaceDataBuild)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_IncrementalMesh(benchmark::State& state)
{
    const TopoDS_Shape& shape = plate(static_cast<int>(state.range(0)));
    Bnd_Box box;
    BRepBndLib::Add(shape, box, true);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // The deflection follows the longest side of the bounding box: about 100 mm for the 10 x 10
    // plate, 200 mm for the 20 x 20 one, never the 5 mm thickness.
    const double deflection = stepLinearDeflection(std::max({x1 - x0, y1 - y0, z1 - z0}));
    for (auto _ : state) {
        // Meshing stores its triangles on the shape, which is cached and shared. Without dropping
        // them first, later iterations would find a fitting mesh in place and do next to no work.
        BRepTools::Clean(shape);
        BRepMesh_IncrementalMesh mesher(shape, deflection, Standard_True, 0.1, Standard_True);
        benchmark::DoNotOptimize(mesher.IsDone());
    }
}
BENCHMARK(BM_IncrementalMesh)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// A STEP model mesh holding the 20 x 20 plate's records and one vertex per
// face at its centroid.
Mesh* plateMesh()
{
    static Mesh* mesh = [] {
        TopTools_IndexedMapOfShape faceMap, edgeMap;
        TopExp::MapShapes(plate(20), TopAbs_FACE, faceMap);
        TopExp::MapShapes(plate(20), TopAbs_EDGE, edgeMap);
        StepFaceSelectionData data =
            StepFaceSelection::buildStepFaceSelectionData(faceMap, edgeMap, nullptr);
        auto* m = new Mesh("Faces", nullptr, MeshType::StepModel);
        m->stepFaceCache->stepFaceRecords = std::move(data.faces);
        m->stepFaceCache->stepFaceNeighbours = std::move(data.faceNeighbours);
        return m;
    }();
    return mesh;
}

void BM_CurrentRecordsAfterAFrameChange(benchmark::State& state)
{
    Mesh* mesh = plateMesh();
    float shift = 0.0f;
    for (auto _ : state) {
        // Climbs from 1 to 101, then restarts at 0, so two successive iterations never set the
        // same transform and each call meets a changed frame. The cost of setTransform is part of
        // the measured time.
        shift = shift > 100.0f ? 0.0f : shift + 1.0f;
        mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(shift, 0, 0)), false);
        benchmark::DoNotOptimize(StepFaceSelection::ensureCurrentStepFaceSignatures(mesh));
    }
}
BENCHMARK(BM_CurrentRecordsAfterAFrameChange)->Unit(benchmark::kMicrosecond);

void BM_CurrentRecordsUnchanged(benchmark::State& state)
{
    Mesh* mesh = plateMesh();
    // The shared mesh may still carry a transform from the frame change runs. This untimed call
    // brings the records up to date, so the timed ones find nothing moved.
    StepFaceSelection::ensureCurrentStepFaceSignatures(mesh);
    for (auto _ : state)
        benchmark::DoNotOptimize(StepFaceSelection::ensureCurrentStepFaceSignatures(mesh));
}
BENCHMARK(BM_CurrentRecordsUnchanged)->Unit(benchmark::kMicrosecond);

// Prints nothing unless both times are above zero, which also keeps the division valid. 12 ms
// against 48 ms prints 0.250, so below 1 means `ours` is faster.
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
    // The part after the slash is the Arg value that the library appends to the benchmark's name.
    printRatio(reporter, "10 x 10 plate (face data build / meshing)", "BM_StepFaceDataBuild/10",
               "BM_IncrementalMesh/10");
    printRatio(reporter, "20 x 20 plate (face data build / meshing)", "BM_StepFaceDataBuild/20",
               "BM_IncrementalMesh/20");
    printRatio(reporter, "current records (after a frame change / unchanged)",
               "BM_CurrentRecordsAfterAFrameChange", "BM_CurrentRecordsUnchanged");
    // The rows of the run's summary table.
    for (const char* plate : {"10", "20"})
        reporter.summarize(std::string(plate) + " x " + plate +
                               " plate face data build vs OCCT incremental mesh",
                           std::string("BM_StepFaceDataBuild/") + plate,
                           std::string("BM_IncrementalMesh/") + plate);
    return 0;
}
