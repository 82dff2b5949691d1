/*
 * Draws the four-axis window and carries out what its buttons ask for. While the window is open, a
 * frame collects finished lines from the job, queues their import, draws the controls from one
 * status copy and queues the clicked actions. Starting a job, importing, switching stages and
 * starting the simulation thus happen after the frame; the export goes further and waits for the
 * event loop, because its dialog blocks. The window state is shared by drawing code and actions,
 * and the stage lists passed between them count from 1, while the state's arrays count from 0.
 */
#include "workspace/devpanel/Toolpath4dWindow.h"

#include "workspace/devpanel/DevFileDialogs.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/Toolpath4dImport.h"
#include "workspace/devpanel/Toolpath4dJobCalls.h"
#include "workspace/devpanel/Toolpath4dStages.h"
#include "workspace/devpanel/TridexelWindowState.h"

#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/services/SceneTriangleMesh.h"
#include "simulation/MillingTridexel.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <imgui.h>

#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

namespace {

const ImVec4 kErrorColour(1.0f, 0.45f, 0.35f, 1.0f);
const ImVec4 kOkColour(0.45f, 1.0f, 0.55f, 1.0f);
const char* const kStageNames[kToolpath4dStageCount] = {"Rough", "Middle", "Finish"};
const char* const kBasicKinds[] = {"Flat end", "Ball nose"};
// The position in this list is the stored kind. Kinds 2 and 3 are treated as tapered by the inputs
// and by their check, so the order must stay.
const char* const kFinishKinds[] = {"Flat end", "Ball nose", "Tapered ball nose",
                                    "Tapered flat end"};

// The action runs in postProcess, after this frame's drawing functions have returned, so it must
// capture their local values by copy or share them.
void queue4dAction(std::function<void()> action)
{
    Utility::ImGUIHelper::get()->pendingActions.push_back(std::move(action));
}

// Call it straight after the widget, because the rectangle recorded is that of the item drawn
// last.
void note4dItem(const std::string& label)
{
    Utility::ImGUIHelper::get()->noteItem(label);
}

// An empty text removes the message line, since the window draws it only when there is something
// to show.
void setMessage(Toolpath4dWindowState& state, std::string text, bool error)
{
    state.message = std::move(text);
    state.messageIsError = error;
}

bool stageHasProgram(const Path4d::GCodeJobStatus& status, int stage)
{
    // The stage is not checked and must be 0 to 2; the caller's loop keeps to that.
    const bool has[kToolpath4dStageCount] = {status.hasRough, status.hasMiddle, status.hasFinish};
    return has[stage];
}

std::string jobHeader()
{
    // Used for the export and for the simulation, so both ask for the program with the same kind
    // of header.
    return Interaction::getInstance(nullptr)->getMetadataHeader({}, false);
}

void drawInputs(Toolpath4dWindowState& state)
{
    ImGui::TextUnformatted("Input: currently selected model");
    ImGui::Combo("Rough tool type", &state.roughToolKind, kBasicKinds, 2);
    note4dItem("Rough tool type");
    ImGui::InputFloat("Rough tool diameter (mm)", &state.roughToolDiameter, 0.1f, 0.5f, "%.2f", 0);
    note4dItem("Rough tool diameter (mm)");
    ImGui::Combo("Middle tool type", &state.middleToolKind, kBasicKinds, 2);
    note4dItem("Middle tool type");
    ImGui::InputFloat("Middle tool diameter (mm)", &state.middleToolDiameter, 0.1f, 0.5f, "%.2f",
                      0);
    note4dItem("Middle tool diameter (mm)");
    ImGui::Combo("Finish tool type", &state.finishToolKind, kFinishKinds, 4);
    note4dItem("Finish tool type");
    ImGui::InputFloat("Finish tip diameter (mm)", &state.finishTipDiameter, 0.05f, 0.1f, "%.3f", 0);
    note4dItem("Finish tip diameter (mm)");
    // Shank and angle appear for the tapered kinds only. Their values stay in the state while
    // hidden and come back when a tapered kind is chosen again.
    if (state.finishToolKind >= 2) {
        ImGui::InputFloat("Finish shank diameter (mm)", &state.finishShankDiameter, 0.1f, 0.5f,
                          "%.3f", 0);
        note4dItem("Finish shank diameter (mm)");
        ImGui::InputFloat("Finish included angle (deg)", &state.finishIncludedAngle, 1.0f, 5.0f,
                          "%.1f", 0);
        note4dItem("Finish included angle (deg)");
    }
}

// An operation's show state changed elsewhere shows here in the next frame.
void followOperations(Toolpath4dWindowState& state)
{
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return;
    // The operation wins over the window's flag. A click on a box survives this because its queued
    // action updates the operation before the next frame reads it. A stage without an operation
    // keeps the window's flag.
    for (int stage = 0; stage < kToolpath4dStageCount; ++stage)
        if (Paths* path = findToolpath4dPath(system, stage))
            state.stageVisible[stage] = path->getShowState();
}

void drawStageBoxes(Application& app, Toolpath4dWindowState& state)
{
    for (int stage = 0; stage < kToolpath4dStageCount; ++stage) {
        const std::string label = std::string("Show ") + kStageNames[stage];
        if (ImGui::Checkbox(label.c_str(), &state.stageVisible[stage])) {
            const bool visible = state.stageVisible[stage];
            // The new value is copied, so the action applies what was clicked even if the flag
            // changes before it runs.
            queue4dAction(
                [&app, stage, visible] { setToolpath4dStageVisible(app, stage, visible); });
        }
        note4dItem(label);
        if (stage + 1 < kToolpath4dStageCount)
            ImGui::SameLine(0.0f, -1.0f);
    }
}

void drawGenerateRow(Application& app, const Toolpath4dWindowState& state,
                     const Path4d::GCodeJobStatus& status)
{
    // The row has three forms: a placeholder while a job runs, a hint while the inputs are
    // invalid, and otherwise the buttons. A job can therefore be requested only with inputs that
    // passed the check.
    if (status.running) {
        ImGui::Button("Generating...", ImVec2(-1.0f, 0.0f));
        note4dItem("Generating...");
        return;
    }
    if (!toolpath4dInputsValid(state.toolInputs())) {
        const char* hint = "Check tool diameters and tapered-tool angle.";
        ImGui::TextColored(kErrorColour, "%s", hint);
        note4dItem(hint);
        return;
    }
    const char* const labels[] = {"Generate rough", "Generate middle", "Generate finish"};
    // The index is also the job mode: 0 rough, 1 middle, 2 finish. The wide button below passes 3
    // for all stages.
    for (int mode = 0; mode < 3; ++mode) {
        if (ImGui::Button(labels[mode], ImVec2(160.0f, 0.0f)))
            queue4dAction([&app, mode] { generateToolpath4dGCode(app, mode); });
        note4dItem(labels[mode]);
        if (mode < 2)
            ImGui::SameLine(0.0f, -1.0f);
    }
    if (ImGui::Button("Generate all", ImVec2(-1.0f, 0.0f)))
        queue4dAction([&app] { generateToolpath4dGCode(app, 3); });
    note4dItem("Generate all");
}

void drawExportAndSimulation(Application& app, Toolpath4dWindowState& state,
                             const Path4d::GCodeJobStatus& status, const std::vector<int>& stages)
{
    // The button stays away from the click until the dialog has ended, so a second dialog cannot
    // be asked for meanwhile.
    if (!status.running && !state.exportPending) {
        if (ImGui::Button("Export GCode...", ImVec2(-1.0f, 0.0f))) {
            if (stages.empty()) {
                // The message line is drawn after this function, so the text shows in the same
                // frame.
                setMessage(state, "No visible generated toolpath is available for export.", true);
            } else {
                // Set at the click, not in the action, because the dialog opens only after the
                // queue and a timer have run. The stages are copied, so the export covers what was
                // visible when the user clicked.
                state.exportPending = true;
                queue4dAction([stages] { exportToolpath4dGCode(stages); });
            }
        }
        note4dItem("Export GCode...");
    }
    // A simulation needs a job at rest and at least one visible stage with a program.
    if (status.running || stages.empty())
        return;
    TridexelWindowState& tridexel = tridexelWindowState();
    ImGui::SliderFloat("TriDexel cell (mm)", &tridexel.cellSize, 0.4f, 2.0f, "%.1f", 0);
    note4dItem("TriDexel cell (mm)");
    // The slider also takes typed numbers, which may pass its ends: 5 becomes 2.0 and 0.1 becomes
    // 0.4.
    tridexel.cellSize = std::clamp(tridexel.cellSize, 0.4f, 2.0f);
    if (ImGui::Button("TriDexel simulation", ImVec2(-1.0f, 0.0f))) {
        const float cell = std::clamp(tridexel.cellSize, 0.4f, 2.0f);
        queue4dAction([&app, stages, cell] { startToolpath4dTridexel(app, stages, cell); });
    }
    note4dItem("TriDexel simulation");
}

void drawStatus(const Path4d::GCodeJobStatus& status)
{
    ImGui::Separator();
    ImGui::TextWrapped("Status: %s", status.status.c_str());
    note4dItem("Status: " + status.status);
    // Without steps there is no bar, which also avoids dividing by zero. Step 3 of 12 fills a
    // quarter.
    if (status.stepCount > 0)
        ImGui::ProgressBar(static_cast<float>(status.step) / static_cast<float>(status.stepCount),
                           ImVec2(-1.0f, 0.0f), nullptr);
    ImGui::Text("Triangles: %llu", static_cast<unsigned long long>(status.triangleCount));
    ImGui::Text("Moves: %llu", static_cast<unsigned long long>(status.moveCount));
    ImGui::Text("Elapsed Seconds: %.3f", status.elapsedSeconds);
    if (!status.running)
        ImGui::Text("Total Seconds: %.3f", status.totalSeconds);
}

void runExportDialog(const std::vector<int>& stages)
{
    // Each way out of this function has to clear exportPending; otherwise the export button would
    // not come back.
    Toolpath4dWindowState& state = toolpath4dWindowState();
    const QString start =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/toolpath4d.nc";
    const QString path = devSaveFileName("Export Toolpath4D GCode", start,
                                         "GCode files (*.nc *.gcode);;All files (*)");
    // A cancelled dialog leaves the last message as it was.
    if (path.isEmpty()) {
        state.exportPending = false;
        return;
    }
    // This runs from a timer, so no caller of ours could catch an exception; failures are turned
    // into a message instead of leaving through the event loop.
    try {
        std::string error;
        const bool ok = toolpath4dJobCalls().ExportGeneratedGCode(path.toStdString(), jobHeader(),
                                                                  stages, error);
        if (ok)
            setMessage(state, "Exported: " + path.toStdString(), false);
        else
            setMessage(state, "Export failed: " + error, true);
    } catch (const std::exception& e) {
        setMessage(state, std::string("Export failed: ") + e.what(), true);
    } catch (...) {
        setMessage(state, "Export failed: unknown error.", true);
    }
    state.exportPending = false;
}

} // namespace

