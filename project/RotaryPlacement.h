#pragma once
// An operation on the rotary axis placed around the stock's axis: its cut
// starts on the stock's surface and its heights stand 3 mm above it, for
// an operation added by hand and one a guided scheme makes alike.

class Paths;
struct StockInfo;

// Half the stock's cross-section: a round bar's radius, else half the
// diagonal of width and height.
float rotaryStockRadius(const StockInfo& stock);

// Starts the cut on the stock's surface and moves the retract heights 3 mm
// above it; the chamfers keep their end depth, the others go r deeper.
void placeAroundRotaryAxis(Paths& path, float radius);
