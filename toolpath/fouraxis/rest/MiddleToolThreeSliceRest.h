#pragma once
// Where the middle tool's cutting moves run through rest material, and the
// files that show it.

#include "toolpath/fouraxis/rest/MiddleIntersection.h"
#include "toolpath/fouraxis/rest/RestAnalysisResult.h"
#include "toolpath/fouraxis/rest/ThreeSliceSelection.h"

#include <filesystem>

namespace Path4d {

class MiddleToolThreeSliceRest
{
public:
    // Every cutting move of the finishing path (level 0) and of the offset
    // loops (their levels), cut at the edges of each slice's rest polygons
    // of at least 0.05 mm^2, the pieces inside kept; a polygon touched by a
    // move from or to an unsafe offset pose is excluded whole. The rest
    // polygons come from `restPolygonsByLayer` where it has an entry for
    // the slice (used as given, even empty), else from the slice's closed
    // finishing loops. toolRadius does not enter the result. Throws
    // std::runtime_error "Middle coordinate formatting failed" or "Middle
    // coordinate conversion failed".
    static ThreeSliceRestIntersections
    BuildIntersections(const ThreeSliceSelection& selection, float toolRadius,
                       const RestPolygonsByLayer* restPolygonsByLayer);

    // The rest contours of each selected slice's retained geometry, tagged
    // with the dexel ring nearest the slice; a slice whose ring holds no
    // material is skipped. Fills DexelZIndex and RestPolygonCount only.
    // Throws std::runtime_error "Unable to write three-slice rest contours:
    // <path>" (the file then keeps what it held), "Selected slice has no
    // middle-tool cutting pose: <n>", "Selected slice geometry was not
    // retained: <n>", and std::out_of_range for a map without rings.
    static ThreeSliceRestStatistics WriteClosedContours(const RestAnalysisResult& analysis,
                                                        const ThreeSliceSelection& selection,
                                                        const std::filesystem::path& path);

    // BuildIntersections with its kept polygons written to one file and its
    // segments to the other (the stage-4 regions' input). Throws
    // std::runtime_error "Unable to write filtered rest/intersection CSV"
    // when either file cannot be written (when only the intersections file
    // cannot be opened, the contour file is left created empty), and the
    // errors of BuildIntersections.
    static ThreeSliceRestStatistics
    WriteFilteredContoursAndIntersections(const ThreeSliceSelection& selection, float toolRadius,
                                          const std::filesystem::path& contoursPath,
                                          const std::filesystem::path& intersectionsPath,
                                          const RestPolygonsByLayer* restPolygonsByLayer);
};

} // namespace Path4d
