// What a whole frame shows where the test projects it (background, the
// floor grid's edge, the selection halo beside a selected box, the view
// cube), and a hovered mesh deleted between frames: neither drawn nor
// clicked afterwards.
#include "render/gizmo/GizmoController.h"
#include "tests/render/WorkspaceGlFixture.h"

#include <algorithm>
#include <vector>

namespace {

using namespace workspace_gl;

using FrameDraw = WorkspaceGl;

// The darkest red value within `reach` pixels of p along x.
int darkestRedAlongX(WorkspaceHost& host, glm::vec2 p, int reach)
{
    int darkest = 255;
    for (int dx = -reach; dx <= reach; ++dx)
        darkest = std::min<int>(darkest,
                                host.pixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y))[0]);
    return darkest;
}

} // namespace

TEST_F(FrameDraw, BackgroundGridEdgeHaloAndCubeAreWhereTheyAreProjected)
{
    // A blue box, selected, away from the frame's own axes.
    Mesh* box = solidBox(*app->scene, glm::vec3(-80, -80, 0), glm::vec3(-40, -40, 10),
                         glm::vec3(0, 0, 1), "box");
    app->scene->selectMeshes({box}, true);
    // The transform gizmo would stand over the box's middle.
    app->gizmoController->visible = false;
    host->frame();
    host->frame();
    const Camera& camera = *app->camera;
    const auto at = [&](glm::vec3 world) { return viewPixel(camera, 400, 300, world); };

    // Empty floor inside the grid.
    const glm::vec2 floor = at(glm::vec3(-150, 150, 0));
    EXPECT_TRUE(isBackground(host->pixel(static_cast<int>(floor.x), static_cast<int>(floor.y))));

    // The grid's right edge (x = 200 in the world) is a grey line.
    const glm::vec2 edge = at(glm::vec3(200, 0, 5));
    ASSERT_LT(edge.x, 398.0f);
    EXPECT_LT(darkestRedAlongX(*host, edge, 2), 190);

    // Inside the box: its blue. Just outside its left edge: the halo's
    // orange over the background (red above green above blue).
    const glm::vec2 centre = at(frameOrigin + glm::vec3(-60, -60, 10));
    const auto inside = host->pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_LT(inside[0], 60);
    EXPECT_GT(inside[2], 150);
    const glm::vec2 left = at(frameOrigin + glm::vec3(-80, -60, 10));
    const auto halo = host->pixel(static_cast<int>(left.x) - 2, static_cast<int>(left.y));
    EXPECT_GT(halo[0], halo[1]);
    EXPECT_GT(halo[1], halo[2]);
    EXPECT_LT(halo[2], 200);

    // The view cube's middle (from the right edge: x = 400 - 129 + 64,
    // y = 50 + 64) shows the cube, its corner of the rectangle the scene.
    EXPECT_FALSE(isBackground(host->pixel(335, 114)));
    EXPECT_TRUE(isBackground(host->pixel(272, 51)));

    // Unselected: no halo.
    app->scene->unselectMeshes();
    host->frame();
    EXPECT_TRUE(isBackground(host->pixel(static_cast<int>(left.x) - 2, static_cast<int>(left.y))));
}

TEST_F(FrameDraw, AHoveredMeshDeletedIsNeitherDrawnNorClicked)
{
    Mesh* box = solidBox(*app->scene, glm::vec3(-80, -80, 0), glm::vec3(-40, -40, 10),
                         glm::vec3(1, 0, 0), "box");
    const std::string id = box->uuid;
    const glm::ivec2 spot = mouseAt(glm::vec3(-60, -60, 10));
    moveMouse(spot);
    ASSERT_TRUE(frameUntilHover());
    ASSERT_EQ(app->hover.hoveredMeshIds, std::vector<std::string>{id});

    app->scene->remove(box);
    delete box;
    // The click at the hover spot reuses the result taken before: nothing
    // of it exists any more.
    click(spot);
    EXPECT_TRUE(app->scene->selectedMeshes.empty());
    host->frame();
    const glm::vec2 p = viewPixel(*app->camera, 400, 300, frameOrigin + glm::vec3(-60, -60, 10));
    EXPECT_TRUE(isBackground(host->pixel(static_cast<int>(p.x), static_cast<int>(p.y))));
}
