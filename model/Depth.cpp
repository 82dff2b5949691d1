/*
 * Builds depth settings from two depths or from another instance, and carries the four values to
 * and from JSON under the same keys.
 */
#include "model/Depth.h"

#include "model/JsonFields.h"

Depth::Depth(double start, double end) : startDepth(start), endDepth(end)
{
}

// A null pointer gives the default settings: all depths 0 and no last layer.
Depth::Depth(const Depth* other) : Depth(other ? *other : Depth())
{
}

QJsonObject Depth::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("startDepth"), startDepth);
    object.insert(QStringLiteral("endDepth"), endDepth);
    object.insert(QStringLiteral("enablelastlayer"), enableLastLayer);
    object.insert(QStringLiteral("finishStepDown"), finishStepDown);
    return object;
}

// Overwrites all four fields; a missing key does not keep the earlier value but takes what
// JsonFields makes of an undefined one.
void Depth::fromJson(const QJsonObject& object)
{
    startDepth = JsonFields::toDouble(object[QStringLiteral("startDepth")]);
    endDepth = JsonFields::toDouble(object[QStringLiteral("endDepth")]);
    enableLastLayer = JsonFields::toBool(object[QStringLiteral("enablelastlayer")]);
    finishStepDown = JsonFields::toDouble(object[QStringLiteral("finishStepDown")]);
}
