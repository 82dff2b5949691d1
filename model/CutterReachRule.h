#pragma once
// The one question every operation that cuts a wall asks of its cutter,
// whatever card, page or dialog chose it: can the cutter be held in one of
// the machine's collets (its holder), and does its flute reach the depth
// the operation cuts below the stock's top? A shank no collet holds cannot
// be clamped; a wall taller than the flute puts the shank into the
// material. (A flute longer than the stated stick-out counts as the reach:
// the stick-out of a copied cutter whose flute was lengthened is stale,
// and the recommendation judges the flute alone.) The recommendation
// asks the same of the cutters it offers, so a cutter it proposes is never
// refused here, and one refused here is refused everywhere with the same
// reason. Plain data: callable from any generator, check or page.

#include <QList>
#include <QString>

class Tool;

namespace cutterreach {

// A flute short by no more than half a hundredth of a millimetre reaches:
// the programs write depths to the hundredth, so that much is the written
// number's rounding (and the measured depths' float noise is far less).
// More, and the program the machine reads cuts past the flute.
constexpr double kTolerance = 0.005;

// The collet sizes the project's set-up offers to tick (mm), in its order:
// a remedy may name only these.
QList<double> offeredCollets();

// Whether the cutter's shank fits one of `collets` (mm); true without
// collets to judge by or without a known shank.
bool fitsCollet(const Tool& tool, const QList<double>& collets);

// The reason the cutter cannot cut a wall `depth` mm below the stock's top
// held in one of `collets`, as one sentence a refusal shows; empty when it
// can. Unknown lengths (0 or less) and an unknown depth are no refusal.
// The collet comes first: a cutter the machine cannot hold cuts nothing.
QString refusal(const Tool& tool, double depth, const QList<double>& collets);

// The flute's part of the rule alone (as the recommendation's rule words
// it): empty when the flute reaches `depth` or is unknown. `place` names
// where that depth is cut (a hole, in words), when the caller knows it.
QString shortFlute(const Tool& tool, double depth, const QString& place = QString());

// The holder's part of the rule on a bar: empty when the cutter stands out
// of its holder at least `depth` mm (the radial depth from the bar's
// surface), or when either is unknown. Deeper, the holder meets the bar.
QString shortBelowHolder(const Tool& tool, double depth);

// A thread mill climbs its pre-drilled hole on a helix, one pitch a turn:
// its flute is its cutting profile, a few pitches long, and what must go
// down the whole thread is the length it stands out of its holder (its
// flute where the record gives none). Every road judges a thread mill by
// this reach alone.
double threadMillReach(const Tool& tool);

// Whether the thread mill reaches a thread `depth` mm deep, within
// kTolerance; an unknown depth or reach is no refusal.
bool threadMillReaches(const Tool& tool, double depth);

} // namespace cutterreach
