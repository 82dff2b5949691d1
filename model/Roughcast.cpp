#include "model/Roughcast.h"

#include "model/JsonFields.h"

Roughcast::Roughcast(const Roughcast* other) : Roughcast(other ? *other : Roughcast())
{
}

QJsonObject Roughcast::toJson() const
{
    QJsonObject object;
    object["length"] = length;
    object["width"] = width;
    object["height"] = height;
    object["unit"] = static_cast<int>(unit);
    object["material"] = material1.toJson();
    object["diameter"] = diameter;
    object["roundBarlength"] = roundBarlength;
    object["bProcessing4DType"] = bProcessing4DType;
    object["bSquareStockShape"] = bSquareStockShape;
    object["material4d"] = material4D.toJson();
    object["length4d"] = length4D;
    object["width4d"] = width4D;
    object["height4d"] = height4D;
    return object;
}

void Roughcast::fromJson(const QJsonObject& object)
{
    using namespace JsonFields;
    length = toDouble(object["length"]);
    width = toDouble(object["width"]);
    height = toDouble(object["height"]);
    unit = static_cast<Unit>(toInt32(object["unit"]));
    material1.fromJson(toObject(object["material"]));
    diameter = toDouble(object["diameter"]);
    roundBarlength = toDouble(object["roundBarlength"]);

    if (object.contains("bProcessing4DType") && object.contains("bSquareStockShape")) {
        bProcessing4DType = toBool(object["bProcessing4DType"]);
        bSquareStockShape = toBool(object["bSquareStockShape"]);
    } else {
        bProcessing4DType = false;
        bSquareStockShape = true;
    }

    material4D.fromJson(
        toObject(object.contains("material4d") ? object["material4d"] : object["material"]));
    length4D = toDouble(object.contains("length4d") ? object["length4d"] : object["length"]);
    width4D = toDouble(object.contains("width4d") ? object["width4d"] : object["width"]);
    height4D = toDouble(object.contains("height4d") ? object["height4d"] : object["height"]);

    // 0.01 at single precision: a four-axis stock without any size is none.
    const double smallest = static_cast<double>(0.01f);
    if (length4D < smallest && width4D < smallest && height4D < smallest)
        bProcessing4DType = false;
}
