#pragma once

#include <QPointF>
#include <QRectF>

// The work table and its two L fences, in machine millimetres (Y up).
struct MachineDiagramTableInfo
{
    bool valid = false;
    QRectF tableRect;
    // Empty when the machine has no tool rack.
    QRectF toolRackRect;
    bool anchorsShown = true;
    QPointF anchor1;
    QPointF anchor2;
    bool anchor2Visible = true;
    double anchorWidth = 15;
    double anchorLength = 100;
    // 0 none, 1 anchor 1, 2 anchor 2; the other fence is drawn dimmed.
    int highlightAnchor = 1;
};
