#pragma once
// The question asked before a toolpath placed at a work origin reaches into
// the tool-rack band of the machine with the tool changer. The wizard asks
// it before it applies an origin, leaves the origin page or runs; the
// control page asks it before its own Run.

#include "machine/protocol/CNCStatus.h"

#include <QPointF>

class QWidget;

// True when the toolpath at `origin` (machine X, Y) stays clear of the band
// or the user accepts the risk; false when the user stops.
bool confirmToolRackRisk(QWidget* parent, const CNCStatus& status, bool is4Axis,
                         const QPointF& origin);
// The same for the machine's present work origin, from a fresh status.
bool confirmToolRackRiskAtMachineOrigin(QWidget* parent, bool is4Axis);
bool toolpathEntersToolRackWarning(const CNCStatus& status, bool is4Axis, const QPointF& origin);
