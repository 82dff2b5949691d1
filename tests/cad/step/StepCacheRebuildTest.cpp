// The face records of loaded STEP models rebuilt after a scene load: from
// the source file when a regular file of a STEP name is there, from the
// triangles when nothing is, and never from anything else found there.

#include "geometry/MathConstants.h"
#include "tests/import/ImportFiles.h"

#include "cad/step/StepFaceCacheRebuild.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/StepTopShadedFlagCache.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "tests/support/StepKit.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using importtest::ImportFolder;
using StepFaceSelection::rebuildStepFaceCacheFromSource;

// Each test gets a real STEP file in its own folder, loads it into models whose face records are
// then wiped, and compares what the rebuild brings back with the records of the first load.
class StepCacheRebuild : public ImportFolder
{
protected:
    void SetUp() override
    {
        ImportFolder::SetUp();
        // Open CASCADE prints its progress and transfer messages to the standard streams through
        // these printers; removing them keeps the test output readable.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        view.mainScene = &scene;
        SceneView::install(&view);
        using namespace brenwick::test::stepkit;
        // The file is written anew for each test. If that fails, the fatal assertion in SetUp
        // keeps the test body from running on a missing source.
        source = path("part.step");
        // A 40 x 20 x 16 block with a blind bore (r 3, depth 10) and a
        // through bore (r 4).
        ASSERT_TRUE(writeStep(boxWithBores(40, 20, 16, {{10, 10, 3, 10}, {30, 10, 4, 0}}), source));
    }
    void TearDown() override
    {
        SceneView::install(nullptr);
        ImportFolder::TearDown();
    }

    // The model as loaded from `file`, named after `name` (the path the scene
    // keeps), its face mesh stripped of records as a scene load leaves it.
    Mesh* strippedModel(const std::string& file, const std::string& name)
    {
        // `file` supplies the triangles and `name` the path that the rebuild will look at. Keeping
        // them apart lets a test point a sound model at a missing, edited or unreadable source.
        LoadingManager loader;
        const std::vector<Mesh*> meshes =
            loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
        // The function returns a pointer, so the fatal ASSERT macros, which need a void function,
        // cannot be used; hence the separate check and the null that callers test for.
        EXPECT_EQ(meshes.size(), 1u) << loader.lastError();
        if (meshes.size() != 1)
            return nullptr;
        // The fixture takes ownership at once. The returned pointer stays good only as long as
        // `models`, or whoever the model is handed on to, keeps it.
        models.emplace_back(meshes.front());
        Mesh* group = meshes.front();
        group->name = name;
        Mesh* faces = facesOf(group);
        // Filled by the first call in a test and left alone afterwards. The copies must be taken
        // before the cache is wiped below, and the signatures computed first, because the world
        // records with their hole ids come from that step.
        if (reference.empty()) {
            reference = faces->stepFaceCache->stepFaceRecords;
            EXPECT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(faces));
            referenceCurrent = faces->stepFaceCache->stepFaceWorldRecords;
        }
        faces->stepFaceCache = StepFaceCache();
        return group;
    }

    // Returns null when the group has no such child. cacheOf dereferences the result without a
    // check, so it may be called only on loaded STEP models.
    static Mesh* facesOf(Mesh* group)
    {
        for (Mesh* child : group->children)
            if (child->name == "Faces")
                return child;
        return nullptr;
    }

    static const StepFaceCache& cacheOf(Mesh* group) { return *facesOf(group)->stepFaceCache; }

    // The records came from the STEP source: only those carry z ranges.
    static bool fromSource(Mesh* group)
    {
        // The block is 16 high, so a read of the source leaves at least one face with a top above
        // 1.0. Records built from triangles have no such value, which lets one face settle the
        // answer.
        for (const StepFaceRecord& r : cacheOf(group).stepFaceRecords)
            if (r.zMax > 1.0)
                return true;
        return false;
    }

    std::string copyAs(const std::string& name)
    {
        const std::string to = path(name);
        // This form of copy_file fails when the target exists, so a name can be used only once
        // within a test.
        std::filesystem::copy_file(source, to);
        return to;
    }

    Scene scene;
    SceneView view;
    std::string source;
    std::vector<StepFaceRecord> reference;
    std::vector<StepFaceRecord> referenceCurrent;
    std::vector<std::unique_ptr<Mesh>> models;
};

TEST_F(StepCacheRebuild, NothingToRebuildIsFalse)
{
    // False means that there was no STEP model to work on, both for null and for a mesh without
    // STEP faces.
    EXPECT_FALSE(rebuildStepFaceCacheFromSource(nullptr));
    Mesh plain("plain", nullptr, MeshType::Model);
    EXPECT_FALSE(rebuildStepFaceCacheFromSource(&plain));
}

