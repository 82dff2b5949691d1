#pragma once
// Plays one recorded video or timelapse from the machine's card: a 4:3
// picture, a position slider of 1000 steps, jumps to the start, back,
// forward and to the end, a play/pause toggle and the times. The player
// (VideoPreviewManager) runs on a thread of the dialog's; every call into
// it is a queued invocation by name, its reports come back queued.
//
// While a jump is in flight (300 ms after it was asked for, and until the
// machine acknowledges it) the player's progress reports neither move the
// slider nor the time, so the slider does not spring back. The jump-forward
// button ignores clicks for 200 ms after one, across every dialog.

#include "ui/device/storage/DelayedCall.h"
#include "ui/device/storage/VideoPreviewManager.h"

#include <QDialog>
#include <QString>

class MachineController;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QThread;
class VideoOverlayWidget;

class TimelapsePreviewDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TimelapsePreviewDlg(QWidget* parent = nullptr);
    // `prepare` sees the player before it moves to its thread; the dialog's
    // own guards use `delayedCall`.
    TimelapsePreviewDlg(const std::function<void(VideoPreviewManager&)>& prepare,
                        DelayedCall delayedCall, QWidget* parent = nullptr);
    ~TimelapsePreviewDlg() override;

    void setMachineController(MachineController* controller) { m_controller = controller; }
    void startVideo();
    void stopVideo();
    void beginUserSeek();
    void endUserSeek();
    void updateCurrentTimeFromSlider();
    void updateWindowLayout();

    VideoPreviewManager* player() const { return m_player; }
    VideoOverlayWidget* overlay() const { return m_overlay; }
    int duration() const { return m_durationMs; }
    bool userSeeking() const { return m_userSeeking; }
    bool waitingForAck() const { return m_waitingForAck; }
    int lastPlayState() const { return m_lastPlayState; }
    const QString& machineHost() const { return m_machineHost; }

public slots:
    void handlePreviewVideoPath(QString path);
    void on_radioButton_PreviewVideo_clicked(bool checked);
    void on_btnImgCloseWindow_clicked();
    void onPreviewProgressChanged(float percent);
    void updateProgressUI(float percent);
    void onSeekAcknowledged();
    void onServerErrorReceived(QString errMessage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void initVideoSystem(const std::function<void(VideoPreviewManager&)>& prepare);
    void onPlayStateChanged(VideoPreviewManager::PlayState state);
    void onDurationChanged(int ms);
    void setControlsEnabled(bool enabled);
    void seekTo(int value);
    void onPlayToStart();
    void onPlayToEnd();
    void onSpeedUp();
    void onSpeedDown();
    void invoke(const char* method);

    QWidget* m_videoArea = nullptr;
    QWidget* m_container = nullptr;
    QSlider* m_slider = nullptr;
    QPushButton* m_toStart = nullptr;
    QPushButton* m_back = nullptr;
    QCheckBox* m_toggle = nullptr;
    QPushButton* m_forward = nullptr;
    QPushButton* m_toEnd = nullptr;
    QLabel* m_currentTime = nullptr;
    QLabel* m_totalTime = nullptr;
    VideoPreviewManager* m_player = nullptr;
    QThread* m_playerThread = nullptr;
    VideoOverlayWidget* m_overlay = nullptr;
    QString m_machineHost;
    MachineController* m_controller = nullptr;
    int m_durationMs = 0;
    bool m_userSeeking = false;
    bool m_waitingForAck = false;
    int m_lastPlayState = VideoPreviewManager::Stopped;
    DelayedCall m_delayedCall;
};
