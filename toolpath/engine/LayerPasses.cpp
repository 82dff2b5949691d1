/*
 * Turns the outlines of one layer call into tool moves and appends them to the helper. buildLayer
 * picks one of three builders by the call's mode; each offsets the outlines, writes entries and
 * cuts into a local list and hands that list to store. With Profiled tabs the passes are lifted
 * before store is reached; otherwise store sends the finished list through applySupportsToPath.
 * The builders append nothing to the helper's vertices or G-code lines themselves, so a throw
 * while passes are being built leaves both as they were.
 */
#include "toolpath/engine/LayerPasses.h"

#include "geometry/PolygonCrossing.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/GCodeGenerateHelper.h"
#include "toolpath/engine/LayerHelix.h"
#include "toolpath/engine/PassLinking.h"
#include "toolpath/engine/PassWriting.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/SpiralPlunge.h"

#include <algorithm>

namespace OffsetEngine {

namespace {

// Serves one buildLayer call. It keeps references to the caller's helper, record, call and
// profiles, so it must not outlive them.
class Layer
{
public:
    Layer(PathHelper& helper, const ContourParam& param, const LayerCall& call, TabStyle style,
          const ProfileList& profiles)
        : helper(helper), param(param), call(call), profiled(style == TabStyle::Profiled),
          profiles(profiles)
    {
    }

    std::vector<PathVertex> contour(const std::vector<glm::polygon>& polygons);
    std::vector<PathVertex> offsetPocket(const std::vector<glm::polygon>& polygons);
    std::vector<PathVertex> parallelPocket(const std::vector<glm::polygon>& polygons);

private:
    std::vector<PathVertex> ramp(const PointList& points) const
    {
        std::vector<PathVertex> moves = PathHelper::addRampMoves(
            points, call.firstLayer, call.rampDistance, call.rampAngle, call.firstLayerRampAngle,
            call.rampStartHeight, call.layerStep);
        // Only Profiled clears these two fields. The spliced form hands them on to
        // applySupportsToPath as addRampMoves set them.
        if (profiled)
            for (PathVertex& v : moves) {
                v.flag = 0;
                v.attribute = 0;
            }
        return moves;
    }
    static PathVertex atHeight(const glm::dvec2& p, int32_t kind)
    {
        // The height is the same constant for every call, so the depth of a layer does not show in
        // these vertices. Whoever writes a pass with them leaves it flat until a lifting step
        // raises it.
        return PathVertex{p.x, p.y, PathContant::working_height, kind};
    }
    bool linkCrosses(const PathVertex& from, const glm::dvec2& to) const
    {
        // The test is in XY alone; the height of `from` plays no part.
        return Utility::contour::segmentCrossesPolygons(helper.pocketLinkBoundary, from.x, from.y,
                                                        to.x, to.y);
    }
    // `start` is the index in `out` of the pass's first vertex. Everything from there to the end
    // of the list is replaced by its lifted form, so this has to run right after the pass is
    // written and before the next one begins.
    void liftContour(std::vector<PathVertex>& out, size_t start, const glm::polygon& polygon) const
    {
        if (profiled)
            liftContourPasses(profiles, out, start, polygon);
    }
    // The pass entered on its ramp (or by a rapid without ramping), then
    // its later points as cuts, then lifted along itself.
    void pocketPass(std::vector<PathVertex>& out, const glm::polygon& pass) const
    {
        const size_t start = out.size();
        // A pass of one point cuts nothing (as a ring of one point).
        if (pass.points.size() < 2)
            return;
        if (call.useRamping) {
            const std::vector<PathVertex> moves = ramp(pass.points);
            out.insert(out.end(), moves.begin(), moves.end());
        } else {
            out.push_back(atHeight(pass.points.front(), PathVertex::kRapid));
        }
        // Point 0 is left out because the entry, ramp or rapid, is counted on to bring the tool
        // there.
        for (size_t i = 1; i < pass.points.size(); ++i)
            out.push_back(atHeight(pass.points[i], PathVertex::kCut));
        liftContour(out, start, pass);
    }
    // Finishes a list and commits it. Tabs come first, so that the G-code lines and the stored
    // vertices are made from the same final list. `passIndex` matters to applySupportsToPath
    // alone: contours pass 0, pockets -1. The returned list is `out` as stored; the `direct` laps
    // are not in it.
    std::vector<PathVertex> store(std::vector<PathVertex> out, int passIndex, bool gcode,
                                  const std::vector<PathVertex>& direct = {})
    {
        // The passes are already lifted here, so all that is left is to give each one a cutting
        // vertex at its entry.
        if (profiled)
            insertFeedEntryVertices(out);
        else if (!out.empty())
            out = helper.applySupportsToPath(out, passIndex, 0);
        helper.vertices.insert(helper.vertices.end(), direct.begin(), direct.end());
        if (gcode) {
            GCodeGenerateHelper lines;
            // The two flags mark the first and the last vertex of the list; a list of one vertex
            // gets both.
            for (size_t i = 0; i < out.size(); ++i)
                lines.addVertex(out[i], i == 0, i + 1 == out.size());
            helper.gcodeLines.insert(helper.gcodeLines.end(), lines.lines.begin(),
                                     lines.lines.end());
        }
        helper.vertices.insert(helper.vertices.end(), out.begin(), out.end());
        return out;
    }

