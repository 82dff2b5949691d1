#pragma once
// What a relief finishing stage machines with, from the fixed-rule
// recommendation: the wanted cutter, or where the library holds none of
// that tip the best alternative. Where neither exists the stage has no
// cutter, and the advice says which collet would give it one or, where no
// collet does, which cutter the library lacks, so that no finishing stage
// is left at "None" or dropped without a word.

#include "recommend/RecommendedToolResult.h"

#include <QList>
#include <QString>

namespace relieffinishing {

// How deep under the stock's top the relief cuts the part (its lowest
// point seen from above, where measured; else the project's required cut
// depth): a finishing cutter's flute must reach it.
double cutDepth();

// The reason the reach rule refuses `tool` for a finishing pass held in
// one of `collets`, as one sentence; empty when it takes it. On a
// four-axis job the rotary rule (model/RotaryReachRule.h) with the part's
// figures, the one its toolpath's check asks; else the flute against
// cutDepth().
QString reachRefusal(const Tool& tool, const QList<double>& collets);

// The entry with a cutter to machine with: its tool, or its first
// alternative in the tool's place. Unchanged (no named tool) where it has
// neither.
RecommendedToolResult withUsableTool(RecommendedToolResult entry);

// Whether the entry names a cutter.
bool holdsCutter(const RecommendedToolResult& entry);

// Every cutter the reach rule takes for a finishing pass: the library's
// milling cutters with cutting data for the stock's material that one of
// `collets` holds and that reachRefusal() takes, in library order.
QList<Tool> cuttersThatReach(const QList<double>& collets);

// The entries of the project's recommendation for these collets, each
// with its usable tool.
QList<RecommendedToolResult> usableRecommendations(const QList<double>& collets);

// For the pass at `index` of the recommendation (0, or 1 for a metal
// stock's second pass) that holds no cutter with `collets`: the collet
// that would give it one, or the cutter that would serve.
QString whatWouldServe(const QList<double>& collets, int index);

// "No suitable finishing tool found." followed by that advice.
QString noCutterNotice(const QList<double>& collets, int index);

// For a pass left out beside passes that have their cutters: that the
// pass is not made, followed by the same advice.
QString leftOutNotice(const QList<double>& collets, int index);

} // namespace relieffinishing
