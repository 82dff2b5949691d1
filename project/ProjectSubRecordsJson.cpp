// JSON of the stock, placement and model-size records of a project. Every
// writer sets every key; every reader looks up every key and takes the empty
// value for a missing or mistyped one.
#include "model/JsonFields.h"
#include "project/ModelAutoProcess.h"
#include "project/ModelInfo.h"
#include "project/StockInfo.h"

using namespace JsonFields;

QJsonObject StockInfo::toJson() const
{
    QJsonObject o;
    o["length"] = length;
    o["width"] = width;
    o["height"] = height;
    o["diameter"] = diameter;
    o["bUsingMaterialSize"] = bUsingMaterialSize;
    o["StockShape"] = static_cast<int>(StockShape);
    o["material"] = material.toJson();
    o["materialobj"] = materialobj.toJson();
    o["materialspec"] = materialspec.toJson();
    return o;
}

void StockInfo::fromJson(const QJsonObject& o)
{
    StockShape = static_cast<StockShapeType>(toInt32(o["StockShape"]));
    length = toDouble(o["length"]);
    width = toDouble(o["width"]);
    height = toDouble(o["height"]);
    diameter = toDouble(o["diameter"]);
    bUsingMaterialSize = toBool(o["bUsingMaterialSize"]);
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
    o["modelLength"] = static_cast<double>(modelLength);
    o["modelWidth"] = static_cast<double>(modelWidth);
    o["modelHeight"] = static_cast<double>(modelHeight);
    o["requiredCutDepth"] = static_cast<double>(requiredCutDepth);
    // Only where measured: a file of a three-axis job reads as it did.
    if (wallDepth >= 0.0f)
        o["wallDepth"] = static_cast<double>(wallDepth);
    if (reliefDepth >= 0.0f)
        o["reliefDepth"] = static_cast<double>(reliefDepth);
    return o;
}

void ModelInfo::fromJson(const QJsonObject& o)
{
    modelLength = toFloat(o["modelLength"]);
    modelWidth = toFloat(o["modelWidth"]);
    modelHeight = toFloat(o["modelHeight"]);
    requiredCutDepth = toFloat(o["requiredCutDepth"]);
    // Files written before it was measured ask the flute the whole depth.
    wallDepth = o.contains("wallDepth") ? toFloat(o["wallDepth"]) : -1.0f;
    reliefDepth = o.contains("reliefDepth") ? toFloat(o["reliefDepth"]) : -1.0f;
}
