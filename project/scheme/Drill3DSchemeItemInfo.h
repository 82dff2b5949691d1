#pragma once
// A 3D drill step of the CNC 3D scheme. The cutter is referred to by id.

#include "project/scheme/BaseSchemeItemInfo.h"

#include <QString>

struct Drill3DSchemeItemInfo : BaseSchemeItemInfo
{
    FaceSelectionMap stepmesh_face_selection_map; // hides the base map
    bool sameDiameter = false;
    bool sameDepth = false;
    QString cutterID;
    // The method's name as the card showed it ("Drilling" or "Milling", or
    // their translation); kept as text, not checked.
    QString drillMethod;

    // Writes this item's face map over the base one.
    QJsonObject toJson() const;
    // Both face maps receive the map of the file.
    void fromJson(QJsonObject object);
};
