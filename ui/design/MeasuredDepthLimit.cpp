#include "ui/design/MeasuredDepthLimit.h"

#include "ui/design/CutterPathDesignArea.h"
#include "workspace/Interaction.h"

namespace MeasuredDepthLimit {

namespace {

// Depths closer than this to the bottom face are the face itself.
constexpr double kTolerance = 1e-3;

} // namespace

bool stockBottomDepth(Interaction& facade, double& depth)
{
    return facade.stockBottomDepth(depth);
}

double withinStock(double measured, double bottom, QString* note)
{
    if (note)
        note->clear();
    if (!(measured > bottom + kTolerance))
        return measured;
    if (note) {
        *note =
            CutterPathDesignArea::tr(
                "The chosen model reaches %1 mm below the stock's bottom face. The "
                "toolpath stops at the stock bottom (End Depth %2 mm); to cut deeper, as "
                "a through-cut does, type the extra depth yourself.")
                .arg(QString::number(measured - bottom, 'f', 3), QString::number(bottom, 'f', 3));
    }
    return bottom;
}

} // namespace MeasuredDepthLimit
