/*
 * Turns the display lines of a job into one mesh and one operation per stage. The lines are first
 * sorted by tool number into point and colour lists; then, stage by stage, the old mesh is
 * replaced, the operation is found or made, and both are tied together by the mesh's uuid. The
 * shared window state supplies the visibility, the models and the cutters of the job, and keeps
 * the new mesh uuids for the window to find. The project is notified once at the end.
 */
#include "workspace/devpanel/Toolpath4dImport.h"

#include "workspace/devpanel/Toolpath4dStages.h"

#include "model/Coordinates.h"
#include "model/Ramping.h"
#include "model/RotationVReliefPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/core/GCodeMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Application.h"

#include <glm/matrix.hpp>

#include <QString>

namespace {

// The model's tool type code of a cutter kind.
int toolTypeCode(int kind)
{
    // Kind 0 and unknown kinds end in the default, so a stage gets a flat end cutter in doubt.
    switch (kind) {
    case 1:
        return 0; // ball nose
    case 2:
        return 7; // tapered ball nose
    case 3:
        return 3; // tapered flat end
    default:
        return 1; // flat end
    }
}

QString stageText(const char* pattern, int stage)
{
    return QString(pattern).arg(QString::fromStdString(toolpath4dStageName(stage)));
}

// Settings a stage operation gets once, when it is made; a later import
// leaves what the user changed since.
RotationVReliefPath* newStageOperation(const Coordinates* system, int stage)
{
    auto* path = new RotationVReliefPath();
    path->setMachiningAllowance({0.0});
    // True for the third stage, the finish, and false for rough and middle.
    path->setListFinishing({stage == 2});
    path->setBoundType(static_cast<BoundType>(0));
    path->setBoundOffset(0.0f);
    path->setPocketStrategy(static_cast<PocketStrategy>(1));
    path->setDirection(static_cast<Direction>(0));
    path->setParallelAngle(0.0);
    path->setPathDirection(static_cast<PathDirection>(1));
    path->setToolContainment(static_cast<ToolContainment>(2));
    Ramping ramping;
    ramping.setUseRamping(false);
    ramping.setRampingType(static_cast<RampingType>(0));
    ramping.setAngle(0.0);
    ramping.setRampingZ(0.0);
    ramping.setRampingDistance(0.0);
    path->setRamping(ramping);
    path->setnDirection(0);
    path->setEnableStartPosition(false);
    path->setRatationAngle(0.0);
    // findToolpath4dPath looks for this id on the next import. Without it a second operation would
    // be appended instead of the first being updated.
    path->setId(toolpath4dPathId(system, stage));
    return path;
}

Mesh* stageMesh(int stage, const std::vector<glm::vec3>& points,
                const std::vector<glm::vec3>& colours, bool visible)
{
    auto* geometry = new GCodeGeometry(points, colours);
    geometry->updateVBO();
    auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Toolpath);
    mesh->name = stageText("Toolpath4D %1", stage).toStdString();
    mesh->show(visible);
    return mesh;
}

} // namespace

Tool* makeToolpath4dTool(int stage, const Toolpath4dToolInputs& inputs)
{
    const double d = inputs.stageDiameter(stage);
    const int kind = inputs.stageKind(stage);
    const bool tapered = inputs.tapered(stage);
    // For a tapered cutter d is the tip and the shank gives the body. With d = 0.5 and a shank of
    // 6, diameter and handle become 6 and the tip 0.5; a straight cutter has d for all three.
    const double diameter = tapered ? inputs.finishShankDiameter : d;
    auto* tool = new Tool();
    // Stages count from 0 and tool numbers from 1, the same shift that importToolpath4dLines
    // undoes.
    tool->setToolNumber(stage + 1);
    tool->setToolType(toolTypeCode(kind));
    tool->setDiameter(diameter);
    tool->setTipDiameter(d);
    tool->setHandleDiameter(diameter);
    // The ball kinds round the whole tip, so d = 0.5 gives a radius of 0.25; the flat kinds get 0.
    tool->setCornerRadius(kind == 1 || kind == 2 ? d / 2.0 : 0.0);
    tool->setAngle(tapered ? inputs.finishIncludedAngle : 0.0);
    tool->setStickoutLength(200.0);
    tool->setShoulderLength(200.0);
    tool->setFluteLength(200.0);
    tool->setSpindleSpeed(12000);
    tool->setFeedrate(800);
    tool->setPlungeFeedrate(800);
    tool->setStepOver(50.0);
    // Half the cutting diameter sideways and in depth: d = 6 gives 3 for both.
    tool->setStepOverMM(d / 2.0);
    tool->setStepDown(d / 2.0);
    tool->setCoolant(0);
    tool->setToolName(stageText("Toolpath4D %1", stage));
    tool->setId(QString("toolpath4d-tool-%1").arg(stage + 1));
    tool->setGroupId("toolpath4d");
    tool->setg_ID(QString("toolpath4d-t%1").arg(stage + 1));
    return tool;
}

