#pragma once
// The control panel's picture-in-picture view: the G-code preview and the
// machine's camera picture in one container, one of them filling it and
// the other small in its top-left corner, swapped by a click on the small
// one. It owns the camera stream and follows the camera toggle: the host
// page offers the camera (onShowVideo) for Wi-Fi machines of the models
// that carry one and gives it the control link's address
// (setConnectAddress); the picture is kept on screen showing "No Signal"
// while a lost stream reconnects.

#include "machine/transport/ConnectionType.h"

#include <QImage>
#include <QObject>
#include <QString>

class GCodeGLWidget;
class MachineController;
class QCheckBox;
class QWidget;
class VideoOverlayWidget;
class VideoStreamManager;

class ControlPanelVideo : public QObject
{
    Q_OBJECT

public:
    // Builds the container in `host` around the preview `preview`.
    ControlPanelVideo(QWidget* host, GCodeGLWidget* preview, QCheckBox* cameraToggle,
                      QObject* parent);
    ~ControlPanelVideo() override;

    void setMachineController(MachineController* controller);
    QWidget* container() const { return m_container; }
    VideoOverlayWidget* overlay() const { return m_overlay; }
    VideoStreamManager* stream() const { return m_stream; }
    bool cameraIsMain() const { return m_cameraIsMain; }
    bool videoConnected() const { return m_videoConnected; }
    qint64 frameCount() const { return m_frameCount; }
    const QString& cameraHost() const { return m_cameraHost; }

    void updateWindowLayout();
    void swapWindows();
    void startVideo(const QString& host);
    void stopVideo();
    // The machine link is gone: the stream stops and the toggle is off.
    void closeVideo();
    void onCameraToggled(bool checked);
    // The camera toggle is usable exactly when `showVideo` is true.
    void onShowVideo(bool showVideo);
    // The host part of the control link's address (before the first ":")
    // becomes the camera host; a text that is no host is refused and the
    // last host kept.
    void setConnectAddress(const QString& address);
    // Whether a link of `type` to a machine of `modelCode` has a camera.
    static bool cameraAvailable(ConnectionType type, int modelCode);

private:
    void onStatusChanged(bool connected);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* m_container = nullptr;
    GCodeGLWidget* m_preview = nullptr;
    QCheckBox* m_toggle = nullptr;
    VideoOverlayWidget* m_overlay = nullptr;
    VideoStreamManager* m_stream = nullptr;
    MachineController* m_controller = nullptr;
    bool m_cameraIsMain = false;
    bool m_stoppedByUser = true;
    bool m_videoConnected = false;
    qint64 m_frameCount = 0;
    QImage m_lastFrame;
    QString m_cameraHost;
    // The address last given, so that a repeat of it (every model report
    // gives it again) is neither handled nor logged twice.
    QString m_lastConnectAddress;
};
