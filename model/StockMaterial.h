#pragma once
// The id of the open project's stock material, which picks the cutting data
// a cutter carries into an operation. The project manager, which sits above
// the model, installs itself as the source; until then the id is empty and
// no cutter's cutting data change.

#include <QString>

#include <functional>

namespace StockMaterial {

using Source = std::function<QString()>;

// The stock's material id (`materialobj.materialId` of the project).
QString materialId();
// An empty source goes back to a project without a stock material.
void setSource(Source source);

} // namespace StockMaterial
