/*
 * Mirrors a running milling simulation into the scene and draws its control window. Each frame
 * takes one status snapshot, then queues scene changes: a new stock mesh when the simulation hands
 * out a surface, a cutter update when the move or tool differs from the last. The queued actions
 * run later and find their meshes through ids in the shared window state, which also holds the
 * display transform and the tool the cutter was built for. This happens before the test for an
 * open window, so the meshes keep following the simulation while it is closed.
 */
#include "workspace/devpanel/TridexelWindow.h"

#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/TridexelWindowState.h"

#include "geometry/GeometryTool.h"
#include "render/core/Geometry.h"
#include "render/core/MatcapMaterial.h"
#include "render/core/PBRMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "workspace/Application.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kMinCell = 0.4f;
constexpr float kMaxCell = 2.0f;
constexpr float kSameTool = 0.00001f;

float clampCell(float value)
{
    return std::clamp(value, kMinCell, kMaxCell);
}

// The tool the cutter mesh was last built for is the status's tool.
bool builtForTool(const TridexelWindowState& state, const tridexel::MillingTridexel::Status& s)
{
    return state.lastCutterToolId == s.toolNumber &&
           std::fabs(state.lastCutterDiameter - s.toolDiameter) <= kSameTool &&
           std::fabs(state.lastCutterLength - s.fluteLength) <= kSameTool &&
           state.lastCutterBall == s.toolRoundTip;
}

void queueSimAction(std::function<void()> action)
{
    // The action runs after the caller has returned, so it must own what it captures; only `app`
    // may be held by reference.
    Utility::ImGUIHelper::get()->pendingActions.push_back(std::move(action));
}

void reload(TridexelWindowState& state)
{
    // The caller makes sure that a simulation exists. Setting the last move to -1 matches no real
    // move number, so the next valid status refreshes the cutter even if it stands at the same
    // move as before.
    state.appliedCellSize = state.cellSize;
    state.lastCutterMove = -1;
    state.simulation->load(state.gcodeText, state.cellSize);
}

void noteSimItem(const std::string& label)
{
    Utility::ImGUIHelper::get()->noteItem(label);
}

// Under the active coordinate node when there is one, else in "Geometry".
void placeInScene(Scene& scene, Mesh* mesh)
{
    if (AxisNodeMesh* node = scene.getCoordinateById(scene.currentCoordinateId)) {
        // The product is the mesh's pose relative to the node, so that parenting does not shift
        // it: with the node at x = 10 and the mesh at the origin, the relative x is -10.
        mesh->setTransform(glm::inverse(node->worldMatrix) * mesh->worldMatrix, true);
        node->add(mesh);
    } else {
        scene.add("Geometry", mesh);
    }
}

// A selected mesh may still be pointed at by the selection: the scene keeps
// it until its retired meshes are released.
void dropMesh(Scene& scene, Mesh* mesh)
{
    const bool held = mesh->selected ||
                      std::find(scene.selectedMeshes.begin(), scene.selectedMeshes.end(), mesh) !=
                          scene.selectedMeshes.end();
    if (held) {
        scene.retire(mesh);
        return;
    }
    // Taken out of the scene first, so that the scene does not hold a pointer to freed memory.
    scene.remove(mesh);
    delete mesh;
}

