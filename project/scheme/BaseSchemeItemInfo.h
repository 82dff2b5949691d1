#pragma once
// What every step of a guided scheme keeps: the scene objects and STEP
// faces it applies to and the cutters chosen for it.

#include "model/FaceSelectionJson.h"
#include "model/Tool.h"

#include <QJsonObject>
#include <QList>

#include <cstdint>
#include <string>
#include <vector>

struct BaseSchemeItemInfo
{
    // STEP mesh id -> chosen face ids; only ids above 0 are stored.
    using FaceSelectionMap = FaceSelectionJson::Map;

    int32_t nSelectObjCount = 0;              // as the card counts, not checked against the ids
    std::vector<std::string> lstSelectMashID; // mesh ids, UTF-8
    FaceSelectionMap stepmesh_face_selection_map;
    QList<Tool> lstTools;

    // The four common keys; a kind's writer adds its own to this object.
    QJsonObject toJson() const;
    // Overwrites the four fields; nothing of the previous content survives.
    void fromJson(const QJsonObject& object);
};
