/*
 * Stores the picture unscaled and fits it at paint time, so a resized label rescales from the full
 * picture.
 */
#include "widgets/AspectKeepLabel.h"

#include <QPainter>

void AspectKeepLabel::setDisplayPixmap(const QPixmap& pixmap)
{
    m_picture = pixmap;
    update();
}

// A 400x200 picture in a 200x200 area is fitted to 200x100 and placed at (0, 50).
QRect AspectKeepLabel::pictureRect(const QSize& picture, const QSize& area)
{
    const QSize fitted = picture.scaled(area, Qt::KeepAspectRatio);
    return QRect((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2,
                 fitted.width(), fitted.height());
}

void AspectKeepLabel::paintEvent(QPaintEvent* event)
{
    if (m_picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(m_picture.size(), size()), m_picture);
}
