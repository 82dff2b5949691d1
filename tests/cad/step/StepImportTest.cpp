// STEP models written by OpenCASCADE in the test, read back through the
// loader: the group, its face mesh with per-face data and its edge lines.

#include "tests/import/ImportFiles.h"

#include "cad/step/StepMeshData.h"
#include "cad/step/StepShapeMeshing.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_DomainError.hxx>
#include <TopoDS_Shape.hxx>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace {

using importtest::ImportFolder;

// Each test writes its own STEP file into the folder that ImportFolder provides and reads it back.
// Tests of the finished scene objects go through the loader, which yields a group with "Faces" and
// "Edges" children. Tests of raw buffers call loadStepMeshData or meshStepShape directly, because
// index filling, untouched outputs and the face data callback can be seen there without a scene.
class StepImport : public ImportFolder
{
protected:
    void SetUp() override
    {
        ImportFolder::SetUp();
        // The library's own messages would only clutter the test output.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    }
    void TearDown() override
    {
        // The loader is a member and so outlives this method; it is released before the base class
        // ends its work on the folder.
        loader.release();
        ImportFolder::TearDown();
    }

    // The checks are EXPECT because gtest's ASSERT macros need a void function. After a failed
    // transfer or write the path is still returned, and the test runs on with the failure
    // recorded.
    std::string writeStep(const std::string& name, const TopoDS_Shape& shape)
    {
        const std::string file = path(name);
        STEPControl_Writer writer;
        EXPECT_EQ(writer.Transfer(shape, STEPControl_AsIs), IFSelect_RetDone);
        EXPECT_EQ(writer.Write(file.c_str()), IFSelect_RetDone);
        return file;
    }

    // Looks at direct children only and returns the first match, or null, so callers assert the
    // result before they use it.
    Mesh* child(Mesh* group, const std::string& name)
    {
        for (Mesh* c : group->children)
            if (c->name == name)
                return c;
        return nullptr;
    }

    LoadingManager loader;
};

TEST_F(StepImport, BoxGivesSixFacesOfTheirOwnAndTwelveEdges)
{
    // The umlaut, the euro sign and the space put the path outside plain ASCII, so this also
    // covers the way from UTF-8 to the wide string that load takes.
    const std::string file =
        writeStep("Gehäuse €.step", BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 20, 30).Shape());
    const std::vector<Mesh*> meshes =
        loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
    ASSERT_EQ(meshes.size(), 1u) << loader.lastError();
    Mesh* group = meshes.front();
    EXPECT_EQ(group->kind, MeshType::StepModel);
    EXPECT_TRUE(group->childPick);
    // The group carries the full path as its name, not just the file's own name.
    EXPECT_EQ(group->name, file);
    EXPECT_NEAR(loader.contentBox.max.z - loader.contentBox.min.z, 30.0f, 1e-3f);

    Mesh* faces = child(group, "Faces");
    Mesh* edges = child(group, "Edges");
    ASSERT_TRUE(faces && faces->geometry);
    ASSERT_TRUE(edges && edges->geometry);
    EXPECT_EQ(faces->kind, MeshType::StepModel);
    EXPECT_EQ(edges->kind, MeshType::StepEdges);
    // Both meshes were found above, so neither iterator is the end, and the comparison proves that
    // the faces come before the edges among the children.
    EXPECT_LT(std::find(group->children.begin(), group->children.end(), faces),
              std::find(group->children.begin(), group->children.end(), edges));

