#pragma once
// The workspace's pictures: the screenshot of the view's own frame and the
// off-screen rendering of chosen meshes.

#include "render/OffscreenFraming.h"

#include <QImage>
#include <QString>

#include <string>
#include <vector>

class Application;

// The colour of the frame just drawn: (width x ratio) by (height x ratio)
// RGB pixels read with 4-byte row alignment, first row at the top.
QImage takeScreenshotImage(Application& app);

// The meshes of `ids` drawn alone into a width x height RGBA image from the
// preset; a null image for a non-positive size, no ids or no id found.
QImage renderOffscreenImage(Application& app, const std::vector<std::string>& ids, int width,
                            int height, OffscreenViewPreset preset, bool enlargeSmallParts);
