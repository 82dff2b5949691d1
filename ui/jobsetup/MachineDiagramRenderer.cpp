/*
 * Runs the paint order of the diagram and works out the geometry behind it. A record first gives
 * machine bounds, these and the target rectangle give a viewport, and the drawing steps map
 * millimetres to pixels through it; caption, legend and readout need only the target rectangle.
 * The area checks are static and compute afresh from the record, so the painted areas and the
 * legend agree. Between paints only the palette, the texture resolver and the texture cache
 * persist.
 */
#include "ui/jobsetup/MachineDiagramRenderer.h"

#include <QPainter>

#include <algorithm>

namespace {

bool positiveSize(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0;
}

// Unites rectangles of positive size; the first one replaces the empty
// start.
class BoundsCollector
{
public:
    // Ignores a rectangle lacking positive width or height, so zero size in the union still means
    // that nothing was added.
    void add(const QRectF& r)
    {
        if (!positiveSize(r))
            return;
        if (united.width() == 0 && united.height() == 0)
            united = r;
        else
            united = united.united(r);
    }
    QRectF result() const { return united; }

private:
    QRectF united;
};

} // namespace

void MachineDiagramRenderer::render(QPainter& painter, const QRectF& rect,
                                    const MachineDiagramData& data) const
{
    if (!positiveSize(rect))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(rect, palette.backgroundColor);
    QPainterPath panel;
    panel.addRoundedRect(rect, palette.panelRadius, palette.panelRadius, Qt::AbsoluteSize);
    painter.fillPath(panel, palette.panelColor);
    // Keeps the machine picture inside the rounded corners; the text layers further down are drawn
    // with clipping off.
    painter.setClipPath(panel, Qt::ReplaceClip);

    const QRectF bounds = computeMachineBounds(data);
    const MachineDiagramViewport viewport(bounds, rect);
    // Without a usable scale nothing can be placed in machine coordinates, so only the caption and
    // legend, which need no viewport, are drawn.
    if (!positiveSize(bounds) || !(viewport.scale > 0)) {
        painter.setClipping(false);
        if (data.sizeTextVisible)
            drawSizeText(painter, rect, data);
        if (data.legendVisible)
            drawLegend(painter, rect, data);
        painter.restore();
        return;
    }

    drawTable(painter, viewport, data);
    if (!data.is4Axis)
        drawAnchors(painter, viewport, data);
    if (data.is4Axis && data.rotaryLayoutValid)
        drawRotaryBed(painter, viewport, data);
    if (data.stock.valid)
        drawStock(painter, viewport, data);
    // Comes after the stock so that the chuck covers the stock where they overlap.
    if (data.is4Axis && data.rotaryLayoutValid)
        drawRotary(painter, viewport, data);
    drawWarningArea(painter, viewport, data, false);
    if (data.toolpathVisible) {
        // drawToolpath leaves its pen and brush set, so the painter's state is kept around it.
        painter.save();
        drawToolpath(painter, viewport, data);
        painter.restore();
        if (data.levelGridVisible)
            drawLevelGrid(painter, viewport, data);
    }
    if (data.workOriginVisible)
        drawOriginMarker(painter, viewport.toDevice(data.workOrigin), palette.workOriginColor, 6);
    if (data.zProbeVisible)
        drawOriginMarker(painter, viewport.toDevice(data.zProbePoint), palette.zProbeColor, 5.5);

    painter.setClipping(false);
    if (data.sizeTextVisible)
        drawSizeText(painter, rect, data);
    if (data.legendVisible)
        drawLegend(painter, rect, data);
    if (data.cursorReadoutVisible)
        drawCursorReadout(painter, rect, data);

    // Clipping was switched off for the text, so the panel clip is set again before the warning
    // outlines go over everything else.
    painter.setClipPath(panel, Qt::ReplaceClip);
    drawWarningArea(painter, viewport, data, true);
    painter.restore();
}

QRectF MachineDiagramRenderer::computeMachineBounds(const MachineDiagramData& data) const
{
    // An explicit area is used as given, without the padding added below.
    if (positiveSize(data.explicitViewport))
        return data.explicitViewport.normalized();
    BoundsCollector bounds;
    const MachineDiagramTableInfo& table = data.table;
    if (table.valid) {
        bounds.add(table.tableRect);
        if (table.anchorsShown && table.anchorLength > 0) {
            // The square starts m before the anchor point on both axes. With width 15, length 100
            // and the anchor at (0, 0), it spans -15 to 85 each way.
            const double m = std::min(table.anchorWidth, table.anchorLength);
            const QSizeF square(table.anchorLength, table.anchorLength);
            bounds.add(QRectF(table.anchor1 - QPointF(m, m), square));
            if (table.anchor2Visible)
                bounds.add(QRectF(table.anchor2 - QPointF(m, m), square));
        }
    }
    if (data.is4Axis && data.rotaryLayoutValid) {
        bounds.add(data.rotaryBedRect);
        bounds.add(data.rotaryArtRect);
    }
    if (data.stock.valid)
        bounds.add(data.stock.rect);
    // The target widens the view only along with a visible toolpath, the same condition under
    // which render draws it.
    if (data.toolpathVisible) {
        bounds.add(data.toolpathRect);
        if (data.targetVisible)
            bounds.add(data.targetRect);
    }
    // Gives a point a tiny size, since the collector would drop a rectangle of zero size.
    const QSizeF dot(0.001, 0.001);
    if (data.workOriginVisible)
        bounds.add(QRectF(data.workOrigin, dot));
    if (data.zProbeVisible && !data.is4Axis)
        bounds.add(QRectF(data.zProbePoint, dot));

    QRectF r = bounds.result();
    if (r.width() == 0 && r.height() == 0)
        r = QRectF(0, 0, 340, 240);
    else if (!(r.width() > 0) || !(r.height() > 0))
        r = QRectF(r.topLeft(), QSizeF(340, 240));
    // Pads each side by 4 percent of the longer side, at least 2 mm: 340 x 240 gets 13.6 and
    // becomes 367.2 x 267.2, while 30 x 20 gets 2 instead of 1.2.
    const double pad = std::max(0.04 * std::max(r.width(), r.height()), 2.0);
    return r.adjusted(-pad, -pad, pad, pad);
}

