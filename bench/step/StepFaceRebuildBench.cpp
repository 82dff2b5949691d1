// The face records of a 2 002-face, about 200 000-triangle model rebuilt
// after a scene load, from its triangles and from its STEP source (its main
// prints milliseconds per face for each and their ratio); and the carrier
// pass of the face data build on 50 and 500 rounded edges beside the whole
// build of the same shapes.

#include "bench/support/RatioReporter.h"

#include "cad/step/StepFaceBuildPhases.h"
#include "cad/step/StepFaceCacheRebuild.h"
#include "cad/step/StepFaceDataBuild.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Measures two ways of refilling an emptied face record cache, and how much of a face data build
// its carrier pass takes. The rebuild cases share one lazily built model: a grid of bored blocks
// that is written as a STEP file and also meshed into a Mesh, so both ways start from the same
// solid. The carrier cases share shapes cached by block count, with the maps and edge lists the
// pass needs worked out beforehand. Setup happens before the timed loops, and main turns the
// reported times into milliseconds per face and ratios.
constexpr int kBlocks = 286; // 7 faces each: 2 002 faces

// A 10 mm cube with a through bore of radius 3: six planes and a cylinder.
TopoDS_Shape boredBlock()
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 10, 10).Shape();
    // The tool runs from z = -1 to z = 11, past both ends of the cube, so the cut never has to
    // deal with end faces lying in the cube's own.
    const TopoDS_Shape bore =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp::DZ()), 3, 12).Shape();
    return BRepAlgoAPI_Cut(box, bore).Shape();
}

TopoDS_Shape translated(const TopoDS_Shape& shape, double x, double y)
{
    gp_Trsf t;
    t.SetTranslation(gp_Vec(x, y, 0));
    // The last argument asks for a copy of the geometry. Each block then has faces of its own to
    // carry triangles, rather than being one shared solid placed many times.
    return BRepBuilderAPI_Transform(shape, t, true).Shape();
}

// `count` copies of `shape` on a 20 mm grid, 20 to a row.
TopoDS_Shape grid(const TopoDS_Shape& shape, int count)
{
    TopoDS_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    // The remainder picks the column and the integer quotient the row: k = 45 lands at x = 100, y
    // = 40. With 10 mm blocks on a 20 mm pitch, neighbours stay 10 mm apart and share no faces or
    // edges.
    for (int k = 0; k < count; ++k)
        builder.Add(compound, translated(shape, 20.0 * (k % 20), 20.0 * (k / 20)));
    return compound;
}

// The triangles of a meshed shape with a face id per vertex, face ids in
// face-map order.
void collectTriangles(const TopoDS_Shape& shape, std::vector<glm::vec3>& positions,
                      std::vector<float>& ids, std::vector<uint32_t>& indices)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    for (int f = 1; f <= faces.Extent(); ++f) {
        const TopoDS_Face face = TopoDS::Face(faces(f));
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
        // A face without triangles is skipped but still uses up its number, so the ids of the
        // faces after it keep matching the map.
        if (mesh.IsNull())
            continue;
        const auto base = static_cast<uint32_t>(positions.size());
        for (int n = 1; n <= mesh->NbNodes(); ++n) {
            // Nodes are stored in the face's local frame, and the location takes them to the
            // model's. Every face appends its own nodes, even along shared edges, which is what
            // lets a vertex carry a single face id.
            const gp_Pnt p = mesh->Node(n).Transformed(location.Transformation());
            positions.emplace_back(p.X(), p.Y(), p.Z());
            ids.push_back(static_cast<float>(f));
        }
        // Triangles are wound for the underlying surface. On a reversed face two corners are
        // swapped, so that the winding follows the face's orientation.
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int t = 1; t <= mesh->NbTriangles(); ++t) {
            int a = 0, b = 0, c = 0;
            mesh->Triangle(t).Get(a, b, c);
            if (reversed)
                std::swap(b, c);
            // Node numbers start at 1 within each face, while indices start at 0 over the whole
            // mesh: with base 100, the triangle 1, 2, 3 becomes 100, 101, 102.
            indices.insert(indices.end(), {base + a - 1, base + b - 1, base + c - 1});
        }
    }
}

