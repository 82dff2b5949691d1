// The PathHelper facade: every member hands over to the free function that
// holds the work, in the file named after its topic.
#include "toolpath/engine/PathHelper.h"

#include "toolpath/engine/OffsetPasses.h"
#include "toolpath/engine/OffsetRings.h"
#include "toolpath/engine/OutlineRegions.h"
#include "toolpath/engine/PassLinking.h"
#include "toolpath/engine/RampEntry.h"
#include "toolpath/engine/ReliefPasses.h"
#include "toolpath/engine/ReliefScanLines.h"
#include "toolpath/engine/ScanLines.h"
#include "toolpath/engine/VcarvePasses.h"

using namespace OffsetEngine;

namespace {

// Packs the flat argument lists of the offset, chamfer and relief members into the one struct
// their free functions take. Many neighbouring parameters share a type (four doubles, then six
// floats in a row), so two swapped arguments still compile; check the call sites by position when
// the list changes.
OffsetPassParams familyParams(int type, int useRamping, bool firstLayer, double lineAngle,
                              double stepover, double offset, double positionOffset,
                              float second_radio, float rampDistance, float rampAngle,
                              float firstLayerRampAngle, float rampStartHeight, float layerStep,
                              bool direction, PathOrders order)
{
    OffsetPassParams p;
    p.type = type;
    // The members carry the ramp switch as an int: 0 turns ramps off and any other value, 2 or -1
    // as much as 1, turns them on. The listener calls below convert it the same way, so both see
    // the same flag.
    p.useRamping = useRamping != 0;
    p.lineAngle = lineAngle;
    p.stepover = stepover;
    p.offset = offset;
    p.positionOffset = positionOffset;
    // Widening to double is exact but keeps the float's rounding: 0.4f arrives as about
    // 0.400000006, so comparing this field for equality with the double 0.4 fails.
    p.secondRatio = static_cast<double>(second_radio);
    // The values are matched to the fields by position, and five of the six are floats. A change
    // in the field order of RampSettings has to be followed here and in addRampMoves, since the
    // compiler would accept the old order.
    p.ramp = RampSettings{firstLayer,          rampDistance,    rampAngle,
                          firstLayerRampAngle, rampStartHeight, layerStep};
    p.direction = direction;
    p.order = order;
    return p;
}

} // namespace

// --- Layered offset rings ----------------------------------------------------

std::vector<glm::polygon> PathHelper::offsetPolygonClipper(const std::vector<glm::polygon>& region,
                                                           double offset, double offset_first,
                                                           double second_radio, bool direction,
                                                           PathOrders order, int offset_count,
                                                           std::vector<glm::polygon>* lastRings)
{
    // firstClines goes in as the target for the first contour lines, so two calls on one helper
    // leave only the later call's lines there. Read them before the next ring generation.
    return offsetRingGroups(firstClines, region, offset, offset_first, second_radio, direction,
                            order, offset_count, lastRings);
}

// Splits the outlines into regions, rings each one through offsetPolygonClipperBase and joins the
// results region by region; no sorting takes place across regions. When the split yields no region
// the loop does not run, and both the result and firstClines end up empty.
std::vector<glm::polygon>
PathHelper::offsetPolygonClipperNew(const std::vector<glm::polygon>& region, double offset,
                                    double offset_first, double second_radio, bool direction,
                                    PathOrders order, int offset_count)
{
    // The offset reads its input as one region (outer outline, then holes):
    // outlines that lie apart are offset one region at a time.
    std::vector<glm::polygon> rings;
    // The lines are gathered here and not in firstClines, so an exception from any region leaves
    // the member with the lines of the previous generation instead of a partial list.
    Utility::RingList clines;
    for (const std::vector<glm::polygon>& part : OffsetEngine::separateRegions(region)) {
        // A new ClipperHelper for each region has seen that region alone, so the first contour
        // lines read back from it below cannot include those of an earlier region.
        Utility::ClipperHelper helper;
        const std::vector<glm::polygon> partRings = offsetPolygonClipperBase(
            helper, part, offset, offset_first, second_radio, direction, order, offset_count);
        // If the first region gives 3 rings and the second gives 2, the result holds 5, with the
        // first region's at indices 0 to 2. The boundary between regions is not marked in the
        // list.
        rings.insert(rings.end(), partRings.begin(), partRings.end());
        // This has to follow the ring generation, which is what leaves the lines in the helper.
        const Utility::RingList partClines = helper.getFirstClines();
        clines.insert(clines.end(), partClines.begin(), partClines.end());
    }
    // Replaces the old lines in one step once every region has succeeded. The local list is not
    // used after the move.
    firstClines = std::move(clines);
    return rings;
}

