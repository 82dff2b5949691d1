#pragma once
// How deep a relief cuts into the models it is given: it drops its cutters
// onto them from above, so no deeper than their lowest point seen from
// above (an overhang's plate round its caps, never the foot under a cap),
// in the scene the workspace's services hold.

#include <string>
#include <vector>

// That lowest point's depth below the stock's top, in the active frame
// (0 when it lies above the top); Interaction::kNoDepth without models,
// frame or stock.
double modelsReliefDepth(const std::vector<std::string>& ids);
