#pragma once

#include "ui/jobsetup/MachineDiagramLegendFilter.h"
#include "ui/jobsetup/MachineDiagramRotaryMount.h"
#include "ui/jobsetup/MachineDiagramStockInfo.h"
#include "ui/jobsetup/MachineDiagramTableInfo.h"

#include <QPointF>
#include <QRectF>

// Everything one diagram picture shows, copied by value from the widget to
// the renderer. Machine millimetres, X right and Y up.
struct MachineDiagramData
{
    bool is4Axis = false;
    MachineDiagramTableInfo table;
    bool rotaryLayoutValid = false;
    MachineDiagramRotaryMount rotaryMount = MachineDiagramRotaryMount::ReverseOuterTooth;
    QRectF rotaryBedRect;
    QRectF rotaryArtRect;
    bool longRotaryHead = false;
    MachineDiagramStockInfo stock;
    bool workOriginVisible = false;
    QPointF workOrigin;
    bool zProbeVisible = false;
    QPointF zProbePoint;
    // The area the loaded toolpath covers at the present work origin.
    bool toolpathVisible = false;
    QRectF toolpathRect;
    bool marginScanEnabled = false;
    // The same area at a work origin not yet applied.
    bool targetVisible = false;
    QRectF targetRect;
    // The area burns where its moves go (a laser's job): what lies past the
    // stock is marked. A cutter's centre goes past the stock's edge by its
    // radius on every outside cut, so a milling job's area is not.
    bool pastStockMarked = false;
    bool levelGridVisible = false;
    int levelGridX = 5;
    int levelGridY = 5;
    // Shown instead of the automatic area when of positive size.
    QRectF explicitViewport;
    bool legendVisible = true;
    MachineDiagramLegendFilter legendFilter = MachineDiagramLegendFilter::ActiveOnly;
    bool sizeTextVisible = true;
    bool cursorReadoutVisible = false;
    QPointF cursorPos;
};
