#pragma once
// A 3D thread step of the CNC 3D scheme. Cutters are referred to by id.

#include "project/scheme/BaseSchemeItemInfo.h"

#include <QString>

struct Thread3DSchemeItemInfo : BaseSchemeItemInfo
{
    FaceSelectionMap stepmesh_face_selection_map; // hides the base map
    bool bEnableDrilling = true;                  // a pilot-hole toolpath is made as well
    bool bDrillMethod = false;                    // pilot hole by milling; false by drill
    bool sameDiameter = false;
    bool sameDepth = false;
    QString cutterID; // the thread cutter
    QString drillID;  // the pilot-hole cutter
    // The thread the card told its cutter when the mill's own does not fit
    // the holes (a nominal of 0: the mill's own thread). Written only when
    // told, so that files without it read as before.
    double toldNominal = 0.0;
    double toldPitch = 0.0;
    double toldPilot = 0.0;

    // Writes this item's face map over the base one.
    QJsonObject toJson() const;
    // Both face maps receive the map of the file; "bEnableDrilling" missing
    // or not a boolean reads true; a "toldThread" without a positive
    // nominal and pitch reads as none.
    void fromJson(QJsonObject object);
};
