// The rotary V-relief generator: its run over the scene's selection, one
// region per selected model, the stock or each selected vector, each stage
// with PathVertex boundary passes, and grey previews with the rotary angle;
// and the older raster pipeline over the same selection.
#include "geometry/MathConstants.h"
#include "model/ToolType.h"
#include "toolpath/heightmap/RotationVReliefGenerator.h"

#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/relief/LegacyRasterStages.h"
#include "toolpath/heightmap/relief/PreviewSegments.h"
#include "toolpath/heightmap/relief/ReliefFootprints.h"

#include "geometry/Aabb.h"
#include "geometry/ClipperHelper.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/ProgressScope.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/PathGenerator.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// Grey of a segment from a link vertex, and of every other one.
constexpr float kVReliefLinkGrey = 135.0f / 255.0f;
constexpr float kVReliefCutGrey = 220.0f / 255.0f;

// Closes the progress dialog and releases the device on every way out.
struct VReliefCloser
{
    // Its own share of the engine, so the engine still exists when the destructor runs.
    std::shared_ptr<fbvh::FBVH> engine;
    ~VReliefCloser()
    {
        if (engine)
            engine->ReleaseGPU();
    }
};

// Shoelace formula; the absolute value makes the ring's direction irrelevant. It also holds for
// the edge-pair form, since a point followed by itself adds zero: a 10 by 4 rectangle sums to 80
// and gives 40 either way. An empty polygon gives 0.
float polygonArea(const glm::polygon& polygon)
{
    const std::vector<glm::dvec2>& p = polygon.points;
    float sum = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::size_t j = (i + 1) % p.size();
        sum += float(p[i].x) * float(p[j].y) - float(p[j].x) * float(p[i].y);
    }
    return 0.5f * std::abs(sum);
}

} // namespace

RotationVReliefGenerator::RotationVReliefGenerator(Scene* scene) : scene(scene)
{
}

RotationVReliefGenerator::~RotationVReliefGenerator() = default;

// Created on first use and then kept, so the settings written by one step are still there for the
// next. Code that must not create an engine tests the pointer instead of calling this.
fbvh::FBVH& RotationVReliefGenerator::engine()
{
    if (!fbvh)
        fbvh = std::make_shared<fbvh::FBVH>();
    return *fbvh;
}

void RotationVReliefGenerator::advance()
{
    ++progress;
    Sigs::get()->sigProgress(progress);
}

std::vector<std::string> RotationVReliefGenerator::generateToScene(ContourParam& param, int& status,
                                                                   bool)
{
    // The previews of the previous run go first. An id that no longer resolves belongs to a mesh
    // already gone from the scene and is passed over.
    if (scene != nullptr)
        for (const std::string& id : meshesUuids) {
            Mesh* mesh = scene->getMeshById(id);
            if (mesh == nullptr)
                continue;
            scene->remove(mesh);
            auto& selected = scene->selectedMeshes;
            // Dropped from the selection before it is deleted, because the run below walks
            // selectedMeshes and would otherwise meet a freed mesh.
            selected.erase(std::remove(selected.begin(), selected.end(), mesh), selected.end());
            delete mesh;
        }
    meshesUuids.clear();
    contourParams.clear();
    {
        // The inner block ends the progress scope as soon as the run is over, before the status
        // and the ids are handed back.
        ProgressScope closer;
        parseSelectedNew(param);
    }
    status = 0;
    return meshesUuids;
}

std::vector<Mesh*> RotationVReliefGenerator::getAll3DMeshesFromScene()
{
    std::vector<Mesh*> all;
    if (scene == nullptr)
        return all;
    for (Mesh* node : scene->layers[scene->coordinateLayerName]) {
        if (node == nullptr)
            continue;
        node->traverse([&all](Mesh* mesh) {
            // The kind is tested as a bit mask here, so one test admits both sorts of model.
            // Hidden meshes and nodes without geometry are left out.
            if ((mesh->kind & (MeshType::Model | MeshType::StepModel)) != 0 &&
                mesh->geometry != nullptr && mesh->visibility())
                all.push_back(mesh);
        });
    }
    return all;
}

