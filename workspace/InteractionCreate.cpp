// Placing primitives: arming stores the sizes in the workspace, switches
// its creation mode and registers a callback that a placement click runs;
// each callback carries the clicked point into the work coordinate system
// and records one creation command.
#include "workspace/Interaction.h"

#include "scene/Scene.h"
#include "workspace/WorkspaceView.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/CreatGraphicCommand.h"
#include "workspace/commands/CreatModelCommand.h"
#include "workspace/commands/CreationNodes.h"

#include <glm/mat4x4.hpp>

#include <array>

namespace {

// Slots of the model sizes: the click hands slot 6 out before slot 5, so
// the cone's first diameter is kept in 6 and its second in 5.
enum ModelSlot : std::size_t {
    // Slots 0 to 2 belong to the cube, 3 and 4 to the cylinder, 5 to 7 to the cone. The values
    // index a std::array of 8 floats, so a new slot needs a larger array in each creatModelObj.
    kCubeX = 0,
    kCubeY = 1,
    kCubeZ = 2,
    kCylinderDiameter = 3,
    kCylinderHeight = 4,
    kConeSecondDiameter = 5,
    kConeFirstDiameter = 6,
    kConeHeight = 7,
};

// The world point in the active work coordinate system.
glm::vec3 placementPoint(Scene* scene, const glm::vec3& world)
{
    Mesh* system = creation::activeCoordinateNode(scene);
    if (!system)
        return world;
    // The fourth component of 1 makes the system's translation count. With the system's origin at
    // world x 100 and no rotation, a click at world x 130 gives 30.
    return glm::vec3(glm::inverse(creation::worldMatrixOf(system)) * glm::vec4(world, 1.0f));
}

void addGraphicCallback(WorkspaceView& view, const Reach<Scene>& sceneOf, int kind)
{
    // kind and sceneOf are captured by value because the callback runs long after this function
    // has returned; the scene is then fetched at the click, and a missing one makes no command.
    view.addGraphicPlacement([kind, sceneOf](const glm::vec3& point, float first, float second,
                                             bool fourAxis, float r1, float r2, float r3, float r4,
                                             float e1, float e2) {
        Scene* scene = sceneOf();
        if (!scene)
            return;
        const glm::vec3 local = placementPoint(scene, point);
        // Clears the values a kind does not use: kind 0 passes six zeros, kind 1 keeps r1 to r4,
        // and kind 2 keeps e1 and e2 as well.
        if (kind == 0)
            r1 = r2 = r3 = r4 = 0.0f;
        if (kind != 2)
            e1 = e2 = 0.0f;
        CommandManager::instance()->add(new CreatGraphicCommand(scene, kind, first, second, local,
                                                                fourAxis, r1, r2, r3, r4, e1, e2));
    });
}

void armModelPlacement(WorkspaceView& services, bool fourAxis)
{
    // Runs before the callers check the kind, so a kind they do not serve still switches the
    // creation mode but registers no callback.
    services.setCreationMode(WorkspaceView::CreationModel);
    services.setCreationFourAxis(fourAxis);
}

} // namespace

// Arms a flat shape. The eight sizes are stored in argument order, and a kind outside 0 to 2
// leaves the mode and sizes set with no callback to act on a click.
void Interaction::creatGraphicObj(int kind, float first, float second, bool fourAxis, float r1,
                                  float r2, float r3, float r4, float e1, float e2)
{
    WorkspaceView& services = view();
    services.setCreationMode(WorkspaceView::CreationGraphic);
    services.setGraphicSizes({first, second, r1, r2, r3, r4, e1, e2});
    services.setCreationFourAxis(fourAxis);
    if (kind >= 0 && kind <= 2)
        addGraphicCallback(services, sceneReach, kind);
}

void Interaction::exitCreatGraphicObj()
{
    WorkspaceView& services = view();
    // Dropping the callbacks as well as the mode keeps those of an earlier arming from running
    // when another shape is armed later.
    services.clearGraphicPlacements();
    services.setCreationMode(WorkspaceView::CreationNone);
}

