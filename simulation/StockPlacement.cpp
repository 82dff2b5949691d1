/*
 * Settles where the stock box lies and how it is shifted for display. The bounds come from the
 * first usable header source, or else from the feed path widened by the largest tool radius. When
 * centring is asked for, a second pass sets a transform that brings the box centre to the origin,
 * unless the header gave its own, and given dimensions then rewrite the bounds to match it.
 */
#include "simulation/StockPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace tridexel {

namespace {

// Starts inverted, so the first point folded in replaces both corners.
struct PathExtent
{
    glm::dvec3 min{std::numeric_limits<double>::max()};
    glm::dvec3 max{std::numeric_limits<double>::lowest()};
};

// The extent of the feed moves' ends; rapid and hold moves never cut.
PathExtent feedExtent(const ParsedProgram& program)
{
    PathExtent extent;
    bool any = false;
    for (const ProgramMove& move : program.moves) {
        if (move.rapid) {
            continue;
        }
        any = true;
        for (const glm::dvec3& p : {move.startPosition, move.endPosition}) {
            extent.min = glm::min(extent.min, p);
            extent.max = glm::max(extent.max, p);
        }
    }
    // With no feed move the extent is still inverted and cannot serve as a box.
    if (!any) {
        throw std::runtime_error("G-code contains no cutting movement");
    }
    return extent;
}

double toolMarginRadius(const ParsedProgram& program)
{
    double radius = program.activeTool.radius;
    for (const auto& entry : program.tools) {
        radius = std::max(radius, entry.second.radius);
    }
    return radius;
}

// The first match returns: explicit bounds, a cylinder with dimensions, the path for other
// cylinders and four-axis work, block dimensions, then the path alone.
void boundsFromHeaderOrPath(ParsedProgram& program, const StockHeader& header)
{
    const glm::dvec3& dims = header.dimensions;
    if (header.explicitBounds) {
        if (!header.transformGiven) {
            throw std::runtime_error("Explicit stock bounds require their display transform");
        }
        program.stockMin = header.explicitMin;
        program.stockMax = header.explicitMax;
        return;
    }
    if (program.cylinderStock && header.dimensionsGiven) {
        // Without an origin the cylinder starts at x = 0 around the X axis: (100, 40, 40) gives
        // (0, -20, -20) to (100, 20, 20).
        const glm::dvec3 centre = header.originSeen ? -header.origin : glm::dvec3(dims.x / 2, 0, 0);
        program.stockMin = centre - dims / 2.0;
        program.stockMax = centre + dims / 2.0;
        return;
    }
    const double m = std::max(0.5, toolMarginRadius(program));
    if (program.cylinderStock || header.fourAxis) {
        const PathExtent extent = feedExtent(program);
        // The farthest reach in Y or Z sets both axes: y in [-3, 8] and z in [-12, 2] with m = 0.5
        // give -12.5 to 12.5 on each.
        const double q = std::max({std::fabs(extent.min.y), std::fabs(extent.max.y),
                                   std::fabs(extent.min.z), std::fabs(extent.max.z)});
        program.stockMin = {extent.min.x - m, -(q + m), -(q + m)};
        program.stockMax = {extent.max.x + m, q + m, q + m};
        return;
    }
    if (header.dimensionsGiven) {
        program.stockMin = {0.0, 0.0, -dims.z};
        program.stockMax = {dims.x, dims.y, 0.0};
        return;
    }
    const PathExtent extent = feedExtent(program);
    program.stockMin = extent.min - m;
    program.stockMax = extent.max + m;
}

void placeForDisplay(ParsedProgram& program, const StockHeader& header, const LoadOptions& options)
{
    glm::dmat4& transform = program.displayTransform;
    // The bounds stay as they are on this path, and a given transform is left untouched.
    if (!header.dimensionsGiven || header.transformGiven) {
        if (!header.transformGiven) {
            transform = glm::dmat4(1.0);
            transform[3] = glm::dvec4(-(program.stockMin + program.stockMax) / 2.0, 1.0);
        }
        return;
    }
    const double L = header.dimensions.x;
    const double W = header.dimensions.y;
    const double H = header.dimensions.z;
    const glm::dvec3 half = header.dimensions / 2.0;
    transform = glm::dmat4(1.0);
    glm::dvec3 t;
    if (options.flipAboutY && !header.fourAxis) {
        // A half turn about Y: the stock is machined from its other side.
        transform[0][0] = -1.0;
        transform[2][2] = -1.0;
        t = header.originSeen ? header.origin : glm::dvec3(L / 2, -W / 2, -H / 2);
        // The box centre has to be the point that the transform sends to the origin, here (t.x,
        // -t.y, t.z). A 100 x 60 x 20 block without an origin has t = (50, -30, -10), so its
        // bounds are (0, 0, -20) to (100, 60, 0).
        program.stockMin = glm::dvec3(t.x, -t.y, t.z) - half;
        program.stockMax = glm::dvec3(t.x, -t.y, t.z) + half;
    } else {
        if (header.originSeen) {
            t = header.origin;
        } else if (header.fourAxis || program.cylinderStock) {
            t = glm::dvec3(-L / 2, 0.0, 0.0);
        } else {
            t = glm::dvec3(-L / 2, -W / 2, H / 2);
        }
        // With no rotation, the point sent to the origin is simply -t.
        program.stockMin = -t - half;
        program.stockMax = -t + half;
    }
    transform[3] = glm::dvec4(t, 1.0);
}

} // namespace

void placeStock(ParsedProgram& program, const StockHeader& header, const LoadOptions& options)
{
    // Only explicit bounds or a cylinder with dimensions can do without moves.
    if (program.moves.empty() && !header.explicitBounds &&
        !(program.cylinderStock && header.dimensionsGiven)) {
        throw std::runtime_error("G-code contains no supported movement");
    }
    // Comes before the bounds, because toolMarginRadius starts from the active tool's radius.
    if (!program.tools.empty()) {
        program.activeTool = program.tools.begin()->second;
    }
    boundsFromHeaderOrPath(program, header);
    if (options.centreForDisplay) {
        placeForDisplay(program, header, options);
    }
}

} // namespace tridexel
