#pragma once
// The layer order a reordered list asks for, applied to the layers a
// coordinate system really holds.

#include <QList>

class Graphics;

// `layers` in the order of `rowIds`: each id takes the first layer with that
// id not taken yet; ids without a layer are skipped; layers without a row
// follow in their own relative order. No layer is lost or repeated.
QList<Graphics*> layersInRowOrder(const QList<Graphics*>& layers, const QList<int>& rowIds);
