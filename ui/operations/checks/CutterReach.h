#pragma once
// Whether the chosen cutters' flutes reach the operation's cut depth. A
// cutter chosen on a card stays when the stock or the part changes later;
// where its flute no longer reaches the end depth the shank would go into
// the material, so the operation is refused before any toolpath is made.
// The rule is the one of model/CutterReachRule.h, the recommendation's: a
// shank one of the project's collets holds, and a known flute at least as
// long as the depth below the stock's top.

#include "model/PathType.h"
#include "model/RadialCut.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>

class Paths;
class Tool;

// How each kind of operation answers the rule, every kind named.
enum class ReachQuestion {
    WallAtEndDepth,     // shank in a collet, flute to the end depth
    WallAtDeepestFace,  // the same to the deepest chosen face, measured by the caller
    FluteAtEndDepth,    // the flute to the end depth
    FluteAtDeepestCut,  // the flute to the made toolpath's deepest cut
    RadialAtDeepestCut, // the same about the bar's axis, the holder off the bar
    CappedAtFlute,      // the generator stops at the flute and says so
    NotJudged,          // cuts no wall with a side, or is judged by its own road
};
ReachQuestion reachQuestion(PathType type);

// The sentence for a cutter whose flute falls short of `depth` (mm below
// the stock's top); empty when it reaches, or when its flute is unknown.
QString shortFluteFinding(const Tool& tool, double depth);
// The whole rule for one cutter with the project's collets: the sentence
// of its refusal, empty when it may cut `depth`.
QString cutterReachFinding(const Tool& tool, double depth);

// The project's collets (mm), the holders the rule judges shanks by.
QList<double> projectCollets();

// The reach rule for an operation as it stands, with the project's
// collets, one sentence per refused cutter: a wall-milling kind's shank in
// one of the collets, whatever its card or dialog, and the flute against
// the end depth for the kinds whose end depth is the depth their flutes
// cut below the top (the 2D pocket, contour, drill and chamfer, the 3D
// contour and drill); the others find their own bottom, or cut with a
// profile shorter than their reach (the thread mills).
// `place` names where the end depth is cut (the deepest hole a drill is
// given, in words), for the flute's sentence; empty when not known.
QStringList cutterReachFindings(const Paths& path, const QString& place = QString());
// The rule for an operation that cuts `depth` mm below the stock's top
// whatever its kind (a 3D pocket's deepest face, measured by the caller;
// not set or NaN: no flute is judged): the whole rule with `collets` for
// the kinds that mill walls (the 2D and 3D pockets and contours), the
// flute's part for the drills and chamfers. No collets: the flute alone.
QStringList cutterReachFindings(const Paths& path, double depth, const QList<double>& collets,
                                const QString& place = QString());
// The collet's part alone for the kinds that mill walls and the rotary
// carving: a cutter of a card or an operation the machine's collets
// cannot hold, refused before anything is computed.
QStringList colletFindings(const Paths& path, const QList<double>& collets);
// The flute's part of the rule for a kind that finds its own bottom, once
// its toolpaths are made: `deepest` holds, by the cutter's place in the
// operation, how deep below the stock's top its toolpath cuts.
QStringList deepestCutFindings(const Paths& path, const std::map<int, double>& deepest);
// The rule for a rotary kind once its toolpaths are made, by the cutter's
// place (model/RotaryReachRule.h, the question the guided rotary road's
// recommendation asks of the same part and bar): a shank one of `collets`
// holds, the flute against the tallest wall its side meets (the part's own
// relief where radial layers cleared the bar round it), the cutter's
// length below its holder against the whole radial depth, so the holder
// stays off the bar.
QStringList radialCutFindings(const Paths& path, const std::map<int, RadialCut>& cuts,
                              const QList<double>& collets);
