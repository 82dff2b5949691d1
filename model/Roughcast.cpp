/*
 * Converts the stock's sizes, unit, materials and four-axis settings to and from JSON. Writing
 * always emits every key, while reading also accepts objects without the four-axis ones and fills
 * those from the plain stock. The four-axis flag is settled last, since it depends on the sizes
 * read before it.
 */
#include "model/Roughcast.h"

#include "model/JsonFields.h"

// Null gives a default stock.
Roughcast::Roughcast(const Roughcast* other) : Roughcast(other ? *other : Roughcast())
{
}

QJsonObject Roughcast::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("length"), length);
    object.insert(QStringLiteral("width"), width);
    object.insert(QStringLiteral("height"), height);
    object.insert(QStringLiteral("unit"), static_cast<int>(unit));
    object.insert(QStringLiteral("material"), material1.toJson());
    object.insert(QStringLiteral("diameter"), diameter);
    object.insert(QStringLiteral("roundBarlength"), roundBarlength);
    object.insert(QStringLiteral("bProcessing4DType"), bProcessing4DType);
    object.insert(QStringLiteral("bSquareStockShape"), bSquareStockShape);
    object.insert(QStringLiteral("material4d"), material4D.toJson());
    object.insert(QStringLiteral("length4d"), length4D);
    object.insert(QStringLiteral("width4d"), width4D);
    object.insert(QStringLiteral("height4d"), height4D);
    return object;
}

void Roughcast::fromJson(const QJsonObject& object)
{
    using namespace JsonFields;
    length = toDouble(object[QStringLiteral("length")]);
    width = toDouble(object[QStringLiteral("width")]);
    height = toDouble(object[QStringLiteral("height")]);
    unit = static_cast<Unit>(toInt32(object[QStringLiteral("unit")]));
    material1.fromJson(toObject(object[QStringLiteral("material")]));
    diameter = toDouble(object[QStringLiteral("diameter")]);
    roundBarlength = toDouble(object[QStringLiteral("roundBarlength")]);

    // The two flags count only as a pair: if either key is absent, both take the fallback, a
    // square stock without four-axis processing, even if the other is stored.
    if (object.contains("bProcessing4DType") && object.contains("bSquareStockShape")) {
        bProcessing4DType = toBool(object[QStringLiteral("bProcessing4DType")]);
        bSquareStockShape = toBool(object[QStringLiteral("bSquareStockShape")]);
    } else {
        bProcessing4DType = false;
        bSquareStockShape = true;
    }

    // Presence of the key decides, not its value: without "length4d" a "length" of 100 gives 100
    // here too, but a stored "length4d" of 0 stays 0. Material and each size fall back separately.
    material4D.fromJson(toObject(object.contains("material4d")
                                     ? object[QStringLiteral("material4d")]
                                     : object[QStringLiteral("material")]));
    length4D = toDouble(object.contains("length4d") ? object[QStringLiteral("length4d")]
                                                    : object[QStringLiteral("length")]);
    width4D = toDouble(object.contains("width4d") ? object[QStringLiteral("width4d")]
                                                  : object[QStringLiteral("width")]);
    height4D = toDouble(object.contains("height4d") ? object[QStringLiteral("height4d")]
                                                    : object[QStringLiteral("height")]);

    // 0.01 at single precision: a four-axis stock without any size is none.
    const double smallest = static_cast<double>(0.01f);
    // All three sizes must be below the limit: 0, 0 and 50 keep the flag as read, while 0, 0 and
    // 0.005 clear it. This has to follow the fallbacks above, so that plain sizes standing in for
    // absent four-axis ones count.
    if (length4D < smallest && width4D < smallest && height4D < smallest)
        bProcessing4DType = false;
}