// Being static, this has no firstClines to update: the lines stay in the caller's helper, and the
// caller must fetch them from there, as offsetPolygonClipperNew does.
std::vector<glm::polygon> PathHelper::offsetPolygonClipperBase(
    Utility::ClipperHelper& helper, const std::vector<glm::polygon>& region, double offset,
    double offset_first, double second_radio, bool direction, PathOrders, int offset_count)
{
    return offsetRingsByDirection(helper, region, offset, offset_first, second_radio, direction,
                                  offset_count);
}

// --- Scan lines ----------------------------------------------------------------

bool PathHelper::getSegmentPolygonIntersections(const glm::polygon& polygon, double x0, double y0,
                                                double x1, double y1, std::vector<glm::dvec2>* hits)
{
    return segmentPolygonHits(polygon, x0, y0, x1, y1, hits);
}

// Only computes the lines. They become part of a path once linesToPathVertex or one of the linking
// members has turned them into vertices.
std::vector<ScanLine> PathHelper::genParallelLines(const glm::polygon& region, double angle,
                                                   double spacing) const
{
    return sweepParallelLines(region, angle, spacing);
}

// Const, like the linking members below: the passes are only returned and do not enter `vertices`,
// so a caller that wants them in the job's path has to append them itself.
std::vector<PathVertex> PathHelper::linesToPathVertex(int mode,
                                                      const std::vector<ScanLine>& lines) const
{
    return linesToPasses(mode, lines);
}

// --- Pass linking ----------------------------------------------------------------

std::vector<PathVertex>
PathHelper::getContinouseIntersectPts2Path(const std::vector<ScanLine>& lines,
                                           std::vector<glm::polygon> region) const
{
    // The region is taken by value, so whatever the linking does to it stays within this call. The
    // ShortLines value is the only thing that separates this member from
    // getContinouseIntersectPts2PathNew.
    return linkScanLines(lines, region, ShortLines::DropSingle);
}

std::vector<PathVertex>
PathHelper::getContinouseIntersectPts2PathNew(const std::vector<ScanLine>& lines,
                                              std::vector<glm::polygon> region) const
{
    return linkScanLines(lines, region, ShortLines::Tolerant);
}

void PathHelper::appendPolyline(glm::polygon& polygon, const glm::polygon& source, bool continuing)
{
    // The namespace must be spelled out. Inside the class the bare name finds this member first,
    // in spite of the using directive, and the call would recurse without end.
    OffsetEngine::appendPolyline(polygon, source, continuing);
}

std::vector<PointList> PathHelper::splitPathAtRapids(const std::vector<PathVertex>& path)
{
    // Qualified for the same reason as in appendPolyline: the unqualified name would call this
    // member again.
    return OffsetEngine::splitPathAtRapids(path);
}

// --- Ramp entries ----------------------------------------------------------------

std::vector<PathVertex> PathHelper::addRampMoves(const PointList& points, bool firstLayer,
                                                 float rampDistance, float rampAngle,
                                                 float firstLayerRampAngle, float rampStartHeight,
                                                 float layerStep)
{
    // The same six values in the same order as in familyParams, so a ramp built directly and one
    // built through the offset family read their settings alike.
    return rampEntry(points, RampSettings{firstLayer, rampDistance, rampAngle, firstLayerRampAngle,
                                          rampStartHeight, layerStep});
}

// --- Holding tabs ----------------------------------------------------------------

std::vector<PathVertex> PathHelper::applySupportsToPath(const std::vector<PathVertex>& path,
                                                        int passIndex, int depth) const
{
    // Uses the tabs that `supports` holds at the moment of the call, so they must be in place
    // beforehand. The given path is left unchanged; the caller continues with the returned one.
    return applySupports(supports, path, passIndex, depth);
}

// --- Relief scan lines -----------------------------------------------------------

bool PathHelper::getSegmentPolygonIntersectionsWithEdges(const glm::polygon& polygon,
                                                         const glm::dvec2& start,
                                                         const glm::dvec2& end,
                                                         std::vector<glm::dvec2>& hits,
                                                         std::vector<int>& edges)
{
    return segmentPolygonHitsWithEdges(polygon, start, end, hits, edges);
}

