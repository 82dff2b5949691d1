/*
 * Paints diagram data into off-screen images and checks the pixels, together with the renderer's
 * automatic area, texture cache and warning rectangles. Many tests paint two versions that differ
 * in one setting and compare them, which isolates what that setting draws. Others turn a machine
 * position into a pixel through a viewport made from the same data and image size, then check the
 * colour there. Legend, captions or holes are switched off where they could cover a sampled spot.
 */
#include "ui/jobsetup/MachineDiagramRenderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A three-axis table laid out as the default machine reports it.
MachineDiagramData defaultTable()
{
    // The minimum corner of the table is at negative coordinates and the second fence lies (90,
    // 45) from the first. Everything not set here keeps its default, so legend and size caption
    // are on unless a test turns them off.
    MachineDiagramData d;
    d.table.valid = true;
    d.table.tableRect = QRectF(-375.158, -249.568, 340, 240);
    d.table.anchor1 = QPointF(-360.158, -234.568);
    d.table.anchor2 = d.table.anchor1 + QPointF(90, 45);
    return d;
}

QImage paint(const MachineDiagramRenderer& renderer, const MachineDiagramData& d, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(painter, QRectF(QPointF(0, 0), size), d);
    // The painter is ended before the image is handed back, since a paint device must not be
    // returned while a painter is still active on it.
    painter.end();
    return image;
}

