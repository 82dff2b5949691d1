#pragma once
// Developer views of the image tracing, offered by the workspace's developer
// panel: each asks for a picture file and hands its result to a picture
// window until the developer closes it. Never used by the program's own
// features.

#include <QString>

#include <functional>

class QImage;

// The picture file the developer picks; empty for none. The caller owns
// the dialog: this library opens none.
using PictureFileChooser = std::function<QString()>;
// Shows a result under a title; the caller owns the window.
using PictureShower = std::function<void(const QString& title, const QImage& picture)>;

// The sub-pixel smooth contours of the chosen picture, drawn in white.
void testImage(const PictureFileChooser& choose, const PictureShower& show);
// The potrace outlines (magenta) and holes (yellow) of the chosen picture
// at threshold 128, drawn over it.
void testPotrace(const PictureFileChooser& choose, const PictureShower& show);