bool toolpath4dInputsValid(const Toolpath4dToolInputs& in)
{
    // Rough 6, middle 3 and tip 0.5 pass, equal rough and middle diameters pass, and rough 3 with
    // middle 6 fails. A value that is not a number fails too, since comparisons with it are false.
    const bool basic = in.roughToolDiameter > 0.0f && in.middleToolDiameter > 0.0f &&
                       in.finishTipDiameter > 0.0f && in.roughToolDiameter >= in.middleToolDiameter;
    if (!basic)
        return false;
    // Flat and ball cutters have no taper, so a leftover shank or angle does not block them.
    if (in.finishToolKind < 2)
        return true;
    // The angle must lie strictly between 0 and 180, while a tip as wide as the shank is allowed.
    return in.finishIncludedAngle > 0.0f && in.finishIncludedAngle < 180.0f &&
           in.finishTipDiameter <= in.finishShankDiameter;
}

std::vector<int> visibleToolpath4dStages(Application& app, const Path4d::GCodeJobStatus& status)
{
    const Toolpath4dWindowState& state = toolpath4dWindowState();
    std::vector<int> stages;
    if (!app.scene)
        return stages;
    for (int stage = 0; stage < kToolpath4dStageCount; ++stage) {
        // A stage counts when its box is ticked, it was imported and the job still holds its
        // program; the scene lookup below then drops meshes deleted since. With rough hidden and
        // the other two complete, the result is {2, 3}.
        if (!state.stageVisible[stage] || state.stageMeshIds[stage].empty() ||
            !stageHasProgram(status, stage))
            continue;
        if (app.scene->getMeshById(state.stageMeshIds[stage]))
            stages.push_back(stage + 1);
    }
    return stages;
}

