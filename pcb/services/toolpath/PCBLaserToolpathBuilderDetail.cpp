/*
 * Turns enabled silkscreen processes into laser paths. enabledStrategies picks the processes,
 * validateStrategy checks their numbers and, if asked, their geometry, and createPath runs those
 * checks again before it fills a new path. The parameter readers replace missing or wrongly typed
 * values by a fallback and leave ranges to validateParameters. Checking and creating pass the same
 * fallbacks, so the values that were checked are the ones that are set.
 */
#include "pcb/services/toolpath/PCBLaserToolpathBuilderDetail.h"

#include "model/Graphics.h"
#include "model/LaserVectorPath.h"
#include "model/OperationEnums.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// These equal the values PCBLaserStrategy::ensureDefaults writes. Change both together, or a
// process that was never completed will run differently from one that was.
constexpr double kLaserDefaultSpeed = 1000.0;
constexpr double kLaserDefaultPower = 30.0;
constexpr double kLaserDefaultInterval = 0.15;
constexpr int kLaserDefaultAngle = 0;
constexpr double kLaserDefaultZOffset = 0.0;
constexpr int kLaserDefaultPasses = 1;
constexpr bool kLaserDefaultBidirectional = true;
constexpr double kMillimetresPerInch = 25.4;

// Both limits count as inside; NaN and the infinities do not.
bool withinRange(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

} // namespace

QString PCBLaserToolpathBuilderDetail::key(const char* name)
{
    return QString::fromLatin1(name);
}

// The outer loop puts all top processes before the bottom ones, each side in project order. The
// pointers lead into `pcb.layerStrategies` and hold only as long as that list is left unchanged.
QList<const PCBLayerStrategyInfo*>
PCBLaserToolpathBuilderDetail::enabledStrategies(const SchemeInfoPCB& pcb)
{
    QList<const PCBLayerStrategyInfo*> found;
    for (PCBExecutionSide side : {PCBExecutionSide::Top, PCBExecutionSide::Bottom})
        for (const PCBLayerStrategyInfo& process : pcb.layerStrategies)
            if (process.machiningEnabled && process.layerType == PCBLayerType::Silkscreen &&
                process.executionSide == side)
                found.append(&process);
    return found;
}

// Only a JSON number is taken: the string "1000" gives the fallback.
double PCBLaserToolpathBuilderDetail::parameterDouble(const PCBLayerStrategyInfo& process,
                                                      const char* name, double fallback)
{
    const QJsonValue value = process.parameters.value(key(name));
    return value.isDouble() ? value.toDouble() : fallback;
}

