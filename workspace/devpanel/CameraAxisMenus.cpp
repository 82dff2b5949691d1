#include "workspace/devpanel/CameraAxisMenus.h"

#include "render/core/Camera.h"
#include "render/gizmo/GizmoCollection.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "simulation/heightfield/CDLOD.h"
#include "workspace/Application.h"

namespace {

DevMenuItem queued(const char* label, std::function<void(Application&)> action)
{
    return {label, "", DevMenuItem::Kind::Queued, std::move(action)};
}

void addStockCoordinate(Application& app, const glm::vec3& second)
{
    const glm::vec3 d = app.getGridSize().getDiagonal();
    app.scene->addUserDefinedCoordinate(glm::vec3(-0.5f * d.x, 0.0f, 0.0f), glm::vec3(1, 0, 0),
                                        second, glm::vec3(0, 0, 1));
}

void showHalfFrustum(Application& app)
{
    Camera& camera = *app.camera;
    const glm::vec2 a(0.25f * camera.viewportWidth, 0.25f * camera.viewportHeight);
    const glm::vec2 b(0.75f * camera.viewportWidth, 0.75f * camera.viewportHeight);
    app.scene->add(MeshHelper::createLines(camera.createScreenFrustumClip(a, b, true)));
    const glm::myfrustum frustum = camera.createScreenFrustumClipPlane(a, b, true);
    app.scene->selectMeshes(app.scene->pickFrustumMesh(&camera, frustum, true), false);
}

// The stock box in cells of 0.1 mm, flat.
void simulationDisplay(Application& app)
{
    const glm::vec3 d = app.getGridSize().getDiagonal();
    app.camera->perspective = true;
    if (app.cdlod)
        app.cdlod->init(static_cast<int>(d.x / 0.1f), static_cast<int>(d.y / 0.1f),
                        static_cast<int>(d.z / 0.1f), false);
}

} // namespace

DevMenu cameraMenu()
{
    return {"Camera",
            {
                queued("ShowFrustum",
                       [](Application& app) {
                           app.scene->add(
                               MeshHelper::createLines(app.camera->createScreenFrustum()));
                       }),
                queued("ShowHalfFrustum", showHalfFrustum),
                queued("ToHome",
                       [](Application& app) {
                           Camera& camera = *app.camera;
                           camera.eye = camera.homeEye;
                           camera.target = camera.homeTarget;
                           camera.up = camera.homeUp;
                           camera.toTopView(camera.viewFromAbove);
                       }),
                queued("ToX", [](Application& app) { app.camera->toFrontView(true); }),
                queued("ToY", [](Application& app) { app.camera->toBackView(true); }),
                queued("ToZ", [](Application& app) { app.camera->toTopView(true); }),
            }};
}

DevMenu axisMenu()
{
    const glm::vec3 x(1, 0, 0);
    const glm::vec3 y(0, 1, 0);
    const glm::vec3 z(0, 0, 1);
    const glm::vec3 diagonal(1, 1, 1);
    auto gizmos = [](Application& app, const std::function<void(GizmoCollection&)>& call) {
        if (app.gizmoCollection)
            call(*app.gizmoCollection);
    };
    return {
        "Axis",
        {
            queued("Camera ToHome", [](Application& app) { app.camera->toHomeForCoordinate(); }),
            queued("show label", [](Application& app) { app.toggleAxisXYZLabel(); }),
            queued("add coord", [y](Application& app) { addStockCoordinate(app, y); }),
            queued("TestIdentityCoord", [y](Application& app) { addStockCoordinate(app, y); }),
            queued("TestNegYCoord", [y](Application& app) { addStockCoordinate(app, -y); }),
            queued("add coord 50",
                   [diagonal](Application& app) {
                       app.scene->addUserDefinedCoordinate(glm::vec3(0.0f), diagonal, 50.0f, false);
                   }),
            queued("axis rotation",
                   [=](Application& app) {
                       gizmos(app,
                              [&](GizmoCollection& g) { g.showAxis(glm::vec3(0.0f), x, y, z); });
                   }),
            queued("axis rotation 30",
                   [=](Application& app) {
                       gizmos(app, [&](GizmoCollection& g) {
                           g.showAxis(glm::vec3(0.0f), diagonal, 30.0f);
                       });
                   }),
            queued("axis rotation 60",
                   [=](Application& app) {
                       gizmos(app, [&](GizmoCollection& g) {
                           g.showAxis(glm::vec3(0.0f), diagonal, 60.0f);
                       });
                   }),
            queued("add axis rotation x0",
                   [x](Application& app) {
                       app.scene->addUserDefinedCoordinate(glm::vec3(0.0f), x, 0.0f, true);
                   }),
            queued("add axis rotation x90",
                   [x](Application& app) {
                       app.scene->addUserDefinedCoordinate(glm::vec3(0.0f), x, 90.0f, true);
                   }),
            queued("show", [](Application& app) { app.changeAxis(true); }),
            queued("hide", [](Application& app) { app.changeAxis(false); }),
            queued("ShowMousePoint", [](Application& app) { app.showMousePoint = true; }),
            queued("HideMousePoint", [](Application& app) { app.showMousePoint = false; }),
            queued("simulation display", simulationDisplay),
            queued("simulation wireframe",
                   [](Application& app) {
                       if (app.cdlod)
                           app.cdlod->wireframe = !app.cdlod->wireframe;
                   }),
            queued("save heightmap",
                   [](Application& app) {
                       if (app.cdlod && app.cdlod->heightMap)
                           app.cdlod->heightMap->saveTo("floattexture.raw");
                   }),
        }};
}
