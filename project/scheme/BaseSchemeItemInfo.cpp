#include "BaseSchemeItemInfo.h"

#include "JsonFields.h"

#include <QJsonArray>

using namespace JsonFields;

QJsonObject BaseSchemeItemInfo::toJson() const
{
    QJsonObject o;
    o["nSelectObjCount"] = nSelectObjCount;
    o["lstSelectMashID"] = fromUtf8List(lstSelectMashID);
    o["stepmesh_face_selection_map"] = faceMapToJson(stepmesh_face_selection_map);
    QJsonArray tools;
    for (const Tool& tool : lstTools)
        tools.append(tool.toJson());
    o["lstTools"] = tools;
    return o;
}

void BaseSchemeItemInfo::fromJson(const QJsonObject& o)
{
    nSelectObjCount = toInt32(o["nSelectObjCount"]);
    lstSelectMashID = toUtf8List(o["lstSelectMashID"]);
    stepmesh_face_selection_map = faceMapFromJson(o["stepmesh_face_selection_map"]);
    lstTools.clear();
    for (const QJsonValue element : toArray(o["lstTools"])) {
        Tool tool;
        tool.fromJson(toObject(element));
        lstTools.append(tool);
    }
}

QJsonObject BaseSchemeItemInfo::faceMapToJson(const FaceSelectionMap& map)
{
    QJsonObject o;
    for (const auto& [meshId, faces] : map) {
        QJsonArray kept;
        for (int32_t face : faces)
            if (face > 0)
                kept.append(face);
        o[utf8Text(meshId)] = kept;
    }
    return o;
}

BaseSchemeItemInfo::FaceSelectionMap BaseSchemeItemInfo::faceMapFromJson(const QJsonValue& value)
{
    FaceSelectionMap map;
    const QJsonObject o = toObject(value);
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.value().isArray())
            continue;
        std::vector<int32_t> faces;
        for (const QJsonValue element : it.value().toArray()) {
            const int32_t face = toInt32(element);
            if (face > 0)
                faces.push_back(face);
        }
        if (!faces.empty())
            map[it.key().toUtf8().toStdString()] = std::move(faces);
    }
    return map;
}
