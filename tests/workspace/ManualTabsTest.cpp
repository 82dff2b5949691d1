// Holding tabs placed by clicking: the mode and its handlers, the records
// and markers a click makes, the size the last settings give every tab, a
// removed marker taking its record with it, and the coordinate transfer.
#include "workspace/Interaction.h"

#include "model/Contour2DPath.h"
#include "model/Coordinates.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "workspace/Application.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Reads the marker's own vertices, without its matrix, so the result doesn't depend on where the
// tab stands. It equals half the tab length as long as the geometry is centred on x = 0: length 6
// gives 3.
float halfSizeOf(Mesh* marker)
{
    float half = 0.0f;
    for (const glm::vec3& p : marker->geometry->position.data)
        half = std::max(half, p.x);
    return half;
}

// The contour is both passed to the facade and set as the project's current path, because a
// click's outcome depends on the current path as well.
class ManualTabs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        outline = new Mesh("outline", nullptr, MeshType::Vector2D);
        app.getScene()->add("Geometry", outline);
        contour.setType(PathType::Contour2D);
        ProjectManager::getInstance().setCurPath(&contour);
    }
    void TearDown() override
    {
        // The facade and the project manager are singletons that outlive the fixture. The mode
        // ends while the contour is still current, then the pointer is cleared before the contour
        // member is destroyed.
        facade->exitAddSupportMode();
        ProjectManager::getInstance().setCurPath(nullptr);
        ProjectManager::getInstance().resetProjectInfo();
    }

    // The workspace's part of an accepted click: every handler with the
    // point, the segment and the current sizes.
    void click(glm::vec3 point)
    {
        Utility::ClosetSegInfo segment;
        segment.meshId = outline->uuid;
        // The segment runs 10 units along x with the click at its middle, so a click at x = 30
        // gives 25 to 35.
        segment.segStart = point - glm::vec3(5, 0, 0);
        segment.segEnd = point + glm::vec3(5, 0, 0);
        segment.closestPoint = point;
        segment.direction = glm::vec3(1, 0, 0);
        // Iterates over a copy, since a handler may end the mode and empty the application's list
        // while the loop is running.
        const auto handlers = app.supportPlacementCallbacks;
        // The sizes are read at click time from the parameters the last addSupportToMeshes call
        // stored: length in [0], width in [1].
        for (const auto& handler : handlers)
            handler(point.x, point.y, point.z, segment, app.graphicParameters[0],
                    app.graphicParameters[1]);
    }

    Application app{800, 600};
    Interaction* facade = Interaction::getInstance();
    Mesh* outline = nullptr;
    Contour2DPath contour;
};

TEST_F(ManualTabs, WidthChangedInAddModeSizesEveryTab)
{
    facade->addSupportToMeshes(2, 0, 1, 30.0f, 4.0f, 1.5f, &contour);
    EXPECT_EQ(app.placementMode, Application::PlacementSupport);
    EXPECT_EQ(app.getScene()->pickFilter, 1);
    ASSERT_EQ(app.supportPlacementCallbacks.size(), 1u);
    click({0, 0, 0});
    click({10, 0, 0});
    click({20, 0, 0});
    ASSERT_EQ(contour.getSupportList().size(), 3);
    EXPECT_EQ(contour.getSupportList()[0].length, 4.0f);

    // The dialog's order for a new width while adding.
    QList<support> tabs = contour.getSupportList();
    // The reset changes the list it is given and resizes the markers in the scene, so the records
    // have to be stored back in the contour afterwards.
    facade->ResetSupportFuncs(0, 6.0f, 1.5f, tabs);
    contour.setSupportList(tabs);
    // Installing appends a handler, so without this clearing the next click would make two tabs
    // and the total would be five instead of four.
    facade->ClearSupportFuncs();
    facade->addSupportToMeshes(2, 0, 1, 30.0f, 6.0f, 1.5f, &contour);
    ASSERT_EQ(app.supportPlacementCallbacks.size(), 1u);
    click({30, 0, 0});

    const QList<support> all = contour.getSupportList();
    ASSERT_EQ(all.size(), 4);
    // Three tabs were resized from 4 to 6 and the fourth was placed at 6; records and markers must
    // not show which is which.
    for (const support& tab : all) {
        EXPECT_EQ(tab.length, 6.0f);
        EXPECT_EQ(tab.width, 1.5f);
        EXPECT_EQ(tab.shape, 0);
        EXPECT_EQ(tab.mesh_uuid, outline->uuid);
        Mesh* marker = app.getScene()->getMeshById(tab.idmesh);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->kind, MeshType::TabMarker);
        EXPECT_EQ(marker->parent, outline);
        EXPECT_FLOAT_EQ(halfSizeOf(marker), 3.0f);
    }
    EXPECT_EQ(all[3].position, glm::vec3(30, 0, 0));
    EXPECT_EQ(all[3].lineseg_end, glm::vec3(35, 0, 0));

    facade->exitAddSupportMode();
    EXPECT_EQ(app.placementMode, Application::PlacementNone);
    EXPECT_EQ(app.getScene()->pickFilter, 0);
    EXPECT_TRUE(app.supportPlacementCallbacks.empty());
    EXPECT_EQ(contour.getSupportList().size(), 4); // tabs stay
}

