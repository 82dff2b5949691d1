#pragma once
// The countersinks and bore chamfers of the STEP models in the scene: the
// cone faces round a vertical axis that end in a rim at their foot (a
// drill point's cone, which ends in a tip, is none). The guided road makes no
// chamfer operation, so it says which of them it leaves uncut, with the
// angle a cutter must have to cut each.

#include <QString>

#include <vector>

class Scene;

namespace uncutcones {

struct Cone
{
    double x = 0.0, y = 0.0; // its axis, in the active work frame
    double topDiameter = 0.0;
    double footDiameter = 0.0;
    double angle = 0.0; // included, in degrees
};

// One per place, in the order the models and their faces come.
std::vector<Cone> conesOf(Scene* scene);

// What the road leaves of them, or empty for none.
QString leftUncutText(const std::vector<Cone>& cones);

} // namespace uncutcones
