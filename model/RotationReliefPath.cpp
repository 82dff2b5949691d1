/*
 * Converts the rotary relief's settings to and from JSON on top of the data of Paths. Many keys
 * match those of ReliefBasePath, but this class derives from Paths directly and writes no
 * strategy, parallel angle or containment, so a change to a shared key has to be made in both
 * places.
 */
#include "model/RotationReliefPath.h"

#include "model/JsonFields.h"

// Null gives a default operation; otherwise the delegated copy constructor copies every field.
RotationReliefPath::RotationReliefPath(const RotationReliefPath* other)
    : RotationReliefPath(other ? *other : RotationReliefPath())
{
}

QJsonObject RotationReliefPath::toJson() const
{
    using namespace JsonFields;
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("enablestartposition"), enableStartPosition);
    o.insert(QStringLiteral("machining_allowance"), fromDoubleList(machiningAllowance));
    o.insert(QStringLiteral("lstSideAllowance"), fromDoubleList(sideAllowance));
    o.insert(QStringLiteral("finishing"), fromBoolList(finishing));
    o.insert(QStringLiteral("bounding"), static_cast<int>(boundType));
    o.insert(QStringLiteral("bound_offset"), static_cast<double>(boundOffset));
    o.insert(QStringLiteral("Ramping_clear"), ramping.toJson());
    // The key is "reliefdirection" although the accessors are called getDirection and
    // setDirection.
    o.insert(QStringLiteral("reliefdirection"), reliefDirection);
    o.insert(QStringLiteral("haveTailTop"), haveTailTop);
    o.insert(QStringLiteral("bIsSquareStockShape"), isSquareStockShape);
    return o;
}

void RotationReliefPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    enableStartPosition = toBool(o[QStringLiteral("enablestartposition")]);
    machiningAllowance = toDoubleList(o[QStringLiteral("machining_allowance")]);
    sideAllowance = toDoubleList(o[QStringLiteral("lstSideAllowance")]);
    finishing = toBoolList(o[QStringLiteral("finishing")]);
    boundType = static_cast<BoundType>(toInt32(o[QStringLiteral("bounding")]));
    boundOffset = static_cast<float>(toDouble(o[QStringLiteral("bound_offset")]));
    ramping.fromJson(toObject(o[QStringLiteral("Ramping_clear")]));
    reliefDirection = toInt32(o[QStringLiteral("reliefdirection")]);
    haveTailTop = toBool(o[QStringLiteral("haveTailTop")]);
    // Without the key the current value stays: a new operation keeps false, the round bar, while
    // one already set to square remains square. The fields above are overwritten in any case.
    if (o.contains("bIsSquareStockShape"))
        isSquareStockShape = toBool(o[QStringLiteral("bIsSquareStockShape")]);
}
