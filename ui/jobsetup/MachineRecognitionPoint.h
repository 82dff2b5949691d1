#pragma once

#include <QMetaType>
#include <QPointF>
#include <QString>

// One selectable point of a recognition result: where it lies in the
// result image, which corner or centre it is (the kind, see
// MachineRecognitionPointKinds.h), the feature it came from and the
// machine coordinates with what of them is verified.
struct MachineRecognitionPoint
{
    // Pixels in the result image.
    QPointF pixelPosition;
    // 0 to 13.
    int kind = 0;
    // "category / Workpiece n / Feature m / label".
    QString description;
    int workpieceIndex = -1;
    int featureIndex = -1;
    QString featureName;
    // The source point's label in its feature: "P1" to "P4" or "center".
    QString pointLabel;
    // Machine millimetres.
    double machineX = 0.0;
    double machineY = 0.0;
    bool machineXYValid = false;
    double surfaceZ = 0.0;
    bool surfaceZValid = false;
    // A centre's Z taken as the mean of its four corners.
    double derivedZ = 0.0;
    bool derivedZValid = false;
    bool unconfirmed = false;
    bool experimental = false;
    // The height touches the search boundary.
    bool touchesBoundary = false;
    // The machine coordinates only demonstrate the feature.
    bool demonstrationOnly = false;
    QString note;
    // Where the point lies, e.g. "parent_top_rim".
    QString source;
    // Copied unchanged from the feature.
    double featureValue = 0.0;
    bool featureValueValid = false;
    bool centreFromCorners = false;
};

Q_DECLARE_METATYPE(MachineRecognitionPoint)
