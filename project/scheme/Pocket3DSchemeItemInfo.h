#pragma once
// A 3D pocket step of the CNC 3D scheme (roughing or finishing, by the list
// that holds it). Cutters are referred to by id.

#include "project/scheme/BaseSchemeItemInfo.h"

#include <QString>

struct Pocket3DSchemeItemInfo : BaseSchemeItemInfo
{
    // The item's own face map; it hides the base map, which the cards leave
    // empty. The file carries this one under the common key.
    FaceSelectionMap stepmesh_face_selection_map;
    QString cutterID;
    QString smallHoleCutterID;     // set only for roughing items
    float minCornerRadius = -1.0f; // from the cutter recommendation; -1 unset

    // Writes this item's face map over the base one.
    QJsonObject toJson() const;
    // Both face maps receive the map of the file; an absent corner radius
    // reads -1.
    void fromJson(QJsonObject object);
};
