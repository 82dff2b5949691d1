/*
 * Completes a process's laser parameters in place and reports whether it changed them, so a second
 * call in a row returns false.
 */
#include "pcb/services/toolpath/PCBLaserStrategy.h"

#include "pcb/model/PCBLayerStrategyInfo.h"

bool PCBLaserStrategy::ensureDefaults(PCBLayerStrategyInfo& process)
{
    QJsonObject& parameters = process.parameters;
    bool changed = false;
    const auto fill = [&](const char* name, const QJsonValue& value) {
        // Presence alone decides: a value of the wrong type is kept too.
        const QString key = QString::fromLatin1(name);
        if (parameters.contains(key))
            return;
        parameters.insert(key, value);
        changed = true;
    };
    fill("speedMmPerMin", 1000.0);
    fill("powerPercent", 30.0);
    const QString mode = QStringLiteral("mode");
    const QJsonValue current = parameters.value(mode);
    // A missing mode is no string either, so it is written here.
    if (!current.isString() || current.toString() != QLatin1String("Line")) {
        parameters.insert(mode, QStringLiteral("Line"));
        changed = true;
    }
    fill("lineIntervalMm", 0.15);
    fill("bidirectional", true);
    fill("scanAngleDeg", 0);
    fill("zOffsetMm", 0.0);
    fill("passes", 1);
    return changed;
}
