#pragma once

#include "ui/jobsetup/MachineDiagramData.h"
#include "ui/jobsetup/MachineDiagramPalette.h"
#include "ui/jobsetup/MachineDiagramViewport.h"

#include <QHash>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QVector>

#include <functional>

class QPainter;

// Paints one diagram record into a rectangle of a painter: the rounded
// panel, the table with its holes and fences or the rotary unit, the stock,
// the warning, toolpath and target areas, the level grid, the markers, the
// caption, legend and readout. Holds no machine state.
class MachineDiagramRenderer
{
public:
    using TextureResolver = std::function<QPixmap(const QString&)>;

    void render(QPainter& painter, const QRectF& rect, const MachineDiagramData& data) const;
    QRectF computeMachineBounds(const MachineDiagramData& data) const;
    MachineDiagramViewport makeViewport(const MachineDiagramData& data, const QRectF& rect) const;

    MachineDiagramPalette palette;

    void setTextureResolver(TextureResolver resolver);
    void clearTextureCache();
    QPixmap resolveTexture(const MachineDiagramStockInfo& stock) const;
    int cachedTextureCount() const { return textureCache.size(); }

    void drawTable(QPainter& p, const MachineDiagramViewport& vp,
                   const MachineDiagramData& d) const;
    void drawAnchors(QPainter& p, const MachineDiagramViewport& vp,
                     const MachineDiagramData& d) const;
    void drawSingleAnchor(QPainter& p, const MachineDiagramViewport& vp,
                          const MachineDiagramTableInfo& table, const QPointF& anchor,
                          bool highlighted) const;
    static QPainterPath fenceHorizontalPath(const QRectF& r);
    static QPainterPath fenceVerticalPath(const QRectF& r);
    void drawFenceScrew(QPainter& p, const QPointF& c, double r) const;
    void drawRotaryBed(QPainter& p, const MachineDiagramViewport& vp,
                       const MachineDiagramData& d) const;
    void drawStock(QPainter& p, const MachineDiagramViewport& vp,
                   const MachineDiagramData& d) const;
    void drawRotary(QPainter& p, const MachineDiagramViewport& vp,
                    const MachineDiagramData& d) const;
    void drawWarningArea(QPainter& p, const MachineDiagramViewport& vp, const MachineDiagramData& d,
                         bool overlay) const;
    void drawToolpath(QPainter& p, const MachineDiagramViewport& vp,
                      const MachineDiagramData& d) const;
    void drawLevelGrid(QPainter& p, const MachineDiagramViewport& vp,
                       const MachineDiagramData& d) const;
    void drawOriginMarker(QPainter& p, const QPointF& center, const QColor& color,
                          double radius) const;
    void drawSizeText(QPainter& p, const QRectF& rect, const MachineDiagramData& d) const;
    void drawLegend(QPainter& p, const QRectF& rect, const MachineDiagramData& d) const;
    void drawCursorReadout(QPainter& p, const QRectF& rect, const MachineDiagramData& d) const;

    // The overlaps of the tool-rack band with the toolpath and target areas.
    static QVector<QRectF> warningRects(const MachineDiagramData& d);
    // The parts of the shown toolpath areas past the stock, when they are
    // marked; the farthest reach past it in `reach` (0 without any).
    static QVector<QRectF> pastStockRects(const MachineDiagramData& d, double* reach = nullptr);

private:
    void drawBedLike(QPainter& p, const MachineDiagramViewport& vp, const QRectF& machineRect,
                     const QColor& fill) const;
    void drawToolpathRect(QPainter& p, const MachineDiagramViewport& vp,
                          const MachineDiagramData& d, const QRectF& r, int style) const;

    TextureResolver textureResolver;
    mutable QHash<QString, QPixmap> textureCache;
};