// The cube form, kind 0. The three overloads take 5, 4 and 6 arguments, so it is the argument
// list, not kind, that picks the form.
void Interaction::creatModelObj(int kind, float x, float y, float z, bool fourAxis)
{
    WorkspaceView& services = view();
    armModelPlacement(services, fourAxis);
    // The stored sizes are read, changed and written back as a whole, so the slots of the other
    // shapes keep their values.
    std::array<float, 8> sizes = services.modelSizes();
    sizes[kCubeX] = x;
    sizes[kCubeY] = y;
    sizes[kCubeZ] = z;
    services.setModelSizes(sizes);
    if (kind != 0)
        return;
    // The sizes arrive with the click as cx, cy and cz and are not captured from x, y and z, so
    // the values the view holds at the click decide the cube.
    services.addModelPlacement([sceneOf = sceneReach](const glm::vec3& point, float cx, float cy,
                                                      float cz, float, float, float, float, float,
                                                      bool turned) {
        Scene* scene = sceneOf();
        if (!scene)
            return;
        CommandManager::instance()->add(
            new CreatModelCommand(scene, 0, cx, cy, cz, placementPoint(scene, point), turned));
    });
}

void Interaction::creatModelObj(int kind, float diameter, float height, bool fourAxis)
{
    WorkspaceView& services = view();
    armModelPlacement(services, fourAxis);
    std::array<float, 8> sizes = services.modelSizes();
    sizes[kCylinderDiameter] = diameter;
    sizes[kCylinderHeight] = height;
    services.setModelSizes(sizes);
    if (kind != 1)
        return;
    // All eight slots are handed over; the cylinder uses only the fourth and fifth, its diameter
    // and height.
    services.addModelPlacement([sceneOf = sceneReach](const glm::vec3& point, float, float, float,
                                                      float d, float h, float, float, float,
                                                      bool turned) {
        Scene* scene = sceneOf();
        if (!scene)
            return;
        CommandManager::instance()->add(
            new CreatModelCommand(scene, 1, d, h, placementPoint(scene, point), turned));
    });
}

// The cone form, kind 2. The unnamed bool is ignored, and the doubles are narrowed to the floats
// the slots hold.
void Interaction::creatModelObj(int kind, double d1, double d2, double height, bool, bool fourAxis)
{
    WorkspaceView& services = view();
    armModelPlacement(services, fourAxis);
    std::array<float, 8> sizes = services.modelSizes();
    sizes[kConeFirstDiameter] = static_cast<float>(d1);
    sizes[kConeSecondDiameter] = static_cast<float>(d2);
    sizes[kConeHeight] = static_cast<float>(height);
    services.setModelSizes(sizes);
    if (kind != 2)
        return;
    services.addModelPlacement([sceneOf = sceneReach](const glm::vec3& point, float, float, float,
                                                      float, float, float first, float second,
                                                      float h, bool turned) {
        Scene* scene = sceneOf();
        if (!scene)
            return;
        // The command takes height, second diameter, first diameter. For d1 10, d2 4 and height
        // 20, slot 6 holds 10, slot 5 holds 4 and slot 7 holds 20; the click passes 10, 4, 20 and
        // the command gets 20, 4, 10.
        CommandManager::instance()->add(new CreatModelCommand(
            scene, 2, placementPoint(scene, point), h, second, first, turned));
    });
}

void Interaction::exitCreatModelObj()
{
    WorkspaceView& services = view();
    services.clearModelPlacements();
    services.setCreationMode(WorkspaceView::CreationNone);
}

void Interaction::addModelDirectly(int kind, glm::vec3 point, double d1, double d2, double height,
                                   bool turned)
{
    Scene* scene = getScene();
    // Only the cone form carries these sizes: another kind would make a
    // model of size 0, so it makes nothing.
    if (!scene || kind != 2)
        return;
    // Makes the cone at once, without arming or a click. The point is taken as a world point, and
    // the sizes go in the same order as in the cone's click callback: height, d2, d1.
    CommandManager::instance()->add(
        new CreatModelCommand(scene, kind, placementPoint(scene, point), static_cast<float>(height),
                              static_cast<float>(d2), static_cast<float>(d1), turned));
}
