// The rotary relief generator's stages: the engine's settings from the
// first record, then per tool the model triangles, the cutter footprint,
// the cylinder map (the first for a finishing stage, the second otherwise)
// with its passes, and the preview. Progress: the first tool takes the
// values 1 to 6, every further tool five more, so the announced total is
// 6 + 5 per further tool and the bar ends full.
#include "model/ToolType.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"

#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/rotary/FacetBulge.h"

#include "scene/Mesh.h"
#include "scene/Sigs.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace {

// The radius a stepover percentage is taken of: the tip of a V-bit, the
// corner of a tapered ball, the cutter's radius otherwise.
double stepOverRadius(const ContourParam& r)
{
    if (isToolType(r.toolType, ToolType::Engraving))
        return r.tipRadius;
    if (isToolType(r.toolType, ToolType::TaperedBallNose))
        return r.cornerRadius;
    return r.toolRadius;
}

float rotaryStepOver(const ContourParam& r)
{
    return float(2.0 * stepOverRadius(r) * r.stepOver / 100.0);
}

// The footprint of a stage's cutter, widened by twice the first record's
// side allowance and raised by the stage's own machining allowance.
void rotaryFootprint(fbvh::FBVH& e, const ContourParam& r, float sideAllowance)
{
    const double widen = 2.0 * double(sideAllowance);
    const double cutter = 2.0 * double(r.toolRadius) + widen;
    switch (toolTypeOf(r.toolType)) {
    case ToolType::BallNose:
        e.genKnifeHeightMap(2, float(cutter), float(cutter), r.toolHalfAngle, r.axialAllowance,
                            r.tipRadius, 10.0f);
        break;
    case ToolType::FlatEnd:
        e.genKnifeHeightMap(0, float(cutter), float(cutter), r.toolAngle, r.axialAllowance, 0.0f,
                            10.0f);
        break;
    case ToolType::Engraving:
        e.genKnifeHeightMap(1, float(cutter), float(cutter), r.toolHalfAngle, r.axialAllowance,
                            r.tipRadius, 10.0f);
        break;
    case ToolType::TaperedBallNose:
        e.genKnifeHeightMap(3, float(cutter), float(cutter), r.toolHalfAngle, r.axialAllowance,
                            r.cornerRadius, r.fluteLength);
        break;
    default: {
        const auto tip = float(2.0 * double(r.tipRadius) + widen);
        e.genKnifeHeightMap(0, tip, tip, r.toolAngle, r.axialAllowance, r.tipRadius, 10.0f);
        break;
    }
    }
}

// The models a stage machines: those in the selection or under a node of
// it, every model of the scene where the selection holds none (nothing
// chosen, or only the line that bounds the passes along the axis).
std::vector<Mesh*> machinedModels(const std::vector<Mesh*>& selected,
                                  const std::vector<Mesh*>& models)
{
    std::vector<Mesh*> chosen;
    for (Mesh* node : selected)
        if (node != nullptr)
            node->traverse([&](Mesh* mesh) {
                if (std::find(models.begin(), models.end(), mesh) != models.end() &&
                    std::find(chosen.begin(), chosen.end(), mesh) == chosen.end())
                    chosen.push_back(mesh);
            });
    return chosen.empty() ? models : chosen;
}

} // namespace

void Rotation4dGenerator::configureEngine(const ContourParam& param)
{
    fbvh::FBVH& e = engine();
    e.scene = scene;
    e.safeHeight = param.startZ;
    e.stepDown = param.stepDown;
    e.stepOver = rotaryStepOver(param);
    e.boundOffset = param.relief_bound_offset;
    e.useRamping = param.useRamping;
    e.rampingDistance = param.rampingDistance;
    e.rampingAngle = param.rampAngle;
    e.rampingAngle2 = param.rampAngle2;
    e.rampingZ = param.rampingZ;
    e.haveTailTop = param.haveTailTop;
    // Without further tools the tip's diameter; otherwise the last
    // finishing further tool's, never below the first cutter's.
    if (contourParamList.empty()) {
        e.toolDiameter = 2.0f * param.tipRadius;
    } else {
        e.toolDiameter = 2.0f * param.toolRadius;
        for (const ContourParam& r : contourParamList)
            if (r.finishing)
                e.toolDiameter = 2.0f * std::max(r.toolRadius, param.toolRadius);
    }
    e.limitDepth = param.enableLastLayer;
    if (param.enableLastLayer)
        e.depthLimit = param.finishStepDown;
    e.boundType = param.boundType;
}

