// The connected machine's travel, axis by axis, from its configuration and
// its model's database entry, and the range the safety limits check an
// axis against with it.
#include "ui/device/MachineTravelSource.h"
#include "library/cam_MachineInfo.h"
#include "machine/control/MachineTravelRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
        double minX, maxX, minY, maxY;
        std::optional<double> minZ;
    };
    // Built in: the table from -375.158 to -35.158 on X, -249.568 to
    // -9.568 on Y, reached from machine zero at its +X/+Y end; Z never
    // rises above machine zero, where it homes.
    const Case cases[] = {
        {"the built-in size, no model", builtIn, nullptr, -375.158, 0, -249.568, 0, std::nullopt},
        {"the model where the configuration names no size", builtIn, &ov1, -600, 0, -450, 0, -80},
        {"the configuration's size over the model's", named, &ov1, -375.158, 124.842, -450, 0, -80},
        {"a table away from machine zero", shifted, nullptr, 0, 505, -249.568, 0, std::nullopt},
        {"a model without ranges", builtIn, &flat, -375.158, 0, -249.568, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const MachineTravel travel = machineTravelOf(c.config, c.model);
        EXPECT_NEAR(travel.x.min, c.minX, 1e-9) << c.what;
        EXPECT_NEAR(travel.x.max, c.maxX, 1e-9) << c.what;
        EXPECT_NEAR(travel.y.min, c.minY, 1e-9) << c.what;
        EXPECT_NEAR(travel.y.max, c.maxY, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(travel.z.max, 0.0) << c.what;
        if (c.minZ) {
            EXPECT_DOUBLE_EQ(travel.z.min, *c.minZ) << c.what;
        } else {
            EXPECT_TRUE(std::isnan(travel.z.min))
                << c.what << ": nothing tells how far Z goes down";
        }
        EXPECT_EQ(travel.z.unknown.empty(), c.minZ.has_value())
            << c.what << ": a Z nothing tells is said to be so";
    }

    const QList<cam_MachineInfo> machines{modelEntry("QB1", 1, 1, 1), modelEntry(" ov1 ", 2, 2, 2)};
    ASSERT_NE(machineModelEntry(machines, QStringLiteral("OV1")), nullptr);
    EXPECT_DOUBLE_EQ(machineModelEntry(machines, QStringLiteral("OV1"))->range_x, 2);
    EXPECT_EQ(machineModelEntry(machines, QStringLiteral("DV1")), nullptr);
    EXPECT_EQ(machineModelEntry(machines, QString()), nullptr);
}

// Z's depth: the model's entry, else the entry of the code the machine
// reports, else the project's record of the machine; with none, Z's window
// says that nothing tells it.
TEST(TravelFromMachine, ZIsToldByTheFirstRecordThatGivesIt)
{
    const MachineConfig config;
    const cam_MachineInfo model = modelEntry("Orvik", 0, 0, 90);
    const cam_MachineInfo code = modelEntry("Orvik", 0, 0, 100);
    const cam_MachineInfo project = modelEntry("Orvik", 0, 0, 120);
    const cam_MachineInfo none = modelEntry("Orvik", 0, 0, 0);
    struct Case
    {
        const cam_MachineInfo* model;
        const cam_MachineInfo* code;
        const cam_MachineInfo* project;
        std::optional<double> minZ;
    };
    const Case cases[] = {
        {&model, &code, &project, -90},      {&none, &code, &project, -100},
        {nullptr, nullptr, &project, -120},  {&none, &none, &project, -120},
        {&none, &none, &none, std::nullopt}, {nullptr, nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        const MachineTravel travel = machineTravelOf(config, c.model, c.project, c.code);
        EXPECT_EQ(travel.z.unknown.empty(), c.minZ.has_value());
        if (c.minZ) {
            EXPECT_DOUBLE_EQ(travel.z.min, *c.minZ);
        } else {
            EXPECT_TRUE(std::isnan(travel.z.min));
        }
    }

    QList<cam_MachineInfo> machines{modelEntry("Quenby", 1, 1, 45), modelEntry("Orvik", 2, 2, 100)};
    machines[0].g_ID = QStringLiteral("QB1");
    machines[1].g_ID = QStringLiteral("OV1");
    ASSERT_NE(machineCodeEntry(machines, QStringLiteral("OV1")), nullptr);
    EXPECT_DOUBLE_EQ(machineCodeEntry(machines, QStringLiteral("OV1"))->range_z, 100);
    EXPECT_EQ(machineCodeEntry(machines, QStringLiteral("OV1Pro")), nullptr);
    EXPECT_EQ(machineCodeEntry(machines, QString()), nullptr);
}

TEST(TravelFromMachine, OnlyTheBuiltInRangeGivesWayToTheMachine)
{
    MachineTravel travel;
    travel.x = {-375, 0, {}};
    travel.y = {-250, 0, {}};
    travel.z.max = 0; // how far down: not known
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
        {"X at the built-in range", 'X', builtIn, -375, 0},
        {"Y at the built-in range", 'Y', builtIn, -250, 0},
        {"a range of the limits' own", 'X', own, -50, 20},
        {"Z with only its top known", 'Z', builtIn, -10000, 0},
        {"the rotary axis", 'A', builtIn, -10000, 10000},
    };
    for (const Case& c : cases) {
        const AxisLimits range = travelRangeOf(c.axis, c.limits, travel);
        EXPECT_DOUBLE_EQ(range.min, c.min) << c.what;
        EXPECT_DOUBLE_EQ(range.max, c.max) << c.what;
    }
    // A window that says nothing tells its travel gives no range to check
    // against, unless the limits give one of their own.
    travel.z.unknown = "nothing tells";
    EXPECT_EQ(axisTravelOf('Z', builtIn, travel).unknown, "nothing tells");
    EXPECT_TRUE(axisTravelOf('Z', own, travel).known());
    EXPECT_DOUBLE_EQ(axisTravelOf('Z', own, travel).range.min, -50);
    EXPECT_TRUE(axisTravelOf('X', builtIn, travel).known());

    MachineTravel broken;
    broken.x = {5, -3, {}};
    EXPECT_DOUBLE_EQ(travelRangeOf('X', builtIn, broken).max, 10000) << "no travel of its own";
}

// Inside the range anything goes; outside it, only a move that ends inside
// or closer to it than the machine stands. Over a seeded family of
// ranges, positions and steps, against the plain reading of that rule.
TEST(TravelFromMachine, AMachineOutsideItsRangeMayComeBackButNotGoFarther)
{
    const AxisLimits range{-375.158, 0};
    EXPECT_EQ(travelRangeText(range), "(-375.158 to 0.000 mm)");
    struct Case
    {
        double from, to;
        bool keeps;
    };
    const Case cases[] = {
        {-100, -110, true}, {-5, 5, false},    {500, 490, true},   {500, 510, false},
        {500, -100, true},  {500, 500, false}, {-400, -390, true}, {-400, -410, false},
        {NAN, 10, false},   {NAN, -10, true},  {10, -400, false}, // overshooting past the far end
    };
    for (const Case& c : cases)
        EXPECT_EQ(keepsToTravel(c.from, c.to, range), c.keeps) << c.from << " -> " << c.to;

    uint32_t seed = 1021;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < 500; ++i) {
        const double low = -1000 * next();
        const AxisLimits r{low, low + 1 + 800 * next()};
        const double from = -2000 + 4000 * next();
        const double to = -2000 + 4000 * next();
        const double gapFrom = std::max({0.0, r.min - from, from - r.max});
        const double gapTo = std::max({0.0, r.min - to, to - r.max});
        const bool expected = gapTo == 0.0 || gapTo < gapFrom;
        EXPECT_EQ(keepsToTravel(from, to, r), expected) << from << " -> " << to;
    }
}
