// The scene-wide searches of FuncYK: same-size rectangles and same-radius
// circles among the drawings, circular and level STEP meshes, and the
// meshes between two planes, all measured in the active coordinate system.
#include "tests/workspace/FeatureScene.h"

#include "workspace/FuncYK.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using featurescene::circleRing;
using featurescene::FeatureScene;
using featurescene::rectangleRing;

using Groups = FuncYK::MeshGroups;

// A circle drawn with segments of about 0.004, so its measured radius is
// its true one.
std::vector<glm::vec3> fineCircle(float radius, glm::vec3 centre = glm::vec3(0.0f))
{
    const int count = static_cast<int>(glm::two_pi<float>() * radius / 0.004f) + 1;
    return circleRing(radius, count, centre);
}

TEST(SimilarShapes2D, RectanglesGroupByRoundedSidesAndArea)
{
    FeatureScene work;
    Mesh* flat = work.outline(rectangleRing(10.0f, 20.0f));
    Mesh* upright = work.outline(rectangleRing(20.0f, 10.0f, 0.0f, glm::vec3(50.0f, 0.0f, 0.0f)));
    Mesh* turned = work.outline(rectangleRing(10.0f, 20.0f, 30.0f, glm::vec3(0.0f, 50.0f, 0.0f)));
    // Lifted along Z: measured in the XY plane all the same.
    Mesh* lifted = work.outline(rectangleRing(10.0f, 20.0f, 0.0f, glm::vec3(0.0f, 0.0f, 7.0f)));
    // Sides round alike, the area (200.12) does not.
    Mesh* larger =
        work.outline(rectangleRing(10.004f, 20.004f, 0.0f, glm::vec3(90.0f, 0.0f, 0.0f)));

    const Groups groups = FuncYK::FindSameRect2DFromScene(&work.scene());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (std::vector<Mesh*>{flat, upright, turned, lifted}));
    EXPECT_EQ(groups[1], (std::vector<Mesh*>{larger}));
}

TEST(SimilarShapes2D, GroupsAscendByShortSide)
{
    FeatureScene work;
    Mesh* square = work.outline(rectangleRing(5.0f, 5.0f));
    Mesh* first = work.outline(rectangleRing(3.0f, 8.0f, 0.0f, glm::vec3(20.0f, 0.0f, 0.0f)));
    // A closed polyline whose last vertex repeats the first.
    std::vector<glm::vec3> ring = rectangleRing(3.0f, 8.0f, 0.0f, glm::vec3(40.0f, 0.0f, 0.0f));
    ring.push_back(ring.front());
    Mesh* second = work.mesh(MeshType::Vector2D, ring);

    const Groups groups = FuncYK::FindSameRect2DFromScene(&work.scene());
    EXPECT_EQ(groups, (Groups{{first, second}, {square}}));
}

TEST(SimilarShapes2D, ShapesThatAreNoRectangles)
{
    FeatureScene work;
    // Corners cut off: eight hull corners.
    work.outline({glm::vec3(1, 0, 0), glm::vec3(9, 0, 0), glm::vec3(10, 1, 0), glm::vec3(10, 9, 0),
                  glm::vec3(9, 10, 0), glm::vec3(1, 10, 0), glm::vec3(0, 9, 0),
                  glm::vec3(0, 1, 0)});
    // A rhombus: equal sides, no right angle.
    work.outline(
        {glm::vec3(0, 0, 0), glm::vec3(10, 0, 0), glm::vec3(15, 8, 0), glm::vec3(5, 8, 0)});
    // A short side of 0.004.
    work.outline(rectangleRing(0.004f, 10.0f, 0.0f, glm::vec3(30.0f, 0.0f, 0.0f)));
    // Three points.
    work.outline({glm::vec3(0, 0, 0), glm::vec3(10, 0, 0), glm::vec3(0, 10, 0)});

    EXPECT_TRUE(FuncYK::FindSameRect2DFromScene(&work.scene()).empty());
}

TEST(SimilarShapes2D, CirclesJoinEveryGroupWithinTheTolerance)
{
    FeatureScene work;
    Mesh* a = work.outline(fineCircle(5.0f));
    Mesh* b = work.outline(fineCircle(5.0009f, glm::vec3(20.0f, 0.0f, 0.0f)));
    Mesh* c = work.outline(fineCircle(5.0015f, glm::vec3(40.0f, 0.0f, 0.0f)));
    Mesh* d = work.outline(fineCircle(5.0008f, glm::vec3(60.0f, 0.0f, 0.0f)));
    // A square's points lie between half the side and half the diagonal.
    work.outline(rectangleRing(10.0f, 10.0f, 0.0f, glm::vec3(0.0f, 40.0f, 0.0f)));

    EXPECT_EQ(FuncYK::FindSameCircle2DFromScene(&work.scene()), (Groups{{a, b, d}, {c, d}}));
}

