/*
 * Draws the flat parts of the machine diagram: the table, the rotary bed and the L-shaped fences
 * with their screws. Table and bed share one routine and differ only in rectangle and colour. The
 * viewport first turns machine millimetres into device pixels, and the fence outlines and screws
 * are then worked out in pixels. The screw routine changes the painter's brush without restoring
 * it and relies on the fence's save and restore around it.
 */
#include "ui/jobsetup/MachineDiagramRenderer.h"

#include <QPainter>

#include <algorithm>

void MachineDiagramRenderer::drawBedLike(QPainter& p, const MachineDiagramViewport& vp,
                                         const QRectF& machineRect, const QColor& fill) const
{
    // Negated comparisons refuse a NaN size along with zero and negative ones.
    if (!(machineRect.width() > 0) || !(machineRect.height() > 0))
        return;
    const QRectF mapped = vp.toDevice(machineRect);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRect(mapped);

    // Holes sit every 10 mm and are left out when closer than 4 pixels: at a scale of 0.3 the
    // pitch is 3, so only the plain bed is drawn.
    const double pitch = 10 * vp.scale;
    if (pitch >= 4 && palette.tableHoleColor.alpha() > 0) {
        p.setClipRect(mapped, Qt::IntersectClip);
        p.setBrush(palette.tableHoleColor);
        // A pitch of 10 pixels gives a radius of 0.8; from 15 pixels on it stays at 1.2.
        const double r = std::clamp(0.08 * pitch, 0.6, 1.2);
        // The 0.01 keeps rounding from losing the far edge, so a 100 mm side gets 11 holes; the
        // clip halves those lying on an edge.
        for (double dx = 0; dx <= machineRect.width() + 0.01; dx += 10) {
            for (double dy = 0; dy <= machineRect.height() + 0.01; dy += 10) {
                const QPointF c = vp.toDevice(machineRect.topLeft() + QPointF(dx, dy));
                p.drawEllipse(c, r, r);
            }
        }
        p.setClipping(false);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette.tableBorderColor, 1));
    p.drawRect(mapped);
    p.restore();
}

void MachineDiagramRenderer::drawTable(QPainter& p, const MachineDiagramViewport& vp,
                                       const MachineDiagramData& d) const
{
    if (!d.table.valid)
        return;
    drawBedLike(p, vp, d.table.tableRect, palette.tableColor);
}

void MachineDiagramRenderer::drawRotaryBed(QPainter& p, const MachineDiagramViewport& vp,
                                           const MachineDiagramData& d) const
{
    drawBedLike(p, vp, d.rotaryBedRect, palette.rotaryBedColor);
}

void MachineDiagramRenderer::drawAnchors(QPainter& p, const MachineDiagramViewport& vp,
                                         const MachineDiagramData& d) const
{
    const MachineDiagramTableInfo& t = d.table;
    if (!t.valid || !t.anchorsShown || !(t.anchorWidth > 0) || !(t.anchorLength > 0))
        return;
    // Highlight 1 dims anchor 2, 2 dims anchor 1, and 0 leaves both at full strength.
    drawSingleAnchor(p, vp, t, t.anchor1, t.highlightAnchor != 2);
    if (t.anchor2Visible) {
        const bool highlighted =
            t.highlightAnchor == 2 || (t.highlightAnchor != 1 && t.highlightAnchor != 2);
        drawSingleAnchor(p, vp, t, t.anchor2, highlighted);
    }
}

void MachineDiagramRenderer::drawSingleAnchor(QPainter& p, const MachineDiagramViewport& vp,
                                              const MachineDiagramTableInfo& table,
                                              const QPointF& anchor, bool highlighted) const
{
    const double w = table.anchorWidth;
    const double l = table.anchorLength;
    const double m = std::min(w, l);
    // The anchor is the inner corner of the L, so both arms start one thickness left of and below
    // it: anchor (0, 0), width 15 and length 100 give arms from -15 to 85.
    const QRectF h = vp.toDevice(QRectF(anchor.x() - m, anchor.y() - m, l, m));
    const QRectF v = vp.toDevice(QRectF(anchor.x() - m, anchor.y() - m, m, l));
    // United, the shared corner is painted once; two separate fills would blend it twice on a
    // translucent fence.
    const QPainterPath path = fenceHorizontalPath(h).united(fenceVerticalPath(v));
    if (path.isEmpty())
        return;
    p.save();
    if (!highlighted)
        p.setOpacity(palette.inactiveAnchorOpacity);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.anchorColor);
    p.drawPath(path);

    // Screw places are given on a 203 by 36 arm; taking the smaller scale for the radius keeps the
    // screw round and inside a stretched arm.
    const double sx = h.width() / 203;
    const double sy = h.height() / 36;
    const double hy = h.y() + h.height() / 2;
    drawFenceScrew(p, QPointF(h.x() + 65 * sx, hy), 9 * std::min(sx, sy));
    drawFenceScrew(p, QPointF(h.x() + 174 * sx, hy), 9 * std::min(sx, sy));
    const double tx = v.width() / 36;
    const double ty = v.height() / 203;
    drawFenceScrew(p, QPointF(v.x() + v.width() / 2, v.y() + 29 * ty), 9 * std::min(tx, ty));
    p.restore();
}

QPainterPath MachineDiagramRenderer::fenceHorizontalPath(const QRectF& r)
{
    QPainterPath path;
    if (r.width() < 2 || r.height() < 2)
        return path;
    const double g = r.x() + 97 * (r.width() / 203);
    const double k = 11 * std::min(r.width() / 203, r.height() / 36);
    path.moveTo(r.bottomLeft());
    path.lineTo(r.bottomRight());
    path.lineTo(r.topRight());
    path.lineTo(g + k, r.top());
    // The sweep runs from the right end through the bottom to the left, so the half circle bites
    // down into the arm.
    path.arcTo(QRectF(g - k, r.top() - k, 2 * k, 2 * k), 0, -180);
    path.lineTo(r.topLeft());
    path.closeSubpath();
    return path;
}

QPainterPath MachineDiagramRenderer::fenceVerticalPath(const QRectF& r)
{
    QPainterPath path;
    if (r.width() < 2 || r.height() < 2)
        return path;
    const double k = 11 * std::min(r.width() / 36, r.height() / 203);
    const double f = r.y() + 97 * (r.height() / 203) - k;
    path.moveTo(r.bottomLeft());
    path.lineTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), f);
    // Here the sweep passes through the left side, cutting the notch into the right edge.
    path.arcTo(QRectF(r.right() - k, f, 2 * k, 2 * k), 90, 180);
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    return path;
}

void MachineDiagramRenderer::drawFenceScrew(QPainter& p, const QPointF& c, double r) const
{
    if (r < 1.5)
        return;
    p.setBrush(palette.screwColor);
    p.drawEllipse(c, r, r);
    static const QPointF crossPoints[] = {
        {5, -3.333}, {1.667, -0.001},  {5.001, 3.333},   {3.335, 5},   {0, 1.666},  {-3.333, 5},
        {-5, 3.333}, {-1.667, -0.001}, {-4.999, -3.333}, {-3.332, -5}, {0, -1.668}, {3.333, -5},
    };
    // The cross is laid out for a radius of 9, so a radius of 4.5 halves its points.
    const double s = r / 9;
    QPolygonF cross;
    for (const QPointF& point : crossPoints)
        cross << c + s * point;
    p.setBrush(palette.tableColor);
    p.drawPolygon(cross);
}
