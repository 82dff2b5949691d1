// The 3D roughing of parts standing in open stock, as the guided 3D road
// takes them: the automatic rough faces (the floors, then the curved and
// sloped faces with their allowance) each roughed by a 6 mm flat end in a
// stock that runs past the part on every side. Over a seeded family of
// real STEP parts (L blocks, blocks with a lower shelf, blocks with a
// boss, each with a chamfer on an outer top edge, of different sizes and
// placed anywhere in the stock) every group makes passes, none says that
// no pass fits, the floors' passes reach the open stock round the part,
// and no cutting move takes the cutter into the part past its allowance.
// And a large hole's floor in a base under a taller step: the main tool's
// reach takes the walls down to the base, not to the hole's floor.

#include "tests/toolpath/heightmap/pocket/PocketRoughScene.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/MaxVerticalToolMetric.h"
#include "cad/step/selection/Pocket3DAutoSelection.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "tests/support/StepKit.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <gp_Trsf.hxx>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pockettest::PocketRoughScene;
using RoughKind = StepFaceSelection::Pocket3DAutoFaceSelectionKind;

constexpr float kCutterRadius = 3.0f;
// The sloped and curved faces keep what the guided road leaves on them
// for metal; the floors keep none.
constexpr float kCurvedAllowance = 0.1f;
// The height map's cell and the model's tessellation: a cutter this much
// below the allowance is the drop's rounding, not a cut into the part.
constexpr float kDropTolerance = 0.06f;

struct OpenStockPart
{
    std::string description;
    TopoDS_Shape shape;
    glm::AABB stock; // in the pocket's frame, its top at z 0
    glm::AABB part;
};

// The box's top edge at x = `x` along y chamfered `size` mm each way: a
// wedge beyond the slope cut off.
TopoDS_Shape chamferedAtX(const TopoDS_Shape& box, double x, double width, double top, double size)
{
    BRepBuilderAPI_MakePolygon exact;
    exact.Add(gp_Pnt(x - size, -1.0, top));
    exact.Add(gp_Pnt(x + 1.0, -1.0, top));
    exact.Add(gp_Pnt(x + 1.0, -1.0, top - size - 1.0));
    exact.Close();
    const TopoDS_Shape cutter = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(exact.Wire()).Face(),
                                                      gp_Vec(0.0, width + 2.0, 0.0))
                                    .Shape();
    return brenwick::test::stepkit::cut(box, cutter);
}

// The part of the seed: an L block (an upright at one end), a block with
// a lower shelf at one end, or a block with a boss off its middle; every
// one with a chamfer on the base's top edge at its far end, placed in a
// stock 8 to 20 mm wider on each side, its foot on the stock's bottom and
// its top flush with the stock's or up to 3 mm under it.
OpenStockPart openStockPart(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto between = [&](double low, double high) { return low + (high - low) * unit(random); };
    const double length = between(40.0, 80.0), width = between(30.0, 60.0);
    const double base = between(6.0, 12.0), chamfer = between(1.5, 3.0);
    TopoDS_Shape shape = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), length, width, base).Shape();
    shape = chamferedAtX(shape, length, width, base, chamfer);
    double height = base;
    std::ostringstream said;
    said.precision(3);
    switch (seed % 3) {
    case 0: {
        const double upright = between(8.0, 15.0), tall = between(5.0, 10.0);
        shape =
            BRepAlgoAPI_Fuse(
                shape, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), upright, width, base + tall).Shape())
                .Shape();
        height = base + tall;
        said << "L block, upright " << upright << " x " << height;
        break;
    }
    case 1: {
        const double shelf = between(8.0, 20.0), drop = between(2.0, base - 3.0);
        shape = brenwick::test::stepkit::cut(
            shape, BRepPrimAPI_MakeBox(gp_Pnt(-1, -1, base - drop), shelf + 1, width + 2, drop + 1)
                       .Shape());
        said << "shelf " << shelf << " wide, " << drop << " down";
        break;
    }
    default: {
        const double side = between(8.0, 14.0), tall = between(3.0, 8.0);
        const double x = between(length * 0.2, length * 0.6), y = between(width * 0.2, width * 0.6);
        shape = BRepAlgoAPI_Fuse(shape,
                                 BRepPrimAPI_MakeBox(gp_Pnt(x, y, base), side, side, tall).Shape())
                    .Shape();
        height = base + tall;
        said << "boss " << side << " at (" << x << ", " << y << "), " << tall << " high";
        break;
    }
    }
    const double left = between(8.0, 20.0), right = between(8.0, 20.0);
    const double front = between(8.0, 20.0), back = between(8.0, 20.0);
    const double over = seed % 2 == 0 ? 0.0 : between(0.5, 3.0);
    const double stockHeight = height + over;
    // The stock's top at z 0, the part's foot on its bottom.
    gp_Trsf place;
    place.SetTranslation(gp_Vec(left, front, -stockHeight));
    OpenStockPart part;
    part.shape = BRepBuilderAPI_Transform(shape, place, true).Shape();
    part.stock =
        glm::AABB(glm::vec3(0.0f, 0.0f, float(-stockHeight)),
                  glm::vec3(float(left + length + right), float(front + width + back), 0.0f));
    part.part = glm::AABB(glm::vec3(float(left), float(front), float(-stockHeight)),
                          glm::vec3(float(left + length), float(front + width), float(-over)));
    said << "; base " << length << " x " << width << " x " << base << ", chamfer " << chamfer
         << ", stock " << part.stock.max.x << " x " << part.stock.max.y << " x " << stockHeight;
    part.description = said.str();
    return part;
}

