/*
 * Formats the configuration's origin, levelling and Z-probe choices as three translated lines,
 * reading nothing but the record passed in.
 */
#include "ui/jobsetup/DirectRunSummaryText.h"

#include "ui/jobsetup/MachiningTaskConfig.h"

#include <QCoreApplication>

namespace {

QString summaryText(const char* source)
{
    // The context is part of the lookup key: under another name the translations would not be
    // found and the source text would be shown.
    return QCoreApplication::translate("ControlWidgetDisplayPanel", source);
}

} // namespace

DirectRunSummaryText directRunSummaryText(const MachiningTaskConfig& config)
{
    DirectRunSummaryText text;
    // The current machine position (3) has no name of its own here: it is
    // shown as anchor 1, as every other index.
    const char* base = config.workOriginAnchorIndex == 2   ? "Anchor2"
                       : config.workOriginAnchorIndex == 4 ? "Headstock"
                                                           : "Anchor1";
    // The base name is translated on its own and appended, so offsets 1.5 and -2 at anchor 2 give
    // "(1.500, -2.000) from Anchor2".
    text.origin = summaryText("(%1, %2) from ")
                      .arg(QString::number(config.workOriginOffsetX, 'f', 3),
                           QString::number(config.workOriginOffsetY, 'f', 3)) +
                  summaryText(base);
    text.leveling = summaryText("X Points:%1 Y Points: %2 Height: %3")
                        .arg(config.levelingNx)
                        .arg(config.levelingNy)
                        .arg(config.clearanceHeight);
    // Four-axis jobs ignore the stored probe offsets; for the others, any reference but 1 reads as
    // the path origin.
    if (config.is4Axis) {
        text.zProbe = summaryText("Fixed Pos");
    } else {
        text.zProbe = summaryText("(%1, %2) from ")
                          .arg(QString::number(config.zProbeOffsetX, 'f', 2),
                               QString::number(config.zProbeOffsetY, 'f', 2)) +
                      summaryText(config.zProbeOriginRef == 1 ? "Work Origin" : "Path Origin");
    }
    return text;
}
