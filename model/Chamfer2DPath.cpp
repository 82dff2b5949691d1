/*
 * Copies a 2D chamfer operation and converts it to and from JSON, adding its own fields to those
 * of Paths. Both directions must keep the same keys.
 */
#include "model/Chamfer2DPath.h"

#include "model/JsonFields.h"

// A null pointer gives a default operation instead of a crash.
Chamfer2DPath::Chamfer2DPath(const Chamfer2DPath* other)
    : Chamfer2DPath(other ? *other : Chamfer2DPath())
{
}

QJsonObject Chamfer2DPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    // Enums are stored as plain numbers, so renumbering the enumerators would change the meaning
    // of stored operations.
    o.insert(QStringLiteral("contourPosition"), static_cast<int>(contourPosition));
    o.insert(QStringLiteral("workDirection"), static_cast<int>(workDirection));
    o.insert(QStringLiteral("pathOrder"), static_cast<int>(pathOrder));
    o.insert(QStringLiteral("groupid"), groupId);
    o.insert(QStringLiteral("bEnableStartPosition"), enableStartPosition);
    o.insert(QStringLiteral("chamferTipOffset"), chamferTipOffset);
    return o;
}

void Chamfer2DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    // The base reads its share from the same flat object.
    Paths::fromJson(o);
    contourPosition = static_cast<ContourPosition>(toInt32(o[QStringLiteral("contourPosition")]));
    workDirection = static_cast<WorkDirection>(toInt32(o[QStringLiteral("workDirection")]));
    pathOrder = static_cast<PathOrder>(toInt32(o[QStringLiteral("pathOrder")]));
    groupId = toInt32(o[QStringLiteral("groupid")]);
    enableStartPosition = toBool(o[QStringLiteral("bEnableStartPosition")]);
    chamferTipOffset = toDouble(o[QStringLiteral("chamferTipOffset")]);
}
