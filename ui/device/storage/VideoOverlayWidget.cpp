/*
 * Keeps one picture and paints the whole widget from it: updateFrame and clearFrame only replace
 * the stored picture and schedule a paint, and paintEvent decides what appears. The widget's size
 * travels the other way, to the manager, when one is set and on later resizes.
 */
#include "ui/device/storage/VideoOverlayWidget.h"

#include "ui/device/storage/VideoStreamManager.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

VideoOverlayWidget::VideoOverlayWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VideoOverlayWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 300);
    setAttribute(Qt::WA_StyledBackground, true);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(tr("No Signal"), this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAutoFillBackground(true);
    m_label->setScaledContents(true);
    m_label->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_label, 0, 0);
    m_label->hide();
}

VideoOverlayWidget::~VideoOverlayWidget() = default;

void VideoOverlayWidget::setManager(VideoStreamManager* manager)
{
    // Null is accepted and ends the size reports. The pointer is used again on each resize, so a
    // manager must stay alive for as long as it is set here.
    m_manager = manager;
    if (m_manager)
        m_manager->updateSize(size());
}

void VideoOverlayWidget::updateFrame(const QImage& frame)
{
    m_frame = frame;
    // Qt merges pending update requests, so several frames arriving before the next paint cost one
    // paint, of the newest.
    update();
}

void VideoOverlayWidget::clearFrame()
{
    m_frame = QImage();
    update();
}

QRect VideoOverlayWidget::placement(const QSize& picture, const QSize& area)
{
    // For example, a 1920x1080 picture in a 400x300 area scales to 400x225 and lands at x 0, y 37,
    // which leaves bars above and below.
    const QSize scaled = picture.scaled(area, Qt::KeepAspectRatio);
    return QRect((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2,
                 scaled.width(), scaled.height());
}

void VideoOverlayWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

void VideoOverlayWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black goes down first, so whatever the picture leaves uncovered becomes the bars.
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull()) {
        QFont font = painter.font();
        font.setPointSize(16);
        font.setWeight(75);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, tr("No Signal"));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(placement(m_frame.size(), size()), m_frame);
}

void VideoOverlayWidget::resizeEvent(QResizeEvent* event)
{
    if (m_manager)
        m_manager->updateSize(event->size());
    QWidget::resizeEvent(event);
}
