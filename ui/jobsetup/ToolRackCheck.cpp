/*
 * Places the toolpath's rectangle on the machine and intersects it with the warning band; the
 * status overload only looks up the band first.
 */
#include "ui/jobsetup/ToolRackCheck.h"

#include "ui/jobsetup/MachineDiagramWidget.h"

namespace tool_rack {
namespace {

constexpr double kOverlapTolerance = 1e-9;

} // namespace

QRectF toolpathMachineRect(const ToolpathExtent& extent, bool is4Axis, const QPointF& origin)
{
    const double width = extent.xmax - extent.xmin;
    const double height = extent.ymax - extent.ymin;
    // For Y from 0 to 20 and an origin at Y 50, a four-axis job covers 40 to 60 and a table job 50
    // to 70.
    const double bottom = is4Axis ? origin.y() - height / 2 : origin.y() + extent.ymin;
    return QRectF(origin.x() + extent.xmin, bottom, width, height);
}

bool entersWarningArea(const QRectF& warningArea, const ToolpathExtent& extent, bool is4Axis,
                       const QPointF& origin)
{
    // Written as negated comparisons so that a NaN size is rejected too.
    if (!(warningArea.width() > 0) || !(warningArea.height() > 0))
        return false;
    if (!(extent.xmin < extent.xmax) || !(extent.ymax > extent.ymin))
        return false;
    const QRectF overlap = toolpathMachineRect(extent, is4Axis, origin) & warningArea;
    // The tolerance keeps rounding at a shared edge from counting as overlap.
    return overlap.width() > kOverlapTolerance && overlap.height() > kOverlapTolerance;
}

bool entersWarningArea(const CNCStatus& status, const ToolpathExtent& extent, bool is4Axis,
                       const QPointF& origin)
{
    return entersWarningArea(
        MachineDiagramWidget::toolRackWarningArea(status.config, status.info.modelCode), extent,
        is4Axis, origin);
}

} // namespace tool_rack
