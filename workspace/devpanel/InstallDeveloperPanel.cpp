/*
 * Fills the workspace's hook table with functions that look the panel up when they run, so
 * installing makes no panel and the hooks still work after a release.
 */
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/DevProbeFill.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/Toolpath4dJobCalls.h"

#include <utility>

void installDeveloperPanel(DevFileDialogs dialogs)
{
    devFileDialogs() = std::move(dialogs);
    using Utility::ImGUIHelper;
    DeveloperPanelHooks& hooks = developerPanelHooks();
    hooks.display = [](Application& workspace) { ImGUIHelper::get()->displayUI(workspace); };
    hooks.statusBar = [] { ImGUIHelper::get()->displayStatusBar(); };
    hooks.postProcess = [] { ImGUIHelper::get()->postProcess(); };
    hooks.isHover = [] { return ImGUIHelper::isHover(); };
    hooks.release = [] { ImGUIHelper::release(); };
    hooks.generatorBuilt = [](Application& workspace, PathGenerator& generator) {
        fillDevProbes(generator, workspace);
    };
    // Puts the real job functions back, so a scripted job has to be installed after this call.
    toolpath4dJobCalls() = defaultToolpath4dJobCalls();
}
