#pragma once
// For the dialogs whose parameters are fields of their own form rather than
// the shared panels (the laser dialogs): the base's depth, safe-position and
// tool panels are hidden and the form takes their place, under the title
// strip and above Calculate and Close, growing with the dialog.

class BasePathWgt;
class QWidget;

void showOwnForm(BasePathWgt& dialog, QWidget* form);