// The returned lines and lineEdges belong together: getContinouseIntersectPts2PathRelief takes
// both. Pass it the two results of the same call, and do not filter or reorder one without the
// other.
std::vector<ScanLine>
PathHelper::genParallelLinesWithEdges(const glm::polygon& polygon,
                                      std::vector<std::vector<int>>& lineEdges, double angle,
                                      double spacing) const
{
    return sweepParallelLinesWithEdges(polygon, lineEdges, angle, spacing);
}

std::vector<PathVertex>
PathHelper::getContinouseIntersectPts2PathRelief(const std::vector<ScanLine>& lines,
                                                 const std::vector<std::vector<int>>& edges,
                                                 glm::polygon boundary, double spacing) const
{
    return linkReliefLines(lines, edges, boundary, spacing);
}

// --- The offset family -------------------------------------------------------------

std::vector<PathVertex>
PathHelper::genOffsetPathVertex(const std::vector<glm::polygon>& region, int type, int useRamping,
                                bool firstLayer, double lineAngle, double stepover, double offset,
                                double positionOffset, float second_radio, float rampDistance,
                                float rampAngle, float firstLayerRampAngle, float rampStartHeight,
                                float layerStep, bool direction, PathOrders order)
{
    // An index is kept and not an iterator, because appending may reallocate `vertices` and
    // invalidate iterators. With 120 vertices before the call and 30 appended, first is 120 and
    // the copy covers indices 120 to 149.
    const std::size_t first = vertices.size();
    // The listener is told inside this call. Notifying it here as well would report the layer
    // twice.
    appendOffsetPathVertex(region, type, useRamping, firstLayer, lineAngle, stepover, offset,
                           positionOffset, second_radio, rampDistance, rampAngle,
                           firstLayerRampAngle, rampStartHeight, layerStep, direction, order);
    return verticesSince(first);
}

void PathHelper::appendOffsetPathVertex(const std::vector<glm::polygon>& region, int type,
                                        int useRamping, bool firstLayer, double lineAngle,
                                        double stepover, double offset, double positionOffset,
                                        float second_radio, float rampDistance, float rampAngle,
                                        float firstLayerRampAngle, float rampStartHeight,
                                        float layerStep, bool direction, PathOrders order)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test. The call comes
    // before the passes are built, so the listener also hears of a layer whose construction then
    // throws. The field order differs from familyParams: firstLayer follows the ramp angles, and
    // positionOffset is not reported.
    if (layerRequested)
        layerRequested(LayerCall{static_cast<PathMode>(type), useRamping != 0, lineAngle, stepover,
                                 offset, second_radio, rampDistance, rampAngle, firstLayerRampAngle,
                                 firstLayer, rampStartHeight, layerStep, direction, order, false,
                                 0.0, false});
    offsetPasses(*this, region,
                 familyParams(type, useRamping, firstLayer, lineAngle, stepover, offset,
                              positionOffset, second_radio, rampDistance, rampAngle,
                              firstLayerRampAngle, rampStartHeight, layerStep, direction, order),
                 OffsetMember::Generic);
}

// `first` must not exceed the current size, so `vertices` must not be shortened between taking the
// index and this call. When nothing was appended, first equals the size and the result is empty.
std::vector<PathVertex> PathHelper::verticesSince(std::size_t first) const
{
    return std::vector<PathVertex>(vertices.begin() + static_cast<std::ptrdiff_t>(first),
                                   vertices.end());
}

std::vector<PathVertex> PathHelper::genOffsetPathVertexNew(
    const std::vector<glm::polygon>& region, int type, int useRamping, bool firstLayer,
    double lineAngle, double stepover, double offset, double positionOffset, float second_radio,
    float rampDistance, float rampAngle, float firstLayerRampAngle, float rampStartHeight,
    float layerStep, bool direction, PathOrders order)
{
    // The steps are written out here and not delegated to appendOffsetPathVertex, because that
    // member is fixed to OffsetMember::Generic. A change to the listener's values or to the
    // parameters has to be made in both places.
    const std::size_t first = vertices.size();
    if (layerRequested)
        layerRequested(LayerCall{static_cast<PathMode>(type), useRamping != 0, lineAngle, stepover,
                                 offset, second_radio, rampDistance, rampAngle, firstLayerRampAngle,
                                 firstLayer, rampStartHeight, layerStep, direction, order, false,
                                 0.0, false});
    offsetPasses(*this, region,
                 familyParams(type, useRamping, firstLayer, lineAngle, stepover, offset,
                              positionOffset, second_radio, rampDistance, rampAngle,
                              firstLayerRampAngle, rampStartHeight, layerStep, direction, order),
                 OffsetMember::Newest);
    return verticesSince(first);
}