struct RebuildModel
{
    // Deletes its folder when destroyed, and `path` lies inside it, so the struct has to outlive
    // every read of the STEP file.
    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<Mesh> group;
    // The child added to `group`. It holds the triangles and the cache that both rebuild
    // benchmarks empty.
    Mesh* faces = nullptr;
    std::size_t triangles = 0;
};

// Built on the first call and shared by both rebuild benchmarks, which therefore must not alter
// anything but the face cache.
RebuildModel& model()
{
    static RebuildModel* m = [] {
        // Keeps the STEP writer's transfer messages from mixing with the benchmark's console
        // output.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        auto* built = new RebuildModel;
        const TopoDS_Shape shape = grid(boredBlock(), kBlocks);
        built->path = QDir(built->dir.path()).filePath("blocks.step").toStdString();
        STEPControl_Writer writer;
        writer.Transfer(shape, STEPControl_AsIs);
        writer.Write(built->path.c_str());
        // About 700 triangles a block, some 200 000 in all.
        BRepMesh_IncrementalMesh mesher(shape, 0.004, Standard_False, 0.07, Standard_True);
        auto* geometry = new Geometry();
        // Has to follow the meshing, which leaves its triangles on the faces of `shape`. Before it
        // there would be nothing to collect.
        collectTriangles(shape, geometry->position.data.mutableElements(), geometry->face_id.data,
                         geometry->indices.data.mutableElements());
        geometry->face_id.enabled = true;
        built->triangles = geometry->indices.data.size() / 3;
        built->group = std::make_unique<Mesh>(built->path, nullptr, MeshType::StepModel);
        built->group->childPick = true;
        built->faces = new Mesh("Faces", nullptr, MeshType::StepModel);
        built->faces->geometry = geometry;
        built->faces->stepFaceCount = 7 * kBlocks;
        built->group->add(built->faces);
        return built;
    }();
    return *m;
}

void BM_RebuildFromTriangles(benchmark::State& state)
{
    RebuildModel& m = model();
    state.counters["triangles"] = static_cast<double>(m.triangles);
    for (auto _ : state) {
        // Emptied on every pass, so that the rebuild never starts from records already there.
        m.faces->stepFaceCache = StepFaceCache();
        benchmark::DoNotOptimize(StepFaceSelection::rebuildStepFaceCacheFromMesh(m.faces));
    }
}
// A fixed single iteration stops the library from repeating this long rebuild to fill its minimum
// time.
BENCHMARK(BM_RebuildFromTriangles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RebuildFromStepSource(benchmark::State& state)
{
    RebuildModel& m = model();
    for (auto _ : state) {
        m.faces->stepFaceCache = StepFaceCache();
        // Takes the group, which was created with the STEP file's path, whereas the triangle
        // rebuild takes the child that holds the geometry.
        benchmark::DoNotOptimize(StepFaceSelection::rebuildStepFaceCacheFromSource(m.group.get()));
    }
}
BENCHMARK(BM_RebuildFromStepSource)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 10 mm cube with one top edge rounded by 2.
TopoDS_Shape roundedBlock()
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 10, 10).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(box, TopAbs_EDGE, edges);
    for (int e = 1; e <= edges.Extent(); ++e) {
        BRepAdaptor_Curve curve(TopoDS::Edge(edges(e)));
        const gp_Pnt a = curve.Value(curve.FirstParameter());
        const gp_Pnt b = curve.Value(curve.LastParameter());
        // Corners lie at 0 or 10, so only the edge along y at x = 10, z = 10 has both ends past
        // 9.9. One rounded edge per block makes the block count equal the count of rounded edges.
        if (a.X() > 9.9 && b.X() > 9.9 && a.Z() > 9.9 && b.Z() > 9.9)
            fillet.Add(2.0, TopoDS::Edge(edges(e)));
    }
    return fillet.Shape();
}

struct CarrierShape
{
    TopTools_IndexedMapOfShape faceMap;
    TopTools_IndexedMapOfShape edgeMap;
    // Indexed by an edge's number in `edgeMap`, each list holding face numbers from `faceMap`.
    // Both count from 1, so entry 0 stays empty.
    StepFaceSelection::EdgeFaceLists edgeFaces;
    std::vector<StepFaceRecord> records;
};

