#pragma once
// For the dialogs whose parameters are fields of their own form rather than
// the shared panels (the laser dialogs): the base's depth, safe-position and
// tool panels are hidden and the form takes their place, under the title
// strip and above Calculate and Close, at the top of the scrolling panels.

class BasePathWgt;
class QWidget;

void showOwnForm(BasePathWgt& dialog, QWidget* form);
