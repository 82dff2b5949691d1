// JSON of the machine and material records as a project file carries its
// copy of them. Every writer sets every key; every reader looks up every key
// and takes the empty value for a missing or mistyped one.
#include "library/MaterialInfo.h"
#include "library/MaterialObj.h"
#include "library/MaterialSpec.h"
#include "library/cam_MachineInfo.h"
#include "model/JsonFields.h"

using namespace JsonFields;

// Each key is the member's name, and fromJson must look up exactly the same spelling, since JSON
// keys are case-sensitive. A key changed on one side only makes the reader take the empty value
// without any error.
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
    o["ATC_Number"] = ATC_Number;
    o["maxFeedRate"] = maxFeedRate;
    o["maxRPM"] = maxRPM;
    o["g_ID"] = g_ID;
    o["lastUpdateDate"] = lastUpdateDate;
    return o;
}

// The object is const, so o["..."] is a plain look-up: a missing key gives an undefined value and
// is not inserted. Every listed field is overwritten, so nothing of an earlier record survives in
// them.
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

// The picture is left as it was, so reading into a record that was already in use keeps its old
// picture beside the new id and name.
void MaterialInfo::fromJson(const QJsonObject& o)
{
    id = toText(o["id"]);
    name = toText(o["name"]);
    metalDuty = toInt32(o["metalDuty"]);
    lastUpdateDate = toText(o["lastUpdateDate"]);
}

QJsonObject MaterialObj::toJson() const
{
    QJsonObject o;
    o["materialId"] = materialId;
    o["materialInfoId"] = materialInfoId;
    o["materialSubcategoryName"] = materialSubcategoryName;
    o["lastUpdateDate"] = lastUpdateDate;
    // The one key here that differs from its member's name; the reader below has to use the same
    // spelling.
    o["btovrinofficial"] = official;
    return o;
}

// A new MaterialObj starts with official = true, but an object without the flag turns it to false,
// because the reader assigns the empty value instead of keeping the default.
void MaterialObj::fromJson(const QJsonObject& o)
{
    materialId = toText(o["materialId"]);
    materialInfoId = toText(o["materialInfoId"]);
    materialSubcategoryName = toText(o["materialSubcategoryName"]);
    lastUpdateDate = toText(o["lastUpdateDate"]);
    official = toBool(o["btovrinofficial"]);
}

// Sizes are written even when they are 0.0, so a stock size with only a diameter still carries
// length, width and height as 0.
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
    // Spelled "gId" here but "g_ID" in cam_MachineInfo; the two keys are not interchangeable.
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
    official = toBool(o["btovrinoffical"]);
}
