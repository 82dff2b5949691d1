// Top shading from the STEP source: models written by the geometry library
// and read back as the import does, the cache slots, the fallback to the
// triangles when the source is gone or no longer the model's, and
// agreement with the fallback.

#include "cad/step/StepMeshData.h"
#include "geometry/MathConstants.h"

#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopShadingExact.h"
#include "cad/step/selection/TopShadingExactShape.h"
#include "cad/step/selection/TopShadingSourceShapes.h"
#include "tests/support/StepKit.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/StepReader.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

#include <QDir>
#include <QTemporaryDir>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace StepFaceSelection;
using namespace brenwick::test::stepkit;

// The two points are opposite corners and have to differ along each axis, since the primitive
// refuses a box without thickness.
TopoDS_Shape box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), gp_Pnt(x1, y1, z1)).Shape();
}

// A plain union: coplanar faces that meet along a seam are not merged, so the parts of a built-up
// model keep separate faces. In roofOverBlock the base, the pillar and the roof each keep their
// own face at x = 0.
TopoDS_Shape fuse(const TopoDS_Shape& a, const TopoDS_Shape& b)
{
    return BRepAlgoAPI_Fuse(a, b).Shape();
}

// A base, a pillar at the left carrying a roof over the whole base, and a
// low block on the base under the roof: the block's left wall has the
// roof's underside above it without touching it.
TopoDS_Shape roofOverBlock()
{
    // The roof's underside is exposed at z 10 for x from 10 to 30. The block's left wall stands at
    // x = 20 and ends at z 5, which leaves a gap of 5 between them, so wall and roof share no edge
    // and are not neighbours.
    TopoDS_Shape shape = box(0, 0, -2, 30, 20, 0);
    shape = fuse(shape, box(0, 0, 0, 10, 20, 10));
    shape = fuse(shape, box(0, 0, 10, 30, 20, 12));
    return fuse(shape, box(20, 0, 0, 30, 20, 5));
}

// A 50 x 50 x 20 block with a 20 x 20 x 5 pocket in its top.
TopoDS_Shape pocketedBlock()
{
    // The tool reaches up to z 25, past the block's top at 20, so the cut has no coincident top
    // faces to resolve; the depth that counts is 20 - 15 = 5. The result has 11 faces: six outer
    // ones, four pocket walls and the pocket's floor.
    return cut(box(0, 0, 0, 50, 50, 20), box(15, 15, 15, 35, 35, 25));
}

