// The 3D chamfer: a V-bit or engraving cutter along edges of 3D models.
// The edge form takes its depths from each edge's own height and cuts it
// with the layered pass builder; the box form runs the lower edge lines of
// existing chamfer faces in layers over the height of their model's box.

#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/GroupOrdering.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/RingHelpers.h"

#include "geometry/MathConstants.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <QString>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The work-coordinate Z of the world box's minimum and maximum corners.
struct ChamferHeights
{
    double low = 0.0;
    double high = 0.0;
};

ChamferHeights chamferBoxHeights(Scene& scene, const glm::AABB& box)
{
    const glm::mat4 toWork = glm::inverse(OffsetEngine::activeCoordinateMatrix(scene));
    return {(toWork * glm::vec4(box.min, 1.0f)).z, (toWork * glm::vec4(box.max, 1.0f)).z};
}

ChamferHeights chamferMeshHeights(Scene& scene, Mesh* mesh)
{
    return chamferBoxHeights(scene, mesh->getWorldBounds());
}

// The depths of one record from a mesh's heights: the end below its lowest
// point, the start (with `fromMesh`, the box form's already-chamfered edge)
// one full height above the tip offset.
void chamferDepthRule(const ChamferHeights& z, ContourParam& param, bool endFromBounds,
                      bool startFromBounds, bool fromMesh)
{
    if (endFromBounds)
        param.endDepth = static_cast<float>(param.chamferEndDepth - z.low);
    if (startFromBounds)
        param.startDepth = static_cast<float>(param.chamferTipOffset - z.low);
    if (fromMesh && param.alreadyChamfer) {
        param.endDepth = static_cast<float>(param.chamferEndDepth - z.low);
        param.startDepth =
            static_cast<float>(param.chamferTipOffset - z.low - std::abs(z.high - z.low));
    }
}

// The layers a group takes, for the progress total.
int chamferLayerCount(const ContourParam& param)
{
    if (param.stepDown == 0.0f)
        return 0;
    const int layers = static_cast<int>(
        std::ceil(std::abs(param.endDepth - param.startDepth) / std::abs(param.stepDown)));
    return layers + (param.enableLastLayer && param.finishStepDown > 0.0f ? 1 : 0);
}

bool everyChamferOutlineClosed(const std::vector<Mesh*>& meshes)
{
    return std::all_of(meshes.begin(), meshes.end(),
                       [](Mesh* mesh) { return mesh != nullptr && mesh->bCloseOrOpenGraphic(); });
}

void announceChamferStage(const QString& stage, int total, int& progressStep, bool show)
{
    Sigs* sigs = Sigs::get();
    sigs->sigProgressStage(stage, total);
    progressStep = 1;
    sigs->sigProgress(progressStep);
    if (show)
        sigs->sigProgressVisible(true);
}

// A model box as a rectangle of the active work system, corners sorted.
struct WorkRectangle
{
    glm::vec2 min;
    glm::vec2 max;
    float top;
    float bottom;
};

WorkRectangle workRectangle(const glm::mat4& toWork, const glm::AABB& box)
{
    const glm::vec3 a(toWork * glm::vec4(box.min, 1.0f));
    const glm::vec3 b(toWork * glm::vec4(box.max, 1.0f));
    return {glm::min(glm::vec2(a), glm::vec2(b)), glm::max(glm::vec2(a), glm::vec2(b)), b.z, a.z};
}

bool rectangleHolds(const WorkRectangle& r, const PointList2f& points)
{
    return !points.empty() && std::all_of(points.begin(), points.end(), [&](const glm::vec2& p) {
        return isPointInAABB(p, r.min, r.max);
    });
}

// The box of line `index`: its own when lines and boxes pair up one to
// one, else the first whose rectangle holds the whole line. A line is
// never paired with a box beyond the list.
std::optional<WorkRectangle> boxOfLine(const std::vector<WorkRectangle>& boxes, size_t lineCount,
                                       size_t index, const PointList2f& line)
{
    if (boxes.size() == lineCount)
        return boxes[index];
    for (const WorkRectangle& box : boxes)
        if (rectangleHolds(box, line))
            return box;
    return std::nullopt;
}

// Which way a lower edge is offset: a circle grows (shrinks inside a
// hole's rim), any other line goes to the side where a small probe stays
// off the model's rectangle; none when both sides meet it.
enum class ChamferSide { None, Grow, Shrink, Plus, Minus };