bool differsWithin(const QImage& a, const QImage& b, const QRect& region)
{
    // QRect's bottom and right are the last row and column inside it, so the loops include them: a
    // height of 150 from 0 ends at 149. The region has to lie within both images.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

bool anyPixel(const QImage& image, const QRect& region, const std::function<bool(QColor)>& test)
{
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

// A tolerance of 2 per channel absorbs the rounding that comes from blending translucent colours.
void expectColorNear(const QColor& actual, int r, int g, int b, int tolerance = 2)
{
    EXPECT_NEAR(actual.red(), r, tolerance);
    EXPECT_NEAR(actual.green(), g, tolerance);
    EXPECT_NEAR(actual.blue(), b, tolerance);
}

QPoint pixelAt(const MachineDiagramViewport& vp, const QPointF& machine)
{
    const QPointF d = vp.toDevice(machine);
    // Floor picks the pixel that contains the point, so 12.7 gives 12. A plain cast would turn
    // -0.5 into 0 and bring a point outside the image back in.
    return QPoint(int(std::floor(d.x())), int(std::floor(d.y())));
}

// The legend needs 200 x 120 pixels, the caption and readout 90 high.
TEST(DiagramRender, SmallPictureShowsCaptionAndReadoutButNoLegend)
{
    const MachineDiagramRenderer renderer;
    MachineDiagramData d = defaultTable();
    d.workOriginVisible = true;
    d.workOrigin = QPointF(-300, -200);
    d.cursorReadoutVisible = true;
    d.cursorPos = QPointF(12.345, -6.5);
    // Changes a copy and leaves the shared data alone, so each comparison differs from the full
    // picture in exactly one setting.
    auto without = [&](auto change, QSize size) {
        MachineDiagramData other = d;
        change(other);
        return paint(renderer, other, size);
    };
    // 150 pixels are high enough for the legend but too narrow, so the width alone keeps it out.
    // Turning it off must then change nothing in the whole image.
    const QSize shortSize(150, 150);
    const QImage full = paint(renderer, d, shortSize);
    const QRect legendCorner(10, 10, 80, 40);
    const QRect captionCorner(50, 120, 88, 18);
    const QRect readoutCorner(10, 125, 100, 19);
    EXPECT_FALSE(differsWithin(
        full, without([](MachineDiagramData& o) { o.legendVisible = false; }, shortSize),
        QRect(0, 0, 150, 150)));
    EXPECT_FALSE(differsWithin(
        full, without([](MachineDiagramData& o) { o.legendVisible = false; }, shortSize),
        legendCorner));
    EXPECT_TRUE(differsWithin(
        full, without([](MachineDiagramData& o) { o.sizeTextVisible = false; }, shortSize),
        captionCorner));
    EXPECT_TRUE(differsWithin(
        full, without([](MachineDiagramData& o) { o.cursorReadoutVisible = false; }, shortSize),
        readoutCorner));

    // At 200 x 150 the legend appears; below 90 high the texts go too.
    const QSize tall(200, 150);
    // A width of exactly 200 is already enough.
    EXPECT_TRUE(differsWithin(paint(renderer, d, tall),
                              without([](MachineDiagramData& o) { o.legendVisible = false; }, tall),
                              legendCorner));
    // At 89 high, one pixel under the limit, turning both texts off must give the identical image.
    const QSize low(400, 89);
    const QImage lowFull = paint(renderer, d, low);
    MachineDiagramData bare = d;
    bare.sizeTextVisible = false;
    bare.cursorReadoutVisible = false;
    EXPECT_EQ(lowFull, paint(renderer, bare, low));
}

TEST(DiagramRender, HolesOnlyFromAFourPixelPitch)
{
    MachineDiagramRenderer renderer;
    renderer.palette.tableHoleColor = QColor(255, 255, 255, 255);
    MachineDiagramRenderer noHoles = renderer;
    // Two renderers differ only in whether the holes are opaque or fully transparent, so a
    // differing pixel can come only from a hole.
    noHoles.palette.tableHoleColor = QColor(255, 255, 255, 0);
    MachineDiagramData d;
    d.table.valid = true;
    d.table.anchorsShown = false;
    d.table.tableRect = QRectF(0, 0, 100, 100);
    // A viewport equal to the table removes the padding, which makes the scale simply the pixels
    // divided by 100.
    d.explicitViewport = QRectF(0, 0, 100, 100);
    d.sizeTextVisible = false;
    // 39 pixels for 100 mm: 3.9 pixels between holes; 40: exactly 4.
    const QSize below(39, 39);
    const QSize at(40, 40);
    EXPECT_EQ(paint(renderer, d, below), paint(noHoles, d, below));
    EXPECT_TRUE(
        differsWithin(paint(renderer, d, at), paint(noHoles, d, at), QRect(10, 10, 20, 20)));
}

TEST(DiagramRender, MachineBoundsOfEmptyPictureAndLoneOrigin)
{
    const MachineDiagramRenderer renderer;
    const QRectF empty = renderer.computeMachineBounds(MachineDiagramData());
    // With nothing to show, the area is a 340 x 240 table at zero, padded by 4 % of its width on
    // all sides: 13.6, so the width is 340 + 27.2 and the height 240 + 27.2.
    EXPECT_DOUBLE_EQ(empty.x(), -13.6);
    EXPECT_DOUBLE_EQ(empty.y(), -13.6);
    EXPECT_DOUBLE_EQ(empty.width(), 367.2);
    EXPECT_DOUBLE_EQ(empty.height(), 267.2);

    MachineDiagramData origin;
    origin.workOriginVisible = true;
    origin.workOrigin = QPointF(-100, -50);
    const QRectF lone = renderer.computeMachineBounds(origin);
    // A lone point has no size, so 4 % of it would be nothing. The result is a box 0.001 wide with
    // 2 added on each side, 4.001 in all, which still gives a usable scale.
    EXPECT_DOUBLE_EQ(lone.x(), -102);
    EXPECT_DOUBLE_EQ(lone.y(), -52);
    EXPECT_NEAR(lone.width(), 4.001, 1e-12);
    EXPECT_NEAR(lone.height(), 4.001, 1e-12);

    // The default table with its fences, padded by 4 % of its width.
    const QRectF table = renderer.computeMachineBounds(defaultTable());
    EXPECT_NEAR(table.left(), -375.158 - 13.6, 1e-9);
    EXPECT_NEAR(table.width(), 340 + 27.2, 1e-9);

    MachineDiagramData explicitView = defaultTable();
    explicitView.explicitViewport = QRectF(5, 5, 5, 5);
    // An explicit viewport is returned as it is, without padding.
    EXPECT_EQ(renderer.computeMachineBounds(explicitView), QRectF(5, 5, 5, 5));
    // Not of positive size: the automatic area.
    explicitView.explicitViewport = QRectF(10, 10, -5, -5);
    EXPECT_NEAR(renderer.computeMachineBounds(explicitView).width(), 367.2, 1e-9);
}

TEST(DiagramRender, TheFenceNotHighlightedIsDimmed)
{
    MachineDiagramRenderer renderer;
    // Hidden holes keep a sampled table pixel from landing on one.
    renderer.palette.tableHoleColor.setAlpha(0);
    MachineDiagramData d = defaultTable();
    d.legendVisible = false;
    const QSize size(680, 500);
    // This viewport serves all the pictures below. That works because neither highlighting nor
    // hiding a fence changes the automatic area: both fences lie inside the table.
    const MachineDiagramViewport vp = renderer.makeViewport(d, QRectF(QPoint(), size));
    const QPointF a1 = d.table.anchor1;
    const QPointF a2 = d.table.anchor2;
    // Mid-bar of each horizontal fence, clear of screws and notch.
    const QPoint onFence1 = pixelAt(vp, a1 + QPointF(5, -7.5));
    const QPoint onFence2 = pixelAt(vp, a2 + QPointF(5, -7.5));
    const QPoint onTable = pixelAt(vp, a1 + QPointF(200, 150));

    const QImage first = paint(renderer, d, size);
    expectColorNear(first.pixelColor(onTable), 51, 52, 54);
    expectColorNear(first.pixelColor(onFence1), 65, 65, 67);
    // 0.36 of the fence over the table.
    expectColorNear(first.pixelColor(onFence2), 56, 57, 59);

    d.table.highlightAnchor = 2;
    const QImage second = paint(renderer, d, size);
    expectColorNear(second.pixelColor(onFence1), 56, 57, 59);
    expectColorNear(second.pixelColor(onFence2), 65, 65, 67);

    // Zero singles out neither fence, so both are drawn at full strength.
    d.table.highlightAnchor = 0;
    const QImage none = paint(renderer, d, size);
    expectColorNear(none.pixelColor(onFence1), 65, 65, 67);
    expectColorNear(none.pixelColor(onFence2), 65, 65, 67);

    d.table.anchor2Visible = false;
    expectColorNear(paint(renderer, d, size).pixelColor(onFence2), 51, 52, 54);
}

TEST(DiagramRender, MissingTextureDrawsPlainFillAndIsRemembered)
{
    MachineDiagramRenderer renderer;
    int lookups = 0;
    // The resolver counts its calls and finds nothing, standing for a material without a picture.
    renderer.setTextureResolver([&](const QString&) {
        ++lookups;
        return QPixmap();
    });
    MachineDiagramData d = defaultTable();
    d.stock.valid = true;
    d.stock.rect = QRectF(-300, -200, 100, 80);
    d.stock.textureKey = "no-such-material";
    const QSize size(680, 500);
    const QImage missing = paint(renderer, d, size);
    paint(renderer, d, size);
    // Two paints cause one lookup, so a miss is kept in the cache like a hit. Otherwise every
    // repaint would search again.
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(renderer.cachedTextureCount(), 1);

    MachineDiagramData plain = d;
    plain.stock.textureKey.clear();
    const MachineDiagramViewport vp = renderer.makeViewport(d, QRectF(QPoint(), size));
    const QPoint centre = pixelAt(vp, QPointF(-250, -160));
    EXPECT_EQ(missing.pixelColor(centre), paint(renderer, plain, size).pixelColor(centre));
    // Being equal to the plain picture would also hold if no stock were drawn at all, so the pixel
    // must differ from the bare table too.
    EXPECT_NE(missing.pixelColor(centre), QColor(51, 52, 54));

    // Without a resolver the resource lookup misses once as well.
    MachineDiagramRenderer resources;
    EXPECT_TRUE(resources.resolveTexture(d.stock).isNull());
    EXPECT_EQ(resources.cachedTextureCount(), 1);
    // Setting a resolver empties the cache, even when the resolver itself is empty.
    resources.setTextureResolver({});
    EXPECT_EQ(resources.cachedTextureCount(), 0);

    // A found texture replaces the plain fill.
    QPixmap red(8, 8);
    red.fill(Qt::red);
    // The key is the same one that missed before. The red picture can appear only because the new
    // resolver discards the remembered miss.
    renderer.setTextureResolver([&](const QString&) { return red; });
    const QColor textured = paint(renderer, d, size).pixelColor(centre);
    expectColorNear(textured, 255, 0, 0);
}

// The first legend row's swatch cell and the fifth's.
const QRect firstSwatch(20, 21, 10, 10);
// Rows are 18 pixels apart, so the fifth starts at 21 + 72 = 93.
const QRect fifthSwatch(20, 21 + 4 * 18, 10, 10);

bool reddish(QColor c)
{
    // The limits are loose because the edges of a swatch blend with what lies behind it.
    return c.red() > 200 && c.green() < 120;
}

bool yellowish(QColor c)
{
    // The limit on blue keeps white and light grey text from passing as yellow.
    return c.red() > 200 && c.green() > 190 && c.blue() < 150;
}

TEST(DiagramRender, WarningAreaOnlyWhereTheToolpathMeetsTheToolRack)
{
    const MachineDiagramRenderer renderer;
    MachineDiagramData d = defaultTable();
    // The rack covers y from -60 to -10, while the first toolpath ends at -150 and stays clear of
    // it.
    d.table.toolRackRect = QRectF(-375.158, -60, 340, 50);
    d.toolpathVisible = true;
    d.toolpathRect = QRectF(-300, -200, 50, 50);
    const QSize size(680, 500);
    const QImage apart = paint(renderer, d, size);
    EXPECT_TRUE(MachineDiagramRenderer::warningRects(d).isEmpty());
    EXPECT_FALSE(anyPixel(apart, firstSwatch, reddish));
    // The band alone is never drawn.
    MachineDiagramData noRack = d;
    noRack.table.toolRackRect = QRectF();
    EXPECT_EQ(apart, paint(renderer, noRack, size));

    d.toolpathRect = QRectF(-300, -100, 50, 70);
    d.targetVisible = true;
    // The target covers the same area as the toolpath, yet one overlap is expected, not two.
    d.targetRect = d.toolpathRect;
    const auto overlaps = MachineDiagramRenderer::warningRects(d);
    ASSERT_EQ(overlaps.size(), 1);
    // The toolpath now spans y from -100 to -30 and meets the rack from -60 to -30, which leaves
    // 50 x 30.
    EXPECT_EQ(overlaps[0], QRectF(-300, -60, 50, 30));
    EXPECT_TRUE(anyPixel(paint(renderer, d, size), firstSwatch, reddish));
}

TEST(DiagramRender, AllLegendListsLevellingOnlyInThreeAxisOrWithItsGrid)
{
    const MachineDiagramRenderer renderer;
    MachineDiagramData d;
    d.legendFilter = MachineDiagramLegendFilter::All;
    const QSize size(400, 300);
    EXPECT_TRUE(anyPixel(paint(renderer, d, size), fifthSwatch, yellowish));
    // Four-axis mode drops the levelling row although the filter still asks for everything. A
    // visible grid brings it back, in the same fifth place.
    d.is4Axis = true;
    EXPECT_FALSE(anyPixel(paint(renderer, d, size), fifthSwatch, yellowish));
    d.toolpathVisible = true;
    d.toolpathRect = QRectF(100, 100, 50, 20);
    d.levelGridVisible = true;
    EXPECT_TRUE(anyPixel(paint(renderer, d, size), fifthSwatch, yellowish));
}

// The toolpath edge's width as the sum of its coverage down one column.
double edgeWidth(const QImage& image, int column, int from, int to)
{
    // Uses the default palette, so the renderer under test must keep its own unchanged. Coverage
    // is how far green has moved from panel to line colour: pixels at 0.25, 1 and 0.25 add up to
    // 1.5. Anything else drawn in the column would be counted as line.
    const MachineDiagramPalette palette;
    const double background = palette.panelColor.green();
    const double line = palette.toolpathColor.green();
    double sum = 0;
    for (int y = from; y <= to; ++y)
        sum += (image.pixelColor(column, y).green() - background) / (line - background);
    return sum;
}

TEST(DiagramRender, MarginScanWidensTheToolpathLines)
{
    const MachineDiagramRenderer renderer;
    MachineDiagramData d;
    // The scale is 4, so the toolpath's upper edge at y = 75 falls on device row 100. Rows 90 to
    // 110 take in that edge and not the lower one at row 300.
    d.explicitViewport = QRectF(0, 0, 100, 100);
    d.legendVisible = false;
    d.sizeTextVisible = false;
    d.toolpathVisible = true;
    d.toolpathRect = QRectF(25, 25, 50, 50);
    const QSize size(400, 400);
    struct WidthCase
    {
        bool fourAxis;
        bool marginScan;
        double width;
    };
    for (const WidthCase& c : {WidthCase{false, false, 1.5}, WidthCase{false, true, 2.5},
                               WidthCase{true, true, 3.5}, WidthCase{true, false, 1.5}}) {
        d.is4Axis = c.fourAxis;
        d.marginScanEnabled = c.marginScan;
        // The expected widths are a whole pixel apart, so a tolerance of 0.25 cannot mix up two
        // cases.
        EXPECT_NEAR(edgeWidth(paint(renderer, d, size), 200, 90, 110), c.width, 0.25)
            << c.fourAxis << c.marginScan;
    }
}

TEST(DiagramRender, MarkersAndLevelDotsInTheirColours)
{
    const MachineDiagramRenderer renderer;
    MachineDiagramData d = defaultTable();
    d.legendVisible = false;
    d.workOriginVisible = true;
    d.workOrigin = QPointF(-300, -200);
    d.zProbeVisible = true;
    d.zProbePoint = QPointF(-150, -100);
    d.toolpathVisible = true;
    d.toolpathRect = QRectF(-250, -220, 80, 60);
    d.levelGridVisible = true;
    // Three by two dots reach the toolpath's corners, so the steps are 80 / 2 = 40 and 60 / 1 =
    // 60. The middle dot of the upper row is then at (-250 + 40, -220 + 60).
    d.levelGridX = 3;
    d.levelGridY = 2;
    const QSize size(680, 500);
    const QImage image = paint(renderer, d, size);
    const MachineDiagramViewport vp = renderer.makeViewport(d, QRectF(QPoint(), size));
    expectColorNear(image.pixelColor(pixelAt(vp, d.workOrigin)), 33, 150, 243, 3);
    expectColorNear(image.pixelColor(pixelAt(vp, d.zProbePoint)), 244, 67, 54, 3);
    // The middle dot of the upper row: x + dx, y + dy.
    expectColorNear(image.pixelColor(pixelAt(vp, QPointF(-210, -160))), 255, 235, 59, 3);
}

TEST(DiagramRender, RotaryChuckFollowsTheMount)
{
    const MachineDiagramRenderer renderer;
    MachineDiagramData d;
    d.is4Axis = true;
    d.rotaryLayoutValid = true;
    d.rotaryArtRect = QRectF(0, 0, 106, 233);
    // Without an explicit viewport the picture would be padded and the sampled pixels would shift.
    d.explicitViewport = d.rotaryArtRect;
    d.legendVisible = false;
    const QSize size(106, 233);
    // One pixel per unit: drawing (x, y) is device (x, y).
    d.rotaryMount = MachineDiagramRotaryMount::Standard;
    const QImage standard = paint(renderer, d, size);
    expectColorNear(standard.pixelColor(40, 117), 80, 80, 82);
    expectColorNear(standard.pixelColor(90, 170), 97, 98, 100);
    // This spot is clear of the jaws in the standard mount and covered in the reverse one, which
    // makes it the pixel that tells them apart.
    expectColorNear(standard.pixelColor(90, 155), 35, 37, 38);

    d.rotaryMount = MachineDiagramRotaryMount::ReverseInnerTooth;
    const QImage reverse = paint(renderer, d, size);
    expectColorNear(reverse.pixelColor(40, 117), 80, 80, 82);
    expectColorNear(reverse.pixelColor(90, 155), 97, 98, 100);
    // The reverse centre jaw is filled over its slot.
    expectColorNear(reverse.pixelColor(95, 117), 97, 98, 100);
    d.rotaryMount = MachineDiagramRotaryMount::ReverseOuterTooth;
    // Both reverse mounts share one drawing, so the whole images must match.
    EXPECT_EQ(paint(renderer, d, size), reverse);
}

} // namespace
