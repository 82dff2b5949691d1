/*
 * Builds a menu of scene tests from small factories that wrap an action into a menu item. The
 * wrapper hands the action a live scene or does nothing, so the actions themselves need no scene
 * check. Actions that make a mesh pass it to one helper, which gives it to the active coordinate
 * system or frees it. Click placement works in two steps: the item registers a callback with the
 * workspace, and the shape is made later at the point that callback receives.
 */
#include "workspace/devpanel/SceneMenu.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/MirrorMode.h"
#include "scene/Scene.h"
#include "workspace/Application.h"

#include <glm/matrix.hpp>

#include <stdexcept>

namespace {

DevMenuItem sceneItem(const char* label, const char* shortcut, DevMenuItem::Kind kind,
                      std::function<void(Application&, Scene&)> action)
{
    // The action moves into the item, which outlives this call. The scene is looked up at run
    // time, because a queued action runs later than the click and the scene may have changed by
    // then.
    return {label, shortcut, kind, [action = std::move(action)](Application& app) {
                if (app.scene)
                    action(app, *app.scene);
            }};
}

DevMenuItem inlineItem(const char* label, std::function<void(Application&, Scene&)> action)
{
    return sceneItem(label, "", DevMenuItem::Kind::Inline, std::move(action));
}

// For actions that should wait until the panel is built, such as clearing or loading the scene;
// the shortcut comes last because few items have one.
DevMenuItem queuedItem(const char* label, std::function<void(Application&, Scene&)> action,
                       const char* shortcut = "")
{
    return sceneItem(label, shortcut, DevMenuItem::Kind::Queued, std::move(action));
}

// Into the active coordinate system; without one the new mesh is dropped.
void addToActive(Scene& scene, Mesh* mesh)
{
    // Takes ownership of the mesh in either case, so callers must not use the pointer afterwards.
    // A null mesh is accepted and ignored.
    if (mesh && !scene.addToCoordinate(mesh))
        delete mesh;
}

void addSupport(Scene& scene, Mesh* support)
{
    // Tested here as well as in addToActive, because the name is written before the mesh is handed
    // on.
    if (!support)
        return;
    support->name = "testtrisupport";
    addToActive(scene, support);
}

void colourSelection(Scene& scene, const glm::vec3& rgb)
{
    // An empty selection leaves the loop without a pass, so the colour items need no check of
    // their own.
    for (Mesh* mesh : scene.selectedMeshes)
        if (mesh)
            mesh->setColor(rgb, true);
}

DevMenuItem mirrorFirst(const char* label, MirrorMode mode)
{
    return queuedItem(label, [mode](Application&, Scene& scene) {
        // The order matters: front may be called only once the list is known to have an element.
        if (scene.selectedMeshes.empty() || !scene.selectedMeshes.front())
            return;
        addToActive(scene, MeshHelper::mirrorClone(scene.selectedMeshes.front(), mode));
    });
}

DevMenuItem mirrorSelection(const char* label, MirrorMode mode)
{
    return queuedItem(label, [mode](Application&, Scene& scene) {
        if (scene.selectedMeshes.empty())
            return;
        // The list form returns one list of copies, and each is added or freed by itself. Without
        // an active coordinate system all of them are freed.
        for (Mesh* copy : MeshHelper::mirrorClone(scene.selectedMeshes, mode, true))
            addToActive(scene, copy);
    });
}

// A shape where the user clicks the grid, in the active coordinate system.
template <typename Make> DevMenuItem clickCreator(const char* label, Make make)
{
    // Clicking the item only arms the placement. The creator is copied into the item and again
    // into the callback, since both outlive this function.
    return {label, "", DevMenuItem::Kind::Queued, [make](Application& app) {
                app.placementMode = Application::PlacementGraphic;
                // The workspace keeps the callback: it asks its own scene.
                app.graphicPlacementCallbacks.push_back(
                    [make, owner = &app](const glm::vec3& point, float, float, bool, float, float,
                                         float, float, float, float) {
                        // The callback may come long after the item was clicked, so the scene and
                        // the active system are read now, not captured. The application pointer
                        // stays valid because the application itself holds the callback.
                        if (!owner->scene)
                            return;
                        Scene& scene = *owner->scene;
                        AxisNodeMesh* node = scene.getCoordinateById(scene.currentCoordinateId);
                        if (!node)
                            return;
                        // The clicked point is in world space and the new mesh is placed relative
                        // to the node. With w = 1 the node's translation counts: for a node moved
                        // by (10, 0, 0) and not turned, a click at (25, 0, 5) gives (15, 0, 5).
                        const glm::vec3 local =
                            glm::vec3(glm::inverse(node->worldMatrix) * glm::vec4(point, 1.0f));
                        addToActive(scene, make(local));
                    });
            }};
}

} // namespace