// Each test gets its own directory, scene and view. load puts a model on disk and in the scene,
// exact and fromMesh shade copies of its records by the two methods, and ensure goes through the
// cache slot and writes to the mesh's world records instead. Face ids start at 1, so the record of
// face f sits at index f - 1 throughout.
class TopShadingExact : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The geometry library's stream printers would fill the test output with its transfer
        // messages. The messenger is shared by the process, so removing them again in a later test
        // finds nothing left to remove.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        resetStepFaceChooseStateForTest();
        ASSERT_TRUE(dir.isValid());
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    // The installed pointer refers to a member of the fixture, so it is cleared before the members
    // are destroyed.
    void TearDown() override { SceneView::install(nullptr); }

    // The directory and the files in it go away with the fixture. Two loads under one name in the
    // same test would overwrite the first model's source.
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }

    // The shape written to `name` and loaded as the import does; the mesh's
    // name is the file's path.
    Mesh* load(const TopoDS_Shape& shape, const char* name)
    {
        // Failures here are EXPECTs because an ASSERT can't be used in a function that returns a
        // value; a failed write therefore still goes on to the read.
        const std::string file = path(name);
        EXPECT_TRUE(writeStep(shape, file));
        TriangleData faces, edges;
        readStepMeshData(file, faces, edges);
        // The name has to be the full path, because the shading from the source takes mesh->name
        // as the file to open. Tests that move or replace the source work through this name too.
        auto* mesh = new Mesh(file, nullptr, MeshType::StepModel);
        auto* g = new Geometry();
        g->position.data = faces.vertices;
        // One id per vertex, not per triangle. The triangle fallback relies on the three corners
        // of a triangle carrying the same id, which is what the tests break to disable it.
        g->face_id.data = faces.faceIds;
        g->face_id.enabled = true;
        g->indices.data = faces.indices;
        mesh->geometry = g;
        mesh->stepFaceCount = static_cast<int32_t>(faces.faceRecords.size());
        // Records and neighbour lists come from the same read and are indexed alike by face id
        // minus one; taking them from different reads could pair a face with another face's
        // neighbours.
        mesh->stepFaceCache->stepFaceRecords = faces.faceRecords;
        mesh->stepFaceCache->stepFaceNeighbours = faces.faceNeighbours;
        scene.add("Models", mesh);
        return mesh;
    }

    // The first face record matching the test.
    template <typename Test> static int32_t faceWhere(Mesh* mesh, Test test)
    {
        for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceRecords)
            if (test(r))
                return r.faceIndex;
        // ADD_FAILURE marks the test as failed without leaving it, so a value must still be
        // returned; -1 is no face id and is also the value used for no shading face.
        ADD_FAILURE() << "no such face";
        return -1;
    }

    // A level plane has its lowest point at its own height, so zMin alone places it, and the sign
    // of nz tells a top from an underside: z 5 with nz 1 is the top of a plate 5 thick, z 0 with
    // nz -1 its bottom.
    static int32_t levelFaceAt(Mesh* mesh, double z, float nz)
    {
        return faceWhere(mesh, [&](const StepFaceRecord& r) {
            return r.surfaceKind == StepSurfaceKind::Plane && std::abs(r.axis.z - nz) < 1e-6f &&
                   std::abs(r.zMin - z) < 1e-6;
        });
    }

    // Gathering the flags lets one EXPECT_EQ compare all faces, including their number. The
    // shading face indices are left out, so tests that need them compare them separately.
    static std::vector<bool> flags(const std::vector<StepFaceRecord>& records)
    {
        std::vector<bool> out;
        for (const StepFaceRecord& r : records)
            out.push_back(r.topShaded);
        return out;
    }

    // Works on a copy, so the mesh's cached records stay unshaded and the next run starts from the
    // same input. The outcome must be Done, which rules out a comparison of records that no run
    // has filled in.
    static std::vector<StepFaceRecord> exact(Mesh* mesh, bool parallel = true)
    {
        std::vector<StepFaceRecord> records = mesh->stepFaceCache->stepFaceRecords;
        EXPECT_EQ(runExactTopShading(mesh->name, records, mesh->stepFaceCache->stepFaceNeighbours,
                                     computeStepFaceFrame(mesh), nullptr, nullptr, 1.0, 1.0,
                                     parallel),
                  ExactTopShadingOutcome::Done);
        return records;
    }

    // Uses the same records, frame and angles as exact, so a difference between the two results
    // can come only from the method.
    static std::vector<StepFaceRecord> fromMesh(Mesh* mesh)
    {
        std::vector<StepFaceRecord> records = mesh->stepFaceCache->stepFaceRecords;
        EXPECT_TRUE(computeTopShadingFromMesh(mesh, records, computeStepFaceFrame(mesh), nullptr,
                                              1.0, 1.0));
        return records;
    }

    // With compute false the call can answer from a filled slot but may not fill one, which lets a
    // test tell a hit from a miss.
    static bool ensure(Mesh* mesh, bool compute = true)
    {
        return ensureTopShading(mesh, TopShadingSlot::Chain, compute, 1.0, 1.0);
    }

    // Members are destroyed in reverse order: the view, which points at the scene, goes first, and
    // the directory with the source files goes last.
    QTemporaryDir dir;
    Scene scene;
    SceneView view;
};

