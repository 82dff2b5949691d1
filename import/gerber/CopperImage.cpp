#include "import/gerber/CopperImage.h"

#include "import/gerber/CopperComposer.h"

#include <algorithm>
#include <cmath>

namespace gerber {

namespace {

// A tenth of a per cent of a 0.1 mm track's area is lost at most: the
// tolerance is a thousandth of the narrowest feature.
constexpr double kToleranceFraction = 0.001;
constexpr double kMaxTolerance = 0.01;

} // namespace

double copperTolerance(double narrowest)
{
    if (!(narrowest > 0.0) || !std::isfinite(narrowest))
        return kMaxTolerance;
    return std::min(kMaxTolerance, kToleranceFraction * narrowest);
}

double ringWidth(const Utility::Ring& ring)
{
    if (ring.size() < 3)
        return 0.0;
    double twiceArea = 0.0;
    double perimeter = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const glm::dvec2& a = ring[k];
        const glm::dvec2& b = ring[(k + 1) % ring.size()];
        twiceArea += a.x * b.y - b.x * a.y;
        perimeter += std::hypot(b.x - a.x, b.y - a.y);
    }
    return perimeter > 0.0 ? std::fabs(twiceArea) / perimeter : 0.0;
}

Utility::RingList composeCopper(const std::vector<ImageRing>& objects, double tolerance)
{
    CopperComposer composer;
    for (const ImageRing& object : objects)
        composer.add(object.ring, object.clear, object.hole);
    return composer.finish(tolerance);
}

} // namespace gerber
