/*
 * Reads and writes the settings shared by the relief operations on top of the JSON of Paths. The
 * base call comes first in both directions, then this class's keys are added or read. Enums travel
 * as integers, lists as arrays and the ramp settings as a nested object.
 */
#include "model/ReliefBasePath.h"

#include "model/JsonFields.h"

QJsonObject ReliefBasePath::toJson() const
{
    using namespace JsonFields;
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("enablestartposition"), enableStartPosition);
    o.insert(QStringLiteral("machining_allowance"), fromDoubleList(machiningAllowance));
    o.insert(QStringLiteral("finishing"), fromBoolList(finishing));
    o.insert(QStringLiteral("bounding"), static_cast<int>(boundType));
    // Widened from float, so 0.1 is written as about 0.1000000015; narrowing it on load gives the
    // same float back.
    o.insert(QStringLiteral("bound_offset"), static_cast<double>(boundOffset));
    o.insert(QStringLiteral("pocket_strategy"), static_cast<int>(pocketStrategy));
    o.insert(QStringLiteral("direction"), static_cast<int>(direction));
    o.insert(QStringLiteral("parallel_angle"), parallelAngle);
    o.insert(QStringLiteral("path_direction"), static_cast<int>(pathDirection));
    o.insert(QStringLiteral("toolcontainment"), static_cast<int>(toolContainment));
    // Nested under its own key, which keeps names such as "angle" apart from the operation's own.
    o.insert(QStringLiteral("Ramping_clear"), ramping.toJson());
    o.insert(QStringLiteral("reliefdirection"), reliefDirection);
    return o;
}

// Every field is assigned without testing for its key, so values set before the load do not
// survive it.
void ReliefBasePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    enableStartPosition = toBool(o[QStringLiteral("enablestartposition")]);
    machiningAllowance = toDoubleList(o[QStringLiteral("machining_allowance")]);
    finishing = toBoolList(o[QStringLiteral("finishing")]);
    boundType = static_cast<BoundType>(toInt32(o[QStringLiteral("bounding")]));
    boundOffset = static_cast<float>(toDouble(o[QStringLiteral("bound_offset")]));
    pocketStrategy = static_cast<PocketStrategy>(toInt32(o[QStringLiteral("pocket_strategy")]));
    direction = static_cast<Direction>(toInt32(o[QStringLiteral("direction")]));
    parallelAngle = toDouble(o[QStringLiteral("parallel_angle")]);
    pathDirection = static_cast<PathDirection>(toInt32(o[QStringLiteral("path_direction")]));
    toolContainment = static_cast<ToolContainment>(toInt32(o[QStringLiteral("toolcontainment")]));
    ramping.fromJson(toObject(o[QStringLiteral("Ramping_clear")]));
    reliefDirection = toInt32(o[QStringLiteral("reliefdirection")]);
}
