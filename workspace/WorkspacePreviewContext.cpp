/*
 * Builds the preview's context from two callables that capture nothing: each looks up the project
 * manager or the application when it is called, so the preview sees the project and camera of that
 * moment.
 */
#include "workspace/WorkspacePreviewContext.h"

#include "project/ProjectManager.h"
#include "workspace/Application.h"

cutsim::PreviewContext workspacePreviewContext()
{
    cutsim::PreviewContext context;
    context.project = [] {
        const ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
        cutsim::PreviewProjectFacts facts;
        facts.fourAxis = info.b4DType;
        facts.machiningSide = info.emCurMachiningAngle;
        facts.stockShape = static_cast<int>(info.stStockInfo.StockShape);
        const QByteArray& picture = info.stStockInfo.material.picture;
        // The length goes along with the pointer, so zero bytes inside the picture do not cut it
        // short.
        facts.materialPicture.assign(picture.constData(), static_cast<std::size_t>(picture.size()));
        return facts;
    };
    context.camera = []() -> const Camera* {
        const Application* app = Application::this_instance;
        return app ? app->camera.get() : nullptr;
    };
    return context;
}
