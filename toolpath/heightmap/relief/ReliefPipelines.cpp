// The relief generator's selection pipelines: the region of each selected
// model, of the stock or of each selected vector; per region the boundary
// passes of every tool stage, the engine's settings and footprint for the
// stage, the engine's passes and one preview. Rest machining first learns
// the remaining stock by simulation.
#include "toolpath/heightmap/ReliefGenerator.h"

#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/relief/ReliefFootprints.h"
#include "toolpath/heightmap/relief/ResidualStock.h"

#include "geometry/Aabb.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "toolpath/engine/PathGenerator.h"

#include <QString>

#include <cmath>

namespace {

// Gives "2/5" for the second of five. The cast pins QString::number to its 64-bit overload,
// whatever type std::size_t is on the platform.
QString reliefStageText(int k, std::size_t n)
{
    return QString::number(k) + QStringLiteral("/") + QString::number(qulonglong(n));
}

// Only announces the stage's text and maximum. Callers set progress and send sigProgress
// themselves right after it, so a new caller has to do the same.
void openStage(const QString& text, int maximum)
{
    Sigs::get()->sigProgressStage(text, maximum);
}

// Releases the engine's device resources and takes the residual stock out
// of the scene on every way out of a pipeline.
struct PipelineCloser
{
    // The closer owns neither the engine nor the scene; both have to outlive it.
    fbvh::FBVH& engine;
    Scene* scene;
    // Stays null until runSelection stores the simulated mesh here, which is how the destructor
    // learns what to take out.
    Mesh* residual = nullptr;
    // The engine lets go first, then the mesh handed to it as residual stock is taken out of the
    // scene. Keep that order.
    ~PipelineCloser()
    {
        engine.ReleaseGPU();
        ResidualStock::remove(scene, residual);
    }
};

} // namespace

int ReliefGenerator::parseSelectedNewNew(const ContourParam& param)
{
    return runSelection(param, Pipeline::Other);
}

int ReliefGenerator::parseSelectedNew(const ContourParam& param)
{
    return runSelection(param, Pipeline::Offset);
}

int ReliefGenerator::parseSelectedNewNewResidualMaterials(const ContourParam& param)
{
    return runSelection(param, Pipeline::Residual);
}

// --- pass wrappers ------------------------------------------------------------

void ReliefGenerator::parseNew(Mesh*, const ContourParam& p, bool)
{
    // Expects reliefPasses to hold the current region's and stage's passes already, because the
    // engine reads that member and not an argument. The mesh parameter is unnamed and so has no
    // influence; the geometry was given to the engine in runSelection.
    fbvh::FBVH& e = engine();
    e.compareTolerance = 0.02f;
    e.genToScene(reliefPasses, p.finishing, false, 0);
    advance(progressStep);
    genGCodeGeometryToScene(p);
    advance(progressStep);
}

// The form regionBranch uses on the vertex road. It makes the same engine call as the single-mesh
// form and differs in calling advance() without progressStep, since the region stages count steps
// instead of filling a scale of 100.
void ReliefGenerator::parsesNew(std::vector<Mesh*>, const ContourParam& p, bool)
{
    fbvh::FBVH& e = engine();
    e.compareTolerance = 0.02f;
    e.genToScene(reliefPasses, p.finishing, false, 0);
    advance();
    genGCodeGeometryToScene(p);
    advance();
}

// Takes the boundary and lines of the stage from the caller, who has to rebuild them before each
// call. pairedLines tells the engine whether the lines come in point pairs.
void ReliefGenerator::parseNew(Mesh*, const ContourParam& p, glm::polygon& boundary,
                               std::vector<std::vector<glm::dvec2>>& lines, bool, bool pairedLines)
{
    fbvh::FBVH& e = engine();
    e.compareTolerance = 0.02f;
    e.genToSceneNew(reliefPasses, boundary, lines, p.finishing, false, 0, pairedLines);
    advance();
    genGCodeGeometryToScene(p);
    advance();
}

// Always passes true for paired lines, unlike the single-mesh form, which leaves that to its
// caller.
void ReliefGenerator::parsesNew(std::vector<Mesh*>, const ContourParam& p, glm::polygon& boundary,
                                std::vector<std::vector<glm::dvec2>>& lines, bool)
{
    fbvh::FBVH& e = engine();
    e.compareTolerance = 0.02f;
    e.genToSceneNew(reliefPasses, boundary, lines, p.finishing, false, 0, true);
    advance();
    genGCodeGeometryToScene(p);
    advance();
}

