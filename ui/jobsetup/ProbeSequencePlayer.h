#pragma once
// Plays a probing sequence animation in the wizard's page-4 picture with a
// caption overlay that follows the animation's own time: the sequence clock
// advances by each frame's delay as the frames arrive and starts over when
// the animation does, and the caption whose window holds the clock shows.
// The clock follows the frames, never the wall clock, so a slow machine
// that drops frames still shows each caption with its step.

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVector>

class QLabel;
class QMovie;
class QWidget;

class ProbeSequencePlayer : public QObject
{
    Q_OBJECT
public:
    // The movie is parented to `movieParent` (the wizard), the overlay to
    // `picture`.
    ProbeSequencePlayer(QLabel* picture, QWidget* movieParent);

    void setCaptions(const QStringList& captions, const QVector<QPair<int, int>>& windows);
    // Loads the animation into the picture and shows the caption of time 0;
    // false (no picture, no caption) when the file is no animation. The
    // caller starts it.
    bool load(const QString& path, int nominalWidth, int nominalHeight);
    // Starts a loaded animation unless it runs.
    void start();
    void stop();
    // Frees the clock from the animation and hides the caption.
    void stopCaptions();
    void onFrameChanged(int frameNumber);
    void showCaptionAt(int clockMs);
    // Sizes the picture for a body `width` wide with `availableHeight` left
    // under the parameter row, the animation with it and the overlay over
    // it.
    void fit(int width, int availableHeight);

    QMovie* movie() const { return m_movie; }
    QLabel* overlay() const { return m_overlay; }
    int clock() const { return m_clock; }
    int shownCaption() const { return m_shownCaption; }

private:
    void __resetClock();
    // Each frame's delay as the file gives it (ms); empty when its first
    // frame does not decode.
    static QVector<int> __frameDelaysOf(const QString& path);

    QPointer<QLabel> m_picture;
    QWidget* m_movieParent = nullptr;
    QMovie* m_movie = nullptr;
    QLabel* m_overlay = nullptr;
    QStringList m_captions;
    QVector<QPair<int, int>> m_windows;
    QVector<int> m_frameDelays;
    int m_nominalWidth = 386;
    int m_nominalHeight = 216;
    int m_clock = 0;
    int m_nextFrameClock = 0;
    int m_lastFrame = -1;
    int m_shownCaption = -1;
    QMetaObject::Connection m_frames;
};
