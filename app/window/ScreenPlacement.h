#pragma once
// Where the main window and its message centre go on a screen. Pure
// functions of rectangles (inclusive right and bottom, as QRect keeps
// them), so the placement rules are tested without screens.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ScreenPlacement {

// The centre of a window's geometry, ((left + right) / 2, (top + bottom) / 2)
// with integer division: the point whose screen the window belongs to.
QPoint windowCentre(const QRect& geometry);

// The geometry of a window that moved onto a screen with this available
// area: shrunk to the area's size where larger, and centred on the area
// when the area does not contain it.
QRect fitToScreen(const QRect& geometry, const QRect& available);

// The top-left corner of a box of `boxSize` opened under a button whose
// global geometry is `button`: right edges aligned, top at the button's
// bottom edge, kept inside the available area.
QPoint boxUnderButton(const QRect& button, const QSize& boxSize, const QRect& available);

} // namespace ScreenPlacement
