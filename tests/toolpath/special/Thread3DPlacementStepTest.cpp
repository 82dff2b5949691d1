// 3D threads on walls picked on a real STEP plate, written by the geometry
// library and loaded through the loader under the work frame: the sides
// the face records give (through and blind holes inside, a boss outside),
// a leaning bore left to the ray, a plane in the selection, and the user's
// face selection back after every way out.

#include "geometry/MathConstants.h"
#include "tests/support/EngineScene.h"
#include "tests/support/StepKit.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/special/Thread3DGenerator.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <gp_Trsf.hxx>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using Ids = std::vector<int32_t>;

class Thread3DPlacementOnStep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace brenwick::test::stepkit;
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        view.mainScene = &world.scene;
        SceneView::install(&view);
        ASSERT_TRUE(folder.isValid());
        // 60 x 40 x 10, top at z 0: a through bore r 5 at (12, 20), a blind
        // bore r 4 and 6 deep at (30, 20), a boss r 4 and 5 high at
        // (48, 20), and a through bore r 3 at (12, 34) leaning 2 degrees.
        TopoDS_Shape plate = boxWithBores(60, 40, 10, {{12, 20, 5, 0}, {30, 20, 4, 6}});
        plate =
            BRepAlgoAPI_Fuse(
                plate, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(48, 20, 10), gp::DZ()), 4, 5).Shape())
                .Shape();
        const double lean = 2.0 * Math::kPi / 180.0;
        plate = cut(
            plate, BRepPrimAPI_MakeCylinder(
                       gp_Ax2(gp_Pnt(12, 34, -1), gp_Dir(std::sin(lean), 0, std::cos(lean))), 3, 12)
                       .Shape());
        gp_Trsf down;
        down.SetTranslation(gp_Vec(0, 0, -10));
        plate = BRepBuilderAPI_Transform(plate, down, true).Shape();
        const std::string file = folder.filePath("plate.step").toStdString();
        ASSERT_TRUE(writeStep(plate, file));
        LoadingManager loader;
        const std::vector<Mesh*> loaded =
            loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
        ASSERT_EQ(loaded.size(), 1u) << loader.lastError();
        ASSERT_NE(world.scene.addToCoordinate(loaded.front()), nullptr);
        for (Mesh* child : loaded.front()->children)
            if (child->kind == MeshType::StepModel)
                model = child;
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(model));
    }
    void TearDown() override { SceneView::install(nullptr); }

    // The faces of one kind and radius whose records match `keep`.
    Ids facesOf(int32_t kind, double radius,
                const std::function<bool(const StepFaceRecord&)>& keep) const
    {
        Ids ids;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == kind && std::abs(r.radius - radius) < 1e-3 && keep(r))
                ids.push_back(r.faceIndex);
        return ids;
    }
    Ids throughBore() const
    {
        return facesOf(1, 5.0, [](const StepFaceRecord&) { return true; });
    }
    Ids blindBore() const
    {
        return facesOf(1, 4.0, [](const StepFaceRecord& r) { return r.isInternal; });
    }
    Ids boss() const
    {
        return facesOf(1, 4.0, [](const StepFaceRecord& r) { return !r.isInternal; });
    }
    Ids leaningBore() const
    {
        return facesOf(1, 3.0, [](const StepFaceRecord&) { return true; });
    }
    // The plate's top: the plane face of normal +z at height 0.
    Ids top() const
    {
        Ids ids;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == 0 && std::abs(r.axis.z) > 0.99f && std::abs(r.zMax) < 1e-3 &&
                std::abs(r.zMin) < 1e-3)
                ids.push_back(r.faceIndex);
        return ids;
    }
    void select(const Ids& faces)
    {
        model->selectedFaces = faces;
        model->pickedFace = faces.empty() ? -1 : faces.back();
    }

    static Thread3DPara m6Record()
    {
        Thread3DPara para;
        para.toolRadius = 2.0f;
        para.threadSpecification = 6.0;
        para.drillDiameter = 5.0;
        para.pitch = 1.0;
        para.startZ = 15.0f;
        para.safeZ = 15.0f;
        return para;
    }

    brenwick::test::EngineScene world;
    SceneView view;
    QTemporaryDir folder;
    Mesh* model = nullptr;
};

// The first vertex at start Z (where the tool comes down) and the widest
// cutting vertex from (cx, cy).
glm::dvec2 firstApproach(const std::vector<PathVertex>& vertices)
{
    for (const PathVertex& v : vertices)
        if (v.z == 15.0)
            return {v.x, v.y};
    return {NAN, NAN};
}

double widestCut(const std::vector<PathVertex>& vertices, glm::dvec2 centre)
{
    double widest = 0.0;
    for (const PathVertex& v : vertices)
        if (v.z < 15.0 && v.moveKind == PathVertex::kCut)
            widest = std::max(widest, std::hypot(v.x - centre.x, v.y - centre.y));
    return widest;
}

