#pragma once
// The Device page's OpenGL view of the loaded G-code job: draws the preview
// viewer with an orthographic camera that fits the program, orbits, pans
// and zooms by mouse, wheel and touch; loads files on a worker thread
// behind a busy dialog; plays the cut on a 40 ms clock or follows the
// running machine. Laser burns past the job's stock are drawn in the
// warning colour, with a legend in the view's corner that says how far.
//
// The camera and the gesture rules are pure (PreviewCamera, TouchGesture);
// the playback timer runs on an injectable UiClock and the busy dialog goes
// through ModalSeam, so tests step the clock and act while a load runs.
// Status reports, clear and destruction that arrive while a load's local
// loop runs are held back until the worker is done: the worker is the only
// writer of the viewer meanwhile. Touch events the view handles are
// accepted, so touch-to-mouse synthesis stays on for the rest of the
// program.

#include "render/gcodepreview/ToolPathInfo.h"
#include "ui/gcodepreview/PreviewCamera.h"
#include "ui/gcodepreview/TouchGesture.h"

#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QThread;
class UiClock;

namespace Controller {
class GcodeViewer;
}

class GCodeGLWidget : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    enum DisplayMode { Preview = 0, Machining = 1 };

    explicit GCodeGLWidget(QWidget* parent = nullptr);
    ~GCodeGLWidget() override;

    // The playback clock; Qt's timers unless a test puts in its own.
    void setClock(std::shared_ptr<UiClock> clock);

    bool isGLInitialized() const { return m_glInitialized; }
    void setOpenGLRenderingPaused(bool paused);
    bool isRenderingPaused() const { return m_renderingPaused; }
    int physicalWidth() const;
    int physicalHeight() const;

    // Camera and model.
    void rotateModel(float dx, float dy);
    void orbitCamera(float dx, float dy);
    void panModelScreenDelta(float dx, float dy);
    void zoomModel(float factor);
    void resetView();
    void setViewFront();
    void setViewTop();
    void setViewSide();
    void setLockZ(bool lock) { m_camera.lockZ = lock; }
    glm::vec3 getGcodeCenter() const { return m_camera.bounds.center; }
    glm::vec3 getCameraPosition() const { return m_camera.cameraPosition(); }
    glm::vec3 getCameraRight() const { return m_camera.cameraRight(); }
    void updateProjectionMatrix();
    void updateViewMatrix();
    void rebuildModelMatrix();
    void updateGcodeBounds();
    const PreviewCamera& camera() const { return m_camera; }
    const TouchGesture& gesture() const { return m_gesture; }

    // Loading.
    void loadGcodeFile(const QString& path);
    void loadGcodeContent(const QString& text);
    void clear();
    QByteArray getThumbnailBase64() const;
    int getTotalLines() const;
    // Why the last load read no program (the reader's line and word), or
    // empty when it read one or found nothing to refuse.
    QString lastLoadError() const { return m_lastLoadError; }
    bool isLoading() const { return m_loadRunning; }
    QString pendingGcodePath() const { return m_pendingGcodePath; }

    // Display and filters.
    void setDisplayMode(DisplayMode mode);
    DisplayMode displayMode() const { return m_displayMode; }
    void showAllPaths();
    void setDisplayProgress(float fraction);
    void setDisplayLines(int line);
    void setDisplayTool(const std::vector<std::int32_t>& tools);
    void setDisplayToolPaths(const std::vector<std::int32_t>& paths);

    // Playback.
    bool isPlaying() const { return m_isPlaying; }
    void playPreview(bool play);
    void togglePreview() { playPreview(!m_isPlaying); }
    void playSpeedDown();
    void playSpeedUp();
    void setMoveSpeed(const float& factor);
    float calculateTotalAnimationTime() const;
    float getCurrentProgress() const;
    void updateMachiningProgress(float fraction);
    float currentTime() const { return m_currentTime; }
    float totalTime() const { return m_totalTime; }

    // Queries and estimate settings, forwarded to the viewer.
    int getGCodeType() const;
    std::vector<std::int32_t> getDefinedTools() const;
    std::vector<ToolPathInfo> getDefinedToolPaths() const;
    int getFirstToolNumber() const;
    float GetEstimatedTotalCuttingTime() const;
    void setFastMoveSpeed(float speed);
    void setRotaryMoveSpeed(float speed);
    void setDebugCacheCuttingTime(bool on);
    std::vector<std::int32_t> mappingLineAtSecondSnapshot() const;

    // The legend of the laser burns past the stock ("Past the Stock (15.0
    // mm)"), empty while there are none.
    QString pastStockLegend() const;

    // The model itself, for its owner's tests.
    const Controller::GcodeViewer* viewer() const { return m_gcodeViewer.get(); }

signals:
    void sigPreviewProgressChanged(float percent);
    void sigPreviewStateChanged(bool isPlaying);
    void machiningProgressChanged(float percent);
    void clicked();
    void glReady();
    // A load of `path` has ended, loaded or not: the program it read, if
    // any, is the widget's from now on. A load asked for while another
    // runs waits for it and reports when it has ended itself.
    void sigLoadFinished(const QString& path, bool loaded);

public slots:
    void sltUpdatePreviewAnimation();
    void flushPendingGCode();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    struct LoadState;

    void applyTouchStep(const TouchStep& step);
    void stopPlayback(bool emitSignal);
    void enterPreviewFromStart();
    void startTimer();
    void stopTimer();
    void applyDeferredCalls();
    void markLoadAbandoned();
    // Shows the past-the-stock legend for what the viewer holds now.
    void refreshPastStockLegend();

    std::unique_ptr<Controller::GcodeViewer> m_gcodeViewer;
    QLabel* m_pastStockLegend = nullptr;
    PreviewCamera m_camera;
    TouchGesture m_gesture;
    QPoint m_lastMousePos;
    bool m_rotating = false;
    bool m_panning = false;
    bool m_shiftPressed = false;
    bool m_glInitialized = false;
    bool m_renderingPaused = false;
    QString m_pendingGcodePath;
    QString m_lastLoadError;

    std::shared_ptr<UiClock> m_clock;
    int m_previewTimer = 0;
    DisplayMode m_displayMode = Preview;
    bool m_isPlaying = false;
    float m_currentTime = 0.0f;
    float m_totalTime = 0.0f;
    float m_machiningProgress = 0.0f;

    // The load in progress and what waits for its end.
    bool m_loadRunning = false;
    std::shared_ptr<LoadState> m_load;
    QThread* m_loadThread = nullptr;
    bool m_deferredClear = false;
    std::optional<int> m_deferredLine;
    std::optional<float> m_deferredProgress;
};
