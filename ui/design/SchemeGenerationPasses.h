#pragma once
// The passes a scheme generation runs over its new operations before it
// generates them: the top-clearance contour pockets get their contours,
// cutter and depth (or are dropped when there is nothing above the
// bodies), operations below a cleared top start at its depth, and through
// holes get their outlines. The passes reach the roughing analyses and the
// cutter recommendation through a table that tests replace.

#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Contour3DPath;
class Interaction;
class Paths;
class SchemeStrategy;
class Tool;

struct SchemeGenerationServices
{
    std::function<PocketRoughTopClearanceAnalysis(const std::vector<std::string>&,
                                                  const StepFaceSelectionMap&)>
        analyze;
    std::function<std::vector<Mesh*>(const PocketRoughTopClearanceAnalysis&)> buildTopContours;
    std::function<bool(const std::vector<std::string>&, std::vector<std::string>&)> resolveRoots;
    std::function<PocketRoughThroughContours(const std::vector<Mesh*>&, bool, bool)>
        buildThroughContours;
    // The cutter for a top-clearance pocket reaching `depth`: a 3.175 mm
    // flat end whose flutes reach it; null with a message (possibly empty)
    // when there is none.
    std::function<std::unique_ptr<Tool>(const QString& pocketName, double depth, QString& message)>
        recommendTopClearanceTool;

    // The closed bottom outline of every hole chosen in a face selection, as
    // its corners in the work frame.
    std::function<std::vector<std::vector<glm::vec3>>(const StepFaceSelectionMap&)>
        collectHoleBottoms;

    // The table in use; set() replaces it (a default table restores the
    // program's) and returns the one it replaces.
    static const SchemeGenerationServices& get();
    static SchemeGenerationServices set(SchemeGenerationServices services);
};

// The failing item of a pass: its index in the list, its display text and
// the message to show.
struct SchemePassFailure
{
    int index = -1;
    QString itemText;
    QString message;
    // What the passes left uncut on a run that goes on (holes too narrow
    // for the roughing's cutter), to be said once the run is done.
    QStringList notes;
};

// A 3D contour that pockets the outline of the roughing page's bodies.
bool isTopClearanceContourPocket(const Paths& path, const SchemeStrategy* strategy);

// Runs the top-clearance, start-depth and through-hole passes in order; on
// a failure fills `failure` and returns false. Dropped operations are
// deleted and taken out of `paths`.
bool runSchemeGenerationPasses(const SchemeStrategy& strategy, QList<Paths*>& paths,
                               Interaction* facade, SchemePassFailure& failure);
