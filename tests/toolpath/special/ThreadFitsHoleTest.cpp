// A thread that does not fit the hole or boss it is to be milled in is
// refused before anything is made, with a sentence that names the fitting
// thread; one that fits is cut at its own nominal diameter. On drawn 2D
// circles and on the walls of a STEP block written through OpenCASCADE.

#include "tests/support/EngineScene.h"
#include "tests/support/StepScene.h"
#include "tests/toolpath/special/SpecialScene.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/special/Screw2DGenerator.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/ThreadFit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using SpecialPaths::ThreadHoleKind;

struct Thread
{
    double nominal;
    double pitch;
};

constexpr Thread kM4{4.0, 0.7};
constexpr Thread kM8{8.0, 1.25};

// The widest cutting vertex from (cx, cy) below the start Z of 15, among
// those within 10 mm of it (the hole's own).
double widestCut(const std::vector<PathVertex>& vertices, double cx, double cy)
{
    double widest = 0.0;
    for (const PathVertex& v : vertices) {
        const double off = std::hypot(v.x - cx, v.y - cy);
        if (v.z < 15.0 && v.moveKind == PathVertex::kCut && off < 10.0)
            widest = std::max(widest, off);
    }
    return widest;
}

TEST(ThreadFitsHole, TheRuleOverHolesBossesAndTheirKinds)
{
    struct Case
    {
        const char* name;
        double diameter;
        Thread thread;
        bool inner;
        ThreadHoleKind kind;
        bool fits;
        const char* suggestion; // in the refusal, when one fits
    };
    const Case cases[] = {
        {"M4 in a drawn 8 mm hole, which no coarse thread is cut in", 8.0, kM4, true,
         ThreadHoleKind::DrawnCircle, false, ""},
        {"M4 in a drawn 6.8 mm hole", 6.8, kM4, true, ThreadHoleKind::DrawnCircle, false,
         "M8 x 1.25"},
        {"M8 in a drawn 8 mm circle, its major diameter, cuts air", 8.0, kM8, true,
         ThreadHoleKind::DrawnCircle, false, ""},
        {"M5 in a drawn 5.07 mm hole cuts air", 5.07, Thread{5.0, 0.8}, true,
         ThreadHoleKind::DrawnCircle, false, "M6 x 1"},
        {"M6 in a drawn 5.92 mm hole, a hair under its major", 5.92, Thread{6.0, 1.0}, true,
         ThreadHoleKind::DrawnCircle, false, "M7 x 1"},
        {"M6 in a drawn hole at its minor diameter", 6.0 - 1.0825, Thread{6.0, 1.0}, true,
         ThreadHoleKind::DrawnCircle, true, ""},
        {"M8 in a drawn 6.8 mm tap hole", 6.8, kM8, true, ThreadHoleKind::DrawnCircle, true, ""},
        {"M4 in a 6.8 mm model hole", 6.8, kM4, true, ThreadHoleKind::ModelWall, false,
         "M8 x 1.25"},
        {"M8 in a 6.8 mm model hole", 6.8, kM8, true, ThreadHoleKind::ModelWall, true, ""},
        {"M8 in an 8 mm model hole cuts air", 8.0, kM8, true, ThreadHoleKind::ModelWall, false, ""},
        {"M8 in a 5 mm model hole ploughs the core", 5.0, kM8, true, ThreadHoleKind::ModelWall,
         false, "M6 x 1"},
        {"M4 in a 10 mm model hole", 10.0, kM4, true, ThreadHoleKind::ModelWall, false,
         "M12 x 1.75"},
        {"M8 on an 8 mm boss", 8.0, kM8, false, ThreadHoleKind::ModelWall, true, ""},
        {"M8 on a 12 mm boss", 12.0, kM8, false, ThreadHoleKind::ModelWall, false, "M12 x 1.75"},
        {"M8 on a 6 mm boss cuts air", 6.0, kM8, false, ThreadHoleKind::DrawnCircle, false,
         "M6 x 1"},
    };
    for (const Case& c : cases) {
        const std::string problem = SpecialPaths::threadFitProblem(
            c.diameter, c.thread.nominal, c.thread.pitch, 0.0, c.inner, c.kind);
        EXPECT_EQ(problem.empty(), c.fits) << c.name << ": " << problem;
        const std::string named = std::string("fits a thread ") + c.suggestion + ".";
        if (*c.suggestion != '\0')
            EXPECT_NE(problem.find(named), std::string::npos) << c.name << ": " << problem;
        else
            EXPECT_EQ(problem.find("fits a thread"), std::string::npos)
                << c.name << ": " << problem;
    }
}

class ThreadFitsHole2D : public ::testing::Test
{
protected:
    // No run here replaces an earlier preview, so the scene frees them all.
    static Screw2DPara record(Thread thread, bool inside)
    {
        Screw2DPara p;
        p.threadSpecification = thread.nominal;
        p.pitch = thread.pitch;
        p.drillDiameter = thread.nominal - thread.pitch;
        p.toolRadius = 0.79f;
        p.startDepth = 0.0f;
        p.endDepth = 5.0f;
        p.safeZ = 15.0f;
        p.startZ = 15.0f;
        p.feedRate = 650.0f;
        p.plungeFeedRate = 216.0f;
        p.layerCount = 1;
        p.inside = inside;
        return p;
    }