// Builds the cutter with its tip at the origin and its body along +z, which is what
// tridexelCutterPose relies on. The mesh is in no scene yet; the caller places it.
Mesh* buildCutterMesh(const tridexel::MillingTridexel::Status& status)
{
    // The floors of 0.01 keep a zero or negative size from giving a degenerate shape.
    const float r = std::max(0.5f * status.toolDiameter, 0.01f);
    const float length = std::max(status.fluteLength, 0.01f);
    CutterPrimitives parts;
    // The ball is a whole sphere raised by its radius, with the cylinder starting at its centre.
    // For diameter 6 and length 20, r is 3, the sphere spans z 0 to 6, h is 17 and the cylinder,
    // centred at 11.5, spans 3 to 20. If the length is less than the radius, h falls to 0.01 and
    // the sphere alone sets the height.
    if (status.toolRoundTip) {
        appendCutterPrimitive(parts, Utility::GeometryTool::getSphere(r, 36, 18),
                              glm::vec3(0.0f, 0.0f, r));
        const float h = std::max(length - r, 0.01f);
        appendCutterPrimitive(parts, Utility::GeometryTool::getCylinder(r, r, h, 36, 1, false),
                              glm::vec3(0.0f, 0.0f, h / 2.0f + r));
    } else {
        appendCutterPrimitive(parts, Utility::GeometryTool::getCylinder(r, r, length, 36, 1, false),
                              glm::vec3(0.0f, 0.0f, length / 2.0f));
    }
    auto* geometry = new Geometry();
    geometry->position.setData(parts.positions);
    geometry->normal.setData(parts.normals);
    if (!parts.uvs.empty())
        geometry->uv.setData(parts.uvs);
    geometry->indices.setData(parts.indices);
    auto* mesh = new Mesh(geometry, new PBRMaterial(), 1);
    mesh->name = "TriDexel G-code cutter";
    geometry->generate(true, false);
    mesh->markBoundsDirty();
    mesh->addBoundingMesh(false);
    mesh->setColor(glm::vec3(0.88f, 0.22f, 0.08f), true);
    return mesh;
}

void drawWindowBody(Application& app, TridexelWindowState& state,
                    const tridexel::MillingTridexel::Status& status)
{
    // The test for the end of the drag asks about the last submitted widget, so no other widget
    // may be put between this slider and that test.
    ImGui::SliderFloat("Cell size (mm)", &state.cellSize, kMinCell, kMaxCell, "%.1f", 0);
    noteSimItem("Cell size (mm)");
    state.cellSize = clampCell(state.cellSize);
    // Reloading costs a whole new stock: only once the drag has ended.
    if (ImGui::IsItemDeactivatedAfterEdit() && state.simulation && !state.gcodeText.empty())
        reload(state);

    // Differs from the slider during a drag, as the running stock keeps the size it was loaded
    // with.
    ImGui::Text("Applied cell: %.1f mm", static_cast<double>(state.appliedCellSize));
    if (ImGui::Checkbox("Show stock", &state.showStock)) {
        // The flag is kept even if no stock exists yet; replaceTridexelStockMesh applies it to the
        // next mesh.
        if (app.scene && !state.stockMeshId.empty())
            if (Mesh* stock = app.scene->getMeshById(state.stockMeshId))
                stock->show(state.showStock);
    }
    noteSimItem("Show stock");
    ImGui::TextWrapped("Status: %s", status.message.c_str());
    noteSimItem("Status: " + status.message);
    // A program without moves shows 0 instead of dividing by zero; move 50 of 200 gives 0.25.
    const float progress = status.totalMoves != 0 ? static_cast<float>(status.currentMove) /
                                                        static_cast<float>(status.totalMoves)
                                                  : 0.0f;
    ImGui::ProgressBar(progress, ImVec2(-1.0f, 0.0f), nullptr);

    if (status.ready && state.simulation) {
        // The slider edits a copy, and a seek is sent only in a frame where the user changes it,
        // so normal playback is not disturbed.
        float p = progress;
        if (ImGui::SliderFloat("Progress", &p, 0.0f, 1.0f, "%.3f", ImGuiSliderFlags_AlwaysClamp))
            state.simulation->seek(p);
        noteSimItem("Progress");
        // Label and action use the same snapshot, so a click does what the button said even if the
        // simulation has changed state since.
        const char* playLabel = status.playing ? "Pause" : "Play";
        if (ImGui::Button(playLabel)) {
            if (status.playing)
                state.simulation->pause();
            else
                state.simulation->play();
        }
        noteSimItem(playLabel);
        ImGui::SameLine(0.0f, -1.0f);
        if (ImGui::Button("Step"))
            state.simulation->step();
        noteSimItem("Step");
        ImGui::SameLine(0.0f, -1.0f);
        if (ImGui::Button("Reset"))
            state.simulation->reset();
        noteSimItem("Reset");
        ImGui::SameLine(0.0f, -1.0f);
        if (!state.gcodeText.empty()) {
            // Loads the kept program again from the start at the slider's cell size.
            if (ImGui::Button("Restart precision"))
                reload(state);
            noteSimItem("Restart precision");
        }
    }

    const std::string moves =
        "Move: " + std::to_string(status.currentMove) + " / " + std::to_string(status.totalMoves);
    ImGui::TextUnformatted(moves.c_str());
    noteSimItem(moves);
    ImGui::Text("Elapsed: %.2f s", status.elapsedSeconds);
    if (status.failed) {
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.3f, 1.0f),
                           "Increase cell size if the grid is too large.");
        noteSimItem("Increase cell size if the grid is too large.");
    }
}

} // namespace

