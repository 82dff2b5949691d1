#pragma once
// The scheme strategies' port to the workspace, answered by the facade: the
// generation run builds one over its facade for a strategy's hooks, and the
// board wizard's owners build one to hand each PCB service they call. The
// strategies and the services know nothing of the facade.

#include "schemes/core/SchemeScenePort.h"

class Interaction;

class WorkspaceScenePort final : public SchemeScenePort
{
public:
    // `facade` (may be null) must outlive this adapter.
    explicit WorkspaceScenePort(Interaction* facade) : facade(facade) {}

    // This adapter, or null without a facade: the hooks and services refuse
    // or skip their work when handed no port.
    SchemeScenePort* context() { return facade ? this : nullptr; }

    // One-line forwards to the facade's member of the same concern; only
    // called through context(), so with a facade.
    Scene* currentScene() const override;
    Camera* currentCamera() const override;
    std::vector<Mesh*> meshesWithIds(const std::vector<std::string>& uuids) override;
    std::vector<Mesh*> selectedSceneMeshes() override;
    void selectLayer(Graphics* layer) override;
    void clearSelection() override;
    void importFile(const QString& path) override;
    std::string importError() const override;
    void deleteLayer(Graphics* layer) override;
    void colourLayer(Graphics* layer, float r, float g, float b) override;
    void deleteToolpathMeshes(Paths* path) override;
    void showToolpath(const std::string& uuid, bool show, int pickMode) override;
    std::string addNamedCoordinateSystem(const glm::vec3& origin, const glm::vec3& a,
                                         const glm::vec3& b, const std::string& name) override;
    void activateCoordinateSystem(const std::string& uuid) override;

private:
    Interaction* facade;
};