    // Every triangle lies on one face, its vertices that face's alone, and
    // its vertex normals point out of the box (reversed faces wound back).
    const Geometry& g = *faces->geometry;
    // Ids are stored per vertex, and the loop below uses one index for both arrays.
    ASSERT_EQ(g.face_id.data.size(), g.position.data.size());
    // Half of 10 x 20 x 30. Seen from here an outward normal gives a positive dot product: on the
    // side x = 10 it is (1,0,0) · (5,..,..) = 5, while an inward one would give -5.
    const glm::vec3 centre(5.0f, 10.0f, 15.0f);
    std::set<int> ids;
    for (std::size_t t = 0; t + 2 < g.indices.data.size(); t += 3) {
        // The first corner sets the id for the triangle. Ids are small whole numbers held as
        // floats, so comparing them exactly is sound.
        const float id = g.face_id.data[g.indices.data[t]];
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = g.indices.data[t + k];
            EXPECT_EQ(g.face_id.data[v], id);
            EXPECT_GT(glm::dot(g.normal.data[v], g.position.data[v] - centre), 0.0f);
            EXPECT_NEAR(glm::length(g.normal.data[v]), 1.0f, 1e-5f);
        }
        ids.insert(static_cast<int>(id));
    }
    // Comparing whole sets shows that ids start at 1 and also that no face was left without
    // triangles.
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(faces->stepFaceCount, 6);
    const StepFaceCache& cache = *faces->stepFaceCache;
    ASSERT_EQ(cache.stepFaceRecords.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cache.stepFaceRecords[i].faceIndex, i + 1);
    // After a load the world records have their slots but are still marked not valid, so their
    // number alone says nothing about their content.
    EXPECT_EQ(cache.stepFaceWorldRecords.size(), 6u);
    EXPECT_FALSE(cache.stepFaceWorldRecordsValid);
    // Each face of a box meets four others, never the one opposite.
    ASSERT_EQ(cache.stepFaceNeighbours.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // Neighbour entries are face ids counted from 1, while the outer list is counted from 0:
        // list 0 belongs to face 1 and must not contain 1.
        EXPECT_EQ(cache.stepFaceNeighbours[i].size(), 4u);
        EXPECT_TRUE(
            std::is_sorted(cache.stepFaceNeighbours[i].begin(), cache.stepFaceNeighbours[i].end()));
        for (int32_t n : cache.stepFaceNeighbours[i])
            EXPECT_NE(n, i + 1);
    }

    // Twelve straight edges of one segment each: nothing to fill up.
    EXPECT_EQ(edges->geometry->position.data.size(), 24u);
    // 12 segments of two indices make 24, already a multiple of three, so no filler index is added
    // here.
    EXPECT_EQ(edges->geometry->indices.data.size(), 24u);
    EXPECT_EQ(edges->geometry->drawMode, Geometry::kLines);
}

TEST_F(StepImport, CurvedEdgesAreSampledAndIndicesFilledToTriples)
{
    const std::string file = writeStep("cyl.stp", BRepPrimAPI_MakeCylinder(5.0, 8.0).Shape());
    TriangleData faces;
    TriangleData edges;
    ASSERT_TRUE(loadStepMeshData(file, faces, edges));
    EXPECT_FALSE(faces.isEdgeData);
    EXPECT_TRUE(edges.isEdgeData);
    // Two circles of 100 points each (99 segments) and the straight seam.
    ASSERT_EQ(edges.vertices.size(), 202u);
    // Points 0 and 99 are the two ends of the first circle. A closed curve stores its meeting
    // point twice, which is why 100 points give 99 segments.
    EXPECT_LT(glm::length(edges.vertices[0] - edges.vertices[99]), 1e-4f);
    EXPECT_EQ(edges.indices.size() % 3, 0u);
    // 2 x 99 + 1 segments = 398 indices, filled to 399 with the last one.
    ASSERT_EQ(edges.indices.size(), 399u);
    EXPECT_EQ(edges.indices[398], edges.indices[397]);
    // The wall and the two end discs.
    EXPECT_EQ(faces.faceRecords.size(), 3u);
    EXPECT_TRUE(edges.normals.empty() && edges.faceIds.empty());
}

