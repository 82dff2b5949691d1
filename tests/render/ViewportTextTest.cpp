// Viewport text without a context: glyph metrics from the application font,
// bytes outside the glyph range, the alignment of 3D labels and a missing
// font.
#include "tests/base/LogCollector.h"

#include "render/core/FontUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(ViewportText, MeasuresFromTheRasterisedGlyphsWithoutAContext)
{
    FontUtil font;
    ASSERT_TRUE(font.ready());
    const FontUtil::Character& x = font.character('X');
    const FontUtil::Character& g = font.character('g');
    // Glyphs of a 48-pixel font; "g" reaches below the baseline, "X" not.
    EXPECT_GT(x.size.y, 20);
    EXPECT_LE(x.size.y, 48);
    // The bitmap holds one byte per pixel with no row padding.
    EXPECT_EQ(x.bitmap.size(), static_cast<std::size_t>(x.size.x * x.size.y));
    // Height minus bearing is the part below the baseline. The "X" may have one pixel there for
    // rounding.
    EXPECT_GT(g.size.y - g.bearing.y, 0);
    EXPECT_LE(x.size.y - x.bearing.y, 1);
    EXPECT_EQ(x.textureId, 0u) << "no texture before the first draw";
    const glm::vec2 extent = font.measure3D("Xg");
    // Advances count 64ths of a pixel, and a glyph pixel is 0.2 world units: an advance of 1856 is
    // 29 pixels, or 5.8 units. The height is that of the tallest glyph, not the sum of the highest
    // rise and the deepest tail.
    EXPECT_FLOAT_EQ(extent.x, static_cast<float>((x.advance >> 6) + (g.advance >> 6)) * 0.2f);
    EXPECT_FLOAT_EQ(extent.y, static_cast<float>(std::max(x.size.y, g.size.y)) * 0.2f);
}

TEST(ViewportText, BytesOutsideTheGlyphRangeTakeNoSpaceAndLeaveAZeroEntry)
{
    FontUtil font;
    ASSERT_TRUE(font.ready());
    const std::string accented = "a\xC3\xA9"; // "aé" in UTF-8
    EXPECT_EQ(font.measure3D(accented), font.measure3D("a"));
    // The count is asserted first because at() throws on a missing key.
    for (const char byte : {'\xC3', '\xA9'}) {
        ASSERT_EQ(font.characters.count(byte), 1u);
        const FontUtil::Character& ch = font.characters.at(byte);
        EXPECT_EQ(ch.advance, 0u);
        EXPECT_EQ(ch.size, glm::ivec2(0));
        EXPECT_EQ(ch.textureId, 0u);
    }
}

TEST(ViewportText, AlignmentShiftsTheStartByTheMeasuredExtent)
{
    FontUtil font;
    ASSERT_TRUE(font.ready());
    FontUtil::Text3D label;
    label.anchor = {10.0f, 20.0f, 5.0f};
    label.text = "Xg";
    // The axes are deliberately not of unit length, so their scale must enter the shift. With h =
    // 0 and v = 1 the start moves by -2 * e.x in x and by -1.5 * e.y in z.
    label.right = {2.0f, 0.0f, 0.0f};
    label.up = {0.0f, 0.0f, 3.0f};
    const glm::vec2 e = font.measure3D(label.text);
    // Alignment 0 shifts by the whole extent, 1 by half, others not at all.
    const float share[] = {1.0f, 0.5f, 0.0f, 0.0f};
    // Index 3 stands for values outside 0 to 2, -1 across and 7 upward, which must shift nothing,
    // just like 2.
    for (int h = 0; h < 4; ++h) {
        for (int v = 0; v < 4; ++v) {
            label.horizontalAlign = h == 3 ? -1 : h;
            label.verticalAlign = v == 3 ? 7 : v;
            const glm::vec3 expected =
                label.anchor - label.right * e.x * share[h] - label.up * e.y * share[v];
            const glm::vec3 start = font.alignedStart(label);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(start[i], expected[i], 1e-4f) << h << ", " << v;
        }
    }
    // Without text the extent is zero, so even alignment 0, the full shift, must return the anchor
    // exactly.
    label.text.clear();
    EXPECT_EQ(font.measure3D(label.text), glm::vec2(0.0f));
    label.horizontalAlign = label.verticalAlign = 0;
    EXPECT_EQ(font.alignedStart(label), label.anchor);
}

TEST(ViewportText, AMissingFontIsReportedAndLeavesNoProgram)
{
    // The collector has to exist before the font, whose constructor tries to open the file.
    // Measuring must still work afterwards and give zero.
    LogCollector log;
    FontUtil font("/nonexistent/brenwick/font.ttf");
    EXPECT_FALSE(font.ready());
    EXPECT_TRUE(log.contains("ERROR::FREETYPE: Failed to open embedded font"));
    EXPECT_EQ(font.textProgram, nullptr);
    EXPECT_EQ(font.measure3D("Xg"), glm::vec2(0.0f));
}
