#pragma once

#include "machine/protocol/CNCStatus.h"
#include "ui/jobsetup/ToolpathExtent.h"

#include <QPointF>
#include <QRectF>

// Whether the loaded toolpath, placed at a work origin, reaches into the
// tool-rack band of the tool-changer model. Machine millimetres.
namespace tool_rack {

// The toolpath's area on the machine for this origin; a four-axis job's Y
// extent is centred on the origin, as the stock turns about the axis.
QRectF toolpathMachineRect(const ToolpathExtent& extent, bool is4Axis, const QPointF& origin);

// An overlap of more than a touch: an empty band or a program without
// extent is never a risk.
bool entersWarningArea(const QRectF& warningArea, const ToolpathExtent& extent, bool is4Axis,
                       const QPointF& origin);

// The same against the status's machine layout and model.
bool entersWarningArea(const CNCStatus& status, const ToolpathExtent& extent, bool is4Axis,
                       const QPointF& origin);

} // namespace tool_rack
