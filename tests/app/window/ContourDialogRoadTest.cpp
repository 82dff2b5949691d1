// The 2D contour dialog by hand in the program's own window, under the
// German locale: a new custom three-axis project, a 40 x 30 mm rectangle
// drawn in a DXF added through the menu and picked in the 3D view, a 2D
// contour made through "Add Toolpath" with "3,5" typed as its end depth, a
// 6 mm flat end chosen in the cutter library and four automatic tabs 6 mm
// wide generated, then calculated: the toolpath runs outside the rectangle
// by the cutter's radius and lifts over the tabs. Then one tab placed by
// hand: "Add" shows the add-tab cursor, a click on the rectangle's edge in
// the view puts a tab there, "Exit Add" gives the arrow back. Only input
// events reach the widgets; boxes, the library and file dialogs are
// answered by the modal seam.
#include "model/Contour2DPath.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/OperationDialogRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "ui/view3d/MainWidget.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using dialogroad::scrollToSee;
using dialogroad::toolpathsOf;
using testwait::pumpUntil;

constexpr double kWidth = 40.0;
constexpr double kHeight = 30.0;

using ContourDialogRoad = OperationDialogRoad;

// The tab markers on the drawing.
std::vector<Mesh*> tabMarkers(Mesh* drawing)
{
    std::vector<Mesh*> markers;
    drawing->traverse([&](Mesh* node) {
        if (node->kind == MeshType::TabMarker)
            markers.push_back(node);
    });
    return markers;
}

// How far (x, y) lies outside the rectangle's outline.
double outsideBy(const glm::AABB& box, const glm::vec3& p)
{
    const double dx = std::max({double(box.min.x - p.x), 0.0, double(p.x - box.max.x)});
    const double dy = std::max({double(box.min.y - p.y), 0.0, double(p.y - box.max.y)});
    return std::hypot(dx, dy);
}