void importToolpath4dLines(Application& app, std::vector<Path4d::ToolpathLine> lines)
{
    if (!app.scene || lines.empty())
        return;
    Scene& scene = *app.scene;
    Toolpath4dWindowState& state = toolpath4dWindowState();

    std::vector<glm::vec3> points[kToolpath4dStageCount], colours[kToolpath4dStageCount];
    for (const Path4d::ToolpathLine& line : lines) {
        // Tool number 2 becomes stage 1. Number 0 gives -1 and 4 gives 3, both outside the arrays
        // below.
        const int stage = line.toolNumber - 1;
        if (stage < 0 || stage >= kToolpath4dStageCount)
            continue;
        points[stage].push_back(line.start);
        points[stage].push_back(line.end);
        // Once for each end, so points and colours stay equally long: ten lines give twenty of
        // both.
        colours[stage].push_back(line.color);
        colours[stage].push_back(line.color);
    }
    // The cutters noted when the job started; the window's inputs may have been edited since.
    const Toolpath4dToolInputs tools = state.jobTools;

    ProjectManager& project = ProjectManager::getInstance();
    for (int stage = 0; stage < kToolpath4dStageCount; ++stage) {
        // A stage without new lines keeps its earlier mesh and operation, so generating one stage
        // leaves the others in place.
        if (points[stage].empty())
            continue;
        // The stored uuid may name a mesh that has been removed meanwhile; the lookup then gives
        // null and there is nothing to remove.
        if (!state.stageMeshIds[stage].empty())
            if (Mesh* old = scene.getMeshById(state.stageMeshIds[stage]))
                scene.remove(old);
        state.stageMeshIds[stage].clear();

        Mesh* mesh = stageMesh(stage, points[stage], colours[stage], state.stageVisible[stage]);
        // Under the active coordinate node, placed so the lines keep their
        // world positions.
        if (AxisNodeMesh* node = scene.getCoordinateById(scene.currentCoordinateId)) {
            // For a node at (10, 0, 0) and a mesh whose world matrix is the identity, the local
            // shift is (-10, 0, 0), and the two cancel out.
            mesh->setTransform(glm::inverse(node->worldMatrix) * mesh->worldMatrix, true);
            node->add(mesh);
        } else {
            scene.add("Geometry", mesh);
        }
        state.stageMeshIds[stage] = mesh->uuid;

        Coordinates* system = project.getCurCoordinates();
        // Without a current system the mesh is still shown, but no operation is made; the loop
        // goes on so that later stages get their meshes too.
        if (!system)
            continue;
        QList<Paths*> operations = system->getPath();
        Paths* path = findToolpath4dPath(system, stage);
        if (!path) {
            path = newStageOperation(system, stage);
            // The list is a local copy, so the appended operation reaches the system through
            // setPath alone.
            operations.append(path);
            system->setPath(operations);
        }
        // From here on the values are written on every import, for a found operation as well as a
        // new one.
        path->setType(PathType::Rotation4D);
        path->setPathName(stageText("Toolpath4D %1", stage));
        path->setPathState(PathState::Success);
        path->setShowState(state.stageVisible[stage]);
        path->setSelectedMeshesUuid(state.jobMeshUuids);
        path->setSelectObjCount(static_cast<int32_t>(state.jobMeshUuids.size()));
        // The replaced mesh had another uuid, so a found operation must be pointed to the new one.
        path->setMapGcodeMeshesUuid({{0, {mesh->uuid}}});
        // Clearing first keeps repeated imports from piling up cutters in the same operation.
        path->clearTools();
        path->appendTool(makeToolpath4dTool(stage, tools));
    }
    // After the loop, so listeners to the path list hear once, when the stages are complete.
    project.setIsProjectChanged(true);
    project.notifyPathListChanged();
}
