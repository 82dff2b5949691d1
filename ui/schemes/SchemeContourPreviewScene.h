#pragma once
// Scene-side state of the scheme pages' choosing previews, kept apart from
// the pages so that the Design page can reset it on a page change.

#include <QList>

#include <string>
#include <vector>

class Interaction;
class Mesh;
class Paths;
class QStackedWidget;

namespace SchemeContourPreviewScene {

// Ends every trace of a choosing session on the scheme pages: clears the
// selection, restores whole-model and plain picking, drops the same-2D
// group cache, turns the Shift simulation off, empties `sameGroupSelection`
// and clears both flags. Nothing when `pages` or `facade` is null.
void clearSchemePagePreviewState(QStackedWidget* pages, Interaction* facade,
                                 QList<Mesh*>& sameGroupSelection, bool& choosing,
                                 bool& selectingChooseStart);

// Whole objects are about to be chosen: the STEP models among the uuids
// (and the STEP meshes below them) show no picked or selected faces.
void clearStepFaceVisualState(const std::vector<std::string>& ids);
// Gives the contour meshes a scheme prepares the scheme's contour colour,
// "#FF00D9", in their own materials (the dotted line material of the scheme
// pages is not built yet). Null entries are skipped.
void applySchemeContourLineStyle(const std::vector<Mesh*>& meshes);
// The scene meshes with these uuids, in order; unknown uuids skipped.
std::vector<Mesh*> getSceneMeshesByUUID(const std::vector<std::string>& ids);
// The contour preview of a scheme operation projected from the meshes
// (whole models): the contour meshes' uuids go to `ids`; true when any
// came out.
bool generateSchemeContourPreview(Paths* path, Interaction* facade,
                                  const std::vector<Mesh*>& meshes, std::vector<std::string>& ids);

} // namespace SchemeContourPreviewScene
