/*
 * Fixes the label's size and style first, then loads the picture and scales it to the screen's
 * physical pixels.
 */
#include "ui/jobsetup/JawDiagramLabel.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <cmath>

QSize configureJawDiagramLabel(QLabel* label, const QString& imagePath)
{
    constexpr int kWidth = 150;
    constexpr int kHeight = 110;
    if (!label)
        return QSize(-1, -1);
    label->setAlignment(Qt::AlignCenter);
    label->setScaledContents(true);
    label->setFixedSize(kWidth, kHeight);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setStyleSheet(QStringLiteral("padding:0;margin:0;border:none;background:transparent;"));
    QPixmap image(imagePath);
    // A picture that fails to load leaves the label's present content, but the size is fixed and
    // returned all the same.
    if (!image.isNull()) {
        const qreal ratio = std::max<qreal>(1.0, label->devicePixelRatioF());
        QPixmap scaled = image.scaled(static_cast<int>(std::lround(kWidth * ratio)),
                                      static_cast<int>(std::lround(kHeight * ratio)),
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // At a ratio of 1.5 the pixmap holds 225 x 165 pixels; marking it with the ratio makes it
        // count as 150 x 110 again.
        scaled.setDevicePixelRatio(ratio);
        label->setPixmap(scaled);
    }
    return QSize(kWidth, kHeight);
}