std::vector<Mesh*> RotationVReliefGenerator::getUpdatedSceneSelectedMeshes()
{
    std::vector<Mesh*> out;
    if (scene == nullptr)
        return out;
    Mesh* remembered = nullptr;
    for (Mesh* mesh : scene->selectedMeshes) {
        if (mesh == nullptr)
            continue;
        if (mesh->kind == MeshType::Model || mesh->kind == MeshType::Vector2D) {
            out.push_back(mesh);
        } else if (mesh->kind == MeshType::StepModel) {
            // A step part stands for its whole parent, so the parent is listed in its place.
            // Neighbouring parts of one parent list it once: parts of A, A and B give A, B. A part
            // without a parent is dropped.
            Mesh* parent = mesh->parent;
            if (parent == nullptr)
                continue;
            if (remembered != nullptr && (parent == remembered || parent == mesh))
                continue;
            out.push_back(parent);
            remembered = parent;
        }
    }
    return out;
}

std::vector<glm::polygon>
RotationVReliefGenerator::getSelectedMeshesPolygon(std::vector<Mesh*> meshes, glm::AABB& box)
{
    if (scene == nullptr)
        return {};
    PathGenerator builder(scene);
    std::vector<glm::dvec2> corners;
    for (Mesh* mesh : meshes) {
        glm::AABB meshBox;
        const std::vector<glm::dvec2> c = builder.getTrianglesClipperPositive(mesh, meshBox, true);
        // The caller's box is only ever extended, so it has to arrive empty if it is to describe
        // these meshes alone.
        box.extend(meshBox);
        corners.insert(corners.end(), c.begin(), c.end());
    }
    Utility::RingList rings;
    // Every three corners make one triangle. The bound k + 2 leaves out an incomplete tail: seven
    // corners give two triangles.
    for (std::size_t k = 0; k + 2 < corners.size(); k += 3)
        rings.push_back({corners[k], corners[k + 1], corners[k + 2]});
    std::vector<glm::polygon> out;
    for (const auto& ring : Utility::ClipperHelper().unionMeshes(rings, int(rings.size()))) {
        if (ring.empty())
            continue;
        // Edge-pair form: every edge as its start and end point.
        std::vector<glm::dvec2> pairs;
        // The modulo joins the last point to the first, so a ring a, b, c becomes a b, b c, c a.
        for (std::size_t i = 0; i < ring.size(); ++i) {
            pairs.push_back(ring[i]);
            pairs.push_back(ring[(i + 1) % ring.size()]);
        }
        out.emplace_back(pairs);
    }
    // Largest first; equal areas keep their order.
    std::stable_sort(out.begin(), out.end(), [](const glm::polygon& a, const glm::polygon& b) {
        // parseSelectedNew takes the front polygon as the model's region, so this order is what
        // makes that the largest outline.
        return polygonArea(a) > polygonArea(b);
    });
    return out;
}

void RotationVReliefGenerator::getSelected3DMeshesBox(std::vector<Mesh*> meshes)
{
    // An empty list leaves modelMinZ and modelMaxZ as they were, and runRegion then works with
    // those earlier values.
    if (meshes.empty() || scene == nullptr)
        return;
    glm::AABB box;
    for (Mesh* mesh : meshes)
        if (mesh != nullptr)
            box.extend(mesh->getWorldBounds());
    const glm::mat4 inverse = glm::inverse(OffsetEngine::activeCoordinateMatrix(*scene));
    modelMinZ = (inverse * glm::vec4(box.min, 1.0f)).z;
    modelMaxZ = (inverse * glm::vec4(box.max, 1.0f)).z;
}

// The region is the box the engine reports as remaining, not the mesh, which is not read. With
// useFinishing off, the finishing setting is overridden to false.
void RotationVReliefGenerator::parse(Mesh*, const ContourParam& p, bool useFinishing)
{
    fbvh::FBVH& e = engine();
    e.compareTolerance = 0.02f;
    e.genToScene(e.getRemainBox(), p.reliefDirection, useFinishing ? p.finishing : false, 0);
    advance();
    genGCodeGeometryToScene(p);
    advance();
}

void RotationVReliefGenerator::parses(std::vector<Mesh*> meshes, const ContourParam& p,
                                      bool useFinishing)
{
    parse(meshes.empty() ? nullptr : meshes.front(), p, useFinishing);
}

// Cuts along reliefPasses, which runRegion must have filled for this stage, and relies on the
// steps, depths and footprint already set on the engine. Neither the mesh nor the flag is read.
void RotationVReliefGenerator::parseNew(Mesh*, const ContourParam& p, bool)
{
    fbvh::FBVH& e = engine();
    e.compareTolerance = 0.02f;
    e.genToScene(reliefPasses, p.finishing, false, 0);
    advance();
    genGCodeGeometryToScene(p);
    advance();
}

