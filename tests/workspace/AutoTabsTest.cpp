// Automatic holding tabs: where they go on straight and curved outlines, by
// number and by distance, their markers and records, and the default tabs
// a 2D contour gets.

#include "geometry/MathConstants.h"
#include "tests/workspace/BridgeFixture.h"

#include "model/Contour2DPath.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using bridgetest::BridgeWorkspace;

void expectPoints(const QList<support>& tabs, const std::vector<glm::vec3>& expected)
{
    ASSERT_EQ(static_cast<size_t>(tabs.size()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(tabs[static_cast<int>(i)].position.x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(tabs[static_cast<int>(i)].position.y, expected[i].y, 1e-3) << i;
        EXPECT_NEAR(tabs[static_cast<int>(i)].position.z, expected[i].z, 1e-3) << i;
    }
}

class AutoTabsTest : public ::testing::Test, protected BridgeWorkspace
{
protected:
    QList<support> place(std::vector<Mesh*> meshes, int shape, int layout, float distance,
                         float count, float width = 5.0f, float height = 1.0f)
    {
        QList<support> tabs;
        facade.addSupportToMeshesAuto(1, std::move(meshes), shape, layout, distance, count, width,
                                      height, tabs);
        return tabs;
    }

    Interaction& facade = *Interaction::getInstance();
};

TEST_F(AutoTabsTest, StraightRunsOfARectangleShareTheTabsLongestFirst)
{
    struct Case
    {
        float count;
        std::vector<glm::vec3> tabs;
    };
    const Case cases[] = {
        {4, {{50, 0, 0}, {100, 24.75f, 0}, {50.25f, 50, 0}, {0, 25.25f, 0}}},
        {2, {{50, 0, 0}, {50.25f, 50, 0}}},
        {6,
         {{25.25f, 0, 0},
          {74.75f, 0, 0},
          {100, 24.75f, 0},
          {75.125f, 50, 0},
          {25.375f, 50, 0},
          {0, 25.25f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Mesh* outline = rectangle(0, 0, 100, 50);
        expectPoints(place({outline}, 0, 1, 0.0f, c.count), c.tabs);
    }
}

TEST_F(AutoTabsTest, RecordsAndMarkersOfEachTab)
{
    Mesh* outline = rectangle(0, 0, 100, 50);
    const QList<support> tabs = place({outline}, 1, 1, 0.0f, 4, 5.0f, 1.5f);
    ASSERT_EQ(tabs.size(), 4);
    ASSERT_EQ(outline->children.size(), 4u);
    const support& first = tabs.first();
    EXPECT_EQ(first.shape, 1);
    EXPECT_EQ(first.type, 0);
    EXPECT_EQ(first.distancenum, 0.0);
    EXPECT_EQ(first.length, 5.0f);
    EXPECT_EQ(first.width, 1.5f);
    EXPECT_EQ(first.mesh_uuid, outline->uuid);
    // The nearest segment as the outline's point list runs backwards over
    // it: from its second point to its first.
    EXPECT_EQ(first.lineseg_start, glm::vec3(100, 0, 0));
    EXPECT_EQ(first.lineseg_end, glm::vec3(0, 0, 0));
    EXPECT_NEAR(first.intersect_point.x, 50.0f, 1e-3);
    EXPECT_EQ(first.normal, glm::vec3(-1, 0, 0));
    Mesh* marker = app.getScene()->getMeshById(first.idmesh);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->parent, outline);
    EXPECT_EQ(marker->kind, MeshType::TabMarker);
    // The placement leaves tab mode with the tab's sizes as the current ones.
    EXPECT_EQ(app.placementMode, 0);
    EXPECT_EQ(app.graphicParameters[0], 5.0f);
    EXPECT_EQ(app.graphicParameters[1], 1.5f);
}

TEST_F(AutoTabsTest, WidthRuleThenTopUpOnOneSegment)
{
    Mesh* segment = outline({{0, 0}, {12, 0}}, false);
    expectPoints(place({segment}, 0, 1, 0.0f, 4),
                 {{1.5f, 0, 0}, {4.5f, 0, 0}, {7.5f, 0, 0}, {10.5f, 0, 0}});
}

TEST_F(AutoTabsTest, DistanceLayoutSpacesByAtLeastTheWidth)
{
    Mesh* segment = outline({{0, 0}, {12, 0}}, false);
    // A distance below the width of 5 spaces by 5: two tabs on 12.
    expectPoints(place({segment}, 0, 0, 1.0f, 1), {{3, 0, 0}, {9, 0, 0}});
}

TEST_F(AutoTabsTest, CurvedOutlineGetsTabsAtEvenArcLengths)
{
    std::vector<glm::dvec2> circle;
    const int n = 360;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * Math::kPi * i / n;
        circle.push_back({20.0 * std::cos(a), 20.0 * std::sin(a)});
    }
    Mesh* ring = outline(circle);
    // No straight stretch of the circle is as long as a 5 mm tab.
    const QList<support> tabs = place({ring}, 0, 1, 0.0f, 4, 5.0f);
    ASSERT_EQ(tabs.size(), 4);
    std::vector<double> angles;
    for (const support& tab : tabs) {
        // On the chords of the thinned circle: within their sagitta.
        EXPECT_NEAR(glm::length(glm::vec2(tab.position)), 20.0f, 0.06f);
        angles.push_back(std::atan2(tab.position.y, tab.position.x));
    }
    // Equal arc lengths apart, the first half a pitch after the start.
    for (int i = 1; i < 3; ++i) {
        const double gap = std::remainder(angles[i + 1] - angles[i], 2.0 * Math::kPi);
        const double first = std::remainder(angles[1] - angles[0], 2.0 * Math::kPi);
        EXPECT_NEAR(gap, first, 0.01) << i;
        EXPECT_NEAR(gap, Math::kPi / 2.0, 0.1) << i;
    }
    EXPECT_NEAR(angles[0], Math::kPi / 4.0, 0.1);
}

TEST_F(AutoTabsTest, NothingPlacedForHolesOtherShapesOrTooFewTabs)
{
    Mesh* outer = rectangle(0, 0, 100, 50);
    Mesh* holeA = rectangle(10, 10, 20, 20);
    Mesh* holeB = rectangle(60, 10, 20, 20);
    EXPECT_EQ(place({outer, holeA, holeB}, 0, 1, 0.0f, 4).size(), 4);
    EXPECT_TRUE(holeA->children.empty());
    EXPECT_TRUE(holeB->children.empty());

    Mesh* plain = rectangle(200, 0, 100, 50);
    EXPECT_TRUE(place({plain}, 2, 1, 0.0f, 4).isEmpty());
    EXPECT_TRUE(plain->children.empty());
    EXPECT_TRUE(place({plain}, 0, 1, 0.0f, 0.5f).isEmpty());
    EXPECT_TRUE(place({plain}, 0, 7, 0.0f, 4).isEmpty());
    Mesh* tiny = outline({{0, 0}, {0.3, 0}}, false);
    EXPECT_TRUE(place({tiny}, 0, 1, 0.0f, 4).isEmpty());

    // A count of 0.001 or less, or a mode other than 1, does not even leave
    // tab placement.
    app.placementMode = 2;
    EXPECT_TRUE(place({plain}, 0, 1, 0.0f, 0.0005f).isEmpty());
    QList<support> tabs;
    facade.addSupportToMeshesAuto(2, {plain}, 0, 1, 0.0f, 4, 5.0f, 1.0f, tabs);
    EXPECT_TRUE(tabs.isEmpty());
    EXPECT_EQ(app.placementMode, 2);
}

TEST_F(AutoTabsTest, EarlierRecordsStay)
{
    Mesh* outline = rectangle(0, 0, 100, 50);
    QList<support> tabs;
    support earlier;
    earlier.idmesh = "earlier";
    tabs.append(earlier);
    facade.addSupportToMeshesAuto(1, {outline}, 0, 1, 0.0f, 2, 5.0f, 1.0f, tabs);
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(tabs.first().idmesh, "earlier");
}

TEST_F(AutoTabsTest, ContourGetsHiddenDefaultTabsOnce)
{
    Mesh* outline = rectangle(0, 0, 100, 50);
    Contour2DPath path;
    path.appendTool(bridgetest::cutter());
    path.setSelectedMeshesUuid({outline->uuid});
    Tab tab = path.getTab();
    tab.setSupportTabs(static_cast<SupportTabs>(1));
    tab.setTabelsLayout(static_cast<TabLayout>(1));
    tab.tabsAutoNums = 4;
    tab.setTabsWidth(5.0);
    tab.setTabsHeight(1.0);
    path.setTab(tab);

    ASSERT_EQ(facade.generateContourPath(&path), 0);
    const QList<support> tabs = path.getSupportList();
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(paths->handed.supports.size(), 4u);
    EXPECT_EQ(paths->handed.tabsOn, 1.0f);
    for (const support& s : tabs)
        EXPECT_FALSE(app.getScene()->getMeshById(s.idmesh)->visibility());

    // A second run keeps the operation's tabs as they are.
    ASSERT_EQ(facade.generateContourPath(&path), 0);
    EXPECT_EQ(path.getSupportList().size(), 4);
    EXPECT_EQ(outline->children.size(), 4u);
}

TEST_F(AutoTabsTest, OlderPlacementWalksFromTheMiddleOfTheLongestSide)
{
    struct Case
    {
        int layout;
        float distance;
        float count;
        std::vector<glm::vec3> tabs;
    };
    // Candidates fall at the start of the side where the walked length
    // passes the pitch; each side then spreads its candidates evenly.
    const Case cases[] = {
        {0, 60.0f, 0.0f, {{100.0f / 3, 0, 0}, {200.0f / 3, 0, 0}, {100, 25, 0}, {50, 50, 0}}},
        {1, 0.0f, 2.0f, {{50, 0, 0}, {100, 25, 0}}},
        // More tabs than millimetres: every walked segment gives one.
        {1, 0.0f, 400.0f, {{25, 0, 0}, {50, 0, 0}, {75, 0, 0}, {100, 25, 0}, {50, 50, 0}}},
        {3, 60.0f, 2.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        Mesh* outline = rectangle(0, 0, 100, 50);
        QList<support> tabs;
        facade.addSupportToMeshesAutoOLD(1, {outline}, 0, c.layout, c.distance, c.count, 5.0f, 1.0f,
                                         tabs);
        expectPoints(tabs, c.tabs);
        EXPECT_EQ(outline->children.size(), c.tabs.size());
    }
}

TEST_F(AutoTabsTest, ScalePartOfAMatrix)
{
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(0, 2, 0, 0);
    m[1] = glm::vec4(3, 0, 0, 0);
    m[2] = glm::vec4(0, 0, 0.5f, 0);
    m[3] = glm::vec4(7, 8, 9, 1);
    const glm::mat4 s = facade.GetSxyzTransform(m);
    EXPECT_EQ(s, glm::mat4(glm::vec4(2, 0, 0, 0), glm::vec4(0, 3, 0, 0), glm::vec4(0, 0, 0.5f, 0),
                           glm::vec4(0, 0, 0, 1)));
}

} // namespace
