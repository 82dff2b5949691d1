/*
 * Extends the clearing base's JSON with a start switch, two enums stored as numbers and three
 * per-stage lists. The lists are written and read entry by entry in order, because an entry's
 * position is its stage.
 */
#include "model/Pocket3DPath.h"

#include "model/JsonFields.h"

#include <QJsonArray>

namespace {

QJsonArray floatsToJson(const QList<float>& list)
{
    QJsonArray array;
    for (float value : list)
        array.append(static_cast<double>(value));
    return array;
}

// A value that is not an array gives an empty list. Each element yields one entry, even a mistyped
// one, so later stages do not move up.
QList<float> floatsFromJson(const QJsonValue& value)
{
    QList<float> list;
    for (const QJsonValue element : JsonFields::toArray(value))
        list.append(static_cast<float>(JsonFields::toDouble(element)));
    return list;
}

} // namespace

Pocket3DPath::Pocket3DPath(const Pocket3DPath* other)
    : Pocket3DPath(other ? *other : Pocket3DPath())
{
}

QJsonObject Pocket3DPath::toJson() const
{
    QJsonObject o = ClearingBasePath::toJson();
    // This key's spelling is part of the stored format and differs from the one Pocket2DPath uses.
    // It and "finshing" below must stay the same in toJson and fromJson, or stored settings would
    // no longer be found.
    o.insert(QStringLiteral("enablestartpoition"), startPositionEnable);
    o.insert(QStringLiteral("path_direction"), static_cast<int>(pathDirection));
    o.insert(QStringLiteral("toolcontainment"), static_cast<int>(toolContainment));
    o.insert(QStringLiteral("radial_allowance"), floatsToJson(radialAllowance));
    o.insert(QStringLiteral("axial_allowance"), floatsToJson(axialAllowance));
    o.insert(QStringLiteral("finshing"), JsonFields::fromBoolList(finishing));
    return o;
}

void Pocket3DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    ClearingBasePath::fromJson(o);
    startPositionEnable = toBool(o[QStringLiteral("enablestartpoition")]);
    pathDirection = static_cast<PathDirection>(toInt32(o[QStringLiteral("path_direction")]));
    toolContainment = static_cast<Containment>(toInt32(o[QStringLiteral("toolcontainment")]));
    radialAllowance = floatsFromJson(o[QStringLiteral("radial_allowance")]);
    axialAllowance = floatsFromJson(o[QStringLiteral("axial_allowance")]);
    finishing = toBoolList(o[QStringLiteral("finshing")]);
}
