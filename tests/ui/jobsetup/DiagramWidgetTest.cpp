/*
 * Drives a MachineDiagramWidget through its setters and reads the outcome from diagramData(),
 * apart from one case that paints the widget and samples a pixel. The widget takes its table,
 * program extent and status origin from two process-wide stores, CNC::vars and CNCStateManager,
 * which the fixture resets around each case. A change to either store reaches the diagram through
 * refreshFromMachineState(), so cases fill the stores first, then refresh, then place the origin.
 * Expected figures are machine coordinates of the default table unless a case sets its own work
 * size.
 */
#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "ui/jobsetup/MachineDiagramWidget.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A diagram over the process's machine status, which each case sets.
class DiagramWidget : public ::testing::Test
{
protected:
    // Both ends reset because the stores outlive the fixture: here against what an earlier suite
    // left, in TearDown for the suites that follow.
    void SetUp() override { clearAll(); }
    void TearDown() override { clearAll(); }

    static void clearAll()
    {
        CNC::vars.resetDefaults();
        CNCStateManager::getInstance().updateStatus(CNCStatus());
    }

    // The work origin is machine position minus work position, so the 5 and 7 cancel: for (-250,
    // -150) the machine stands at (-245, -143). Unequal non-zero values keep a mix-up of axes or
    // of the two positions from passing unnoticed.
    static CNCStatus machineAt(double originX, double originY)
    {
        CNCStatus status;
        status.machinePos.x = originX + 5;
        status.machinePos.y = originY + 7;
        status.workPos.x = 5;
        status.workPos.y = 7;
        return status;
    }

    // The extent is relative to the program's origin. Call it before refreshFromMachineState(),
    // which carries it to the widget.
    static void loadProgram(double xmin, double ymin, double xmax, double ymax)
    {
        CNC::vars.set("xmin", xmin);
        CNC::vars.set("ymin", ymin);
        CNC::vars.set("xmax", xmax);
        CNC::vars.set("ymax", ymax);
    }

    // Built with the fixture object, thus before SetUp() runs; the cases that depend on the stores
    // refresh the widget themselves.
    std::unique_ptr<MachineDiagramWidget> widget = std::make_unique<MachineDiagramWidget>();
    const MachineDiagramData& data() const { return widget->diagramData(); }
};

