#pragma once
// Where the stock a road starts with cannot hold the part, the fit
// question proposes one that does and takes it in one step: each size the
// larger of the stock's own and the part's, in whole millimetres up, then
// the part moved in where it still reaches out. Any road's fit question
// (the models on a block or a bar, a board or a drawing on its stock) can
// offer it: the sizes come from a box, the taking from the caller.

#include "geometry/Aabb.h"
#include "project/StockShapeType.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class Interaction;

namespace StockProposal {

struct Stock
{
    double length = 0.0;
    double width = 0.0;
    double height = 0.0;
    double diameter = 0.0;
    StockShapeType shape = Square;
};

// The block holding `part` (a box in the work system) that keeps every
// size of `current` it can; nothing for an empty box or when `current`
// already holds its sizes.
std::optional<Stock> blockHolding(const glm::AABB& part, const Stock& current);

// The bar holding a part that reaches `reach` from its axis over `part`'s
// length along X; nothing when `current` already holds both.
std::optional<Stock> barHolding(double reach, const glm::AABB& part, const Stock& current);

// The project's stock as a proposal's record.
Stock projectStock();

// The stock that holds the models once they are moved in: a bar on a
// four-axis project, else a block of the project's shape; the project's
// own where its sizes already hold them (they only lie off it); nothing
// when there is nothing to measure.
std::optional<Stock> holdingModels(Interaction& facade, const std::vector<std::string>& ids);

// On a four-axis project, the bar as it is but long enough to hold `ids`
// along its axis (a bar is cut to length; its section is the user's
// choice); nothing when they already lie within its ends, or off a
// four-axis project.
std::optional<Stock> barLengthHolding(Interaction& facade, const std::vector<std::string>& ids);

// Whether two stocks have the same shape and sizes.
bool sameSizes(const Stock& a, const Stock& b);

// "100 x 100 x 14 mm", or "bar 26 mm across, 110 mm long".
QString describe(const Stock& stock);

// Resizes the stock through `setStock` (the set-up panel's own change)
// where `stock` differs from the project's, then moves the project's
// models, and each drawing or picture holding one of `ids`, by the least
// that brings `ids` inside it (along X alone on a bar, whose axis holds
// the part). True when they then fit.
bool take(Interaction& facade, const std::vector<std::string>& ids, const Stock& stock,
          const std::function<void(const Stock&)>& setStock);

} // namespace StockProposal
