#pragma once
// A board whose files place it partly off the stock (many writers draw
// around their own origin, in negative coordinates) is placed on it before
// the pins are laid: the Top side's layers move so that their box stands
// at the stock's centre, and the Bottom side follows through its
// alignment. A board larger than the stock stays where it is; the
// generation then stops with the overhang named.

class ProjectInfo;
class Scene;

// True when the Top layers were moved.
bool placeTopBoardOnStock(const ProjectInfo& project, Scene* scene);
