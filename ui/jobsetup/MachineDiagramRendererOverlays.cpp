/*
 * Draws the stock, the marked areas, the level grid and the markers in the machine picture, and
 * the caption, readout and legend over it. Machine shapes go through the viewport, while line
 * widths, dot sizes and text stay in pixels and keep their size at any scale. The legend calls the
 * same area checks as the warning painting, so a warning entry appears exactly when there are
 * rectangles to mark. Render decides the order and most of the visibility.
 */
#include "ui/jobsetup/MachineDiagramRenderer.h"

#include <QFontMetricsF>
#include <QObject>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

struct LegendEntry
{
    QColor color;
    QString label;
    // Picks the swatch: 0 a solid outline, 1 a dashed outline, 2 a disc, anything else a grid of
    // nine dots. 0 and 1 match the line styles of drawToolpathRect.
    int style;
};

// Expects a cell of 10 x 10 pixels, since the offsets are fixed. Leaves its pen and brush set on
// the painter.
void drawLegendSwatch(QPainter& p, const QRectF& cell, const QColor& color, int style)
{
    switch (style) {
    case 0:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, 1.5));
        // The inset is half the pen width, so the stroke covers exactly 0 to 10 in the cell.
        p.drawRect(QRectF(cell.topLeft() + QPointF(0.75, 0.75), QSizeF(8.5, 8.5)));
        break;
    case 1: {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const QRectF sq(cell.topLeft() + QPointF(0.5, 0.5), QSizeF(9, 9));
        // Builds the dashed square from filled pieces: corners of 1.8 and middle dashes of 3 leave
        // gaps of 1.2 along a side of 9.
        const double c = 1.8;
        p.drawRect(QRectF(sq.left(), sq.top(), c, c));
        p.drawRect(QRectF(sq.right() - c, sq.top(), c, c));
        p.drawRect(QRectF(sq.left(), sq.bottom() - c, c, c));
        p.drawRect(QRectF(sq.right() - c, sq.bottom() - c, c, c));
        p.drawRect(QRectF(sq.center().x() - 1.5, sq.top(), 3, c));
        p.drawRect(QRectF(sq.center().x() - 1.5, sq.bottom() - c, 3, c));
        p.drawRect(QRectF(sq.left(), sq.center().y() - 1.5, c, 3));
        p.drawRect(QRectF(sq.right() - c, sq.center().y() - 1.5, c, 3));
        break;
    }
    case 2:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(cell);
        break;
    default:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (double x : {2.5, 5.0, 7.5})
            for (double y : {2.5, 5.0, 7.5})
                p.drawEllipse(cell.topLeft() + QPointF(x, y), 1.1, 1.1);
        break;
    }
}

} // namespace

void MachineDiagramRenderer::drawStock(QPainter& p, const MachineDiagramViewport& vp,
                                       const MachineDiagramData& d) const
{
    const MachineDiagramStockInfo& stock = d.stock;
    if (!(stock.rect.width() > 0) || !(stock.rect.height() > 0))
        return;
    QRectF device = vp.toDevice(stock.rect);
    // Keeps very small stock visible as at least one pixel each way.
    device.setWidth(std::max(device.width(), 1.0));
    device.setHeight(std::max(device.height(), 1.0));
    QPainterPath shape;
    // Shape 1 is the ellipse filling the stock rectangle; any other value is drawn as the
    // rectangle itself.
    if (stock.shape == 1)
        shape.addEllipse(device);
    else
        shape.addRect(device);
    p.save();
    const QPixmap texture = resolveTexture(stock);
    if (texture.isNull()) {
        p.setPen(QPen(palette.stockBorderColor, 1));
        p.setBrush(stock.fillColor.isValid() ? stock.fillColor : palette.stockFillColor);
    } else {
        p.setClipPath(shape, Qt::IntersectClip);
        if (stock.tiled) {
            // The texture repeats at its own pixel size and does not grow with the view.
            p.fillRect(device, QBrush(texture));
        } else {
            const QSize size(std::max(1, int(std::lround(device.width()))),
                             std::max(1, int(std::lround(device.height()))));
            // Scales until the texture covers the whole stock, keeping its proportions, and
            // centres it; the clip cuts the excess. A square texture on stock of 200 x 100 pixels
            // becomes 200 x 200 and loses 50 at the top and bottom.
            const QPixmap scaled =
                texture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            const QPointF corner = device.center() - QPointF(scaled.width(), scaled.height()) / 2;
            p.drawPixmap(corner, scaled);
        }
        // With the shape's clip still on, the outer half of the outline would be cut away. The
        // restore below brings back the panel's clip.
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette.stockBorderColor, 1));
    }
    p.drawPath(shape);
    p.restore();
}

