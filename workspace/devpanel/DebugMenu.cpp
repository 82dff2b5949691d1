#include "workspace/devpanel/DebugMenu.h"

#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/ToolpathDump.h"

#include "render/core/DrawnValue.h"
#include "render/core/Material.h"
#include "scene/Mesh.h"
#include "scene/MeshLook.h"
#include "scene/Scene.h"
#include "workspace/Application.h"

#include <imgui.h>

namespace {

DevMenuItem debugItem(const char* label, std::function<void(Scene&)> action)
{
    return {label, "", DevMenuItem::Kind::Inline, [action = std::move(action)](Application& app) {
                if (app.scene)
                    action(*app.scene);
            }};
}

void noteDebugItem(const char* label)
{
    Utility::ImGUIHelper::get()->noteItem(label);
}

// A check item that reads the switch every frame.
void drawAoSwitch(Application& app)
{
    if (ImGui::MenuItem("AO", nullptr, app.isAOEnabled(), true))
        app.setAOEnabled(!app.isAOEnabled());
    noteDebugItem("AO");
}

// Each control shows the workspace's value of this frame and writes back
// only what the user changed.
void aoSlider(Application& app, const char* label, float (Application::*get)() const,
              void (Application::*set)(float), float low, float high, const char* format)
{
    float value = (app.*get)();
    if (ImGui::SliderFloat(label, &value, low, high, format, 0))
        (app.*set)(value);
    noteDebugItem(label);
}

void drawAoSettings(Application& app)
{
    if (!app.isAOEnabled())
        return;
    const bool open = ImGui::BeginMenu("AO Settings", true);
    noteDebugItem("AO Settings");
    if (!open)
        return;
    aoSlider(app, "Radius (px)", &Application::getAORadiusPixels, &Application::setAORadiusPixels,
             2.0f, 96.0f, "%.0f");
    aoSlider(app, "Strength", &Application::getAOStrength, &Application::setAOStrength, 0.0f, 1.0f,
             "%.2f");
    aoSlider(app, "Power", &Application::getAOPower, &Application::setAOPower, 0.25f, 4.0f, "%.2f");
    aoSlider(app, "Bias Ratio", &Application::getAOBiasRatio, &Application::setAOBiasRatio, 0.001f,
             0.1f, "%.3f");
    const char* const views[] = {"Composite", "AO", "G-buffer Coverage", "Depth", "Normal"};
    int view = app.getAODebugView();
    if (ImGui::Combo("Debug View", &view, views, 5))
        app.setAODebugView(view);
    noteDebugItem("Debug View");
    ImGui::EndMenu();
}

// A look shared by many nodes stays as it is for the others.
void toggleWireframe(DrawnValue<Material*>& material)
{
    changeMaterialLook(material, [](Material& look) { look.wireframe = !look.wireframe; });
}

} // namespace

DevMenu debugMenu()
{
    return {"Debug",
            {debugItem("wireframe",
                       [](Scene& scene) {
                           for (Mesh* mesh : scene.selectedMeshes)
                               if (mesh)
                                   toggleWireframe(mesh->material);
                       }),
             {"##ao-switch", "", DevMenuItem::Kind::Widget, drawAoSwitch},
             {"##ao-settings", "", DevMenuItem::Kind::Widget, drawAoSettings},
             debugItem("AddCube",
                       [](Scene& scene) {
                           scene.add(scene.addMeshCube(glm::vec3(0.0f, 100.0f, 0.0f), 100.0f,
                                                       100.0f, 100.0f));
                       }),
             debugItem("AddSphere",
                       [](Scene& scene) {
                           scene.add(scene.addMeshSphere(glm::vec3(0.0f), 100.0f, 64, 64));
                       }),
             debugItem("AddCylinder",
                       [](Scene& scene) {
                           scene.add(
                               scene.addMeshCylinder(glm::vec3(0.0f), 30.0f, 10.0f, 50.0f, 36, 1));
                       }),
             debugItem("AddPyramid",
                       [](Scene& scene) {
                           // The scene hangs it below the active coordinate
                           // system; without one nobody would own it.
                           Mesh* pyramid =
                               scene.addMeshPyramid(glm::vec3(0.0f), 30.0f, 10.0f, 50.0f);
                           if (pyramid && !pyramid->parent)
                               delete pyramid;
                       }),
             {"ArcFitter", "", DevMenuItem::Kind::Inline,
              [](Application& app) { writeToolpathDump(app, toolpathDumpPath()); }}}};
}