// The limit lies about 120 outside the table on either axis: 119.9 past the left edge still shows,
// 120.1 hides.
TEST_F(DiagramWidget, AnOriginFarOffTheTableHidesWhatHangsOnIt)
{
    // The default table spans X -375.158 .. -35.158, Y -249.568 .. -9.568.
    loadProgram(0, 0, 20, 10);
    widget->refreshFromMachineState();
    MachineDiagramStockInfo stock;
    stock.valid = true;
    stock.rect = QRectF(0, 0, 30, 20);
    // Stock, toolpath and probe are asked for once, so each false in the loop comes from the
    // origin and not from a missing request.
    widget->setStockInfoLocal(stock);
    widget->setToolpathVisible(true);
    widget->setZProbeVisible(true);

    struct Case
    {
        QPointF origin;
        bool shown;
    } cases[] = {
        {{-200, -100}, true},
        {{-375.158 - 119.9, -100}, true},
        {{-375.158 - 120.1, -100}, false},
        {{-35.158 + 120.1, -100}, false},
        {{-200, -9.568 + 120.1}, false},
        {{-200, -249.568 - 120.1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x() << ", " << c.origin.y());
        // The second argument asks for the marker; workOriginVisible is that request joined with
        // the distance test.
        widget->setWorkOrigin(c.origin, true);
        EXPECT_EQ(data().workOriginVisible, c.shown);
        EXPECT_EQ(data().stock.valid, c.shown);
        EXPECT_EQ(data().zProbeVisible, c.shown);
        EXPECT_EQ(data().toolpathVisible, c.shown);
    }

    // A solid origin on the table keeps the toolpath while the origin is off.
    widget->setToolpathSolidOrigin(QPointF(-200, -100));
    // The right and back limits are near 84.8 and 110.4, so 500 is out on both axes. The toolpath
    // hangs on the solid origin once one is set, and goes when that is off as well.
    widget->setWorkOrigin(QPointF(500, 500), true);
    EXPECT_TRUE(data().toolpathVisible);
    EXPECT_FALSE(data().workOriginVisible);
    widget->setToolpathSolidOrigin(QPointF(600, 600));
    EXPECT_FALSE(data().toolpathVisible);
}

TEST_F(DiagramWidget, WithoutAWorkSizeEveryOriginIsPlausible)
{
    // One zero side, the other zero side, then both negative: either bad dimension is enough to
    // make the table invalid, and with no table there is no distance to judge an origin by.
    for (const auto& size : {QSizeF(0, 240), QSizeF(340, 0), QSizeF(-1, -1)}) {
        CNCStatus status;
        status.config.worksizeX = size.width();
        status.config.worksizeY = size.height();
        CNCStateManager::getInstance().updateStatus(status);
        widget->refreshFromMachineState();
        EXPECT_FALSE(data().table.valid);
        widget->setWorkOrigin(QPointF(5000, -5000), true);
        EXPECT_TRUE(data().workOriginVisible);
    }
}

TEST_F(DiagramWidget, ModelsWithoutASecondFenceHaveNoAnchor2AndTheShortBed)
{
    struct Case
    {
        const char* model;
        bool anchor2;
        double bed;
    } cases[] = {{"OV1", false, 52}, {"OV1Pro", false, 52}, {"DV1", true, 102.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        CNCStatus status;
        status.info.modelName = c.model;
        CNCStateManager::getInstance().updateStatus(status);
        // The previous row ended in the four-axis layout, and anchor 2 is checked in the
        // three-axis one.
        widget->setIs4Axis(false);
        widget->refreshFromMachineState();
        EXPECT_EQ(data().table.anchor2Visible, c.anchor2);
        // No refresh follows, so the switch itself must lay out the rotary bed.
        widget->setIs4Axis(true);
        EXPECT_TRUE(data().rotaryLayoutValid);
        EXPECT_DOUBLE_EQ(data().rotaryBedRect.height(), c.bed);
        EXPECT_FALSE(data().table.anchorsShown);
        // Centred on the rotary axis: table bottom + width + 37.5.
        EXPECT_DOUBLE_EQ(data().rotaryBedRect.center().y(), widget->rotaryAxisCenterY());
        // -249.568 + 15 gives -234.568, and 37.5 more gives -197.068. The axis is the same for
        // both bed heights, so a taller bed grows equally to both sides.
        EXPECT_DOUBLE_EQ(widget->rotaryAxisCenterY(), -234.568 + 37.5);
    }
}

// The band is a strip across the full table width, ending at the back edge: -59.568 + 50 = -9.568.
TEST_F(DiagramWidget, OnlyTheToolChangerModelHasTheToolRackBand)
{
    const MachineConfig config;
    const QRectF band = MachineDiagramWidget::toolRackWarningArea(config, 5);
    EXPECT_NEAR(band.x(), -375.158, 1e-9);
    EXPECT_NEAR(band.y(), -59.568, 1e-9);
    EXPECT_DOUBLE_EQ(band.width(), 340);
    EXPECT_DOUBLE_EQ(band.height(), 50);
    // The neighbours 4 and 6 and the unset-looking -1 all give a null rectangle, so model code 5
    // alone has the band.
    for (int model : {-1, 0, 1, 2, 3, 4, 6, 7})
        EXPECT_EQ(MachineDiagramWidget::toolRackWarningArea(config, model), QRectF(0, 0, 0, 0))
            << model;
    // The band's depth is capped by the table's: 30 is less than 50, so the strip covers the whole
    // table. A zero width then leaves it empty.
    MachineConfig shallow;
    shallow.worksizeY = 30;
    EXPECT_DOUBLE_EQ(MachineDiagramWidget::toolRackWarningArea(shallow, 5).height(), 30);
    shallow.worksizeX = 0;
    EXPECT_TRUE(MachineDiagramWidget::toolRackWarningArea(shallow, 5).isEmpty());

    CNCStatus status;
    status.info.modelCode = 5;
    CNCStateManager::getInstance().updateStatus(status);
    widget->refreshFromMachineState();
    EXPECT_EQ(data().table.toolRackRect, band);
}

// The program is 40 by 20 with its corner at (-10, -5). While pending, the toolpath is placed from
// the solid origin, -210 - 10 = -220, and the target from the work origin, -200 - 10 = -210.
TEST_F(DiagramWidget, AnEmptyProgramExtentClearsTheToolpathUntilShownAgain)
{
    loadProgram(-10, -5, 30, 15);
    widget->refreshFromMachineState();
    widget->setWorkOrigin(QPointF(-200, -100), true);
    widget->setToolpathVisible(true);
    widget->setToolpathPending(true);
    widget->setToolpathSolidOrigin(QPointF(-210, -100));
    EXPECT_TRUE(data().toolpathVisible);
    EXPECT_EQ(data().toolpathRect, QRectF(-220, -105, 40, 20));
    EXPECT_EQ(data().targetRect, QRectF(-210, -105, 40, 20));

    // The first extent has no width and the second runs backwards, 40 to 30. QRectF does not
    // normalise its corners, so right() still returns 30 in the call below.
    for (const auto& bad :
         {QRectF(QPointF(30, -5), QPointF(30, 15)), QRectF(QPointF(40, -5), QPointF(30, 15))}) {
        widget->setToolpathBoundsLocal(bad.left(), bad.top(), bad.right(), bad.bottom());
        EXPECT_FALSE(data().toolpathVisible);
        EXPECT_TRUE(data().toolpathRect.isNull());
        EXPECT_FALSE(data().targetVisible);
        EXPECT_TRUE(data().targetRect.isNull());
    }
    // Good bounds bring the rectangle back but not its visibility. Its X is now -210, measured
    // from the work origin.
    widget->setToolpathBoundsLocal(-10, -5, 30, 15);
    EXPECT_FALSE(data().toolpathVisible) << "needs to be asked for again";
    EXPECT_EQ(data().toolpathRect, QRectF(-210, -105, 40, 20)) << "solid origin dropped";
    widget->setToolpathVisible(true);
    EXPECT_TRUE(data().toolpathVisible);
}

TEST_F(DiagramWidget, TheFourAxisProbePointSitsShortOfTheRotaryOrigin)
{
    // Bit 0 decides the distance; 8 and 9 show that bit 3 makes no difference.
    for (int options : {0, 1, 8, 9}) {
        SCOPED_TRACE(options);
        CNCStatus status = machineAt(-200, -100);
        status.info.modelFlags = options;
        CNCStateManager::getInstance().updateStatus(status);
        widget->setIs4Axis(true);
        widget->refreshFromMachineState();
        widget->setZProbePoint(QPointF(1, 2), true);
        EXPECT_EQ(data().zProbePoint, QPointF(1, 2));
        // The next origin change puts it back, whatever it was given.
        widget->setWorkOrigin(QPointF(-190, -100), true);
        // With bit 0 set the X is -360.158 - 8 - 7 = -375.158, without it -371.158. The Y is the
        // rotary axis, -197.068.
        const double shortBy = (options & 1) ? 7 : 3;
        EXPECT_DOUBLE_EQ(data().zProbePoint.x(), -360.158 - 8 - shortBy);
        EXPECT_DOUBLE_EQ(data().zProbePoint.y(), -234.568 + 37.5);
        EXPECT_TRUE(data().zProbeVisible);
        widget->setIs4Axis(false);
    }
}

TEST_F(DiagramWidget, GridAndHighlightKeepOnlyWhatTheyCanDraw)
{
    // Each count is raised to at least 1 on its own, so 0 becomes 1 while the 7 beside it stays.
    widget->setLevelGrid(0, 7);
    EXPECT_EQ(data().levelGridX, 1);
    EXPECT_EQ(data().levelGridY, 7);
    widget->setLevelGrid(-3, 1);
    EXPECT_EQ(data().levelGridX, 1);
    EXPECT_EQ(data().levelGridY, 1);

    widget->setHighlightAnchor(2);
    EXPECT_EQ(data().table.highlightAnchor, 2);
    // An unknown anchor clears the highlight to 0 instead of keeping the 2 set before.
    widget->setHighlightAnchor(3);
    EXPECT_EQ(data().table.highlightAnchor, 0);
    widget->setHighlightAnchor(1);
    EXPECT_EQ(data().table.highlightAnchor, 1);
}

TEST_F(DiagramWidget, AFourAxisProgramIsCentredOnTheOriginsY)
{
    loadProgram(0, -20, 120, 20);
    widget->setIs4Axis(true);
    widget->refreshFromMachineState();
    widget->setWorkOrigin(QPointF(-300, -197.068), true);
    widget->setToolpathVisible(true);
    // QRectF's top() is its smaller Y, here the front edge at -217.068; bottom() is the back edge
    // at -177.068.
    EXPECT_DOUBLE_EQ(data().toolpathRect.top(), -197.068 - 20);
    EXPECT_DOUBLE_EQ(data().toolpathRect.bottom(), -197.068 + 20);
    EXPECT_DOUBLE_EQ(data().toolpathRect.left(), -300);
    // Three-axis: the program's own Y range from the origin.
    loadProgram(0, 5, 120, 45);
    widget->setIs4Axis(false);
    // The new extent and the three-axis layout are both in place before this refresh; the front
    // edge then lies at -197.068 + 5 = -192.068.
    widget->refreshFromMachineState();
    widget->setWorkOrigin(QPointF(-300, -197.068), true);
    EXPECT_DOUBLE_EQ(data().toolpathRect.top(), -197.068 + 5);
}

TEST_F(DiagramWidget, FollowsTheStatusOriginOnlyWhileSyncing)
{
    CNCStateManager::getInstance().updateStatus(machineAt(-250, -150));
    widget->refreshFromMachineState();
    EXPECT_EQ(data().workOrigin, QPointF(-250, -150));
    widget->setSyncWorkOriginFromStatus(false);
    // With syncing off, a status handed straight to the widget must leave the origin alone; the
    // same status moves it once syncing is on.
    widget->updateWorkOriginFromStatus(machineAt(-240, -140));
    EXPECT_EQ(data().workOrigin, QPointF(-250, -150));
    widget->setSyncWorkOriginFromStatus(true);
    widget->updateWorkOriginFromStatus(machineAt(-240, -140));
    EXPECT_EQ(data().workOrigin, QPointF(-240, -140));
}

TEST_F(DiagramWidget, TheReadoutMovesOnlyPastFiveThousandths)
{
    widget->__setCursorReadout(true, QPointF(10, 20));
    EXPECT_TRUE(data().cursorReadoutVisible);
    // The limit applies to each axis by itself: 0.004 on both is a distance of 0.0057, yet the
    // readout stays. The next step is measured from the kept 10, so 0.006 on X alone moves it.
    widget->__setCursorReadout(true, QPointF(10.004, 20.004));
    EXPECT_EQ(data().cursorPos, QPointF(10, 20));
    widget->__setCursorReadout(true, QPointF(10.006, 20));
    EXPECT_EQ(data().cursorPos, QPointF(10.006, 20));
    widget->__setCursorReadout(false, QPointF());
    EXPECT_FALSE(data().cursorReadoutVisible);
}

TEST_F(DiagramWidget, PaintsTheOriginMarkerWhereTheViewportPutsIt)
{
    // The size fixes the viewport, so it is set before a pixel is looked up.
    widget->resize(540, 376);
    widget->refreshFromMachineState();
    const QPointF origin(-250, -150);
    // Maps the origin with the renderer's own viewport, so the sample follows the marker if the
    // layout changes. Calling it before and after showing the marker compares one and the same
    // pixel.
    auto markerPixel = [&] {
        const QRectF rect(0, 0, widget->width(), widget->height());
        const QPoint at = widget->diagramRenderer()
                              .makeViewport(widget->diagramData(), rect)
                              .toDevice(origin)
                              .toPoint();
        return widget->grab().toImage().pixelColor(at);
    };
    widget->setWorkOrigin(origin, false);
    const QColor without = markerPixel();
    widget->setWorkOrigin(origin, true);
    const QColor with = markerPixel();
    EXPECT_NE(with, without);
    EXPECT_GT(with.blue(), with.red()) << "the marker is blue";
}

} // namespace
