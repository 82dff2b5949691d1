#include "model/RotationReliefPath.h"

#include "model/JsonFields.h"

RotationReliefPath::RotationReliefPath(const RotationReliefPath* other)
    : RotationReliefPath(other ? *other : RotationReliefPath())
{
}

QJsonObject RotationReliefPath::toJson() const
{
    using namespace JsonFields;
    QJsonObject o = Paths::toJson();
    o["enablestartposition"] = enableStartPosition;
    o["machining_allowance"] = fromDoubleList(machiningAllowance);
    o["lstSideAllowance"] = fromDoubleList(sideAllowance);
    o["finishing"] = fromBoolList(finishing);
    o["bounding"] = static_cast<int>(boundType);
    o["bound_offset"] = static_cast<double>(boundOffset);
    o["Ramping_clear"] = ramping.toJson();
    o["reliefdirection"] = reliefDirection;
    o["haveTailTop"] = haveTailTop;
    o["bIsSquareStockShape"] = isSquareStockShape;
    return o;
}

void RotationReliefPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    enableStartPosition = toBool(o["enablestartposition"]);
    machiningAllowance = toDoubleList(o["machining_allowance"]);
    sideAllowance = toDoubleList(o["lstSideAllowance"]);
    finishing = toBoolList(o["finishing"]);
    boundType = static_cast<BoundType>(toInt32(o["bounding"]));
    boundOffset = static_cast<float>(toDouble(o["bound_offset"]));
    ramping.fromJson(toObject(o["Ramping_clear"]));
    reliefDirection = toInt32(o["reliefdirection"]);
    haveTailTop = toBool(o["haveTailTop"]);
    if (o.contains("bIsSquareStockShape"))
        isSquareStockShape = toBool(o["bIsSquareStockShape"]);
}
