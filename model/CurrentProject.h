#pragma once
// What the operation model needs of the open project: its work coordinate
// systems by key. The project manager, which sits above the model, installs
// itself as the source; until then the project has no coordinate system.

#include "model/Coordinates.h"

#include <QMap>

#include <functional>

namespace CurrentProject {

// Keys ascending; entries may be null. Owned by the project record.
using CoordinateSystems = QMap<int, Coordinates*>;
using Source = std::function<const CoordinateSystems&()>;

const CoordinateSystems& coordinateSystems();
// An empty source goes back to a project without coordinate systems.
void setSource(Source source);

} // namespace CurrentProject
