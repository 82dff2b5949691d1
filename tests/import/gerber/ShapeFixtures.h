#pragma once
// A shape builder bound to a small aperture table made in code, and the
// measures the outline tests compare by (area and ring count, never the
// order of rings or their start vertices).

#include "import/gerber/ShapeDataManager.h"
#include "tests/support/shapes/RingArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace boardtest {

class ShapeBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override { bind(); }
    void bind()
    {
        builder.reset();
        builder.bindG(&g);
    }
    // Adds aperture D(10 + index) with a name and parameters.
    int aperture(const std::string& name, std::vector<double> params)
    {
        GAperture a;
        a.name = name;
        a.params = std::move(params);
        g.apertures.push_back(a);
        return static_cast<int>(g.apertures.size()) - 1;
    }
    void move(double x, double y, int ap) { builder.addPt({x, y, 0, 0}, ap, 2, 1, false); }
    void draw(double x, double y, int ap, bool region = false)
    {
        builder.addPt({x, y, 0, 0}, ap, 1, 1, region);
    }
    void arc(double x, double y, double i, double j, int ap, bool ccw)
    {
        builder.addPt({x, y, i, j}, ap, 1, ccw ? 3 : 2, false);
    }
    void flash(double x, double y, int ap) { builder.addPt({x, y, 0, 0}, ap, 3, 1, false); }

    GStruct g;
    ShapeDataManager builder;
};

using brenwick::test::shapes::signedRingArea;

// The absolute ring areas, largest first.
inline std::vector<double> areas(const std::vector<ShapeData>& shapes)
{
    std::vector<double> out;
    for (const ShapeData& s : shapes)
        out.push_back(std::fabs(signedRingArea(s.points)));
    std::sort(out.rbegin(), out.rend());
    return out;
}

} // namespace boardtest