void RotationVReliefGenerator::parsesNew(std::vector<Mesh*> meshes, const ContourParam& p, bool b)
{
    // Only the first mesh is passed on, and parseNew does not read it: the surface comes from what
    // was loaded into the engine at the start of the run.
    parseNew(meshes.empty() ? nullptr : meshes.front(), p, b);
}

void RotationVReliefGenerator::genGCodeGeometryToScene(ContourParam param)
{
    if (!fbvh || scene == nullptr)
        return;
    const std::vector<glm::vec4> path = fbvh->getPathVertex();
    if (path.size() < 2)
        return;
    const ReliefPreview::Segments segments =
        ReliefPreview::buildSegments(path, glm::vec3(kVReliefLinkGrey), glm::vec3(kVReliefCutGrey));
    Mesh* mesh = ReliefPreview::publish(*scene, segments);
    if (mesh == nullptr)
        return;
    // The angle is divided by radians per degree, so a quarter turn in radians is stored as 90. A
    // mesh with another sort of geometry goes without it.
    if (auto* geometry = dynamic_cast<GCodeGeometry*>(mesh->geometry.get()))
        geometry->rotary.rotaryAngle = double(rotationAngle / Math::kRadPerDegF);
    meshesUuids.push_back(mesh->uuid);
    contourParams.push_back(param);
}

// One region, all its stages: first p, then each entry of contourParamList in order. For each
// stage the passes, depths and footprint must be set before the parse call, which reads them all.
// The caller must have set modelMinZ and modelMaxZ for this region.
void RotationVReliefGenerator::runRegion(const ContourParam& p, int k, std::size_t n,
                                         const glm::polygon& region, Mesh* mesh,
                                         const std::vector<Mesh*>& meshes, bool model)
{
    fbvh::FBVH& e = engine();
    // The total matches the advance calls: the count starts at 1, the first stage brings it to 6,
    // and each further stage adds 3 (one for its passes, two inside parseNew). Two further stages
    // end at 12. A step added or removed has to change this sum too.
    Sigs::get()->sigProgressStage(QString::number(k) + QStringLiteral("/") +
                                      QString::number(qulonglong(n)),
                                  3 * int(contourParamList.size()) + 6);
    progress = 1;
    Sigs::get()->sigProgress(progress);
    Sigs::get()->sigProgressVisible(true);
    advance(); // the outline
    PathGenerator builder(scene);
    reliefPasses = builder.parseClipperRelief3D(region, p);
    advance();
    // Switched on for the first stage only; the loop below turns it off again for each later one.
    e.addBoundaryContour = true;
    e.stepDown = p.stepDown;
    e.stepOver = ReliefFootprints::stepOverDistance(p);
    // Depths are positive downwards in the parameters and negative on the Z axis: a start depth of
    // 2 becomes -2. With the last layer enabled, a finishStepDown of 5 stops at -5; otherwise the
    // model's lowest point is the limit.
    e.startDepth = -p.startDepth;
    e.depthLimit = p.enableLastLayer ? -p.finishStepDown : modelMinZ;
    ReliefFootprints::stageFootprint(e, p, 2.0f * p.toolRadius, p.axialAllowance);
    advance();
    if (model)
        parseNew(mesh, p, false);
    else
        parsesNew(meshes, p, false);
    for (const ContourParam& q : contourParamList) {
        reliefPasses = builder.parseClipperRelief3D(region, q);
        advance();
        e.addBoundaryContour = false;
        e.stepDown = q.stepDown;
        e.stepOver = ReliefFootprints::stepOverDistance(q);
        // Later stages start from the model's top, not from the start depth in their parameters.
        e.startDepth = modelMaxZ;
        e.depthLimit = q.enableLastLayer ? -q.finishStepDown : modelMinZ;
        // Only a flat end in a run per model takes the in-place grid; stock and vector regions use
        // the ordinary footprint for every tool.
        if (model && isToolType(q.toolType, ToolType::FlatEnd))
            ReliefFootprints::flatGridInPlace(e, q);
        else
            ReliefFootprints::stageFootprint(e, q, 2.0f * q.toolRadius, q.axialAllowance);
        parsesNew(meshes, q, false);
    }
}

