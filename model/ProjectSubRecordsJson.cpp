// JSON of the machine, stock, material, placement and model-size records of
// a project. Every writer sets every key; every reader looks up every key
// and takes the empty value for a missing or mistyped one.
#include "JsonFields.h"
#include "MaterialInfo.h"
#include "MaterialObj.h"
#include "MaterialSpec.h"
#include "ModelAutoProcess.h"
#include "ModelInfo.h"
#include "StockInfo.h"
#include "cam_MachineInfo.h"

using namespace JsonFields;

// Member names double as keys here, but the keys are separate literals: renaming a member leaves
// the format alone, while changing a key must be done in fromJson too.
QJsonObject cam_MachineInfo::toJson() const
{
    QJsonObject o;
    o["id"] = id;
    o["model"] = model;
    o["company"] = company;
    o["description"] = description;
    o["range_x"] = range_x;
    o["range_y"] = range_y;
    o["range_z"] = range_z;
    o["range_A_Diameter"] = range_A_Diameter;
    o["range_A_Length"] = range_A_Length;
    o["isATC"] = isATC;
    // Stored whatever isATC says, so the number survives while the flag is off.
    o["ATC_Number"] = ATC_Number;
    o["maxFeedRate"] = maxFeedRate;
    o["maxRPM"] = maxRPM;
    o["g_ID"] = g_ID;
    o["lastUpdateDate"] = lastUpdateDate;
    return o;
}

// Each field is assigned, so nothing of a machine held before stays behind when the record is
// reused. Ranges and speeds are taken as stored, with no check of sign or size.
void cam_MachineInfo::fromJson(const QJsonObject& o)
{
    id = toText(o["id"]);
    model = toText(o["model"]);
    company = toText(o["company"]);
    description = toText(o["description"]);
    range_x = toDouble(o["range_x"]);
    range_y = toDouble(o["range_y"]);
    range_z = toDouble(o["range_z"]);
    range_A_Diameter = toDouble(o["range_A_Diameter"]);
    range_A_Length = toDouble(o["range_A_Length"]);
    isATC = toBool(o["isATC"]);
    ATC_Number = toInt32(o["ATC_Number"]);
    maxFeedRate = toDouble(o["maxFeedRate"]);
    maxRPM = toDouble(o["maxRPM"]);
    g_ID = toText(o["g_ID"]);
    // The date stays plain text in both directions; it is never parsed, so its format is up to
    // whoever sets it.
    lastUpdateDate = toText(o["lastUpdateDate"]);
}

QJsonObject MaterialInfo::toJson() const
{
    QJsonObject o;
    o["id"] = id;
    o["name"] = name;
    o["metalDuty"] = metalDuty;
    o["lastUpdateDate"] = lastUpdateDate;
    return o;
}

// A mistyped "metalDuty" does not stop the reading; the other fields are still taken from the
// object.
void MaterialInfo::fromJson(const QJsonObject& o)
{
    id = toText(o["id"]);
    name = toText(o["name"]);
    metalDuty = toInt32(o["metalDuty"]);
    lastUpdateDate = toText(o["lastUpdateDate"]);
}

// materialInfoId is stored as plain text beside the record's own id. Nothing here checks that it
// matches the id of a MaterialInfo.
QJsonObject MaterialObj::toJson() const
{
    QJsonObject o;
    o["materialId"] = materialId;
    o["materialInfoId"] = materialInfoId;
    o["materialSubcategoryName"] = materialSubcategoryName;
    o["lastUpdateDate"] = lastUpdateDate;
    // The key differs from the member's name, and MaterialSpec spells its own key for the same
    // member differently. Each spelling has to match the reader of its own record; making the two
    // alike would lose the flag in stored projects.
    o["btovrinofficial"] = official;
    return o;
}

void MaterialObj::fromJson(const QJsonObject& o)
{
    materialId = toText(o["materialId"]);
    materialInfoId = toText(o["materialInfoId"]);
    materialSubcategoryName = toText(o["materialSubcategoryName"]);
    lastUpdateDate = toText(o["lastUpdateDate"]);
    official = toBool(o["btovrinofficial"]);
}

