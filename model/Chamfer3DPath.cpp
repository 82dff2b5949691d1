/*
 * Copies a 3D chamfer operation and converts it to and from JSON. The two mesh lists are stored as
 * UTF-8 string lists beside the plain values. chooseType and the owned mesh lists are left out in
 * both directions, so they survive a copy but not a round trip through JSON.
 */
#include "model/Chamfer3DPath.h"

#include "model/JsonFields.h"

// Null gives a default operation; otherwise the copy includes the members that JSON leaves out.
Chamfer3DPath::Chamfer3DPath(const Chamfer3DPath* other)
    : Chamfer3DPath(other ? *other : Chamfer3DPath())
{
}

QJsonObject Chamfer3DPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("contourPosition"), static_cast<int>(contourPosition));
    o.insert(QStringLiteral("workDirection"), static_cast<int>(workDirection));
    o.insert(QStringLiteral("pathOrder"), static_cast<int>(pathOrder));
    // Stored as a number of its own, not derived from the length of the mesh lists.
    o.insert(QStringLiteral("nModelObjCount"), modelObjCount);
    o.insert(QStringLiteral("bEnableStartPosition"), enableStartPosition);
    o.insert(QStringLiteral("alreadyChamfer"), alreadyChamfer);
    o.insert(QStringLiteral("selectModel"), selectModel);
    o.insert(QStringLiteral("chamferTipOffset"), chamferTipOffset);
    o.insert(QStringLiteral("chamferClearance"), chamferClearance);
    o.insert(QStringLiteral("lstContourMeshID"), JsonFields::fromUtf8List(contourMeshList));
    o.insert(QStringLiteral("lstModelMeshID"), JsonFields::fromUtf8List(modelMeshList));
    return o;
}

// Overwrites the stored fields only: chooseType and the owned mesh lists keep whatever the object
// held before.
void Chamfer3DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    contourPosition = static_cast<ContourPosition>(toInt32(o[QStringLiteral("contourPosition")]));
    workDirection = static_cast<WorkDirection>(toInt32(o[QStringLiteral("workDirection")]));
    pathOrder = static_cast<PathOrder>(toInt32(o[QStringLiteral("pathOrder")]));
    modelObjCount = toInt32(o[QStringLiteral("nModelObjCount")]);
    enableStartPosition = toBool(o[QStringLiteral("bEnableStartPosition")]);
    alreadyChamfer = toBool(o[QStringLiteral("alreadyChamfer")]);
    selectModel = toBool(o[QStringLiteral("selectModel")]);
    chamferTipOffset = toDouble(o[QStringLiteral("chamferTipOffset")]);
    chamferClearance = toDouble(o[QStringLiteral("chamferClearance")]);
    contourMeshList = toUtf8List(o[QStringLiteral("lstContourMeshID")]);
    modelMeshList = toUtf8List(o[QStringLiteral("lstModelMeshID")]);
}
