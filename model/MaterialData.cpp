/*
 * Stores a material as JSON members, the picture as Base64 text because JSON has no binary type.
 */
#include "model/MaterialData.h"

#include "model/JsonFields.h"

#include <QJsonValue>

MaterialData::MaterialData(const MaterialData* other)
    : MaterialData(other ? *other : MaterialData())
{
}

QJsonObject MaterialData::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("name"), name);
    // The bytes 1, 2, 3 become "AQID"; Base64 is plain ASCII, so Latin-1 loses nothing.
    object[QStringLiteral("image")] = image.isEmpty()
                                          ? QJsonValue(QJsonValue::Null)
                                          : QJsonValue(QString::fromLatin1(image.toBase64()));
    return object;
}

void MaterialData::fromJson(const QJsonObject& object)
{
    id = JsonFields::toText(object[QStringLiteral("id")]);
    name = JsonFields::toText(object[QStringLiteral("name")]);
    // A null or missing image reads as empty text and decodes to an empty array, so an empty
    // picture survives the round trip.
    image = QByteArray::fromBase64(JsonFields::toText(object[QStringLiteral("image")]).toLatin1());
}