std::vector<PathVertex> PathHelper::genChamferPathVertex(const std::vector<glm::polygon>& region,
                                                         int type, bool direction, PathOrders order,
                                                         double lineAngle, double stepover,
                                                         double offset, double positionOffset,
                                                         float second_radio)
{
    // Ramping and the first-layer flag are off and the five ramp values, the layer step among
    // them, are 0. The listener is not called for chamfers, so layerRequested gives no account of
    // these passes.
    return chamferPasses(*this, region,
                         familyParams(type, 0, false, lineAngle, stepover, offset, positionOffset,
                                      second_radio, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, direction,
                                      order));
}

std::vector<PathVertex>
PathHelper::genReliefPathVertex(const std::vector<glm::polygon>& region, int type, int useRamping,
                                bool firstLayer, double lineAngle, double stepover, double offset,
                                double positionOffset, float second_radio, float rampDistance,
                                float rampAngle, float firstLayerRampAngle, float rampStartHeight,
                                float layerStep, bool direction, PathOrders order)
{
    // The null pointer stands for no extra outputs and is the only difference from the call in
    // genReliefPathVertexNew. Neither relief member notifies layerRequested.
    return reliefPasses(*this, region,
                        familyParams(type, useRamping, firstLayer, lineAngle, stepover, offset,
                                     positionOffset, second_radio, rampDistance, rampAngle,
                                     firstLayerRampAngle, rampStartHeight, layerStep, direction,
                                     order),
                        nullptr);
}

std::vector<PathVertex> PathHelper::genReliefPathVertexNew(
    std::vector<PointList>& outLines, glm::polygon& outBoundary,
    const std::vector<glm::polygon>& region, int type, int useRamping, bool firstLayer,
    double lineAngle, double stepover, double offset, double positionOffset, float second_radio,
    float rampDistance, float rampAngle, float firstLayerRampAngle, float rampStartHeight,
    float layerStep, bool direction, PathOrders order)
{
    // Holds only the addresses of the caller's two objects, so it is valid for this call and must
    // not be stored. Passing it does more than collect data: as the sole differing argument, it
    // also selects the unlinked zigzag scan that the header describes, so adding it to
    // genReliefPathVertex would change that member's passes.
    const ReliefOutputs outputs{&outLines, &outBoundary};
    return reliefPasses(*this, region,
                        familyParams(type, useRamping, firstLayer, lineAngle, stepover, offset,
                                     positionOffset, second_radio, rampDistance, rampAngle,
                                     firstLayerRampAngle, rampStartHeight, layerStep, direction,
                                     order),
                        &outputs);
}

// --- The older V-carve generator's layers -----------------------------------

std::vector<PathVertex>
PathHelper::genVcarvePathVertex(const std::vector<glm::polygon>& region, bool singleRing,
                                bool rampEnable, double step, double firstOffset,
                                float secondRadius, const RampValues& rampValues, bool firstLayer,
                                float layerDepth, bool keepDirection, int order)
{
    // Filled by position, as in genClearPathVertex, so a new or moved field of VcarveRingStyle
    // affects both. The ring choice, step and radius are not part of the style and travel as
    // separate arguments.
    const VcarveRingStyle style{rampEnable, rampValues, firstLayer, layerDepth, keepDirection};
    return vcarveLayer(*this, region, singleRing, step, firstOffset, secondRadius, style, order);
}

std::vector<glm::polygon>
PathHelper::genClearRegionPolygons(const std::vector<glm::polygon>& region, bool keepDirection,
                                   int order, double step, double firstOffset, double secondRadius)
{
    // Static, so it neither reads the holding tabs in `supports` nor adds to `vertices`; the
    // polygons it returns are its only result.
    return clearRegionPolygons(region, keepDirection, order, step, firstOffset, secondRadius);
}

std::vector<PathVertex>
PathHelper::genClearPathVertex(const std::vector<glm::polygon>& region, int strategy,
                               bool rampEnable, bool firstLayer, double lineAngle, double spacing,
                               double firstOffset, float secondRadius, const RampValues& rampValues,
                               float layerDepth, bool keepDirection, int order)
{
    // The strategy and the spacing are handed on unchecked; clearLayer is where a spacing of 0 or
    // less has to end without passes, as the header promises.
    const VcarveRingStyle style{rampEnable, rampValues, firstLayer, layerDepth, keepDirection};
    return clearLayer(*this, region, strategy, lineAngle, spacing, firstOffset, secondRadius, style,
                      order);
}
