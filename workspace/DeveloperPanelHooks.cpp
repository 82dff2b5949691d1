/*
 * Runs whichever panel callables have been filled into one shared record. Each entry is tested
 * before its call, because calling an empty std::function throws std::bad_function_call.
 */
#include "workspace/DeveloperPanelHooks.h"

#include <QDebug>

#include <imgui.h>
#include <imgui_internal.h>

#include <exception>

namespace {

void logRecovery(void*, const char* fmt, ...)
{
    qWarning().noquote() << "Developer panel: closing" << fmt;
}

} // namespace

DeveloperPanelHooks& developerPanelHooks()
{
    // Built at the first call and shared by all later ones, so entries filled in early are still
    // there for the frames.
    static DeveloperPanelHooks hooks;
    return hooks;
}

void runDeveloperPanel(Application& workspace)
{
    DeveloperPanelHooks& hooks = developerPanelHooks();
    // A throw skips the remaining steps of this frame: if display fails, neither the status bar
    // nor the queued actions run. Exceptions not derived from std::exception pass through.
    try {
        if (hooks.display)
            hooks.display(workspace);
        if (hooks.statusBar)
            hooks.statusBar();
        if (hooks.postProcess)
            hooks.postProcess();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Developer panel action failed:" << e.what();
        // Ends the windows and menus the failed item left open.
        ImGui::ErrorCheckEndFrameRecover(logRecovery);
    }
}

bool developerPanelHovered()
{
    const DeveloperPanelHooks& hooks = developerPanelHooks();
    return hooks.isHover && hooks.isHover();
}

void releaseDeveloperPanel()
{
    DeveloperPanelHooks& hooks = developerPanelHooks();
    if (hooks.release)
        hooks.release();
}
