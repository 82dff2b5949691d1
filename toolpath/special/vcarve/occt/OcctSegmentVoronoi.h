#pragma once
// The medial axis from OpenCASCADE's bisecting locus on a planar face whose
// boundary holds straight edges and the circular arcs found on the contours.
// Same options and result as the Voronoi back end; one region per call (the
// last counter-clockwise contour bounds it, the others are its holes).
// No OpenCASCADE type appears here.

#include "toolpath/special/vcarve/medial/SegmentVoronoi.h"

class OcctSegmentVoronoi
{
public:
    // Throws std::invalid_argument for bad options and std::runtime_error
    // ("OCCT medial axis: ...") when the geometry kernel fails.
    static std::vector<segment_voronoi::MedialPolyline>
    buildMedialAxis(const Clipper2Lib::PathsD& contours, const segment_voronoi::Options& options);
};

namespace occt_medial {

// One piece of a contour's wire: a circular arc through three contour
// points, or one straight edge. Indices are into the contour as given.
struct WirePiece
{
    bool arc = false;
    size_t from = 0;
    size_t mid = 0; // arcs only
    size_t to = 0;
    size_t edges = 1; // contour edges the piece replaces
};

// The wire plan of a contour: detected arcs (a full circle as two arcs),
// every other edge straight, starting where no arc is cut in two.
std::vector<WirePiece> planContourWire(const Clipper2Lib::PathD& contour,
                                       const segment_voronoi::Options& options);

} // namespace occt_medial
