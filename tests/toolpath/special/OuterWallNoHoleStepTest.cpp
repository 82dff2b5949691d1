// An outer round wall (a disc's rim, a boss, a turned outline) is no hole:
// the guided 3D scheme offers its thread and drill pages only for parts
// with a hole to pick from above, and a 3D thread picked on a flange's rim
// or on the whole flange is refused as the part's outside, never offered a
// thread, while its tapped holes get theirs. Over generated parts at
// seeded sizes.

#include "tests/support/EngineScene.h"
#include "tests/support/StepScene.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/TopViewSelectableHoles.h"
#include "scene/Mesh.h"
#include "scene/SceneView.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/ThreadFit.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeCone.hxx>

#include <QTemporaryDir>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brenwick::test::stepkit::cut;

TopoDS_Shape cylinder(double x, double y, double z, double radius, double height)
{
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, z), gp::DZ()), radius, height).Shape();
}

// Through holes of `radius` at the points, cut from z -1 to `top` + 1.
TopoDS_Shape withHoles(TopoDS_Shape shape, const std::vector<gp_Pnt2d>& at, double radius,
                       double top)
{
    // Each tool reaches 1 beyond the bottom and the top, so that no end face of the tool coincides
    // with a face of the part, which is a delicate case for boolean cuts.
    for (const gp_Pnt2d& p : at)
        shape = cut(shape, cylinder(p.X(), p.Y(), -1.0, radius, top + 2.0));
    return shape;
}

// One part with its expected answer: hasHole is what the check for selectable holes must return
// for it.
struct RoundPart
{
    std::string label;
    TopoDS_Shape shape;
    double height = 0.0; // its top, lowered to z 0
    bool hasHole = false;
};

