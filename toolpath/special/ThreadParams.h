#pragma once
// The parameter records of the thread generators: a full ContourParam with
// its defaults, then the thread's own fields. Plain copyable values.

#include "model/SafePosition.h"
#include "model/Tool.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/special/ThreadHoleReach.h"

#include <QString>

#include <cstdint>
#include <vector>

struct Screw2DPara : ContourParam
{
    Tool tool; // a copy of the operation's first cutter
    SafePosition safePosition;
    double threadSpecification = 0.0; // nominal diameter, mm
    double pitch = 0.0;
    double layerDepth = 0.0; // radial depth of one layer
    double includedAngle = 0.0;
    double drillDiameter = 0.0; // the pre-drilled hole
    QString threadName;         // left empty
    bool leftHand = false;
    bool layered = false;
    bool repeatLastLayer = false;
    bool useStartPoint = false;
    int32_t layerCount = 0;
    bool inside = true; // internal thread in a hole; false: on a boss
    double offsetXY = 0.0;
};

struct Thread3DPara : ContourParam
{
    Tool tool;
    SafePosition safePosition;
    double threadSpecification = 0.0;
    double pitch = 0.0;
    double layerDepth = 0.0;
    double includedAngle = 0.0;
    double drillDiameter = 0.0;
    QString threadName;
    bool leftHand = false;
    bool layered = false;
    bool repeatLastLayer = false;
    bool useStartPoint = false;
    int32_t layerCount = 0;
    bool inside = true;
    double offset = 0.0;
    double offsetXY = 0.0;
    // The holes the program's own operations make, each with how deep it
    // keeps its full diameter: no inner thread goes deeper in them.
    std::vector<SpecialPaths::ThreadHoleReach> holeReaches;
};
