// The stages: outlines read into regions, then layered passes through the
// offset engine: carving given polygons, V-carving mesh outlines with the
// bit's reach as the per-layer inset, and clearing inside the carved walls.
#include "toolpath/special/vcarvegen/VcarveGenerator.h"

#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/MeshOutlines.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/special/vcarvegen/VcarveRules.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <glm/matrix.hpp>

#include <cmath>

// The inverse of the active coordinate matrix turns world positions into the work coordinates in
// which the layers are built. Without a scene the result is an empty polygon, which the mesh
// stages still store as that mesh's entry in `regions`.
glm::polygon VcarveGenerator::GetPolygonFromMesh(Mesh* mesh, bool transform)
{
    if (scene == nullptr)
        return glm::polygon();
    const glm::mat4 toWork = glm::inverse(OffsetEngine::activeCoordinateMatrix(*scene));
    return OffsetEngine::lastLineOutline(mesh, toWork, transform, bounds);
}

// Earlier output is removed before the first check, so an empty list or a zero step-down still
// clears the previous result and then generates nothing.
void VcarveGenerator::ParseClipper_Polygon(std::vector<glm::polygon> polygons, const VcarveParam& v,
                                           float secondRadius)
{
    removeEarlierOutput();
    paramList.clear();
    regions = std::move(polygons);
    if (regions.empty())
        return;
    PathHelper& helper = preparePathHelper();
    if (v.stepDown == 0.0f)
        return;
    hasLayerHeight = false;
    const float d = v.endDepth - v.startDepth;
    // Rounding up and dividing the range evenly keeps each layer no deeper than stepDown: a range
    // of 5 with a step of 2 gives 3 layers of about 1.67. A zero range gives n = 0, and the next
    // line then avoids dividing by it.
    const int n = static_cast<int>(std::ceil(std::fabs(d / v.stepDown)));
    const float delta = n > 0 ? std::fabs(d) / static_cast<float>(n) : 0.0f;

    int kind = 0;
    double offset = 0.0;
    if (v.machiningType == 0 || v.machiningType == 1) {
        // The reach is taken at the full depth, so all layers share one offset. Positive offsets
        // lie outside the outline, negative ones inside: with a positionOffset of 0.5 and a reach
        // of 2 that is +2.5 or -2.5.
        const float r = VcarveRules::reach(v, std::fabs(d));
        kind = 3;
        offset = v.machiningType == 1 ? v.positionOffset + r : -v.positionOffset - r;
    } else if (v.machiningType == 6) {
        kind = 3;
    }
    const bool keep = v.direction != 0;
    auto layer = [&](bool first, float layerDepth) {
        helper.genOffsetPathVertex(regions, kind, v.rampEnable ? 1 : 0, first, v.parallelAngle,
                                   v.stepOver, offset, 0.0, secondRadius, v.rampValues[0],
                                   v.rampValues[1], v.rampValues[2], v.rampValues[3], layerDepth,
                                   keep, KeepOrder);
    };
    for (int k = 1; k <= n; ++k) {
        // The height must be set before the layer is built, because the builder reads it from the
        // process-wide working height and not from an argument.
        setLayerHeight(static_cast<double>(-v.startDepth - static_cast<float>(k) * delta));
        layer(k == 1, delta);
    }
    // This pass depends on the flag alone and does not ask finalLayerDue, so it also runs when the
    // last regular layer already ended at endDepth.
    if (v.enableLastLayer) {
        setLayerHeight(static_cast<double>(-v.endDepth));
        layer(false, v.finishStepDown);
        ++progress;
        Sigs::get()->sigProgress(progress);
    }
    // The scene output reads the helper's vertices, which the next stage's preparePathHelper
    // empties, so a stage has to file its result before it returns.
    GenFirstClinestoMeshes();
    GenGCodeGeometryToScene(v);
}

// Carves the outlines in layers whose inset grows by b1 each time. The returned b1 is what
// ParseClipper_MeshC needs as `vInset` to find the walls again, so this stage has to run before
// the clearing stages.
double VcarveGenerator::ParseClipper_MeshV(std::vector<Mesh*> meshes, const VcarveParam& v,
                                           float secondRadius)
{
    if (meshes.empty())
        return 0.0;
    regions.clear();
    for (Mesh* mesh : meshes)
        regions.push_back(GetPolygonFromMesh(mesh, true));
    if (regions.empty())
        return 0.0;
    PathHelper& helper = preparePathHelper();
    if (v.stepDown == 0.0f)
        return 0.0;
    hasLayerHeight = false;

    const float d = v.endDepth - v.startDepth;
    // Rounding down counts whole steps only and leaves the remainder to the final layer below: a
    // range of 5 with a step of 2 gives 2 layers here. A range shorter than one step gives none,
    // and the final layer does all the work.
    int layers = static_cast<int>(std::floor(std::fabs(d / v.stepDown)));
    float e = std::fabs(v.stepDown);
    if (v.enableLastLayer) {
        e = d;
        if (v.finishStepDown >= d)
            layers = 1;
    }
    float b1 = 0.0f;
    float step = 0.0f;
    PathOrders order = KeepOrder;
    // With onLine set, b1 and step stay 0 and the order stays KeepOrder, so the regular layers
    // follow the outline itself.
    if (v.onLine == 0) {
        if (v.toolType == 2) {
            // One layer's inset is the cone's half width at that layer's height, at most the tool
            // radius. With a half angle of 45 degrees, a height of 2, a radius of 3 and no
            // positionOffset, b1 is -2.
            const float t = VcarveRules::tanDegrees(v.halfAngle);
            const float cone = t * std::fabs(e);
            b1 = -v.positionOffset - (v.toolRadius <= cone ? v.toolRadius : cone);
        }
        step = static_cast<float>(v.stepOver);
        order = VcarveRules::pathOrderOf(v.pathOrder);
    }
    const bool keep = v.direction != 0;
    // The outlines are copied because `regions` itself is handed to the builder at every layer;
    // the copy goes back into the member at the end.
    const std::vector<glm::polygon> outlines = regions;
    for (int k = 1; k <= layers; ++k) {
        setLayerHeight(static_cast<double>(-v.startDepth - static_cast<float>(k) * e));
        // This equals k times b1: with b1 = -2 the layers are inset by -2, -4, -6, further in the
        // deeper they lie.
        const float inset = static_cast<float>(k - 1) * b1 + b1;
        helper.genVcarvePathVertex(regions, v.singleRing, v.rampEnable, step, inset, secondRadius,
                                   v.rampValues, k == 1, e, keep, order);
    }
    const double endHeight = static_cast<double>(-v.endDepth);
    if (finalLayerDue(endHeight)) {
        setLayerHeight(endHeight);
        // The regular layers' insets plus one finishing step's own. With 2 layers, b1 = -2, 45
        // degrees, finishStepDown 1 and no positionOffset this is -4 - 1 = -5.
        const float finalInset = static_cast<float>(layers) * b1 +
                                 (-v.positionOffset - VcarveRules::tanDegrees(v.halfAngle) *
                                                          std::fabs(v.finishStepDown));
        helper.genVcarvePathVertex(regions, v.singleRing, v.rampEnable, step, finalInset,
                                   secondRadius, v.rampValues, false, v.finishStepDown, keep,
                                   order);
    }
    GenFirstClinestoMeshes();
    GenGCodeGeometryToScene(v);
    regions = outlines;
    return static_cast<double>(b1);
}

