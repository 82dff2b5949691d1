#pragma once
// The PCB services' scene context answered by the workspace facade. It sits
// above both, so that the workspace knows nothing of the PCB services and
// the services nothing of the facade: the wizard's owners build one over
// their facade and hand it to each service they call.

#include "pcb/services/PcbSceneContext.h"

class Interaction;

class WorkspacePcbScene final : public PcbSceneContext
{
public:
    // `facade` (may be null) must outlive this adapter.
    explicit WorkspacePcbScene(Interaction* facade) : facade(facade) {}

    // This adapter, or null without a facade: the services refuse or skip
    // their work when handed no context.
    PcbSceneContext* context() { return facade ? this : nullptr; }

    // One-line forwards to the facade's member of the same concern; only
    // called through context(), so with a facade.
    Scene* currentScene() const override;
    std::vector<Mesh*> meshesWithIds(const std::vector<std::string>& uuids) override;
    std::vector<Mesh*> selectedSceneMeshes() override;
    void selectLayer(Graphics* layer) override;
    void clearSelection() override;
    void importFile(const QString& path) override;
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