TEST_F(TopShadingExact, PlateBottomIsShadedByItsTopAndTheBoreIsOpen)
{
    // A bore is given as x, y, radius and depth, and depth 0 goes right through the plate: here
    // radius 3 at the middle of a 40 x 40 plate. It makes the single cylinder that the search
    // below relies on.
    Mesh* plate = load(boxWithBores(40, 40, 5, {{20, 20, 3, 0}}), "plate.step");
    const int32_t top = levelFaceAt(plate, 5, 1);
    const int32_t bottom = levelFaceAt(plate, 0, -1);
    const int32_t bore = faceWhere(
        plate, [](const StepFaceRecord& r) { return r.surfaceKind == StepSurfaceKind::Cylinder; });
    // A negative start value shows that the run really wrote a time, since a measured one cannot
    // be below zero.
    double elapsed = -1.0;
    std::vector<StepFaceRecord> records = plate->stepFaceCache->stepFaceRecords;
    ASSERT_TRUE(computeTopShadingFromStepFile(
        plate->name, records, plate->stepFaceCache->stepFaceNeighbours, computeStepFaceFrame(plate),
        &elapsed, nullptr, 1.0, 1.0));
    EXPECT_GE(elapsed, 0.0);
    EXPECT_FALSE(records[std::size_t(top - 1)].topShaded);
    EXPECT_FALSE(records[std::size_t(bore - 1)].topShaded);
    EXPECT_TRUE(records[std::size_t(bottom - 1)].topShaded);
    // The shading face is stored as a face id, not as an index into the records, so it is compared
    // with top itself.
    EXPECT_EQ(records[std::size_t(bottom - 1)].topShadingFaceIndex, top);

    // A filter limits the answer to its faces.
    std::vector<StepFaceRecord> some = plate->stepFaceCache->stepFaceRecords;
    // The filter holds face ids. The bottom is still shaded by the top, which is not in the
    // filter: the filter limits which faces are answered, not which ones may block.
    const std::set<int32_t> only{bottom};
    ASSERT_TRUE(
        computeTopShadingFromStepFile(plate->name, some, plate->stepFaceCache->stepFaceNeighbours,
                                      computeStepFaceFrame(plate), nullptr, &only, 1.0, 1.0));
    EXPECT_EQ(some[std::size_t(bottom - 1)].topShadingFaceIndex, top);
}

// Each ray starts off its face's material, never in a hole of the face:
// the starts of the level faces stay clear of every bore they surround.
TEST_F(TopShadingExact, RayStartsLieOffTheMaterialAndOutsideTheFacesHoles)
{
    // Two bores go through and one is blind, from z 5 down to z 3, so the top face has three holes
    // and the bottom face two.
    const std::vector<Bore> bores{{20, 20, 3, 0}, {8, 8, 2, 2}, {31, 30, 4, 0}};
    Mesh* plate = load(boxWithBores(40, 40, 5, bores), "bored.step");
    std::vector<StepFaceRecord> records = plate->stepFaceCache->stepFaceRecords;
    std::vector<TopShadingRay> rays;
    ASSERT_EQ(runExactTopShading(plate->name, records, plate->stepFaceCache->stepFaceNeighbours,
                                 computeStepFaceFrame(plate), nullptr, nullptr, 1.0, 1.0, true,
                                 &rays),
              ExactTopShadingOutcome::Done);
    // The solid is read from the file again, so the check below doesn't depend on anything the run
    // left on its own shape. A point within 1e-7 of the surface would classify as ON, so OUT means
    // clear of the material by more than that.
    const TopoDS_Shape shape = readStepShape(plate->name);
    int belowOrAbove = 0;
    for (const TopShadingRay& ray : rays) {
        const gp_Pnt origin(ray.origin[0], ray.origin[1], ray.origin[2]);
        SCOPED_TRACE(testing::Message() << origin.X() << " " << origin.Y() << " " << origin.Z());
        BRepClass3d_SolidClassifier solid(shape, origin, 1e-7);
        EXPECT_EQ(solid.State(), TopAbs_OUT);
        // Starts between the two level faces belong to side walls, bore walls or the blind bore's
        // floor. Those may rightly lie inside a bore, so they are left out of the hole check.
        if (origin.Z() > 0.0 && origin.Z() < 5.0)
            continue;
        ++belowOrAbove;
        for (const Bore& b : bores) {
            // The blind bore opens only the top face.
            if (b.depth > 0.0 && origin.Z() < 0.0)
                continue;
            // The distance is taken in plan. A start above the top at (8, 11) is 3 from the blind
            // bore's axis and passes its radius of 2; one at (8, 9) would be over the hole and
            // fail.
            EXPECT_GT(std::hypot(origin.X() - b.x, origin.Y() - b.y), b.radius);
        }
    }
    // Without this the test would also pass if no ray started above or below the plate.
    EXPECT_GT(belowOrAbove, 0);
}

