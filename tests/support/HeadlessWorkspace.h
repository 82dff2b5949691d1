#pragma once
// A 3D workspace without a view or GL context, its services bound for the
// commands for as long as it lives (a test hands the facade the workspace
// itself: Interaction::takeView): a real main scene with the floor grid ("grid"),
// the axis marker ("axishelper") and one active coordinate system at the
// origin, a camera, the real 2.5D generator, a gizmo and gizmo collection
// that record what they are told (useRealGizmoController and
// useRealGizmoCollection switch the calls over to a real controller or
// collection as well), and a loader and
// picture service that a test can replace. Not to be confused with WorkspaceHost, which plays the
// GL view around a real Application.
//
// The height-map generators' services (job text, residual-stock
// simulators) are bound for its lifetime too.
//
// Links: workspace, workspace_commands, toolpath_engine, import.

#include "base/AppPaths.h"
#include "import/LoadingManager.h"
#include "render/core/Camera.h"
#include "render/gizmo/GizmoCollection.h"
#include "render/gizmo/GizmoController.h"
#include "scene/AxisHelper.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/HeightMapServiceBinding.h"
#include "workspace/WorkspaceView.h"
#include "workspace/commands/OpenedMeshes.h"
#include "workspace/commands/WorkspaceServices.h"

#include <QString>
#include <glm/gtc/matrix_transform.hpp>

