#pragma once
// The 3D view of the Design page. When its context is first initialised it
// loads the OpenGL 4.1 core functions, installs the overlay bridge and makes
// the Application, the one owner of the 3D workspace; from then on it draws
// a frame of the workspace whenever Qt asks it to paint, keeps a render timer
// whose period follows what the user is doing, reports the cursor point for
// the status bar and can log a diagnostic snapshot of the overlay.
//
// Ownership: the view owns `app` and deletes it with its own context current,
// so the workspace's GPU objects go in the context that made them. The input
// and gesture state (ViewInputState) and the frame pacing (RenderPacing) are
// plain objects the view feeds; they live in workspace/view and are tested
// without a window. User-interface thread only.

#include "workspace/view/RenderPacing.h"
#include "workspace/view/ViewInputState.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QString>
#include <QTimer>

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

class Application;
class Mesh;
class MainWidgetInputHost;
class MainWidgetRenderTimer;
class QOpenGLFunctions_4_1_Core;

class MainWidget : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    MainWidget(QWidget* parent, float devicePixelRatio);
    ~MainWidget() override;

    void setOpenGLRenderingPaused(bool paused);
    void requestImGuiDiagnosticSnapshot();
    void updateRenderTimerInterval(bool force);
    bool shouldUseActiveRenderInterval() const;

    // The workspace; null until the first initializeGL.
    Application* application() const { return app; }
    int renderIntervalMs() const { return pacing.intervalMs(); }
    bool renderingPaused() const { return pacing.paused(); }
    // The ratio the page was given for its screen; stored only (frames read
    // the ratio of the screen they are drawn on).
    float storedDevicePixelRatio() const { return devicePixelRatioValue; }
    void setDevicePixelRatioValue(float ratio) { devicePixelRatioValue = ratio; }
    ViewInputState& inputState() { return *input; }

signals:
    // The workspace was made (application() answers it from now on), in
    // the first initializeGL.
    void workspaceMade();
    void updatestatusbar(QString strStatus);
    void updateSelectAxisId();
    void updateTransformState(int operation);
    void updateuistatus();
    void sendData_drill3D(std::vector<Mesh*> meshes, glm::mat4 model_world_transform1);
    void sendData_contour3D(std::vector<Mesh*> meshes, glm::mat4 model_world_transform1);
    void sendData_chamfer3D(std::vector<Mesh*> meshes, glm::mat4 model_world_transform1);
    void sendData_thread3D(std::vector<Mesh*> meshes, glm::mat4 model_world_transform1);
    void update_left_button_mode();
    void update_zoom_cursor(int value);

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

    // The 4.1 core functions of the current context; null ends the process
    // with status 1. Tests override it to see the failure.
    virtual QOpenGLFunctions_4_1_Core* loadGlFunctions();

private:
    friend class MainWidgetInputHost;

    RenderRate::Inputs renderRateInputs() const;
    void emitSelectionData();
    void logDiagnosticSnapshot();
    void releaseWorkspace();

    float devicePixelRatioValue = 1.0f;
    QBasicTimer renderTimer;
    QTimer screenCheckTimer;
    std::unique_ptr<MainWidgetRenderTimer> renderTimerSink;
    RenderPacing pacing;
    Application* app = nullptr;
    QElapsedTimer clock;
    std::unique_ptr<MainWidgetInputHost> inputHost;
    std::unique_ptr<ViewInputState> input;
};