std::vector<RoundPart> roundParts(unsigned seed)
{
    // The seed fixes the sequence of random numbers, and each size takes the next one. Adding or
    // moving a draw changes all sizes drawn after it.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double r = 20.0 + 30.0 * unit(random); // disc radius
    const double t = 5.0 + 10.0 * unit(random);  // its thickness
    // Stays below 3 + 0.3 r, which keeps it clear of the four holes: those reach in to 0.6 r - 0.1
    // r = 0.5 r. At the smallest r of 20 that is 9 against 10.
    const double bore = 3.0 + 0.3 * r * unit(random);
    const double boss = 4.0 + 10.0 * unit(random);
    const double bossHeight = 3.0 + 8.0 * unit(random);
    // The block reaches r + 5 from the centre, at least 25, so a boss of radius up to 14 stands
    // well inside its top.
    const double side = 2.0 * r + 10.0;
    const TopoDS_Shape disc = cylinder(0.0, 0.0, 0.0, r, t);
    const TopoDS_Shape block =
        BRepPrimAPI_MakeBox(gp_Pnt(-side / 2, -side / 2, 0.0), side, side, t).Shape();
    const TopoDS_Shape bossed =
        BRepAlgoAPI_Fuse(block, cylinder(0.0, 0.0, t, boss, bossHeight)).Shape();
    const TopoDS_Shape turned =
        BRepAlgoAPI_Fuse(disc, cylinder(0.0, 0.0, t, boss, bossHeight)).Shape();
    const double hole = 0.6 * r;
    const std::vector<gp_Pnt2d> four{{hole, 0.0}, {-hole, 0.0}, {0.0, hole}, {0.0, -hole}};
    BRepFilletAPI_MakeChamfer chamfer(disc);
    BRepFilletAPI_MakeFillet fillet(disc);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(disc, TopAbs_EDGE, edges);
    // The map counts from 1 and lists each edge once, though neighbouring faces share it; a plain
    // walk over the faces would meet shared edges twice.
    for (int k = 1; k <= edges.Extent(); ++k) {
        chamfer.Add(1.0, TopoDS::Edge(edges(k)));
        fillet.Add(1.0, TopoDS::Edge(edges(k)));
    }
    TopoDS_Shape stepped = cylinder(0.0, 0.0, 0.0, r, t);
    // Three cylinders of height t stacked with radii r, 0.7 r and 0.4 r, so the top is at 3 t. The
    // steps add outer walls only.
    stepped = BRepAlgoAPI_Fuse(stepped, cylinder(0.0, 0.0, t, 0.7 * r, t)).Shape();
    stepped = BRepAlgoAPI_Fuse(stepped, cylinder(0.0, 0.0, 2 * t, 0.4 * r, t)).Shape();
    // The axis runs along X at height r, so the bar rests on z 0 and its top is at 2 r, the height
    // given in the list.
    const TopoDS_Shape lying =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, r), gp::DX()), r, 3 * r).Shape();
    // Cuts a recess 1 deep that leaves a rim 3 wide. Its wall faces inward like that of a hole,
    // but the recess is the coin's field, so the plain coin is listed without a hole.
    const TopoDS_Shape coin = cut(disc, cylinder(0.0, 0.0, t - 1.0, r - 3.0, 2.0));
    // The height is what the part is lowered by, so the disc on the table, with 0, keeps its
    // bottom at z 0 and rises above it. The blind tap hole starts at t - 6 and opens upward, which
    // is enough to count as a hole. The hole beside the boss is cut to t only, since no boss
    // stands above it.
    return {
        {"a disc", disc, t, false},
        {"a disc with a chamfered rim", chamfer.Shape(), t, false},
        {"a disc with a rounded rim", fillet.Shape(), t, false},
        {"a stepped turned part standing", stepped, 3 * t, false},
        {"a bar lying along X", lying, 2 * r, false},
        {"a disc as NURBS", brenwick::test::stepkit::nurbsCopy(disc), t, false},
        {"a disc on the table", disc, 0.0, false},
        {"a coin with a raised rim", coin, t, false},
        {"a block with a round boss", bossed, t + bossHeight, false},
        {"a disc with a boss on it", turned, t + bossHeight, false},
        {"a disc with a bore", withHoles(disc, {{0.0, 0.0}}, bore, t), t, true},
        {"a disc with a blind tap hole", cut(disc, cylinder(0.0, 0.0, t - 6.0, 2.1, 7.0)), t, true},
        {"a coin with a hole through its field", withHoles(coin, {{0.0, 0.0}}, 2.0, t), t, true},
        {"a flange with four holes round its bore",
         withHoles(withHoles(disc, {{0.0, 0.0}}, bore, t), four, 0.1 * r, t), t, true},
        {"a block with a boss and a hole beside it",
         withHoles(bossed, {{side / 2 - 4.0, side / 2 - 4.0}}, 2.0, t), t + bossHeight, true},
    };
}

// A flange: a disc of radius `r` and thickness `t` with a bore and its
// 1.5 chamfer, four counterbored Ø6.6 / Ø11 holes and two blind tapped
// holes of Ø4.2 x 10 (its top at z `t`).
struct Flange
{
    double r = 40.0;
    double t = 12.0;
    double bore = 15.0;
};

Flange seededFlange(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Flange f;
    // The ranges keep every feature apart. The thickness is at least 11, so the tapped holes, 10
    // deep, keep a floor of at least 1 and stay blind.
    f.r = 34.0 + 12.0 * unit(random);
    f.t = 11.0 + 4.0 * unit(random);
    f.bore = 10.0 + 6.0 * unit(random);
    return f;
}

