#pragma once
// A 3D contour step of the CNC 3D scheme. The cutter is referred to by id.

#include "project/scheme/BaseSchemeItemInfo.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct Contour3DSchemeItemInfo : BaseSchemeItemInfo
{
    // nChooseType of the card's whole-body pick.
    static constexpr int32_t kWholeModelsChoice = 0;

    int32_t nModelObjCount = 0;
    int32_t nChooseType = 0;                      // selection kind of the card's operation
    bool selectModel = true;                      // taken over from the card's operation
    std::vector<std::string> lstModelMeshID;      // UTF-8
    std::vector<std::string> lstContourMeshID;    // UTF-8
    FaceSelectionMap stepmesh_face_selection_map; // hides the base map
    double startDepth = 0.0;
    double endDepth = 0.0;
    bool bAddSupportTab = true; // holding tabs wanted
    bool cutThrough = true;
    QString cutterID;

    // Whether the card's operation runs around whole bodies. The guided
    // card picks whole bodies only, so a record that names its own models
    // does, whatever its flag: an earlier fault (a face pick on another
    // card switched the current contour to single faces) saved such
    // records with selectModel false, and their contour stopped at the
    // first upward face instead of the part's foot.
    bool picksWholeModels() const
    {
        return selectModel || (!lstModelMeshID.empty() && nModelObjCount >= 1);
    }

    // Writes this item's face map over the base one.
    QJsonObject toJson() const;
    // Both face maps receive the map of the file; an absent "cutThrough"
    // reads true, every other absent flag false.
    void fromJson(QJsonObject object);
};
