#pragma once
// The rules of the Design page's scheme pages that need no page: the ids
// under which a CNC 3D project remembers its shown page, which pages let
// the object list pick, the setup page's drop filter per machining mode,
// and the custom mode a guided project becomes on its operation list.

#include "model/PathType.h"
#include "project/SchemeType.h"
#include "ui/schemes/ModeSelectorType.h"
#include "widgets/DragFileType.h"

#include <QString>

class QWidget;

namespace SchemePageRules {

// The id of the setup page.
QString setupPageId();
// "thread3d", "drill3d", "pocket3d_rough", "pocket3d_fine" or "contour3d"
// for a scheme step page of that kind and stage; empty for any other page.
QString cnc3DPageId(const QWidget* page);
// Whether the object list may pick for a scheme step page of `type` in a
// project of `scheme`.
bool pageTypeAllowsObjectList(PathType type, SchemeType scheme);
DragFileType dropFilterFor(ModeSelectorType mode);
// Custom4D for Relief4D, Custom3D for the other guided modes; the custom
// modes and None stay.
SchemeType customModeFor(SchemeType scheme);

} // namespace SchemePageRules
