/*
 * Drives a caption overlay from the frames of a QMovie. setCaptions comes first, because load()
 * already shows the caption for time 0; load() then prepares the movie, reads the file's frame
 * delays and connects onFrameChanged, and start() runs it. Each frame sets the clock to its own
 * start time, asks showCaptionAt for the caption and works out when the next frame begins. Movie
 * and overlay are created on first use and kept for later loads.
 */
#include "ui/jobsetup/ProbeSequencePlayer.h"

#include "ui/jobsetup/ProbeGuidance.h"
#include "ui/jobsetup/ProbeWizardFit.h"

#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QWidget>

#include <algorithm>

ProbeSequencePlayer::ProbeSequencePlayer(QLabel* picture, QWidget* movieParent)
    : QObject(movieParent), m_picture(picture), m_movieParent(movieParent)
{
}

void ProbeSequencePlayer::setCaptions(const QStringList& captions,
                                      const QVector<QPair<int, int>>& windows)
{
    m_captions = captions;
    m_windows = windows;
    m_shownCaption = -1;
}

// Decodes the whole file once, up to the first frame that fails; later frames then have no entry
// and onFrameChanged asks the movie instead.
QVector<int> ProbeSequencePlayer::__frameDelaysOf(const QString& path)
{
    QVector<int> delays;
    QImageReader reader(path);
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        delays << reader.nextImageDelay();
    return delays;
}

void ProbeSequencePlayer::__resetClock()
{
    m_clock = 0;
    m_nextFrameClock = 0;
    m_lastFrame = -1;
    m_shownCaption = -1;
}

bool ProbeSequencePlayer::load(const QString& path, int nominalWidth, int nominalHeight)
{
    if (!m_picture)
        return false;
    if (!m_movie) {
        m_movie = new QMovie(m_movieParent);
        m_movie->setCacheMode(QMovie::CacheNone);
    }
    // The movie outlives a load, so a connection left from the last one would call onFrameChanged
    // twice per frame and advance the clock twice.
    QObject::disconnect(m_frames);
    m_nominalWidth = nominalWidth;
    m_nominalHeight = nominalHeight;

    if (!m_overlay) {
        m_overlay = new QLabel(m_picture);
        m_overlay->setObjectName(QStringLiteral("Probe3DTaskManager_label"));
        m_overlay->setAlignment(Qt::AlignCenter);
        m_overlay->setWordWrap(true);
        m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_overlay->setFixedHeight(40);
        m_overlay->hide();
    }

    if (m_movie->state() != QMovie::NotRunning)
        m_movie->stop();
    m_picture->clear();
    m_picture->setMinimumHeight(80);
    m_picture->setMaximumHeight(QWIDGETSIZE_MAX);
    m_picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_picture->setScaledContents(false);
    m_picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_movie->setFileName(path);
    // The movie judges a file by its header alone; a file whose first frame
    // does not decode would show an empty picture under running captions.
    m_frameDelays = __frameDelaysOf(path);
    if (!m_movie->isValid() || m_frameDelays.isEmpty()) {
        stopCaptions();
        return false;
    }
    m_picture->setMovie(m_movie);
    // Comes before showCaptionAt(0): with m_shownCaption at -1 the text is set even when the index
    // equals the last one shown.
    __resetClock();
    m_frames = connect(m_movie, &QMovie::frameChanged, this, &ProbeSequencePlayer::onFrameChanged);
    m_overlay->raise();
    showCaptionAt(0);
    return true;
}

void ProbeSequencePlayer::start()
{
    if (m_movie && m_movie->isValid() && m_movie->state() != QMovie::Running)
        m_movie->start();
}

void ProbeSequencePlayer::stop()
{
    if (m_movie && m_movie->state() != QMovie::NotRunning)
        m_movie->stop();
}

// The movie itself is not stopped; with the connection gone its frames no longer move the clock
// until load() connects again.
void ProbeSequencePlayer::stopCaptions()
{
    QObject::disconnect(m_frames);
    __resetClock();
    if (m_overlay) {
        m_overlay->hide();
        m_overlay->clear();
    }
}

void ProbeSequencePlayer::onFrameChanged(int frameNumber)
{
    if (!m_movie)
        return;
    // A loop is seen by the frame number falling, say from 41 to 0. With file delays 100, 0 and
    // 200 the frames start at 0, 100 and 200, the 0 counting as 100, and the next would start at
    // 400.
    const bool restarted = frameNumber < 1 || m_lastFrame < 0 || frameNumber < m_lastFrame;
    m_clock = restarted ? 0 : m_nextFrameClock;
    showCaptionAt(m_clock);
    // The file's own delay: the movie's shrinks by the time it took to
    // decode the frame, which would make the captions drift with the load.
    const int delay = frameNumber >= 0 && frameNumber < m_frameDelays.size()
                          ? m_frameDelays.at(frameNumber)
                          : m_movie->nextFrameDelay();
    m_nextFrameClock = m_clock + probeSequenceFrameDelay(delay);
    m_lastFrame = frameNumber;
}

void ProbeSequencePlayer::showCaptionAt(int clockMs)
{
    if (!m_overlay)
        return;
    const int index = probeCaptionIndexAt(m_windows, m_captions.size(), clockMs);
    if (index < 0) {
        m_shownCaption = -1;
        m_overlay->hide();
        return;
    }
    // The text is set only on a change of caption, not on every frame.
    if (index != m_shownCaption) {
        m_overlay->setText(m_captions.at(index));
        m_shownCaption = index;
    }
    m_overlay->show();
    m_overlay->raise();
}

void ProbeSequencePlayer::fit(int width, int availableHeight)
{
    if (!m_picture)
        return;
    const int height =
        probeSequencePictureHeight(availableHeight, width, m_nominalWidth, m_nominalHeight);
    m_picture->setFixedHeight(height);
    m_picture->setMinimumWidth(0);
    m_picture->setMaximumWidth(QWIDGETSIZE_MAX);
    m_picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A picture that has no width yet takes the body's, so the animation is not scaled to nothing.
    const int pictureWidth = m_picture->width() > 0 ? m_picture->width() : width;
    if (m_movie)
        m_movie->setScaledSize(QSize(std::max(pictureWidth, 1), height));
    if (m_overlay) {
        // With the 10 px offset below, 20 px less leaves equal margins: a 400 px picture gets a
        // 380 px overlay.
        m_overlay->setFixedWidth(probeCaptionOverlayWidth(pictureWidth));
        m_overlay->move(10, 0);
        m_overlay->raise();
    }
}