// Takes whole numbers only: 3.0 gives 3, while 2.5 gives the fallback.
int PCBLaserToolpathBuilderDetail::parameterInt(const PCBLayerStrategyInfo& process,
                                                const char* name, int fallback)
{
    const QJsonValue value = process.parameters.value(key(name));
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number)
        return fallback;
    // Converting a double beyond the range of int is undefined, so it is held at the limit first.
    // The limit, not the fallback, is returned so that a pass count of 1e12 still fails the range
    // check.
    if (number >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (number <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(number);
}

// A number is not read as a flag: 1 gives the fallback.
bool PCBLaserToolpathBuilderDetail::parameterBool(const PCBLayerStrategyInfo& process,
                                                  const char* name, bool fallback)
{
    const QJsonValue value = process.parameters.value(key(name));
    return value.isBool() ? value.toBool() : fallback;
}

// Adds to `ids`, which the callers hand over empty, and fails only when nothing is left at the
// end. restoreHiddenGeometry passes a null `error` and calls this for what the collecting does to
// the scene.
bool PCBLaserToolpathBuilderDetail::resolveMeshes(Scene* scene, const ProjectInfo& project,
                                                  const PCBLayerStrategyInfo& process,
                                                  QStringList& ids, QString* error)
{
    QSet<QString> seen;
    for (const QString& sourceId : process.sourceIds) {
        const PCBSourceRecord* source =
            PCBToolpathBuilderShared::findSource(project.SchemeInfoPCB, sourceId);
        // A source that is unknown, of another layer type, on another side or not eligible is
        // passed over without an error, so one stale id does not stop the others.
        if (!source || source->layerType != PCBLayerType::Silkscreen ||
            source->executionSide != process.executionSide ||
            !PCBSourceService::isMachiningEligible(*source))
            continue;
        for (const Graphics* layer : PCBSourceService::graphicsForSource(project, *source))
            if (layer)
                for (const std::string& uuid : layer->getMeshesUuidList())
                    PCBToolpathBuilderShared::appendSceneMesh(scene, QString::fromStdString(uuid),
                                                              ids, seen);
    }
    // Filtering comes before the test for emptiness, so a process left with no mesh by the filter
    // fails as well.
    PCBOutlineSelectionService::filterMatchingOutlineGeometry(scene, project, process.executionSide,
                                                              ids);
    if (!ids.isEmpty())
        return true;
    PCBToolpathBuilderShared::setError(
        error, QObject::tr("No valid %1 silkscreen geometry is available for laser processing.")
                   .arg(PCBToolpathBuilderShared::sideName(process.executionSide)));
    return false;
}

bool PCBLaserToolpathBuilderDetail::validateParameters(const PCBLayerStrategyInfo& process,
                                                       QString* error)
{
    const QString side = PCBToolpathBuilderShared::sideName(process.executionSide);
    // Returning false from here lets each check report and leave in one statement; the first
    // failure is the one reported.
    const auto fail = [&](const QString& text) {
        PCBToolpathBuilderShared::setError(error, text);
        return false;
    };
    if (!withinRange(parameterDouble(process, "speedMmPerMin", kLaserDefaultSpeed), 0.01, 99999.99))
        return fail(QObject::tr("Set the %1 silkscreen laser speed between 0.01 and 99999.99 "
                                "mm/min.")
                        .arg(side));
    if (!withinRange(parameterDouble(process, "powerPercent", kLaserDefaultPower), 0.0, 100.0))
        return fail(
            QObject::tr("Set the %1 silkscreen laser power between 0 and 100 percent.").arg(side));
    // The lower limit also keeps createPath from dividing by zero when it works out the lines per
    // inch.
    if (!withinRange(parameterDouble(process, "lineIntervalMm", kLaserDefaultInterval), 0.01,
                     99.99))
        return fail(QObject::tr("Set the %1 silkscreen line interval between 0.01 and 99.99 mm.")
                        .arg(side));
    // Every int fits a double exactly, so the same range test serves the angle and the pass count.
    if (!withinRange(parameterInt(process, "scanAngleDeg", kLaserDefaultAngle), -180.0, 180.0))
        return fail(QObject::tr("Set the %1 silkscreen scan angle between -180 and 180 degrees.")
                        .arg(side));
    if (!withinRange(parameterDouble(process, "zOffsetMm", kLaserDefaultZOffset), 0.0, 99.99))
        return fail(
            QObject::tr("Set the %1 silkscreen Z offset between 0 and 99.99 mm.").arg(side));
    if (!withinRange(parameterInt(process, "passes", kLaserDefaultPasses), 1.0, 99.0))
        return fail(QObject::tr("Set the %1 silkscreen pass count between 1 and 99.").arg(side));
    const QJsonValue mode = process.parameters.value(key("mode"));
    // A missing mode, or one that is no string, passes; only a different text is refused.
    if (mode.isString() && mode.toString() != QLatin1String("Line"))
        return fail(QObject::tr("The PCB silkscreen laser mode must be Line."));
    // Success clears whatever message the caller's string still held.
    PCBToolpathBuilderShared::setError(error, QString());
    return true;
}

// The numbers are checked first as they need no scene. Without geometry the scene and project are
// not touched at all; with it, the collected ids are thrown away and only the outcome counts.
bool PCBLaserToolpathBuilderDetail::validateStrategy(Scene* scene, const ProjectInfo& project,
                                                     const PCBLayerStrategyInfo& process,
                                                     QString* error, bool withGeometry)
{
    if (!validateParameters(process, error))
        return false;
    if (!withGeometry)
        return true;
    QStringList ids;
    return resolveMeshes(scene, project, process, ids, error);
}

// Returns a new path that the caller owns, or null with the reason in `error`.
LaserVectorPath* PCBLaserToolpathBuilderDetail::createPath(Scene* scene, const ProjectInfo& project,
                                                           const PCBLayerStrategyInfo& process,
                                                           QString* error)
{
    if (!validateStrategy(scene, project, process, error, true))
        return nullptr;
    QStringList ids;
    // Collected a second time because validateStrategy keeps its list to itself.
    if (!resolveMeshes(scene, project, process, ids, error))
        return nullptr;

    // Held by a unique_ptr until the end, so an exception on the way does not leak the path.
    auto path = std::make_unique<LaserVectorPath>();
    // Loading comes before the setters so that the process's own values have the last word over
    // anything the file brings.
    path->loadJsonFile(QStringLiteral("LaserVectorPath.json"));
    path->clearTools();
    path->setId(QUuid::createUuid().toString().toStdString());
    path->setType(PathType::LaserVector);
    path->setPathName(QStringLiteral("Silkscreen"));
    std::vector<std::string> selected;
    for (const QString& id : ids)
        selected.push_back(id.toStdString());
    path->setSelectedMeshesUuid(selected);
    // Taken from the list just set, so count and selection agree.
    path->setSelectObjCount(static_cast<int32_t>(selected.size()));

    const double interval = parameterDouble(process, "lineIntervalMm", kLaserDefaultInterval);
    path->setSpeed(
        static_cast<float>(parameterDouble(process, "speedMmPerMin", kLaserDefaultSpeed)));
    path->setLaserPower(
        static_cast<float>(parameterDouble(process, "powerPercent", kLaserDefaultPower)));
    path->setLineInterval(static_cast<float>(interval));
    path->setZOffset(
        static_cast<float>(parameterDouble(process, "zOffsetMm", kLaserDefaultZOffset)));
    path->setLaserMode(OutMode(0));
    path->setIndentDistance(0.0f);
    path->setBidirectional(parameterBool(process, "bidirectional", kLaserDefaultBidirectional));
    // Derived from the interval: 0.15 mm gives 169.33, rounded to 169. The widest interval
    // allowed, 99.99 mm, rounds to 0 and is raised to 1.
    const double lines = std::round(kMillimetresPerInch / interval);
    path->setLinesPerInch(static_cast<int32_t>(std::clamp(lines, 1.0, 9999.0)));
    path->setScanAngle(parameterInt(process, "scanAngleDeg", kLaserDefaultAngle));
    path->setPassesNum(parameterInt(process, "passes", kLaserDefaultPasses));
    // From here on the unique_ptr no longer frees the path.
    return path.release();
}
