#pragma once

#include <QPointF>
#include <QRectF>

// Maps machine millimetres (Y up) into device pixels (Y down): uniform
// scale, centred on the free axis. A scale of 0 means unusable, and every
// mapping then gives the origin or an empty rectangle.
struct MachineDiagramViewport
{
    MachineDiagramViewport() = default;
    MachineDiagramViewport(const QRectF& machineRect, const QRectF& deviceRect);

    QRectF contentRect() const;
    QPointF toDevice(const QPointF& p) const;
    QRectF toDevice(const QRectF& r) const;
    QPointF toMachine(const QPointF& q) const;

    QRectF machineRect;
    QRectF deviceRect;
    double scale = 0;
    double offsetX = 0;
    double baseY = 0;
};
