#pragma once
// A drill file as an independent reader sees it: gerbv converts the file
// to RS-274X and its flashes (holes) and strokes (slots) are read back in
// millimetres. Nothing of the program's own readers is used.

#include <string>
#include <vector>

namespace drilltest {

// A hole (from == to) or a slot from `from` to `to`, in millimetres.
struct DrillFeature
{
    double fromX = 0.0, fromY = 0.0, toX = 0.0, toY = 0.0;
    double diameter = 0.0;
    bool slot = false;
};

// gerbv's features of the drill file at `path`; false with the reason in
// `error` when gerbv is missing or fails.
bool gerbvDrillFeatures(const std::string& path, std::vector<DrillFeature>& features,
                        std::string& error);

} // namespace drilltest