// Differs from the plain line form in the engine entry, which also receives the stage's whole
// parameter set. The residual meshes must have been set on the engine before, as runSelection
// does.
void ReliefGenerator::parseNewResidualMaterials(Mesh*, const ContourParam& p,
                                                glm::polygon& boundary,
                                                std::vector<std::vector<glm::dvec2>>& lines, bool,
                                                bool pairedLines)
{
    fbvh::FBVH& e = engine();
    e.compareTolerance = 0.02f;
    e.genToSceneNewResidualMaterials(p, reliefPasses, boundary, lines, p.finishing, false, 0,
                                     pairedLines);
    advance();
    genGCodeGeometryToScene(p);
    advance();
}

// --- the pipelines ------------------------------------------------------------

int ReliefGenerator::runSelection(const ContourParam& p, Pipeline pipeline)
{
    // Leaves before the engine is touched, so nothing has to be released on this way out.
    if (scene == nullptr)
        return 0;
    // Collected before the simulation runs, so the simulated stock does not count among the
    // scene's models.
    const std::vector<Mesh*> all = getAll3DMeshesFromScene();
    fbvh::FBVH& e = engine();
    ReliefFootprints::applyRunSettings(e, p, contourParamList);
    // Set after applyRunSettings, so this cell size stands whatever the run settings put there.
    e.cellSize = 0.1f;

    // Declared ahead of the first return that follows the engine setup. The return for empty
    // prePaths below therefore still releases the engine.
    PipelineCloser closer{e, scene};
    if (pipeline == Pipeline::Residual) {
        if (p.prePaths.isEmpty())
            return 0;
        // Stored in the closer at once, so that a return or an exception further down still takes
        // the mesh out of the scene.
        closer.residual = ResidualStock::simulate(scene, p.prePaths, residualWaitLimit);
        std::vector<Mesh*> residual{closer.residual};
        e.setAllMeshs(scene, all);
        e.initAllMeshs();
        e.setResidualMaterialsMeshs(scene, residual);
    } else {
        e.setMesh3DPocket(scene, all);
    }

    const std::vector<Mesh*> sel = getUpdatedSceneSelectedMeshes();
    progress = 1;
    // 0 takes the outlines of each selected model, 1 the stock and 2 each selected vector. Other
    // values generate nothing. The result is 0 on all these ways, so it does not tell a caller
    // whether passes were made.
    if (p.boundType == 0)
        return modelBranch(p, pipeline, sel);
    if (p.boundType == 1) {
        // The maximum counts the start value 1, one advance for the box, four for the main stage
        // and three for each further stage. With two further stages that is 1 + 1 + 4 + 6 = 12.
        // Adding or removing an advance() in regionBranch means changing this sum and its twin in
        // the vector loop.
        openStage(QStringLiteral("1/1"), 3 * int(contourParamList.size()) + 6);
        progress = 1;
        Sigs::get()->sigProgress(progress);
        Sigs::get()->sigProgressVisible(true);
        const glm::polygon region = getGridMeshPolygon();
        // Has to come before regionBranch, which reads modelMinZ and modelMaxZ but does not set
        // them.
        getSelected3DMeshesBox(sel);
        advance();
        return regionBranch(p, pipeline, sel, region);
    }
    if (p.boundType == 2) {
        // Both lists are members and keep the last run's meshes until cleared. Selected meshes of
        // other kinds land in neither list.
        solidMeshes.clear();
        vectorMeshes.clear();
        for (Mesh* mesh : sel) {
            if (mesh == nullptr)
                continue;
            if (mesh->kind == MeshType::Model || mesh->kind == MeshType::StepModel)
                solidMeshes.push_back(mesh);
            else if (mesh->kind == MeshType::Vector2D)
                vectorMeshes.push_back(mesh);
        }
        // The loop walks a copy, so a method called inside it may change the member without
        // breaking the iteration.
        const std::vector<Mesh*> vectors = vectorMeshes;
        for (Mesh* vector : vectors) {
            // The first number stays 1 for every vector.
            const QString text = reliefStageText(1, vectors.size());
            // A vector the engine can't take as boundary is skipped before its stage is announced;
            // the others still run.
            if (!e.setBoundaryFromMesh(scene, vector))
                continue;
            openStage(text, 3 * int(contourParamList.size()) + 6);
            progress = 1;
            Sigs::get()->sigProgress(progress);
            Sigs::get()->sigProgressVisible(true);
            const glm::polygon region = getVectorMeshPolygon(vector, true);
            getSelected3DMeshesBox(solidMeshes);
            advance();
            regionBranch(p, pipeline, sel, region);
        }
    }
    return 0;
}

