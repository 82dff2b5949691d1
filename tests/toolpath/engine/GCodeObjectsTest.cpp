// The G-code line objects and their owning list.
#include "toolpath/engine/GCodeObjects.h"

#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <string>

namespace {

// Counts destructions, so the tests see which objects the list freed.
class CountedMove : public GImageCodeMove
{
public:
    explicit CountedMove(int* deaths) : deaths(deaths) {}
    ~CountedMove() override { ++*deaths; }

private:
    int* deaths;
};

// GCodeStart, GCodeLine and GCodeArc treat the second component of a position as the height: {10,
// 5, 20} is written X10 Y20 Z5. The GImageCode objects write x, y, z straight through, so {3, 2,
// -0} becomes X3 Y2 Z-0.
TEST(GCodeObjects, EachObjectWritesItsLines)
{
    GCodeStart start;
    start.position = {10.0f, 5.0f, 20.0f};
    start.feed = 1500.0f;
    EXPECT_EQ(start.toString(), "G90 G21\nG0 X10 Y20 Z5 F1500\n");

    GCodeLine line;
    EXPECT_EQ(line.toString(), "");
    line.points = {{0.1f, 2.0f, 3.5f}, {-0.25f, 0.0f, 1e-05f}};
    line.feed = 800.0f;
    EXPECT_EQ(line.toString(), "G01 X0.1 Y3.5 Z2 F800\nG01 X-0.25 Y1e-05 Z0 F800\n");
    line.rapid = true;
    EXPECT_EQ(line.toString(), "G0 X0.1 Y3.5 Z2\nG0 X-0.25 Y1e-05 Z0\n");

    GCodeArc arc;
    arc.position = {1.0f, -2.0f, 3.0f};
    // The middle component never reaches the text: i takes x and j takes z, so the 9 is absent
    // below.
    arc.centerOffset = {0.5f, 9.0f, -1.5f};
    arc.feed = 600.0f;
    EXPECT_EQ(arc.toString(), "G03 X1 Y3 Z-2 i0.5 j-1.5 f600\n");
    arc.clockwise = true;
    EXPECT_EQ(arc.toString().substr(0, 4), "G02 ");

    EXPECT_EQ(GImageCodeLaserOff({3.0f, 2.0f, -0.0f}).toString(), "M05 S0\nG1 X3 Y2 Z-0\n");
    EXPECT_EQ(GImageCodeLaserON({1.0f, 2.0f, 0.0f}).feed, 100.0f);
}

TEST(GCodeObjects, LaserListingAndNumbersIgnoreTheLocale)
{
    // A default-constructed locale copies the current global one, which is what gets restored
    // later.
    const std::locale saved;
    try {
        // Under this locale a stream would write 0.5 as 0,5. Where it is not installed the
        // constructor throws, and the listing is still checked under the locale in force.
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
    }
    GCodeHelper helper;
    auto* start = new GImageCodeStart;
    start->feed = 600.0f;
    helper.addGCodeObject(start);
    helper.addGCodeObject(new GImageCodeLaserON({1.0f, 2.0f, 0.0f}));
    helper.addGCodeObject(new GImageCodeLaserOff({3.0f, 2.0f, 0.0f}));
    helper.addGCodeObject(new GImageCodeMove({0.5f, 12.25f, 0.0f}));
    const std::string text = helper.toString();
    // Restored after the listing is built but before the checks, so later tests run under the
    // usual locale.
    std::locale::global(saved);
    EXPECT_EQ(text, "G90 G17 G21\nM05\nG0 X0 Y0 Z0 F600\n"
                    "M03 S1\nG1 X1 Y2 Z0\n"
                    "M05 S0\nG1 X3 Y2 Z0\n"
                    "M05 S0\nG0 X0.5 Y12.25 Z0\n");
    EXPECT_EQ(helper.toString(), text); // reading leaves the list as it was
}

TEST(GCodeObjects, ListOwnsItsObjectsAndARasterStartBeginsAnew)
{
    int deaths = 0;
    {
        GCodeHelper helper;
        for (int i = 0; i < 10; ++i)
            helper.addGCodeObject(new CountedMove(&deaths));
        // Adding this start frees the ten moves before it and leaves itself as the sole entry.
        helper.addGCodeObject(new GImageCodeStart);
        EXPECT_EQ(deaths, 10);
        ASSERT_EQ(helper.objects.size(), 1u);
        helper.addGCodeObject(new CountedMove(&deaths));
        helper.addGCodeObject(new CountedMove(&deaths));
        helper.clearGcodeObject();
        // Ten from the start plus the two just cleared.
        EXPECT_EQ(deaths, 12);
        EXPECT_EQ(helper.toString(), "");
        helper.addGCodeObject(new CountedMove(&deaths));
    }
    EXPECT_EQ(deaths, 13); // the destructor frees what is left

    GCodeHelper helper;
    // Null is refused before the list changes.
    EXPECT_THROW(helper.addGCodeObject(nullptr), std::invalid_argument);
    EXPECT_TRUE(helper.objects.empty());
}

} // namespace
