// The rubber band without a context: corners ordered by `end`, and the pick
// box that tells a click from a drag.
#include "render/MouseTrackRect.h"

#include <gtest/gtest.h>

namespace {

// A view of 100 by 80 logical pixels; pixel (x, y) in normalised device
// coordinates.
constexpr int kBandWidth = 100, kBandHeight = 80;

// Whole pixel numbers map to pixel edges and y grows upward, with no flip: on this view (50, 40)
// becomes (0, 0), the centre.
glm::vec3 ndc(float x, float y)
{
    return {x / kBandWidth * 2.0f - 1.0f, y / kBandHeight * 2.0f - 1.0f, 0.0f};
}

} // namespace

TEST(RubberBand, PickBoxOfAClickIsWidenedAndCentredOnTheMinimumCorner)
{
    struct Case
    {
        const char* what;
        glm::vec2 from, to;
        bool small;
        glm::vec3 origin, size;
    };
    // Sides below 7 pixels grow to 7, and a widened box is then centred on the minimum corner
    // along both axes. For "5 wide, 40 high" the corner (20, 10) gives x 20 - 3.5 = 16.5 and y 10
    // - 20 = -10. At exactly 7 by 7 nothing is widened and the origin stays the corner itself.
    const Case cases[] = {
        {"release without movement", {50, 40}, {50, 40}, true, {46.5f, 36.5f, 0}, {7, 7, 0}},
        {"5 wide, 40 high", {20, 10}, {25, 50}, true, {16.5f, -10.0f, 0}, {7, 40, 0}},
        {"40 wide, 6 high", {60, 30}, {20, 36}, true, {0.0f, 26.5f, 0}, {40, 7, 0}},
        {"7 by 7", {10, 10}, {17, 17}, false, {10, 10, 0}, {7, 7, 0}},
        {"30 by 20, dragged down and left", {40, 60}, {10, 40}, false, {10, 40, 0}, {30, 20, 0}},
    };
    for (const Case& c : cases) {
        MouseTrackRect band;
        band.start(ndc(c.from.x, c.from.y));
        // This halfway point must leave no trace, since the box is measured from the press to the
        // release.
        band.move(ndc((c.from.x + c.to.x) / 2, c.to.y));
        band.end(ndc(c.to.x, c.to.y));
        // Starting at -1 shows that the call writes every component, z included.
        glm::vec3 origin(-1.0f), size(-1.0f);
        EXPECT_EQ(band.getPickRect(kBandWidth, kBandHeight, origin, size), c.small) << c.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(origin[i], c.origin[i], 1e-3f) << c.what << " axis " << i;
            EXPECT_NEAR(size[i], c.size[i], 1e-3f) << c.what << " axis " << i;
        }
    }
}

TEST(RubberBand, EndPutsTheLowerCornerFirstAndTheOutlineJoinsBothCorners)
{
    for (const bool downward : {false, true}) {
        MouseTrackRect band;
        EXPECT_FALSE(band.active);
        // Dragging down from y 0.5 to -0.25 exchanges the two points whole, so the start then has
        // the larger x (0.25 against -0.5). The order is by y alone.
        const glm::vec3 press(-0.5f, downward ? 0.5f : -0.5f, 0.0f);
        const glm::vec3 release(0.25f, downward ? -0.25f : 0.25f, 0.0f);
        band.start(press);
        EXPECT_TRUE(band.active);
        band.move(glm::vec3(0.0f));
        band.end(release);
        EXPECT_FALSE(band.active);
        EXPECT_EQ(band.swapped, downward);
        EXPECT_LE(band.startPoint.y, band.endPoint.y);
        EXPECT_EQ(band.startPoint, downward ? release : press);
        // Four edges, each from one corner's coordinate to the other's.
        ASSERT_EQ(band.vertices.size(), 8u);
        const float sx = band.startPoint.x, sy = band.startPoint.y;
        const float ex = band.endPoint.x, ey = band.endPoint.y;
        // The vertices are pairs, one per edge, rebuilt from the ordered corners, so the earlier
        // move to the origin must not show in them.
        const std::vector<glm::vec3> outline = {{sx, sy, 0}, {sx, ey, 0}, {sx, ey, 0}, {ex, ey, 0},
                                                {ex, ey, 0}, {ex, sy, 0}, {ex, sy, 0}, {sx, sy, 0}};
        EXPECT_EQ(band.vertices, outline);
    }
}
