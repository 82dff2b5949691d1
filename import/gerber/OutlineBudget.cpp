#include "import/gerber/OutlineBudget.h"

#include "geometry/MathConstants.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gerber {

namespace {

// As the stroke outline makes them (ShapeOutput.cpp, StrokeOutline.cpp):
// tracks up to 0.15 mm are stroked a hundred times larger, on a grid of
// 0.01 mm, with the default arc tolerance of the polygon layer.
constexpr double kThinTrack = 0.15000000596046448;
constexpr double kGridPerMm = 100.0;
constexpr double kDefaultArcTolerance = 0.25;
// A full turn of a flashed circle or a counter-clockwise arc is drawn in
// 5 degree steps, a clockwise one in 1 degree steps.
constexpr std::size_t kCirclePoints = 73;
constexpr std::size_t kClockwiseTurnPoints = 361;
// A macro primitive, a generous guess: most are circles or a few corners.
constexpr std::size_t kMacroPrimitivePoints = 128;

std::size_t flashPoints(const GAperture& aperture)
{
    const auto param = [&](std::size_t k) {
        return k < aperture.params.size() ? aperture.params[k] : 0.0;
    };
    const std::string& name = aperture.name;
    if (name == "C")
        return kCirclePoints * (param(1) > 0.0 ? 2 : 1);
    if (name == "R")
        return 5 + (param(2) > 0.0 ? kCirclePoints : 0);
    if (name == "O")
        return kCirclePoints + 2 + (param(2) > 0.0 ? kCirclePoints : 0);
    if (name == "P")
        return std::size_t(std::clamp(param(1), 0.0, 1000.0)) + 2 +
               (param(3) > 0.0 ? kCirclePoints : 0);
    if (!name.empty() && name[0] == 'M')
        return kMacroPrimitivePoints * (1 + aperture.extraNames.size());
    return kCirclePoints;
}

} // namespace

std::size_t strokeOutlinePoints(double width)
{
    width = std::fabs(width);
    if (!(width > 0.0) || !std::isfinite(width))
        return 2;
    const double factor = width <= kThinTrack ? 100.0 : 1.0;
    const double delta = 0.5 * width * factor * kGridPerMm;
    const double tolerance = std::log10(2.0 + delta) * kDefaultArcTolerance;
    double steps = delta * Math::kPi;
    if (tolerance < delta)
        steps = std::min(steps, Math::kPi / std::acos(1.0 - tolerance / delta));
    return std::size_t(std::ceil(steps)) + 4;
}

std::size_t layerOutlinePoints(const GStruct& layer)
{
    const double scale = std::isfinite(layer.unitScale) ? std::fabs(layer.unitScale) : 1.0;
    const auto apertureOf = [&](std::int32_t index) -> const GAperture* {
        return index >= 0 && std::size_t(index) < layer.apertures.size()
                   ? &layer.apertures[std::size_t(index)]
                   : nullptr;
    };
    std::size_t total = 0;
    for (const GCommand& command : layer.commands) {
        ++total; // every command is at least a point of some outline
        if (command.kind != GCommandKind::Operation)
            continue;
        const GAperture* aperture = apertureOf(command.aperture);
        if (command.operation == 1) {
            const double width =
                aperture && !aperture->params.empty() ? aperture->params.front() * scale : 0.0;
            total += strokeOutlinePoints(width);
            if (command.interpolation == 2 || command.interpolation == 3)
                total += 2 * kClockwiseTurnPoints; // the arc's centre line, stroked both sides
        } else if (command.operation == 3) {
            total += aperture ? flashPoints(*aperture) : kCirclePoints;
        }
    }
    return total;
}

void checkOutlinePoints(const GStruct& layer, std::size_t fileBytes)
{
    // Files are at most gerber::kMaxFileBytes: the product stays far from
    // overflowing.
    const std::size_t bound = std::max(kMinOutlinePointBound, fileBytes * kOutlinePointsPerByte);
    const std::size_t points = layerOutlinePoints(layer);
    if (points > bound)
        throw std::runtime_error(fmt::format(
            "The layer's outlines would need about {:.1f} million points, more than the {:.1f} "
            "million a file of its size may take: its tools or pens are too wide",
            double(points) / 1e6, double(bound) / 1e6));
}

} // namespace gerber