TEST_F(Thread3DPlacementOnStep, WallsOfAPlateAreThreadedOnTheirSide)
{
    const double lean = std::tan(2.0 * Math::kPi / 180.0);
    struct Case
    {
        const char* name;
        Ids faces;
        glm::dvec2 centre;
        bool outer;
        float startDepth, endDepth;
        double centreTolerance;
    };
    const std::vector<Case> cases = {
        {"through bore: inside", throughBore(), {12, 20}, false, 0.0f, 10.0f, 1e-3},
        {"blind bore: inside", blindBore(), {30, 20}, false, 0.0f, 6.0f, 1e-3},
        {"boss: outside", boss(), {48, 20}, true, -5.0f, 0.0f, 1e-3},
        // Its records lean beyond a degree, so the ray (missing through the
        // bore) puts it inside; centred where the axis crosses mid height.
        {"bore leaning 2 degrees: inside by the ray",
         leaningBore(),
         {12 + 6 * lean, 34},
         false,
         0.0f,
         10.0f,
         0.05},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.faces.empty()) << c.name;
        select(c.faces);
        Thread3DGenerator generator(&world.scene);
        Thread3DPara para = m6Record();
        ASSERT_EQ(generator.CreateThreadMesh_Auto({model}, para, false), 0) << c.name;
        EXPECT_NEAR(para.startDepth, c.startDepth, 1e-3) << c.name;
        EXPECT_NEAR(para.endDepth, c.endDepth, 1e-3) << c.name;
        ASSERT_TRUE(generator.getPathHelper()) << c.name;
        const std::vector<PathVertex>& vertices = generator.getPathHelper()->vertices;
        const glm::dvec2 down = firstApproach(vertices);
        // Inside: down at the centre, the helix at D/2 - r = 1. Outside:
        // down at the boss's radius plus the tool's, 6.
        const double reach = c.outer ? 6.0 : 1.0;
        EXPECT_NEAR(down.x, c.centre.x + (c.outer ? reach : 0.0), c.centreTolerance) << c.name;
        EXPECT_NEAR(down.y, c.centre.y, c.centreTolerance) << c.name;
        EXPECT_NEAR(widestCut(vertices, c.centre), reach, c.centreTolerance) << c.name;
        EXPECT_EQ(model->selectedFaces, c.faces) << c.name;
    }
}

TEST_F(Thread3DPlacementOnStep, APlaneBesideABoreIsLeftOutWithMinus13)
{
    const Ids plane = top();
    ASSERT_EQ(plane.size(), 1u);
    Ids both = throughBore();
    both.push_back(plane.front());
    select(both);
    Thread3DGenerator generator(&world.scene);
    Thread3DPara para = m6Record();
    EXPECT_EQ(generator.CreateThreadMesh_Auto({model}, para, false), -13);
    ASSERT_TRUE(generator.getPathHelper());
    const glm::dvec2 down = firstApproach(generator.getPathHelper()->vertices);
    EXPECT_NEAR(down.x, 12.0, 1e-3);
    EXPECT_NEAR(down.y, 20.0, 1e-3);
    EXPECT_EQ(generator.getGcodeMeshesUuidMap().size(), 1u);
}

TEST_F(Thread3DPlacementOnStep, TheFaceSelectionComesBackOnEveryWayOut)
{
    // Two 8 mm walls, a blind bore and a boss, that an M9 thread fits.
    Ids user = blindBore();
    const Ids wall = boss();
    user.insert(user.end(), wall.begin(), wall.end());
    const int32_t picked = top().front();
    brenwick::test::EngineScene empty;

    struct Case
    {
        const char* name;
        Scene* scene;
        std::function<void(Thread3DPara&)> edit;
        int code; // 1: throws
    };
    const std::vector<Case> cases = {
        {"threaded", &world.scene, [](Thread3DPara&) {}, 0},
        {"no model in the scene", &empty.scene, [](Thread3DPara&) {}, -10},
        {"no room for the thread", &world.scene, [](Thread3DPara& p) { p.offsetXY = 3.0; }, -14},
        {"a pitch too small", &world.scene, [](Thread3DPara& p) { p.pitch = 1e-9; }, 1},
    };
    for (const Case& c : cases) {
        model->selectedFaces = user;
        model->pickedFace = picked;
        Thread3DGenerator generator(c.scene);
        generator.setSelectedMeshes({model});
        Thread3DPara para = m6Record();
        para.threadSpecification = 9.0;
        para.pitch = 1.25;
        c.edit(para);
        if (c.code == 1)
            EXPECT_THROW(generator.CreateThreadMesh(para), std::invalid_argument) << c.name;
        else
            EXPECT_EQ(generator.CreateThreadMesh(para), c.code) << c.name;
        EXPECT_EQ(model->selectedFaces, user) << c.name;
        EXPECT_EQ(model->pickedFace, picked) << c.name;
    }
}

} // namespace
