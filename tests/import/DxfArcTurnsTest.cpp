// An ARC runs counter-clockwise from its start angle to its end angle, each
// taken within one turn, whatever turns the file writes them with: 1000 to
// 270 degrees is the 350-degree arc from 280 degrees, never one chord.
#include "tests/import/DxfFiles.h"

#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace importtest {
namespace {

using namespace dxfwrap;
using DxfArcTurns = DxfReaderFixture;

double radians(double degrees)
{
    return degrees * Math::kPi / 180.0;
}

TEST_F(DxfArcTurns, AnglesPastATurnAreTakenWithinOne)
{
    struct Case
    {
        const char* start;
        const char* end;
        double fromDegrees; // where the arc starts, within one turn
        double sweepDegrees;
    };
    const Case cases[] = {
        {"0", "90", 0, 90},          {"725", "10", 5, 5},    {"1000", "270", 280, 350},
        {"-90", "90", 270, 180},     {"350", "10", 350, 20}, {"10", "725", 10, 355},
        {"-720.5", "0.5", 359.5, 1}, {"90", "-540", 90, 90},
    };
    const float radius = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.end);
        const auto reader = read(drawing(section("ENTITIES", codes({{0, "ARC"},
                                                                    {8, "0"},
                                                                    {10, "0"},
                                                                    {20, "0"},
                                                                    {30, "0"},
                                                                    {40, "10"},
                                                                    {50, c.start},
                                                                    {51, c.end}}))));
        const auto records = live(*reader);
        ASSERT_EQ(records.size(), 1u);
        ASSERT_EQ(records[0]->type, ArcType);
        const auto& arc = static_cast<const Arc&>(*records[0]);
        EXPECT_NEAR(arc.sweep, radians(c.sweepDegrees), 1e-4);
        const glm::vec2 from(radius * std::cos(radians(c.fromDegrees)),
                             radius * std::sin(radians(c.fromDegrees)));
        const double to = radians(c.fromDegrees + c.sweepDegrees);
        EXPECT_LT(glm::length(arc.points.front() - from), 1e-4f);
        EXPECT_LT(glm::length(arc.points.back() -
                              glm::vec2(radius * std::cos(to), radius * std::sin(to))),
                  1e-4f);
        // The chords follow the arc all the way: their length is its length
        // and every point lies on the circle.
        double length = 0.0;
        for (std::size_t i = 1; i < arc.points.size(); ++i)
            length += glm::length(arc.points[i] - arc.points[i - 1]);
        EXPECT_NEAR(length, radius * radians(c.sweepDegrees), 1e-3 * radius);
        for (const glm::vec2& p : arc.points)
            EXPECT_NEAR(glm::length(p), radius, 1e-4f);
    }
}

TEST_F(DxfArcTurns, AMirroredArcPastATurnKeepsItsSweep)
{
    // Seen from below (extrusion -Z) the arc from 1000 (280) to 270 degrees
    // runs the other way round, 350 degrees still.
    const auto reader = read(drawing(section("ENTITIES", codes({{0, "ARC"},
                                                                {8, "0"},
                                                                {10, "0"},
                                                                {20, "0"},
                                                                {30, "0"},
                                                                {40, "10"},
                                                                {50, "1000"},
                                                                {51, "270"},
                                                                {210, "0"},
                                                                {220, "0"},
                                                                {230, "-1"}}))));
    const auto records = live(*reader);
    ASSERT_EQ(records.size(), 1u);
    const auto& arc = static_cast<const Arc&>(*records[0]);
    EXPECT_NEAR(arc.sweep, radians(350), 1e-4);
    EXPECT_FALSE(arc.endAngle < arc.startAngle);
    EXPECT_EQ(arc.counterClockwise, 0);
    // Mirrored in X: the start at 280 degrees is seen at 260.
    EXPECT_LT(glm::length(arc.endPoint -
                          glm::vec2(10 * std::cos(radians(260)), 10 * std::sin(radians(260)))),
              1e-4f);
}

} // namespace
} // namespace importtest
