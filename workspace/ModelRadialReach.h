#pragma once
// How far the models reach from the rotary axis of a four-axis job's stock
// (through the stock's centre, parallel to X), for the check that a part
// fits its bar and the figures its cutters are asked. Each reads the
// scene it is handed and the project's stock.

#include "model/RadialCut.h"

#include <optional>
#include <string>
#include <vector>

class Scene;

// The farthest corner of the models' triangles from that axis, in the
// active frame; Interaction::kNoDepth without models, frame or stock.
double modelsRadialReach(Scene* scene, const std::vector<std::string>& ids);

// The models' cut about that axis, the figures every rotary road asks of
// its cutters (model/RotaryReachRule.h): from the stock's surface down to
// their smallest outer radius, and their own relief as the wall. Nothing
// without models, frame or stock.
std::optional<RadialCut> modelsRadialCut(Scene* scene, const std::vector<std::string>& ids);

// The tallest wall a four-axis roughing cutter's side meets on the models:
// their relief about that axis (the farthest corner less the smallest outer
// radius), never more than the radial cut depth from the stock's surface.
// The radial layers clear the bar round the part before going deeper, so
// only the part's own relief stands beside the cutter. kNoDepth without
// models, frame or stock.
double modelsWallDepth(Scene* scene, const std::vector<std::string>& ids);
