// The rest contour file and the filtered contour and intersection files.

#include "geometry/SafeFileWrite.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceRest.h"
#include "toolpath/fouraxis/rest/ThreeSliceRestSteps.h"
#include "toolpath/fouraxis/roughing/RestRegions.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Path4d {

namespace {

// Writes one row per point and then the first point again, flagged as the closure: a triangle
// gives rows 0 to 3, where row 3 repeats point 0 and ends in 1. The path must hold at least one
// point, because the index is taken modulo its size.
void appendContourRows(fmt::memory_buffer& out, const std::string& prefix,
                       const Clipper2Lib::PathD& path)
{
    for (std::size_t k = 0; k <= path.size(); ++k) {
        const Clipper2Lib::PointD& p = path[k % path.size()];
        fmt::format_to(std::back_inserter(out), "{}{},{:.6f},{:.6f},{}\n", prefix, k, p.x, p.y,
                       k == path.size() ? 1 : 0);
    }
}

// The commit is reached only after the full content was accepted, so a failed write does not
// replace the target.
bool writeWhole(Utility::SafeFileWrite& file, const fmt::memory_buffer& content)
{
    return file.write(content.data(), content.size()) && file.commit();
}

// Returns the first layer recorded for the slice, or null when there is none. The pointer refers
// into the selection and is good only while its Layers stay unchanged.
const RoughingLayer* retainedLayer(const ThreeSliceSelection& selection, std::int32_t slice)
{
    for (const RoughingLayer& layer : selection.Result.Layers)
        if (layer.Slice == slice)
            return &layer;
    return nullptr;
}

} // namespace

ThreeSliceRestStatistics
MiddleToolThreeSliceRest::WriteClosedContours(const RestAnalysisResult& analysis,
                                              const ThreeSliceSelection& selection,
                                              const std::filesystem::path& path)
{
    // The same message serves a failed open here and a failed write or commit at the end.
    const std::string openError = "Unable to write three-slice rest contours: " + path.string();
    Utility::SafeFileWrite file(path.string());
    if (!file.open())
        throw std::runtime_error(openError);
    // Rows gather in memory and reach the file after the last slice, so an exception from the loop
    // comes before anything is written.
    fmt::memory_buffer out;
    fmt::format_to(std::back_inserter(out), "slice_role,slice_layer,dexel_z_index,z_mm,"
                                            "contour_id,point_index,x_mm,y_mm,is_closure\n");
    const CylindricalDexelMap& map = analysis.DexelMap;
    const std::size_t n = selection.SliceLayers.size();
    ThreeSliceRestStatistics statistics;
    // One entry per selected slice, in the order of SliceLayers. The kept-polygon and segment
    // counts stay 0 here, and a slice skipped for lack of material keeps a rest count of 0.
    statistics.DexelZIndex.assign(n, 0);
    statistics.RestPolygonCount.assign(n, 0);
    statistics.KeptPolygonCount.assign(n, 0);
    statistics.SegmentCount.assign(n, 0);

    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t slice = selection.SliceLayers[i];
        // The first finishing cut in pose order supplies the height of the slice.
        const ToolPose* first = nullptr;
        for (const ToolPose& pose : selection.Result.Poses)
            if (pose.Slice == slice && pose.Kind == ToolpathKind::Finishing &&
                pose.Motion == PoseMotion::Cut) {
                first = &pose;
                break;
            }
        if (first == nullptr)
            throw std::runtime_error("Selected slice has no middle-tool cutting pose: " +
                                     std::to_string(slice));
        const float height = first->ToolPosition.z;
        std::int32_t ring = 0;
        float nearest = INFINITY;
        for (std::int32_t r = 0; r < map.z_count; ++r) {
            const float distance = std::fabs(map.ZAt(r) - height);
            // The strict comparison gives a tie to the lower ring: with rings at 0, 1 and 2 mm and
            // a height of 1.5, the distances are 1.5, 0.5 and 0.5, and ring 1 is chosen.
            if (distance < nearest) {
                nearest = distance;
                ring = r;
            }
        }
        // Recorded before the material check, so a skipped slice still reports its ring.
        statistics.DexelZIndex[i] = ring;
        bool material = false;
        for (std::int32_t ray = 0; ray < map.angle_count && !material; ++ray)
            material = map.RayRange(ring, ray).count > 0;
        if (!material)
            continue;
        // Looked up only once material is found, so an empty slice does not need its geometry
        // retained. The map decides whether a slice is written and at which z; the outline itself
        // comes from this layer's contours.
        const RoughingLayer* layer = retainedLayer(selection, slice);
        if (layer == nullptr)
            throw std::runtime_error("Selected slice geometry was not retained: " +
                                     std::to_string(slice));
        Clipper2Lib::PathsD contours;
        for (const auto& contour : layer->Contours) {
            Clipper2Lib::PathD path;
            // Only start points are taken, as the ring closes itself: a square of four pieces
            // gives four points. This local path hides the file path of the same name.
            for (const AtomicSegment& piece : contour)
                path.emplace_back(double(piece.Start.x), double(piece.Start.y));
            // Fewer than three points enclose no area.
            if (path.size() >= 3)
                contours.push_back(std::move(path));
        }
        const Clipper2Lib::PathsD rest = RadialEnvelopeRest(contours);
        statistics.RestPolygonCount[i] = rest.size();
        // The z column holds the height of the chosen ring, which can differ from that of the pose
        // used to find it.
        const float z = map.ZAt(ring);
        for (std::size_t c = 0; c < rest.size(); ++c)
            appendContourRows(out, fmt::format("layer,{},{},{:.6f},{},", slice, ring, z, c),
                              rest[c]);
    }
    if (!writeWhole(file, out))
        throw std::runtime_error(openError);
    return statistics;
}

