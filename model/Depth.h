/*
 * Holds an operation's start and end depth with its last-layer settings as plain values that can
 * be copied freely and turned into JSON and back. The setters store what they are given, without
 * checking the range or that the end lies below the start.
 */
#pragma once
// Depth settings of an operation; depths are positive downward, in mm.

#include <QJsonObject>

class Depth
{
public:
    Depth() = default;
    Depth(double startDepth, double endDepth);
    Depth(const Depth& other) = default;
    // Explicit, so a pointer does not silently become a Depth; null is accepted.
    explicit Depth(const Depth* other);
    Depth& operator=(const Depth& other) = default;

    double getStartDepth() const { return startDepth; }
    void setStartDepth(double value) { startDepth = value; }
    double getEndDepth() const { return endDepth; }
    void setEndDepth(double value) { endDepth = value; }
    bool getEnableLastLayer() const { return enableLastLayer; }
    void setEnableLastLayer(bool value) { enableLastLayer = value; }
    double getFinishStepDown() const { return finishStepDown; }
    void setFinishStepDown(double value) { finishStepDown = value; }

    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

private:
    double startDepth = 0.0;
    double endDepth = 0.0;
    bool enableLastLayer = false;
    double finishStepDown = 0.0;
};