// Render calls this twice: first for the fill beneath the toolpath, then with overlay set for
// outlines above everything.
void MachineDiagramRenderer::drawWarningArea(QPainter& p, const MachineDiagramViewport& vp,
                                             const MachineDiagramData& d, bool overlay) const
{
    const QVector<QRectF> rects = warningRects(d) + pastStockRects(d);
    p.save();
    if (overlay) {
        p.setPen(QPen(palette.warningBorderColor, 2.5));
        p.setBrush(Qt::NoBrush);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(palette.warningFillColor);
    }
    for (const QRectF& r : rects)
        p.drawRect(vp.toDevice(r));
    p.restore();
}

void MachineDiagramRenderer::drawToolpathRect(QPainter& p, const MachineDiagramViewport& vp,
                                              const MachineDiagramData& d, const QRectF& rect,
                                              int style) const
{
    const QRectF r = rect.normalized();
    // Only an area without any extent is skipped; a path along one axis has one zero side and
    // still shows as a line.
    if (!(r.width() > 0) && !(r.height() > 0))
        return;
    double width = 1.5;
    // The margin scan is shown by a thicker line, thicker still for a rotary job.
    if (d.marginScanEnabled)
        width = d.is4Axis ? 3.5 : 2.5;
    QPen pen(palette.toolpathColor, width);
    pen.setStyle(style == 0 ? Qt::SolidLine : Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(vp.toDevice(r));
}

void MachineDiagramRenderer::drawToolpath(QPainter& p, const MachineDiagramViewport& vp,
                                          const MachineDiagramData& d) const
{
    drawToolpathRect(p, vp, d, d.toolpathRect, 0);
    if (d.targetVisible)
        drawToolpathRect(p, vp, d, d.targetRect, 1);
}

// Spreads the points over the toolpath area with the outer ones on its edges, hence the division
// by count minus one: 5 x 5 points on 100 x 80 mm lie 25 and 20 mm apart. A count of 1 or less
// gives a single point at the lower edge of that axis, with no division by zero.
void MachineDiagramRenderer::drawLevelGrid(QPainter& p, const MachineDiagramViewport& vp,
                                           const MachineDiagramData& d) const
{
    const QRectF r = d.toolpathRect.normalized();
    if (!(r.width() > 0) || !(r.height() > 0))
        return;
    const int nx = std::max(1, d.levelGridX);
    const int ny = std::max(1, d.levelGridY);
    const double dx = nx > 1 ? r.width() / (nx - 1) : 0;
    const double dy = ny > 1 ? r.height() / (ny - 1) : 0;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(palette.levelingColor);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            p.drawEllipse(vp.toDevice(QPointF(r.x() + i * dx, r.y() + j * dy)), 3.0, 3.0);
    p.restore();
}

// Takes a centre already in device pixels. The halo has its own alpha and 1.7 times the radius, so
// a radius of 6 gets a halo of 10.2.
void MachineDiagramRenderer::drawOriginMarker(QPainter& p, const QPointF& center,
                                              const QColor& color, double radius) const
{
    p.save();
    p.setPen(Qt::NoPen);
    QColor halo = color;
    halo.setAlpha(70);
    p.setBrush(halo);
    p.drawEllipse(center, 1.7 * radius, 1.7 * radius);
    p.setBrush(color);
    p.drawEllipse(center, radius, radius);
    p.restore();
}

void MachineDiagramRenderer::drawSizeText(QPainter& p, const QRectF& rect,
                                          const MachineDiagramData& d) const
{
    const QRectF table = d.table.tableRect;
    // Low pictures have no room for the caption beside the drawing.
    if (!d.table.valid || !(table.width() > 0) || rect.height() < 90)
        return;
    p.save();
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(palette.textColor);
    const QString text =
        QStringLiteral("%1 x %2 mm").arg(table.width(), 0, 'f', 1).arg(table.height(), 0, 'f', 1);
    p.drawText(QRectF(rect.x(), rect.y(), rect.width() - 12, rect.height() - 12),
               Qt::AlignRight | Qt::AlignBottom, text);
    p.restore();
}

void MachineDiagramRenderer::drawCursorReadout(QPainter& p, const QRectF& rect,
                                               const MachineDiagramData& d) const
{
    if (rect.height() < 90)
        return;
    p.save();
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(palette.readoutColor);
    const QString text = QStringLiteral("X %1   Y %2")
                             .arg(d.cursorPos.x(), 0, 'f', 2)
                             .arg(d.cursorPos.y(), 0, 'f', 2);
    // Bottom left, opposite the table size at the bottom right, so the two lines share the lower
    // edge.
    p.drawText(QRectF(rect.x() + 10, rect.y(), rect.width() - 10, rect.height() - 6),
               Qt::AlignLeft | Qt::AlignBottom, text);
    p.restore();
}

void MachineDiagramRenderer::drawLegend(QPainter& p, const QRectF& rect,
                                        const MachineDiagramData& d) const
{
    if (rect.width() < 200 || rect.height() < 120)
        return;
    const MachineDiagramLegendFilter f = d.legendFilter;
    const bool all = f == MachineDiagramLegendFilter::All;
    QVector<LegendEntry> entries;
    // Warning entries ignore the filter and are listed whenever there is something to mark. The
    // class is no QObject, so the labels are translated in QObject's context.
    if (!warningRects(d).isEmpty())
        entries.append({palette.warningLegendColor, QObject::tr("Warning Area"), 0});
    double reach = 0.0;
    // The reach is used only when rectangles come back, as overhangs within the tolerance produce
    // none.
    if (!pastStockRects(d, &reach).isEmpty())
        entries.append({palette.warningLegendColor,
                        QObject::tr("Past the Stock (%1 mm)").arg(reach, 0, 'f', 1), 0});
    if (all || d.toolpathVisible)
        entries.append({palette.toolpathColor, QObject::tr("Toolpath Area"), 0});
    if (all || f == MachineDiagramLegendFilter::WithTarget ||
        (d.toolpathVisible && d.targetVisible))
        entries.append({palette.toolpathColor, QObject::tr("Target Area"), 1});
    if (all || d.workOriginVisible)
        entries.append({palette.workOriginColor, QObject::tr("Work Origin"), 2});
    if (all || d.zProbeVisible)
        entries.append({palette.zProbeColor, QObject::tr("Z Probe"), 2});
    // The full list leaves leveling out for a rotary job unless its grid is switched on.
    if ((all && !d.is4Axis) || d.levelGridVisible)
        entries.append({palette.levelingColor, QObject::tr("Auto Leveling"), 3});
    if (entries.isEmpty())
        return;

    p.save();
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const LegendEntry& e : entries)
        widest = std::max(widest, metrics.horizontalAdvance(e.label));
    const int n = entries.size();
    // Width is 10 margin, 10 swatch, 6 gap, the widest label and 10 margin. Height is 12 per row,
    // 6 between rows and 20 margin: three entries give 68.
    const QRectF box(rect.x() + 10, rect.y() + 10, 36 + widest, 12 * n + 20 + 6 * (n - 1));
    // A legend that does not fit is left out whole instead of being cut: six entries need 122
    // pixels plus the offset of 10, too much for a height of 120.
    if (!rect.contains(box)) {
        p.restore();
        return;
    }
    if (palette.legendBorderColor.alpha() > 0)
        p.setPen(QPen(palette.legendBorderColor, 1));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(palette.legendFillColor);
    p.drawRoundedRect(box, 8, 8);
    for (int i = 0; i < n; ++i) {
        const double y = box.y() + 10 + 18 * i;
        const QRectF cell(box.x() + 10, y + 1, 10, 10);
        drawLegendSwatch(p, cell, entries[i].color, entries[i].style);
        // Set for each row because the swatch before it changed the pen.
        p.setPen(palette.textColor);
        p.drawText(QRectF(box.x() + 26, y, widest, 12), Qt::AlignLeft | Qt::AlignVCenter,
                   entries[i].label);
    }
    p.restore();
}