// All four dimensions are written whatever materialShape says, so a reader has to look at the
// shape to know which of them count.
QJsonObject MaterialSpec::toJson() const
{
    QJsonObject o;
    o["materialSpecId"] = materialSpecId;
    o["materialObjId"] = materialObjId;
    o["materialName"] = materialName;
    o["materialShape"] = materialShape;
    o["length"] = length;
    o["width"] = width;
    o["height"] = height;
    o["diameter"] = diameter;
    o["gId"] = gId;
    o["btovrinoffical"] = official;
    return o;
}

void MaterialSpec::fromJson(const QJsonObject& o)
{
    materialSpecId = toText(o["materialSpecId"]);
    materialObjId = toText(o["materialObjId"]);
    materialName = toText(o["materialName"]);
    materialShape = toText(o["materialShape"]);
    length = toDouble(o["length"]);
    width = toDouble(o["width"]);
    height = toDouble(o["height"]);
    diameter = toDouble(o["diameter"]);
    gId = toText(o["gId"]);
    // Reads the spelling that MaterialSpec::toJson writes, not the one of MaterialObj.
    official = toBool(o["btovrinoffical"]);
}

// Writes the stock's own dimensions and, nested under three keys, the complete material records.
// The size inside "materialspec" is stored separately from the stock's, so the two may differ, and
// bUsingMaterialSize is kept as a plain flag without choosing between them here.
QJsonObject StockInfo::toJson() const
{
    QJsonObject o;
    o["length"] = length;
    o["width"] = width;
    o["height"] = height;
    o["diameter"] = diameter;
    o["bUsingMaterialSize"] = bUsingMaterialSize;
    o["StockShape"] = StockShape;
    o["material"] = material.toJson();
    o["materialobj"] = materialobj.toJson();
    o["materialspec"] = materialspec.toJson();
    return o;
}

// Restores the dimensions as stored and does not recompute them from the material's size, even
// when bUsingMaterialSize is true.
void StockInfo::fromJson(const QJsonObject& o)
{
    StockShape = toInt32(o["StockShape"]);
    length = toDouble(o["length"]);
    width = toDouble(o["width"]);
    height = toDouble(o["height"]);
    diameter = toDouble(o["diameter"]);
    bUsingMaterialSize = toBool(o["bUsingMaterialSize"]);
    // The nested readers run even when their key is missing: they then get an empty object and
    // reset their fields, so no material of an earlier stock remains.
    material.fromJson(toObject(o["material"]));
    materialobj.fromJson(toObject(o["materialobj"]));
    materialspec.fromJson(toObject(o["materialspec"]));
}

QJsonObject ModelAutoProcess::toJson() const
{
    QJsonObject o;
    o["bAutoScale"] = bAutoScale;
    o["bAutoRotate"] = bAutoRotate;
    o["bAutoAlign"] = bAutoAlign;
    o["bAutoAlign2D"] = bAutoAlign2D;
    return o;
}

// A missing switch reads as off, whatever value the record held before the call.
void ModelAutoProcess::fromJson(const QJsonObject& o)
{
    bAutoScale = toBool(o["bAutoScale"]);
    bAutoRotate = toBool(o["bAutoRotate"]);
    bAutoAlign = toBool(o["bAutoAlign"]);
    bAutoAlign2D = toBool(o["bAutoAlign2D"]);
}

QJsonObject ModelInfo::toJson() const
{
    QJsonObject o;
    // JSON numbers are doubles. Widening a float is exact, so narrowing it again on reading gives
    // the same float, although 0.1f appears in the file as roughly 0.100000001.
    o["modelLength"] = static_cast<double>(modelLength);
    o["modelWidth"] = static_cast<double>(modelWidth);
    o["modelHeight"] = static_cast<double>(modelHeight);
    o["requiredCutDepth"] = static_cast<double>(requiredCutDepth);
    return o;
}

// The four sizes are read independently: requiredCutDepth is not limited to modelHeight or derived
// from it.
void ModelInfo::fromJson(const QJsonObject& o)
{
    modelLength = toFloat(o["modelLength"]);
    modelWidth = toFloat(o["modelWidth"]);
    modelHeight = toFloat(o["modelHeight"]);
    requiredCutDepth = toFloat(o["requiredCutDepth"]);
}
