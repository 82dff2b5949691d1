#pragma once
// The steps the 2D contour and tangential cut dialogs share beyond their
// tab section: the layer and ramping panels, and ramping against a spiral.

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

// Ramping turned on over a spiral asks `question` first; anything but Yes
// turns ramping off again. Accepted, the layers go equal-interval; turned
// off, "Spiral" is offered again.
void applyRampingOverSpiral(QWidget* parent, PathLayerStrategyWidget& layers,
                            PathRampingStrategyWidget& ramping, bool checked, const QString& title,
                            const QString& question);
