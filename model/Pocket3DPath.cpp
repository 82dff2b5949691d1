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
    o["enablestartpoition"] = startPositionEnable;
    o["path_direction"] = static_cast<int>(pathDirection);
    o["toolcontainment"] = static_cast<int>(toolContainment);
    o["radial_allowance"] = floatsToJson(radialAllowance);
    o["axial_allowance"] = floatsToJson(axialAllowance);
    o["finshing"] = JsonFields::fromBoolList(finishing);
    return o;
}

void Pocket3DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    ClearingBasePath::fromJson(o);
    startPositionEnable = toBool(o["enablestartpoition"]);
    pathDirection = static_cast<PathDirection>(toInt32(o["path_direction"]));
    toolContainment = static_cast<Containment>(toInt32(o["toolcontainment"]));
    radialAllowance = floatsFromJson(o["radial_allowance"]);
    axialAllowance = floatsFromJson(o["axial_allowance"]);
    finishing = toBoolList(o["finshing"]);
}