namespace {

// How a pipeline builds boundary passes and runs its stages.
struct Road
{
    bool pathVertex;      // parseClipperRelief3D and the engine's older entry
    bool offset;          // the "Offset" strategy
    bool residual;        // rest machining
    bool pairedMainLines; // the main stage's lines come in point pairs
};

} // namespace

int ReliefGenerator::modelBranch(const ContourParam& p, Pipeline pipeline,
                                 const std::vector<Mesh*>& sel)
{
    fbvh::FBVH& e = engine();
    // The road is fixed by the main stage's parameters and holds for the further stages too,
    // whatever their own finishing value. A residual run with p.finishing set takes the vertex
    // road, so it goes through parseNew and not through the residual entry.
    const Road road{pipeline == Pipeline::Offset || p.finishing, pipeline == Pipeline::Offset,
                    pipeline == Pipeline::Residual, p.contourType != 4};
    // Twice the allowance, because it is added to a diameter: radius 3 and allowance 0.5 give a
    // footprint of 6 + 1 = 7. The further stages add this same value from p, yet use their own
    // axial allowance.
    const float s = 2.0f * p.sideAllowance;
    const int further = int(contourParamList.size());
    int k = 1;
    for (Mesh* mesh : sel) {
        openStage(reliefStageText(k, sel.size()), 100);
        progress = 10;
        Sigs::get()->sigProgress(progress);
        Sigs::get()->sigProgressVisible(true);
        glm::AABB box;
        // The gaps the contour round the part runs across are carved too.
        const std::vector<glm::polygon> polygons =
            closedOverNarrowGaps(getSelectedMeshesPolygonNew({mesh}, box));
        if (polygons.empty())
            continue;
        // Counted up only once a model has yielded an outline, so a model without one passes its
        // number on to the next.
        ++k;
        // Both heights belong to this model and must be set before its stages: passFloor reads the
        // lower one, and the further stages start at the upper one.
        modelMinZ = modelFloor(mesh, box.min.z);
        modelMaxZ = box.max.z;
        advance(25);
        PathGenerator builder(scene);
        // The bar stands at 10 + 25 = 35, which leaves 65 of 100 to share out. A polygon takes
        // four steps for the main stage and three for each further one. With one further stage and
        // two polygons, 65 / 7 / 2 is about 4.6, rounded up to 5.
        progressStep = int(std::ceil(65.0 / double(3 * further + 4) / double(polygons.size())));
        if (progressStep == 0)
            progressStep = 1;

        glm::polygon boundary;
        std::vector<std::vector<glm::dvec2>> lines;
        for (const glm::polygon& region : polygons) {
            // The vertex road fills the member reliefPasses; the other road fills lines and
            // boundary. These are overwritten for each region and stage, so the engine has to run
            // before the next build.
            if (road.pathVertex)
                reliefPasses = builder.parseClipperRelief3D(region, p);
            else
                lines = builder.parseClipperRelief3DNew(region, p, boundary);
            notePasses(road.pathVertex, lines);
            advance(progressStep);
            e.addBoundaryContour = true;
            e.stepDown = p.stepDown;
            e.stepOver = ReliefFootprints::stepOverDistance(p);
            e.startDepth = -p.startDepth;
            e.depthLimit = passFloor(p.enableLastLayer, p.finishStepDown, modelMinZ);
            ReliefFootprints::stageFootprint(e, p, 2.0f * p.toolRadius + s, p.axialAllowance);
            advance(progressStep);
            // The Offset pipeline leaves the engine's angle as it stands.
            if (!road.offset)
                e.parallelAngle = p.parallelAngle;
            if (road.pathVertex)
                parseNew(mesh, p, false);
            else if (road.residual)
                parseNewResidualMaterials(mesh, p, boundary, lines, false, road.pairedMainLines);
            else
                parseNew(mesh, p, boundary, lines, false, road.pairedMainLines);

            for (const ContourParam& q : contourParamList) {
                if (!road.offset)
                    e.parallelAngle = q.parallelAngle;
                if (road.pathVertex)
                    reliefPasses = builder.parseClipperRelief3D(region, q);
                else
                    lines = builder.parseClipperRelief3DNew(region, q, boundary);
                notePasses(road.pathVertex, lines);
                advance(progressStep);
                // The boundary contour is asked for in the main stage only. It has to be switched
                // off here, and on again for the next region, because the engine keeps its
                // settings between stages.
                e.addBoundaryContour = false;
                e.stepDown = q.stepDown;
                e.stepOver = ReliefFootprints::stepOverDistance(q);
                e.startDepth = modelMaxZ;
                e.depthLimit = passFloor(q.enableLastLayer, q.finishStepDown, modelMinZ);
                ReliefFootprints::stageFootprint(e, q, 2.0f * q.toolRadius + s, q.axialAllowance);
                if (road.residual) {
                    if (road.pathVertex)
                        parseNew(mesh, q, false);
                    else
                        parseNewResidualMaterials(mesh, q, boundary, lines, false,
                                                  road.pairedMainLines);
                } else if (road.pathVertex) {
                    // The same engine call as in the vertex form of parseNew, written out for the
                    // further stages.
                    e.compareTolerance = 0.02f;
                    e.genToScene(reliefPasses, q.finishing, false, 0);
                    advance(progressStep);
                    genGCodeGeometryToScene(q);
                    advance(progressStep);
                } else {
                    e.compareTolerance = 0.02f;
                    e.genToSceneNew(reliefPasses, boundary, lines, q.finishing, false, 0, true);
                    advance();
                    genGCodeGeometryToScene(q);
                    advance();
                }
                // Only Offset moves on to a new operation index, once after each further stage.
                if (road.offset)
                    ++operationIndex;
            }
        }
    }
    return 0;
}