TopoDS_Shape flangeShape(const Flange& f)
{
    TopoDS_Shape shape = withHoles(cylinder(0.0, 0.0, 0.0, f.r, f.t), {{0.0, 0.0}}, f.bore, f.t);
    // The cone widens by 2.5 over a height of 2.5, so it is a 45 degree chamfer. It starts 1.5
    // below the top, meets the top face at radius bore + 1.5 and ends 1 above it.
    shape = cut(shape, BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, f.t - 1.5), gp::DZ()), f.bore,
                                            f.bore + 2.5, 2.5)
                           .Shape());
    // Just outside the middle between bore and rim; with the default sizes 0.5 * (15 + 40) + 1 =
    // 28.5. In the tightest case, r 34 and bore 16, it is 26: the counterbores of radius 5.5 then
    // reach from 20.5 to 31.5, clear of the chamfer at 17.5 and of the rim.
    const double ring = 0.5 * (f.bore + f.r) + 1.0;
    const std::vector<gp_Pnt2d> four{{ring, 0.0}, {-ring, 0.0}, {0.0, ring}, {0.0, -ring}};
    shape = withHoles(shape, four, 3.3, f.t);
    for (const gp_Pnt2d& p : four)
        shape = cut(shape, cylinder(p.X(), p.Y(), f.t - 6.0, 5.5, 7.0));
    // Equal x and y of ring / sqrt(2) put the tapped holes on the same circle, halfway between two
    // counterbored holes: 28.5 gives about 20.15 each way.
    const double tap = ring / std::sqrt(2.0);
    for (const gp_Pnt2d& p : std::vector<gp_Pnt2d>{{tap, tap}, {-tap, -tap}})
        shape = cut(shape, cylinder(p.X(), p.Y(), f.t - 10.0, 2.1, 11.0));
    return shape;
}

// Provides a scene, the view through which it can be reached globally, and a temporary folder for
// the STEP files, which is removed with the fixture.
class OuterWallNoHole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The view is given its scene before it is installed, so nobody can find it without one.
        view.mainScene = &world.scene;
        SceneView::install(&view);
        ASSERT_TRUE(folder.isValid());
    }
    // The installed pointer refers to a member of this fixture, so it is cleared before that
    // member is destroyed.
    void TearDown() override { SceneView::install(nullptr); }

    // The record of an M5 x 0.8 thread mill (or another size), its pilot
    // hole its tap drill.
    static Thread3DPara threadRecord(double nominal = 5.0, double pitch = 0.8)
    {
        Thread3DPara para;
        para.toolRadius = 1.5f;
        para.threadSpecification = nominal;
        // The tap drill is nominal minus pitch: 5 - 0.8 = 4.2 for the default, exactly the
        // flange's tapped holes. An M8 x 1.25 gives 6.75 and an M64 x 6 gives 58.
        para.drillDiameter = nominal - pitch;
        para.pitch = pitch;
        para.startZ = 15.0f;
        para.safeZ = 15.0f;
        return para;
    }

    // The round faces of the model of radius `radius`, inside or outside.
    static std::vector<int32_t> roundFaces(Mesh* model, double radius, bool inside)
    {
        std::vector<int32_t> ids;
        // Radius and side are both compared, since a rim and a bore differ in nothing but the side
        // when their radii agree. The radius may be off by just under 1e-3, which absorbs rounding
        // from the trip through the STEP file.
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == 1 && std::abs(r.radius - radius) < 1e-3 && r.isInternal == inside)
                ids.push_back(r.faceIndex);
        return ids;
    }

    brenwick::test::EngineScene world;
    SceneView view;
    QTemporaryDir folder;
};

TEST_F(OuterWallNoHole, HolePagesOnlyForPartsWithAHole)
{
    // Counts on across seeds, so each part gets a file name of its own in the shared folder.
    int file = 0;
    for (unsigned seed : {11u, 23u, 57u}) {
        for (const RoundPart& part : roundParts(seed)) {
            const std::string label = fmt::format("seed {}, {}", seed, part.label);
            std::string error;
            Mesh* model = brenwick::test::stepkit::loadIntoScene(
                world.scene, part.shape, part.height,
                folder.filePath(QStringLiteral("part%1.step").arg(++file)).toStdString(), error);
            ASSERT_NE(model, nullptr) << label << ": " << error;
            // The query names only the model just loaded, so holes of parts loaded earlier in the
            // loop do not affect the answer.
            EXPECT_EQ(StepFaceSelection::hasTopViewSelectableHoleFromObjects({model->uuid}),
                      part.hasHole)
                << label;
        }
    }
}