const CarrierShape& carrierShape(int rounded)
{
    static std::map<int, std::unique_ptr<CarrierShape>> shapes;
    std::unique_ptr<CarrierShape>& slot = shapes[rounded];
    // A new key yields an empty pointer, which marks the shape as not built yet. Later calls with
    // the same count reuse it.
    if (!slot) {
        slot = std::make_unique<CarrierShape>();
        const TopoDS_Shape shape = grid(roundedBlock(), rounded);
        TopExp::MapShapes(shape, TopAbs_FACE, slot->faceMap);
        TopExp::MapShapes(shape, TopAbs_EDGE, slot->edgeMap);
        slot->records =
            StepFaceSelection::buildStepFaceSelectionData(slot->faceMap, slot->edgeMap, nullptr)
                .faces;
        slot->edgeFaces.resize(static_cast<std::size_t>(slot->edgeMap.Extent()) + 1);
        for (int f = 1; f <= slot->faceMap.Extent(); ++f) {
            // A map per face holds each edge once, so a face that meets an edge twice, as at a
            // seam, is still listed once for it.
            TopTools_IndexedMapOfShape own;
            TopExp::MapShapes(slot->faceMap(f), TopAbs_EDGE, own);
            for (int k = 1; k <= own.Extent(); ++k)
                if (const int e = slot->edgeMap.FindIndex(own(k)); e >= 1)
                    slot->edgeFaces[static_cast<std::size_t>(e)].push_back(f);
        }
    }
    return *slot;
}

void BM_CarrierPass(benchmark::State& state)
{
    const CarrierShape& s = carrierShape(static_cast<int>(state.range(0)));
    // The pass writes into the records, so it works on a copy and leaves the cached shape as it
    // was. Copying happens outside the timed loop.
    std::vector<StepFaceRecord> records = s.records;
    for (auto _ : state) {
        StepFaceSelection::classifyCarrierFaces(s.faceMap, s.edgeMap, s.edgeFaces, records);
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_CarrierPass)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_WholeFaceDataBuild(benchmark::State& state)
{
    // Uses the same cached maps as the carrier pass, so their ratio compares work on identical
    // input.
    const CarrierShape& s = carrierShape(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            StepFaceSelection::buildStepFaceSelectionData(s.faceMap, s.edgeMap, nullptr));
}
BENCHMARK(BM_WholeFaceDataBuild)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void printRatio(const RatioReporter& r, const char* what, const std::string& ours,
                const std::string& theirs)
{
    const double a = r.timeOf(ours);
    const double b = r.timeOf(theirs);
    // A missing or zero time on either side suppresses the line and avoids dividing by zero.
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
    // 286 blocks of 7 faces give 2002, so a rebuild of 40.04 ms prints as 0.0200 ms per face.
    const double faces = 7.0 * kBlocks;
    const double fromTriangles = reporter.timeOf("BM_RebuildFromTriangles");
    const double fromSource = reporter.timeOf("BM_RebuildFromStepSource");
    // Both run in milliseconds.
    if (fromTriangles > 0.0)
        std::printf("rebuild from triangles: %.4f ms per face\n", fromTriangles / faces);
    if (fromSource > 0.0)
        std::printf("rebuild from the STEP source: %.4f ms per face\n", fromSource / faces);
    printRatio(reporter, "rebuild (triangles / STEP source)", "BM_RebuildFromTriangles",
               "BM_RebuildFromStepSource");
    printRatio(reporter, "50 rounded edges (carrier pass / whole build)", "BM_CarrierPass/50",
               "BM_WholeFaceDataBuild/50");
    printRatio(reporter, "500 rounded edges (carrier pass / whole build)", "BM_CarrierPass/500",
               "BM_WholeFaceDataBuild/500");
    // The rows of the run's summary table.
    reporter.summarize("face records rebuilt from triangles vs from the STEP source",
                       "BM_RebuildFromTriangles", "BM_RebuildFromStepSource");
    reporter.summarize("500 rounded edges, carrier pass vs whole face data build",
                       "BM_CarrierPass/500", "BM_WholeFaceDataBuild/500");
    return 0;
}
