/*
 * Checks the mapping between machine and device coordinates, then how controller configuration
 * text becomes layout values. The viewport fits a machine rectangle into a device rectangle at one
 * scale, centres it and turns y upwards; the tests pin its numbers, its inverse and its answer to
 * zero sizes. The layout tests load small texts into a fresh configuration and check which values
 * replace the defaults.
 */
#include "machine/protocol/ControllerConfigText.h"
#include "ui/jobsetup/MachineDiagramViewport.h"
#include "ui/jobsetup/MachineLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

void expectNear(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(DiagramViewport, FitsATableTwiceItsSizeCentredWithYUp)
{
    const MachineDiagramViewport vp(QRectF(0, 0, 340, 240), QRectF(0, 0, 680, 600));
    // The scale is the smaller of 680 / 340 = 2 and 600 / 240 = 2.5. The content is then 480 high,
    // and the 120 pixels left over are split, so the lowest machine y lands on 60 + 480 = 540.
    EXPECT_DOUBLE_EQ(vp.scale, 2);
    EXPECT_DOUBLE_EQ(vp.offsetX, 0);
    EXPECT_DOUBLE_EQ(vp.baseY, 540);
    // The machine's top-left corner is its minimum x at its maximum y.
    expectNear(vp.toDevice(QPointF(0, 240)), QPointF(0, 60));
    expectNear(vp.toDevice(QPointF(0, 0)), QPointF(0, 540));
    EXPECT_EQ(vp.contentRect(), QRectF(0, 60, 680, 480));
    // A rectangle's device top comes from its highest machine y: 540 - (20 + 40) * 2 = 420.
    EXPECT_EQ(vp.toDevice(QRectF(10, 20, 30, 40)), QRectF(20, 420, 60, 80));
}

TEST(DiagramViewport, CentresOnTheFreeAxisOfAnOffsetDevice)
{
    const MachineDiagramViewport vp(QRectF(-100, -50, 100, 100), QRectF(10, 20, 400, 200));
    EXPECT_DOUBLE_EQ(vp.scale, 2);
    // The offset is where the machine rectangle's left edge lands, not machine zero: 10 + (400 -
    // 200) / 2 = 110.
    EXPECT_DOUBLE_EQ(vp.offsetX, 110);
    EXPECT_DOUBLE_EQ(vp.baseY, 220);
}

TEST(DiagramViewport, ZeroSizesGiveScaleZeroAndTheOrigin)
{
    const QRectF sized(0, 0, 100, 100);
    const QRectF cases[][2] = {
        {QRectF(0, 0, 0, 100), sized},
        {QRectF(0, 0, 100, 0), sized},
        {sized, QRectF(0, 0, 0, 100)},
        {sized, QRectF(5, 5, 100, 0)},
    };
    for (const auto& c : cases) {
        const MachineDiagramViewport vp(c[0], c[1]);
        EXPECT_EQ(vp.scale, 0);
        EXPECT_EQ(vp.toDevice(QPointF(3, 4)), QPointF());
        // The way back would divide by the scale, so a zero scale has to be answered before that.
        EXPECT_EQ(vp.toMachine(QPointF(3, 4)), QPointF());
        EXPECT_TRUE(vp.toDevice(QRectF(1, 1, 5, 5)).isNull());
        EXPECT_TRUE(vp.contentRect().isNull());
    }
}

TEST(DiagramViewport, MachineOfDeviceIsThePointItself)
{
    const MachineDiagramViewport vp(QRectF(-375.158, -249.568, 367.2, 267.2),
                                    QRectF(3, 7, 611, 389));
    ASSERT_GT(vp.scale, 0);
    // Some points lie far outside the machine rectangle, because the mapping must not clamp.
    for (const QPointF p :
         {QPointF(0, 0), QPointF(-360.158, -234.568), QPointF(12.5, -900), QPointF(1e4, 1e-3)})
        expectNear(vp.toMachine(vp.toDevice(p)), p);
}

TEST(DiagramViewport, NormalisesItsRectangles)
{
    const MachineDiagramViewport vp(QRectF(340, 240, -340, -240), QRectF(680, 600, -680, -600));
    // Negative sizes describe the same area from the opposite corner, so the fit equals that of
    // the positive form.
    EXPECT_EQ(vp.machineRect, QRectF(0, 0, 340, 240));
    EXPECT_DOUBLE_EQ(vp.scale, 2);
}

TEST(DiagramViewportLayout, ConfigurationKeysReplaceDefaultsOnlyWhenReadable)
{
    MachineConfig config;
    controller_config::load(config, "coordinate.worksize_y = 300\n"
                                    "coordinate.worksize_x = wide\n"
                                    "stop_on_cover_open = Yes\n");
    // "wide" is not a number, so the width keeps its default of 340 while the other two keys are
    // taken over.
    EXPECT_DOUBLE_EQ(config.worksizeX, 340);
    EXPECT_DOUBLE_EQ(config.worksizeY, 300);
    EXPECT_TRUE(config.stopOnCoverOpen);
    EXPECT_EQ(machine_layout::configValues(config).value("coordinate.worksize_y"), "300");

    MachineConfig missing;
    controller_config::load(missing, "coordinate.worksize_y = 200\nstop_on_cover_open = on\n");
    EXPECT_DOUBLE_EQ(missing.worksizeX, 340);
    // "on" does not count as true, unlike "Yes" above.
    EXPECT_FALSE(missing.stopOnCoverOpen);
}

TEST(DiagramViewportLayout, NonFiniteMaximumTemperatureStaysAbsent)
{
    // Qt's number parsing accepts "inf" and "nan", so a successful conversion alone does not make
    // a usable temperature.
    for (const char* text : {"inf", "nan", "-inf", "hot"}) {
        MachineConfig config;
        controller_config::load(config,
                                QString("temperature_control.spindle.max_temp = %1\n").arg(text));
        EXPECT_FALSE(machine_layout::hasSpindleMaxTemp(config)) << text;
    }
    MachineConfig config;
    controller_config::load(config, "temperature_control.spindle.max_temp = 65.5\n");
    // The value is dereferenced next, so the test must stop here if it is absent.
    ASSERT_TRUE(machine_layout::hasSpindleMaxTemp(config));
    EXPECT_DOUBLE_EQ(*config.spindleMaxTemp, 65.5);
}

TEST(DiagramViewportLayout, RotaryAccessorsNameTheLayoutFields)
{
    // Nothing is loaded, so these are the built-in rotary dimensions.
    const MachineConfig config;
    EXPECT_DOUBLE_EQ(machine_layout::rotaryBaseLength(config), 330);
    EXPECT_DOUBLE_EQ(machine_layout::rotaryBaseWidth(config), 102.5);
    EXPECT_DOUBLE_EQ(machine_layout::rotaryHeadLength(config), 7);
    EXPECT_DOUBLE_EQ(machine_layout::rotaryHeadWidth(config), 102.5);
    EXPECT_DOUBLE_EQ(machine_layout::chuckDiameter(config), 50);
    EXPECT_DOUBLE_EQ(machine_layout::chuckGap(config), 4);
    EXPECT_DOUBLE_EQ(machine_layout::chuckLength(config), 40);
    EXPECT_DOUBLE_EQ(machine_layout::tailstockLength(config), 70);
    EXPECT_DOUBLE_EQ(machine_layout::tailstockWidth(config), 30);
}

} // namespace
