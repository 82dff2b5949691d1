/*
 * Draws two small ImGui windows and reads or edits the workspace's occlusion settings through its
 * getters and setters. Both drawing functions first ask immediateModeFrameOpen and return without
 * a call into the window functions when no frame is open.
 */
#include "workspace/DiagnosticWindows.h"

#include "workspace/Application.h"

#include <imgui.h>
#include <imgui_internal.h>

bool immediateModeFrameOpen()
{
    // The context is tested before its field is read, since ImGui returns null when none has been
    // created.
    const ImGuiContext* context = ImGui::GetCurrentContext();
    return context && context->WithinFrameScope;
}

void drawFrameRateWindow()
{
    if (!immediateModeFrameOpen())
        return;
    // At 60 frames per second the window shows 1000 / 60 = 16.667 ms.
    const float rate = ImGui::GetIO().Framerate;
    ImGui::Begin("FPS view__");
    ImGui::Separator();
    ImGui::Text("FPS: %.1f", static_cast<double>(rate));
    // No rate measured yet reads as a zero frame time, not as infinity.
    ImGui::Text("Frame Time: %.3f ms", rate > 0.0f ? 1000.0 / static_cast<double>(rate) : 0.0);
    // ImGui requires End after every Begin, even when Begin reports a collapsed window, so Begin's
    // result is not tested.
    ImGui::End();
}

void drawOcclusionSettingsWindow(Application& app)
{
    if (!immediateModeFrameOpen())
        return;
    ImGui::Begin("SSAO Settings");
    // The slider edits a local copy and returns true only when it changed the value, so the setter
    // is not called on idle frames.
    float radius = app.getAORadiusPixels();
    if (ImGui::SliderFloat("AO Radius (px)", &radius, 2.0f, 96.0f, "%.3f"))
        app.setAORadiusPixels(radius);
    float strength = app.getAOStrength();
    if (ImGui::SliderFloat("AO Strength", &strength, 0.0f, 1.0f, "%.3f"))
        app.setAOStrength(strength);
    float power = app.getAOPower();
    if (ImGui::SliderFloat("AO Power", &power, 0.25f, 4.0f, "%.3f"))
        app.setAOPower(power);
    float bias = app.getAOBiasRatio();
    if (ImGui::SliderFloat("AO Bias Ratio", &bias, 0.001f, 0.1f, "%.3f"))
        app.setAOBiasRatio(bias);
    // The order matters: the index of the chosen name is what goes to setAODebugView, so "Depth"
    // is passed as 3.
    static const char* const views[] = {"Composite", "AO", "G-buffer Coverage", "Depth", "Normal"};
    int view = app.getAODebugView();
    if (ImGui::Combo("Debug View", &view, views, IM_ARRAYSIZE(views)))
        app.setAODebugView(view);
    ImGui::End();
}
