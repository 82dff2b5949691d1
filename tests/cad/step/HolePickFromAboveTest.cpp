// A hole chosen from above: seen from straight above a hole shows no wall,
// only a blind hole's floor and a through-hole's opening. Over seeded
// families of blocks with blind, through and counterbored holes, a pick of
// a blind hole's floor stands for that hole's wall, a click into an
// opening (which meets no face) for the narrowest hole it looks down (a
// counterbore's for the bore it stands on), and
// a click beside every hole for none; only while holes are being chosen.

#include "tests/support/EngineScene.h"
#include "tests/support/StepScene.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/HolePickFromAbove.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "geometry/MathConstants.h"
#include "scene/Mesh.h"
#include "scene/SceneView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace brenwick::test::stepkit;

constexpr double kHeight = 20.0;

struct Hole
{
    double x, y, radius, depth; // depth kHeight: through
    double counterboreRadius;   // 0: none
    double counterboreDepth;
};

// Up to six holes on a 3 x 2 grid of 30 mm cells, each a blind, through or
// counterbored through-hole of its own size.
std::vector<Hole> holeFamily(std::mt19937& random)
{
    std::uniform_real_distribution<double> radius(1.5, 5.0);
    std::uniform_real_distribution<double> depth(4.0, kHeight - 3.0);
    std::uniform_real_distribution<double> shift(-3.0, 3.0);
    std::uniform_int_distribution<int> kind(0, 3); // none, blind, through, counterbored
    std::vector<Hole> holes;
    for (int cx = 0; cx < 3; ++cx)
        for (int cy = 0; cy < 2; ++cy) {
            const int k = kind(random);
            if (k == 0 && !holes.empty())
                continue;
            Hole h{15.0 + 30.0 * cx + shift(random),
                   15.0 + 30.0 * cy + shift(random),
                   radius(random),
                   k == 1 ? depth(random) : kHeight,
                   0.0,
                   0.0};
            if (k == 3) {
                h.counterboreRadius = h.radius + 2.0 + shift(random) / 3.0;
                h.counterboreDepth = 3.0 + shift(random) / 2.0;
            }
            holes.push_back(h);
        }
    return holes;
}

TopoDS_Shape blockWith(const std::vector<Hole>& holes)
{
    std::vector<Bore> bores;
    for (const Hole& h : holes) {
        bores.push_back({h.x, h.y, h.radius, h.depth >= kHeight ? 0.0 : h.depth});
        if (h.counterboreRadius > 0.0)
            bores.push_back({h.x, h.y, h.counterboreRadius, h.counterboreDepth});
    }
    return boxWithBores(90, 60, kHeight, bores);
}

class HolePickedByFloor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.mainScene = &world.scene;
        SceneView::install(&view);
        ASSERT_TRUE(folder.isValid());
        StepFaceSelection::resetStepFaceChooseStateForTest();
    }
    void TearDown() override
    {
        StepFaceSelection::resetStepFaceChooseStateForTest();
        SceneView::install(nullptr);
    }

    // The block loaded with its top at z 0.
    Mesh* load(const std::vector<Hole>& holes, const std::string& name)
    {
        std::string error;
        Mesh* model =
            loadIntoScene(world.scene, blockWith(holes), kHeight,
                          folder.filePath(QString::fromStdString(name)).toStdString(), error);
        EXPECT_NE(model, nullptr) << error;
        return model;
    }

    static const StepFaceRecord* record(Mesh* model, int32_t face)
    {
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.faceIndex == face)
                return &r;
        return nullptr;
    }

    // The cylindrical wall of radius `radius` around (x, y).
    static bool isWall(Mesh* model, int32_t face, double x, double y, double radius)
    {
        const StepFaceRecord* r = record(model, face);
        return r && r->surfaceKind == 1 && std::abs(r->radius - radius) < 1e-3 &&
               std::hypot(r->origin.x - x, r->origin.y - y) < 1e-3;
    }

    // The flat face at the bottom of the blind hole.
    static int32_t floorOf(Mesh* model, const Hole& h)
    {
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == 0 && std::abs(r.zMax - r.zMin) < 1e-6 &&
                std::abs(r.zMax + h.depth) < 1e-3 &&
                std::hypot(r.centroid.x - h.x, r.centroid.y - h.y) < 0.5)
                return r.faceIndex;
        return 0;
    }

    static int32_t throughOpening(Mesh* model, double x, double y)
    {
        return StepFaceSelection::holeFaceUnderRay(model, glm::vec3(x, y, 500.0f),
                                                   glm::vec3(x, y, -500.0f));
    }

    brenwick::test::EngineScene world;
    SceneView view;
    QTemporaryDir folder;
};

