#pragma once
// The workspace owner's answer to WorkspaceServices: what the undo commands
// reach of one Application (its scene, camera, gizmo collection, ruler and
// image processor). Held by the owner's workspace view (ApplicationWorkspace)
// and bound for the commands while the workspace stands (WorkspaceHooks).

#include "workspace/commands/WorkspaceServices.h"

class Application;

class ApplicationServices : public WorkspaceServices
{
public:
    explicit ApplicationServices(Application& app) : app(app) {}

    Scene* scene() override;
    Camera* camera() override;
    void forceGizmoUpdate() override;
    bool hasGizmoCollection() const override;
    void setWorkAreaSize(const glm::vec3& size) override;
    void placeGizmosForHalfSize(const glm::vec3& half) override;
    void updateRulerMesh(const glm::vec4& area, float scale) override;
    std::vector<Mesh*> gizmoMeshes() const override;
    void setWorkAreaExtent(float x, float y) override;
    ImageProgress* imageProgress() override;
    MCHelper* marchingCubesHelper() override;

private:
    Application& app;
};
