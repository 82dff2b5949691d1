/*
 * Draws the rotary unit from fixed outlines in a drawing space of 106 x 233 units, stretched onto
 * the art rectangle. Bed edges are converted from machine millimetres into those units, so housing
 * and shaft follow the real bed while the chuck follows the art. Housing comes first, then the
 * chuck parts, the shaft extension and the detail lines, each covering what lies before it.
 */
#include "ui/jobsetup/MachineDiagramRenderer.h"

#include "ui/jobsetup/RotaryChuckOutlines.h"

#include <QPainter>

#include <algorithm>

namespace {

QPen chuckPen()
{
    QPen pen(QColor(26, 26, 26), 1);
    // A cosmetic pen stays one pixel wide under the drawing's uneven scaling.
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

void MachineDiagramRenderer::drawRotary(QPainter& p, const MachineDiagramViewport& vp,
                                        const MachineDiagramData& d) const
{
    const QRectF art = d.rotaryArtRect;
    if (!(art.width() > 0) || !(art.height() > 0) || !(vp.scale > 0))
        return;
    const QRectF a = vp.toDevice(art);
    if (a.width() < 0.5 || a.height() < 0.5)
        return;
    p.save();
    if (d.table.valid) {
        // Nothing left of the table, above or below both table and drawing.
        const QRectF t = vp.toDevice(d.table.tableRect);
        const double top = std::min(t.top(), a.top());
        const double bottom = std::max(t.bottom(), a.bottom());
        // Set before the translate and scale, while coordinates are still device pixels; the huge
        // width means no limit on the right.
        p.setClipRect(QRectF(t.left(), top, 1000000, std::max(bottom - top, 1.0)),
                      Qt::IntersectClip);
    }
    p.translate(a.topLeft());
    p.scale(a.width() / 106, a.height() / 233);

    const QRectF bed = d.rotaryBedRect;
    // Machine Y grows upwards, the drawing's downwards.
    const double artTop = art.bottom();
    if (d.longRotaryHead && bed.height() > 0) {
        // With art from 0 to 233 and bed from 20 to 214, t is 19 and u is 213, so the housing
        // scale s is 1.
        const double t = (artTop - bed.bottom()) * 233 / art.height();
        const double u = (artTop - bed.top()) * 233 / art.height();
        if (u - t > 1) {
            p.save();
            const double s = (u - t) / 194;
            // Puts the housing's x of 106.469, also the clip's right edge, at -0.74 for any s,
            // where the detail lines start.
            p.translate(-106.469 * s - 0.74, t);
            p.scale(s, s);
            p.setClipRect(QRectF(-1, -1, 107.469, 196), Qt::IntersectClip);
            const auto& housing = rotary_chuck_outlines::longHeadHousing();
            QPen pen = chuckPen();
            pen.setColor(QColor(51, 52, 54));
            p.setPen(pen);
            p.setBrush(housing.fill);
            p.drawPath(housing.path);
            p.restore();
        }
    }

    const bool standard = d.rotaryMount == MachineDiagramRotaryMount::Standard;
    const auto& parts =
        standard ? rotary_chuck_outlines::standardChuck() : rotary_chuck_outlines::reverseChuck();
    for (int i = 0; i < parts.size(); ++i) {
        const auto& part = parts[i];
        // The index depends on the order of the parts in reverseChuck().
        if (!standard && i == 3) {
            // The reverse centre jaw: filled whole, its slot bridged, then
            // outlined on its own.
            QPainterPath filled = part.path;
            filled.setFillRule(Qt::WindingFill);
            p.setPen(Qt::NoPen);
            p.setBrush(part.fill);
            p.drawPath(filled);
            p.drawRect(QRectF(45.25, 111.31, 58.75, 16.7));
            p.setPen(chuckPen());
            p.setBrush(Qt::NoBrush);
            p.drawPath(part.path);
            continue;
        }
        p.setPen(chuckPen());
        p.setBrush(part.fill);
        p.drawPath(part.path);
    }

    double x0 = -0.74;
    if (!d.longRotaryHead && bed.width() > 0) {
        const double l = (bed.left() - art.left()) * 106 / art.width();
        if (l < -0.74) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(80, 80, 82));
            // Extends the shaft to the bed's left edge and overlaps the drawing by 1.5 units,
            // leaving no seam: l of -40 gives a width of 40.76.
            p.drawRect(QRectF(l, 52.4, -0.74 - l + 1.5, 129.14));
            x0 = l;
        }
    }
    QPen detail(QColor(26, 26, 26), 1);
    detail.setCosmetic(true);
    detail.setCapStyle(Qt::FlatCap);
    p.setPen(detail);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(x0, 52.4), QPointF(9.3, 52.4));
    p.drawLine(QPointF(x0, 62.05), QPointF(10.54, 62.05));
    p.drawLine(QPointF(x0, 171.52), QPointF(10.54, 171.52));
    p.drawLine(QPointF(x0, 181.54), QPointF(9.3, 181.54));
    p.drawLine(QPointF(x0, 52.4), QPointF(x0, 181.54));
    p.drawLine(QPointF(31.2, 85.5764), QPointF(43.25, 85.5764));
    p.restore();
}
