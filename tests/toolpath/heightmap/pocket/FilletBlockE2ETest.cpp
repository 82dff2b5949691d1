// Rounded edges of a real STEP block, written by the geometry library and
// loaded through the loader under a moved work frame: the fillet fields of
// the face signatures, and the small-fillet step of the automatic rough
// face selection through the default services. The block (40 x 30 x 10)
// has its top edge at x 40 rounded by 0.3, its top edge at x 0 by 2.0 and
// its bottom edge at x 0 chamfered by 1.0; no two of them meet.

#include "tests/toolpath/heightmap/pocket/PocketRoughScene.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/Pocket3DAutoSelection.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/StepFaceSignatures.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "tests/support/StepKit.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using pockettest::PocketRoughScene;
using StepFaceSelection::StepFaceSignature;

// The edge of the box along y whose ends both lie at x, z.
TopoDS_Edge edgeAlongY(const TopoDS_Shape& shape, double x, double z)
{
    // The map holds an edge shared by two faces once, so an edge is not tested twice.
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    // Indexed maps of shapes count from 1, so the last index is Extent() itself.
    for (int e = 1; e <= edges.Extent(); ++e) {
        const TopoDS_Edge edge = TopoDS::Edge(edges(e));
        BRepAdaptor_Curve curve(edge);
        // Both ends are compared in x and z but not in y, which leaves only an edge running along
        // y. For x 40, z 10 the ends are (40, 0, 10) and (40, 30, 10); an edge along x at the same
        // height has one end at x 0 and fails.
        const gp_Pnt a = curve.Value(curve.FirstParameter());
        const gp_Pnt b = curve.Value(curve.LastParameter());
        if (std::abs(a.X() - x) < 1e-6 && std::abs(b.X() - x) < 1e-6 &&
            std::abs(a.Z() - z) < 1e-6 && std::abs(b.Z() - z) < 1e-6)
            return edge;
    }
    // A null edge tells that none matched.
    return TopoDS_Edge();
}

// Makes the two rounds in one operation and the chamfer in a second one on the result.
TopoDS_Shape filletedBlock()
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 40, 30, 10).Shape();
    BRepFilletAPI_MakeFillet rounds(box);
    rounds.Add(0.3, edgeAlongY(box, 40, 10));
    rounds.Add(2.0, edgeAlongY(box, 0, 10));
    const TopoDS_Shape rounded = rounds.Shape();
    BRepFilletAPI_MakeChamfer chamfer(rounded);
    // The chamfer builder takes edges of the shape it was given, so the edge is looked up again in
    // `rounded` and not in `box`. It is still there with its ends at x 0, z 0, because the 2.0
    // round above it reaches down only to z 8.
    chamfer.Add(1.0, edgeAlongY(rounded, 0, 0));
    return chamfer.Shape();
}

// Each test gets its own written and loaded block. SetUp uses fatal assertions, and a fatal
// failure there keeps the test body from running, so the tests use `faces` and `signatures`
// without checking them again.
class FilletBlock : public ::testing::Test, protected PocketRoughScene
{
protected:
    void SetUp() override
    {
        // Takes the stream printers off Open CASCADE's shared messenger, so the messages of
        // writing and reading STEP stay out of the test output. This holds for the whole process,
        // not only for this test.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        ASSERT_TRUE(folder.isValid());
        const std::string file = folder.filePath("rounded block.step").toStdString();
        ASSERT_TRUE(brenwick::test::stepkit::writeStep(filletedBlock(), file));
        LoadingManager loader;
        const std::vector<Mesh*> loaded =
            loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
        ASSERT_EQ(loaded.size(), 1u) << loader.lastError();
        Mesh* model = underFrame(loaded.front());
        // The face records belong to a child of the loaded mesh, so the root goes under the frame
        // while the tests ask the child.
        for (Mesh* child : model->children)
            if (child->kind == MeshType::StepModel)
                faces = child;
        ASSERT_NE(faces, nullptr);
        // The frame is moved before the signatures are made, so they are worked out with an offset
        // frame in place.
        moveFrame({12.0f, -7.0f, 4.0f});
        ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(faces));
        signatures = StepFaceSelection::collectStepFaceSignatures(faces);
        // faceWhere searches the records and signatureOf the signatures, by the same face ids, so
        // the two lists must match in number.
        ASSERT_EQ(signatures.size(), faces->stepFaceCache->stepFaceWorldRecords.size());
    }

    // The face id of the one record that passes `test`; -1 when none does.
    int32_t faceWhere(const std::function<bool(const StepFaceRecord&)>& test) const
    {
        // Stays -1 without a match, which the tests rule out by asking for an id above 0.
        int32_t found = -1;
        for (const StepFaceRecord& r : faces->stepFaceCache->stepFaceWorldRecords)
            if (test(r)) {
                // A second match fails the test but does not end the search; the later id is then
                // the one returned.
                EXPECT_EQ(found, -1) << "two faces match";
                found = r.faceIndex;
            }
        return found;
    }
    int32_t cylinderOfRadius(double radius) const
    {
        return faceWhere([radius](const StepFaceRecord& r) {
            return r.surfaceKind == StepSurfaceKind::Cylinder && std::abs(r.radius - radius) < 1e-6;
        });
    }
    int32_t chamferFace() const
    {
        // A chamfer of equal legs on an edge along y has an axis with x and z both about 0.707 in
        // size, so both pass 0.5. The flat sides of the box have one component of size 1 and the
        // others 0, so they fail. The sign is ignored.
        return faceWhere([](const StepFaceRecord& r) {
            return r.surfaceKind == StepSurfaceKind::Plane && std::abs(r.axis.x) > 0.5f &&
                   std::abs(r.axis.z) > 0.5f;
        });
    }
    const StepFaceSignature& signatureOf(int32_t faceId) const
    {
        // The result refers into `signatures` and is valid only while that vector is unchanged.
        const auto it =
            std::find_if(signatures.begin(), signatures.end(),
                         [faceId](const StepFaceSignature& s) { return s.faceId == faceId; });
        EXPECT_NE(it, signatures.end());
        return *it;
    }

    // The folder is deleted together with the fixture, so the STEP file lasts as long as the test
    // that wrote it.
    QTemporaryDir folder;
    Mesh* faces = nullptr;
    std::vector<StepFaceSignature> signatures;
};

