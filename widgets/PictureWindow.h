#pragma once
// A picture shown in a window of its own until the user closes it, through
// the modal seam (a test's answerer receives the window, its title the
// window title). Large pictures scroll; none is scaled.

class QImage;
class QString;

void showPictureWindow(const QString& title, const QImage& picture);
