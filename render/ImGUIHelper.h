#pragma once
// The developer panel of the 3D view: a process-wide singleton whose
// immediate-mode windows the frame draws while the workspace's developer
// flag is set. The panel's own windows (toolpath experiments, simulation
// and image tests) are not built yet: it draws nothing and never has the
// mouse, so the view's input and frame run as without it.

namespace Utility {

class ImGUIHelper
{
public:
    // The panel, made on first use (main thread only).
    static ImGUIHelper* get();
    // Destroys the panel; the next `get` makes a new one.
    static void release();
    // Whether the mouse is over one of the panel's windows.
    static bool isHover();

    void displayUI();
    void displayStatusBar();

private:
    ImGUIHelper() = default;
    static ImGUIHelper* instance;
};

} // namespace Utility
