#pragma once
// A new project takes the set-up its mode's last project left (machine,
// collets, material, stock), but that stock was sized for another part: a
// coin added to a knob's remembered block sat 26 mm below its top, out of
// every cutter's reach, and each page stayed empty. When the first part
// comes into such a project, before the user has touched the stock, the
// stock becomes the one the part gets on a fresh start: the mode's own
// stock made to hold it, as the fit question would propose, with the
// part placed on it as the import places it.

#include "ui/design/StockProposal.h"

#include <QList>

#include <functional>
#include <optional>

class Graphics;
class Interaction;

class NewProjectStock
{
public:
    // The stock a new project starts with on a fresh data folder: a block,
    // or on a four-axis mode a bar of `shape`.
    static StockProposal::Stock freshStock(bool fourAxis, StockShapeType shape = Square);

    // A new project just took its set-up: `fresh` is what the mode starts
    // with alone, the project's stock now what its memory gave.
    void started(const StockProposal::Stock& fresh);
    // After an import that brought `added` (its 3D model layers) into a
    // project that held no object: where the project still has the stock
    // its memory gave, and that differs from the fresh one, the stock
    // becomes the fresh one made to hold the part (through `setStock`, the
    // set-up panel's own change) and the part is placed again. Once per
    // project either way: an opened project (no longer new) is left alone.
    void partsAdded(Interaction& facade, const QList<Graphics*>& added,
                    const std::function<void(const StockProposal::Stock&)>& setStock);

private:
    std::optional<StockProposal::Stock> m_fresh;
    StockProposal::Stock m_remembered;
};
