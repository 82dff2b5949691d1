/*
 * Checks the job map widget by asking it for coordinates and by rendering it to an image and
 * reading pixels. Where the widget and the machine area are both 300 x 300, one unit is one pixel
 * and a machine point (x, y) sits at pixel (x, 300 - y), which gives the sampled positions. On
 * three axes an outline needs a valid box and then computeGreenBoundaryOnce; in four-axis mode it
 * follows the blue point. The level grid is laid over that outline.
 */
#include "machine/protocol/MachineConfig.h"
#include "ui/jobsetup/MapPatternWidget.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returning false lets the paint go on to the widget; true would swallow it and nothing would
    // be drawn.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// render() also draws a widget that was not shown, so no window is needed. The image has the
// widget's own size, so a result of machineToWidget can be used as a pixel position directly.
QImage grab(MapPatternWidget& map)
{
    QImage image(map.size(), QImage::Format_ARGB32);
    map.render(&image);
    return image;
}

bool isBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 100;
}
bool isRed(QRgb c)
{
    return qRed(c) > 200 && qBlue(c) < 100;
}

// The scale is the smaller of 400/300 and 300/300, here 1. Y is turned over because widget rows
// count downwards: the rectangle reaches from machine y 20 to 60, so its top is at 300 - 60 = 240.
TEST(MapPattern, TheAreaIsAnchoredAtTheBottomLeftAtTheSmallerScale)
{
    MapPatternWidget map;
    map.resize(400, 300);
    map.setMachineSize(300, 300, QPointF(0, 0));
    EXPECT_EQ(map.machineToWidget(QPointF(0, 0)), QPointF(0, 300));
    EXPECT_EQ(map.machineToWidget(QPointF(300, 300)), QPointF(300, 0)) << "scale 1";
    EXPECT_EQ(map.widgetToMachine4(QPointF(100, 200)), QPointF(100, 100));
    EXPECT_EQ(map.machineRectToWidgetRect(QRectF(10, 20, 30, 40)), QRectF(10, 240, 30, 40));

    map.setBluePointMachine(QPointF(-100, -100));
    map.setShowRedPoint(false);
    const QImage image = grab(map);
    EXPECT_EQ(image.pixel(350, 150), QColor(50, 50, 50).rgb()) << "the right quarter stays empty";

    // A size that is not above zero drops the whole call, the new origin (5, 5) included.
    map.setMachineSize(0, 100, QPointF(5, 5));
    EXPECT_EQ(map.machineArea(), QRectF(0, 0, 300, 300)) << "a zero width keeps the area";
    map.setMachineSize(200, -1, QPointF(5, 5));
    EXPECT_EQ(map.machineArea(), QRectF(0, 0, 300, 300));
    // The width is now the tighter side: 400/600 = 2/3. The point at x = 500 lies 600 units from
    // the left edge at -100, and 600 * 2/3 = 400.
    map.setMachineSize(600, 300, QPointF(-100, 0));
    EXPECT_EQ(map.machineToWidget(QPointF(-100, 0)), QPointF(0, 300));
    EXPECT_EQ(map.machineToWidget(QPointF(500, 0)), QPointF(400, 300)) << "scale 400/600";
}

// An invalid box only switches the box off; the outline computed before it remains until
// forceRecompute drops it. computeGreenBoundaryOnce works from an active box, so calling it in
// between changes nothing.
TEST(MapPattern, AnInvalidBoxDeactivatesWithoutARepaintAndKeepsTheOutline)
{
    MapPatternWidget map;
    map.resize(300, 300);
    map.show();
    PaintCounter counter;
    map.installEventFilter(&counter);
    map.setGCodeBoundingBox(10, 10, 60, 40);
    map.computeGreenBoundaryOnce();
    QApplication::processEvents();
    ASSERT_TRUE(map.isGreenReady());
    EXPECT_EQ(map.greenBoundary(), QRectF(10, 10, 50, 30));

    counter.paints = 0;
    // The left and right edges are both 60, so the box has no width and counts as invalid.
    map.setGCodeBoundingBox(60, 10, 60, 40);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "not repainted";
    EXPECT_FALSE(map.isBoxActive());
    EXPECT_TRUE(map.isGreenReady()) << "the old outline stays";
    EXPECT_EQ(map.greenBoundary(), QRectF(10, 10, 50, 30));

    map.computeGreenBoundaryOnce();
    EXPECT_EQ(map.greenBoundary(), QRectF(10, 10, 50, 30)) << "nothing without an active box";
    map.forceRecompute();
    EXPECT_FALSE(map.isGreenReady()) << "until it is cleared";

    map.setGCodeBoundingBox(0, 0, 20, 20);
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    EXPECT_FALSE(map.isGreenReady()) << "a new three-axis box waits for its computation";
    map.computeGreenBoundaryOnce();
    EXPECT_EQ(map.greenBoundary(), QRectF(0, 0, 20, 20));
}

