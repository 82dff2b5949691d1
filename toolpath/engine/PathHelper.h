#pragma once
// The offset engine's object: one per generator, shared by its users. Its
// members turn a region (a list of glm::polygon, the outer boundary first,
// then the islands) into the passes of one depth layer at
// PathContant::working_height: layered offset rings, scan lines, links,
// ramp entries, and the profile, pocket, chamfer and relief passes. Every
// pass builder appends its vertices to `vertices` (and, for profiles and
// chamfers, G-code lines to `gcodeLines`) and puts its passes past the
// holding tabs in `supports`.
//
// The class is a facade: each member hands over to a free function of
// OffsetEngine declared in the header of its topic (OffsetRings.h,
// ScanLines.h, PassLinking.h, RampEntry.h, SupportSplice.h,
// ReliefScanLines.h, OffsetPasses.h, ReliefPasses.h, LayerPasses.h,
// LayerTabSteps.h).
//
// Main thread only: PathContant::working_height is read as vertices are
// written and must not change during a call.

#include "geometry/Polygon.h"
#include "toolpath/engine/LayerPasses.h"
#include "toolpath/engine/LayerTabSteps.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathSupport.h"
#include "toolpath/engine/PathVertex.h"
#include "toolpath/engine/SupportSplice.h"
#include "toolpath/engine/VcarvePasses.h"

