// The connected machine's travel, axis by axis, from its configuration and
// its model's database entry, and the range the safety limits check an
// axis against with it.
#include "ui/device/MachineTravelSource.h"
#include "library/cam_MachineInfo.h"
#include "machine/control/MachineTravelRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

cam_MachineInfo modelEntry(const char* model, double x, double y, double z)
{
    cam_MachineInfo entry;
    entry.model = QString::fromLatin1(model);
    entry.range_x = x;
    entry.range_y = y;
    entry.range_z = z;
    return entry;
}

} // namespace

TEST(TravelFromMachine, TheConfigurationWinsThenTheModelThenTheBuiltInSize)
{
    MachineConfig builtIn;
    MachineConfig named;
    named.worksizeX = 500;
    named.entries.insert(QStringLiteral("coordinate.worksize_x"), QStringLiteral("500"));
    MachineConfig shifted = named;
    shifted.anchor1X = 20; // the table from 5 to 505
    const cam_MachineInfo ov1 = modelEntry("OV1", 600, 450, 80);
    const cam_MachineInfo flat = modelEntry("OV1", 0, 0, 0);
    struct Case
    {
        const char* what;
        const MachineConfig& config;
        const cam_MachineInfo* model;
        double x, y;
        std::optional<double> z;
    };
    // Built in: the table from -375.158 to -35.158 on X, -249.568 to
    // -9.568 on Y, reached from machine zero.
    const Case cases[] = {
        {"the built-in size, no model", builtIn, nullptr, 375.158, 249.568, std::nullopt},
        {"the model where the configuration names no size", builtIn, &ov1, 600, 450, 80},
        {"the configuration's size over the model's", named, &ov1, 500, 450, 80},
        {"a table away from machine zero", shifted, nullptr, 505, 249.568, std::nullopt},
        {"a model without ranges", builtIn, &flat, 375.158, 249.568, std::nullopt},
    };
    for (const Case& c : cases) {
        const MachineTravel travel = machineTravelOf(c.config, c.model);
        EXPECT_NEAR(travel.x, c.x, 1e-9) << c.what;
        EXPECT_NEAR(travel.y, c.y, 1e-9) << c.what;
        if (c.z) {
            EXPECT_DOUBLE_EQ(travel.z, *c.z) << c.what;
        } else {
            EXPECT_TRUE(std::isnan(travel.z)) << c.what << ": nothing tells the Z travel";
        }
    }

    const QList<cam_MachineInfo> machines{modelEntry("QB1", 1, 1, 1), modelEntry(" ov1 ", 2, 2, 2)};
    ASSERT_NE(machineModelEntry(machines, QStringLiteral("OV1")), nullptr);
    EXPECT_DOUBLE_EQ(machineModelEntry(machines, QStringLiteral("OV1"))->range_x, 2);
    EXPECT_EQ(machineModelEntry(machines, QStringLiteral("DV1")), nullptr);
    EXPECT_EQ(machineModelEntry(machines, QString()), nullptr);
}

TEST(TravelFromMachine, OnlyTheBuiltInRangeGivesWayToTheMachine)
{
    MachineTravel travel;
    travel.x = 375;
    travel.y = 250;
    const AxisLimits builtIn;
    const AxisLimits own{-50, 20};
    struct Case
    {
        const char* what;
        char axis;
        AxisLimits limits;
        double min, max;
    };
    const Case cases[] = {
        {"X at the built-in range", 'X', builtIn, -375, 375},
        {"Y at the built-in range", 'Y', builtIn, -250, 250},
        {"a range of the limits' own", 'X', own, -50, 20},
        {"Z without a known travel", 'Z', builtIn, -10000, 10000},
        {"the rotary axis", 'A', builtIn, -10000, 10000},
    };
    for (const Case& c : cases) {
        const AxisLimits range = travelRangeOf(c.axis, c.limits, travel);
        EXPECT_DOUBLE_EQ(range.min, c.min) << c.what;
        EXPECT_DOUBLE_EQ(range.max, c.max) << c.what;
    }
    MachineTravel broken;
    broken.x = -3;
    EXPECT_DOUBLE_EQ(travelRangeOf('X', builtIn, broken).max, 10000) << "no travel of its own";
}
