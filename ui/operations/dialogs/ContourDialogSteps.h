#pragma once
// The steps the contour dialogs share beyond their tab section: the layer
// and ramping panels, and the choices that exclude a spiral.

#include <QString>

class Paths;
class PathLayerStrategyWidget;
class PathRampingStrategyWidget;
class QWidget;

// Ramping and layer strategy from the operation; "Spiral" is offered only
// while ramping is off.
void loadContourLayers(PathLayerStrategyWidget& layers, PathRampingStrategyWidget& ramping,
                       Paths& operation);
void storeContourLayers(PathLayerStrategyWidget& layers, PathRampingStrategyWidget& ramping,
                        Paths& operation);

// A choice that excludes a spiral (ramping, the parallel clearing) turned
// on while the layers are spiral asks `question` first: false for anything
// but Yes, and the caller takes the choice back. Accepted, the layers go
// equal-interval. Turned off, "Spiral" is offered again when
// `offerSpiralAgain`.
bool excludeSpiral(QWidget* parent, PathLayerStrategyWidget& layers, bool checked,
                   bool offerSpiralAgain, const QString& title, const QString& question);
