// The reach the guided roughing's hole contour asks of its cutter, over
// seeded stepped parts: a base with a through hole under a higher step,
// standing below the stock's top. Once a 3D pocket has cleared down to
// the hole's rim, the cutter must reach the hole's own depth below its rim
// and the allowance the pocket leaves there, whatever the step's height;
// without such a pocket before it, the whole cut from the stock's top.

#include "tests/support/EngineScene.h"
#include "tests/toolpath/engine/MeshFixtures.h"

#include "model/Contour3DPath.h"
#include "model/PathType.h"
#include "model/Pocket3DPath.h"
#include "scene/Mesh.h"
#include "scene/services/MeshDepths.h"
#include "ui/design/HoleContourReach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SteppedPart
{
    meshfixture::Corners corners;
    std::vector<glm::dvec2> hole;
    float stepTop; // the part's top
    float rim;     // the base's top, where the hole opens
    float foot;
};

// A base of four boxes round a rectangular through hole, a step on its far
// end; the part's top `drop` below the work plane.
SteppedPart steppedPart(std::mt19937& random)
{
    const auto between = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    const float w = between(50, 96), d = between(30, 80);
    const float base = between(3, 9), rise = between(4, 12), drop = between(0, 2);
    const float x0 = between(4, w / 4), x1 = between(x0 + 5, w / 2);
    const float y0 = between(4, d / 3), y1 = between(y0 + 5, d - 4);
    const float top = -drop, rim = top - rise, foot = rim - base, step = w * 0.7f;
    const std::vector<std::pair<glm::vec3, glm::vec3>> boxes{{{0, 0, foot}, {x0, d, rim}},
                                                             {{x1, 0, foot}, {w, d, rim}},
                                                             {{x0, 0, foot}, {x1, y0, rim}},
                                                             {{x0, y1, foot}, {x1, d, rim}},
                                                             {{step, 0, rim}, {w, d, top}}};
    SteppedPart part;
    for (const auto& [lo, hi] : boxes) {
        const meshfixture::Corners box = meshfixture::boxCorners(lo, hi);
        part.corners.insert(part.corners.end(), box.begin(), box.end());
    }
    part.hole = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    part.stepTop = top;
    part.rim = rim;
    part.foot = foot;
    return part;
}

struct HoleContourReach : ::testing::Test
{
    Mesh* placed(Mesh* mesh)
    {
        world.scene.addToCoordinate(mesh);
        mesh->updateBoundingBox();
        return mesh;
    }

    brenwick::test::EngineScene world;
};

TEST_F(HoleContourReach, TheHolesCutterReachesFromItsRimOnceThePocketClearedAboveIt)
{
    Mesh* other = placed(meshfixture::boxMesh({300, 0, -20}, {320, 20, 0}));
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        std::mt19937 random(seed);
        const SteppedPart part = steppedPart(random);
        Mesh* model = placed(meshfixture::triangleMesh(part.corners));
        Mesh* outline = placed(meshfixture::lineMesh(part.hole, part.foot));
        const double end = -part.foot, rim = -part.rim, holeDepth = part.rim - part.foot;
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": rim " << rim << ", end " << end
                                        << ", step top " << -part.stepTop);
        EXPECT_NEAR(meshdepths::highestOnOutlines(&world.scene, {model->uuid}, {outline->uuid}),
                    rim, 1e-4);

        Contour3DPath contour;
        contour.setType(PathType::Contour3D);
        // As the roughing's card makes it: the holes' inner outlines, the
        // inside of each cleared.
        contour.innerContourOnly = true;
        contour.isShowStrategy2 = true;
        contour.setModelMeshList({model->uuid});
        contour.setSelectedMeshesUuid({outline->uuid});
        Contour3DPath profile = contour;
        profile.innerContourOnly = false;
        // A thread's pilot: the hole picked by its faces, milled along its
        // bottom outline (no inner-outline contour of its own).
        Contour3DPath pilot = profile;

        const float allowance = seed % 2 ? 0.4f : 0.0f;
        Pocket3DPath pocket;
        pocket.setType(PathType::Pocket3D);
        pocket.setSelectedMeshesUuid({model->uuid});
        pocket.setAxialAllowanceList({allowance, 0.1f});
        Pocket3DPath elsewhere = pocket;
        elsewhere.setSelectedMeshesUuid({other->uuid});
        // The most any of its stages leaves on the rim.
        const double fromRim = holeDepth + std::max(allowance, 0.1f);
        const struct
        {
            const char* what;
            const Contour3DPath* path;
            bool chosenHoles;
            QList<Paths*> before;
            double cleared; // the pocket's lowest face below the stock's top
            double depth;
        } cases[] = {
            {"pocket down to the rim", &contour, false, {&pocket}, rim, fromRim},
            {"pocket below the rim (a floor in the base)",
             &contour,
             false,
             {&pocket},
             rim + 1.0,
             fromRim},
            {"no pocket before", &contour, false, {}, rim, end},
            {"pocket only down to the step's top", &contour, false, {&pocket}, -part.stepTop, end},
            {"pocket on another part", &contour, false, {&elsewhere}, rim, end},
            {"the outside profile, not a hole", &profile, false, {&pocket}, rim, end},
            {"a pilot milling its picked hole", &pilot, true, {&pocket}, rim, fromRim},
            {"a pilot with no pocket before", &pilot, true, {}, rim, end},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const double asked = holecontourreach::flutesDepth(
                &world.scene, *c.path, c.before, end, [&](const Paths&) { return c.cleared; },
                c.chosenHoles);
            EXPECT_NEAR(asked, c.depth, 1e-4);
        }
    }
}

} // namespace