// With four axes, setting the blue point moves the outline at once, with no computation call. The
// box spans x 0 to 80 and y -10 to 10, so from (30, 50) the line ends at 30 + 80 = 110 and the
// outline begins at y 50 - 10 = 40.
TEST(MapPattern, TheFourAxisGreenLineFollowsTheBluePoint)
{
    MapPatternWidget map;
    map.resize(300, 300);
    map.setGCodeBoundingBox(0, -10, 80, 10);
    map.set4AxisMode(true);
    QSignalSpy blue(&map, &MapPatternWidget::bluePointChanged);
    map.setBluePointMachine(QPointF(30, 50));
    ASSERT_EQ(blue.count(), 1);
    EXPECT_EQ(blue.at(0).at(0).toPointF(), QPointF(30, 50));
    EXPECT_TRUE(map.isGreenReady());
    EXPECT_EQ(map.greenLineStartMachine(), QPointF(30, 50));
    EXPECT_EQ(map.greenLineEndMachine(), QPointF(110, 50)) << "along the rotary axis";
    EXPECT_EQ(map.greenBoundary(), QRectF(30, 40, 80, 20));

    map.setBluePointMachine(QPointF(45, 60));
    EXPECT_EQ(map.greenLineEndMachine(), QPointF(125, 60));

    map.SetBoxState(false);
    map.setBluePointMachine(QPointF(0, 0));
    EXPECT_EQ(map.greenLineStartMachine(), QPointF(45, 60)) << "stays while the box is off";

    map.set4AxisMode(false);
    EXPECT_FALSE(map.isGreenReady()) << "back to three axes without an active box";
}

// The anchors are L shapes with arms 15 wide and 100 long. Pixel (5, 250) is machine (5, 50), in
// the upright arm of anchor 1; pixel (200, 145) is machine (200, 155), in the level arm of anchor
// 2.
TEST(MapPattern, AnchorsHighlightOnlyOneOrTwoAndHideInFourAxisMode)
{
    MapPatternWidget map;
    map.resize(300, 300);
    map.setMachineSize(300, 300, QPointF(0, 0));
    map.setAnchorsSize(15, 100);
    map.setAnchor1Machine(QPointF(0, 0));
    map.setAnchor2Machine(QPointF(150, 150));
    map.setAnchor2Enable(true);
    map.setBluePointMachine(QPointF(-100, -100));
    map.setShowRedPoint(false);

    map.highlightAnchor(2);
    QImage image = grab(map);
    EXPECT_EQ(image.pixel(5, 250), QColor(55, 55, 55).rgb()) << "anchor 1 plain";
    EXPECT_EQ(image.pixel(200, 145), QColor(88, 88, 88).rgb()) << "anchor 2 highlighted";

    // An index other than 1 or 2 is stored as 0, so it also takes the highlight off anchor 2.
    map.highlightAnchor(5);
    EXPECT_EQ(map.highlightedAnchorIndex(), 0);
    image = grab(map);
    EXPECT_EQ(image.pixel(200, 145), QColor(55, 55, 55).rgb()) << "neither";

    map.highlightAnchor(1);
    map.set4AxisMode(true);
    image = grab(map);
    EXPECT_NE(image.pixel(5, 250), QColor(88, 88, 88).rgb()) << "no L shapes with four axes";
    EXPECT_NE(image.pixel(200, 145), QColor(55, 55, 55).rgb());
}

// The radii fit 1.5 and 1 percent of the width, held at no less than 6 and 4: a width of 399 would
// give 5.985 and 3.99.
TEST(MapPattern, PointRadiiGrowWithTheWidthFromTheirMinimum)
{
    const struct
    {
        int width;
        double blue;
        double red;
    } cases[] = {{1000, 15, 10}, {399, 6, 4}, {300, 6, 4}};
    for (const auto& c : cases) {
        MapPatternWidget map;
        map.resize(c.width, 300);
        EXPECT_DOUBLE_EQ(map.blueRadius(), c.blue) << c.width;
        EXPECT_DOUBLE_EQ(map.redRadius(), c.red) << c.width;
    }

    MapPatternWidget map;
    map.resize(1000, 1000);
    map.setMachineSize(1000, 1000, QPointF(0, 0));
    map.setBluePointMachine(QPointF(200, 800));
    map.setRedPointMachine(QPointF(700, 300));
    const QImage image = grab(map);
    EXPECT_TRUE(isBlue(image.pixel(200 + 13, 200))) << "inside the 15 px blue disc";
    EXPECT_FALSE(isBlue(image.pixel(200 + 17, 200)));
    EXPECT_TRUE(isRed(image.pixel(700 + 8, 700))) << "inside the 10 px red disc";
    EXPECT_FALSE(isRed(image.pixel(700 + 12, 700)));

    map.setShowRedPoint(false);
    EXPECT_FALSE(isRed(grab(map).pixel(700, 700)));
}