TEST_F(StepCacheRebuild, StepNamesInAnyCaseAreReadOthersRebuiltFromTriangles)
{
    // A backup suffix or a bare name is not read although the file exists and holds valid STEP
    // data; a missing file is not read either. All three fall back to the triangles, and the call
    // succeeds in every case.
    const struct
    {
        const char* name;
        bool readsFile;
    } cases[] = {
        {"part.STP", true},       {"part.Step", true}, {"part.stp", true},
        {"part.step.bak", false}, {"part", false},     {"missing.step", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing file gets only its path; all others are real copies of the source.
        const std::string named =
            std::string(c.name) == "missing.step" ? path(c.name) : copyAs(c.name);
        Mesh* model = strippedModel(source, named);
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(rebuildStepFaceCacheFromSource(model));
        EXPECT_EQ(fromSource(model), c.readsFile);
        const StepFaceCache& cache = cacheOf(model);
        // Whichever way was taken, the records must match the first load in number, order, face id
        // and kind, since the triangles still refer to faces by those ids.
        ASSERT_EQ(cache.stepFaceRecords.size(), reference.size());
        EXPECT_EQ(cache.stepFaceNeighbours.size(), reference.size());
        EXPECT_TRUE(cache.stepFaceWorldRecordsValid);
        for (std::size_t i = 0; i < reference.size(); ++i) {
            EXPECT_EQ(cache.stepFaceRecords[i].faceIndex, reference[i].faceIndex);
            EXPECT_EQ(cache.stepFaceRecords[i].surfaceKind, reference[i].surfaceKind);
        }
    }
}

TEST_F(StepCacheRebuild, OtherObjectsAtTheSourcePathFailWithoutFallback)
{
    const std::string directory = path("folder.step");
    std::filesystem::create_directory(directory);
    // A pipe would block a reader for ever: it is never opened.
    const std::string pipe = path("pipe.step");
    // Opening a pipe for reading waits until a writer appears, so a rebuild that opened this one
    // would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& name : {directory, pipe}) {
        SCOPED_TRACE(name);
        Mesh* model = strippedModel(source, name);
        ASSERT_NE(model, nullptr);
        // Unlike a missing file, something else at the path is an error: the call returns false
        // and leaves the cache empty, although the triangles could have served.
        EXPECT_FALSE(rebuildStepFaceCacheFromSource(model));
        EXPECT_TRUE(cacheOf(model).stepFaceRecords.empty());
        EXPECT_TRUE(cacheOf(model).stepFaceNeighbours.empty());
    }
}