TEST_F(ManualTabs, HandlersByShapeAndMode)
{
    // Two installs without clearing: two tabs per click.
    facade->addSupportToMeshes(2, 1, 0, 0.0f, 4.0f, 1.0f, &contour);
    facade->addSupportToMeshes(2, 1, 0, 0.0f, 4.0f, 1.0f, &contour);
    click({0, 0, 0});
    ASSERT_EQ(contour.getSupportList().size(), 2);
    EXPECT_EQ(contour.getSupportList()[0].shape, 1);

    // Shape 2: the mode is on but clicks add nothing.
    facade->exitAddSupportMode();
    // The exit above emptied the handler list, so the empty list checked below shows that shape 2
    // installs none.
    facade->addSupportToMeshes(2, 2, 0, 0.0f, 4.0f, 1.0f, &contour);
    EXPECT_EQ(app.placementMode, Application::PlacementSupport);
    EXPECT_EQ(app.getScene()->pickFilter, 1);
    EXPECT_TRUE(app.supportPlacementCallbacks.empty());

    // Mode 1 leaves the placement mode and keeps the sizes, handlers stay.
    facade->addSupportToMeshes(2, 0, 0, 0.0f, 4.0f, 1.0f, &contour);
    // Mode 1 neither adds nor removes a handler: the one counted below comes from the call before.
    // The sizes 7 and 2 are still stored.
    facade->addSupportToMeshes(1, 0, 0, 0.0f, 7.0f, 2.0f, &contour);
    EXPECT_EQ(app.placementMode, Application::PlacementNone);
    EXPECT_EQ(app.graphicParameters[0], 7.0f);
    EXPECT_EQ(app.graphicParameters[1], 2.0f);
    EXPECT_EQ(app.supportPlacementCallbacks.size(), 1u);
}

TEST_F(ManualTabs, ResetGivesShapeAndSizeToTabsWithMarkers)
{
    facade->addSupportToMeshes(2, 0, 0, 0.0f, 4.0f, 1.0f, &contour);
    click({0, 0, 0});
    click({10, 0, 0});
    QList<support> tabs = contour.getSupportList();
    support orphan;
    // An id that matches no mesh in the scene makes the reset skip the whole record, so this one
    // keeps shape 0 and length 9.
    orphan.idmesh = "no such marker";
    orphan.length = 9.0f;
    tabs.append(orphan);
    // The first argument is not stored as it is: 5 gives shape 1 here, while 0 gives shape 0 in
    // the width test.
    facade->ResetSupportFuncs(5, 8.0f, 2.0f, tabs);
    ASSERT_EQ(tabs.size(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tabs[i].shape, 1);
        EXPECT_EQ(tabs[i].length, 8.0f);
        EXPECT_EQ(tabs[i].width, 2.0f);
    }
    EXPECT_EQ(tabs[2].shape, 0);
    EXPECT_EQ(tabs[2].length, 9.0f);
}

