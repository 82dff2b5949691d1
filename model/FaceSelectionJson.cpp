/*
 * Filters the face numbers while writing and again while reading, so neither direction passes on a
 * number below 1. The two sides differ on meshes without faces: writing keeps them as an empty
 * array, reading drops them, so a round trip loses such entries.
 */
#include "model/FaceSelectionJson.h"

#include "model/JsonFields.h"

#include <QJsonArray>

namespace FaceSelectionJson {

QJsonObject toJson(const Map& map)
{
    QJsonObject object;
    for (const auto& [meshId, faces] : map) {
        QJsonArray kept;
        for (int32_t face : faces)
            if (face > 0)
                kept.append(face);
        object[JsonFields::utf8Text(meshId)] = kept;
    }
    return object;
}

Map fromJson(const QJsonValue& value)
{
    Map map;
    const QJsonObject object = JsonFields::toObject(value);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray())
            continue;
        std::vector<int32_t> faces;
        for (const QJsonValue element : it.value().toArray()) {
            // toInt32 gives 0 for what it cannot read, so the test below drops that too: [7, 2.5,
            // "3", -1] leaves only 7.
            const int32_t face = JsonFields::toInt32(element);
            if (face > 0)
                faces.push_back(face);
        }
        if (!faces.empty())
            map[it.key().toUtf8().toStdString()] = std::move(faces);
    }
    return map;
}

} // namespace FaceSelectionJson
