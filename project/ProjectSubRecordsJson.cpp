// JSON of the stock, placement and model-size records of a project. Every
// writer sets every key; every reader looks up every key and takes the empty
// value for a missing or mistyped one.
#include "model/JsonFields.h"
#include "project/ModelAutoProcess.h"
#include "project/ModelInfo.h"
#include "project/StockInfo.h"

using namespace JsonFields;

// The size fields go out whatever the shape, so a round bar keeps its width and height and a block
// its diameter across a save.
QJsonObject StockInfo::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("length"), length);
    o.insert(QStringLiteral("width"), width);
    o.insert(QStringLiteral("height"), height);
    o.insert(QStringLiteral("diameter"), diameter);
    o.insert(QStringLiteral("bUsingMaterialSize"), bUsingMaterialSize);
    // Stored as its number, 0 for a bar and 1 for a block, so renumbering the enumerators would
    // change what saved files mean.
    o.insert(QStringLiteral("StockShape"), static_cast<int>(StockShape));
    o.insert(QStringLiteral("material"), material.toJson());
    o.insert(QStringLiteral("materialobj"), materialobj.toJson());
    o.insert(QStringLiteral("materialspec"), materialspec.toJson());
    return o;
}

void StockInfo::fromJson(const QJsonObject& o)
{
    // The enum's underlying type is fixed as int32_t, so a number without an enumerator, say 7, is
    // still a valid value: it stays in the field and toJson writes it back.
    StockShape = static_cast<StockShapeType>(toInt32(o[QStringLiteral("StockShape")]));
    length = toDouble(o[QStringLiteral("length")]);
    width = toDouble(o[QStringLiteral("width")]);
    height = toDouble(o[QStringLiteral("height")]);
    diameter = toDouble(o[QStringLiteral("diameter")]);
    bUsingMaterialSize = toBool(o[QStringLiteral("bUsingMaterialSize")]);
    material.fromJson(toObject(o[QStringLiteral("material")]));
    materialobj.fromJson(toObject(o[QStringLiteral("materialobj")]));
    materialspec.fromJson(toObject(o[QStringLiteral("materialspec")]));
}

QJsonObject ModelAutoProcess::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("bAutoScale"), bAutoScale);
    o.insert(QStringLiteral("bAutoRotate"), bAutoRotate);
    o.insert(QStringLiteral("bAutoAlign"), bAutoAlign);
    o.insert(QStringLiteral("bAutoAlign2D"), bAutoAlign2D);
    return o;
}

// Each flag is assigned whether or not its key is there, so a missing key turns the flag off
// instead of leaving what it held.
void ModelAutoProcess::fromJson(const QJsonObject& o)
{
    bAutoScale = toBool(o[QStringLiteral("bAutoScale")]);
    bAutoRotate = toBool(o[QStringLiteral("bAutoRotate")]);
    bAutoAlign = toBool(o[QStringLiteral("bAutoAlign")]);
    bAutoAlign2D = toBool(o[QStringLiteral("bAutoAlign2D")]);
}

QJsonObject ModelInfo::toJson() const
{
    QJsonObject o;
    // Qt keeps JSON fractions as doubles; widening a float to double is exact, so nothing is lost
    // on the way out.
    o.insert(QStringLiteral("modelLength"), static_cast<double>(modelLength));
    o.insert(QStringLiteral("modelWidth"), static_cast<double>(modelWidth));
    o.insert(QStringLiteral("modelHeight"), static_cast<double>(modelHeight));
    o.insert(QStringLiteral("requiredCutDepth"), static_cast<double>(requiredCutDepth));
    // Only where measured: a file of a three-axis job reads as it did.
    if (wallDepth >= 0.0f)
        o.insert(QStringLiteral("wallDepth"), static_cast<double>(wallDepth));
    // Negative means not measured and leaves the key out; a measured 0 is written, so the two stay
    // apart in the file.
    if (reliefDepth >= 0.0f)
        o.insert(QStringLiteral("reliefDepth"), static_cast<double>(reliefDepth));
    return o;
}

void ModelInfo::fromJson(const QJsonObject& o)
{
    modelLength = toFloat(o[QStringLiteral("modelLength")]);
    modelWidth = toFloat(o[QStringLiteral("modelWidth")]);
    modelHeight = toFloat(o[QStringLiteral("modelHeight")]);
    requiredCutDepth = toFloat(o[QStringLiteral("requiredCutDepth")]);
    // Files written before it was measured ask the flute the whole depth.
    wallDepth = o.contains("wallDepth") ? toFloat(o[QStringLiteral("wallDepth")]) : -1.0f;
    // Asking for the key first matters: a missing one would otherwise read as 0, which counts as
    // measured, and the next toJson would write it out.
    reliefDepth = o.contains("reliefDepth") ? toFloat(o[QStringLiteral("reliefDepth")]) : -1.0f;
}
