/*
 * Moves matching layers out of a shrinking copy, so a taken layer can't match again: layers 1, 2,
 * 3 with ids 3, 9, 1 give 3, 1, 2. Null layers never match and stay in the tail.
 */
#include "ui/objects/LayerOrder.h"

#include "model/Graphics.h"

QList<Graphics*> layersInRowOrder(const QList<Graphics*>& layers, const QList<int>& rowIds)
{
    QList<Graphics*> rest = layers;
    QList<Graphics*> ordered;
    for (int id : rowIds)
        for (int at = 0; at < rest.size(); ++at)
            if (rest[at] && rest[at]->getId() == id) {
                ordered.append(rest.takeAt(at));
                break;
            }
    return ordered + rest;
}
