// TEXT entities drawn as glyph outlines: contours at the anchor, closing,
// justification by the font's advances and metrics, rotation, mirroring
// through the object coordinate system, the guards on the height, and the
// font chosen by the setting or fontconfig.

#include "tests/import/DxfFiles.h"

#include "import/dxf/DxfText.h"
#include "import/dxf/DxfTextFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

using importtest::codes;
using importtest::drawing;
using importtest::section;
using namespace dxfwrap;
using Contours = std::vector<std::vector<glm::vec2>>;

// The font read straight through FreeType at the size the converter asks
// for, as the oracle for advances, metrics and raw outline points.
class TextFontProbe
{
public:
    // A constructor cannot hold fatal assertions, so a failure is recorded and construction goes
    // on. The height is in points as 26.6 and is set at 96 dpi, which makes a height of 10 an em
    // of 10 * 96 / 72, or about 13.3 units. The expected shifts hold only if the converter scales
    // the same way.
    TextFontProbe(const std::string& file, float height)
    {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        EXPECT_EQ(FT_New_Face(library_, file.c_str(), 0, &face_), 0);
        EXPECT_EQ(FT_Set_Char_Size(face_, 0, FT_F26Dot6(64.0f * height), 96, 96), 0);
    }
    // The face goes first, because closing the library destroys the faces it still holds and would
    // leave the handle dangling.
    ~TextFontProbe()
    {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    // A copy would share both handles and release them a second time.
    TextFontProbe(const TextFontProbe&) = delete;
    TextFontProbe& operator=(const TextFontProbe&) = delete;

    // Adds up the plain advances without kerning, so the widths expected for a pair like AV are
    // those of two independent letters. The glyph slot is overwritten by each load, so the advance
    // has to be read before the next one.
    float advance(const std::string& text)
    {
        float w = 0.0f;
        for (char c : text) {
            load(c);
            w += float(face_->glyph->advance.x) / 64.0f;
        }
        return w;
    }
    // Relative to the glyph's origin on the baseline. The character must have an outline: a space
    // has no point 0 to read.
    glm::vec2 firstOutlinePoint(char c)
    {
        load(c);
        const FT_Vector& p = face_->glyph->outline.points[0];
        return {float(p.x) / 64.0f, float(p.y) / 64.0f};
    }
    float ascender() const { return float(face_->size->metrics.ascender) / 64.0f; }
    // Negative for a font that reaches below the baseline, so subtracting it moves text up.
    float descender() const { return float(face_->size->metrics.descender) / 64.0f; }

private:
    // The cast keeps a byte above 127 from turning into a negative number and then a huge
    // character code. Hinting is off because it could move points and change advances, and
    // embedded bitmaps are refused so that the slot holds an outline.
    void load(char c)
    {
        ASSERT_EQ(FT_Load_Char(face_, static_cast<unsigned char>(c),
                               FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_PEDANTIC),
                  0);
    }
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

std::string fontFile()
{
    const std::string file = resolveTextFontFile();
    // Recorded without stopping, since the function has to return a value. With no font the tests
    // then fail on their empty outlines.
    EXPECT_FALSE(file.empty()) << "no font for DXF text (scripts/setup installs one)";
    return file;
}

// Sets just the string, first point and height. Justification, rotation and second point keep the
// entity's defaults until a test changes them.
TextEntity textAt(const std::string& string, glm::vec3 anchor, float height = 10.0f)
{
    TextEntity t;
    t.text = string;
    t.firstAlignment = anchor;
    t.height = height;
    return t;
}

// Checks that one outline is a pure translation of the other, with contours and points in the same
// order. A zero shift asks for equality within the tolerance.
void expectShifted(const Contours& moved, const Contours& base, glm::vec2 shift)
{
    ASSERT_EQ(moved.size(), base.size());
    for (std::size_t c = 0; c < base.size(); ++c) {
        ASSERT_EQ(moved[c].size(), base[c].size()) << c;
        for (std::size_t i = 0; i < base[c].size(); ++i)
            EXPECT_LT(glm::length(moved[c][i] - (base[c][i] + shift)), 1e-3f) << c << "/" << i;
    }
}

TEST(DxfText, LetterOGivesTwoClosedContoursStartingAtTheAnchorPlusTheOutline)
{
    const std::string font = fontFile();
    const glm::vec3 anchor(3.0f, 4.0f, 0.0f);
    const Contours o = textOutlines(textAt("O", anchor), font);
    ASSERT_EQ(o.size(), 2u);
    for (const auto& contour : o) {
        ASSERT_GE(contour.size(), 4u);
        // Exact equality, since the closing point is a copy of the first and not a computed value.
        EXPECT_EQ(contour.front(), contour.back());
    }
    TextFontProbe probe(font, 10.0f);
    // Ties the contour to the raw outline: the first contour begins at point 0 of the glyph, moved
    // by the anchor and otherwise unchanged.
    EXPECT_LT(glm::length(o[0].front() - (glm::vec2(anchor) + probe.firstOutlinePoint('O'))),
              1e-4f);
    // The font draws with thickness, so the converter closes every contour.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, font.c_str(), 0, &face), 0);
    // 640 is 64 * 10, the same size the probe sets for height 10.
    ASSERT_EQ(FT_Set_Char_Size(face, 0, 640, 96, 96), 0);
    // The answer needs both arguments: a good face with a missing file gives false, and so does a
    // null face with a good file.
    EXPECT_TRUE(isFontWithThickness(face, font));
    EXPECT_FALSE(isFontWithThickness(face, "/nonexistent/font.ttf"));
    EXPECT_FALSE(isFontWithThickness(nullptr, font));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(DxfText, SpacesAdvanceThePenWithoutAnOutline)
{
    const std::string font = fontFile();
    const Contours one = textOutlines(textAt("I", {0, 0, 0}), font);
    const Contours two = textOutlines(textAt("I I", {0, 0, 0}), font);
    ASSERT_FALSE(one.empty());
    // The space adds no contour, not even an empty one, so the second letter starts exactly at the
    // halfway mark.
    ASSERT_EQ(two.size(), 2 * one.size());
    TextFontProbe probe(font, 10.0f);
    const Contours second(two.begin() + long(one.size()), two.end());
    // The pen has passed one letter and one space by then, hence the advance of both.
    expectShifted(second, one, {probe.advance("I "), 0.0f});
}

TEST(DxfText, JustificationShiftsByTheAdvanceAndTheFontMetrics)
{
    const std::string font = fontFile();
    TextFontProbe probe(font, 10.0f);
    const float w = probe.advance("AV");
    const float asc = probe.ascender(), desc = probe.descender();
    struct Case
    {
        int h, v;
        glm::vec2 shift;
    };
    // Horizontal values 1 and 4 both centre the text, and 2 puts its right end on the anchor.
    // Vertical 3 hangs it from the ascender, 1 stands it on the descender and 2 uses the middle of
    // the two: with an ascender of 12 and a descender of -3 the shift is -4.5. The last row shows
    // that the two directions add up independently.
    const Case cases[] = {
        {1, 0, {-0.5f * w, 0}}, {2, 0, {-w, 0}},    {4, 0, {-0.5f * w, 0}},
        {0, 3, {0, -asc}},      {0, 1, {0, -desc}}, {0, 2, {0, -0.5f * (asc + desc)}},
        {2, 3, {-w, -asc}},
    };
    const glm::vec3 anchor(1.0f, 2.0f, 0.0f);
    const Contours base = textOutlines(textAt("AV", anchor), font);
    ASSERT_FALSE(base.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "/" << c.v);
        // The first point is put far away, so text that wrongly started from it would miss the
        // expected place by about 49 units.
        TextEntity t = textAt("AV", {50, 50, 0});
        t.hasSecondAlignment = true;
        t.secondAlignment = anchor;
        t.horizontalJustification = c.h;
        t.verticalJustification = c.v;
        expectShifted(textOutlines(t, font), base, c.shift);
    }
    // Without justification the second point is ignored; aligned (3) and
    // fit (5) text begins at its first point too.
    for (int h : {0, 3, 5}) {
        SCOPED_TRACE(h);
        TextEntity plain = textAt("AV", anchor);
        plain.hasSecondAlignment = true;
        // Now the roles are swapped: the distant point is the second one, and using it would show
        // at once.
        plain.secondAlignment = {50, 50, 0};
        plain.horizontalJustification = h;
        expectShifted(textOutlines(plain, font), base, {0, 0});
    }
}

TEST(DxfText, RotationTurnsAboutTheAnchor)
{
    const std::string font = fontFile();
    const glm::vec3 anchor(5.0f, -2.0f, 0.0f);
    const Contours base = textOutlines(textAt("F", anchor), font);
    TextEntity turned = textAt("F", anchor);
    turned.rotation = 90.0f;
    const Contours rotated = textOutlines(turned, font);
    ASSERT_EQ(rotated.size(), base.size());
    ASSERT_FALSE(base.empty());
    for (std::size_t c = 0; c < base.size(); ++c)
        for (std::size_t i = 0; i < base[c].size(); ++i) {
            // Taken relative to the anchor, because a quarter turn maps (x, y) to (-y, x) only
            // about the origin. The points keep their order, so they can be compared by index.
            const glm::vec2 r = base[c][i] - glm::vec2(anchor);
            EXPECT_LT(glm::length(rotated[c][i] - (glm::vec2(anchor) + glm::vec2(-r.y, r.x))),
                      1e-3f);
        }
}

TEST(DxfText, HeightsOutOfRangeEmptyTextAndMissingFontsDrawNothing)
{
    const std::string font = fontFile();
    // NaN is listed because it compares false with everything, so a guard that only asked for too
    // small or too large would let it through.
    const float heights[] = {0.0f, -1.0f, 10001.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()};
    for (float h : heights) {
        SCOPED_TRACE(h);
        EXPECT_TRUE(textOutlines(textAt("A", {0, 0, 0}, h), font).empty());
    }
    // The limit itself is still drawn; the range is inclusive at the top.
    EXPECT_FALSE(textOutlines(textAt("A", {0, 0, 0}, kMaxTextHeight), font).empty());
    EXPECT_TRUE(textOutlines(textAt("", {0, 0, 0}), font).empty());
    EXPECT_TRUE(textOutlines(textAt("A", {0, 0, 0}), "/nonexistent/font.ttf").empty());
}

TEST(DxfText, TheFontSettingFallsBackToFontconfigsArial)
{
    // Has to run before the setters below, and relies on no earlier test having left another font
    // set.
    EXPECT_EQ(textFontFile(), kDefaultTextFontFile);
    const std::string fallback = resolveTextFontFile();
    ASSERT_TRUE(std::filesystem::is_regular_file(fallback)) << fallback;

    setTextFontFile("/nonexistent/font.ttf");
    // A setting that names a missing file is no error: the resolver returns the same file as
    // before.
    EXPECT_EQ(resolveTextFontFile(), fallback);
    setTextFontFile(fallback);
    EXPECT_EQ(resolveTextFontFile(), fallback);
    // The setting outlives this test, so it is put back to the default for the tests that follow
    // in the same process.
    setTextFontFile("");
    EXPECT_EQ(textFontFile(), kDefaultTextFontFile);
}

// Group 40 is the height, 10 to 30 the insertion point and 210 to 230 the extrusion direction.
// With an extrusion of (0, 0, -1) the object coordinate system has its x axis reversed and its y
// axis kept, so the insertion point (2, 3) lands at (-2, 3).
std::string textEntity(const char* layer, const char* string, const char* extrusionZ = "1")
{
    return codes({{0, "TEXT"},
                  {8, layer},
                  {10, "2"},
                  {20, "3"},
                  {30, "0"},
                  {40, "12.5"},
                  {1, string},
                  {210, "0"},
                  {220, "0"},
                  {230, extrusionZ}});
}

using DxfTextEntities = importtest::DxfReaderFixture;

TEST_F(DxfTextEntities, TextReachesItsLayerMirroredByItsExtrusionButNotThroughBlocks)
{
    const auto plain = read(drawing(section("ENTITIES", textEntity("T", "L"))));
    const auto records = live(*plain);
    ASSERT_FALSE(records.empty());
    for (const Geometry2D* r : records) {
        EXPECT_EQ(r->layerName, "T");
        // The type is checked before the casts below, which do no check of their own at run time.
        ASSERT_EQ(r->type, LineListType);
    }
    const auto mirrored = read(drawing(section("ENTITIES", textEntity("T", "L", "-1"))));
    const auto flipped = live(*mirrored);
    ASSERT_EQ(flipped.size(), records.size());
    // The mirror acts on the finished outline and not just on its anchor, so each point has its x
    // negated and the letter itself reads backwards.
    for (std::size_t c = 0; c < records.size(); ++c) {
        const auto& a = static_cast<const LineList&>(*records[c]).points;
        const auto& b = static_cast<const LineList&>(*flipped[c]).points;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_LT(glm::length(b[i] - glm::vec2(-a[i].x, a[i].y)), 1e-4f);
    }
    const auto inBlock =
        read(drawing(section("BLOCKS", importtest::block("B", textEntity("T", "L"))) +
                     section("ENTITIES", importtest::insert("B", "0", "0", "0", "0"))));
    // The insert places the block at the origin, yet its text yields no record at the top level.
    EXPECT_TRUE(inBlock->geometries.empty());
}

} // namespace

namespace {

// A TEXT at (50, 50) with its second alignment point at (1, 2).
std::string justifiedText(const char* h, const char* v)
{
    return codes({{0, "TEXT"},
                  {8, "T"},
                  {10, "50"},
                  {20, "50"},
                  {30, "0"},
                  {40, "12.5"},
                  {1, "AV"},
                  {72, h},
                  {11, "1"},
                  {21, "2"},
                  {31, "0"},
                  {73, v}});
}

// The same string and height without any justification or second point, which makes it the
// reference for the shifts.
std::string plainTextAt(const char* x, const char* y)
{
    return codes({{0, "TEXT"}, {8, "T"}, {10, x}, {20, y}, {30, "0"}, {40, "12.5"}, {1, "AV"}});
}

using AlignedTextDxf = importtest::DxfReaderFixture;

TEST_F(AlignedTextDxf, TheNineAlignmentsLandWhereTheirValuesPutThem)
{
    // The height must equal group 40 of the entities above, or all expected shifts would be off by
    // the ratio.
    TextFontProbe probe(fontFile(), 12.5f);
    const float w = probe.advance("AV");
    const float asc = probe.ascender(), desc = probe.descender();
    // Copies the points out, because the records belong to the reader and are gone when the lambda
    // returns.
    auto contours = [&](const std::string& entity) {
        const auto reader = read(drawing(section("ENTITIES", entity)));
        Contours out;
        for (const Geometry2D* r : live(*reader))
            out.push_back(static_cast<const LineList&>(*r).points);
        return out;
    };
    // Two references for the same text: one where justified text is measured from, one where
    // unjustified text must stay. They lie (49, 48) apart, so a case that picks the wrong point
    // cannot pass.
    const Contours atSecond = contours(plainTextAt("1", "2"));
    const Contours atFirst = contours(plainTextAt("50", "50"));
    ASSERT_FALSE(atSecond.empty());
    // Here the values go through the file and the reader, while the cases above set them on the
    // entity directly. The pair 0/0 is absent because it leaves the text at its first point.
    const struct
    {
        const char* h;
        const char* v;
        glm::vec2 shift; // from the second point
    } cases[] = {
        {"0", "1", {0, -desc}},
        {"1", "0", {-0.5f * w, 0}},
        {"2", "0", {-w, 0}},
        {"0", "2", {0, -0.5f * (asc + desc)}},
        {"1", "2", {-0.5f * w, -0.5f * (asc + desc)}},
        {"2", "2", {-w, -0.5f * (asc + desc)}},
        {"0", "3", {0, -asc}},
        {"1", "3", {-0.5f * w, -asc}},
        {"2", "3", {-w, -asc}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "/" << c.v);
        expectShifted(contours(justifiedText(c.h, c.v)), atSecond, c.shift);
    }
    // Left and baseline is no justification: the text stays at its first
    // point, the second notwithstanding; so does aligned and fit text, which
    // begins there, and values no justification has.
    for (const auto& [h, v] :
         {std::pair{"0", "0"}, {"3", "0"}, {"5", "0"}, {"9", "0"}, {"0", "7"}, {"-1", "-2"}}) {
        SCOPED_TRACE(testing::Message() << h << "/" << v);
        // An undefined value in either group, such as 9/0 or 0/7, is treated as none and does not
        // switch the text to its second point.
        expectShifted(contours(justifiedText(h, v)), atFirst, {0, 0});
    }
}

} // namespace