TEST(SimilarShapes2D, CirclesAreFoundWhereverTheyStandIfTheyShow)
{
    FeatureScene work;
    // Upright, in the XZ plane.
    std::vector<glm::vec3> upright = fineCircle(3.0f);
    for (glm::vec3& p : upright)
        p = glm::vec3(p.x, 0.0f, p.y);
    Mesh* standing = work.outline(upright);
    // Under another coordinate system, turned and moved.
    Mesh* elsewhere =
        work.outline(fineCircle(3.0f), work.otherSystem(glm::vec3(100.0f, 30.0f, 0.0f), 30.0f));
    // Visible under a hidden parent.
    Mesh* parent = work.group();
    parent->show(false);
    Mesh* underHidden = work.outline(fineCircle(3.0f, glm::vec3(50.0f, 0.0f, 0.0f)), parent);
    // Hidden itself.
    work.outline(fineCircle(3.0f, glm::vec3(0.0f, 50.0f, 0.0f)))->show(false);

    const Groups groups = FuncYK::FindSameCircle2DFromScene(&work.scene());
    ASSERT_EQ(groups.size(), 1u);
    std::vector<Mesh*> found = groups[0];
    std::sort(found.begin(), found.end());
    std::vector<Mesh*> expected = {standing, elsewhere, underHidden};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST(SimilarShapes2D, MeasuredInTheActiveSystem)
{
    FeatureScene work;
    work.outline(rectangleRing(10.0f, 20.0f));
    // The active system stands up: the drawing is a line seen in its XY.
    const std::string standing = work.scene().addCoordinate(
        glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, -1.0f, 0.0f), "");
    ASSERT_TRUE(work.scene().activateCoordinate(standing));
    EXPECT_TRUE(FuncYK::FindSameRect2DFromScene(&work.scene()).empty());

    // An active id that names no node gives nothing.
    work.scene().currentCoordinateId = "no such system";
    EXPECT_TRUE(FuncYK::FindSameRect2DFromScene(&work.scene()).empty());
    EXPECT_TRUE(FuncYK::FindSameCircle2DFromScene(&work.scene()).empty());
    EXPECT_TRUE(FuncYK::FindSamePlane3DFromScene(&work.scene()).empty());
    EXPECT_TRUE(FuncYK::FindSameCircle3DFromScene(&work.scene(), false).empty());
}

// A closed tube of `count` points around, from z 0 to `height` above
// `base`, as STEP triangles.
Mesh* tube(FeatureScene& work, float diameter, float height, int count = 16,
           glm::vec3 base = glm::vec3(0.0f))
{
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    for (const glm::vec3& p : circleRing(diameter / 2.0f, count)) {
        vertices.push_back(base + p);
        vertices.push_back(base + p + glm::vec3(0.0f, 0.0f, height));
    }
    for (uint32_t k = 0; k < uint32_t(count); ++k) {
        const uint32_t n = (k + 1) % uint32_t(count);
        indices.insert(indices.end(), {2 * k, 2 * n, 2 * k + 1, 2 * n, 2 * n + 1, 2 * k + 1});
    }
    return work.mesh(MeshType::StepModel, vertices, nullptr, indices);
}

// A level square of side 10 at `height`, or one tilted about X.
Mesh* plate(FeatureScene& work, float height, float tiltDegrees = 0.0f)
{
    const float t = std::tan(glm::radians(tiltDegrees)) * 10.0f;
    return work.mesh(MeshType::StepModel,
                     {glm::vec3(0, 0, height), glm::vec3(10, 0, height),
                      glm::vec3(10, 10, height + t), glm::vec3(0, 10, height + t)},
                     nullptr, {0, 1, 2, 0, 2, 3});
}

TEST(SimilarFeatures3D, CylindersByRadiusAndDepth)
{
    FeatureScene work;
    Mesh* ten = tube(work, 10.0f, 5.0f);
    tube(work, 10.01f, 5.0f); // 0.005 from any radius in hundredths
    Mesh* shortOne = tube(work, 8.0f, 10.0f);
    Mesh* tallOne = tube(work, 8.0f, 12.0f);
    // A flat disc has no height; a drawing is no STEP mesh.
    std::vector<glm::vec3> disc = circleRing(5.0f, 16);
    disc.push_back(glm::vec3(0.0f));
    work.mesh(MeshType::StepModel, disc);
    work.outline(circleRing(5.0f, 16));

    EXPECT_EQ(FuncYK::FindSameCircle3DFromScene(&work.scene(), false),
              (Groups{{ten}, {shortOne, tallOne}}));
    EXPECT_EQ(FuncYK::FindSameCircle3DFromScene(&work.scene(), true),
              (Groups{{ten}, {shortOne}, {tallOne}}));
}

