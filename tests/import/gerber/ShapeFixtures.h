#pragma once
// A shape builder bound to a small aperture table made in code, and the
// measures the outline tests compare by (area and ring count, never the
// order of rings or their start vertices).

#include "import/gerber/ShapeDataManager.h"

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

inline double signedArea(const std::vector<glm::vec3>& ring)
{
    double twice = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const glm::vec3& a = ring[k];
        const glm::vec3& b = ring[(k + 1) % ring.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twice / 2.0;
}

// The absolute ring areas, largest first.
inline std::vector<double> areas(const std::vector<ShapeData>& shapes)
{
    std::vector<double> out;
    for (const ShapeData& s : shapes)
        out.push_back(std::fabs(signedArea(s.points)));
    std::sort(out.rbegin(), out.rend());
    return out;
}

} // namespace boardtest
