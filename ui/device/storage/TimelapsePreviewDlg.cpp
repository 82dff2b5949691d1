/*
 * Puts a video player living on its own thread behind a dialog with a slider, buttons and time
 * labels. Commands are posted to the player by slot name, and its signals come back to handlers on
 * the interface thread that set the widgets. A seek raises m_userSeeking and m_waitingForAck
 * together; a timer lowers the first, the player's acknowledgement the second, and progress
 * reports are dropped while either is up. showEvent resets the display and starts playback,
 * closeEvent stops it, and the destructor ends the thread, so a dialog can be closed and shown
 * again.
 */
#include "ui/device/storage/TimelapsePreviewDlg.h"

#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "ui/device/storage/MachineVideoAddress.h"
#include "ui/device/storage/TimelapseTime.h"
#include "ui/device/storage/VideoOverlayWidget.h"
#include "widgets/MyMessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kSeekGuardMs = 300;
constexpr int kForwardGuardMs = 200;

// Shared by every dialog; touched on the interface thread only.
bool forwardGuard = false;

QPushButton* iconButton(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(24, 24);
    return button;
}

QLabel* timeLabel(const char* name, const QString& text, int minWidth, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumSize(minWidth, 26);
    return label;
}

} // namespace

// Uses a prepare step that does nothing and the timer-based delayed call.
TimelapsePreviewDlg::TimelapsePreviewDlg(QWidget* parent)
    : TimelapsePreviewDlg([](VideoPreviewManager&) {}, timerDelayedCall(), parent)
{
}

TimelapsePreviewDlg::TimelapsePreviewDlg(const std::function<void(VideoPreviewManager&)>& prepare,
                                         DelayedCall delayedCall, QWidget* parent)
    : QDialog(parent), m_delayedCall(std::move(delayedCall))
{
    // The form comes first because initVideoSystem installs filters on its widgets and connects
    // them. updateWindowLayout in turn needs the overlay and container made there.
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    m_slider->setRange(0, TimelapseSlider::kSteps);
    initVideoSystem(prepare);
    updateWindowLayout();
    // Alpha 0 makes the texts invisible, while the labels keep their place in the layout and go on
    // being updated.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->objectName() == QLatin1String("lblCurrentTime") ||
            label->objectName() == QLatin1String("label_1") ||
            label->objectName() == QLatin1String("lblTotalTime"))
            label->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0);"));
}

TimelapsePreviewDlg::~TimelapsePreviewDlg()
{
    // The player sends its "stop" and drops its socket before its thread
    // is asked to end.
    if (m_player && m_playerThread->isRunning())
        QMetaObject::invokeMethod(m_player, "stop", Qt::BlockingQueuedConnection);
    if (m_playerThread->isRunning()) {
        m_playerThread->quit();
        // Waits at most five seconds. The thread's finished signal is what gets the player
        // deleted.
        m_playerThread->wait(5000);
    }
    // The overlay is destroyed here, ahead of the container that would otherwise delete it as its
    // child.
    m_overlay->setParent(nullptr);
    delete m_overlay;
}

