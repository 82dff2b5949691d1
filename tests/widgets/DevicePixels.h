#pragma once
// Pictures of widgets as their screen shows them, read in the widgets' own
// (logical) coordinates. On a screen of pixel ratio 2 (the kit's picture
// tests run once more under QT_SCALE_FACTOR=2) a widget paints twice the
// pixels in each direction; these helpers keep the tests' coordinates the
// same at every ratio.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

// `widget` rendered with its children into a transparent picture at the
// widget's own pixel ratio.
inline QImage screenPicture(QWidget& widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    QImage image(widget.size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The colour at the logical point `at` of a picture (the first device pixel
// of that logical pixel).
inline QColor logicalPixel(const QImage& image, QPoint at)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(at.x() * ratio), int(at.y() * ratio));
}