TEST(SimilarFeatures3D, LevelPlanesByHeight)
{
    FeatureScene work;
    Mesh* low = plate(work, 5.0f);
    Mesh* near = plate(work, 5.0005f);
    Mesh* apart = plate(work, 5.002f);
    plate(work, 5.0f, 30.0f); // tilted
    tube(work, 10.0f, 5.0f);  // walls, no plane
    std::vector<glm::vec3> disc = circleRing(5.0f, 16);
    disc.push_back(glm::vec3(0.0f));
    Mesh* flatDisc = work.mesh(MeshType::StepModel, disc);
    work.outline(rectangleRing(10.0f, 10.0f)); // a drawing at height 0

    EXPECT_EQ(FuncYK::FindSamePlane3DFromScene(&work.scene()),
              (Groups{{low, near}, {apart}, {flatDisc}}));
}

TEST(SimilarFeatures3D, MeshesBetweenTheFirstTwoPlanes)
{
    FeatureScene work;
    Mesh* bottom = plate(work, 0.0f);
    Mesh* top = plate(work, 10.0f);
    Mesh* higher = plate(work, 20.0f);
    Mesh* tilted = plate(work, 3.0f, 30.0f);
    Mesh* inside = tube(work, 4.0f, 9.9995f, 16, glm::vec3(0.0f, 0.0f, 0.0f));
    Mesh* exact = tube(work, 4.0f, 10.0005f, 16, glm::vec3(0.0f, 0.0f, -0.0005f));
    tube(work, 4.0f, 10.01f); // 0.01 above the band
    tube(work, 4.0f, 15.0f);
    Mesh* drawing = work.outline(rectangleRing(3.0f, 3.0f, 0.0f, glm::vec3(0.0f, 0.0f, 5.0f)));

    // Planes past the second and non-planes play no part.
    const std::vector<Mesh*> between =
        FuncYK::FindMeshesFromTwoPlane3D(&work.scene(), {tilted, bottom, top, higher});
    EXPECT_EQ(between, (std::vector<Mesh*>{tilted, inside, exact, drawing}));
    EXPECT_TRUE(FuncYK::FindMeshesFromTwoPlane3D(&work.scene(), {bottom, tilted}).empty());
    EXPECT_TRUE(FuncYK::FindMeshesFromTwoPlane3D(&work.scene(), {}).empty());
}

// The two-plane search run over the selection, its result dropped: with
// two meshes selected or more the meshes' boxes are brought up to date,
// and nothing else changes (selection, scene, meshes).
TEST(UncalledPartsBuilt, TheTwoPlaneSearchOverTheSelectionOnlyRefreshesBoxes)
{
    struct Case
    {
        const char* what;
        int selected; // of bottom, top, raised
        bool refreshed;
    };
    const Case cases[] = {
        {"nothing selected", 0, false},
        {"one plane", 1, false},
        {"two planes", 2, true},
        {"two planes and a mesh between", 3, true},
    };
    for (const Case& c : cases) {
        FeatureScene work;
        Mesh* bottom = plate(work, 0.0f);
        Mesh* top = plate(work, 10.0f);
        Mesh* raised = tube(work, 4.0f, 5.0f);
        const std::vector<Mesh*> all{bottom, top, raised};
        // Lifted by 1 behind the boxes' back: their kept boxes are stale.
        std::vector<float> staleLow;
        for (Mesh* mesh : all) {
            staleLow.push_back(mesh->worldBounds.min.z);
            for (glm::vec3& p : mesh->geometry->position.data)
                p.z += 1.0f;
        }
        const std::vector<Mesh*> chosen(all.begin(), all.begin() + c.selected);
        work.scene().selectedMeshes = chosen;
        const std::size_t children = work.active()->children.size();

        Interaction::getInstance()->YKTT();

        EXPECT_EQ(work.scene().selectedMeshes, chosen) << c.what;
        EXPECT_EQ(work.active()->children.size(), children) << c.what;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const float expected = c.refreshed ? staleLow[i] + 1.0f : staleLow[i];
            if (c.refreshed && int(i) >= c.selected)
                continue; // the search may look at the rest of the scene
            EXPECT_FLOAT_EQ(all[i]->worldBounds.min.z, expected) << c.what << ", mesh " << i;
        }
    }
}

} // namespace
