/*
 * Works out how deep a measured cut may go. contourEndDepth finds the depth and withinStock limits
 * a depth to the stock bottom; neither calls the other, so a caller has to apply both.
 */
#include "ui/design/MeasuredDepthLimit.h"

#include "model/Contour3DPath.h"
#include "scene/services/MeshDepths.h"
#include "ui/design/CutterPathDesignArea.h"
#include "workspace/Interaction.h"

#include <algorithm>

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
    // Cleared first, so a warning from an earlier call cannot linger.
    if (note)
        note->clear();
    // With the bottom at 20, a measured 20.0005 is returned unchanged, while 23.5 returns 20 and
    // notes an overrun of 3.500 mm.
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

double contourEndDepth(Interaction& facade, const Contour3DPath& path, double outlines)
{
    if (!path.cutsAroundWholeModels())
        return outlines;
    const double foot = meshdepths::lowestInsideOutlines(facade.getScene(), path.getModelMeshList(),
                                                         path.getSelectedMeshesUuid());
    // Without a lowest point the outline depth stands. Otherwise the deeper one wins: outlines at
    // 5 and a foot at 8 give 8.
    if (foot == meshdepths::kNoDepth)
        return outlines;
    // The not-set values of the outline measure lie far below any foot.
    return outlines == Interaction::kDifferentDepths ? foot : std::max(outlines, foot);
}

} // namespace MeasuredDepthLimit