    int run(const std::vector<Mesh*>& meshes, Screw2DPara param)
    {
        generator.setSelectedMeshes(meshes);
        generator.SetContourFParamList(param);
        return generator.CreateThreadMesh(param);
    }

    Mesh* circle(double cx, double cy, double r)
    {
        Mesh* mesh = specialtest::circleOutline(cx, cy, r, 120);
        world.scene.add(mesh);
        return mesh;
    }

    brenwick::test::EngineScene world;
    Screw2DGenerator generator{&world.scene};
};

TEST_F(ThreadFitsHole2D, AThreadTooSmallForTheHoleIsRefusedAndTheOldToolpathStays)
{
    // The plate's two 6.8 mm tap holes, threaded M8 first.
    Mesh* a = circle(20, 20, 3.4);
    Mesh* b = circle(60, 20, 3.4);
    ASSERT_EQ(run({a, b}, record(kM8, true)), 0);
    ASSERT_TRUE(generator.getPathHelper());
    EXPECT_NEAR(widestCut(generator.getPathHelper()->vertices, 20, 20), 4.0 - 0.79, 1e-3);
    const auto before = generator.getGcodeMeshesUuidMap();
    ASSERT_EQ(before.size(), 1u);

    // The default M4 of a new operation would plough their cores.
    try {
        run({a, b}, record(kM4, true));
        FAIL() << "an M4 thread in an 8 mm hole was generated";
    } catch (const std::invalid_argument& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("M4 x 0.7 does not fit the hole of diameter 6.80 at (20.00, 20.00)"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("M8 x 1.25"), std::string::npos) << text;
    }
    EXPECT_EQ(generator.getGcodeMeshesUuidMap(), before);
    for (const std::string& id : before.at(0))
        EXPECT_NE(world.scene.getMeshById(id), nullptr);
}

// A drawn hole at or past the thread's major diameter is a wall the mill's
// edge, which stops at that diameter, never reaches: refused, the hole
// named by its size and centre; one at the minor diameter (the tap drill's
// hole) is threaded to the major. Over the coarse sizes a thread mill of
// 1.58 mm cuts, on a 120-gon outline.
TEST_F(ThreadFitsHole2D, AHoleAtOrPastTheMajorDiameterIsRefusedNamedOneAtTheMinorThreaded)
{
    struct Hole
    {
        const char* name;
        double offset; // from the major diameter; NaN: the minor diameter
        const char* said;
    };
    const Hole holes[] = {{"0.01 mm wider than the major", 0.01, "wider than"},
                          {"at the major", 0.0, "as wide as"},
                          {"0.01 mm under the major", -0.01, "nearly as wide as"},
                          {"at the minor", std::nan(""), nullptr}};
    int k = 0;
    for (const Thread t :
         {Thread{3.0, 0.5}, Thread{5.0, 0.8}, Thread{6.0, 1.0}, kM8, Thread{12.0, 1.75}}) {
        for (const Hole& h : holes) {
            const double minor = SpecialPaths::threadMinorDiameter(t.nominal, t.pitch);
            const double d = std::isnan(h.offset) ? minor : t.nominal + h.offset;
            const double cx = 20.0 * ++k, cy = 5.0;
            const std::string what = "M" + std::to_string(t.nominal) + " in a hole " + h.name;
            Screw2DPara p = record(t, true);
            p.drillDiameter = minor;
            if (h.said == nullptr) {
                ASSERT_EQ(run({circle(cx, cy, 0.5 * d)}, p), 0) << what;
                EXPECT_NEAR(widestCut(generator.getPathHelper()->vertices, cx, cy),
                            0.5 * t.nominal - 0.79, 1e-3)
                    << what;
                continue;
            }
            try {
                run({circle(cx, cy, 0.5 * d)}, p);
                ADD_FAILURE() << what << ": threaded";
            } catch (const SpecialPaths::ThreadMisfit& refused) {
                const std::string text = refused.what();
                std::ostringstream named;
                named.imbue(std::locale::classic());
                named << std::fixed << std::setprecision(2) << "the hole of diameter " << d
                      << " at (" << cx << ", " << cy << ")";
                for (const std::string& part : {named.str(), std::string("the hole is ") + h.said +
                                                                 " the thread's major diameter"})
                    EXPECT_NE(text.find(part), std::string::npos) << what << ": " << text;
                // What it proposes fits the hole.
                if (refused.nominal > 0.0) {
                    EXPECT_EQ(SpecialPaths::threadFitProblem(d, refused.nominal, refused.pitch,
                                                             refused.drillDiameter, true,
                                                             ThreadHoleKind::DrawnCircle),
                              "")
                        << what;
                }
            }
        }
    }
}