DevMenu sceneMenu()
{
    // Inline items act while the menu is being built, queued ones after it. Save, clear and load
    // are queued, so the scene is not emptied or replaced halfway through the frame.
    return {
        "Scene",
        {inlineItem("togglepick",
                    [](Application&, Scene& scene) { scene.pickAllLayers = !scene.pickAllLayers; }),
         inlineItem("add TriSupport test",
                    [](Application&, Scene& scene) {
                        addSupport(scene, MeshHelper::createTriangleSupport(glm::vec3(0.0f),
                                                                            glm::vec3(10.0f),
                                                                            glm::vec3(1, 0, 0)));
                    }),
         inlineItem("add CuboidSupport test",
                    [](Application&, Scene& scene) {
                        addSupport(scene, MeshHelper::createCuboidSupport(glm::vec3(15, 0, 0),
                                                                          glm::vec3(10.0f),
                                                                          glm::vec3(1, 0, 0)));
                    }),
         inlineItem("testManualmove",
                    [](Application&, Scene& scene) { scene.manualMove(5.0f, 0.0f, 0.0f); }),
         inlineItem("testManualRotate",
                    [](Application&, Scene& scene) { scene.manualRotate(30.0f); }),
         inlineItem("testManualScale",
                    [](Application&, Scene& scene) { scene.manualScale(0.3f, 1.0f, 0.0f); }),
         queuedItem(
             "SaveScene", [](Application&, Scene& scene) { scene.save("test.bin"); }, "Ctrl+S"),
         queuedItem(
             "ClearScene", [](Application&, Scene& scene) { scene.clear(false); }, "Ctrl+K"),
         queuedItem(
             "LoadScene", [](Application&, Scene& scene) { scene.load("test.bin"); }, "Ctrl+L"),
         queuedItem("toggle axis visiblity",
                    [](Application&, Scene& scene) {
                        // A scene without a mesh of this name is left alone.
                        if (Mesh* axis = scene.getMeshByName("axishelper"))
                            axis->show(!axis->visibility());
                    }),
         queuedItem("create circle",
                    [](Application&, Scene& scene) {
                        addToActive(scene, MeshHelper::createCircle(glm::vec3(0.0f), 20.0f));
                    }),
         queuedItem("create Rect",
                    [](Application&, Scene& scene) {
                        addToActive(scene,
                                    MeshHelper::createRect(glm::vec3(0.0f), 20.0f, 20.0f, false));
                    }),
         clickCreator(
             "create Mouse pick Rect",
             [](const glm::vec3& p) { return MeshHelper::createRect(p, 20.0f, 20.0f, false); }),
         clickCreator("create Mouse pick circle",
                      [](const glm::vec3& p) { return MeshHelper::createCircle(p, 20.0f); }),
         queuedItem("SetColorRed",
                    [](Application&, Scene& scene) { colourSelection(scene, glm::vec3(1, 0, 0)); }),
         queuedItem("SetColorYellow",
                    [](Application&, Scene& scene) { colourSelection(scene, glm::vec3(1, 1, 0)); }),
         mirrorFirst("MirrorAxisX", MirrorAxisX),
         mirrorFirst("MirrorAxisY", MirrorAxisY),
         mirrorFirst("MirrorAxisZ", MirrorAxisZ),
         mirrorFirst("MirrorSelfX", MirrorSelfX),
         mirrorFirst("MirrorSelfY", MirrorSelfY),
         mirrorFirst("MirrorSelfZ", MirrorSelfZ),
         mirrorFirst("MirrorContentX", MirrorContentX),
         mirrorFirst("MirrorContentY", MirrorContentY),
         mirrorFirst("MirrorContentZ", MirrorContentZ),
         mirrorSelection("MirrorContentXs", MirrorContentX),
         mirrorSelection("MirrorContentYs", MirrorContentY),
         mirrorSelection("MirrorContentZs", MirrorContentZ),
         {"CauseException", "", DevMenuItem::Kind::Inline,
          [](Application&) { throw std::runtime_error("CauseException"); }}}};
}
