#include "model/Chamfer3DPath.h"

#include "model/JsonFields.h"

Chamfer3DPath::Chamfer3DPath(const Chamfer3DPath* other)
    : Chamfer3DPath(other ? *other : Chamfer3DPath())
{
}

QJsonObject Chamfer3DPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["contourPosition"] = static_cast<int>(contourPosition);
    o["workDirection"] = static_cast<int>(workDirection);
    o["pathOrder"] = static_cast<int>(pathOrder);
    o["nModelObjCount"] = modelObjCount;
    o["bEnableStartPosition"] = enableStartPosition;
    o["alreadyChamfer"] = alreadyChamfer;
    o["selectModel"] = selectModel;
    o["chamferTipOffset"] = chamferTipOffset;
    o["chamferClearance"] = chamferClearance;
    o["lstContourMeshID"] = JsonFields::fromUtf8List(contourMeshList);
    o["lstModelMeshID"] = JsonFields::fromUtf8List(modelMeshList);
    return o;
}

void Chamfer3DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    contourPosition = static_cast<ContourPosition>(toInt32(o["contourPosition"]));
    workDirection = static_cast<WorkDirection>(toInt32(o["workDirection"]));
    pathOrder = static_cast<PathOrder>(toInt32(o["pathOrder"]));
    modelObjCount = toInt32(o["nModelObjCount"]);
    enableStartPosition = toBool(o["bEnableStartPosition"]);
    alreadyChamfer = toBool(o["alreadyChamfer"]);
    selectModel = toBool(o["selectModel"]);
    chamferTipOffset = toDouble(o["chamferTipOffset"]);
    chamferClearance = toDouble(o["chamferClearance"]);
    contourMeshList = toUtf8List(o["lstContourMeshID"]);
    modelMeshList = toUtf8List(o["lstModelMeshID"]);
}
