#pragma once
// Whether a registration pin of the Top side reaches into the board: its
// hole would be drilled through the board itself. The board is the Top
// outline's extent, or every Top layer's when there is no outline.

#include <QString>

class ProjectInfo;
class Scene;

// The warning to show, or empty text when every pin clears the board (or
// there are no pins or no board to compare with).
QString registrationPinsOverBoardText(const ProjectInfo& project, Scene* scene);
