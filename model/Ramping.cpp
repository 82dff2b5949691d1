#include "model/Ramping.h"

#include "model/JsonFields.h"

Ramping::Ramping(const Ramping* other) : Ramping(other ? *other : Ramping())
{
}

QJsonObject Ramping::toJson() const
{
    QJsonObject object;
    object["useRamping"] = useRamping;
    object["rampingType"] = static_cast<int>(rampingType);
    object["angle"] = angle;
    object["rampingZ"] = rampingZ;
    object["rampingdistance"] = rampingDistance;
    return object;
}

void Ramping::fromJson(const QJsonObject& object)
{
    useRamping = JsonFields::toBool(object["useRamping"]);
    rampingType = static_cast<RampingType>(JsonFields::toInt32(object["rampingType"]));
    angle = JsonFields::toDouble(object["angle"]);
    rampingZ = JsonFields::toDouble(object["rampingZ"]);
    rampingDistance = JsonFields::toDouble(object["rampingdistance"]);
}