TEST_F(StepImport, DeflectionFollowsTheLargestExtentStrictly)
{
    // The values at the limits matter most: 1000.0 still gets 0.1 and only 1000.5 gets 0.5, just
    // as 10.0 gets 0.01 and 11.0 gets 0.05. A size of zero falls into the finest step.
    const std::pair<double, double> cases[] = {{1000.5, 0.5}, {1000.0, 0.1}, {100.0, 0.05},
                                               {10.0, 0.01},  {0.0, 0.01},   {11.0, 0.05}};
    for (const auto& [size, deflection] : cases)
        EXPECT_EQ(stepLinearDeflection(size), deflection) << size;
}

TEST_F(StepImport, DamagedFilesChangeNothingAndSayWhy)
{
    const std::string good =
        writeStep("good.step", BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 1, 2, 3).Shape());
    const std::string bytes = Utility::FileHelper::readText(good);
    // Three depths of damage: a real file cut off halfway, a header that is opened and never
    // finished, and text that is no STEP at all.
    const std::string cases[] = {bytes.substr(0, bytes.size() / 2), "ISO-10303-21;\nHEADER;\n",
                                 "not a step file at all"};
    for (const std::string& damaged : cases) {
        const std::string file = write("damaged.step", damaged);
        TriangleData faces;
        // One vertex is put in beforehand as a marker. If it is still the only one after the
        // failed call, the outputs were neither cleared nor partly filled.
        faces.vertices.emplace_back(1.0f);
        TriangleData edges;
        EXPECT_FALSE(loadStepMeshData(file, faces, edges));
        EXPECT_EQ(faces.vertices.size(), 1u);
        EXPECT_TRUE(loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension).empty());
        EXPECT_FALSE(loader.lastError().empty());
    }
    // Checked after all three failures, so a failed load may neither leave a mesh behind nor widen
    // the content box.
    EXPECT_TRUE(loader.loadedMeshes.empty());
    EXPECT_TRUE(loader.contentBox.isEmpty());
}

// The face records serve face selection only: whatever their build throws,
// the model keeps its triangles, face ids and edges, and the reason is
// written out.
TEST_F(StepImport, FaceDataFailureKeepsTheMeshesWithoutRecords)
{
    // `reason` is both the text thrown by `fail` and the text looked for in the error output. One
    // case throws an OpenCASCADE exception and the other a standard one, so both kinds must be
    // caught.
    struct Case
    {
        const char* reason;
        std::function<void()> fail;
    };
    const Case cases[] = {
        {"no faces to describe", [] { throw Standard_DomainError("no faces to describe"); }},
        {"records out of reach", [] { throw std::runtime_error("records out of reach"); }},
    };
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 20, 30).Shape();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        int builds = 0;
        TriangleData faces;
        TriangleData edges;
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(meshStepShape(
            box, faces, edges,
            [&](const TopTools_IndexedMapOfShape& faceMap, const TopTools_IndexedMapOfShape&) {
                // Counting the calls rules out a pass in which the callback never ran and so
                // nothing was thrown.
                ++builds;
                EXPECT_EQ(faceMap.Extent(), 6);
                c.fail();
                // Not reached, since `fail` throws, but it gives the lambda the return type that
                // the callback needs.
                return StepFaceSelectionData{};
            }));
        // The capture has to end in every pass, because gtest allows only one capture of stderr at
        // a time.
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(builds, 1);
        EXPECT_NE(errors.find(std::string("STEP face data not built: ") + c.reason),
                  std::string::npos)
            << errors;
        EXPECT_FALSE(faces.vertices.empty());
        EXPECT_EQ(faces.faceIds.size(), faces.vertices.size());
        EXPECT_EQ(faces.normals.size(), faces.vertices.size());
        EXPECT_EQ(faces.indices.size() % 3, 0u);
        EXPECT_FALSE(faces.indices.empty());
        EXPECT_TRUE(faces.faceRecords.empty());
        EXPECT_TRUE(faces.faceNeighbours.empty());
        // Twelve edges of two points each: the edge lines are complete although the face data
        // failed.
        EXPECT_EQ(edges.vertices.size(), 24u);
    }
}

} // namespace