// The unnamed float is the tool radius, which plays no part in the output. Both files are opened
// before the rest is computed, so a path that cannot be opened fails before that work starts.
ThreeSliceRestStatistics MiddleToolThreeSliceRest::WriteFilteredContoursAndIntersections(
    const ThreeSliceSelection& selection, float, const std::filesystem::path& contoursPath,
    const std::filesystem::path& intersectionsPath, const RestPolygonsByLayer* restPolygonsByLayer)
{
    const char* const error = "Unable to write filtered rest/intersection CSV";
    Utility::SafeFileWrite contours(contoursPath.string());
    if (!contours.open())
        throw std::runtime_error(error);
    Utility::SafeFileWrite intersections(intersectionsPath.string());
    if (!intersections.open()) {
        // Both files are opened before anything is written: the first one
        // is left created, and empty.
        contours.commit();
        throw std::runtime_error(error);
    }

    const ThreeSliceRestWork work = ComputeThreeSliceRest(selection, restPolygonsByLayer);
    fmt::memory_buffer contourText;
    fmt::format_to(std::back_inserter(contourText),
                   "slice_role,slice_layer,z_mm,contour_id,area_mm2,point_index,x_mm,y_mm,"
                   "is_closure\n");
    // KeptPolygons runs parallel to SliceLayers, so index i names the same slice in both. Contour
    // ids restart at 0 for each slice.
    for (std::size_t i = 0; i < work.KeptPolygons.size(); ++i) {
        const std::int32_t slice = selection.SliceLayers[i];
        const RoughingLayer* layer = retainedLayer(selection, slice);
        for (std::size_t c = 0; c < work.KeptPolygons[i].size(); ++c) {
            const Clipper2Lib::PathD& polygon = work.KeptPolygons[i][c];
            // The area is signed by the direction of the ring, so its size is taken: a clockwise 2
            // by 3 mm rectangle gives -6 and is written as 6.000000. Prefix and area repeat on
            // every row of the polygon, and z is the layer's own height here, not a dexel ring's.
            appendContourRows(contourText,
                              fmt::format("layer,{},{:.6f},{},{:.6f},", slice, layer->Height, c,
                                          std::fabs(Clipper2Lib::Area(polygon))),
                              polygon);
        }
    }
    fmt::memory_buffer segmentText;
    fmt::format_to(std::back_inserter(segmentText),
                   "slice_role,slice_layer,polygon_id,offset_level,segment_id,x0_mm,y0_mm,z0_mm,"
                   "x1_mm,y1_mm,z1_mm,dir0_x,dir0_y,dir0_z,dir1_x,dir1_y,dir1_z\n");
    // The 17 values follow the header's columns one for one, so a change to either must be made in
    // both.
    for (const MiddleIntersectionSegment& s : work.Intersections.Segments)
        fmt::format_to(std::back_inserter(segmentText),
                       "layer,{},{},{},{},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},"
                       "{:.6f},{:.6f},{:.6f},{:.6f}\n",
                       s.SliceLayer, s.PolygonId, s.OffsetLevel, s.SegmentId, s.Start.x, s.Start.y,
                       s.Start.z, s.End.x, s.End.y, s.End.z, s.StartDirection.x, s.StartDirection.y,
                       s.StartDirection.z, s.EndDirection.x, s.EndDirection.y, s.EndDirection.z);
    // The contours are committed first; if the intersections then fail, the contour file has
    // already been replaced when the exception is thrown.
    if (!writeWhole(contours, contourText) || !writeWhole(intersections, segmentText))
        throw std::runtime_error(error);
    return work.Intersections;
}

} // namespace Path4d