void displayToolpath4dWindow(Application& app)
{
    Toolpath4dWindowState& state = toolpath4dWindowState();
    // A closed window does not ask the job for lines, so they are fetched only once it is open
    // again.
    if (!state.open)
        return;
    Toolpath4dJobCalls& job = toolpath4dJobCalls();
    // The lines must outlive this frame, and a std::function has to be copyable; the shared
    // pointer serves both without copying the lines.
    auto lines = std::make_shared<std::vector<Path4d::ToolpathLine>>();
    if (job.ConsumeGeneratedToolpath(*lines))
        queue4dAction([&app, lines] { importToolpath4dLines(app, std::move(*lines)); });
    // One copy for the whole frame, so the buttons, the stage list and the status text agree with
    // each other.
    const Path4d::GCodeJobStatus status = job.GetGCodeJobStatus();

    ImGui::SetNextWindowSize(ImVec2(560.0f, 360.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Toolpath4D", &state.open, 0)) {
        drawInputs(state);
        // Before the boxes are drawn, so they show the operations' present state and a click is
        // not overwritten in the same frame.
        followOperations(state);
        drawStageBoxes(app, state);
        drawGenerateRow(app, state, status);
        // After the boxes, so a stage ticked or cleared in this frame already counts for export
        // and simulation.
        const std::vector<int> stages = visibleToolpath4dStages(app, status);
        drawExportAndSimulation(app, state, status, stages);
        if (!state.message.empty()) {
            ImGui::TextColored(state.messageIsError ? kErrorColour : kOkColour, "%s",
                               state.message.c_str());
            note4dItem(state.message);
        }
        drawStatus(status);
    }
    // ImGui requires End after Begin even when Begin returns false for a collapsed window, so it
    // stands outside the condition.
    ImGui::End();
}

void generateToolpath4dGCode(Application& app, int mode)
{
    Toolpath4dWindowState& state = toolpath4dWindowState();
    Scene* scene = app.scene.get();
    const Utility::GeometryHelper::TriangleMesh model =
        Utility::GeometryHelper::CollectSelectedWorldTriangleMesh(scene);
    // Checked before the state or the job is touched, so an empty selection changes nothing but
    // the message.
    if (model.vertices.empty() || model.triangles.empty()) {
        setMessage(state, "Select at least one triangle model first.", true);
        return;
    }
    // The import writes these uuids into the operations, and the simulation later hides the meshes
    // they name.
    state.jobMeshUuids.clear();
    if (scene)
        for (Mesh* mesh : scene->selectedMeshes)
            if (mesh)
                state.jobMeshUuids.push_back(mesh->uuid);

    Path4d::GCodeJobConfig config;
    config.mode = mode;
    config.roughToolShape = state.roughToolKind;
    config.middleToolShape = state.middleToolKind;
    config.finishToolShape = state.finishToolKind;
    config.roughToolDiameter = state.roughToolDiameter;
    config.middleToolDiameter = state.middleToolDiameter;
    config.finishTipDiameter = state.finishTipDiameter;
    config.finishShankDiameter = state.finishShankDiameter;
    config.finishIncludedAngle = state.finishIncludedAngle;
    // The job takes loose triangles, three corners each, not an index list: 12 triangles give up
    // to 36 points.
    config.vertices.reserve(3 * model.triangles.size());
    const std::size_t n = model.vertices.size();
    for (const glm::uvec3& t : model.triangles) {
        // A triangle with an index past the vertices is left out whole, which keeps the point
        // count a multiple of three.
        if (t.x >= n || t.y >= n || t.z >= n)
            continue;
        config.vertices.push_back(model.vertices[t.x]);
        config.vertices.push_back(model.vertices[t.y]);
        config.vertices.push_back(model.vertices[t.z]);
    }
    if (!toolpath4dJobCalls().StartGCodeJob(config))
        return; // a job runs already
    // The lines of this job become operations with these cutters, whatever
    // the inputs say by the time it ends.
    state.jobTools = state.toolInputs();
    // An accepted job clears the message of an earlier attempt.
    setMessage(state, std::string(), false);
}

void exportToolpath4dGCode(std::vector<int> stages)
{
    // The dialog runs its own event loop: never inside the frame.
    QTimer::singleShot(0, [stages = std::move(stages)] { runExportDialog(stages); });
}

void startToolpath4dTridexel(Application& app, std::vector<int> stages, float cellSize)
{
    Toolpath4dWindowState& state = toolpath4dWindowState();
    TridexelWindowState& tridexel = tridexelWindowState();
    std::string error;
    // The program is fetched before anything is hidden, so a failure leaves the view as it was and
    // only sets the message.
    if (!toolpath4dJobCalls().GetGeneratedGCode(jobHeader(), stages, tridexel.gcodeText, error)) {
        setMessage(state, "TriDexel: " + error, true);
        return;
    }
    // Made on the first run and used again afterwards; load then gives it the new program.
    if (!tridexel.simulation)
        tridexel.simulation = std::make_unique<tridexel::MillingTridexel>();
    if (app.scene)
        for (const std::string& uuid : state.jobMeshUuids)
            if (Mesh* mesh = app.scene->getMeshById(uuid))
                mesh->show(false);
    for (int stage = 0; stage < kToolpath4dStageCount; ++stage) {
        // The flag is cleared as well as the mesh and the operation, because a stage without an
        // operation has nothing for followOperations to read. With all stages hidden, the
        // simulation button stays away until a box is ticked again.
        state.stageVisible[stage] = false;
        setToolpath4dStageVisible(app, stage, false);
    }
    // The former move index belonged to the previous program.
    tridexel.lastCutterMove = -1;
    tridexel.simulation->load(tridexel.gcodeText, cellSize);
    // Records the size this load used, since the slider can move on afterwards.
    tridexel.appliedCellSize = cellSize;
    // Comes last, so a load that throws does not open the window.
    tridexel.windowOpen = true;
}
