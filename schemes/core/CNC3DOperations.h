#pragma once
// What the 3D model scheme's conversions share: the library cutter of an
// item, the STEP face selections laid onto an operation and merged, and
// the contour that mills along chosen faces (thread pilots, drilled holes
// milled out).

#include "cad/step/selection/StepFaceSelectionMap.h"
#include "schemes/core/SchemeOperationBuilding.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Contour3DPath;
struct BaseSchemeItemInfo;

namespace CNC3DOperations {

// The translated text followed by the number.
QString numberedName(const char* source, int number);

// The cutter of that library id with the cutting data of the project's
// material, `adjust` applied last; none when the library does not know it.
SchemeTools libraryCutter(const QString& cutterId,
                          const std::function<void(Tool&)>& adjust = nullptr);

// The meshes of the selection that have a face chosen, in key order.
std::vector<std::string> meshesWithFaces(const StepFaceSelectionMap& selection);

// Lays the selection onto the operation: the map itself and the meshes
// with faces as its objects. The count stays the card's: the parts the
// user picked, not the regions found on them. An empty selection changes
// nothing.
void applyFaceSelection(Paths& path, const StepFaceSelectionMap& selection);

// Adds the faces of `source` to `target` mesh by mesh (entries without a
// mesh id or without faces skipped); sortFaceSelection then orders every
// list and drops repeats.
void mergeFaceSelection(StepFaceSelectionMap& target, const StepFaceSelectionMap& source);
void sortFaceSelection(StepFaceSelectionMap& selection);

// Whether the project's stock counts as metal for the allowances left.
bool metalStock();

// The settings every contour around holes starts from: the area inside
// cleared with the scheme's contour position, strategy and direction, no
// offsets, no start position, the model shown see-through.
void setHoleContourBasics(Contour3DPath& path);

// A contour around the chosen faces (or, without any, around the item's
// objects), cleared inside with the cutter of `cutterId`.
std::unique_ptr<Contour3DPath> makeFaceContourMilling(const QString& cutterId,
                                                      const StepFaceSelectionMap& selection,
                                                      const BaseSchemeItemInfo& item,
                                                      const QString& name);

} // namespace CNC3DOperations
