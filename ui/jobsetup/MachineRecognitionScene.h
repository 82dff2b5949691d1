#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <array>

// What a recognition algorithm hands back before it is turned into
// selectable points (machineRecognitionPoints): two frames, and the
// features found in them sorted into grooves, protrusions, normal and
// unconfirmed ones.
struct MachineRecognitionScene
{
    static constexpr int kFrameCount = 2;

    struct Frame
    {
        QImage image;
        bool flagA = false;
        bool flagB = false;
    };

    struct LabelledPoint
    {
        // "P1" to "P4" on a corner-shaped feature, "center" on a centre.
        QString label;
        // Per frame, in that frame's pixels.
        std::array<QPointF, kFrameCount> pixel{};
        std::array<bool, kFrameCount> pixelValid{};
        double machineX = 0.0;
        double machineY = 0.0;
        bool machineXYValid = false;
        double surfaceZ = 0.0;
        bool surfaceZValid = false;
    };

    // The shape kinds of a feature.
    static constexpr int kCornerShape = 0;
    static constexpr int kCentreShape = 1;

    struct Feature
    {
        int workpieceIndex = -1;
        int featureIndex = -1;
        QString name;
        int shapeKind = kCornerShape;
        QList<LabelledPoint> points;
        // Per frame.
        std::array<QList<QPointF>, kFrameCount> outline{};
        bool experimental = false;
        bool touchesBoundary = false;
        bool demonstrationOnly = false;
        QString note;
        QString source;
        double value = 0.0;
        bool valueValid = false;
    };

    // As MachineRecognitionResult::status.
    int status = 3;
    std::array<Frame, kFrameCount> frames{};
    QList<Feature> grooves;
    QList<Feature> protrusions;
    QList<Feature> normalFeatures;
    QList<Feature> unconfirmedFeatures;
    QString error;
};
