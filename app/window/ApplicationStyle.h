#pragma once
// The program's look: its style sheet, the style that keeps menu icons, and
// its own font when installed. The program applies it at start; the roads
// through the main window apply it too, so they see what a user sees.

class QApplication;

void applyApplicationStyle(QApplication& app);