TEST_F(ContourDialogRoad, AutomaticTabsCalculatedThenOneTabPlacedByHand)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());

    // A new custom three-axis project, and the rectangle picked in the view.
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    ASSERT_TRUE(projectWithRectangle(design, files, kWidth, kHeight, drawing));
    MainWidget* view = design.view;
    Scene& scene = *design.scene;
    const glm::AABB bounds = drawing->getWorldBounds();

    BasePathWgt* dialog = nullptr;
    Paths* operation = nullptr;
    ASSERT_TRUE(openDialog(design, QStringLiteral("2D Contour"), dialog, operation));
    auto* contour = dynamic_cast<Contour2DPath*>(operation);
    ASSERT_NE(contour, nullptr);
    ASSERT_EQ(contour->getType(), PathType::Contour2D);

    ASSERT_TRUE(byhand::type(dialog, QStringLiteral("lineEditEndDepth"), QStringLiteral("3,5")));
    chooseInLibrary(QStringLiteral("Flat 6"));
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listWidget"));
    ASSERT_NE(list, nullptr);
    // A one-cutter kind shows no list: its cutter comes by "Choose Tool".
    const QString toolButton = list->isVisible() && list->model()->rowCount() == 0
                                   ? QStringLiteral("pushButton_AddTool")
                                   : QStringLiteral("btnChooseTool");
    ASSERT_TRUE(scrollToSee(dialog, toolButton));
    ASSERT_TRUE(byhand::click(dialog, toolButton));
    ASSERT_EQ(script.boxes.size(), 1u) << "the library was not asked for";
    script.boxes.clear();

    // Four automatic tabs, 6 mm wide, generated.
    ASSERT_TRUE(scrollToSee(dialog, QStringLiteral("radioButton_default")));
    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("radioButton_default")));
    ASSERT_TRUE(scrollToSee(dialog, QStringLiteral("pushButton_add_tab")));
    ASSERT_TRUE(byhand::type(dialog, QStringLiteral("lineEdit_nums"), QStringLiteral("4")));
    ASSERT_TRUE(byhand::type(dialog, QStringLiteral("lineEdit_tabs_width"), QStringLiteral("6")));
    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("pushButton_add_tab")));
    ASSERT_TRUE(pumpUntil("four tabs", [&] { return tabMarkers(drawing).size() == 4u; }));

    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(pumpUntil("the toolpath", [&] {
        return contour->getPathState() != PathState::None || !script.boxes.empty();
    }));
    ASSERT_TRUE(script.boxes.empty()) << script.boxes.front().text.toStdString();
    EXPECT_EQ(contour->getPathState(), PathState::Success);
    EXPECT_DOUBLE_EQ(contour->getDepth()->getEndDepth(), 3.5);
    EXPECT_EQ(contour->getTab().getSupportTabs(), 1);
    EXPECT_DOUBLE_EQ(contour->getTab().getTabsWidth(), 6.0);
    const QList<support> tabs = contour->getSupportList();
    ASSERT_EQ(tabs.size(), 4);
    // Tab records are in the work coordinate system's frame.
    AxisNodeMesh* frame = scene.getCoordinateById(scene.currentCoordinateId);
    ASSERT_NE(frame, nullptr);
    std::vector<glm::vec3> tabsAt;
    for (const support& tab : tabs)
        tabsAt.push_back(glm::vec3(frame->worldMatrix * glm::vec4(tab.position, 1.0f)));
    EXPECT_EQ(tabMarkers(drawing).size(), 4u);

    // The toolpath: below the top it runs the cutter's radius outside the
    // rectangle, down to 3.5, and over each tab it stays higher.
    const std::vector<Mesh*> toolpaths = toolpathsOf(*contour, scene);
    ASSERT_FALSE(toolpaths.empty());
    const double top = bounds.max.z;
    const double radius = kCutterDiameter / 2.0;
    double deepest = std::numeric_limits<double>::max();
    std::vector<double> overTab(tabsAt.size(), std::numeric_limits<double>::max());
    for (Mesh* mesh : toolpaths) {
        EXPECT_EQ(mesh->name, "gcode_polyline");
        for (const glm::vec3& point : mesh->geometry->position.data) {
            const glm::vec3 world = glm::vec3(mesh->worldMatrix * glm::vec4(point, 1.0f));
            const double depth = world.z - top;
            if (depth > -1e-4)
                continue;
            deepest = std::min(deepest, depth);
            EXPECT_NEAR(outsideBy(bounds, world), radius, 0.005) << world.x << ' ' << world.y;
            for (size_t i = 0; i < tabsAt.size(); ++i) {
                const glm::vec3 at = tabsAt[i];
                if (std::hypot(world.x - at.x, world.y - at.y) < radius + 0.5)
                    overTab[i] = std::min(overTab[i], depth);
            }
        }
    }
    EXPECT_NEAR(deepest, -3.5, 1e-4);
    for (double depth : overTab) {
        EXPECT_LT(depth, 0.0); // the path passes there
        EXPECT_GT(depth, -3.5 + 0.5);
    }

    // One tab by hand: Add shows the add-tab cursor over the view, a click
    // on the edge puts a tab there, Exit Add gives the arrow back.
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
    ASSERT_TRUE(scrollToSee(dialog, QStringLiteral("radioButton_custom")));
    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("radioButton_custom")));
    ASSERT_TRUE(scrollToSee(dialog, QStringLiteral("pushButton_add_tab")));
    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("pushButton_add_tab")));
    const QCursor* cursor = QGuiApplication::overrideCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->pixmap().isNull());
    EXPECT_EQ(cursor->hotSpot(), QPoint(1, 1));
    // While adding, the tabs stand as generated: the four automatic ones.
    EXPECT_EQ(tabMarkers(drawing).size(), 4u);
    EXPECT_EQ(view->application()->placementMode, Application::PlacementSupport);
    // A click on the lower side, as far from every automatic tab as it
    // gets (a click on a tab takes it away), after the pointer moved there
    // as a user's does.
    glm::vec3 side(bounds.min.x, bounds.min.y, bounds.max.z);
    double clearance = -1.0;
    for (double x = bounds.min.x + 2.0; x <= bounds.max.x - 2.0; x += 0.5) {
        double nearest = std::numeric_limits<double>::max();
        for (const glm::vec3& at : tabsAt)
            nearest = std::min(nearest, double(std::hypot(at.x - x, at.y - bounds.min.y)));
        if (nearest > clearance) {
            clearance = nearest;
            side.x = static_cast<float>(x);
        }
    }
    // The view takes the point under the pointer in at its next frames:
    // a few frames drawn once the move has reached it, as a user's pause.
    ASSERT_TRUE(byhand::pointerOnView(*view, byhand::viewPixel(*view, side), 3));
    ASSERT_TRUE(byhand::clickView(*view, side));
    ASSERT_TRUE(
        pumpUntil("the tab by hand", [&] { return contour->getSupportList().size() == 5; }));
    const support placed = contour->getSupportList().last();
    const glm::vec3 placedAt = glm::vec3(frame->worldMatrix * glm::vec4(placed.position, 1.0f));
    EXPECT_NEAR(placedAt.x, side.x, 1.0);
    EXPECT_NEAR(placedAt.y, side.y, 1.0);
    EXPECT_NE(scene.getMeshById(placed.idmesh), nullptr);
    EXPECT_EQ(tabMarkers(drawing).size(), 5u);
    const QString picture = byhand::saveGrab(window, QStringLiteral("adding"));
    EXPECT_FALSE(picture.isEmpty());

    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("pushButton_add_tab")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(view->application()->placementMode, Application::PlacementNone);
}

} // namespace
