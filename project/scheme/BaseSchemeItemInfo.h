#pragma once
// What every step of a guided scheme keeps: the scene objects and STEP
// faces it applies to and the cutters chosen for it.

#include "Tool.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct BaseSchemeItemInfo {
    // STEP mesh id -> chosen face ids; only ids above 0 are stored.
    using FaceSelectionMap = std::map<std::string, std::vector<int32_t>>;

    int32_t nSelectObjCount = 0; // as the card counts, not checked against the ids
    std::vector<std::string> lstSelectMashID; // mesh ids, UTF-8
    FaceSelectionMap stepmesh_face_selection_map;
    QList<Tool> lstTools;

    // The four common keys; a kind's writer adds its own to this object.
    QJsonObject toJson() const;
    // Overwrites the four fields; nothing of the previous content survives.
    void fromJson(const QJsonObject& object);

    // The face map as an object of arrays; ids of 0 and below are left out,
    // but every entry is written, an entry without a positive id as [].
    static QJsonObject faceMapToJson(const FaceSelectionMap& map);
    // Members that are not arrays are skipped, ids that are not integral or
    // not above 0 dropped, and members left without an id not inserted.
    static FaceSelectionMap faceMapFromJson(const QJsonValue& value);
};