// Creates the widgets and layouts only; signals are connected in initVideoSystem. Some object
// names are functional: the constructor looks up the time labels by name, and connectSlotsByName
// needs the toggle's.
void TimelapsePreviewDlg::buildForm()
{
    setObjectName(QStringLiteral("TimelapsePreviewDlg"));
    setWindowTitle(tr("Timelapse preview"));
    resize(814, 673);
    setMaximumSize(814, 673);
    setMinimumSize(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));

    auto* rule = new QLabel(this);
    rule->setObjectName(QStringLiteral("label_6"));
    rule->setMaximumHeight(1);
    rule->setStyleSheet(QStringLiteral("background-color: rgb(229, 231, 233);"));
    layout->addWidget(rule);

    auto* videoRow = new QHBoxLayout;
    videoRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_videoArea = new QWidget(this);
    m_videoArea->setObjectName(QStringLiteral("widget_video"));
    m_videoArea->setMinimumSize(800, 600);
    auto* grid = new QGridLayout(m_videoArea);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    videoRow->addWidget(m_videoArea);
    layout->addLayout(videoRow);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("sliderVideoPreview"));
    m_slider->setMinimumSize(100, 14);
    m_slider->setMaximumHeight(16);
    layout->addWidget(m_slider);

    auto* controls = new QHBoxLayout;
    controls->setObjectName(QStringLiteral("horizontalLayout_2"));
    controls->setSpacing(69);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addItem(new QSpacerItem(30, 30, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_toStart = iconButton("btnPlayToStart", this);
    m_back = iconButton("btnPlaySpeedDown", this);
    m_toggle = new QCheckBox(this);
    // Must match the middle part of on_radioButton_PreviewVideo_clicked, or the toggle's clicks
    // reach no slot.
    m_toggle->setObjectName(QStringLiteral("radioButton_PreviewVideo"));
    m_toggle->setMinimumSize(24, 24);
    m_toggle->setMaximumWidth(24);
    m_forward = iconButton("btnPlaySpeedUp", this);
    m_toEnd = iconButton("btnPlayToEnd", this);
    // The casts give the braced list one element type, which the range loop needs to deduce it.
    for (QWidget* w : {static_cast<QWidget*>(m_toStart), static_cast<QWidget*>(m_back),
                       static_cast<QWidget*>(m_toggle), static_cast<QWidget*>(m_forward),
                       static_cast<QWidget*>(m_toEnd)})
        controls->addWidget(w);
    auto* times = new QHBoxLayout;
    times->setObjectName(QStringLiteral("horizontalLayout_21"));
    times->setSpacing(2);
    m_currentTime = timeLabel("lblCurrentTime", QStringLiteral("00:00:00"), 60, this);
    times->addWidget(m_currentTime);
    times->addWidget(timeLabel("label_1", QStringLiteral("/"), 12, this));
    m_totalTime = timeLabel("lblTotalTime", QStringLiteral("00:00:00"), 60, this);
    times->addWidget(m_totalTime);
    controls->addLayout(times);
    layout->addLayout(controls);
}

// Builds the video surface and the player, starts the player's thread and wires both directions.
// Called once from the constructor, after buildForm.
void TimelapsePreviewDlg::initVideoSystem(const std::function<void(VideoPreviewManager&)>& prepare)
{
    m_container = new QWidget(this);
    m_videoArea->layout()->addWidget(m_container);
    m_container->installEventFilter(this);
    m_videoArea->layout()->setContentsMargins(0, 0, 0, 0);
    m_videoArea->layout()->setSpacing(0);
    const int width = m_videoArea->width() < 800 ? 800 : m_videoArea->width();
    // Fixes a 4:3 picture at least 800 wide: a width of 800 gives a height of 600.
    m_container->setFixedSize(width, width * 3 / 4);
    m_slider->installEventFilter(this);

    // A child of the container but in no layout, so its geometry is set by hand in
    // updateWindowLayout and eventFilter.
    m_overlay = new VideoOverlayWidget(m_container);
    m_overlay->hide();

    // Has no parent, because an object with a parent cannot be moved to another thread. Its
    // deletion hangs on the thread's finished signal instead.
    m_player = new VideoPreviewManager;
    // Still runs on the interface thread, before the player has moved and before any of its
    // signals is connected here.
    prepare(*m_player);
    m_playerThread = new QThread(this);
    m_playerThread->setObjectName(QStringLiteral("VideoPreview"));
    m_player->moveToThread(m_playerThread);
    connect(m_playerThread, &QThread::finished, m_player, &QObject::deleteLater);
    m_playerThread->start(QThread::InheritPriority);

    // The lambda runs on the interface thread and calls takeFrame directly, not through a posted
    // call, so takeFrame must tolerate being called from outside the player's thread. The overlay
    // stays hidden until the first non-null frame arrives.
    connect(m_player, &VideoPreviewManager::frameReady, this, [this] {
        const QImage frame = m_player->takeFrame();
        if (frame.isNull())
            return;
        m_overlay->updateFrame(frame);
        if (m_overlay->isHidden())
            m_overlay->show();
    });
    connect(m_player, &VideoPreviewManager::playStateChanged, this,
            &TimelapsePreviewDlg::onPlayStateChanged, Qt::QueuedConnection);
    connect(m_player, &VideoPreviewManager::seekAcknowledged, this,
            &TimelapsePreviewDlg::onSeekAcknowledged);
    connect(m_player, &VideoPreviewManager::progressChanged, this,
            &TimelapsePreviewDlg::onPreviewProgressChanged);
    connect(m_player, &VideoPreviewManager::durationChanged, this,
            &TimelapsePreviewDlg::onDurationChanged);
    connect(m_player, &VideoPreviewManager::serverErrorReceived, this,
            &TimelapsePreviewDlg::onServerErrorReceived);

    // Sends the position the handle was dropped at as a fraction: slider value 250 becomes 0.25.
    // With no known duration no seek is sent.
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        if (m_durationMs <= 0)
            return;
        beginUserSeek();
        QMetaObject::invokeMethod(m_player, "seekToPercent", Qt::QueuedConnection,
                                  Q_ARG(float, float(m_slider->value()) / 1000.0f));
        endUserSeek();
    });
    connect(m_slider, &QSlider::sliderPressed, this, &TimelapsePreviewDlg::beginUserSeek);
    // Fires for values set in code too, unless signals are blocked, so seekTo and the press
    // handling in eventFilter also refresh the time through it.
    connect(m_slider, &QSlider::valueChanged, this,
            &TimelapsePreviewDlg::updateCurrentTimeFromSlider);
    connect(m_toStart, &QPushButton::clicked, this, &TimelapsePreviewDlg::onPlayToStart);
    connect(m_toEnd, &QPushButton::clicked, this, &TimelapsePreviewDlg::onPlayToEnd);
    connect(m_forward, &QPushButton::clicked, this, &TimelapsePreviewDlg::onSpeedUp);
    connect(m_back, &QPushButton::clicked, this, &TimelapsePreviewDlg::onSpeedDown);
    // Connects the toggle's clicked signal to its slot by object name, so the child widgets must
    // exist and be named by now.
    QMetaObject::connectSlotsByName(this);
    updateWindowLayout();
}