// The part's highest point over (x, y), found by dropping a ray on its
// triangles; -inf where the part is not under it.
class PartTop
{
public:
    explicit PartTop(std::vector<glm::vec3> triangles) : triangles(std::move(triangles)) {}

    float at(float x, float y) const
    {
        float top = -std::numeric_limits<float>::infinity();
        for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
            const glm::vec3 &a = triangles[k], &b = triangles[k + 1], &c = triangles[k + 2];
            const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
            if (std::abs(d) < 1e-9f)
                continue;
            const float u = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
            const float v = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d;
            const float w = 1.0f - u - v;
            if (u < -1e-5f || v < -1e-5f || w < -1e-5f)
                continue;
            top = std::max(top, u * a.z + v * b.z + w * c.z);
        }
        return top;
    }
    // The highest point under a flat end of radius r centred at (x, y),
    // its rim left out by the height map's cell: a cutter whose side
    // touches a wall stands beside it.
    float underCutter(float x, float y, float r) const
    {
        float top = at(x, y);
        for (int ring = 1; ring <= 2; ++ring)
            for (int k = 0; k < 12; ++k) {
                const float angle = float(k) * 3.14159265f / 6.0f;
                const float reach = (r - kDropTolerance) * float(ring) / 2.0f;
                top = std::max(top, at(x + reach * std::cos(angle), y + reach * std::sin(angle)));
            }
        return top;
    }

private:
    std::vector<glm::vec3> triangles;
};

class OpenStockRoughing : public ::testing::TestWithParam<std::uint32_t>, protected PocketRoughScene
{
protected:
    void SetUp() override
    {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override { PocketRoughBuilder::clearPreparedThroughContourAnalyses(); }

    // The shape written as STEP and loaded under the work frame: its model
    // and the STEP mesh with its faces' signatures current.
    void load(const TopoDS_Shape& shape, Mesh*& model, Mesh*& faces)
    {
        const std::string file = folder.filePath("part.step").toStdString();
        ASSERT_TRUE(brenwick::test::stepkit::writeStep(shape, file));
        LoadingManager loader;
        const std::vector<Mesh*> loaded =
            loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
        ASSERT_EQ(loaded.size(), 1u) << loader.lastError();
        model = underFrame(loaded.front());
        for (Mesh* child : model->children)
            if (child->kind == MeshType::StepModel)
                faces = child;
        ASSERT_NE(faces, nullptr);
        ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(faces));
    }

    QTemporaryDir folder;
};

