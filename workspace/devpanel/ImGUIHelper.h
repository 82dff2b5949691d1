#pragma once
// The developer panel of the 3D view: a process-wide singleton (no Qt
// object) drawing a Dear ImGui menu bar across the top of the view and an
// empty bar near its bottom, inside the ImGui frame the view opens each
// paint. Most items queue an action that postProcess runs after the whole
// panel is built; the workspace reaches the panel only through the hooks
// that installDeveloperPanel fills, and hands the panel itself each frame.
//
// Main thread only: the queue has no lock.

#include "workspace/devpanel/DevMenu.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class Application;

namespace Utility {

class ImGUIHelper
{
public:
    // Where a label was drawn in the last built frame, in view pixels.
    struct LabelRect
    {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        float centreX() const { return 0.5f * (x0 + x1); }
        float centreY() const { return 0.5f * (y0 + y1); }
    };

    // The panel, made on the first call.
    static ImGUIHelper* get();
    // Destroys the queued actions unrun and the panel; the next get makes
    // a fresh one.
    static void release();
    // Whether the pointer is over an item of the panel.
    static bool isHover();
    // The panel object if there is one, without making it.
    static ImGUIHelper* existing() { return instance; }

    // Inside an ImGui frame, over the workspace that draws it.
    void displayUI(Application& workspace);
    void displayStatusBar();
    // The panel's two windows, drawn by displayUI after the bar.
    void displayToolpath4dWindow(Application& workspace);
    void displayTridexelWindow(Application& workspace);
    // The "File" menu's second "Load DXF" test file.
    void loadDxf(Application& workspace);
    // Runs and clears the queue. An action that throws ends the run; the
    // rest are dropped and the exception goes to the caller.
    void postProcess();

    // The label's rectangle of the last frame it was drawn in; false when
    // it was not drawn then.
    bool labelRect(const std::string& label, LabelRect& rect) const;
    std::size_t pendingCount() const { return pendingActions.size(); }

    std::vector<std::function<void()>> pendingActions;

    // Records where the item just drawn lies, under `label`, for the
    // frame being built.
    void noteItem(const std::string& label);

    // Contour tests no item calls: as "OneWay" without clearing the
    // generator first, an offset clearing with its tab at (23, 22, 0)
    // likewise, and nothing.
    void test_contour_inner(Application& workspace);
    void test_contour_outter(Application& workspace);
    void test_contour_fill();

    // The "Image" menu's texture tests on the first selected mesh
    // (ImageTestItems.cpp); nothing without a selection or a texture. The
    // grey copy goes to "testinvert.png" in the working folder and, for a
    // basic material with a texture, into that texture; the edge contours
    // become the line mesh of the layer "image contour". Both clear the
    // selection once they have read the texture.
    void test_image2gray(Application& workspace);
    void test_imageContour(Application& workspace);

private:
    ImGUIHelper();
    void buildMenu(const DevMenu& menu, Application& workspace);

    static ImGUIHelper* instance;
    std::vector<DevMenu> menus;
    std::map<std::string, LabelRect> building;
    std::map<std::string, LabelRect> lastFrame;
};

} // namespace Utility