TEST_F(StepCacheRebuild, AnEditedSourceMustStillNameEveryStoredFace)
{
    using namespace brenwick::test::stepkit;
    // The mesh still has the triangles of both bores. Without the through bore the file has no
    // face for some of the stored ids and is refused. With a third bore every stored id still
    // finds its face, so the file is accepted.
    const struct
    {
        const char* name;
        TopoDS_Shape shape;
        bool accepted;
    } cases[] = {
        {"fewer faces", boxWithBores(40, 20, 16, {{10, 10, 3, 10}}), false},
        {"more faces", boxWithBores(40, 20, 16, {{10, 10, 3, 10}, {30, 10, 4, 0}, {20, 5, 1, 0}}),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string edited = path(std::string(c.name) + ".step");
        // The model is loaded from the unedited source first, and the changed shape is then
        // written to the path it is named after, as if the file had been edited after the scene
        // was saved.
        Mesh* model = strippedModel(source, edited);
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(writeStep(c.shape, edited));
        EXPECT_EQ(rebuildStepFaceCacheFromSource(model), c.accepted);
        EXPECT_EQ(cacheOf(model).stepFaceRecords.empty(), !c.accepted);
        if (c.accepted) {
            // The records follow the file, so there are more of them than faces in the stored
            // triangles.
            EXPECT_GT(cacheOf(model).stepFaceRecords.size(), reference.size());
        }
    }
}

TEST_F(StepCacheRebuild, AFailingModelLeavesTheOthersRebuilt)
{
    // A truncated copy and a directory fail; the sound model after them is
    // still rebuilt.
    std::ifstream in(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name and file type are right, so this one is opened and fails only while being read. The
    // directory below is turned away before that.
    const std::string truncated = write("truncated.step", bytes.substr(0, bytes.size() / 2));
    const std::string directory = path("folder.step");
    std::filesystem::create_directory(directory);

    Mesh root("root", nullptr, MeshType::Model);
    // The two failing models come before the sound one on purpose: a rebuild that stopped at the
    // first failure would leave the third one empty.
    Mesh* first = strippedModel(source, truncated);
    Mesh* second = strippedModel(source, directory);
    Mesh* third = strippedModel(source, source);
    ASSERT_TRUE(first && second && third);
    // The root owns the models from here.
    for (auto& model : models)
        root.add(model.release());
    // Each pointer was released to the root, so only empty holders remain here and no model is
    // deleted twice. `first`, `second` and `third` stay valid through the root.
    models.clear();

    // One failure makes the whole call false, so the result does not say that nothing was rebuilt;
    // that shows only in the caches.
    EXPECT_FALSE(rebuildStepFaceCacheFromSource(&root));
    EXPECT_TRUE(cacheOf(first).stepFaceRecords.empty());
    EXPECT_TRUE(cacheOf(second).stepFaceRecords.empty());
    EXPECT_TRUE(fromSource(third));
    EXPECT_EQ(cacheOf(third).stepFaceRecords.size(), reference.size());
}

TEST_F(StepCacheRebuild, RecordsWithNeighboursAreKeptOthersRebuilt)
{
    Mesh* kept = strippedModel(source, source);
    ASSERT_NE(kept, nullptr);
    StepFaceCache& keptCache = *facesOf(kept)->stepFaceCache;
    StepFaceRecord marked;
    marked.faceIndex = 1;
    // The block has no sphere, so a sphere after the call proves that the records were kept and
    // not read again.
    marked.surfaceKind = StepSurfaceKind::Sphere;
    keptCache.stepFaceRecords = {marked};
    // One list for the one record, and it is empty: what matters is that the lists are there, not
    // that the face has neighbours.
    keptCache.stepFaceNeighbours = {{}};
    EXPECT_TRUE(rebuildStepFaceCacheFromSource(kept));
    ASSERT_EQ(keptCache.stepFaceRecords.size(), 1u);
    EXPECT_EQ(keptCache.stepFaceRecords[0].surfaceKind, StepSurfaceKind::Sphere);
    // Even when the records are kept, the call brings the world records up to date.
    EXPECT_TRUE(keptCache.stepFaceWorldRecordsValid);

    // Records without neighbour lists are rebuilt whole, and everything
    // derived from the old records goes.
    Mesh* rebuilt = strippedModel(source, source);
    ASSERT_NE(rebuilt, nullptr);
    Mesh* faces = facesOf(rebuilt);
    StepFaceCache& cache = *faces->stepFaceCache;
    // No neighbour list goes with it, which is what forces the rebuild. The values below are
    // planted in each derived cache so that any left over would be seen.
    cache.stepFaceRecords = {marked};
    cache.stepFaceChainCache.valid = true;
    cache.stepFaceChainCache.parameterA = 3.0;
    cache.stepFaceFeatureCache.valid = true;
    cache.stepFaceFeatureCache.topShaded = {true};
    // These flags are kept outside the mesh, under its uuid, so replacing the records does not
    // clear them; the rebuild has to erase the entry itself.
    StepFaceSelection::topShadedFlagCache()[faces->uuid].faceIds = {1};
    EXPECT_TRUE(rebuildStepFaceCacheFromSource(rebuilt));
    EXPECT_EQ(cache.stepFaceRecords.size(), reference.size());
    EXPECT_EQ(cache.stepFaceNeighbours.size(), reference.size());
    EXPECT_FALSE(cache.stepFaceChainCache.valid);
    // The parameter must return to -1, its value for nothing computed, and not keep the planted 3.
    EXPECT_EQ(cache.stepFaceChainCache.parameterA, -1.0);
    EXPECT_FALSE(cache.stepFaceFeatureCache.valid);
    EXPECT_TRUE(cache.stepFaceFeatureCache.topShaded.empty());
    EXPECT_EQ(StepFaceSelection::topShadedFlagCache().count(faces->uuid), 0u);
    EXPECT_TRUE(cache.stepFaceWorldRecordsValid);
    EXPECT_EQ(cache.stepFaceWorldRecords.size(), reference.size());
}

TEST_F(StepCacheRebuild, TheMeshedBlockFromItsTrianglesHasBothBores)
{
    // Nothing was ever written at this path, so the triangles are the only source left.
    Mesh* model = strippedModel(source, path("gone.step"));
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(rebuildStepFaceCacheFromSource(model));
    const StepFaceCache& cache = cacheOf(model);
    ASSERT_EQ(cache.stepFaceRecords.size(), reference.size());
    int planes = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const StepFaceRecord& r = cache.stepFaceRecords[i];
        SCOPED_TRACE(r.faceIndex);
        EXPECT_EQ(r.surfaceKind, reference[i].surfaceKind);
        planes += r.surfaceKind == StepSurfaceKind::Plane ? 1 : 0;
        if (r.surfaceKind != StepSurfaceKind::Cylinder)
            continue;
        EXPECT_TRUE(r.isInternal);
        // The radius has to be recovered from flat triangles and gets a wider tolerance than the
        // span, which must close to a full turn for the bore to count as a hole.
        EXPECT_NEAR(r.radius, reference[i].radius, 1e-3);
        EXPECT_NEAR(r.angularSpan, 2.0 * Math::kPi, 1e-6);
        // World records have the same order as the face records, so one index serves both, as well
        // as the two reference lists.
        const StepFaceRecord& current = cache.stepFaceWorldRecords[i];
        EXPECT_TRUE(current.inClosedHole);
        // The hole numbers must equal those of the source read, not merely exist, so that a hole
        // keeps its id whichever way the records were made.
        EXPECT_EQ(current.closedHoleId, referenceCurrent[i].closedHoleId);
        EXPECT_GE(current.closedHoleId, 1);
        // This tells the two bores apart: the blind one ends in a floor and the through one does
        // not.
        EXPECT_EQ(current.closedHoleHasFloor, referenceCurrent[i].closedHoleHasFloor);
    }
    // The six sides of the block and the floor of the blind bore make seven.
    EXPECT_GE(planes, 7);
}

} // namespace
