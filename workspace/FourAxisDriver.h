#pragma once
// The calculator of the four-axis operation (RotationV4DPath::calculate):
// checks the three stage tools, fills the engine's job record from them, the
// project stock and the operation's model, runs the engine, puts the display
// frame and stock lines into the program, refuses a program with unresolved
// validation issues, and shows one preview mesh per stage in the scene.
//
// The engine is a callable over the job records, so that the four-axis
// engine installs itself with its pipeline and tests with a fake. Everything
// runs on the user-interface thread; the engine call blocks it.

#include "model/RotationV4DPath.h"
#include "project/StockInfo.h"
#include "toolpath/fouraxis/GCodeJob.h"

#include <QList>

#include <functional>
#include <string>

class Scene;
class Tool;

namespace FourAxisDriver {

using Engine = std::function<Path4d::GCodeJobResult(const Path4d::GCodeJobConfig&)>;
// The scene the previews go into; null when the workspace has none.
using SceneSource = std::function<Scene*()>;

// The calculator that runs `engine` over the scene `scene` gives and the
// stock of the current project.
RotationV4DPath::Calculator makeCalculator(Engine engine, SceneSource scene);

// Installs the calculator over `engine` and the workspace's main scene.
void install(Engine engine);

// --- the steps, for the calculator and its tests ---
// Stage cutters, diameters, numbers, stick-outs, feeds, speeds, coolant and
// the stock radius (half the bar's diameter, else half the section's
// diagonal). Throws std::invalid_argument with the user's message.
Path4d::GCodeJobConfig stageConfig(const QList<Tool*>& tools, const StockInfo& stock);

// The display-frame line: sixteen "|m<column><row>=" entries of `display`.
std::string frameLine(const glm::mat4& display);
// The stock line: the stock box (half sizes along x, y, z) centred on the
// grid mapped by inverse(display) * grid; empty unless all three halves are
// positive.
std::string stockLine(const StockInfo& stock, const glm::mat4& display, const glm::mat4& grid);
// `program` with its first display-frame line (through its line break, or
// to the end) replaced by `lines`. Throws std::runtime_error when the
// program has no such line.
std::string replaceFrameLine(const std::string& program, const std::string& lines);

} // namespace FourAxisDriver
