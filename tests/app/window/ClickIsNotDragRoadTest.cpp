// Holding tabs placed by hand in the program's window: each click in the
// view acts where it is pressed. A user who clicks one spot of the outline
// and then another without moving the pointer in between (a press and a
// release straight at the new spot, as a quick hand or a tablet gives)
// gets a second tab there, and the first one stays.
#include "tests/app/window/FirstJobRoad.h"

#include "model/Contour2DPath.h"
#include "scene/AxisNodeMesh.h"
#include "scene/MeshType.h"
#include "workspace/Application.h"

#include <QTest>

#include <vector>

namespace {

using testwait::pumpUntil;

class ClickIsNotDrag : public FirstJobRoad
{
protected:
    // Where the tab records stand, in the world.
    static std::vector<glm::vec3> tabsAt(const Contour2DPath& contour, Scene& scene)
    {
        std::vector<glm::vec3> at;
        AxisNodeMesh* frame = scene.getCoordinateById(scene.currentCoordinateId);
        if (!frame)
            return at;
        for (const support& tab : contour.getSupportList())
            at.push_back(glm::vec3(frame->worldMatrix * glm::vec4(tab.position, 1.0f)));
        return at;
    }
    static int markersOn(Mesh* drawing)
    {
        int count = 0;
        drawing->traverse([&](Mesh* node) { count += node->kind == MeshType::TabMarker; });
        return count;
    }
};

} // namespace

TEST_F(ClickIsNotDrag, ASecondClickWithoutAMovePlacesItsOwnTab)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    // The rectangle stays selected: tabs go on the selected outline.
    ASSERT_TRUE(projectWithRectangle(design, drawing, false));
    BasePathWgt* panel = nullptr;
    Paths* operation = nullptr;
    ASSERT_TRUE(openOperation(design, QStringLiteral("2D Contour"), panel, operation));
    auto* contour = dynamic_cast<Contour2DPath*>(operation);
    ASSERT_NE(contour, nullptr);
    MainWidget& view = *design.view;
    Scene& scene = *design.scene;

    // Tabs by hand: "Custom", then "Add".
    ASSERT_TRUE(
        byhand::scrollTo(byhand::findAll(panel, QStringLiteral("radioButton_custom")).value(0)));
    ASSERT_TRUE(byhand::clickMark(byhand::find(panel, QStringLiteral("radioButton_custom"))));
    ASSERT_TRUE(
        byhand::scrollTo(byhand::findAll(panel, QStringLiteral("pushButton_add_tab")).value(0)));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("pushButton_add_tab")));
    ASSERT_EQ(view.application()->placementMode, Application::PlacementSupport);

    // The first tab on the lower side, 10 mm in from the left, where the
    // pointer came to rest first.
    const glm::AABB bounds = drawing->getWorldBounds();
    const glm::vec3 first(bounds.min.x + 10, bounds.min.y, bounds.max.z);
    const glm::vec3 second(bounds.max.x - 10, bounds.min.y, bounds.max.z);
    ASSERT_TRUE(byhand::pointerOnView(view, byhand::viewPixel(view, first), 3));
    ASSERT_TRUE(byhand::clickView(view, first));
    ASSERT_TRUE(pumpUntil("the first tab", [&] { return contour->getSupportList().size() == 1; }));
    ASSERT_TRUE(byhand::framesPainted(view, 3));

    // Then a press and a release on the same side 10 mm in from the right,
    // with no move before them: the view's pointer still rests on the first
    // tab.
    ASSERT_TRUE(byhand::clickView(view, second));
    ASSERT_TRUE(byhand::framesPainted(view, 3));
    const std::vector<glm::vec3> tabs = tabsAt(*contour, scene);
    ASSERT_EQ(tabs.size(), 2u) << "the click took the first tab away instead";
    EXPECT_EQ(markersOn(drawing), 2);
    for (const auto& [tab, wanted] : {std::pair(tabs[0], first), std::pair(tabs[1], second)}) {
        EXPECT_NEAR(tab.x, wanted.x, 1.0);
        EXPECT_NEAR(tab.y, wanted.y, 1.0);
    }
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("two-tabs")).isEmpty());

    ASSERT_TRUE(byhand::click(panel, QStringLiteral("pushButton_add_tab")));
    EXPECT_EQ(view.application()->placementMode, Application::PlacementNone);
}
