// From a drawn outline to G-code through the real path generator: a 40 x 30
// rectangle in the workspace's scene, a 2D contour outside it with a 6 mm
// flat end, two layers and automatic holding tabs, generated through the
// facade; its preview in the scene and its G-code read back line by line.

#include "model/Contour2DPath.h"
#include "model/Tool.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "tests/workspace/ProgramMoves.h"
#include "toolpath/engine/PathContant.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using brenwick::test::ProgramMove;

// Distance from (x, y) to the outline of the rectangle [0, 40] x [0, 30]
// for a point outside it.
double outsideDistance(double x, double y)
{
    const double dx = std::max({0.0 - x, 0.0, x - 40.0});
    const double dy = std::max({0.0 - y, 0.0, y - 30.0});
    return std::hypot(dx, dy);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the last line is ended";
    return out;
}

TEST(BridgeRoadTest, RectangleContourWithTabsToGcode)
{
    EngineHeightsGuard saved;
    Application app(800, 600);
    Scene* scene = app.getScene();
    const std::string work = scene->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                  glm::vec3(0.0f, 0.0f, 1.0f), "Work");
    scene->activateCoordinate(work);
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kLines;
    const glm::vec3 corners[] = {{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}};
    for (int i = 0; i < 4; ++i) {
        geometry->position.data.push_back(corners[i]);
        geometry->position.data.push_back(corners[(i + 1) % 4]);
    }
    auto* outline = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    outline->kind = MeshType::Vector2D;
    ASSERT_NE(scene->addToCoordinate(outline), nullptr);

    Contour2DPath path;
    auto* tool = new Tool();
    tool->setToolName("Flat 3");
    tool->setToolType(1);
    tool->setDiameter(6.0);
    tool->setStepDown(1.0);
    path.appendTool(tool);
    path.setSelectedMeshesUuid({outline->uuid});
    path.setContourPosition(static_cast<ContourPosition>(0));
    path.getDepth()->setStartDepth(0.0);
    path.getDepth()->setEndDepth(2.0);
    Tab tab = path.getTab();
    tab.setSupportTabs(static_cast<SupportTabs>(1));
    tab.setTabelsLayout(static_cast<TabLayout>(1));
    tab.tabsAutoNums = 4;
    tab.setTabsWidth(4.0);
    tab.setTabsHeight(1.0);
    path.setTab(tab);

    Interaction& facade = *Interaction::getInstance();
    ASSERT_EQ(facade.generateContourPath(&path), 0);

    // Tabs: one record and one hidden marker per straight side.
    const QList<support> tabs = path.getSupportList();
    ASSERT_EQ(tabs.size(), 4);
    for (const support& s : tabs) {
        Mesh* marker = scene->getMeshById(s.idmesh);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->parent, outline);
        EXPECT_FALSE(marker->visibility());
    }

    // Preview: one toolpath polyline under the active coordinate system,
    // kept with the operation with its time.
    const auto map = path.getMapGcodeMeshesUuid();
    ASSERT_EQ(map.size(), 1u);
    ASSERT_EQ(map.begin()->second.size(), 1u);
    Mesh* preview = scene->getMeshById(map.begin()->second.front());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->name, "gcode_polyline");
    EXPECT_EQ(preview->kind, MeshType::Toolpath);
    EXPECT_EQ(preview->parent, scene->getCoordinateById(work));
    EXPECT_GT(path.getEstimatedProcessingTime(), 0.0);
    EXPECT_NE(path.getEstimatedProcessingTime(), 3120.0);

    // The stored program, read move by move with its modal words.
    facade.SetGcodeStringToPath(&path);
    const std::string program = path.getGcodeString();
    lines(program); // every line ended
    const std::vector<ProgramMove> moves = brenwick::test::programMoves(program);
    ASSERT_GT(moves.size(), 4u);

    // The lift after the tool change, a rapid over the first cutting point,
    // then down at the plunge feed; a lift to a height above the stock at
    // the end.
    EXPECT_EQ(moves.front().code, 0);
    EXPECT_FALSE(moves.front().movesPlane) << moves.front().line;
    const ProgramMove& first = moves[1];
    EXPECT_EQ(first.code, 0);
    const auto firstCut =
        std::find_if(moves.begin(), moves.end(), [](const ProgramMove& m) { return m.code != 0; });
    ASSERT_NE(firstCut, moves.end());
    EXPECT_EQ(first.x, firstCut->x);
    EXPECT_EQ(first.y, firstCut->y);
    EXPECT_EQ(moves.back().code, 0);
    EXPECT_GE(moves.back().z, 0.0);

    // Every cut lies the cutter's radius outside the rectangle, layer 1 at
    // Z -1 before layer 2 at Z -2; within layer 2 the cutter rises to the
    // tab's top (Z -1) only over a tab.
    bool secondLayer = false;
    std::vector<bool> raised(static_cast<size_t>(tabs.size()), false);
    for (const ProgramMove& m : moves) {
        if (m.code == 0 || m.z >= 0.0)
            continue;
        // The program's coordinates carry two decimals: 0.005 on each axis.
        EXPECT_NEAR(outsideDistance(m.x, m.y), 3.0, 0.0071) << m.line;
        if (m.z == -2.0)
            secondLayer = true;
        if (!secondLayer) {
            EXPECT_EQ(m.z, -1.0) << m.line;
            continue;
        }
        ASSERT_TRUE(m.z == -2.0 || m.z == -1.0) << m.line;
        if (m.z != -1.0)
            continue;
        // The raised point sits at the tab, pushed out by the radius.
        bool overTab = false;
        for (int i = 0; i < tabs.size(); ++i) {
            const glm::vec3 p = tabs[i].position;
            const double along = std::hypot(m.x - p.x, m.y - p.y);
            if (std::fabs(along - 3.0) < 0.01) {
                raised[static_cast<size_t>(i)] = true;
                overTab = true;
            }
        }
        EXPECT_TRUE(overTab) << m.line;
    }
    EXPECT_TRUE(secondLayer);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), true), tabs.size());
}

} // namespace