TEST_F(ManualTabs, RemovedMarkerTakesItsRecord)
{
    facade->addSupportToMeshes(2, 0, 0, 0.0f, 4.0f, 1.0f, &contour);
    click({0, 0, 0});
    click({10, 0, 0});
    // A separate copy, so both ids can still be looked up after the contour has dropped the first
    // record.
    const QList<support> tabs = contour.getSupportList();
    ASSERT_EQ(tabs.size(), 2);
    // The workspace announces the marker a click hit.
    Sigs::get()->sigRemovedMeshId(tabs[0].idmesh);
    const QList<support> left = contour.getSupportList();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].idmesh, tabs[1].idmesh);
    EXPECT_EQ(app.getScene()->getMeshById(tabs[0].idmesh), nullptr);
    EXPECT_NE(app.getScene()->getMeshById(tabs[1].idmesh), nullptr);
    // The marker must also leave its parent's child list, not just the lookup by id.
    EXPECT_EQ(outline->children.size(), 1u);
}

TEST_F(ManualTabs, OperationGoneEndsTheMode)
{
    facade->addSupportToMeshes(2, 0, 0, 0.0f, 4.0f, 1.0f, &contour);
    // Clearing the path does not end the mode by itself; the next click finds no current
    // operation, leaves the mode and adds no marker.
    ProjectManager::getInstance().setCurPath(nullptr);
    click({0, 0, 0});
    EXPECT_EQ(app.placementMode, Application::PlacementNone);
    EXPECT_EQ(app.getScene()->pickFilter, 0);
    EXPECT_TRUE(outline->children.empty());
}

TEST_F(ManualTabs, CoordinateTransfer)
{
    StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    stock.length = 100.0;
    stock.width = 60.0;
    stock.height = 20.0;
    Mesh coordinate("system", nullptr, MeshType::Coordinate);
    glm::mat4 placed(1.0f);
    placed[3] = glm::vec4(12.0f, 7.0f, 3.0f, 1.0f);
    coordinate.localMatrix = placed;
    // The result takes its first three columns from this world matrix and its translation from the
    // coordinate mesh. The half-radian turn makes an identity rotation show up as a failure.
    AxisNodeMesh axis("axis", nullptr);
    axis.worldMatrix = glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0, 0, 1));

    struct Case
    {
        int a;
        int b; // answered on the origin signal; -1: nothing answers
        glm::vec3 expected;
    };
    // Origin 0 leaves the position alone. Origin 5 negates x and z and adds the stock's length and
    // height: -12 + 100 = 88, -3 + 20 = 17, and an answer of 0 changes nothing. Origin 2 answered
    // with 7 gives z = -3 - 20 = -23. In these cases y stays 7 and the stock width has no effect.
    const std::vector<Case> cases = {
        {0, -1, {12.0f, 7.0f, 3.0f}},
        {5, -1, {-12.0f + 100.0f, 7.0f, -3.0f + 20.0f}},
        {5, 0, {88.0f, 7.0f, 17.0f}},
        {2, 7, {-12.0f, 7.0f, -3.0f - 20.0f}},
    };
    for (const Case& c : cases) {
        coordinate.originPoint = c.a;
        // Scoped to one pass of the loop, so the connection is dropped before the next case and
        // its answer cannot reach it.
        boost::signals2::scoped_connection answer;
        if (c.b >= 0)
            answer = Sigs::get()->sigOriginPoint.connect(
                [b = c.b](OriginPoint& origin) { origin = static_cast<OriginPoint>(b); });
        const glm::mat4 m = facade->GetMat4CoordinateTransfer(&coordinate, &axis);
        // Exact comparison works because all the sums are small whole numbers, which a float holds
        // without rounding.
        EXPECT_EQ(glm::vec3(m[3]), c.expected) << c.a << " " << c.b;
        EXPECT_EQ(m[3][3], 1.0f);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(m[column], axis.worldMatrix[column]);
    }
}

} // namespace