// Posts a call without arguments to the player's thread. The name is resolved at run time, so a
// misspelt one compiles and then fails with a warning only. Calls posted from this thread run in
// the order they were posted, which keeps prepareSeek ahead of its seekToPercent.
void TimelapsePreviewDlg::invoke(const char* method)
{
    QMetaObject::invokeMethod(m_player, method, Qt::QueuedConnection);
}

// Posted like the other commands, so a path handed over before startVideo is handled by the player
// before its start.
void TimelapsePreviewDlg::handlePreviewVideoPath(QString path)
{
    QMetaObject::invokeMethod(m_player, "setVideoPath", Qt::QueuedConnection, Q_ARG(QString, path));
}

// Derives the host from the controller's current connection on each start, so a changed address is
// picked up. Does nothing without a controller or connection manager.
void TimelapsePreviewDlg::startVideo()
{
    if (!m_controller || !m_controller->connectionManager())
        return;
    m_machineHost = MachineVideoAddress::hostOf(
        QString::fromStdString(m_controller->connectionManager()->getConnectAddress()));
    QMetaObject::invokeMethod(m_player, "start", Qt::QueuedConnection,
                              Q_ARG(QString, MachineVideoAddress::playbackUrl(m_machineHost)));
}

void TimelapsePreviewDlg::stopVideo()
{
    invoke("stop");
}

// The checkbox has already flipped when this runs, so checked means that playing is wanted. After
// Stopped or Preempted a new start is needed; in the other states resume is sent. setChecked in
// the state handlers does not emit clicked and so does not lead back here.
void TimelapsePreviewDlg::on_radioButton_PreviewVideo_clicked(bool checked)
{
    if (!m_player)
        return;
    if (!checked)
        invoke("pause");
    else if (m_lastPlayState == VideoPreviewManager::Stopped ||
             m_lastPlayState == VideoPreviewManager::Preempted)
        startVideo();
    else
        invoke("resume");
}

void TimelapsePreviewDlg::on_btnImgCloseWindow_clicked()
{
    invoke("stop");
    m_toggle->setChecked(false);
    close();
}

// Leaves out the play toggle, so that a paused video, whose other controls are off, can still be
// resumed.
void TimelapsePreviewDlg::setControlsEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(m_slider), static_cast<QWidget*>(m_toStart),
                       static_cast<QWidget*>(m_back), static_cast<QWidget*>(m_forward),
                       static_cast<QWidget*>(m_toEnd)})
        w->setEnabled(enabled);
}

