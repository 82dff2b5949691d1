#pragma once
// How an imported file becomes project layers: which import a file name
// asks for, the layer palette, and unique layer names.

#include <QColor>
#include <QList>
#include <QString>

class Graphics;

namespace importlayers {

// Layer kinds as the project stores them.
enum LayerKind { ImageLayer = 0, DrawingLayer = 1, BoardLayer = 2, ModelLayerKind = 3 };

// The layer kind an import of this file makes, by its lower-cased
// extension; -1 for a file that is not imported.
int layerKindFor(const QString& path);
// Whether a 3D model file is a STEP file (never scaled on import).
bool isStepFile(const QString& path);

// The palette colour of the layer made at this value of the layer counter.
QColor paletteColour(int counter);
// The colour of every 3D-model layer.
QColor modelLayerColour();

// `QFileInfo(path).fileName()`, or "name(n)" with the smallest n from 1 on
// when a layer of `layers` carries that name already.
QString uniqueName(const QString& path, const QList<Graphics*>& layers);

} // namespace importlayers