TEST_P(OpenStockRoughing, EveryGroupMakesPassesOutOfThePart)
{
    const OpenStockPart made = openStockPart(GetParam());
    const std::string where = "seed " + std::to_string(GetParam()) + ": " + made.description;
    Mesh* model = nullptr;
    Mesh* faces = nullptr;
    ASSERT_NO_FATAL_FAILURE(load(made.shape, model, faces)) << where;
    std::vector<glm::vec3> triangles;
    for (const glm::vec3& p : faces->geometry->getTriangleList())
        triangles.emplace_back(faces->worldMatrix * glm::vec4(p, 1.0f));
    const PartTop part(triangles);

    // The groups as the guided road's roughing takes them.
    const PocketRoughHoleAnalysisSnapshot holes = PocketRoughBuilder::analyze({model}, false);
    const std::vector<std::string> ids{faces->uuid};
    struct Group
    {
        const char* name;
        std::vector<RoughKind> kinds;
        float allowance;
    };
    const Group groups[] = {
        {"floors", {RoughKind::HorizontalPlanes}, 0.0f},
        {"curved and sloped", {RoughKind::CurvedFaces, RoughKind::SlopedPlanes}, kCurvedAllowance},
    };
    for (const Group& group : groups) {
        std::vector<int32_t> chosen;
        for (RoughKind kind : group.kinds)
            for (const auto& [id, found] :
                 PocketRoughBuilder::buildAdjustedAutomaticRoughFaceSelection(
                     StepFaceSelection::collectPocket3DAutoFaceSelectionMap(ids, kind, true), kind,
                     holes))
                chosen.insert(chosen.end(), found.begin(), found.end());
        // Every part has floors and its chamfer.
        ASSERT_FALSE(chosen.empty()) << where << ": no " << group.name;
        std::sort(chosen.begin(), chosen.end());
        faces->selectedFaces = chosen;

        ContourParam p = flatRecord();
        p.toolRadius = kCutterRadius;
        p.stepOver = 40.0;
        p.axialAllowance = group.allowance;
        pocket.setStockBox(made.stock);
        pocket.setSelectedMeshes({faces});
        int result = 99;
        const auto map = pocket.generateToScene(p, result, false);
        EXPECT_NE(result, Pocket3DGenerator::NoPass) << where << ": " << group.name;
        EXPECT_EQ(result, Pocket3DGenerator::Done) << where << ": " << group.name;
        const auto segments = feedSegments(map);
        ASSERT_FALSE(segments.empty()) << where << ": " << group.name << " made no pass";

        float deepest = 0.0f;
        bool roundThePart = false;
        for (const auto& [from, to] : segments)
            for (const glm::vec3& at : {from, 0.5f * (from + to), to}) {
                const float under = part.underCutter(at.x, at.y, kCutterRadius);
                deepest = std::max(deepest, under + group.allowance - at.z);
                const bool beside = at.x < made.part.min.x - kCutterRadius ||
                                    at.x > made.part.max.x + kCutterRadius ||
                                    at.y < made.part.min.y - kCutterRadius ||
                                    at.y > made.part.max.y + kCutterRadius;
                roundThePart = roundThePart || (beside && at.z < made.stock.max.z - 0.5f);
            }
        EXPECT_LE(deepest, kDropTolerance)
            << where << ": " << group.name << " goes " << deepest << " mm into the allowance";
        EXPECT_TRUE(roundThePart) << where << ": " << group.name
                                  << " leaves the open stock round the part";
        faces->selectedFaces.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, OpenStockRoughing, ::testing::Range<std::uint32_t>(1, 10));

class LargeHoleUnderAStep : public OpenStockRoughing
{
};

// An L block (base 12 high, upright 26) with a blind 5 mm hole 9 deep in
// the base: the main tool meets the upright's wall from the base's top,
// 14 mm, and the hole from its rim; the hole's floor, 23 mm under the
// upright's top, is no floor the outer walls have layers down to.
TEST_F(LargeHoleUnderAStep, TheHolesFloorAnchorsNoWall)
{
    TopoDS_Shape block =
        brenwick::test::stepkit::boxWithBores(70, 45, 12, {{45.0, 22.5, 2.5, 9.0}});
    block =
        BRepAlgoAPI_Fuse(block, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 12, 45, 26).Shape()).Shape();
    Mesh* model = nullptr;
    Mesh* faces = nullptr;
    ASSERT_NO_FATAL_FAILURE(load(block, model, faces));
    const PocketRoughToolRecommendationBuildResult r =
        PocketRoughBuilder::buildToolRecommendationMetrics({model->uuid});
    ASSERT_TRUE(r.hasLargeHoles);
    EXPECT_NEAR(r.largeHoleMachiningDepth, 9.0, 0.01);

    // The walls' height as the main tool's reach measures it, with every
    // rough face as an anchor and with those outside the large hole.
    const auto wallHeight = [&](const StepFaceSelectionMap& anchors) {
        StepFaceSelection::StepVerticalFaceFilterOptions options;
        options.minConcaveDiameter = 3.2;
        options.fullHeightWallsDownToAnchors = true;
        options.excludedFaceIds = r.roughExcludedOwnFaceSelection;
        options.requireAnchorContact = true;
        options.anchorFaceIds = anchors;
        return StepFaceSelection::getMaxVerticalToolMetricFromObjects({model->uuid}, options)
            .maxHeight;
    };
    EXPECT_NEAR(wallHeight(r.roughFaceSelection), 23.0, 0.01) << "the floor the fault took";
    EXPECT_NEAR(wallHeight(r.wallAnchorFaceSelection), 14.0, 0.01);
    // Only the hole's own faces are left out.
    std::size_t all = 0, anchors = 0;
    for (const auto& [id, ids] : r.roughFaceSelection)
        all += ids.size();
    for (const auto& [id, ids] : r.wallAnchorFaceSelection)
        anchors += ids.size();
    EXPECT_EQ(anchors + 1, all);
}

} // namespace
