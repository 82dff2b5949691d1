// The one door through which imported files enter the workspace: the loader
// builds the meshes, the active coordinate system takes them, and flat
// content (drawings, images, board layers) is lifted onto the work area.
#include "workspace/Application.h"

#include "import/LoadingManager.h"
#include "scene/Scene.h"
#include "workspace/commands/OpenedMeshes.h"

std::vector<std::string> Application::open(const std::wstring& path, const LoadFormat& format,
                                           bool place)
{
    if (!loadingManager || !scene)
        return {};
    return addOpenedMeshes(*scene, loadingManager->load(path, format, false), place);
}