// Clears the floor layer by layer, each time shrinking the outlines by the inset the V stage had
// reached at that depth. `vInset` and `vStep` must therefore come from the same V run as the
// walls.
void VcarveGenerator::ParseClipper_MeshC(double vInset, double vFinalInset, double vStep,
                                         std::vector<Mesh*> meshes, const ClearParamF& c,
                                         float secondRadius)
{
    if (meshes.empty())
        return;
    regions.clear();
    for (Mesh* mesh : meshes)
        regions.push_back(GetPolygonFromMesh(mesh, true));
    if (regions.empty())
        return;
    PathHelper& helper = preparePathHelper();
    // A zero step-down has to stop here, since layerStep divides the depth further down.
    if (c.stepDown == 0.0f)
        return;
    hasLayerHeight = false;

    const float depth = std::fabs(c.endDepth - c.startDepth);
    const bool keep = c.direction != 0;
    int strategy = 0;
    float base = 0.0f;
    float spacing = 0.0f;
    PathOrders order = KeepOrder;
    if (c.clearStrategy == 0 || c.clearStrategy == 1) {
        // The builder numbers the strategies the other way round: offset rings (0) are its type 2,
        // parallel lines (1) its type 1. Any other value keeps type 0 with no offset and no
        // spacing.
        strategy = c.clearStrategy == 0 ? 2 : 1;
        base = -c.positionOffset - VcarveRules::reach(c, depth);
        spacing = static_cast<float>(c.stepOver);
        order = VcarveRules::pathOrderOf(c.pathOrder);
    }
    const float layerStep = std::fabs(c.stepDown);
    const std::vector<glm::polygon> outlines = regions;
    const int layers = static_cast<int>(std::floor(depth / layerStep));

    auto clearAt = [&](double regionInset, bool firstLayer, float layerDepth) {
        // Each layer starts from the untouched outlines. Starting from `regions`, which this
        // assignment overwrites, would add every layer's inset to the one before.
        regions = PathHelper::genClearRegionPolygons(outlines, keep, order, spacing, regionInset,
                                                     secondRadius);
        helper.genClearPathVertex(regions, strategy, c.rampEnable, firstLayer, c.parallelAngle,
                                  spacing, base, secondRadius, c.rampValues, layerDepth, keep,
                                  order);
    };
    for (int k = 1; k <= layers; ++k) {
        const double reached = static_cast<double>(layerStep * static_cast<float>(k));
        // With a V step of 2 and vInset = -2, a clearing depth of 3 falls in the second V layer,
        // so j = 1 and the inset is -4. A depth of exactly 4 gives the same.
        const int j = VcarveRules::vLayerIndex(reached, vStep);
        setLayerHeight(static_cast<double>(-c.startDepth - static_cast<float>(k) * layerStep));
        // The cutter stays inside the V walls carved down to this depth.
        clearAt(static_cast<double>(j + 1) * vInset, true, layerStep);
    }
    const double endHeight = static_cast<double>(-c.endDepth);
    if (finalLayerDue(endHeight)) {
        const double reached = static_cast<double>(layerStep * static_cast<float>(layers));
        // Here the quotient counts as exact when the clearing layers times
        // the V step make the depth reached.
        const double whole = vStep > 0.0 ? std::trunc(reached / vStep) : 0.0;
        // With equal steps of 2 and 2 layers, the depth reached is 4, j is 1, and two V insets are
        // added to the final one. With no regular layer j is -1, which leaves the final inset
        // alone.
        const int j =
            vStep > 0.0 ? static_cast<int>(layers * vStep == reached ? whole - 1.0 : whole) : 0;
        setLayerHeight(endHeight);
        clearAt(static_cast<double>(j + 1) * vInset + vFinalInset, false, c.finishStepDown);
    }
    GenFirstClinestoMeshes();
    GenGCodeGeometryToScene(c);
    // `regions` last held a shrunken clearing region, so the full outlines are put back for
    // whoever reads the member next.
    regions = outlines;
}
