#pragma once
// How deep a relief cuts into the models it is given: it drops its cutters
// onto them from above, so no deeper than their lowest point seen from
// above (an overhang's plate round its caps, never the foot under a cap),
// or down to the floor its passes stop at inside an opening they leave
// (a bore, a through hole), in the scene the workspace's services hold.
// Measured by the relief's generator on its own regions (the models'
// outlines).

#include <optional>
#include <string>
#include <vector>

// That lowest point's depth below the stock's top, in the active frame
// (0 when it lies above the top); Interaction::kNoDepth without models,
// frame or stock. `lastLayerDepth`: where the relief's passes stop at a last layer, its
// depth below the origin (the tabs' top, where the contours cut the part
// free).
double modelsReliefDepth(const std::vector<std::string>& ids,
                         std::optional<double> lastLayerDepth = std::nullopt);
