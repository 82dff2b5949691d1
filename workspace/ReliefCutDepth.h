#pragma once
// How deep a relief cuts into the models it is given: it drops its cutters
// onto them from above, so no deeper than their lowest point seen from
// above (an overhang's plate round its caps, never the foot under a cap),
// or down to the floor its passes stop at inside an opening they leave
// (a bore, a through hole), in the scene it is handed. Measured by the
// relief's generator it is handed, on its own regions (the models'
// outlines).

#include <QString>

#include <optional>
#include <string>
#include <vector>

class ReliefGenerator;
class Scene;

// That lowest point's depth below the stock's top, in the active frame
// (0 when it lies above the top); Interaction::kNoDepth without models,
// frame, stock or generator. `lastLayerDepth`: where the relief's passes stop at a last layer, its
// depth below the origin (the tabs' top, where the contours cut the part
// free).
double modelsReliefDepth(Scene* scene, ReliefGenerator* relief, const std::vector<std::string>& ids,
                         std::optional<double> lastLayerDepth = std::nullopt);

class Paths;

// A relief's finest chosen cutter where what the relief carves (the
// models' outlines closed over the gaps it goes into) leaves gaps, notches
// or holes open narrower than it, judged on the models' own triangles seen
// from above (the spaces between a gear's teeth, say): its cutters go down
// into them only as far as they fit, and the rest stands. A round cutter's
// fillet in an inside corner is not counted. `width` is its diameter.
struct StandingGaps
{
    double width = 0.0;
    QString cutter;
};

// Nothing for another kind, without the scene, chosen cutters or the
// relief generator, or where the finest cutter fits every gap.
std::optional<StandingGaps> reliefGapsNarrowerThanItsCutters(Scene* scene, ReliefGenerator* relief,
                                                             const Paths& path);
