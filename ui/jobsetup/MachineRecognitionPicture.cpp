#include "ui/jobsetup/MachineRecognitionPicture.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

const QColor kOutlineColour(0x00, 0xa0, 0xe9);
const QColor kUncertainColour(0xff, 0xa5, 0x00);
const QColor kPointColour(0x30, 0xd1, 0x58);
const QColor kSelectedColour(0xe6, 0x3b, 0x2e);

} // namespace

QImage machineRecognitionPicture(const QImage& image, const QList<MachineRecognitionPoint>& points,
                                 const QList<MachineRecognitionOutline>& outlines, int selected)
{
    if (image.isNull())
        return {};
    QImage picture = image.convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Marks keep a readable size on a large camera frame.
    const double unit = std::max(1.0, std::min(picture.width(), picture.height()) / 240.0);

    for (const MachineRecognitionOutline& outline : outlines) {
        if (outline.points.size() < 2)
            continue;
        QPen pen(outline.uncertain ? kUncertainColour : kOutlineColour, 1.5 * unit);
        if (outline.uncertain)
            pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(outline.points.toVector());
    }

    QFont font = painter.font();
    font.setPixelSize(int(8 * unit));
    painter.setFont(font);
    for (int i = 0; i < points.size(); ++i) {
        const bool isSelected = i == selected;
        const QColor colour = isSelected ? kSelectedColour : kPointColour;
        const double radius = (isSelected ? 5.0 : 3.5) * unit;
        const QPointF at = points[i].pixelPosition;
        painter.setPen(QPen(colour, 1.5 * unit));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, radius, radius);
        painter.drawText(at + QPointF(radius + unit, -radius), QString::number(i + 1));
    }
    return picture;
}
