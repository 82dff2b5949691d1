#pragma once
// Developer views of the image tracing, offered by the workspace's developer
// panel: each asks for a picture file and shows its result in an OpenCV
// window until a key is pressed. Never used by the program's own features.

#include <QString>

#include <functional>

// The picture file the developer picks; empty for none. The caller owns
// the dialog: this library opens none.
using PictureFileChooser = std::function<QString()>;

// The sub-pixel smooth contours of the chosen picture, drawn in white.
void testImage(const PictureFileChooser& choose);
// The potrace outlines (magenta) and holes (yellow) of the chosen picture
// at threshold 128, drawn over it.
void testPotrace(const PictureFileChooser& choose);