// Runs all stages over one region, the stock's or a vector's, where modelBranch works through the
// outlines of each model. The caller must have opened the stage and measured the models' box
// first.
int ReliefGenerator::regionBranch(const ContourParam& p, Pipeline pipeline,
                                  const std::vector<Mesh*>& sel, const glm::polygon& region)
{
    fbvh::FBVH& e = engine();
    const bool pathVertex = pipeline == Pipeline::Offset || p.finishing;
    const bool offset = pipeline == Pipeline::Offset;
    const float s = 2.0f * p.sideAllowance;
    PathGenerator builder(scene);
    glm::polygon boundary;
    std::vector<std::vector<glm::dvec2>> lines;
    if (pathVertex)
        reliefPasses = builder.parseClipperRelief3D(region, p);
    else
        lines = builder.parseClipperRelief3DNew(region, p, boundary);
    notePasses(pathVertex, lines);
    advance();
    e.addBoundaryContour = true;
    e.stepDown = p.stepDown;
    e.stepOver = ReliefFootprints::stepOverDistance(p);
    e.startDepth = -p.startDepth;
    e.depthLimit = passFloor(p.enableLastLayer, p.finishStepDown, modelMinZ);
    ReliefFootprints::stageFootprint(e, p, 2.0f * p.toolRadius + s, p.axialAllowance);
    advance();
    if (!offset)
        e.parallelAngle = p.parallelAngle;
    if (pathVertex)
        parsesNew(sel, p, false);
    else if (pipeline == Pipeline::Residual)
        parseNewResidualMaterials(nullptr, p, boundary, lines, false, p.contourType != 4);
    else
        parsesNew(sel, p, boundary, lines);

    // The settings are written before the passes are built here, while modelBranch does it the
    // other way round. In both, passes and settings are complete before the engine runs.
    for (const ContourParam& q : contourParamList) {
        if (!offset)
            e.parallelAngle = q.parallelAngle;
        e.addBoundaryContour = false;
        e.stepDown = q.stepDown;
        e.stepOver = ReliefFootprints::stepOverDistance(q);
        e.startDepth = modelMaxZ;
        e.depthLimit = passFloor(q.enableLastLayer, q.finishStepDown, modelMinZ);
        ReliefFootprints::stageFootprint(e, q, 2.0f * q.toolRadius + s, q.axialAllowance);
        if (pathVertex)
            reliefPasses = builder.parseClipperRelief3D(region, q);
        else
            lines = builder.parseClipperRelief3DNew(region, q, boundary);
        notePasses(pathVertex, lines);
        advance();
        if (pathVertex)
            parsesNew(sel, q, false);
        else
            parsesNew(sel, q, boundary, lines);
        if (offset)
            ++operationIndex;
    }
    return 0;
}
