/*
 * Builds the menu from a table that pairs labels with plain functions taking the Application.
 * Building it only stores the function pointers, so each action looks up the voxel manager or the
 * scene when it runs, and does nothing if that pointer is null.
 */
#include "workspace/devpanel/VoxelMenu.h"

#include "scene/Scene.h"
#include "simulation/prototypes/VoxelNodeManager.h"
#include "workspace/Application.h"

namespace {

DevMenuItem queuedVoxel(const char* label, void (*action)(Application&))
{
    return {label, "", DevMenuItem::Kind::Queued, action};
}

// The stock box in voxels of 0.1 mm, on platform 0.
void initVoxels(Application& app)
{
    if (!app.voxelNodeManager)
        return;
    const glm::vec3 size = app.getGridSize().getDiagonal();
    // The cast drops a part voxel: an edge of 12.34 mm gives 123 voxels. The factor 10 and the
    // voxel size 0.1 belong together; changing one alone would scale the stock.
    app.voxelNodeManager->initialize(static_cast<int>(size.x * 10.0f),
                                     static_cast<int>(size.y * 10.0f),
                                     static_cast<int>(size.z * 10.0f), 0, 0.1f);
}

void toggleVisible(Application& app)
{
    if (app.voxelNodeManager)
        app.voxelNodeManager->setVisible(!app.voxelNodeManager->visible);
}

void togglePlay(Application& app)
{
    if (app.voxelNodeManager)
        app.voxelNodeManager->playing = !app.voxelNodeManager->playing;
}

void addTool(Application& app)
{
    if (!app.scene)
        return;
    Mesh* sphere = app.scene->addMeshSphere(glm::vec3(0.0f), 20.0f, 64, 64);
    app.scene->add(sphere);
}

void blackBackground(Application& app)
{
    app.backgroundColor = glm::vec3(0.0f);
}

} // namespace

DevMenu voxelMenu()
{
    return {"VoxelSimulation",
            {
                queuedVoxel("Init", initVoxels),
                queuedVoxel("visible", toggleVisible),
                queuedVoxel("toggle play", togglePlay),
                queuedVoxel("add tool", addTool),
                queuedVoxel("setbackcolor black", blackBackground),
            }};
}
