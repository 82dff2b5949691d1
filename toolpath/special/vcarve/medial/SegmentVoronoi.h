#pragma once
// The medial axis of a region bounded by closed contours (even-odd over all
// of them): centre lines of the material whose points carry their clearance
// radius, the distance to the nearest boundary. The default back end takes
// the Voronoi diagram of the contour edges on integer coordinates; the
// OpenCASCADE one (OcctSegmentVoronoi) shares the options, the point type and
// the arc detection. Free functions without state: calls may run on several
// threads at once.

#include "geometry/clipper2/Clipper2Core.h"

#include <vector>

namespace segment_voronoi {

// One record for both back ends. Fields marked "scaled" are multiplied by
// integer_scale in a private copy by the Voronoi back end; the arc
// detection always reads them in drawing units.
struct Options
{
    int backend = 0;                    // 1: OpenCASCADE, anything else: Voronoi
    double line_step = 0.4;             // longest sampled piece (scaled)
    double curve_step = 0.05;           // OpenCASCADE: step on curved bisectors
    bool prune_arc_spurs = true;        // OpenCASCADE: leaf pruning at circular arcs
    double point_tolerance = 1e-7;      // duplicate points, shared ends (scaled)
    double min_polyline_length = 1e-5;  // shortest polyline kept (drawing units)
    double collinear_angle_degrees = 5; // spokes of nearly straight joints dropped
    bool fit_arcs = true;               // arc detection and the arc-spoke rule
    double arc_fitting_length = 10;     // longest edge of an arc
    double arc_fitting_tolerance = 0.15;
    double arc_turn_angle_degrees = 30; // largest turn at one arc vertex
    double integer_scale = 1000;
    double coverage_radius_tolerance = 0.05;
    double coverage_spacing = 0.15;
    bool coverage_pruning = true;
};

struct MedialPoint
{
    double x = 0;
    double y = 0;
    double radius = 0; // distance to the nearest boundary element
};

using MedialPolyline = std::vector<MedialPoint>;

// The medial polylines (each at least two points) of the contours. Coverage
// polygons, when given, let leaf spokes ending near a clockwise polygon's
// edge be dropped. Throws std::invalid_argument for bad options and
// std::overflow_error for coordinates beyond 32-bit integers once scaled.
std::vector<MedialPolyline>
buildSegmentVoronoiMedialAxis(const Clipper2Lib::PathsD& contours, const Options& options,
                              const Clipper2Lib::PathsD* coverage = nullptr);

// One arc id per edge of a closed contour (edge i runs from point i to i+1),
// -1 for edges on no circle; ids count from 0. Reads fit_arcs as set.
std::vector<int> identifyContourArcEdges(const Clipper2Lib::PathD& points, const Options& options);

// Depth at which a V-bit of the included angle (radians) touches both walls
// of a gap of the clearance radius, at most maxDepth.
double radiusToVBitDepth(double radius, double includedAngle, double radiusOffset, double maxDepth);

} // namespace segment_voronoi