int Rotation4dGenerator::parseSelectedForNew4d(const ContourParam& param)
{
    if (scene == nullptr)
        return 0;
    configureEngine(param);
    return 0;
}

int Rotation4dGenerator::parseSelected(const ContourParam& param)
{
    if (scene == nullptr)
        return 0;
    configureEngine(param);
    fbvh::FBVH& e = engine();
    const float sideAllowance = param.sideAllowance;
    Sigs* sigs = Sigs::get();
    sigs->sigProgressStage(QStringLiteral("1/1"), 6 + 5 * int(contourParamList.size()));
    e.angleBase = 0;
    e.cellSize = 0.05f;
    e.heightCapMargin = param.finishStepDown;
    e.capHeights = param.enableLastLayer;
    e.checkStockBox = param.isSquareStockShape;
    const std::vector<Mesh*> lines = getVectorMeshesFromScene(selectedMeshes);
    e.limitXByMesh = true;
    e.limitXMesh = lines.empty() ? nullptr : lines.front();
    progress = 1;

    sigs->sigProgress(progress);
    sigs->sigProgressVisible(true);
    runStage(param, sideAllowance, contourParamList.empty());
    for (const ContourParam& r : contourParamList) {
        e.angleBase = 0;
        e.stepOver = rotaryStepOver(r);
        e.stepDown = r.stepDown;
        ++operationIndex;
        sigs->sigProgress(progress);
        sigs->sigProgressVisible(true);
        runStage(r, sideAllowance, false);
    }
    return 0;
}

void Rotation4dGenerator::runStage(const ContourParam& record, float sideAllowance,
                                   bool useFinishing)
{
    fbvh::FBVH& e = engine();
    const std::vector<Mesh*> models = getAll3DMeshesFromScene();
    e.setTrianglesFromMeshes(scene, models, false);
    advance();
    // The passes follow the triangles; a curved face of the part stands
    // outside them by up to its facets' bulge, and the cutter keeps off
    // the part itself by the stage's allowance. The bulge is that of the
    // meshes the stage machines: the cones a guided relief holds its part
    // by are stock, and their facets would lift every pass over a part of
    // flat faces off it.
    ContourParam lifted = record;
    lifted.axialAllowance +=
        static_cast<float>(rotary::facetBulge(machinedModels(selectedMeshes, models)));
    rotaryFootprint(e, lifted, sideAllowance);
    advance();
    const int alongAxis = record.reliefDirection == 0 ? 1 : 0;
    if (record.finishing) {
        e.generateCylinerMap(selectedMeshes, getAll3DMeshesFromScene(), alongAxis, false);
        advance();
        parses(selectedMeshes, record, false, false);
    } else {
        e.generateCylinerMap2(selectedMeshes, getAll3DMeshesFromScene(), alongAxis, false);
        advance();
        parses2(selectedMeshes, record, useFinishing, false);
    }
}

void Rotation4dGenerator::parses(std::vector<Mesh*>, const ContourParam& record, bool, bool)
{
    advance();
    genGCodeGeometryToScene(record);
    advance();
}

void Rotation4dGenerator::parses2(std::vector<Mesh*>, const ContourParam& record, bool useFinishing,
                                  bool last)
{
    fbvh::FBVH& e = engine();
    const int alongAxis = record.reliefDirection == 0 ? 1 : 0;
    e.genCylinderToScene2(selectedMeshes, e.getRemainBox(), alongAxis,
                          useFinishing ? record.finishing : false, alongAxis, last);
    advance();
    genGCodeGeometryToScene2(record);
    advance();
}

void Rotation4dGenerator::parse(Mesh*, const ContourParam& record, bool useFinishing)
{
    fbvh::FBVH& e = engine();
    e.genToScene(e.getRemainBox(), record.reliefDirection, useFinishing ? record.finishing : false,
                 0);
    advance();
    genGCodeGeometryToScene(record);
    advance();
}