// Gives the mapping render uses, so positions convert to match the picture as long as the same
// record and rectangle are passed.
MachineDiagramViewport MachineDiagramRenderer::makeViewport(const MachineDiagramData& data,
                                                            const QRectF& rect) const
{
    return MachineDiagramViewport(computeMachineBounds(data), rect);
}

void MachineDiagramRenderer::setTextureResolver(TextureResolver resolver)
{
    // Cached pixmaps, misses included, came from the former resolver and must not outlive it.
    textureResolver = std::move(resolver);
    textureCache.clear();
}

void MachineDiagramRenderer::clearTextureCache()
{
    textureCache.clear();
}

// Tries the stock's own pixmap, then the cache, then the resolver or the built-in resource. A null
// result means no texture, and drawStock then falls back to a plain fill. Although const, it fills
// the cache, whose entries stay until cleared.
QPixmap MachineDiagramRenderer::resolveTexture(const MachineDiagramStockInfo& stock) const
{
    if (!stock.texture.isNull())
        return stock.texture;
    if (stock.textureKey.isEmpty())
        return {};
    const auto found = textureCache.constFind(stock.textureKey);
    if (found != textureCache.constEnd())
        return found.value();
    QPixmap pixmap;
    // A set resolver replaces the resource lookup entirely; its null result is not retried there.
    if (textureResolver)
        pixmap = textureResolver(stock.textureKey);
    else
        pixmap =
            QPixmap(QStringLiteral(":/images/ControlImage/Stock/%1.png").arg(stock.textureKey));
    // Misses are kept too, so a missing texture is not looked up per paint.
    textureCache.insert(stock.textureKey, pixmap);
    return pixmap;
}

QVector<QRectF> MachineDiagramRenderer::warningRects(const MachineDiagramData& d)
{
    QVector<QRectF> rects;
    const QRectF rack = d.table.toolRackRect;
    if (!d.table.valid || !positiveSize(rack) || !d.toolpathVisible)
        return rects;
    auto collect = [&](const QRectF& area) {
        const QRectF overlap = rack.intersected(area.normalized());
        // Areas that merely touch the rack do not count. An equal overlap is kept once, or the
        // translucent fill would be laid twice and look darker.
        if (overlap.width() > 1e-9 && overlap.height() > 1e-9 && !rects.contains(overlap))
            rects.append(overlap);
    };
    collect(d.toolpathRect);
    if (d.targetVisible)
        collect(d.targetRect);
    return rects;
}

QVector<QRectF> MachineDiagramRenderer::pastStockRects(const MachineDiagramData& d, double* reach)
{
    QVector<QRectF> rects;
    if (reach)
        *reach = 0.0;
    const QRectF stock = d.stock.rect.normalized();
    if (!d.pastStockMarked || !d.stock.valid || !positiveSize(stock) || !d.toolpathVisible)
        return rects;
    // Numbers of the header and the program lie on a 0.01 mm grid.
    constexpr double kAllowed = 0.01;
    // Example: stock 0 to 100 by 0 to 80 and area -5 to 120 by 10 to 90 give left 5, right 20,
    // below -10 and above 10. The reach is 20, and there are three bands: both sides over the
    // area's full height, and one above from x 0 to 100.
    auto collect = [&](const QRectF& given) {
        const QRectF area = given.normalized();
        if (!(area.width() > 0) && !(area.height() > 0))
            return;
        const double left = stock.left() - area.left();
        const double right = area.right() - stock.right();
        // Machine Y grows upwards, so top() is the lower edge here and bottom() the upper one.
        const double below = stock.top() - area.top();
        const double above = area.bottom() - stock.bottom();
        if (reach)
            *reach = std::max({*reach, left, right, below, above});
        // The bands beside the stock, then those above and below it
        // between them.
        const double midLeft = std::max(area.left(), stock.left());
        const double midRight = std::min(area.right(), stock.right());
        QVector<QRectF> bands;
        if (left > kAllowed)
            bands.append(
                QRectF(QPointF(area.left(), area.top()), QPointF(stock.left(), area.bottom())));
        if (right > kAllowed)
            bands.append(
                QRectF(QPointF(stock.right(), area.top()), QPointF(area.right(), area.bottom())));
        if (below > kAllowed)
            bands.append(QRectF(QPointF(midLeft, area.top()), QPointF(midRight, stock.top())));
        if (above > kAllowed)
            bands.append(
                QRectF(QPointF(midLeft, stock.bottom()), QPointF(midRight, area.bottom())));
        // If the area lies wholly beside the stock, midLeft exceeds midRight; the upper and lower
        // bands then have negative width and are dropped.
        for (const QRectF& band : bands)
            if (band.width() > 1e-9 && band.height() > 1e-9 && !rects.contains(band))
                rects.append(band);
    };
    collect(d.toolpathRect);
    if (d.targetVisible)
        collect(d.targetRect);
    return rects;
}