#include "geometry/ClipperHelper.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class PathHelper
{
public:
    PathHelper() = default;
    PathHelper(const PathHelper&) = delete;
    PathHelper& operator=(const PathHelper&) = delete;
    // Deletes the holding tabs through their virtual destructors.
    ~PathHelper() = default;

    // --- Layered offset rings --------------------------------------------
    // One polygon per ring group in segment-pair form, ordered by `order`
    // and `direction`; `lastRings` receives the last group's rings closed.
    // Replaces firstClines; prints its arguments on the standard output.
    std::vector<glm::polygon> offsetPolygonClipper(const std::vector<glm::polygon>& region,
                                                   double offset, double offset_first,
                                                   double second_radio, bool direction,
                                                   PathOrders order, int offset_count,
                                                   std::vector<glm::polygon>* lastRings = nullptr);
    // One polygon per ring, its direction from `direction` and the sign of
    // offset_first, each region of the outlines (OutlineRegions.h) offset
    // on its own. Replaces firstClines with those of every region.
    std::vector<glm::polygon> offsetPolygonClipperNew(const std::vector<glm::polygon>& region,
                                                      double offset, double offset_first,
                                                      double second_radio, bool direction,
                                                      PathOrders order, int offset_count);
    // As offsetPolygonClipperNew on the caller's ClipperHelper, which keeps
    // the first contour lines; the order is not used.
    static std::vector<glm::polygon>
    offsetPolygonClipperBase(Utility::ClipperHelper& helper,
                             const std::vector<glm::polygon>& region, double offset,
                             double offset_first, double second_radio, bool direction,
                             PathOrders order, int offset_count);

    // --- Scan lines --------------------------------------------------------
    static bool getSegmentPolygonIntersections(const glm::polygon& polygon, double x0, double y0,
                                               double x1, double y1,
                                               std::vector<glm::dvec2>* hits = nullptr);
    // Throws std::invalid_argument for a spacing that never ends the sweep
    // or a region beyond 5000 from the origin.
    std::vector<ScanLine> genParallelLines(const glm::polygon& region, double angle,
                                           double spacing) const;
    std::vector<PathVertex> linesToPathVertex(int mode, const std::vector<ScanLine>& lines) const;

    // --- Pass linking ------------------------------------------------------
    std::vector<PathVertex> getContinouseIntersectPts2Path(const std::vector<ScanLine>& lines,
                                                           std::vector<glm::polygon> region) const;
    std::vector<PathVertex>
    getContinouseIntersectPts2PathNew(const std::vector<ScanLine>& lines,
                                      std::vector<glm::polygon> region) const;
    static void appendPolyline(glm::polygon& polygon, const glm::polygon& source, bool continuing);
    static std::vector<PointList> splitPathAtRapids(const std::vector<PathVertex>& path);

    // --- Ramp entries ------------------------------------------------------
    static std::vector<PathVertex> addRampMoves(const PointList& points, bool firstLayer,
                                                float rampDistance, float rampAngle,
                                                float firstLayerRampAngle, float rampStartHeight,
                                                float layerStep);

    // --- Holding tabs ------------------------------------------------------
    // Throws std::runtime_error when a tab's detour cannot be placed.
    std::vector<PathVertex> applySupportsToPath(const std::vector<PathVertex>& path, int passIndex,
                                                int depth) const;

    // --- Relief scan lines ---------------------------------------------------
    static bool getSegmentPolygonIntersectionsWithEdges(const glm::polygon& polygon,
                                                        const glm::dvec2& start,
                                                        const glm::dvec2& end,
                                                        std::vector<glm::dvec2>& hits,
                                                        std::vector<int>& edges);
    std::vector<ScanLine> genParallelLinesWithEdges(const glm::polygon& polygon,
                                                    std::vector<std::vector<int>>& lineEdges,
                                                    double angle, double spacing) const;
    std::vector<PathVertex>
    getContinouseIntersectPts2PathRelief(const std::vector<ScanLine>& lines,
                                         const std::vector<std::vector<int>>& edges,
                                         glm::polygon boundary, double spacing) const;

    // --- The offset family: the passes of one depth layer -------------------
    // type: 3 profile, 2 offset pocket, any other scan-line pocket (0 one
    // way, 1 zigzag). Angles in radians, lineAngle in degrees.
    std::vector<PathVertex> genOffsetPathVertex(const std::vector<glm::polygon>& region, int type,
                                                int useRamping, bool firstLayer, double lineAngle,
                                                double stepover, double offset,
                                                double positionOffset, float second_radio,
                                                float rampDistance, float rampAngle,
                                                float firstLayerRampAngle, float rampStartHeight,
                                                float layerStep, bool direction, PathOrders order);
    // The same passes appended to `vertices` and `gcodeLines` without the
    // returned copy, for callers that read the helper (a layer's copy of a
    // deep pocket runs to megabytes).
    void appendOffsetPathVertex(const std::vector<glm::polygon>& region, int type, int useRamping,
                                bool firstLayer, double lineAngle, double stepover, double offset,
                                double positionOffset, float second_radio, float rampDistance,
                                float rampAngle, float firstLayerRampAngle, float rampStartHeight,
                                float layerStep, bool direction, PathOrders order);
    // The newest strategy path's member: tolerant linking of short and odd
    // scan lines, offset-pocket passes against their order when the
    // direction flag is false.
    std::vector<PathVertex>
    genOffsetPathVertexNew(const std::vector<glm::polygon>& region, int type, int useRamping,
                           bool firstLayer, double lineAngle, double stepover, double offset,
                           double positionOffset, float second_radio, float rampDistance,
                           float rampAngle, float firstLayerRampAngle, float rampStartHeight,
                           float layerStep, bool direction, PathOrders order);
    // Profile passes without ramps, on the region itself for offset 0.
    std::vector<PathVertex> genChamferPathVertex(const std::vector<glm::polygon>& region, int type,
                                                 bool direction, PathOrders order, double lineAngle,
                                                 double stepover, double offset,
                                                 double positionOffset, float second_radio);
    // type 2: pocket rings; 0 or 1: relief scan lines chained along the
    // shrunken region, then its contour.
    std::vector<PathVertex> genReliefPathVertex(const std::vector<glm::polygon>& region, int type,
                                                int useRamping, bool firstLayer, double lineAngle,
                                                double stepover, double offset,
                                                double positionOffset, float second_radio,
                                                float rampDistance, float rampAngle,
                                                float firstLayerRampAngle, float rampStartHeight,
                                                float layerStep, bool direction, PathOrders order);
    // As genReliefPathVertex, handing back the scan lines and the boundary
    // the scan worked on; its scan is one unlinked zigzag cut at z 0.
    std::vector<PathVertex>
    genReliefPathVertexNew(std::vector<PointList>& outLines, glm::polygon& outBoundary,
                           const std::vector<glm::polygon>& region, int type, int useRamping,
                           bool firstLayer, double lineAngle, double stepover, double offset,
                           double positionOffset, float second_radio, float rampDistance,
                           float rampAngle, float firstLayerRampAngle, float rampStartHeight,
                           float layerStep, bool direction, PathOrders order);

    // --- The older V-carve generator's layers (VcarvePasses.h) -------------
    // The V-bit rings of one layer, `step` apart inwards from firstOffset.
    std::vector<PathVertex> genVcarvePathVertex(const std::vector<glm::polygon>& region,
                                                bool singleRing, bool rampEnable, double step,
                                                double firstOffset, float secondRadius,
                                                const OffsetEngine::RampValues& rampValues,
                                                bool firstLayer, float layerDepth,
                                                bool keepDirection, int order);
    // The region a clearing cutter may work in: one polygon per offset pass.
    static std::vector<glm::polygon> genClearRegionPolygons(const std::vector<glm::polygon>& region,
                                                            bool keepDirection, int order,
                                                            double step, double firstOffset,
                                                            double secondRadius);
    // strategy 2 offset rings, 1 zigzag lines, 0 one-way lines; nothing for
    // a spacing not above 0.
    std::vector<PathVertex> genClearPathVertex(const std::vector<glm::polygon>& region,
                                               int strategy, bool rampEnable, bool firstLayer,
                                               double lineAngle, double spacing, double firstOffset,
                                               float secondRadius,
                                               const OffsetEngine::RampValues& rampValues,
                                               float layerDepth, bool keepDirection, int order);

    // --- Layer builders: one depth layer of a 2.5D contour or pocket --------
    // The layer with ramps, contour helices, helical retracts, spiral
    // plunges and holding tabs; with cuboid or triangle tabs the passes are
    // lifted over the tab profiles as they are written, otherwise the call
    // goes to genOffsetPathsLayer. Appends to `vertices` (and, for contours,
    // `gcodeLines`) and returns what it appended. Throws std::runtime_error
    // for a helix contour without a perimeter or a helix retract that cannot
    // climb; nothing of a failing call is stored.
    std::vector<PathVertex>
    genOffsetPathsWithRetract(const ContourParam& param, const std::vector<glm::polygon>& polygons,
                              PathMode mode, bool useRamping, double lineAngle, double stepover,
                              double offsetFirst, float second_radio, float rampDistance,
                              float rampAngle, float firstLayerRampAngle, bool firstLayer,
                              float rampStartHeight, float layerStep, bool forward,
                              PathOrders order, bool finishing, double toolRadius, bool retract);
    // The same layer put past the tabs by their own detours once finished.
    std::vector<PathVertex>
    genOffsetPathsLayer(const ContourParam& param, const std::vector<glm::polygon>& polygons,
                        PathMode mode, bool useRamping, double lineAngle, double stepover,
                        double offsetFirst, float second_radio, float rampDistance, float rampAngle,
                        float firstLayerRampAngle, bool firstLayer, float rampStartHeight,
                        float layerStep, bool forward, PathOrders order, bool finishing,
                        double toolRadius, bool retract);

    // --- Tab steps of the layer builder (LayerTabSteps.h) ------------------
    OffsetEngine::ProfileList collectSupportProfiles(const OffsetEngine::SupportList& tabs) const;
    static std::vector<PathVertex> contourLoopVertices(const glm::polygon& polygon);
    static void closePassAtContourStart(std::vector<PathVertex>& out, size_t start,
                                        const glm::polygon& polygon);
    static void liftContourPasses(const OffsetEngine::ProfileList& profiles,
                                  std::vector<PathVertex>& out, size_t start,
                                  const glm::polygon& polygon);
    static void addHelixLoop(const OffsetEngine::HelixContext& context, bool rapidFirst, bool floor,
                             double start, double end);
    static void liftPassesByKinds(const OffsetEngine::ProfileList& profiles,
                                  std::vector<PathVertex>& path);
    static void insertFeedEntryVertices(std::vector<PathVertex>& out);

    // --- Polygon to passes (PolygonPasses.h) --------------------------------
    // The passes of one polygon (type 3 contour, 2 fitted pocket rings, 0
    // and 1 scan lines and outline) past the holding tabs, appended to
    // `vertices`; types 2 and 3 also write their G-code lines.
    std::vector<PathVertex> genPathVertexFromPolygon(const glm::polygon& polygon, int type,
                                                     double angle, double spacing, double offset);
    // Offset rings: the first at firstOffset, each further one ringStep on
    // (negative inward), at most ringCount.
    std::vector<glm::polygon> offsetPolygon(const glm::polygon& polygon, double ringStep,
                                            double firstOffset, int ringCount) const;
    // Closes the ring and fits it into lines and arcs: its lines and pass.
    std::pair<std::vector<std::string>, std::vector<PathVertex>>
    fitClosedPolygonArcs(PointList& ring) const;

    // --- Single-mesh passes (GeneratorSingleMesh.cpp) ----------------------
    // The passes of every polygon (pattern 4: one drill point at the centre
    // of them all, a cut unless the spacing is 0, no G-code line); returns
    // a copy of the whole vertex list.
    std::vector<PathVertex> genPathVertexFromPolygons(std::vector<glm::polygon>& polygons,
                                                      int32_t pattern, double angle, double spacing,
                                                      double offset);
    // The same with the drill point given (GeneratorDrill3D.cpp): pattern 4
    // appends one vertex at the point's x and y, a rapid when `spacing` is
    // 0 and a cut otherwise (NaN included); other patterns run each
    // polygon.
    std::vector<PathVertex> genPathVertexFromPolygons(const std::vector<glm::polygon>& polygons,
                                                      int pattern, glm::vec3 point, double angle,
                                                      double spacing, double offset);
    // The job header of the older single-mesh entry: tool change, spindle,
    // safe height, start position and start height.
    void addHeaderLines(int32_t toolNumber, int32_t spindleSpeed, float safeZ, float startX,
                        float startY, float startZ);

    // Lets offset pockets shrink or grow the region by the position offset
    // before ringing it.
    bool preOffsetEnabled = true;
    // Every vertex built through this object, job after job.
    std::vector<PathVertex> vertices;
    // The G-code lines of profile and chamfer passes, in the same order.
    std::vector<std::string> gcodeLines;
    // The first contour lines of the last ring generation.
    Utility::RingList firstClines;
    // Where the joins between the rings of an offset-pocket layer may run in
    // the material: the tool centre's boundary, a little outside it. Set by
    // the 2.5D pocket strategy for the rings of one pocket; empty, the
    // joins are not checked.
    std::vector<glm::polygon> pocketLinkBoundary;
    // The holding tabs of the current operation, owned here.
    OffsetEngine::SupportList supports;
    // Hears the parameters of every layer that genOffsetPathsWithRetract,
    // genOffsetPathVertex or genOffsetPathVertexNew is asked for, before
    // the layer is built (the latter two take no finishing flag, tool radius
    // or retract flag: those stay 0); empty by default. It shows what a
    // strategy handed the engine (radii, steps, flags) without reading it
    // back out of the passes.
    std::function<void(const OffsetEngine::LayerCall&)> layerRequested;

private:
    // A copy of the vertices from `first` on: what one call appended.
    std::vector<PathVertex> verticesSince(std::size_t first) const;
};