TEST_F(HolePickedByFloor, EachHoleFromAboveByItsFloorOrItsOpening)
{
    std::mt19937 random(188);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int family = 0; family < 6; ++family) {
        const std::vector<Hole> holes = holeFamily(random);
        const std::string name = "block" + std::to_string(family) + ".step";
        Mesh* model = load(holes, name);
        ASSERT_NE(model, nullptr) << name;
        for (size_t k = 0; k < holes.size(); ++k) {
            const Hole& h = holes[k];
            const std::string what = name + ", hole " + std::to_string(k);
            // Anywhere inside its own opening, the hole itself.
            const double a = 2.0 * Math::kPi * unit(random);
            const double r = 0.9 * h.radius * std::sqrt(unit(random));
            const double x = h.x + r * std::cos(a), y = h.y + r * std::sin(a);
            EXPECT_TRUE(isWall(model, throughOpening(model, x, y), h.x, h.y, h.radius)) << what;
            if (h.counterboreRadius > 0.0) {
                // On the counterbore's ring: the hole it stands on, the
                // bore a drill or a thread is made in.
                const double ring = 0.5 * (h.radius + h.counterboreRadius);
                EXPECT_TRUE(isWall(
                    model,
                    throughOpening(model, h.x + ring * std::cos(a), h.y + ring * std::sin(a)), h.x,
                    h.y, h.radius))
                    << what << ", its counterbore";
            }
            if (h.depth < kHeight) {
                const int32_t floor = floorOf(model, h);
                ASSERT_GT(floor, 0) << what << ": no floor";
                EXPECT_TRUE(isWall(model, StepFaceSelection::holeFaceForFloorPick(model, floor),
                                   h.x, h.y, h.radius))
                    << what << ", by its floor";
            }
        }
        // Between the holes and on the top face, none; a face that is no
        // floor stands for itself.
        for (double x = 1.0; x < 90.0; x += 29.0) {
            EXPECT_EQ(throughOpening(model, x, 59.0), 0) << name << " at x " << x;
        }
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords) {
            if (r.surfaceKind == 0 && std::abs(r.zMax) < 1e-6) {
                EXPECT_EQ(StepFaceSelection::holeFaceForFloorPick(model, r.faceIndex), r.faceIndex)
                    << name;
            }
        }
    }
}

// The view's click goes through the rules only while holes are chosen:
// a floor's pick becomes its wall's, an empty click into an opening brings
// the model in with the wall picked.
TEST_F(HolePickedByFloor, OnlyWhileHolesAreChosen)
{
    const Hole blind{20, 20, 3.4, 12, 0, 0};
    const Hole through{60, 30, 5, kHeight, 0, 0};
    Mesh* model = load({blind, through}, "pair.step");
    ASSERT_NE(model, nullptr);
    const int32_t floor = floorOf(model, blind);
    ASSERT_GT(floor, 0);
    const glm::vec3 above(60, 30, 500), below(60, 30, -500);

    for (const bool choosing : {false, true}) {
        if (choosing)
            StepFaceSelection::beginThreadHoleChoose(true, false, false, false, true);
        model->pickedFace = floor;
        std::vector<Mesh*> candidates{model};
        StepFaceSelection::redirectHolePicks(candidates, {model}, glm::vec3(20, 20, 500),
                                             glm::vec3(20, 20, -500));
        EXPECT_EQ(isWall(model, model->pickedFace, blind.x, blind.y, blind.radius), choosing);
        EXPECT_EQ(candidates, std::vector<Mesh*>{model});

        model->pickedFace = -1;
        std::vector<Mesh*> none;
        StepFaceSelection::redirectHolePicks(none, {model}, above, below);
        EXPECT_EQ(none.size(), choosing ? 1u : 0u);
        EXPECT_EQ(isWall(model, model->pickedFace, through.x, through.y, through.radius), choosing);
    }
}

} // namespace