TEST_F(ThreadFitsHole2D, ABossIsCheckedAsABolt)
{
    Mesh* boss = circle(0, 0, 6);
    EXPECT_THROW(run({boss}, record(kM8, false)), std::invalid_argument);
    Mesh* bolt = circle(30, 0, 4);
    EXPECT_EQ(run({bolt}, record(kM8, false)), 0);
}

class ThreadFitsHoleStep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace brenwick::test::stepkit;
        view.mainScene = &world.scene;
        SceneView::install(&view);
        ASSERT_TRUE(folder.isValid());
        // The block, 80 x 60 x 25 with its top at z 0: a blind
        // 6.8 mm hole 18 deep at (20, 30) and a 10 mm through hole at
        // (55, 30).
        std::string error;
        model = loadIntoScene(world.scene,
                              boxWithBores(80, 60, 25, {{20, 30, 3.4, 18}, {55, 30, 5, 0}}), 25,
                              folder.filePath("block.step").toStdString(), error);
        ASSERT_NE(model, nullptr) << error;
    }
    void TearDown() override { SceneView::install(nullptr); }

    std::vector<int32_t> wallOf(double radius) const
    {
        std::vector<int32_t> ids;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == 1 && std::abs(r.radius - radius) < 1e-3)
                ids.push_back(r.faceIndex);
        return ids;
    }

    // The hole's wall of `radius` picked as a user chooses it: the
    // generator's selection.
    std::vector<int32_t> pickWall(double radius, Thread3DGenerator& generator)
    {
        const std::vector<int32_t> wall = wallOf(radius);
        EXPECT_FALSE(wall.empty());
        if (!wall.empty()) {
            model->selectedFaces = wall;
            model->pickedFace = wall.back();
        }
        generator.setSelectedMeshes({model});
        return wall;
    }

    static Thread3DPara record(Thread thread)
    {
        Thread3DPara para;
        para.toolRadius = 0.79f;
        para.threadSpecification = thread.nominal;
        para.pitch = thread.pitch;
        para.drillDiameter = thread.nominal - thread.pitch;
        para.startZ = 15.0f;
        para.safeZ = 15.0f;
        para.feedRate = 650.0f;
        para.plungeFeedRate = 216.0f;
        para.layerCount = 1;
        // A mill that reaches the 18 mm deep hole's bottom from its holder.
        para.tool.setStickoutLength(30.0);
        return para;
    }

    brenwick::test::EngineScene world;
    SceneView view;
    QTemporaryDir folder;
    Mesh* model = nullptr;
};

TEST_F(ThreadFitsHoleStep, TheBlindTapHoleTakesM8AndRefusesM4)
{
    Thread3DGenerator generator(&world.scene);
    const std::vector<int32_t> wall = pickWall(3.4, generator);
    ASSERT_FALSE(wall.empty());

    Thread3DPara m4 = record(kM4);
    EXPECT_THROW(generator.CreateThreadMesh(m4), std::invalid_argument);
    EXPECT_TRUE(generator.getGcodeMeshesUuidMap().empty());
    EXPECT_EQ(model->selectedFaces, wall);

    Thread3DPara m8 = record(kM8);
    ASSERT_EQ(generator.CreateThreadMesh(m8), 0);
    ASSERT_TRUE(generator.getPathHelper());
    EXPECT_NEAR(widestCut(generator.getPathHelper()->vertices, 20, 30), 4.0 - 0.79, 0.02);
    EXPECT_EQ(model->selectedFaces, wall);
}

TEST_F(ThreadFitsHoleStep, TheTenMillimetreHoleRefusesM8)
{
    const std::vector<int32_t> wall = wallOf(5.0);
    ASSERT_FALSE(wall.empty());
    model->selectedFaces = wall;
    model->pickedFace = wall.back();
    Thread3DGenerator generator(&world.scene);
    generator.setSelectedMeshes({model});
    Thread3DPara m8 = record(kM8);
    try {
        generator.CreateThreadMesh(m8);
        FAIL() << "an M8 thread in a 10 mm hole was generated";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("M12 x 1.75"), std::string::npos) << error.what();
    }
}

// The thread mill reaches down its hole only as far as it stands out of
// its holder: the library's M8 mill (14.5 mm out) in the 18 mm deep tap
// hole would bring its holder onto the block's top and is refused; one
// that stands 20 mm out threads the hole.
TEST_F(ThreadFitsHoleStep, TheHolderStaysAboveThePart)
{
    Thread3DGenerator generator(&world.scene);
    ASSERT_FALSE(pickWall(3.4, generator).empty());
    Thread3DPara shortMill = record(kM8);
    shortMill.tool.setStickoutLength(14.5);
    try {
        generator.CreateThreadMesh(shortMill);
        FAIL() << "the holder was brought into the part";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("stands only 14.50 mm out of its holder"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(generator.getGcodeMeshesUuidMap().empty());
    Thread3DPara longMill = record(kM8);
    longMill.tool.setStickoutLength(20.0);
    EXPECT_EQ(generator.CreateThreadMesh(longMill), 0);
}

} // namespace