int RotationVReliefGenerator::parseSelectedNew(const ContourParam& p)
{
    if (scene == nullptr)
        return 0;
    const std::vector<Mesh*> all = getAll3DMeshesFromScene();
    // Called before the closer is built, since the closer copies the pointer and would hold null
    // if the engine did not exist yet.
    fbvh::FBVH& e = engine();
    VReliefCloser closer{fbvh};
    ReliefFootprints::applyRunSettings(e, p, contourParamList);
    // Set after the run settings, so 0.1 holds whatever they put there.
    e.cellSize = 0.1f;
    // The engine receives every visible model in the coordinate layer, selected or not; the
    // selection only decides the regions.
    e.setMesh3DPocket(scene, all);
    const std::vector<Mesh*> sel = getUpdatedSceneSelectedMeshes();

    if (p.boundType == 0) {
        int k = 1;
        for (Mesh* mesh : sel) {
            glm::AABB box;
            const std::vector<glm::polygon> outlines = getSelectedMeshesPolygon({mesh}, box);
            // A mesh without an outline is passed over like a vector
            // without a boundary.
            if (outlines.empty())
                continue;
            // The box was filled by the outline call for this mesh alone, so each model is cut
            // over its own height range.
            modelMinZ = box.min.z;
            modelMaxZ = box.max.z;
            runRegion(p, k, sel.size(), outlines.front(), mesh, {mesh}, true);
            ++k;
        }
    } else if (p.boundType == 1) {
        // A temporary generator, used only to work out the stock rectangle; its other state plays
        // no part in this run.
        const glm::polygon region = ReliefGenerator(scene).getGridMeshPolygon();
        getSelected3DMeshesBox(sel);
        runRegion(p, 1, 1, region, nullptr, sel, false);
    } else if (p.boundType == 2) {
        solidMeshes.clear();
        vectorMeshes.clear();
        for (Mesh* mesh : sel) {
            if (mesh == nullptr)
                continue;
            if (mesh->kind == MeshType::Model)
                solidMeshes.push_back(mesh);
            else if (mesh->kind == MeshType::Vector2D)
                vectorMeshes.push_back(mesh);
        }
        int k = 1;
        // Walks a copy, so the loop does not depend on the member list staying unchanged during
        // the runs.
        for (Mesh* vector : std::vector<Mesh*>(vectorMeshes)) {
            // A vector the engine cannot take as a boundary is skipped before the count, so k
            // numbers only the regions that are cut.
            if (!e.setBoundaryFromMesh(scene, vector))
                continue;
            const glm::polygon region = ReliefGenerator(scene).getVectorMeshPolygon(vector, true);
            // The vector gives only the region; the height range comes from the selected solids.
            getSelected3DMeshesBox(solidMeshes);
            runRegion(p, k, vectorMeshes.size(), region, nullptr, solidMeshes, false);
            ++k;
        }
    }
    return 0;
}

int RotationVReliefGenerator::parseSelected(const ContourParam& p)
{
    if (scene == nullptr)
        return 0;
    // The host hands the older pipeline this generator's engine, lists and progress count, with
    // callbacks into parse, parses and the preview. The callbacks capture this, so the host must
    // not outlive the generator; here it ends with the call.
    const LegacyRasterStages::Host host{
        engine(),
        scene,
        contourParamList,
        solidMeshes,
        vectorMeshes,
        progress,
        [this](Mesh* mesh, const ContourParam& r, bool f) { parse(mesh, r, f); },
        [this](std::vector<Mesh*> meshes, const ContourParam& r, bool f) {
            parses(std::move(meshes), r, f);
        },
        [this](const ContourParam& r) { genGCodeGeometryToScene(r); }};
    // A copy: the previews the run adds must not disturb the walk.
    const std::vector<Mesh*> selected = scene->selectedMeshes;
    LegacyRasterStages::run(host, p, selected);
    return 0;
}

// Turns counter-clockwise about the origin for a positive angle. (1, 0) by 90 degrees gives (0, 1)
// to within about 4e-8, as pi is taken at float precision.
Point2D rotatePoint2D(const Point2D& p, double angleDegrees)
{
    const double t = angleDegrees * double(Math::kPiF) / 180.0;
    return {p.x * std::cos(t) - p.y * std::sin(t), p.x * std::sin(t) + p.y * std::cos(t)};
}

int test()
{
    const Point2D r = rotatePoint2D({1.0, 0.0}, 90.0);
    std::cout << "Rotated point: (" << r.x << ", " << r.y << ")" << std::endl;
    return 0;
}
