#include "workspace/devpanel/ContourMenus.h"

#include "workspace/devpanel/ImGUIHelper.h"

#include "geometry/Aabb.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/DrillGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/Application.h"

namespace {

DevMenuItem modeItem(const char* label, int mode)
{
    return {label, "", DevMenuItem::Kind::Inline,
            [mode](Application& app) { app.mouseMode = mode; }};
}

DevMenuItem contourItem(const char* label, int mode, const glm::vec3& tab, float endDepth = 0.0f)
{
    return {label, "", DevMenuItem::Kind::Queued, [mode, tab, endDepth](Application& app) {
                runContourTest(app, mode, tab, endDepth, true);
            }};
}

void placeDrillSymbol(Application& app)
{
    if (!app.scene)
        return;
    Scene& scene = *app.scene;
    glm::AABB box;
    for (Mesh* mesh : scene.selectedMeshes) {
        if (!mesh)
            continue;
        mesh->updateBoundingBox();
        box.extend(mesh->getWorldBounds());
    }
    auto* symbol = new Mesh(new DrillGeometry(), new MeshBasicMaterial(glm::vec3(1, 0, 0), ""), 1);
    if (!scene.addToCoordinate(symbol)) {
        delete symbol;
        return;
    }
    // An empty selection leaves the box empty: its centre is the origin.
    symbol->setPosWorld(box.isEmpty() ? glm::vec3(0.0f) : box.getCenter());
}

} // namespace

void runContourTest(Application& app, int mode, const glm::vec3& tab, float endDepth,
                    bool clearFirst)
{
    if (!app.scene || !app.pathGenerator || app.scene->selectedMeshes.empty())
        return;
    ContourParam param;
    param.contourType = mode;
    if (endDepth > 0.0f)
        param.endDepth = endDepth;
    PathGenerator& generator = *app.pathGenerator;
    if (clearFirst)
        generator.clear();
    generator.addSupport(tab, 4.0f);
    generator.parseSelected_2D(param);
}

DevMenu leftMouseMenu()
{
    return {"LeftMouse", {modeItem("Pick", 0), modeItem("Pan/Rotate(shift)", 1)}};
}

DevMenu contourMenu()
{
    return {"Contour",
            {contourItem("OneWay", 2, glm::vec3(0, 22, 0)),
             contourItem("TwoWay", 3, glm::vec3(0, 22, 0)),
             {"Drill", "", DevMenuItem::Kind::Queued, placeDrillSymbol},
             contourItem("OnPath Inside", 0, glm::vec3(25, 22, 0), 20.0f),
             contourItem("OnPath Outside", 1, glm::vec3(25, 22, 0)),
             contourItem("Offset", 4, glm::vec3(0, 22, 0))}};
}

namespace Utility {

void ImGUIHelper::test_contour_inner(Application& workspace)
{
    runContourTest(workspace, 2, glm::vec3(0, 22, 0), 0.0f, false);
}

void ImGUIHelper::test_contour_outter(Application& workspace)
{
    runContourTest(workspace, 4, glm::vec3(23, 22, 0), 0.0f, false);
}

void ImGUIHelper::test_contour_fill()
{
}

} // namespace Utility