class StepFaceFillets : public FilletBlock
{
};

TEST_F(StepFaceFillets, RoundedEdgesCarryTheirKindRadiusAndGroup)
{
    const int32_t small = cylinderOfRadius(0.3);
    const int32_t large = cylinderOfRadius(2.0);
    const int32_t chamfer = chamferFace();
    // Stops here if a face was not found, before its id is used for a lookup.
    ASSERT_GT(small, 0);
    ASSERT_GT(large, 0);
    ASSERT_GT(chamfer, 0);

    const struct
    {
        const char* what;
        int32_t face;
        double radius;
    } rounds[] = {{"0.3 fillet", small, 0.3}, {"2.0 fillet", large, 2.0}};
    for (const auto& c : rounds) {
        const StepFaceSignature& s = signatureOf(c.face);
        EXPECT_EQ(s.filletKind, StepFaceBlendRole::EdgeBlend) << c.what;
        EXPECT_TRUE(s.filletValid) << c.what;
        EXPECT_NEAR(s.filletRadius, c.radius, 1e-3) << c.what;
        EXPECT_GE(s.filletGroupId, 1) << c.what;
    }
    // The two rounds do not touch, so they must not share a group.
    EXPECT_NE(signatureOf(small).filletGroupId, signatureOf(large).filletGroupId);

    // A chamfer is no fillet of any radius.
    const StepFaceSignature& bevel = signatureOf(chamfer);
    EXPECT_FALSE(bevel.filletValid);
    EXPECT_EQ(bevel.filletRadius, 0.0);

    // Every other face is an ordinary face (its carrier group, if any, is
    // carried as it stands).
    for (const StepFaceSignature& s : signatures)
        if (s.faceId != small && s.faceId != large) {
            EXPECT_EQ(s.filletKind, 0) << "face " << s.faceId;
            EXPECT_FALSE(s.filletValid) << "face " << s.faceId;
        }
}

class SmallFilletRoughFaces : public FilletBlock
{
};

TEST_F(SmallFilletRoughFaces, TheSmallRoundLeavesTheAutomaticCurvedFaces)
{
    const int32_t small = cylinderOfRadius(0.3);
    const int32_t large = cylinderOfRadius(2.0);
    const std::string m = faces->uuid;
    const StepFaceSelectionMap curved = StepFaceSelection::collectPocket3DAutoFaceSelectionMap(
        std::vector<std::string>{m}, StepFaceSelection::CurvedFaces, true);
    // Both rounds are selected before any filtering. Which of them has the lower id depends on the
    // loaded model, hence min and max to give the ids in rising order.
    ASSERT_EQ(curved,
              (StepFaceSelectionMap{{m, {std::min(small, large), std::max(small, large)}}}));

    // An empty hole analysis brings in no hole faces, so the missing 0.3 round is the work of the
    // fillet step.
    const PocketRoughHoleAnalysisSnapshot none;
    EXPECT_EQ(PocketRoughBuilder::buildAdjustedAutomaticRoughFaceSelection(
                  curved, StepFaceSelection::CurvedFaces, none),
              (StepFaceSelectionMap{{m, {large}}}));
}

// The same three faces go in for each kind, whether they suit it or not, so the kind alone decides
// if the 0.3 round is dropped. The 2.0 round and the chamfer stay in each case.
TEST_F(SmallFilletRoughFaces, OnlyTheCurvedAndSlopedKindsAreFiltered)
{
    const int32_t small = cylinderOfRadius(0.3);
    const int32_t large = cylinderOfRadius(2.0);
    const int32_t chamfer = chamferFace();
    const std::string m = faces->uuid;
    std::vector<int> all{small, large, chamfer};
    std::sort(all.begin(), all.end());
    std::vector<int> withoutSmall = all;
    // Erasing one element keeps the others in rising order, as the expected map needs.
    withoutSmall.erase(std::find(withoutSmall.begin(), withoutSmall.end(), small));

    const PocketRoughHoleAnalysisSnapshot none;
    const struct
    {
        StepFaceSelection::Pocket3DAutoFaceSelectionKind kind;
        std::vector<int> kept;
    } cases[] = {
        {StepFaceSelection::CurvedFaces, withoutSmall},
        {StepFaceSelection::SlopedPlanes, withoutSmall},
        {StepFaceSelection::HorizontalPlanes, all},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            PocketRoughBuilder::buildAdjustedAutomaticRoughFaceSelection({{m, all}}, c.kind, none),
            (StepFaceSelectionMap{{m, c.kept}}))
            << "kind " << c.kind;

    // The saved selection is the user's own: no fillet leaves it.
    EXPECT_EQ(PocketRoughBuilder::buildAdjustedSavedRoughFaceSelection({{m, all}}, none),
              (StepFaceSelectionMap{{m, all}}));
}

} // namespace
