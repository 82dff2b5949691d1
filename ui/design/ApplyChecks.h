#pragma once
// Rules an operation must meet before it is computed that need no scene:
// the V-bit path's cutter pairing and the rotary relief's stock radius.

#include <QList>

class Tool;
struct StockInfo;

namespace ApplyChecks {

enum class VToolRule {
    Pass,   // no rule for none or more than two cutters, or already in order
    Refuse, // no V-bit where one is needed
    Swap,   // two cutters with a V-bit: the two swap places
};

// One cutter must be a V-bit; of two, at least one must, and unless the
// first is a flat end mill they swap, so a flat end mill paired with a
// V-bit always comes first.
VToolRule vToolRule(const QList<Tool*>& tools);

// The radius of the stock's surface about the rotary axis, in single
// precision: half the diameter of a round bar (shape 0), else half the
// diagonal of the block's cross-section.
float rotaryStockRadius(const StockInfo& stock);

} // namespace ApplyChecks