TEST(MapPattern, TheRotarySchematicComesFromTheMachineLayout)
{
    MachineConfig c;
    MapPatternWidget map;
    map.update4AxisStaticLayout(c);
    map.resize(400, 300);
    map.setMachineSize(c.fourAxisLayout1 + 20, c.fourAxisLayout2 + 40,
                       QPointF(c.anchor1X - 10, c.anchor1Y - 10));
    map.set4AxisMode(true);
    map.setBluePointMachine(QPointF(0, 0));
    map.setShowRedPoint(false);
    // The base, drawn translucent over the table, covers the axis line's
    // middle; its centre lies on the rotary axis.
    const double axisY = c.anchor1Y + c.anchorWidth + c.rotationOffsetY;
    // Sampled 30 units above the axis, beside the axis line rather than on it, so that the line
    // alone cannot make the check pass.
    const QPointF middle = map.machineToWidget(QPointF(c.anchor1X + 150, axisY + 30));
    const QRgb base = grab(map).pixel(middle.toPoint());
    EXPECT_NE(base, QColor(50, 50, 50).rgb()) << "the base is drawn there";
}

// The red and blue limits alone would let the red point through; the green limit tells the two
// apart.
bool isLevelPoint(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 160 && qBlue(c) < 100;
}

// Of the 300 x 300 map at scale 1, how many pixels show a grid point.
int levelPixels(MapPatternWidget& map)
{
    const QImage image = grab(map);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isLevelPoint(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// Fixes an outline 200 wide and 140 high. The box must be set before the computation, which builds
// the outline from it. The blue point is off the area and the red one hidden, so neither covers a
// grid point.
class MapPatternLevelGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        map.resize(300, 300);
        map.setMachineSize(300, 300, QPointF(0, 0));
        map.setBluePointMachine(QPointF(-100, -100));
        map.setShowRedPoint(false);
        map.setGCodeBoundingBox(50, 60, 250, 200);
        map.computeGreenBoundaryOnce();
        map.setLevelGridVisible(true);
    }
    MapPatternWidget map;
};

// Points spread evenly from edge to edge: 3 columns over 200 units lie 200 / 2 = 100 apart, at 50,
// 150 and 250. A single column or row goes to the middle, x 150 or y 130, and a count of zero or
// less on either axis gives no points.
TEST_F(MapPatternLevelGrid, ThePointsSpreadOverTheJobsOutlineCornersIncluded)
{
    const struct
    {
        int nx, ny;
        std::vector<QPointF> points; // machine, row by row from the lower left
    } cases[] = {
        {3, 2, {{50, 60}, {150, 60}, {250, 60}, {50, 200}, {150, 200}, {250, 200}}},
        {1, 1, {{150, 130}}},
        {2, 1, {{50, 130}, {250, 130}}},
        {0, 4, {}},
        {3, -1, {}},
    };
    for (const auto& c : cases) {
        map.setLevelGrid(c.nx, c.ny);
        const QVector<QPointF> points = map.levelGridMachinePoints();
        EXPECT_EQ(std::vector<QPointF>(points.begin(), points.end()), c.points)
            << c.nx << " x " << c.ny;
        const QImage image = grab(map);
        for (const QPointF& p : c.points) {
            const QPoint at = map.machineToWidget(p).toPoint();
            EXPECT_TRUE(isLevelPoint(image.pixel(at.x() == 300 ? 299 : at.x(), at.y())))
                << c.nx << " x " << c.ny << " at " << p.x() << ", " << p.y();
        }
        if (c.points.empty()) {
            EXPECT_EQ(levelPixels(map), 0) << c.nx << " x " << c.ny;
        }
    }
    // Between the points of a 3 x 2 grid the outline's inside stays dark.
    map.setLevelGrid(3, 2);
    const QImage image = grab(map);
    EXPECT_FALSE(isLevelPoint(image.pixel(100, 300 - 130)));
}

TEST_F(MapPatternLevelGrid, TheGridShowsOnlyWhenVisibleWithAKnownOutlineOnThreeAxes)
{
    map.setLevelGrid(5, 5);
    const int shown = levelPixels(map);
    // The points are 200 / 4 = 50 and 140 / 4 = 35 pixels apart, so the dots do not overlap and
    // their pixels add up. A disc of radius 3 covers about 28; 20 leaves room for blended rims.
    EXPECT_GT(shown, 25 * 20) << "25 points of radius 3 at least";

    map.setLevelGridVisible(false);
    EXPECT_EQ(levelPixels(map), 0);
    map.setLevelGridVisible(true);
    EXPECT_EQ(levelPixels(map), shown);

    map.set4AxisMode(true);
    EXPECT_EQ(levelPixels(map), 0) << "no levelling on a rotary job";
    // The box is still active here, so the outline is back after the mode change without another
    // computation call.
    map.set4AxisMode(false);
    EXPECT_EQ(levelPixels(map), shown);

    MapPatternWidget fresh;
    fresh.resize(300, 300);
    fresh.setLevelGridVisible(true);
    fresh.setLevelGrid(5, 5);
    EXPECT_EQ(levelPixels(fresh), 0) << "no outline yet";
}

} // namespace
