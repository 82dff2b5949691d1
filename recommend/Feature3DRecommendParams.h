#pragma once
// A recommendation request for an operation on 3D model features.

#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Feature3DRecommendParams
{
    QString toolpathName;
    QString stage;                  // "contour", "roughing", "finishing"
    QString operation;              // "3d_feature_contour", "3d_feature_roughing", ...
    QString contourMode;            // "boundary", ...; may be empty
    double zReserveThickness = 0.0; // mm left in Z for a later pass
    double machiningDepth = 0.0;    // mm below the top, positive
    bool cutThrough = false;        // read by the strategies only
    // A contour along whole models' outlines (`objectIds` the outlines,
    // `modelMeshIds` the models): as deep as the models' lowest point
    // inside them, where the generator cuts it.
    bool aroundWholeModels = false;
    float minCornerRadius = -1.0f; // mm; negative: not measured
    std::vector<std::string> objectIds;
    std::vector<std::string> modelMeshIds;
    std::map<std::string, std::vector<std::int32_t>> faceSelection; // faces per object
    QString materialName;
    QString materialId;
    QList<double> chuckDiameters; // mm
    // 0 or 1 keeps only cutters of that metal-duty mode; anything else keeps all.
    std::int32_t metalDutyFilter = -1;
};
