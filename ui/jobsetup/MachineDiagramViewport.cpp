/*
 * Fits a machine rectangle into a device rectangle and converts points both ways, flipping Y
 * through a baseline at the lower edge of the drawing.
 */
#include "ui/jobsetup/MachineDiagramViewport.h"

#include <algorithm>

MachineDiagramViewport::MachineDiagramViewport(const QRectF& machine, const QRectF& device)
    : machineRect(machine.normalized()), deviceRect(device.normalized())
{
    const double mw = machineRect.width();
    const double mh = machineRect.height();
    const double dw = deviceRect.width();
    const double dh = deviceRect.height();
    if (!(mw > 0) || !(mh > 0) || !(dw > 0) || !(dh > 0))
        return;
    // A 400 by 300 machine in 800 by 800 pixels gets scale 2, offsetX 0 and baseY 700, so it fills
    // rows 100 to 700.
    scale = std::min(dw / mw, dh / mh);
    offsetX = (dw - mw * scale) / 2 + deviceRect.x();
    baseY = (dh - mh * scale) / 2 + deviceRect.y() + mh * scale;
}

QRectF MachineDiagramViewport::contentRect() const
{
    if (!(scale > 0))
        return {};
    const double w = machineRect.width() * scale;
    const double h = machineRect.height() * scale;
    return {offsetX, baseY - h, w, h};
}

QPointF MachineDiagramViewport::toDevice(const QPointF& p) const
{
    if (!(scale > 0))
        return {};
    return {scale * (p.x() - machineRect.x()) + offsetX, baseY - scale * (p.y() - machineRect.y())};
}

QRectF MachineDiagramViewport::toDevice(const QRectF& r) const
{
    if (!(scale > 0))
        return {};
    // The flip puts the lower machine edge at the larger device Y, so the height is negative until
    // normalized.
    return QRectF(toDevice(r.topLeft()), toDevice(r.bottomRight())).normalized();
}

QPointF MachineDiagramViewport::toMachine(const QPointF& q) const
{
    if (!(scale > 0))
        return {};
    // Points outside the machine rectangle are not clamped; callers test contentRect first.
    return {(q.x() - offsetX) / scale + machineRect.x(), (baseY - q.y()) / scale + machineRect.y()};
}
