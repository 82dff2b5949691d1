#pragma once
// The workspace's pictures: the screenshot of the view's own frame, the
// off-screen rendering of chosen meshes, and what the project files ask of
// them (the thumbnail, and the scene file read into the main scene).

#include "OffscreenFraming.h"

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

// Reads the scene file into the main scene and, when that worked, empties
// the undo history; false with the scene's error otherwise (nothing changed).
bool loadSceneIntoWorkspace(Application& app, const QString& path, QString& error);

// Renders the models (with their STEP meshes) at 800 x 600 from the octant
// preset through the next frame, waiting for it in a local event loop, and
// stores the picture as PNG at `path`. Nothing is written when no frame
// delivers a picture.
void saveProjectImage(Application& app, const QString& path);
