// The axis marker, built and moved without a context: its twelve children
// hidden at first, one side shown per selected point, the frame the scene
// takes over, and the lines that are never drawn or picked.
#include "scene/AxisHelper.h"
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <glm/mat3x3.hpp>

#include <algorithm>
#include <string>
#include <vector>

TEST(AxisMarker, BuiltHiddenWithNamedIconsAtTheAxisEnds)
{
    AxisHelper marker(30.0f);
    EXPECT_EQ(marker.name, "axishelper");
    EXPECT_TRUE(marker.childPick);
    EXPECT_EQ(marker.orientation(), glm::mat3(0.0f));
    ASSERT_EQ(marker.children.size(), 12u);
    for (Mesh* child : marker.children)
        EXPECT_FALSE(child->visibility()) << child->name;
    struct Case
    {
        Sprite* icon;
        const char* name;
        glm::vec3 position;
    };
    const Case icons[] = {
        {marker.iconX, "array x", {30, 0, 0}},      {marker.iconY, "array y", {0, 30, 0}},
        {marker.iconZ, "array z", {0, 0, 30}},      {marker.iconNegX, "array nx", {-30, 0, 0}},
        {marker.iconNegY, "array ny", {0, -30, 0}}, {marker.iconNegZ, "array nz", {0, 0, -30}},
    };
    for (std::size_t i = 0; i < std::size(icons); ++i) {
        EXPECT_EQ(marker.children[i], icons[i].icon);
        EXPECT_EQ(icons[i].icon->name, icons[i].name);
        EXPECT_EQ(icons[i].icon->getPosLocal(), icons[i].position) << icons[i].name;
        EXPECT_TRUE(icons[i].icon->pickable);
    }
    for (Mesh* line : {marker.lineX, marker.lineY, marker.lineZ, marker.lineNegX, marker.lineNegY,
                       marker.lineNegZ})
        EXPECT_FALSE(line->pickable);
}

TEST(AxisMarker, SelectShowsTheUpperOrLowerSideByTheHeightOfThePoint)
{
    struct Case
    {
        float z;
        bool lower;
    };
    for (const Case& c :
         {Case{5.0f, false}, Case{-0.009f, false}, Case{-0.01f, true}, Case{-40.0f, true}}) {
        AxisHelper marker(30.0f);
        const glm::vec3 point(1.0f, 2.0f, c.z);
        marker.select(point);
        EXPECT_EQ(marker.selectedPosition, point);
        EXPECT_EQ(marker.getPosWorld(), point);
        const std::vector<Mesh*> shown =
            c.lower ? std::vector<Mesh*>{marker.iconNegX, marker.lineNegX, marker.lineY,
                                         marker.iconY,    marker.lineNegZ, marker.iconNegZ}
                    : std::vector<Mesh*>{marker.lineX, marker.iconX, marker.lineY,
                                         marker.iconY, marker.lineZ, marker.iconZ};
        for (Mesh* child : marker.children) {
            const bool expected = std::find(shown.begin(), shown.end(), child) != shown.end();
            EXPECT_EQ(child->visibility(), expected) << "z " << c.z << " " << child->name;
        }
        // The Y axis stays positive; the lower side is the frame turned half
        // about Y, which the scene reads as its back side.
        const glm::mat3 expected =
            c.lower ? glm::mat3(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, -1))
                    : glm::mat3(1.0f);
        EXPECT_EQ(marker.orientation(), expected) << "z " << c.z;
        EXPECT_TRUE(marker.iconY->visibility());
        EXPECT_FALSE(marker.iconNegY->visibility());
    }
}

TEST(AxisMarker, SelectingAgainHidesThePreviousSide)
{
    AxisHelper marker(10.0f);
    marker.select({0.0f, 0.0f, -3.0f});
    marker.select({0.0f, 0.0f, 3.0f});
    EXPECT_FALSE(marker.iconNegZ->visibility());
    EXPECT_FALSE(marker.lineNegX->visibility());
    EXPECT_TRUE(marker.iconZ->visibility());
    // Selecting moves the marker but does not show it: its owner does.
    marker.show(false);
    marker.select({0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(marker.visibility());
}