#include <glm/vec2.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HeadlessWorkspace : public WorkspaceView
{
public:
    // Reads a file into new meshes, or returns none with a reason.
    using Loader = std::function<std::vector<Mesh*>(const std::wstring& path, LoadFormat format,
                                                    std::string& error)>;
    // Serves a picture request: returns whether it will answer; may call
    // `done` now or later (answerPicture does it for a stored request).
    using PictureService = std::function<bool(const std::vector<std::string>& uuids, int width,
                                              int height, int preset, PictureDone done)>;

    // A grid from gridMin to gridMax (world), bound at once.
    explicit HeadlessWorkspace(const glm::vec3& gridMin = glm::vec3(-200.0f, -200.0f, -5.0f),
                               const glm::vec3& gridMax = glm::vec3(200.0f, 200.0f, 5.0f))
        : WorkspaceView(std::make_unique<Services>(*this)), mainScene(std::make_unique<Scene>()),
          mainCamera(std::make_unique<Camera>(800.0f, 600.0f))
    {
        Mesh* grid = MeshHelper::createGridCube2(gridMin, gridMax, glm::vec3(0.529f));
        // The factory draws the outline at its default size: refit it too.
        if (auto* box = dynamic_cast<GridMesh*>(grid))
            box->changeTo(gridMin, gridMax);
        grid->name = "grid";
        grid->pickable = false;
        grid->updateBoundingBox();
        mainScene->addNoSave(grid);
        auto* axis = new AxisHelper();
        axis->show(false);
        axis->pickable = false;
        mainScene->addNoSave(axis);
        coordinateId = mainScene->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                glm::vec3(0.0f, 0.0f, 1.0f), "");
        mainScene->activateCoordinate(coordinateId);
        generator = std::make_unique<PathGenerator>(mainScene.get());
        loader = [this](const std::wstring& path, LoadFormat format, std::string& error) {
            std::vector<Mesh*> meshes = files.load(path, format, false);
            error = files.lastError();
            lastOpenNotes = files.lastNotes();
            return meshes;
        };
        pictures = [this](const std::vector<std::string>& uuids, int width, int height, int preset,
                          PictureDone done) {
            pendingPicture = PictureRequest{uuids, width, height, preset, std::move(done)};
            return true;
        };
        WorkspaceServices::bind(&services());
        HeightMapServiceBinding::bind();
    }

    ~HeadlessWorkspace() override
    {
        HeightMapServiceBinding::unbind();
        WorkspaceServices::unbind(&services());
        // The collection takes its meshes out of the scene; the generator
        // holds the scene: both go first.
        realCollection.reset();
        generator.reset();
        mainScene.reset();
    }

    // --- what tests read and replace ---
    struct PictureRequest
    {
        std::vector<std::string> uuids;
        int width = 0;
        int height = 0;
        int preset = 0;
        PictureDone done;
    };

    Loader loader;
    PictureService pictures;
    PictureRequest pendingPicture;
    std::string coordinateId;
    std::unique_ptr<Scene> mainScene;
    std::unique_ptr<Camera> mainCamera;
    std::unique_ptr<PathGenerator> generator;
    ImageProgress* images = nullptr;
    LoadingManager files;
    std::string lastOpenError;
    std::vector<std::string> lastOpenNotes;

    // The gizmo, as told.
    std::vector<Mesh*> gizmoBound;
    int gizmoOp = 7;
    int anchorMode = 0;
    bool planar = false;
    glm::mat4 gizmoAt{1.0f};
    bool gizmoOn = true;
    bool dragging = false;
    bool shiftSimulation = false;
    bool pickPending = false;
    int gizmoUpdates = 0;
    std::vector<std::array<float, 9>> gizmoTransforms;

    // The gizmo collection, as told; `gizmoCollection` false plays a
    // workspace without one.
    bool gizmoCollection = true;
    std::vector<glm::vec3> workAreaSizes;
    std::vector<glm::vec3> halfSizes;
    std::vector<glm::vec4> rulerAreas;
    std::vector<Mesh*> collectionMeshes;
    std::vector<glm::vec3> axisPoints;
    glm::vec2 workAreaExtent{400.0f, 400.0f};
    // Set by useRealGizmoCollection: told everything the recording is told.
    std::unique_ptr<GizmoCollection> realCollection;
    // Set by useRealGizmoController: told everything the recording is told,
    // and the one that answers the gizmo's questions.
    std::unique_ptr<Gizmo::GizmoController> realController;

    // A real controller on the main scene: the gizmo's anchor then follows
    // the anchor mode and its planar form the bound meshes, as in the view.
    Gizmo::GizmoController& useRealGizmoController()
    {
        GizmoHost host;
        host.scene = [this] { return mainScene.get(); };
        realController = std::make_unique<Gizmo::GizmoController>(nullptr, std::move(host));
        realController->operation = gizmoOp;
        realController->anchorMode = anchorMode;
        realController->setEnabled(gizmoOn);
        return *realController;
    }

    // A real collection on the main scene and `files`, reading its models
    // beside the test program (whose target assembles the data folders).
    GizmoCollection& useRealGizmoCollection()
    {
        GizmoHost host;
        host.scene = [this] { return mainScene.get(); };
        host.loader = [this] { return &files; };
        host.programFolder = [] {
            return QString::fromUtf8(getAppDir()).chopped(1).toStdWString();
        };
        realCollection = std::make_unique<GizmoCollection>(nullptr, std::move(host));
        return *realCollection;
    }

    // Creation and view state.
    int creation = CreationNone;
    std::array<float, 8> graphic{};
    std::array<float, 8> model{};
    bool fourAxis = false;
    std::vector<GraphicPlacement> graphicPlacements;
    std::vector<ModelPlacement> modelPlacements;
    glm::vec3 background{1.0f};
    int centreMode = 0;

    // Hands a stored picture request its picture; false when none waits.
    bool answerPicture(const QImage& image)
    {
        PictureDone done = std::move(pendingPicture.done);
        pendingPicture = PictureRequest();
        if (!done)
            return false;
        done(image);
        return true;
    }

    // The view's placement click at (x, y) of the floor grid, seen from
    // above: drawings at the grid box's top, models at its middle height,
    // with the stored sizes in the view's order (the model sizes' slot 6
    // before slot 5). False when no placement mode is armed or the point
    // misses the grid.
    bool placementClick(float x, float y)
    {
        const glm::AABB box = gridBox();
        if (box.isEmpty() || x < box.min.x || x > box.max.x || y < box.min.y || y > box.max.y)
            return false;
        if (creation == CreationGraphic) {
            const glm::vec3 hit(x, y, box.max.z);
            const std::vector<GraphicPlacement> places = graphicPlacements;
            for (const GraphicPlacement& place : places)
                place(hit, graphic[0], graphic[1], fourAxis, graphic[2], graphic[3], graphic[4],
                      graphic[5], graphic[6], graphic[7]);
            return true;
        }
        if (creation == CreationModel) {
            const glm::vec3 hit(x, y, (box.min.z + box.max.z) / 2.0f);
            const std::vector<ModelPlacement> places = modelPlacements;
            for (const ModelPlacement& place : places)
                place(hit, model[0], model[1], model[2], model[3], model[4], model[6], model[5],
                      model[7], fourAxis);
            return true;
        }
        return false;
    }

    // --- what the commands reach (its services forward here) ---
    Scene* scene() { return mainScene.get(); }
    Camera* camera() { return mainCamera.get(); }
    glm::AABB gridBox() { return services().gridBox(); }

    void bindGizmo(const std::vector<Mesh*>& meshes) override
    {
        gizmoBound = meshes;
        planar = false;
        glm::AABB box;
        for (Mesh* mesh : meshes) {
            if (!mesh)
                continue;
            planar = planar || mesh->kind == MeshType::Vector2D || mesh->kind == MeshType::Image;
            box.extend(mesh->getWorldBounds());
        }
        if (!box.isEmpty())
            gizmoAt = glm::translate(glm::mat4(1.0f), box.getCenter());
        if (realController)
            realController->bind(meshes);
    }
    void rebindGizmo() override
    {
        if (realController) {
            realController->rebind();
            gizmoBound = realController->boundMeshes;
            return;
        }
        bindGizmo(std::vector<Mesh*>(gizmoBound));
    }
    void forceGizmoUpdate()
    {
        ++gizmoUpdates;
        if (realController)
            realController->forceUpdate();
    }
    int gizmoOperation() const override
    {
        return realController ? realController->operation : gizmoOp;
    }
    void setGizmoOperation(int operation) override
    {
        gizmoOp = operation;
        if (realController) {
            realController->setMode(operation);
            return;
        }
        rebindGizmo();
    }
    int gizmoAnchorMode() const override
    {
        return realController ? realController->anchorMode : anchorMode;
    }
    void setGizmoAnchorMode(int mode) override
    {
        anchorMode = mode;
        if (realController)
            realController->anchorMode = mode;
    }
    bool gizmoPlanar() const override { return realController ? realController->planar : planar; }
    glm::mat4 gizmoMatrix() const override
    {
        return realController ? realController->matrix() : gizmoAt;
    }
    void setGizmoTransform(const std::array<float, 9>& values) override
    {
        gizmoTransforms.push_back(values);
        if (realController)
            realController->setTransform(values[0], values[1], values[2], values[3], values[4],
                                         values[5], values[6], values[7], values[8]);
    }
    bool gizmoEnabled() const override
    {
        return realController ? realController->enabled : gizmoOn;
    }
    void setGizmoEnabled(bool on) override
    {
        gizmoOn = on;
        if (realController)
            realController->setEnabled(on);
    }
    bool gizmoDragging() const override { return dragging; }
    bool keyShiftSimulation() const override { return shiftSimulation; }
    void setKeyShiftSimulation(bool on) override { shiftSimulation = on; }
    bool mousePickPending() const override { return pickPending; }
    void setMousePickPending(bool on) override { pickPending = on; }

    bool hasGizmoCollection() const { return gizmoCollection; }
    void setWorkAreaSize(const glm::vec3& size)
    {
        workAreaSizes.push_back(size);
        if (realCollection)
            realCollection->set_value(size);
    }
    void placeGizmosForHalfSize(const glm::vec3& half)
    {
        halfSizes.push_back(half);
        if (realCollection)
            realCollection->updatePositionWithHalfSize(half);
    }
    void updateRulerMesh(const glm::vec4& area, float value)
    {
        rulerAreas.push_back(area);
        if (realCollection)
            realCollection->updateRulerMesh(area, value);
    }
    std::vector<Mesh*> gizmoMeshes() const
    {
        return realCollection ? realCollection->partMeshes : collectionMeshes;
    }
    void selectAxis(const glm::vec3& point) override
    {
        axisPoints.push_back(point);
        if (realCollection)
            realCollection->selectAxis(point);
    }
    void setWorkAreaExtent(float x, float y) { workAreaExtent = glm::vec2(x, y); }

    PathGenerator* pathGenerator() override { return generator.get(); }
    ImageProgress* imageProgress() { return images; }

    std::vector<std::string> open(const std::wstring& path, LoadFormat format, bool lift) override
    {
        lastOpenError.clear();
        lastOpenNotes.clear();
        if (!loader)
            return {};
        return addOpenedMeshes(*mainScene, loader(path, format, lastOpenError), lift);
    }
    std::string openError() const override { return lastOpenError; }
    std::vector<std::string> openNotes() const override { return lastOpenNotes; }
    bool saveScene(const std::string& path, std::string& error) override
    {
        return mainScene->save(path, &error);
    }
    bool sceneBytes(std::string& bytes, std::string&) override
    {
        bytes = mainScene->fileBytes();
        return true;
    }
    bool loadScene(const std::string& path, std::string& error) override
    {
        return mainScene->load(path, &error);
    }

    bool requestOffscreenPicture(const std::vector<std::string>& uuids, int width, int height,
                                 int preset, bool, PictureDone done) override
    {
        return pictures ? pictures(uuids, width, height, preset, std::move(done)) : false;
    }
    void cancelOffscreenPicture() override { pendingPicture = PictureRequest(); }

    int creationMode() const override { return creation; }
    void setCreationMode(int mode) override { creation = mode; }
    std::array<float, 8> graphicSizes() const override { return graphic; }
    void setGraphicSizes(const std::array<float, 8>& sizes) override { graphic = sizes; }
    std::array<float, 8> modelSizes() const override { return model; }
    void setModelSizes(const std::array<float, 8>& sizes) override { model = sizes; }
    bool creationFourAxis() const override { return fourAxis; }
    void setCreationFourAxis(bool on) override { fourAxis = on; }
    void addGraphicPlacement(GraphicPlacement place) override
    {
        graphicPlacements.push_back(std::move(place));
    }
    void clearGraphicPlacements() override { graphicPlacements.clear(); }
    std::size_t graphicPlacementCount() const override { return graphicPlacements.size(); }
    void addModelPlacement(ModelPlacement place) override
    {
        modelPlacements.push_back(std::move(place));
    }
    void clearModelPlacements() override { modelPlacements.clear(); }
    std::size_t modelPlacementCount() const override { return modelPlacements.size(); }

    glm::vec3 backgroundColor() const override { return background; }
    void setBackgroundColor(const glm::vec3& colour) override { background = colour; }
    int centerToCenterMode() const override { return centreMode; }
    void setCenterToCenterMode(int mode) override { centreMode = mode; }

private:
    // The commands' part of the workspace: what it is asked, the workspace
    // answers.
    class Services : public WorkspaceServices
    {
    public:
        explicit Services(HeadlessWorkspace& workspace) : workspace(workspace) {}
        Scene* scene() override { return workspace.scene(); }
        Camera* camera() override { return workspace.camera(); }
        void forceGizmoUpdate() override { workspace.forceGizmoUpdate(); }
        bool hasGizmoCollection() const override { return workspace.hasGizmoCollection(); }
        void setWorkAreaSize(const glm::vec3& size) override { workspace.setWorkAreaSize(size); }
        void placeGizmosForHalfSize(const glm::vec3& half) override
        {
            workspace.placeGizmosForHalfSize(half);
        }
        void updateRulerMesh(const glm::vec4& area, float value) override
        {
            workspace.updateRulerMesh(area, value);
        }
        std::vector<Mesh*> gizmoMeshes() const override { return workspace.gizmoMeshes(); }
        void setWorkAreaExtent(float x, float y) override { workspace.setWorkAreaExtent(x, y); }
        ImageProgress* imageProgress() override { return workspace.imageProgress(); }

    private:
        HeadlessWorkspace& workspace;
    };
};