TEST_F(TopShadingExact, AWallUnderARoofIsShadedByTheRoof)
{
    Mesh* model = load(roofOverBlock(), "roof.step");
    // Other walls facing -x lie at x = 0, so the normal alone is not enough; the centroid at x =
    // 20 singles out the block's wall. Its tolerance is wider than the normal's because it is a
    // float coordinate of larger size.
    const int32_t wall = faceWhere(model, [](const StepFaceRecord& r) {
        return r.surfaceKind == StepSurfaceKind::Plane && std::abs(r.axis.x + 1.0f) < 1e-6f &&
               std::abs(r.centroid.x - 20.0f) < 1e-4f;
    });
    const int32_t roof = levelFaceAt(model, 10, -1);
    const std::vector<StepFaceRecord> records = exact(model);
    EXPECT_TRUE(records[std::size_t(wall - 1)].topShaded);
    EXPECT_EQ(records[std::size_t(wall - 1)].topShadingFaceIndex, roof);
}

TEST_F(TopShadingExact, SourceAndTrianglesAgreeAndMeshingThreadsDoNotMatter)
{
    struct Case
    {
        const char* name;
        TopoDS_Shape shape;
    };
    // The cases cover a shaded underside, an overhang without contact, a pocket open to the sky,
    // and a plate where through bores stand beside blind ones of depth 2 and 3 in a thickness of
    // 4.
    const Case cases[] = {
        {"plate.step", boxWithBores(40, 40, 5, {{20, 20, 3, 0}})},
        {"roof.step", roofOverBlock()},
        {"pocket.step", pocketedBlock()},
        {"perforated.step",
         boxWithBores(30, 30, 4,
                      {{5, 5, 1, 0}, {15, 5, 1, 2}, {25, 5, 1, 0}, {5, 15, 1, 3}, {15, 15, 1, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* model = load(c.shape, c.name);
        const std::vector<StepFaceRecord> parallel = exact(model, true);
        // Meshing in threads must not change the result, so the serial run has to match in the
        // flags and in the face named as the cause. The triangle fallback below is held to the
        // flags alone.
        const std::vector<StepFaceRecord> serial = exact(model, false);
        EXPECT_EQ(flags(parallel), flags(serial));
        for (std::size_t i = 0; i < parallel.size(); ++i)
            EXPECT_EQ(parallel[i].topShadingFaceIndex, serial[i].topShadingFaceIndex) << i;
        EXPECT_EQ(flags(parallel), flags(fromMesh(model)));
    }
}

// The two stages on a shape read once (as the measurements time them)
// answer as the whole run over the file, with and without a face filter.
TEST_F(TopShadingExact, TheStagesOnAReadShapeAnswerAsTheWholeRun)
{
    struct Case
    {
        const char* name;
        TopoDS_Shape shape;
    };
    const Case cases[] = {
        {"plate.step", boxWithBores(40, 40, 5, {{20, 20, 3, 0}, {8, 8, 2, 2}})},
        {"roof.step", roofOverBlock()},
        {"pocket.step", pocketedBlock()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* model = load(c.shape, c.name);
        const StepFaceFrame frame = computeStepFaceFrame(model);
        const auto& neighbours = model->stepFaceCache->stepFaceNeighbours;
        // Every second face, so that filtered and unfiltered faces lie side by side in the
        // records. The pocketed block with its 11 faces gives 1, 3, 5, 7, 9 and 11.
        std::set<int32_t> odd;
        for (int32_t f = 1; f <= model->stepFaceCount; f += 2)
            odd.insert(f);
        // The casts give both entries one type; a braced list of nullptr and a plain set pointer
        // would not deduce.
        for (const std::set<int32_t>* filter : {static_cast<const std::set<int32_t>*>(nullptr),
                                                static_cast<const std::set<int32_t>*>(&odd)}) {
            SCOPED_TRACE(filter ? "odd faces" : "every face");
            std::vector<StepFaceRecord> whole = model->stepFaceCache->stepFaceRecords;
            ASSERT_EQ(runExactTopShading(model->name, whole, neighbours, frame, nullptr, filter,
                                         1.0, 1.0, true),
                      ExactTopShadingOutcome::Done);
            // Read anew for each filter: meshing leaves triangles on the shape, and those of the
            // unfiltered pass would otherwise be there for the filtered one.
            const TopoDS_Shape shape = readStepShape(model->name);
            // Without a filter the whole shape is meshed before shading, as a separate stage. With
            // one, shadeExactShape gets a shape without triangles and meshes the faces it needs
            // itself.
            if (filter == nullptr)
                meshForExactTopShading(shape, true);
            std::vector<StepFaceRecord> staged = model->stepFaceCache->stepFaceRecords;
            ASSERT_EQ(shadeExactShape(shape, staged, neighbours, frame, filter, 1.0, 1.0, true),
                      ExactTopShadingOutcome::Done);
            EXPECT_EQ(flags(staged), flags(whole));
            for (std::size_t i = 0; i < whole.size(); ++i)
                EXPECT_EQ(staged[i].topShadingFaceIndex, whole[i].topShadingFaceIndex) << i;
        }
    }
}

TEST_F(TopShadingExact, TheSlotAnswersWithoutReadingAndRefillsWhenTilted)
{
    Mesh* plate = load(boxWithBores(40, 40, 5, {{20, 20, 3, 0}}), "plate.step");
    const int32_t bottom = levelFaceAt(plate, 0, -1);
    ASSERT_TRUE(ensure(plate));
    // Neither the source nor the triangles can answer any more: only the slot.
    ASSERT_EQ(std::remove(plate->name.c_str()), 0);
    // The first two vertices now carry different ids, so a triangle mixes two faces and the
    // fallback refuses the mesh.
    plate->geometry->face_id.data[1] = plate->geometry->face_id.data[0] + 1.0f;
    // Clearing the flag makes the next check meaningful: it can be true again only if the slot's
    // answer is copied into the world records.
    plate->stepFaceCache->stepFaceWorldRecords[std::size_t(bottom - 1)].topShaded = false;
    ASSERT_TRUE(ensure(plate));
    EXPECT_TRUE(plate->stepFaceCache->stepFaceWorldRecords[std::size_t(bottom - 1)].topShaded);

    // 90 degrees about X: the slot misses and is filled again (from a
    // restored source).
    Mesh* turned = load(boxWithBores(40, 40, 5, {{20, 20, 3, 0}}), "turned.step");
    ASSERT_TRUE(ensure(turned));
    // This turn takes model +Y to world +Z, so up in model coordinates becomes (0, 1, 0), the
    // direction the slot must then be stored under.
    turned->setTransform(glm::rotate(glm::mat4(1.0f), float(Math::kPi / 2), glm::vec3(1, 0, 0)),
                         false);
    EXPECT_FALSE(ensure(turned, false));
    ASSERT_TRUE(ensure(turned));
    EXPECT_TRUE(isSameUpDirection(topShadingUpDirections().at(turned->uuid + ":chain"), {0, 1, 0}));
    const int32_t top = levelFaceAt(turned, 5, 1);
    // The bottom's id comes from the first plate and holds here because both files contain the
    // same shape. Rays now run along the plate, beside both level faces, and meet nothing.
    EXPECT_FALSE(turned->stepFaceCache->stepFaceWorldRecords[std::size_t(bottom - 1)].topShaded);
    EXPECT_FALSE(turned->stepFaceCache->stepFaceWorldRecords[std::size_t(top - 1)].topShaded);
}

TEST_F(TopShadingExact, OnlyARegularStepFileOfTheSameFacesIsRead)
{
    // A broken tessellation shows which way ran: the source succeeds, the
    // triangles fail.
    const auto breakTriangles = [](Mesh* mesh) {
        mesh->geometry->face_id.data[1] = mesh->geometry->face_id.data[0] + 1.0f;
    };
    Mesh* good = load(pocketedBlock(), "good.stp");
    // Broken before the first ensure, while the slot is still empty, so a success can come only
    // from the source. The name also shows that the short .stp ending is accepted.
    breakTriangles(good);
    EXPECT_TRUE(ensure(good));

    // Each case changes what the mesh's name points at.
    struct Case
    {
        const char* name;
        void (*place)(Mesh& mesh);
    };
    const Case cases[] = {
        {"moved away", [](Mesh& m) { std::remove(m.name.c_str()); }},
        {"renamed to a text file",
         [](Mesh& m) {
             // The contents stay a good STEP model and the mesh's name follows the file, so the
             // ending is the sole reason to refuse it.
             std::rename(m.name.c_str(), (m.name + ".txt").c_str());
             m.name += ".txt";
         }},
        {"a directory named like the source",
         [](Mesh& m) {
             // The file has to go first, since mkdir fails on a path that exists.
             std::remove(m.name.c_str());
             ::mkdir(m.name.c_str(), 0700);
         }},
        {"a model with fewer faces", [](Mesh& m) { writeStep(box(0, 0, 0, 5, 5, 5), m.name); }},
        {"a model with more faces",
         [](Mesh& m) {
             writeStep(boxWithBores(50, 50, 20, {{5, 5, 1, 0}, {45, 45, 1, 0}}), m.name);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "model" + std::to_string(n++) + ".step";
        Mesh* model = load(pocketedBlock(), name.c_str());
        // Taken while the triangles are intact and before the source changes, as the answer the
        // fallback has to give.
        const std::vector<StepFaceRecord> expected = fromMesh(model);
        c.place(*model);
        ASSERT_TRUE(ensure(model));
        EXPECT_EQ(flags(model->stepFaceCache->stepFaceWorldRecords), flags(expected));
        // A valid slot would answer without computing anything. With the slot emptied and the
        // triangles broken, failure shows that the source is refused and that the success above
        // came from the triangles.
        model->stepFaceCache->stepFaceChainCache.valid = false;
        breakTriangles(model);
        EXPECT_FALSE(ensure(model));
    }
}

// The source is read once while its bytes stay: a later run, filtered or
// not, answers from what was kept exactly as from a fresh read (same rays,
// so no triangulation of an earlier run reaches it), and a model written
// over the file is read again.
TEST_F(TopShadingExact, AKeptSourceAnswersAsAFreshReadUntilTheFileChanges)
{
    Mesh* model = load(boxWithBores(40, 40, 5, {{20, 20, 3, 0}, {8, 8, 2, 2}}), "kept.step");
    const std::vector<StepFaceRecord>& source = model->stepFaceCache->stepFaceRecords;
    const std::vector<std::vector<int32_t>>& neighbours = model->stepFaceCache->stepFaceNeighbours;
    const StepFaceFrame frame = computeStepFaceFrame(model);
    const int32_t bore = faceWhere(
        model, [](const StepFaceRecord& r) { return r.surfaceKind == StepSurfaceKind::Cylinder; });
    // One wall and one level face, so the filtered run covers both a curved and a flat face.
    const std::set<int32_t> onlyBore{bore, levelFaceAt(model, 0, -1)};
    struct Run
    {
        std::vector<StepFaceRecord> records;
        std::vector<TopShadingRay> rays;
    };
    // Goes through the file name, so it may answer from a kept source; fresh below reads the shape
    // itself and bypasses what is kept. Each Run starts from its own copy of the unshaded records.
    const auto kept = [&](const std::set<int32_t>* filter) {
        Run r{source, {}};
        EXPECT_EQ(runExactTopShading(model->name, r.records, neighbours, frame, nullptr, filter,
                                     1.0, 1.0, true, &r.rays),
                  ExactTopShadingOutcome::Done);
        return r;
    };
    const auto fresh = [&](const std::set<int32_t>* filter) {
        Run r{source, {}};
        EXPECT_EQ(shadeExactShape(readStepShape(model->name), r.records, neighbours, frame, filter,
                                  1.0, 1.0, true, &r.rays),
                  ExactTopShadingOutcome::Done);
        return r;
    };
    const auto expectSame = [&](const Run& a, const Run& b) {
        EXPECT_EQ(flags(a.records), flags(b.records));
        for (std::size_t i = 0; i < a.records.size(); ++i)
            EXPECT_EQ(a.records[i].topShadingFaceIndex, b.records[i].topShadingFaceIndex) << i;
        // ASSERT leaves just this lambda, which is enough to keep the loop below from indexing
        // past the shorter list. Origins are compared for exact equality because they follow from
        // the triangulation: equal inputs give equal bits, while leftover triangles would move
        // them.
        ASSERT_EQ(a.rays.size(), b.rays.size());
        for (std::size_t i = 0; i < a.rays.size(); ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(a.rays[i].origin[c], b.rays[i].origin[c]) << "ray " << i;
    };

    // The count runs on through the process, so the test looks at its growth and not its value.
    // The direct reads in fresh do not add to it.
    const std::size_t readsBefore = topShadingSourceReads();
    const Run first = kept(nullptr);
    expectSame(first, fresh(nullptr));
    EXPECT_EQ(topShadingSourceReads(), readsBefore + 1);
    // The whole shape was meshed by that run; a filtered run meshes its
    // faces one by one on a shape that holds no triangles.
    expectSame(kept(&onlyBore), fresh(&onlyBore));
    // A full run after a filtered one, still without a new read: the order of the two kinds of run
    // must not matter either.
    expectSame(kept(nullptr), fresh(nullptr));
    EXPECT_EQ(topShadingSourceReads(), readsBefore + 1);

    // The same faces, the plate thicker.
    ASSERT_TRUE(writeStep(boxWithBores(40, 40, 7, {{20, 20, 3, 0}, {8, 8, 2, 2}}), model->name));
    const Run after = kept(nullptr);
    EXPECT_EQ(topShadingSourceReads(), readsBefore + 2);
    expectSame(after, fresh(nullptr));
    const auto heights = [](const Run& r) {
        std::vector<double> z;
        for (const TopShadingRay& ray : r.rays)
            z.push_back(ray.origin[2]);
        return z;
    };
    // Starts above the top face lie over z 5 in the first run and over z 7 now, so equal lists
    // would mean the old shape was used.
    EXPECT_NE(heights(after), heights(first));
}

TEST_F(TopShadingExact, UnreadableSourcesSayWhyOnStandardError)
{
    const std::string garbage = path("garbage.step");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(garbage) << "not a STEP file\n";
    // The records need no content, but the list must not be empty: an empty one is answered before
    // the file is opened, as the end of this test shows.
    std::vector<StepFaceRecord> records(3);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(computeTopShadingFromStepFile(garbage, records, {}, StepFaceFrame{}, nullptr,
                                               nullptr, 1.0, 1.0));
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("Error reading STEP file for top shading."),
        std::string::npos);
    // Nothing to shade answers at once.
    std::vector<StepFaceRecord> none;
    EXPECT_TRUE(computeTopShadingFromStepFile(garbage, none, {}, StepFaceFrame{}, nullptr, nullptr,
                                              1.0, 1.0));
}

} // namespace