tridexel::MillingTridexel::Status idleTridexelStatus()
{
    tridexel::MillingTridexel::Status status;
    status.message = "Ready";
    // The quaternion takes w first, so this is no rotation. With the identity stock transform it
    // leaves the display transform neutral until a simulation exists.
    status.toolOrientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    status.stockTransform = glm::mat4(1.0f);
    return status;
}

void displayTridexelWindow(Application& app)
{
    TridexelWindowState& state = tridexelWindowState();
    const tridexel::MillingTridexel::Status status =
        state.simulation ? state.simulation->status() : idleTridexelStatus();
    // Stored before any action is queued, because both mesh updates read it when they run.
    state.displayTransform = status.stockTransform;

    if (state.simulation) {
        // Shared ownership keeps the surface alive until the queued action has run and lets the
        // action be copied without copying the vertices.
        auto surface = std::make_shared<tridexel::SurfaceMesh>();
        if (state.simulation->consumeSurface(*surface))
            queueSimAction([&app, surface] { replaceTridexelStockMesh(app, *surface); });
    }

    if (status.toolValid) {
        const bool unchanged =
            builtForTool(state, status) &&
            state.lastCutterMove == static_cast<std::int64_t>(status.currentMove);
        if (!unchanged) {
            // Noted when queued, not when run, so the same move is not queued again. The tool
            // fields are different: updateTridexelCutterMesh sets them once the mesh is really
            // built.
            state.lastCutterMove = static_cast<std::int64_t>(status.currentMove);
            queueSimAction([&app, status] { updateTridexelCutterMesh(app, status); });
        }
    } else if (!state.cutterMeshId.empty()) {
        // Without a valid tool the queued update only hides the cutter; -1 forces a refresh when a
        // tool comes back.
        state.lastCutterMove = -1;
        queueSimAction([&app, status] { updateTridexelCutterMesh(app, status); });
    }

    if (!state.windowOpen)
        return;
    ImGui::SetNextWindowSize(ImVec2(440.0f, 230.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("TriDexel Simulation", &state.windowOpen, 0))
        drawWindowBody(app, state, status);
    // ImGui needs End after each Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
}

void replaceTridexelStockMesh(Application& app, const tridexel::SurfaceMesh& surface)
{
    if (!app.scene)
        return;
    Scene& scene = *app.scene;
    TridexelWindowState& state = tridexelWindowState();
    // The old stock goes before the new surface is checked, so an empty surface clears the
    // display. The lookup by id copes with a mesh that has already left the scene.
    if (!state.stockMeshId.empty())
        if (Mesh* old = scene.getMeshById(state.stockMeshId))
            dropMesh(scene, old);
    state.stockMeshId.clear();
    if (surface.vertices.empty() || surface.indices.empty())
        return;

    const glm::mat4& m = state.displayTransform;
    // The upper 3x3 part leaves out the translation, which must move positions but not normals;
    // normalizing then takes out a uniform scale.
    const glm::mat3 turn(m);
    std::vector<glm::vec3> positions, normals;
    positions.reserve(surface.vertices.size());
    normals.reserve(surface.vertices.size());
    for (const tridexel::SurfaceVertex& v : surface.vertices) {
        positions.push_back(glm::vec3(m * glm::vec4(v.position, 1.0f)));
        normals.push_back(glm::normalize(turn * v.normal));
    }
    Mesh* mesh = MeshHelper::createMeshFrom(positions, surface.indices, normals, {});
    if (!mesh)
        return;
    mesh->name = "TriDexel milling stock";
    // The mesh arrives with a material of its own, which has to be freed before the pointer is
    // overwritten.
    delete mesh->material;
    mesh->material = new MatcapMaterial();
    mesh->setColor(glm::vec3(0.72f, 0.76f, 0.82f), true);
    mesh->show(state.showStock);
    placeInScene(scene, mesh);
    state.stockMeshId = mesh->uuid;
}

void updateTridexelCutterMesh(Application& app, const tridexel::MillingTridexel::Status& status)
{
    if (!app.scene)
        return;
    Scene& scene = *app.scene;
    TridexelWindowState& state = tridexelWindowState();
    Mesh* cutter = state.cutterMeshId.empty() ? nullptr : scene.getMeshById(state.cutterMeshId);
    if (!status.toolValid) {
        // Hidden rather than dropped, so the same tool can return without a rebuild.
        if (cutter)
            cutter->show(false);
        return;
    }
    // A plain move changes only the pose; geometry is built again for a missing mesh or a
    // different tool.
    if (!cutter || !builtForTool(state, status)) {
        if (cutter)
            dropMesh(scene, cutter);
        cutter = buildCutterMesh(status);
        // These four fields are what builtForTool compares, so they must be updated together with
        // the mesh.
        state.lastCutterToolId = status.toolNumber;
        state.lastCutterDiameter = status.toolDiameter;
        state.lastCutterLength = status.fluteLength;
        state.lastCutterBall = status.toolRoundTip;
        placeInScene(scene, cutter);
        state.cutterMeshId = cutter->uuid;
    }
    // Must follow placeInScene, which sets a transform of its own when a coordinate node is
    // active.
    cutter->setTransform(tridexelCutterPose(state.displayTransform, status), true);
    cutter->show(true);
}

void appendCutterPrimitive(CutterPrimitives& into, const Utility::PositionIndices& primitive,
                           const glm::vec3& offset)
{
    // Taken before the new positions go in: with 100 vertices already present, the primitive's
    // index 0 becomes 100. Normals need no offset, since a shift does not turn them.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    for (const glm::vec3& p : primitive.positions)
        into.positions.push_back(p + offset);
    into.normals.insert(into.normals.end(), primitive.normals.begin(), primitive.normals.end());
    into.uvs.insert(into.uvs.end(), primitive.uvs.begin(), primitive.uvs.end());
    for (std::uint32_t i : primitive.indices)
        into.indices.push_back(i + base);
}

glm::mat4 tridexelCutterPose(const glm::mat4& displayTransform,
                             const tridexel::MillingTridexel::Status& status)
{
    const glm::quat& q = status.toolOrientation;
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // A quaternion of length 2 is scaled back to 1. One that is near zero, infinite or NaN cannot
    // be scaled and becomes no rotation.
    const glm::quat unit = length > 0.000001f && std::isfinite(length)
                               ? glm::quat(q.w / length, q.x / length, q.y / length, q.z / length)
                               : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Read from right to left: the cutter turns about its tip, moves to the tool position, then
    // goes through the display transform like the stock's vertices.
    return displayTransform * glm::translate(glm::mat4(1.0f), status.toolPosition) *
           glm::mat4_cast(unit);
}
