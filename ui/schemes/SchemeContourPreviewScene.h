#pragma once
// Scene-side state of the scheme pages' choosing previews, kept apart from
// the pages so that the Design page can reset it on a page change.

#include <QList>

class Interaction;
class Mesh;
class QStackedWidget;

namespace SchemeContourPreviewScene {

// Ends every trace of a choosing session on the scheme pages: clears the
// selection, restores whole-model and plain picking, drops the same-2D
// group cache, turns the Shift simulation off, empties `sameGroupSelection`
// and clears both flags. Nothing when `pages` or `facade` is null.
void clearSchemePagePreviewState(QStackedWidget* pages, Interaction* facade,
                                 QList<Mesh*>& sameGroupSelection, bool& choosing,
                                 bool& selectingChooseStart);

} // namespace SchemeContourPreviewScene