void TimelapsePreviewDlg::onPlayStateChanged(VideoPreviewManager::PlayState state)
{
    // Stored before anything else, since the toggle's slot picks between start and resume by it.
    m_lastPlayState = state;
    switch (state) {
    case VideoPreviewManager::Stopped:
        m_toggle->setChecked(false);
        setControlsEnabled(false);
        m_slider->setValue(0);
        m_currentTime->setText(QStringLiteral("00:00:00"));
        break;
    case VideoPreviewManager::Connecting:
        // The toggle stays locked while connecting; Playing or a positive duration unlocks it.
        m_toggle->setEnabled(false);
        setControlsEnabled(false);
        break;
    case VideoPreviewManager::Playing:
        m_toggle->setChecked(true);
        m_toggle->setEnabled(true);
        setControlsEnabled(true);
        break;
    case VideoPreviewManager::Paused:
        m_toggle->setChecked(false);
        setControlsEnabled(false);
        break;
    case VideoPreviewManager::Preempted:
        m_toggle->setChecked(false);
        setControlsEnabled(false);
        qDebug() << "Preview preempted, channel occupied";
        MyMessageBox::warning(this, tr("Preview Error"),
                              tr("Error message: %1")
                                  .arg(QStringLiteral("The preview channel is currently occupied "
                                                      "by another user. Please try again later.")),
                              QMessageBox::Ok);
        break;
    }
}

void TimelapsePreviewDlg::onDurationChanged(int ms)
{
    m_durationMs = ms;
    m_totalTime->setText(formatTime(ms));
    // A zero duration only changes the label. A positive one unlocks the controls even before a
    // Playing report.
    if (ms > 0) {
        m_toggle->setEnabled(true);
        setControlsEnabled(true);
    }
}

// percent is a fraction, not a value up to 100: 0.25 of a 120000 ms video puts the slider at 250
// and the time at 00:00:30.
void TimelapsePreviewDlg::onPreviewProgressChanged(float percent)
{
    if (m_userSeeking || m_waitingForAck)
        return;
    if (!m_slider->isSliderDown())
        updateProgressUI(percent);
    m_currentTime->setText(formatTime(int(float(m_durationMs) * percent)));
}

void TimelapsePreviewDlg::updateProgressUI(float percent)
{
    if (!m_overlay || m_slider->isSliderDown())
        return;
    // With signals blocked, valueChanged does not recompute the time from the coarser slider step;
    // the caller sets it from the exact fraction. Restoring the previous state keeps a block set
    // by someone else.
    const bool wasBlocked = m_slider->blockSignals(true);
    m_slider->setValue(int(percent * 1000.0f));
    m_slider->blockSignals(wasBlocked);
}

void TimelapsePreviewDlg::onSeekAcknowledged()
{
    m_waitingForAck = false;
}

// An error reported by the server ends the preview: the dialog closes after the message, and
// closeEvent posts the stop.
void TimelapsePreviewDlg::onServerErrorReceived(QString errMessage)
{
    MyMessageBox::warning(this, tr("Preview Error"), tr("Error message: %1").arg(errMessage),
                          QMessageBox::Ok);
    close();
}

// Raises both guards before prepareSeek is posted, so progress reports still waiting in the event
// queue are ignored as well. Each handler that calls this follows it with endUserSeek, directly or
// when the slider is released.
void TimelapsePreviewDlg::beginUserSeek()
{
    m_userSeeking = true;
    m_waitingForAck = true;
    invoke("prepareSeek");
}

// Lowers only m_userSeeking, and only after the delay. m_waitingForAck stays up until
// onSeekAcknowledged, so a slow answer keeps progress reports out for longer.
void TimelapsePreviewDlg::endUserSeek()
{
    m_delayedCall(kSeekGuardMs, this, [this] { m_userSeeking = false; });
}

void TimelapsePreviewDlg::updateCurrentTimeFromSlider()
{
    if (m_durationMs > 0)
        m_currentTime->setText(
            formatTime(TimelapseSlider::timeAt(m_durationMs, m_slider->value())));
}

void TimelapsePreviewDlg::updateWindowLayout()
{
    m_overlay->setGeometry(m_container->rect());
    m_overlay->raise();
}

