#include "ui/operations/panels/ZTravelFinding.h"

#include "model/PathFactory.h"
#include "model/Paths.h"
#include "ui/operations/checks/MachineLimits.h"
#include "ui/operations/checks/OperationLimitChecks.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathSafePositionWidget.h"

#include <memory>

QString zTravelFinding(const Paths& shown, PathDepthWidget& depth, PathSafePositionWidget& safe)
{
    // A copy of the operation's own class, so that the kind's extra depth
    // values (the 3D thread's end offset) count as storing would count them.
    std::unique_ptr<Paths> copy = createPathForJson(shown.toJson());
    if (!copy)
        return QString();
    copy->fromJson(shown.toJson());
    depth.setCurrentPathDepth(copy.get());
    safe.setCurrentPathSafePosition(copy.get());
    // The Z rule only: feeds and speeds are the tool panel's to show.
    MachineLimits limits = currentMachineLimits();
    limits.maxFeedRate = 0.0;
    limits.maxRpm = 0.0;
    return checkOperationLimits(*copy, limits).join(QLatin1Char('\n'));
}

void watchZTravel(PathDepthWidget& depth, PathSafePositionWidget& safe,
                  std::function<Paths*()> shown)
{
    const auto refresh = [&depth, &safe, shown] {
        const Paths* path = shown ? shown() : nullptr;
        depth.setEndDepthFinding(path ? zTravelFinding(*path, depth, safe) : QString());
    };
    QObject::connect(&depth, &PathDepthWidget::sigDepthChanged, &depth, refresh);
    QObject::connect(&safe, &PathSafePositionWidget::sigSafePositionChanged, &depth, refresh);
}
