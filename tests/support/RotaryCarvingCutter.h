#pragma once
// The cutter a rotary carving of the tests and benchmarks is made with: a
// ball (type 0) or a flat end (type 1) with a 12 mm flute, stepping down 1
// and over 40 %, at the shipped feeds.

#include "model/Tool.h"

inline Tool* rotaryCarvingCutter(int number, int type, double diameter)
{
    auto* tool = new Tool();
    tool->setToolName(type == 0 ? "Ball 4" : "Flat 4");
    tool->setToolNumber(number);
    tool->setToolType(type);
    tool->setDiameter(diameter);
    tool->setTipDiameter(diameter);
    tool->setFluteLength(12.0);
    tool->setStepDown(1.0);
    tool->setStepOver(40.0);
    tool->setFeedrate(730);
    tool->setPlungeFeedrate(243);
    return tool;
}
