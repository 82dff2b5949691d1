#pragma once
// A cutter as the drill tool assignment measures it: its cutting diameter
// (a drill's drill diameter, an engraver's tip, else the diameter), whether
// it is usable at all, and whether it plunges (a drill) or mills.

#include "model/Tool.h"

struct ResolvedDrillTool
{
    Tool tool;
    double diameter = 0.0;
    bool valid = false;
    bool isDrill = false;
    bool isMilling = false;
};
