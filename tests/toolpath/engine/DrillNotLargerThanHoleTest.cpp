// The 2D drill against the drawn holes it plunges into, over seeded
// drawings of round holes of several sizes (rings of chords, as a drawing's
// bulged polylines are read), slots and rings whose centre is not on the
// part: the hole measured at the plunge point, and the refusal that names
// every hole the drill is too wide for and no other.

#include "toolpath/engine/DrillOutlineFit.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// "at (x, y)" as the refusal writes a hole's place: two decimals and a
// point, whatever the locale the suite runs under.
std::string placeText(double x, double y)
{
    const auto fixed = [](double v) {
        char text[32];
        const auto written =
            std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
        return std::string(text, written.ptr);
    };
    return "at (" + fixed(x) + ", " + fixed(y) + ")";
}

using DrillOutlineFit::OutlineHole;

constexpr double kPi = 3.14159265358979323846;

glm::polygon ring(const std::vector<glm::dvec2>& points)
{
    glm::polygon p(points);
    p.closed = true;
    return p;
}

glm::polygon circle(glm::dvec2 centre, double diameter, int chords)
{
    std::vector<glm::dvec2> points;
    for (int k = 0; k < chords; ++k) {
        const double a = 2.0 * kPi * k / chords;
        points.push_back(centre + 0.5 * diameter * glm::dvec2(std::cos(a), std::sin(a)));
    }
    return ring(points);
}

// A slot of width `w` and length `l` with round ends, along x.
glm::polygon slot(glm::dvec2 centre, double l, double w)
{
    std::vector<glm::dvec2> points;
    const double r = 0.5 * w;
    for (int end = 0; end < 2; ++end) {
        const double cx = centre.x + (end == 0 ? 0.5 * l - r : -(0.5 * l - r));
        for (int k = 0; k <= 16; ++k) {
            const double a = -0.5 * kPi + kPi * end + kPi * k / 16;
            points.emplace_back(cx + r * std::cos(a), centre.y + r * std::sin(a));
        }
    }
    return ring(points);
}

struct DrawnHole
{
    std::vector<glm::polygon> rings;
    glm::dvec2 centre;
    double room; // the hole as drawn: a circle's diameter, a slot's width
    // How far the chords' box may put the plunge off the true centre (an
    // odd count of chords makes the box lopsided by up to half the sag).
    double sag = 0.0;
};

// A flange-like drawing: holes of four sizes from the seed, some with few
// chords, a slot and a ring round an island (a washer: its centre is on
// the island, not in the hole).
std::vector<DrawnHole> drawing(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> size(0.6, 12.0);
    std::uniform_int_distribution<int> chords(24, 96);
    std::vector<DrawnHole> holes;
    const double sizes[4] = {size(random), size(random), size(random), size(random)};
    for (int i = 0; i < 13; ++i) {
        const double d = sizes[i % 4];
        const int n = chords(random);
        const glm::dvec2 c(20.0 * (i % 5) - 40.0, 25.0 * (i / 5) + 3.0);
        // The chords' midpoints lie inside the circle by the sag.
        holes.push_back({{circle(c, d, n)}, c, d, 0.5 * d * (1.0 - std::cos(kPi / n))});
    }
    const double w = size(random);
    holes.push_back({{slot({60.0, 10.0}, 3.0 * w, w)}, {60.0, 10.0}, w});
    holes.push_back(
        {{circle({60.0, 50.0}, 12.0, 64), circle({60.0, 50.0}, 6.0, 64)}, {60.0, 50.0}, 0.0});
    return holes;
}

TEST(DrillNotLargerThanHole, TheRoomAtThePlungeIsTheHolesOwn)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
        for (const DrawnHole& drawn : drawing(seed)) {
            const OutlineHole hole = DrillOutlineFit::holeOf(drawn.rings);
            const double off = glm::length(hole.centre - drawn.centre);
            EXPECT_LE(off, drawn.sag + 1e-9) << "seed " << seed;
            // The hole as drawn, its chords taken as the circle, within what
            // the plunge stands off its centre.
            EXPECT_LE(hole.diameter, drawn.room + 2.0 * off + 1e-9) << "seed " << seed;
            EXPECT_GE(hole.diameter, drawn.room - 2.0 * off - 1e-9) << "seed " << seed;
        }
}

TEST(DrillNotLargerThanHole, EveryHoleTooSmallIsNamedAndNoOther)
{
    const double drills[] = {0.8, 1.0, 2.0, 3.175, 4.0, 6.0, 6.35};
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::vector<OutlineHole> holes;
        for (const DrawnHole& drawn : drawing(seed))
            holes.push_back(DrillOutlineFit::holeOf(drawn.rings));
        for (double drill : drills) {
            const std::string where =
                "seed " + std::to_string(seed) + ", drill " + std::to_string(drill);
            std::vector<const OutlineHole*> small;
            for (const OutlineHole& hole : holes)
                if (drill > hole.diameter + 0.02)
                    small.push_back(&hole);
            EXPECT_EQ(DrillOutlineFit::holesTooSmall(drill, holes).size(), small.size()) << where;
            try {
                DrillOutlineFit::requireDrillFits(drill, holes);
                EXPECT_TRUE(small.empty()) << where << ": a hole too small went unsaid";
            } catch (const std::invalid_argument& refusal) {
                const std::string text = refusal.what();
                ASSERT_FALSE(small.empty()) << where << ": refused though it fits: " << text;
                for (const OutlineHole* hole : small) {
                    const std::string at = placeText(hole->centre.x, hole->centre.y);
                    EXPECT_NE(text.find(at), std::string::npos) << where << ": " << text;
                }
                // Holes it fits stay out of the refusal.
                for (const OutlineHole& hole : holes)
                    if (drill <= hole.diameter + 0.02) {
                        const std::string at = placeText(hole.centre.x, hole.centre.y);
                        EXPECT_EQ(text.find(at), std::string::npos) << where << ": " << text;
                    }
            }
        }
    }
}

TEST(DrillNotLargerThanHole, TheRefusalSaysTheHoleAndWhatToDo)
{
    const std::vector<OutlineHole> holes{
        DrillOutlineFit::holeOf({circle({20.0, 37.5}, 3.0, 180)}),
        DrillOutlineFit::holeOf({circle({-5.0, 0.0}, 10.0, 180)}),
        DrillOutlineFit::holeOf({circle({0.0, 0.0}, 12.0, 64), circle({0.0, 0.0}, 6.0, 64)})};
    try {
        DrillOutlineFit::requireDrillFits(3.175, holes);
        FAIL() << "a 3.175 drill went into a 3 mm hole";
    } catch (const std::invalid_argument& refusal) {
        EXPECT_STREQ(refusal.what(),
                     "The drill of diameter 3.175 is larger than these 2 holes and would cut "
                     "into the part beside it:\n"
                     "- the hole of diameter 3.00 at (20.00, 37.50)\n"
                     "- the outline at (0.00, 0.00), whose centre lies outside it\n"
                     "Choose a drill no larger than the smallest hole, or leave those holes "
                     "out.");
    }
    EXPECT_NO_THROW(DrillOutlineFit::requireDrillFits(3.0, {holes[0], holes[1]}));
    // A hole of the drill's own size read as 0.4 mm chords, 0.0125 inside
    // the circle: the drill fits it.
    EXPECT_NO_THROW(DrillOutlineFit::requireDrillFits(
        3.175, {DrillOutlineFit::holeOf({circle({5.0, 5.0}, 3.175, 25)})}));
    EXPECT_NO_THROW(DrillOutlineFit::requireDrillFits(3.175, {}));
}

} // namespace
