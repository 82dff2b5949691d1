#pragma once
// A workspace made in code for the generation tests: an active work
// coordinate system at the origin, outline meshes the scene owns, and
// recording generators that keep what a generation hands them and can
// answer with preview meshes, a code or an exception.

#include "model/SafePosition.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/core/GCodeMaterial.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"
#include "workspace/Application.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <QList>

#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bridgetest {

using PreviewMap = std::map<int, std::vector<std::string>>;

// What a scripted run answers: `previews` preview meshes under key 0, the
// code, the time, or an exception.
struct RunScript
{
    int previews = 0;
    int code = 0;
    double seconds = 0.0;
    bool throws = false;
    // The previews' second point lies at a NaN.
    bool nonFinite = false;
};

// Puts `count` toolpath previews (kind 4, toolpath material) into the scene
// and returns their map.
inline PreviewMap addPreviews(Scene* scene, int count, bool nonFinite = false)
{
    PreviewMap map;
    for (int i = 0; i < count; ++i) {
        // In the writers' form, so that the operation's program holds the
        // feed move a real toolpath does.
        auto* geometry = new GCodeGeometry();
        geometry->vertexCodes = {1, 0}; // one run, starting at the first point
        geometry->position.data = {glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f)};
        geometry->color.data = {glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
        if (nonFinite)
            geometry->position.data[1].x = std::numeric_limits<float>::quiet_NaN();
        auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Toolpath);
        mesh->name = "gcode_polyline";
        scene->add("toolpath", mesh);
        map[0].push_back(mesh->uuid);
    }
    return map;
}

// Takes the named meshes out of the scene, as every generator does with
// the map it was handed before it runs.
inline void removeMapped(Scene* scene, const PreviewMap& map)
{
    for (const auto& entry : map)
        for (const std::string& id : entry.second)
            if (Mesh* mesh = scene->getMeshById(id)) {
                scene->remove(mesh);
                delete mesh;
            }
}

class RecordingPathGenerator : public PathGenerator
{
public:
    explicit RecordingPathGenerator(Scene* scene) : PathGenerator(scene) {}

    PreviewMap generateToScene(ContourParam& param, int& result, bool newPipeline,
                               bool pipelineFlag) override
    {
        return run(param, result, {newPipeline, pipelineFlag});
    }
    PreviewMap generateToScene3D_Chamfer(ContourParam& param, int& result, bool, bool a, bool b,
                                         std::vector<Mesh*>& lines) override
    {
        lines = chamferLines;
        return run(param, result, {a, b});
    }
    PreviewMap generateToScene3D_Drill(ContourParam& param, int& result, bool) override
    {
        return run(param, result, {});
    }
    void setContourParamList(std::vector<ContourParam> params) override
    {
        handedList = params;
        PathGenerator::setContourParamList(std::move(params));
    }

    RunScript script;
    int runs = 0;
    ContourParam handed;
    std::vector<ContourParam> handedList;
    std::vector<bool> flags;
    std::vector<Mesh*> handedMeshes;
    PreviewMap handedMap;
    std::vector<Mesh*> chamferLines;
    // The face selection of a STEP mesh as the run saw it.
    Mesh* watched = nullptr;
    std::vector<int32_t> watchedFaces;
    int32_t watchedPicked = -2;

private:
    PreviewMap run(ContourParam& param, int& result, std::vector<bool> runFlags)
    {
        ++runs;
        handed = param;
        flags = std::move(runFlags);
        handedMeshes = selectedMeshes;
        handedMap = gcodeMeshesUuidMap;
        if (watched) {
            watchedFaces = watched->selectedFaces;
            watchedPicked = watched->pickedFace;
        }
        removeMapped(scene, gcodeMeshesUuidMap);
        gcodeMeshesUuidMap.clear();
        if (script.throws)
            throw std::runtime_error("engine failure");
        gcodeMeshesUuidMap = addPreviews(scene, script.previews, script.nonFinite);
        processingTime = script.seconds;
        result = script.code;
        return gcodeMeshesUuidMap;
    }
};

// Outline meshes of kind 2 (line lists) in the workspace's scene.
struct BridgeWorkspace
{
    BridgeWorkspace()
    {
        coordinateId = app.getScene()->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                     glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        app.getScene()->activateCoordinate(coordinateId);
        auto recorder = std::make_unique<RecordingPathGenerator>(app.getScene());
        paths = recorder.get();
        app.pathGenerator = std::move(recorder);
        ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate = 4321.0;
    }

    // A line list through the points, closed back to the first unless
    // told; the scene owns it.
    Mesh* outline(const std::vector<glm::dvec2>& points, bool closed = true)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        const size_t n = points.size();
        const size_t segments = closed ? n : n - 1;
        for (size_t i = 0; i < segments && n > 1; ++i) {
            const glm::dvec2& a = points[i];
            const glm::dvec2& b = points[(i + 1) % n];
            geometry->position.data.emplace_back(a.x, a.y, 0.0);
            geometry->position.data.emplace_back(b.x, b.y, 0.0);
        }
        auto* mesh =
            new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
        mesh->kind = MeshType::Vector2D;
        app.getScene()->addToCoordinate(mesh);
        return mesh;
    }
    Mesh* rectangle(double x, double y, double width, double height)
    {
        return outline({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}});
    }
    Mesh* stepModel(std::vector<int32_t> faces, int32_t picked)
    {
        auto* mesh = new Mesh(nullptr, nullptr, MeshType::StepModel);
        mesh->selectedFaces = std::move(faces);
        mesh->pickedFace = picked;
        app.getScene()->add("models", mesh);
        return mesh;
    }

    Application app{800, 600};
    std::string coordinateId;
    RecordingPathGenerator* paths = nullptr;
};

// The clearance and retract heights every kind's shipped defaults give, 10
// and 3 mm above the stock's top: an operation a test builds by hand takes
// them, as one the program makes does, so that only what a test is about
// stops it before its generator.
inline SafePosition shippedHeights(double clearance = 10.0)
{
    SafePosition safe;
    safe.setSafeZ(clearance);
    safe.setStartZ(3.0);
    return safe;
}

// A cutter the operation will own.
inline Tool* cutter(double diameter = 6.0, double stepDown = 1.0, int type = 1)
{
    auto* tool = new Tool();
    tool->setToolName(QString("Cutter %1").arg(diameter));
    tool->setDiameter(diameter);
    tool->setStepDown(stepDown);
    tool->setToolType(type);
    return tool;
}

} // namespace bridgetest