// Whether the face's rectangle stands the face's width `width` beyond the
// circle's own on every side: the face rises away from the circle's centre
// (a countersink, a bore's chamfer) rather than towards it (a round boss,
// whose face lies within the circle). A whole model's box, or a face of no
// known width, tells nothing: the circle grows.
bool faceOutsideCircle(const PointList2f& circle, const WorkRectangle& face, double width)
{
    if (!(width > 0.0) || circle.empty())
        return false;
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const glm::vec2& p : circle) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const double near = 0.1 + 0.1 * width;
    const auto beyond = [&](double by) { return std::abs(by - width) <= near; };
    return beyond(low.x - face.min.x) && beyond(low.y - face.min.y) &&
           beyond(face.max.x - high.x) && beyond(face.max.y - high.y);
}

ChamferSide chamferSide(const PointList2f& edge, const WorkRectangle& box, double width)
{
    // A circle's cutter stays on the side away from the face: inside a
    // hole's rim, outside a boss's.
    if (IsCircle2DMesh(edge))
        return faceOutsideCircle(edge, box, width) ? ChamferSide::Shrink : ChamferSide::Grow;
    constexpr float kProbe = 0.1f;
    if (!isAnyPointInAABB(offsetPolygon(edge, kProbe), box.min, box.max))
        return ChamferSide::Plus;
    if (!isAnyPointInAABB(offsetPolygon(edge, -kProbe), box.min, box.max))
        return ChamferSide::Minus;
    return ChamferSide::None;
}

// The chamfer line of one lower edge offset by d on its side, trimmed at
// both ends (a circle is grown and closed instead).
PointList2f chamferLine(const PointList2f& edge, ChamferSide side, float d, double clearance)
{
    switch (side) {
    case ChamferSide::Grow:
    case ChamferSide::Shrink: {
        // Grown about the mean of its distinct points: a repeated closing
        // point would pull the centre towards itself.
        PointList2f ring = edge;
        if (ring.size() > 1 && ring.back() == ring.front())
            ring.pop_back();
        ring = offsetCircle(ring, side == ChamferSide::Grow ? d : -d);
        if (!ring.empty())
            ring.push_back(ring.front());
        return ring;
    }
    case ChamferSide::Plus:
        return cutLine(offsetPolygon(edge, d), clearance);
    case ChamferSide::Minus:
        return cutLine(offsetPolygon(edge, -d), clearance);
    case ChamferSide::None:
        break;
    }
    return {};
}

// One chamfer face in the cutter's section across its lower edge: the face
// rises from the edge at `low` to `high`, `width` in from it (0 when not
// known).
struct ChamferFace
{
    double low = 0.0;
    double high = 0.0;
    double width = 0.0;
};

// How far outside the lower edge the cutter's axis runs with its tip at
// `tip`, so that its cone (tip radius `tipRadius`, `slope` mm of radius per
// mm of height) meets the face without crossing it: the cone touches the
// face where their gap is least, at the lower end of what the cone spans
// (the edge, or the tip's rim above it) or at the top edge. Without the
// face's width or the cone's slope the cone passes through the lower edge
// at the tip offset, `fallback`.
double chamferAxisOutside(const ChamferFace& face, double tip, double tipRadius, double slope,
                          float fallback)
{
    const double height = face.high - face.low;
    if (!(face.width > 0.0) || !(height > 0.0) || !(slope > 0.0))
        return fallback;
    const double faceSlope = face.width / height;
    const auto gap = [&](double z) {
        return (z - face.low) * faceSlope - tipRadius - (z - tip) * slope;
    };
    return -std::min(gap(std::max(tip, face.low)), gap(face.high));
}

// The included angle, in degrees, of the cone whose side a chamfer face
// `width` across and `height` high lies on; none for a face without both.
std::optional<double> chamferFaceIncludedAngle(double width, double height)
{
    if (!(width > 0.0) || !(height > 0.0))
        return std::nullopt;
    return 2.0 * std::atan(width / height) * 180.0 / Math::kPi;
}

bool chamferAnglesMatch(double faceAngle, double coneSlope)
{
    // Within what a face measured on its triangles holds.
    constexpr double kAngleTolerance = 1.0;
    return coneSlope > 0.0 &&
           std::abs(faceAngle - 2.0 * std::atan(coneSlope) * 180.0 / Math::kPi) <= kAngleTolerance;
}

} // namespace

