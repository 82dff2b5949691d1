#pragma once
// Scene-side state of the scheme pages' contour previews and object
// choosing: the contour meshes a 3D contour item will machine, drawn with
// their own line look, selected once the current event has been handled,
// and every trace of choosing cleared when the user leaves a scheme page.
//
// User-interface thread only. The one piece of state is a process-wide
// counter: each clear bumps it, so a selection deferred before the clear
// finds its copy stale and does nothing.

#include <QList>

#include <cstdint>
#include <string>
#include <vector>

class Contour3DPath;
class Interaction;
class Mesh;
class Paths;
class QStackedWidget;

namespace SchemeContourPreviewScene {

// The colour of every scheme contour preview.
inline constexpr const char* kContourColour = "#FF00D9";

// The current value of the counter that cancels deferred selections.
std::uint64_t previewGeneration();

// Ends every trace of a choosing session on the scheme pages: cancels the
// pending deferred selections (also when an argument is null), hides the
// contour previews of the operations bound to the pages' choose buttons,
// clears the project models' face marks and the selection, restores
// whole-model and plain picking, drops the same-2D group cache, turns the
// Shift simulation off, empties `sameGroupSelection` (the meshes stay) and
// clears both flags.
void clearSchemePagePreviewState(QStackedWidget* pages, Interaction* facade,
                                 QList<Mesh*>& sameGroupSelection, bool& choosing,
                                 bool& selectingChooseStart);

// Whole objects are about to be chosen: the meshes with these uuids, and
// every mesh below them, lose highlight, bounding box and STEP face marks.
void clearStepFaceVisualState(const std::vector<std::string>& ids);
// Gives each non-null mesh a contour line material of its own in the
// preview colour; the material it replaces is deleted.
void applySchemeContourLineStyle(const std::vector<Mesh*>& meshes);
// The main scene's meshes with these uuids, in order; unknown uuids skipped;
// empty without a workspace.
std::vector<Mesh*> getSceneMeshesByUUID(const std::vector<std::string>& ids);

// Builds, styles, stores and (after the current event) selects the contour
// preview of a 3D contour operation projected from `meshes` (whole models,
// their outer outlines, or only their through holes, by the operation's
// flags). The new contour meshes' uuids are appended to `ids`; true when
// `ids` is not empty afterwards. Null arguments or no meshes: false and
// nothing changes.
bool generateSchemeContourPreview(Contour3DPath* path, Interaction* facade,
                                  const std::vector<Mesh*>& meshes, std::vector<std::string>& ids);

// Shows, selects and highlights the contour meshes now (the models' face
// marks cleared first); an empty contour list only clears the selection.
void selectSchemeContourSceneMeshes(const std::vector<std::string>& modelIds,
                                    const std::vector<std::string>& contourIds);
// The same after the current event, and for a non-empty list once more a
// turn later (the page's own selection handling runs in between), unless
// the preview state is cleared meanwhile.
void selectSchemeContourSceneMeshesLater(const std::vector<std::string>& modelIds,
                                         const std::vector<std::string>& contourIds);
// Hides the contour meshes of a 3D contour or 3D chamfer operation and
// restores its models; other kinds and null arguments do nothing.
void hideChoosePreviewContours(Paths* path, Interaction* facade);

} // namespace SchemeContourPreviewScene
