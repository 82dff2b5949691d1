#pragma once
// Where a selection popup opens: inside the active main window, near its
// right edge, clear of the right-hand panel.

class QWidget;

// When the active window is a main window, makes `popup` a child widget of
// it at x = window width - popup width - 362 and the given y; otherwise
// leaves it where it is. True when it was placed.
bool placePopupInActiveMainWindow(QWidget* popup, int y);
