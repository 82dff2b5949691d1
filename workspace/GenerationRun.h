#pragma once
// What every generation operation of Interaction shares beyond the record
// functions of the G-code library: the project's machine feed, and what is
// done with the preview meshes a run reports.

#include <map>
#include <string>
#include <vector>

class Paths;
class Scene;
class Tool;
struct ContourParam;

namespace GenerationRun {

using PreviewMap = std::map<int, std::vector<std::string>>;

// The current project's machine maximum feed, mm/min: the speed of rapid
// moves in the time estimates.
double machineMaxFeedRate();

// The record a milling, knife or V-carving run starts from: the operation's
// heights, depths and start point over its cutter's record, the start
// position used when `startPosition` is set, and the machine's feed limit.
ContourParam operationRecord(Paths* path, Tool* tool, bool startPosition);

// Switches each named preview mesh that has a toolpath material to show
// only its cutting moves. Unknown uuids and a null scene are skipped.
void showOnlyCuttingMoves(Scene* scene, const PreviewMap& map);

// Whether a named mesh holds a toolpath line (two points or more): a run
// that made drill symbols alone wrote no move.
bool drawsAMove(Scene* scene, const PreviewMap& map);

// Takes each named mesh out of the scene (and its selection) and frees it:
// a failed run leaves no preview behind.
void removePreviewMeshes(Scene* scene, const PreviewMap& map);

// Step 7 of every run: when the run reported preview meshes, the operation
// keeps `kept` (the generator's own map after the run) and `seconds`, and
// the new previews show only their cutting moves. An empty report leaves
// the operation's earlier map and time.
void storePreview(Paths* path, const PreviewMap& returned, const PreviewMap& kept, double seconds,
                  Scene* scene);

} // namespace GenerationRun
