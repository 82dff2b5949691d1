/*
 * Declares the adapter through which code that knows just the abstract view drives a concrete
 * workspace. Its operations fall into groups: gizmo and picking, engines, files, off-screen
 * pictures, placement settings with their callbacks, and display settings. Since it holds a
 * reference and no copies, two calls in a row may see different state if the application changed
 * between them.
 */
#pragma once
// The workspace owner's answer to WorkspaceView: every operation reaches
// the parts of one Application, over the owner's ApplicationServices. Made
// while the workspace is built, gone before its parts go (WorkspaceHooks).

#include "workspace/WorkspaceView.h"

// A forward declaration is enough, as the class holds just a reference; the source file includes
// the full type.
class Application;

class ApplicationWorkspace : public WorkspaceView
{
public:
    // Stores the reference without reading through it, so the application's parts may still be
    // unbuilt at this point.
    explicit ApplicationWorkspace(Application& app);

    void bindGizmo(const std::vector<Mesh*>& meshes) override;
    void rebindGizmo() override;
    int gizmoOperation() const override;
    void setGizmoOperation(int operation) override;
    int gizmoAnchorMode() const override;
    void setGizmoAnchorMode(int mode) override;
    bool gizmoPlanar() const override;
    glm::mat4 gizmoMatrix() const override;
    void setGizmoTransform(const std::array<float, 9>& values) override;
    bool gizmoEnabled() const override;
    // Can still be true shortly after the mouse button is released.
    bool gizmoDragging() const override;
    void setGizmoEnabled(bool on) override;
    bool keyShiftSimulation() const override;
    void setKeyShiftSimulation(bool on) override;
    bool mousePickPending() const override;
    void setMousePickPending(bool on) override;

    void selectAxis(const glm::vec3& point) override;

    PathGenerator* pathGenerator() override;
    cutsim::DexelVisualizer* preview() override;

    // Failure details are not in the returned list; openError and openNotes give them afterwards.
    std::vector<std::string> open(const std::wstring& path, LoadFormat format, bool lift) override;
    std::string openError() const override;
    std::vector<std::string> openNotes() const override;
    bool saveScene(const std::string& path, std::string& error) override;
    // Fills `bytes` on success and `error` when no scene exists; the other argument is left alone
    // in each case.
    bool sceneBytes(std::string& bytes, std::string& error) override;
    bool loadScene(const std::string& path, std::string& error) override;

    // The callback may run much later or not at all, so what it captures must stay valid until it
    // is answered or cancelled.
    bool requestOffscreenPicture(const std::vector<std::string>& uuids, int width, int height,
                                 int preset, bool flag, PictureDone done) override;
    void cancelOffscreenPicture() override;

    int creationMode() const override;
    void setCreationMode(int mode) override;
    std::array<float, 8> graphicSizes() const override;
    void setGraphicSizes(const std::array<float, 8>& sizes) override;
    std::array<float, 8> modelSizes() const override;
    void setModelSizes(const std::array<float, 8>& sizes) override;
    bool creationFourAxis() const override;
    void setCreationFourAxis(bool on) override;
    // Adds to the callbacks already there; clear first to replace them.
    void addGraphicPlacement(GraphicPlacement place) override;
    void clearGraphicPlacements() override;
    std::size_t graphicPlacementCount() const override;
    void addModelPlacement(ModelPlacement place) override;
    void clearModelPlacements() override;
    std::size_t modelPlacementCount() const override;

    glm::vec3 backgroundColor() const override;
    void setBackgroundColor(const glm::vec3& colour) override;
    int centerToCenterMode() const override;
    void setCenterToCenterMode(int mode) override;

private:
    // Not owned: the application must outlive this object.
    Application& app;
};