// Starts a seek but does not end it; the callers follow with endUserSeek.
void TimelapsePreviewDlg::seekTo(int value)
{
    beginUserSeek();
    m_slider->setValue(value);
    // Needed when the value did not change, as with a forward jump at 1000, because valueChanged
    // is not emitted then.
    updateCurrentTimeFromSlider();
    QMetaObject::invokeMethod(m_player, "seekToPercent", Qt::QueuedConnection,
                              Q_ARG(float, float(value) / 1000.0f));
}

// Works without a known duration and, unlike the other jumps, also resumes playback.
void TimelapsePreviewDlg::onPlayToStart()
{
    beginUserSeek();
    QMetaObject::invokeMethod(m_player, "seekToPercent", Qt::QueuedConnection, Q_ARG(float, 0.0f));
    m_slider->setValue(0);
    m_currentTime->setText(QStringLiteral("00:00:00"));
    invoke("resume");
    endUserSeek();
}

void TimelapsePreviewDlg::onPlayToEnd()
{
    if (m_durationMs > 0) {
        // Seeks to 99.5 percent, just short of the end, while the label shows the full length. The
        // text is set after the slider because valueChanged writes the time at 995 first: for
        // 200000 ms that is 00:03:19, then 00:03:20.
        m_slider->setValue(995);
        m_currentTime->setText(formatTime(m_durationMs));
        beginUserSeek();
        QMetaObject::invokeMethod(m_player, "seekToPercent", Qt::QueuedConnection,
                                  Q_ARG(float, 0.995f));
    }
    endUserSeek();
}

void TimelapsePreviewDlg::onSpeedUp()
{
    if (forwardGuard)
        return;
    forwardGuard = true;
    // Tied to the application object and not to this dialog, since the flag is shared and must
    // fall even if this dialog is gone by then.
    m_delayedCall(kForwardGuardMs, QCoreApplication::instance(), [] { forwardGuard = false; });
    if (m_durationMs >= 1)
        seekTo(TimelapseSlider::jumpForward(m_slider->value()));
    endUserSeek();
}

void TimelapsePreviewDlg::onSpeedDown()
{
    if (m_durationMs >= 1)
        seekTo(TimelapseSlider::jumpBack(m_slider->value()));
    endUserSeek();
}

// Keeps the overlay on the container's area and makes a press on the slider jump to the pressed
// spot. The event is passed on afterwards, so the slider still handles the press itself and can
// begin a drag.
bool TimelapsePreviewDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && event->type() == QEvent::Resize) {
        m_overlay->setGeometry(m_container->rect());
    } else if (watched == m_slider && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        beginUserSeek();
        m_slider->setValue(TimelapseSlider::valueAtPress(m_slider->minimum(), m_slider->maximum(),
                                                         press->localPos().x(), m_slider->width()));
        updateCurrentTimeFromSlider();
    }
    return QDialog::eventFilter(watched, event);
}

// Stops playback but keeps the player and its thread, so that showing the dialog again can start
// anew. The last picture is cleared so it does not reappear then.
void TimelapsePreviewDlg::closeEvent(QCloseEvent* event)
{
    invoke("stop");
    m_toggle->setChecked(false);
    m_overlay->hide();
    m_overlay->clearFrame();
    m_overlay->repaint();
    event->accept();
}

// Brings the display back to zero and starts playing. The controller has to be set before the
// event loop runs again, or playback does not start.
void TimelapsePreviewDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // An overlay without a usable size gets a 640 by 480 placeholder, since an image of zero size
    // would be null.
    const QSize size =
        m_overlay->width() < 1 || m_overlay->height() < 1 ? QSize(640, 480) : m_overlay->size();
    QImage placeholder(size, QImage::Format_RGB32);
    placeholder.fill(QColor(QStringLiteral("#F0F0F0")));
    m_overlay->updateFrame(placeholder);
    m_slider->setValue(0);
    m_currentTime->setText(QStringLiteral("00:00:00"));
    m_totalTime->setText(QStringLiteral("00:00:00"));
    m_durationMs = 0;
    // Runs once control is back in the event loop, after this show event has been handled, and is
    // dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!m_controller)
            return;
        m_toggle->setChecked(true);
        startVideo();
    });
}
