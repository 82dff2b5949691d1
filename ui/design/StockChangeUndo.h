#pragma once
// A change of the stock is one step of the undo history: its sizes and
// shape, and where every part and drawing of the work system lies, as they
// stood before and after. The fit question's Apply (a new stock and the
// part moved onto it) and a size typed in the set-up panel each make one;
// Undo puts the stock back through the same setter the panel uses and each
// part where it lay, Redo the same with what the change left.

#include "ui/design/StockProposal.h"

#include <glm/mat4x4.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Interaction;

namespace StockChangeUndo {

struct State
{
    StockProposal::Stock stock;
    // Each placed root by id, with its world matrix.
    std::vector<std::pair<std::string, glm::mat4>> roots;
};

// The project's stock and where its parts and the work system's drawings
// lie now.
State capture(Interaction& facade);

// Runs `change` and records what it did as one undo step (none where it
// changed nothing). `setStock` sets a stock's sizes as the panel does,
// without recording.
void recorded(Interaction& facade, const std::function<void(const StockProposal::Stock&)>& setStock,
              const std::function<void()>& change);

} // namespace StockChangeUndo
