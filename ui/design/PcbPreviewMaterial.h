#pragma once
// Whether a toolpath preview is the milling of a circuit board, so that the
// preview shows the stock with the board's look. Any doubt answers no: the
// standard look is never wrong, only plainer. The reasons for a no go to
// the debug log.

#include <QList>

#include <string>
#include <unordered_set>

struct ProjectInfo;
class Paths;
class Scene;

// The material id of the built-in PCB stock.
extern const char* const kBuiltInPcbMaterialId;

bool isPcbMillingPreview(const ProjectInfo& info, const QList<Paths*>& paths, Scene* scene);

// The mesh ids the project's PCB part refers to through its sources, their
// imported layers and shared bottoms, its drill features and its
// registration pins; references marked Invalid or NeedsRemap are left out.
std::unordered_set<std::string> pcbReferenceMeshIds(const ProjectInfo& info);
