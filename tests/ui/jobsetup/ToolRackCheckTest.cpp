#include "ui/jobsetup/ToolRackCheck.h"

#include "ui/jobsetup/MachineDiagramWidget.h"

#include <gtest/gtest.h>

namespace {

using namespace tool_rack;

constexpr int kToolChanger = 5;

CNCStatus toolChangerStatus()
{
    CNCStatus status;
    status.info.modelCode = kToolChanger;
    return status;
}

ToolpathExtent extent(double xmin, double ymin, double xmax, double ymax)
{
    ToolpathExtent e;
    e.xmin = xmin;
    e.ymin = ymin;
    e.xmax = xmax;
    e.ymax = ymax;
    return e;
}

// The built-in layout's table: left -375.158, bottom -249.568, 340 x 240.
constexpr double kLeft = -375.158;
constexpr double kBottom = -249.568;

TEST(ToolRackCheck, BandDepthFollowsTheWorkSize)
{
    MachineConfig layout;
    const QRectF band = MachineDiagramWidget::toolRackWarningArea(layout, kToolChanger);
    EXPECT_NEAR(band.left(), kLeft, 1e-9);
    EXPECT_NEAR(band.top(), kBottom + 240 - 50, 1e-9); // bottom edge in machine Y
    EXPECT_DOUBLE_EQ(band.width(), 340);
    EXPECT_DOUBLE_EQ(band.height(), 50);

    layout.worksizeY = 30;
    const QRectF shallow = MachineDiagramWidget::toolRackWarningArea(layout, kToolChanger);
    EXPECT_DOUBLE_EQ(shallow.height(), 30);
    EXPECT_NEAR(shallow.top(), kBottom, 1e-9);

    layout.worksizeY = 0;
    EXPECT_TRUE(MachineDiagramWidget::toolRackWarningArea(layout, kToolChanger).isEmpty());
}

TEST(ToolRackCheck, OnlyTheToolChangerModelHasARisk)
{
    // A toolpath across the whole table at anchor 1.
    const ToolpathExtent across = extent(0, 0, 300, 230);
    const QPointF origin(kLeft + 15, kBottom + 15);
    for (int model : {-1, 0, 1, 2, 3, 4, 6, 7}) {
        CNCStatus status = toolChangerStatus();
        status.info.modelCode = model;
        EXPECT_FALSE(entersWarningArea(status, across, false, origin)) << model;
    }
    EXPECT_TRUE(entersWarningArea(toolChangerStatus(), across, false, origin));
}

TEST(ToolRackCheck, OverlapCasesOnTheToolChanger)
{
    const CNCStatus status = toolChangerStatus();
    const double bandBottom = kBottom + 190;
    const QPointF origin(kLeft + 100, bandBottom - 60);
    struct Case
    {
        const char* what;
        ToolpathExtent e;
        bool risk;
    };
    const Case cases[] = {
        {"well below the band", extent(0, 0, 40, 30), false},
        {"top edge touches the band", extent(0, 0, 40, 60), false},
        {"reaches a millimetre in", extent(0, 0, 40, 61), true},
        {"starts inside the band", extent(0, 70, 40, 80), true},
        {"zero-width toolpath", extent(10, 0, 10, 100), false},
        {"zero-height toolpath", extent(0, 70, 40, 70), false},
        {"no extent at all", extent(0, 0, 0, 0), false},
        {"right of the table", extent(400, 0, 420, 100), false},
        {"left edge touches the table's right end", extent(240, 70, 260, 80), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entersWarningArea(status, c.e, false, origin), c.risk) << c.what;
}

TEST(ToolRackCheck, FourAxisBandIsCentredOnTheOriginY)
{
    const CNCStatus status = toolChangerStatus();
    const double bandBottom = kBottom + 190;
    // The origin 60 mm below the band; a program whose Y runs 0 .. 100
    // would stay below it on three axes only if ymin sat at the origin.
    const QPointF origin(kLeft + 100, bandBottom - 60);
    const ToolpathExtent tall = extent(0, 0, 40, 130); // +-65 about the origin on four axes
    EXPECT_TRUE(entersWarningArea(status, tall, true, origin));
    const ToolpathExtent narrow = extent(0, 0, 40, 110); // +-55: stays below
    EXPECT_FALSE(entersWarningArea(status, narrow, true, origin));
    // The same narrow program at ymin = 0 on three axes reaches the band.
    EXPECT_TRUE(entersWarningArea(status, narrow, false, origin));

    const QRectF placed = toolpathMachineRect(tall, true, origin);
    EXPECT_NEAR(placed.center().y(), origin.y(), 1e-9);
    EXPECT_NEAR(placed.left(), origin.x(), 1e-9);
}

} // namespace