    PathHelper& helper;
    const ContourParam& param;
    const LayerCall& call;
    const bool profiled;
    const ProfileList& profiles;
};

std::vector<PathVertex> Layer::contour(const std::vector<glm::polygon>& polygons)
{
    const std::vector<glm::polygon> rings = helper.offsetPolygonClipperNew(
        polygons, 0.0, call.offsetFirst, call.secondRatio, call.forward, call.order, 1);
    std::vector<PathVertex> out;
    std::vector<PathVertex> direct; // helix laps stored ahead of the output list
    for (const glm::polygon& ring : rings) {
        // A ring of one point cuts nothing: its entry rapid alone left the
        // tool moving sideways at the working height after the last cut.
        if (ring.points.size() < 2)
            continue;
        const size_t start = out.size();
        // Ramping wins over the helix when both are switched on.
        if (call.useRamping) {
            const std::vector<PathVertex> moves = ramp(ring.points);
            out.insert(out.end(), moves.begin(), moves.end());
            // Without ramp moves a Profiled pass still needs its entry, since the loop below
            // starts at point 1.
            if (moves.empty() && profiled)
                out.push_back(atHeight(ring.points.front(), PathVertex::kRapid));
            for (size_t i = 1; i < ring.points.size(); ++i)
                out.push_back(atHeight(ring.points[i], PathVertex::kCut));
            // The helix is for a single closed ring; two rings, or an open one, are each entered
            // by a rapid. No lifting follows in this branch because both helix forms deal with the
            // tabs themselves.
            liftContour(out, start, ring);
        } else if (param.useHelix && ring.closed && rings.size() == 1) {
            if (profiled)
                profiledHelix(param, ring, call, profiles, out);
            else
                splicedHelix(helper, param, ring, call, direct, out);
        } else {
            out.push_back(atHeight(ring.points.front(), PathVertex::kRapid));
            for (size_t i = 1; i < ring.points.size(); ++i)
                out.push_back(atHeight(ring.points[i], PathVertex::kCut));
            liftContour(out, start, ring);
        }
    }
    return store(std::move(out), 0, true, direct);
}

std::vector<PathVertex> Layer::offsetPocket(const std::vector<glm::polygon>& polygons)
{
    std::vector<glm::polygon> lastRings;
    std::vector<glm::polygon> passes = helper.offsetPolygonClipper(
        polygons, 0.0, call.offsetFirst, call.secondRatio, call.forward, call.order, 1, &lastRings);
    orderByNearestStart(passes, call.order, call.forward);

    std::vector<PathVertex> out;
    // The spiral opens the pocket from its innermost ring, so it needs exactly one outline and at
    // least one last ring. In all other cases each piece of a pass gets an entry of its own.
    if (param.spiral && call.layerStep > 0.0f && polygons.size() == 1 && !call.useRamping &&
        !lastRings.empty()) {
        const glm::polygon& inner = innermostRing(lastRings);
        const SpiralCircle circle = profiled ? enclosedCircle(inner, polygons, call.toolRadius)
                                             : chordCircle(inner, call.toolRadius);
        const double h = PathContant::working_height;
        // The first layer spirals down from the safe height, a later one from the record's
        // step-down above the working height: with h at 0 and a step-down of 2 it starts at 2.
        const double top =
            call.firstLayer ? PathContant::safe_height : h + static_cast<double>(param.stepDown);
        out = spiralPlunge(circle, top, h, call.firstLayer);
        for (const glm::polygon& pass : passes) {
            glm::polygon oriented = pass;
            // The turn has to come before the split, because the pieces follow the point order and
            // liftContour below takes the same oriented pass as its contour.
            if (!call.forward)
                std::reverse(oriented.points.begin(), oriented.points.end());
            const size_t start = out.size();
            const std::vector<PointList> pieces =
                splitAtCrossingLinks(oriented.points, helper.pocketLinkBoundary);
            for (size_t k = 0; k < pieces.size(); ++k)
                for (size_t i = 0; i < pieces[k].size(); ++i) {
                    // The pass goes on from the last one in the material
                    // unless that join, or its own, crosses the boundary.
                    const bool entry =
                        out.empty() || (i == 0 && (k > 0 || linkCrosses(out.back(), pieces[k][0])));
                    out.push_back(
                        atHeight(pieces[k][i], entry ? PathVertex::kRapid : PathVertex::kCut));
                }
            // `start` lies behind the spiral and the earlier passes, so they are not lifted again.
            liftContour(out, start, oriented);
        }
    } else {
        for (const glm::polygon& pass : passes)
            for (const PointList& piece :
                 splitAtCrossingLinks(pass.points, helper.pocketLinkBoundary))
                pocketPass(out, glm::polygon(piece));
    }
    return store(std::move(out), -1, false);
}

std::vector<PathVertex> Layer::parallelPocket(const std::vector<glm::polygon>& polygons)
{
    std::vector<glm::polygon> boundary = polygons;
    std::vector<glm::polygon> linkBoundary = polygons;
    // With an offset, links are tested against an outline of their own, kLinkMargin apart from the
    // one that is scanned. Without one, the given outlines are scanned as they are.
    if (call.offsetFirst != 0.0) {
        boundary = helper.offsetPolygonClipper(polygons, 0.0, call.offsetFirst, call.secondRatio,
                                               call.forward, call.order, 1);
        linkBoundary = helper.offsetPolygonClipper(polygons, 0.0, call.offsetFirst + kLinkMargin,
                                                   call.secondRatio, call.forward, call.order, 1);
    }
    // All rings go into one scan polygon, so one set of lines is generated over the outline and
    // its holes together.
    glm::polygon scan;
    for (const glm::polygon& polygon : boundary)
        PathHelper::appendPolyline(scan, polygon, false);
    std::vector<ScanLine> lines = helper.genParallelLines(scan, call.lineAngle, call.stepover);
    // This turns round the order in which the lines are visited, not the direction of a line.
    if (call.order == BackToFront)
        std::reverse(lines.begin(), lines.end());

    std::vector<PathVertex> path;
    if (!lines.empty()) {
        if (call.offsetFirst != 0.0) {
            path = helper.getContinouseIntersectPts2Path(lines, linkBoundary);
            if (profiled)
                for (PathVertex& v : path) {
                    v.flag = 0;
                    v.attribute = 0;
                }
        } else {
            path = helper.linesToPathVertex(call.mode, lines);
        }
        if (call.useRamping) {
            std::vector<PathVertex> rebuilt;
            // Each run between rapids gets its own ramp. The old vertices are dropped and the
            // points written again at the working height, the first one included.
            for (const PointList& piece : PathHelper::splitPathAtRapids(path)) {
                if (piece.empty())
                    continue;
                const std::vector<PathVertex> moves = ramp(piece);
                rebuilt.insert(rebuilt.end(), moves.begin(), moves.end());
                for (const glm::dvec2& p : piece)
                    rebuilt.push_back(atHeight(p, PathVertex::kCut));
            }
            path = std::move(rebuilt);
        }
        // Lifting has to follow the ramp rebuild, which would flatten it again, and come before
        // the boundary passes, which pocketPass lifts itself.
        if (profiled)
            liftPassesByKinds(profiles, path);
    }
    // The boundary is traced after the lines, and also when there were no lines at all.
    for (const glm::polygon& polygon : boundary) {
        glm::polygon oriented = polygon;
        if (!call.forward)
            std::reverse(oriented.points.begin(), oriented.points.end());
        pocketPass(path, oriented);
    }
    return store(std::move(path), -1, false);
}

} // namespace

std::vector<PathVertex> buildLayer(PathHelper& helper, const ContourParam& param,
                                   const std::vector<glm::polygon>& polygons, const LayerCall& call,
                                   TabStyle style, const ProfileList& profiles)
{
    Layer layer(helper, param, call, style, profiles);
    if (call.mode == Contour)
        return layer.contour(polygons);
    if (call.mode == OffsetPocket)
        return layer.offsetPocket(polygons);
    return layer.parallelPocket(polygons);
}

} // namespace OffsetEngine
