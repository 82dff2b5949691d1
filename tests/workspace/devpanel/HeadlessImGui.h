#pragma once
// Dear ImGui frames without a renderer for the developer panel's tests: a
// context with its font atlas built, a display of a given size, and frames
// whose pointer and left button the test sets. The library reads the
// buttons once a frame, so a click is a frame pressed and a frame released.

#include "workspace/devpanel/ImGUIHelper.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

class HeadlessImGui
{
public:
    HeadlessImGui(float width, float height)
    {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(width, height);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~HeadlessImGui() { ImGui::DestroyContext(context); }
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    // One frame with the pointer at (x, y) and the left button as given.
    void frame(const std::function<void()>& body, float x = -1.0f, float y = -1.0f,
               bool down = false)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(x, y);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        body();
        ImGui::EndFrame();
    }

    // Hovers, presses and releases at the centre of a label of the last
    // frame; false when the label was not drawn.
    bool click(const std::string& label, const std::function<void()>& body)
    {
        Utility::ImGUIHelper::LabelRect r;
        if (!Utility::ImGUIHelper::get()->labelRect(label, r))
            return false;
        frame(body, r.centreX(), r.centreY(), false);
        frame(body, r.centreX(), r.centreY(), true);
        frame(body, r.centreX(), r.centreY(), false);
        // The pointer leaves, as a hand does after a click.
        frame(body, -1.0f, -1.0f, false);
        return true;
    }

    ImGuiContext* context = nullptr;
};