int PathGenerator::parseSelected_3DChamfer(ContourParam& param, bool endFromBounds,
                                           bool startFromBounds)
{
    if (scene == nullptr || param.contourType == 5)
        return 0;
    Scene& sc = *scene;
    const bool rest = param.contourType == 3 || param.contourType == 4;
    if (!rest && param.contourType != 6 && !everyChamferOutlineClosed(selectedMeshes))
        return -2;
    if (rest) {
        workMeshes = selectedMeshes;
        if (!everyChamferOutlineClosed(workMeshes))
            return -2;
    }
    auto groups = groupMeshesForOffset(rest ? workMeshes : selectedMeshes, true);
    if (groups.empty())
        return -1;
    GroupOrdering::sortGroups(sc, groups, param);

    auto depthsOf = [&](const std::vector<Mesh*>& group, ContourParam& record) {
        for (Mesh* mesh : group)
            chamferDepthRule(chamferMeshHeights(sc, mesh), record, endFromBounds, startFromBounds,
                             false);
    };
    int total = 0;
    for (const auto& group : groups) {
        depthsOf(group, param);
        total += chamferLayerCount(param);
    }

    if (!rest) {
        announceChamferStage(QStringLiteral("1/1"), total, progressStep, true);
        for (const auto& group : groups) {
            depthsOf(group, param);
            if (param.startDepth < param.endDepth)
                parseClipper_YK(group, param, 0.0f, false);
        }
        return 0;
    }

    // Rest rounds: the record's tool first, then each further tool on the
    // regions the tool before it left.
    const size_t further = contourParams.size();
    announceChamferStage(QStringLiteral("1/%1").arg(further + 1), total, progressStep, true);
    const float firstNext = further == 0 ? 0.0f : CalcToolOffset(contourParams.front());
    auto depthsOfAll = [&](const std::vector<Mesh*>& group) {
        depthsOf(group, param);
        for (ContourParam& tool : contourParams)
            depthsOf(group, tool);
    };
    for (const auto& group : groups) {
        depthsOfAll(group);
        if (param.startDepth < param.endDepth)
            parseClipper_YK(group, param, firstNext, false);
    }
    for (size_t k = 0; k < further; ++k) {
        ++iteration;
        workMeshes.clear();
        genFirstClinestotempMeshes();
        workMeshes = tempMeshes;
        if (pathHelper) {
            pathHelper->firstClines.clear();
            pathHelper->preOffsetEnabled = false;
        }
        auto restGroups = groupMeshesForOffset(workMeshes, true);
        if (restGroups.empty()) {
            freeRestMeshes();
            return -5;
        }
        GroupOrdering::sortRestGroups(sc, restGroups, param);
        int restTotal = 0;
        for (const auto& group : restGroups) {
            depthsOf(group, param);
            restTotal += chamferLayerCount(param);
        }
        announceChamferStage(QStringLiteral("%1/%2").arg(k + 2).arg(further + 1), restTotal,
                             progressStep, false);
        const float next = k + 1 < further ? CalcToolOffset(contourParams[k + 1]) : 0.0f;
        for (const auto& group : restGroups) {
            depthsOfAll(group);
            const ContourParam& tool = contourParams[k];
            if (tool.startDepth < tool.endDepth)
                parseClipper_YK(group, tool, next, false);
        }
        freeRestMeshes();
    }
    return 0;
}

int PathGenerator::parseSelected_3DChamfer(std::vector<glm::AABB> modelBoxes,
                                           std::vector<Mesh*> downLines, ContourParam& param,
                                           bool endFromBounds, bool startFromBounds)
{
    if (scene == nullptr || (param.contourType != 0 && param.contourType != 1))
        return 0;
    auto groups = groupMeshesForOffset(param.alreadyChamfer ? downLines : selectedMeshes, true);
    if (groups.empty())
        return -1;
    if (param.pathOrder == 0)
        GroupOrdering::sortGroups(*scene, groups, param);
    // The line below each picked face comes with that face's box: its
    // heights are the chamfer's (the flat line has none of its own).
    const bool paired = param.alreadyChamfer && modelBoxes.size() == downLines.size();
    const auto boxOf = [&](Mesh* line) -> std::optional<glm::AABB> {
        const auto at = std::find(downLines.begin(), downLines.end(), line);
        if (!paired || at == downLines.end())
            return std::nullopt;
        return modelBoxes[static_cast<size_t>(at - downLines.begin())];
    };
    // Only a cone of the face's own angle cuts the face: a narrower one
    // leaves its foot below the face, a wider one cuts past its top.
    chamferFaceAngle = 0.0;
    if (paired)
        for (size_t i = 0; i < downLines.size(); ++i) {
            const auto width = chamferFaceWidths.find(downLines[i]);
            const ChamferHeights z = chamferBoxHeights(*scene, modelBoxes[i]);
            const std::optional<double> face = chamferFaceIncludedAngle(
                width == chamferFaceWidths.end() ? 0.0 : width->second, z.high - z.low);
            if (face && !chamferAnglesMatch(*face, param.chamferConeSlope)) {
                chamferFaceAngle = *face;
                return kChamferAngleMismatch;
            }
        }
    for (const auto& group : groups) {
        std::vector<glm::AABB> groupBoxes;
        for (Mesh* mesh : group) {
            const std::optional<glm::AABB> box = boxOf(mesh);
            if (box)
                groupBoxes.push_back(*box);
            chamferDepthRule(box ? chamferBoxHeights(*scene, *box)
                                 : chamferMeshHeights(*scene, mesh),
                             param, endFromBounds, startFromBounds, true);
        }
        // The depths only decide whether the group is cut; its layers come
        // from the model box.
        if (param.startDepth < param.endDepth)
            parseClipperChamfer(groupBoxes.size() == group.size() ? groupBoxes : modelBoxes, group,
                                param, 0.0f);
    }
    return 0;
}

