/*
 * Keeps the G-code preview and the camera overlay as two siblings in one container and lays them
 * out by hand, with m_cameraIsMain saying which of them fills it. Swaps, container resizes and a
 * newly connected stream lead to updateWindowLayout(), which works from that flag and the
 * container's current size. Frames go from the stream to the overlay, and the last one and a
 * running count are kept here. startVideo() and stopVideo() set m_stoppedByUser, which
 * onStatusChanged() reads to choose between hiding the overlay and leaving it up with its frame
 * cleared.
 */
#include "ui/device/ControlPanelVideo.h"

#include "machine/control/MachineController.h"
#include "ui/device/storage/MachineVideoAddress.h"
#include "ui/device/storage/VideoOverlayWidget.h"
#include "ui/device/storage/VideoStreamManager.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QWidget>

ControlPanelVideo::ControlPanelVideo(QWidget* host, GCodeGLWidget* preview, QCheckBox* cameraToggle,
                                     QObject* parent)
    : QObject(parent), m_preview(preview), m_toggle(cameraToggle),
      m_cameraHost(MachineVideoAddress::defaultHost())
{
    m_container = new QWidget(host);
    m_container->setObjectName(QStringLiteral("widget_videoContainer"));
    auto* grid = qobject_cast<QGridLayout*>(host->layout());
    if (!grid) {
        grid = new QGridLayout(host);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    grid->addWidget(m_container, 0, 0);
    m_container->installEventFilter(this);
    // Both views need the container as their parent: updateWindowLayout() sets their geometry in
    // its coordinates, and raise() and lower() order siblings only.
    m_preview->setParent(m_container);
    connect(m_preview, &GCodeGLWidget::clicked, this, [this] {
        if (m_cameraIsMain)
            swapWindows();
    });

    m_stream = new VideoStreamManager(this);
    m_overlay = new VideoOverlayWidget(m_container);
    connect(m_overlay, &VideoOverlayWidget::clicked, this, [this] {
        if (!m_cameraIsMain)
            swapWindows();
    });
    m_overlay->setManager(m_stream);
    connect(m_stream, &VideoStreamManager::newFrameReceived, m_overlay,
            &VideoOverlayWidget::updateFrame);
    connect(m_stream, &VideoStreamManager::newFrameReceived, this, [this](const QImage& frame) {
        m_lastFrame = frame;
        ++m_frameCount;
    });
    connect(m_stream, &VideoStreamManager::connectionStatusChanged, this,
            &ControlPanelVideo::onStatusChanged);

    m_toggle->setEnabled(false);
    // clicked() comes from the user's click and not from setChecked(), so closeVideo() can untick
    // the box without running onCameraToggled().
    connect(m_toggle, &QCheckBox::clicked, this, &ControlPanelVideo::onCameraToggled);
    m_overlay->hide();
    updateWindowLayout();
}

ControlPanelVideo::~ControlPanelVideo() = default;

void ControlPanelVideo::setMachineController(MachineController* controller)
{
    // Giving the same controller again must stop here, or closeVideo() would be connected a second
    // time.
    if (m_controller == controller)
        return;
    m_controller = controller;
    if (!controller)
        return;
    connect(controller, &MachineController::disconnected, this, &ControlPanelVideo::closeVideo);
}

bool ControlPanelVideo::cameraAvailable(ConnectionType type, int modelCode)
{
    // Both conditions must hold: Wi-Fi with code 3 gives true, Wi-Fi with code 4 gives false, and
    // so does code 3 over another kind of link.
    return type == ConnectionType::WiFi &&
           (modelCode == 2 || modelCode == 3 || modelCode == 5 || modelCode == 6);
}

void ControlPanelVideo::onShowVideo(bool showVideo)
{
    m_toggle->setEnabled(showVideo);
}

void ControlPanelVideo::setConnectAddress(const QString& address)
{
    // The stored address starts empty, so an empty first address also returns here and the default
    // host stays.
    if (address == m_lastConnectAddress)
        return;
    m_lastConnectAddress = address;
    const QString host = MachineVideoAddress::hostOf(address);
    qDebug() << "[Video] setConnectAddress raw:" << address << "-> ip:" << host;
    // The address comes from the link: only a real host goes into the URL.
    if (MachineVideoAddress::isValidHost(host))
        m_cameraHost = host;
    else
        qWarning() << "[Video] camera address refused, keeping" << m_cameraHost << ":" << host;
}

void ControlPanelVideo::updateWindowLayout()
{
    if (!m_container || !m_preview || !m_overlay)
        return;
    const int w = m_container->width();
    const int h = m_container->height();
    QWidget* large = m_cameraIsMain ? static_cast<QWidget*>(m_overlay) : m_preview;
    QWidget* small = m_cameraIsMain ? static_cast<QWidget*>(m_preview) : m_overlay;
    large->setGeometry(0, 0, w, h);
    large->lower();
    // Both sides come from the width, which keeps the small view at about 4:3 whatever the
    // container's height: 1200 wide gives 400 by 300.
    small->setGeometry(10, 10, w / 3, w / 4);
    small->raise();
}

void ControlPanelVideo::swapWindows()
{
    m_cameraIsMain = !m_cameraIsMain;
    updateWindowLayout();
}

void ControlPanelVideo::onCameraToggled(bool checked)
{
    const bool linked = m_controller && m_controller->isConnected();
    qDebug() << "[Video] OpenCamera clicked, checked:" << checked << linked << m_cameraHost;
    if (!linked)
        return;
    if (checked)
        startVideo(m_cameraHost);
    else
        stopVideo();
}

void ControlPanelVideo::startVideo(const QString& host)
{
    const QString url = MachineVideoAddress::cameraUrl(host);
    qDebug() << "[Video] startVideo ip:" << host << "url:" << url;
    // Cleared before connecting, so that a disconnect reported from here on counts as a lost link.
    m_stoppedByUser = false;
    m_stream->setUrl(url);
    m_stream->connectToStream();
    m_overlay->show();
    updateWindowLayout();
}

void ControlPanelVideo::stopVideo()
{
    // Marked first: the stream reports the loss at once, and the mark tells
    // a user's stop from a lost link.
    m_stoppedByUser = true;
    m_stream->disconnectFromStream();
    m_overlay->hide();
}

void ControlPanelVideo::closeVideo()
{
    stopVideo();
    m_toggle->setChecked(false);
    m_toggle->setEnabled(false);
}

void ControlPanelVideo::onStatusChanged(bool connected)
{
    qDebug() << "[Video] connectionStatusChanged:" << connected
             << "userStopped:" << m_stoppedByUser;
    m_videoConnected = connected;
    if (connected) {
        m_overlay->show();
        updateWindowLayout();
        return;
    }
    // A lost link keeps the overlay visible and m_cameraIsMain as it is, so the camera returns to
    // the same place when the stream does.
    if (!m_stoppedByUser) {
        qDebug() << "Video socket disconnect";
        m_overlay->clearFrame();
        return;
    }
    m_overlay->hide();
    // With the overlay hidden, a preview left in the small place would sit alone in the corner, so
    // it gets the whole container back.
    if (m_cameraIsMain) {
        m_cameraIsMain = false;
        updateWindowLayout();
    }
}

bool ControlPanelVideo::eventFilter(QObject* watched, QEvent* event)
{
    // No layout manages the two views inside the container, so each resize has to place them
    // again; the event itself still goes on to the container.
    if (watched == m_container && event->type() == QEvent::Resize)
        updateWindowLayout();
    return QObject::eventFilter(watched, event);
}
