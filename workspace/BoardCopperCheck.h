#pragma once
// The board's verdict on its copper pockets in the workspace: a pocket's
// program against the copper of the side it was made of, both in the
// frame of the current coordinate system, which the program is written
// in.

#include <QString>

#include <functional>
#include <string>

class Paths;
class Scene;

namespace boardcopper {

// What the pocket's cut leaves joined of its side's copper, in the card's
// words (PCBIsolationCheck); empty for any other operation and outside a
// board project. `job` gives the pocket's program, asked only for a
// board's pocket.
QString finding(Scene* scene, const Paths& path, const std::function<std::string()>& job);

} // namespace boardcopper
