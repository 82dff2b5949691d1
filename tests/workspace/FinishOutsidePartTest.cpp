// A turned part as a STEP part comes into the scene: a cylinder about the
// rotary axis meshed coarsely (its circle a prism of few sides) with the
// smooth normals of its curved face, whose sides lie up to 0.08 mm inside
// the true circle. Carved on the A axis as the guided road makes it
// (roughed, then finished) and as the custom road's single carving does,
// leaving 0 and 0.1 mm, the part chosen by its faces or by the node they
// hang from: the last stage's tip keeps off the true cylinder by its
// allowance, less the tolerance the rotary generator states.

#include "geometry/MathConstants.h"
#include "model/RotationReliefPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/GCodeGeometry.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/heightmap/rotary/FacetBulge.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace finish_outside {

constexpr float kRadius = 17.0f;
constexpr float kLength = 12.0f;
// Sides round the circle: 17 (1 - cos(pi / 32)) = 0.082 mm at a side's
// middle, as a coarse mesher leaves a Ø34 base.
constexpr int kSides = 32;

// The cylinder from X 0 to kLength with its two end discs, the curved
// face's corners carrying the circle's own (radial) normals, the discs'
// their flat ones.
Mesh* coarseCylinder()
{
    std::vector<glm::vec3> p, n;
    std::vector<uint32_t> index;
    const auto around = [](int k) {
        const double a = 2.0 * Math::kPi * (k % kSides) / kSides;
        return glm::vec2(float(std::sin(a)), float(std::cos(a)));
    };
    for (int k = 0; k < kSides; ++k) {
        const glm::vec2 d = around(k);
        for (float x : {0.0f, kLength}) {
            p.emplace_back(x, kRadius * d.x, kRadius * d.y);
            n.emplace_back(0.0f, d.x, d.y);
        }
    }
    for (int k = 0; k < kSides; ++k) {
        const uint32_t a = 2 * k, b = 2 * ((k + 1) % kSides);
        index.insert(index.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
    for (int end = 0; end < 2; ++end) {
        const float x = end == 0 ? 0.0f : kLength;
        const glm::vec3 normal(end == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
        const auto centre = uint32_t(p.size());
        p.emplace_back(x, 0.0f, 0.0f);
        n.push_back(normal);
        for (int k = 0; k < kSides; ++k) {
            const glm::vec2 d = around(k);
            p.emplace_back(x, kRadius * d.x, kRadius * d.y);
            n.push_back(normal);
        }
        for (int k = 0; k < kSides; ++k) {
            const uint32_t a = centre + 1 + k, b = centre + 1 + (k + 1) % kSides;
            if (end == 0)
                index.insert(index.end(), {centre, b, a});
            else
                index.insert(index.end(), {centre, a, b});
        }
    }
    auto* geometry = new Geometry();
    for (std::size_t k = 0; k < p.size(); ++k) {
        geometry->position.data.push_back(p[k]);
        geometry->normal.data.push_back(n[k]);
    }
    for (uint32_t i : index)
        geometry->indices.data.push_back(i);
    geometry->updateBoundingBox();
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::StepModel;
    return mesh;
}

// A square bar's worth of flat faces from X x0 to x1, `half` from the axis
// each side, flat shaded: every face its own corners with its own normal.
Mesh* flatBlock(float x0, float x1, float half)
{
    auto* geometry = new Geometry();
    const auto face = [&](const glm::vec3& normal, const std::array<glm::vec3, 4>& corners) {
        const auto first = uint32_t(geometry->position.data.size());
        for (const glm::vec3& c : corners) {
            geometry->position.data.push_back(c);
            geometry->normal.data.push_back(normal);
        }
        for (const uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            geometry->indices.data.push_back(first + k);
    };
    const float h = half;
    face({0, 0, 1}, {{{x0, -h, h}, {x1, -h, h}, {x1, h, h}, {x0, h, h}}});
    face({0, 0, -1}, {{{x0, h, -h}, {x1, h, -h}, {x1, -h, -h}, {x0, -h, -h}}});
    face({0, 1, 0}, {{{x0, h, h}, {x1, h, h}, {x1, h, -h}, {x0, h, -h}}});
    face({0, -1, 0}, {{{x0, -h, -h}, {x1, -h, -h}, {x1, -h, h}, {x0, -h, h}}});
    face({-1, 0, 0}, {{{x0, -h, -h}, {x0, -h, h}, {x0, h, h}, {x0, h, -h}}});
    face({1, 0, 0}, {{{x1, -h, -h}, {x1, h, -h}, {x1, h, h}, {x1, -h, h}}});
    geometry->updateBoundingBox();
    return new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
}

Tool* cutter(int type, double diameter, double stepOverPercent)
{
    auto* tool = new Tool();
    tool->setToolName(type == 0 ? "Ball Nose" : "Flat End");
    tool->setToolType(type);
    tool->setDiameter(diameter);
    tool->setTipDiameter(diameter);
    tool->setStepDown(3.0);
    tool->setStepOver(stepOverPercent);
    tool->setFeedrate(1000);
    tool->setPlungeFeedrate(300);
    return tool;
}

struct Road
{
    const char* name;
    bool guided; // roughed, then finished; else one carving pass
    double allowance;
    // The part chosen as a STEP import is: by the node its faces hang from.
    bool choosesTheNode = false;
};

void PrintTo(const Road& road, std::ostream* out)
{
    *out << road.name;
}

class FinishOutsidePart : public ::testing::TestWithParam<Road>
{
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "finish-outside";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        Interaction::setThumbnailWaitLimit(0);
        ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate = 3000.0;
        scene = app.getScene();
        const std::string work =
            scene->addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Rotary");
        scene->activateCoordinate(work);
        // As a STEP part comes in: a node of no geometry, the faces under it.
        node = new Mesh(std::string(), nullptr, MeshType::Model);
        node->kind = MeshType::StepModel;
        part = coarseCylinder();
        node->add(part);
        ASSERT_NE(scene->addToCoordinate(node), nullptr);
        auto* grid = dynamic_cast<GridMesh*>(scene->getMeshByName("grid"));
        ASSERT_NE(grid, nullptr);
        const float side = kRadius + 1.0f;
        grid->changeTo(glm::vec3(-4.0f, -side, -side), glm::vec3(kLength + 4.0f, side, side));
        grid->updateBoundingBox();
    }
    void TearDown() override
    {
        Interaction::setThumbnailWaitLimit(5000);
        ProjectManager::getInstance().resetProjectInfo();
    }

    Application app{800, 600};
    Scene* scene = nullptr;
    Mesh* node = nullptr;
    Mesh* part = nullptr;
};

TEST_P(FinishOutsidePart, TheLastStageKeepsOffTheTrueSurface)
{
    const Road& road = GetParam();
    // The fixture's point: its sides lie well inside the circle.
    ASSERT_GT(rotary::facetBulge({part}), 0.07);
    RotationReliefPath path;
    if (road.guided) {
        path.appendTool(cutter(1, 4.0, 50.0));
        path.appendTool(cutter(0, 2.0, 10.0));
        path.setListFinishing({false, true});
        path.setMachiningAllowance({road.allowance + 0.2, road.allowance});
    } else {
        path.appendTool(cutter(0, 2.0, 10.0));
        path.setListFinishing({false});
        path.setMachiningAllowance({road.allowance});
    }
    path.setLstSideAllowance({0.0});
    path.setDirection(0);
    path.setIsSquareStockShape(true);
    path.setSelectedMeshesUuid({road.choosesTheNode ? node->uuid : part->uuid});
    SafePosition safe = path.getSafePosition();
    safe.setStartZ(30.0);
    safe.setSafeZ(30.0);
    path.setSafePosition(safe);
    ASSERT_EQ(Interaction::getInstance()->generateRotationReliefPath(&path), 0);
    const auto map = path.getMapGcodeMeshesUuid();
    const int last = road.guided ? 1 : 0;
    ASSERT_TRUE(map.count(last) && !map.at(last).empty());
    const Mesh* preview = scene->getMeshById(map.at(last).front());
    ASSERT_NE(preview, nullptr);
    const auto* g = dynamic_cast<const GCodeGeometry*>(preview->geometry.get());
    ASSERT_NE(g, nullptr);

    // Over the cylinder's length, a cutter's width in from its ends (where
    // the ball rolls off the edge): the tip's distance from the axis.
    float nearest = 1e9f;
    int over = 0;
    for (const glm::vec3& p : g->position.data) {
        if (p.x < 2.0f || p.x > kLength - 2.0f)
            continue;
        ++over;
        nearest = std::min(nearest, std::hypot(p.y, p.z));
    }
    ASSERT_GT(over, 100);
    EXPECT_GE(nearest, kRadius + road.allowance - Rotation4dGenerator::kSurfaceTolerance)
        << "the tip comes " << kRadius + road.allowance - nearest
        << " mm inside the allowance it keeps off the part";
    // And it finishes: no more than the facets' bulge farther off.
    EXPECT_LE(nearest, kRadius + road.allowance + 0.1);
}

// A part of flat faces beside a coarse curved mesh it is not (the cone a
// guided relief holds its part by, here the cylinder): the finishing stage
// on the part stands on its faces, not lifted by the other mesh's facets.
TEST_F(FinishOutsidePart, AFinishOnFlatFacesIsNotLiftedByAnotherMeshsFacets)
{
    constexpr float kHalf = 8.0f;
    Mesh* block = flatBlock(kLength + 6.0f, kLength + 18.0f, kHalf);
    ASSERT_NE(scene->addToCoordinate(block), nullptr);
    auto* grid = dynamic_cast<GridMesh*>(scene->getMeshByName("grid"));
    ASSERT_NE(grid, nullptr);
    const float side = kRadius + 1.0f;
    grid->changeTo(glm::vec3(-4.0f, -side, -side), glm::vec3(kLength + 22.0f, side, side));
    grid->updateBoundingBox();
    ASSERT_GT(rotary::facetBulge({part}), 0.07);
    ASSERT_EQ(rotary::facetBulge({block}), 0.0);

    RotationReliefPath path;
    path.appendTool(cutter(0, 2.0, 10.0));
    path.setListFinishing({true});
    path.setMachiningAllowance({0.0});
    path.setLstSideAllowance({0.0});
    path.setDirection(1);
    path.setIsSquareStockShape(true);
    path.setSelectedMeshesUuid({block->uuid});
    SafePosition safe = path.getSafePosition();
    safe.setStartZ(30.0);
    safe.setSafeZ(30.0);
    path.setSafePosition(safe);
    ASSERT_EQ(Interaction::getInstance()->generateRotationReliefPath(&path), 0);
    const auto map = path.getMapGcodeMeshesUuid();
    ASSERT_TRUE(map.count(0) && !map.at(0).empty());
    const Mesh* preview = scene->getMeshById(map.at(0).front());
    ASSERT_NE(preview, nullptr);
    const auto* g = dynamic_cast<const GCodeGeometry*>(preview->geometry.get());
    ASSERT_NE(g, nullptr);

    // The ball over the faces' middles, a cutter's width in from the
    // block's ends (away from the edges it leans on): its centre, a radius
    // out from the tip along the tip's ray, stands a radius off the face.
    constexpr float kBall = 1.0f;
    float highest = -1e9f, lowest = 1e9f;
    int over = 0;
    for (const glm::vec3& p : g->position.data) {
        const float out = std::hypot(p.y, p.z);
        if (p.x < kLength + 8.0f || p.x > kLength + 16.0f || !(out > 0.0f))
            continue;
        const glm::vec2 centre = glm::vec2(p.y, p.z) * ((out + kBall) / out);
        if (std::min(std::fabs(centre.x), std::fabs(centre.y)) > kHalf / 2.0f)
            continue;
        ++over;
        const float off = std::max(std::fabs(centre.x), std::fabs(centre.y)) - kHalf - kBall;
        highest = std::max(highest, off);
        lowest = std::min(lowest, off);
    }
    ASSERT_GT(over, 100);
    EXPECT_GE(lowest, -Rotation4dGenerator::kSurfaceTolerance);
    EXPECT_LE(highest, 0.03) << "the pass stands off the faces it finishes";
}

INSTANTIATE_TEST_SUITE_P(Rotary, FinishOutsidePart,
                         ::testing::Values(Road{"GuidedLeavingNothing", true, 0.0},
                                           Road{"GuidedLeavingATenth", true, 0.1},
                                           Road{"CustomLeavingNothing", false, 0.0},
                                           Road{"CustomLeavingATenth", false, 0.1},
                                           Road{"GuidedChosenByItsNode", true, 0.0, true}),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.name);
                         });

} // namespace finish_outside
