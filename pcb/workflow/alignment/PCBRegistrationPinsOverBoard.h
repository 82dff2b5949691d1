#pragma once
// Whether a registration pin reaches into the board: its hole would be
// drilled through the board itself or its copper. The board is the box of
// every layer of both sides (PCBBoardPlacement).

#include <QString>

class ProjectInfo;
class Scene;

// The warning to show, or empty text when every pin clears the board (or
// there are no pins or no board to compare with).
QString registrationPinsOverBoardText(const ProjectInfo& project, Scene* scene);
