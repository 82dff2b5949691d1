#include "model/Depth.h"

#include "model/JsonFields.h"

Depth::Depth(double start, double end) : startDepth(start), endDepth(end)
{
}

Depth::Depth(const Depth* other) : Depth(other ? *other : Depth())
{
}

QJsonObject Depth::toJson() const
{
    QJsonObject object;
    object["startDepth"] = startDepth;
    object["endDepth"] = endDepth;
    object["enablelastlayer"] = enableLastLayer;
    object["finishStepDown"] = finishStepDown;
    return object;
}

void Depth::fromJson(const QJsonObject& object)
{
    startDepth = JsonFields::toDouble(object["startDepth"]);
    endDepth = JsonFields::toDouble(object["endDepth"]);
    enableLastLayer = JsonFields::toBool(object["enablelastlayer"]);
    finishStepDown = JsonFields::toDouble(object["finishStepDown"]);
}