void PathGenerator::parseClipperChamfer(std::vector<glm::AABB> modelBoxes, std::vector<Mesh*> lines,
                                        const ContourParam& param, float secondRatio)
{
    if (lines.empty())
        return;
    polygons.clear();
    const glm::mat4 toWork = toActiveCoordinate();
    std::vector<WorkRectangle> boxes;
    boxes.reserve(modelBoxes.size());
    for (const glm::AABB& box : modelBoxes)
        boxes.push_back(workRectangle(toWork, box));

    struct Edge
    {
        PointList2f points;
        ChamferSide side;
        ChamferFace face;
    };
    std::vector<Edge> edges;
    std::optional<WorkRectangle> lastBox;
    for (size_t i = 0; i < lines.size(); ++i) {
        const glm::polygon outline = getLineClipper(lines[i], true);
        PointList2f points;
        points.reserve(outline.points.size());
        for (const glm::dvec2& p : outline.points)
            points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
        const std::optional<WorkRectangle> box = boxOfLine(boxes, lines.size(), i, points);
        if (!box)
            continue;
        lastBox = box;
        const auto width = chamferFaceWidths.find(lines[i]);
        const ChamferFace face{box->bottom, box->top,
                               width == chamferFaceWidths.end() ? 0.0 : width->second};
        const ChamferSide side = chamferSide(points, *box, face.width);
        edges.push_back({std::move(points), side, face});
    }
    if (edges.empty() || !lastBox)
        return;

    // The cone at the tip offset below the edge is the side offset; its tip
    // is that less the cone's growth over the tip offset.
    const double slope = param.chamferConeSlope;
    const double tipRadius =
        std::max(0.0, param.positionOffset - param.chamferTipOffset * std::max(slope, 0.0));
    const float fallback = param.positionOffset;
    const auto layerLines = [&](double tip) {
        std::vector<glm::polygon> layer;
        for (const Edge& edge : edges) {
            const float d =
                static_cast<float>(chamferAxisOutside(edge.face, tip, tipRadius, slope, fallback));
            glm::polygon line;
            for (const glm::vec2& p :
                 chamferLine(edge.points, edge.side, d, param.chamferClearance))
                line.addPoint(p.x, p.y);
            layer.push_back(std::move(line));
        }
        return layer;
    };
    // The lines the deepest layer runs.
    const double top = lastBox->top;
    const double bottom = static_cast<double>(lastBox->bottom) - param.chamferTipOffset;
    polygons = layerLines(bottom);

    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    clear();
    if (param.stepDown == 0.0f)
        return;
    // A flat face is no chamfer: no layers.
    const double height = lastBox->top > lastBox->bottom ? std::abs(bottom - top) : 0.0;
    const int layers = static_cast<int>(std::ceil(height / std::abs(param.stepDown)));
    const bool climb = param.workDirection != 0;
    for (int k = 1; k <= layers; ++k) {
        const double tip = top - k * (height / layers);
        PathContant::working_height = tip;
        std::vector<glm::polygon> layer = layerLines(tip);
        pathHelper->genChamferPathVertex(layer, Contour, climb, KeepOrder, param.parallelAngle, 0.0,
                                         0.0, -param.positionOffset, secondRatio);
        ++progressStep;
        Sigs::get()->sigProgress(progressStep);
    }
    genFirstClinestoMeshes();
    genGCodeGeometryToScene(param);
}