// What a thread generation over the picked faces says: "" when it made
// passes, the refusal's text, or "offer M<n> pilot <d>" for a misfit.
std::string threadOutcome(Scene& scene, Mesh* model, const std::vector<int32_t>& faces,
                          Thread3DPara para)
{
    model->selectedFaces = faces;
    // The last picked face is made the current one as well. With no faces both fields are empty,
    // -1 for the current face, which stands for picking the whole part.
    model->pickedFace = faces.empty() ? -1 : faces.back();
    Thread3DGenerator generator(&scene);
    generator.setSelectedMeshes({model});
    try {
        // A misfit carries the thread that would fit and is turned into an offer, while any other
        // exception is reported by its text. The misfit handler stands first because handlers are
        // tried in order.
        generator.CreateThreadMesh(para);
    } catch (const SpecialPaths::ThreadMisfit& misfit) {
        return fmt::format("offer M{:g} pilot {:.2f}", misfit.nominal, misfit.drillDiameter);
    } catch (const std::exception& error) {
        return error.what();
    }
    const auto& helper = generator.getPathHelper();
    // Returning without an exception is not enough: a missing or empty path is reported as "no
    // passes", so that it cannot pass for success.
    return helper && !helper->vertices.empty() ? "" : "no passes";
}

TEST_F(OuterWallNoHole, FlangeOutlineIsNoThreadHoleItsTappedHolesAre)
{
    int file = 0;
    for (unsigned seed : {5u, 17u, 42u}) {
        const Flange flange = seededFlange(seed);
        std::string error;
        Mesh* model = brenwick::test::stepkit::loadIntoScene(
            world.scene, flangeShape(flange), flange.t,
            folder.filePath(QStringLiteral("flange%1.step").arg(++file)).toStdString(), error);
        ASSERT_NE(model, nullptr) << error;
        const std::vector<int32_t> rim = roundFaces(model, flange.r, false);
        // Radius 2.1 on the inner side singles out the tapped holes: the through holes have 3.3,
        // the counterbores 5.5 and the bore at least 10. Exactly two faces are required, as the
        // picks below use taps[0] and taps[1].
        const std::vector<int32_t> taps = roundFaces(model, 2.1, true);
        ASSERT_FALSE(rim.empty());
        ASSERT_EQ(taps.size(), 2u);
        const std::string outside = "is the part's outside, not a hole";
        struct Pick
        {
            std::string label;
            std::vector<int32_t> faces;
            Thread3DPara para;
            std::string said; // a part of what is said; "" for passes made
        };
        // The M64 with its pilot of 58 is larger than any hole of the flange, whose bore is at
        // most 32 across, but smaller than the rim at 68 or more; the rim is refused for it all
        // the same. One outside face is enough to refuse a pick that also has a tapped hole. An M8
        // needs 6.75, so over a hole of 4.2 the M5 is offered.
        const std::vector<Pick> picks{
            {"the rim", rim, threadRecord(), outside},
            {"the rim for an M64", rim, threadRecord(64.0, 6.0), outside},
            {"the whole flange", {}, threadRecord(), "The whole part is picked"},
            {"the whole flange for an M64", {}, threadRecord(64.0, 6.0), outside},
            {"a tapped hole and the rim", {taps[0], rim[0]}, threadRecord(8.0, 1.25), outside},
            {"a tapped hole", {taps[0]}, threadRecord(), ""},
            {"both tapped holes", taps, threadRecord(), ""},
            {"a tapped hole for an M8", {taps[1]}, threadRecord(8.0, 1.25), "offer M5 pilot 4.20"},
        };
        for (const Pick& pick : picks) {
            const std::string said = threadOutcome(world.scene, model, pick.faces, pick.para);
            const std::string label = fmt::format("seed {}, {}: {}", seed, pick.label, said);
            // An empty text is compared for equality, because find("") succeeds at position 0 of
            // any string and would let every refusal through.
            if (pick.said.empty())
                EXPECT_EQ(said, "") << label;
            else
                EXPECT_NE(said.find(pick.said), std::string::npos) << label;
        }
    }
}

} // namespace
