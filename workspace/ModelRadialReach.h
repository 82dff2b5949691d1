#pragma once
// How far the models reach from the rotary axis of a four-axis job's stock
// (through the stock's centre, parallel to X), for the check that a part
// fits its bar.

#include <string>
#include <vector>

class Interaction;

// The farthest corner of the models' triangles from that axis, in the
// active frame; Interaction::kNoDepth without models, frame or stock.
double modelsRadialReach(Interaction& facade, const std::vector<std::string>& ids);
