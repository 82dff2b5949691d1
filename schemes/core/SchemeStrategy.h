#pragma once
// A guided scheme's strategy: it turns the scheme chosen for a project into
// scheme pages on the Design page and, later, the pages into operations.
// Strategies are short-lived: the page makes one for each action and
// deletes it when the action ends; the pages they add stay with the page.
//
// This base is also the strategy of every guided mode whose own strategy is
// not built yet: it adds no pages. Choosing it sets up the top work
// coordinate system (or the custom mode) and imports the chosen files, as
// every strategy does.

#include "model/PathType.h"
#include "model/Tab.h"
#include "project/SchemeType.h"
#include "schemes/core/SchemePathOrigin.h"

#include <QList>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class ISchemeContext;
class Paths;
class SchemeScenePort;

class SchemeStrategy
{
public:
    explicit SchemeStrategy(SchemeType type) : type(type) {}
    virtual ~SchemeStrategy() = default;
    SchemeStrategy(const SchemeStrategy&) = delete;
    SchemeStrategy& operator=(const SchemeStrategy&) = delete;

    virtual SchemeType schemeType() const { return type; }

    // A new project in this mode: coordinate system, files and pages.
    virtual void onSelectScheme(ISchemeContext* context, QList<QString> files);
    // Adds the pages of a reopened project (its coordinate systems exist).
    virtual void initSchemeUI(ISchemeContext* context);

    // The operations the pages describe, owned by the caller.
    virtual QList<Paths*> convertSchemeToPaths(ISchemeContext* context);
    // The generation hooks: `scene` (may be null) is the workspace; it
    // outlives the strategy.
    virtual bool prepareToolpathGeneration(ISchemeContext* context, SchemeScenePort* scene);
    // True when the strategy stores the generated operations itself.
    virtual bool managesCoordinatePathStorage() const { return false; }
    virtual bool activateToolpathGenerationContext(Paths* path, SchemeScenePort* scene);
    virtual bool commitToolpathGeneration(QList<Paths*>& paths, SchemeScenePort* scene);
    virtual void restoreToolpathGenerationContext(ISchemeContext* context, SchemeScenePort* scene);
    // Why the last of the three hooks above refused, for the run's box;
    // empty where it gave no reason.
    virtual QString toolpathContextRefusal() const { return {}; }

    // The origin the last conversion recorded for the operation; true when
    // its item index is known (0 or more).
    bool findSchemePathOrigin(const Paths* path, SchemePathOrigin& origin) const;
    // Gives the cutters of all the operations one numbering: a cutter (by
    // its id, or by name and type when it has none) keeps one number
    // wherever it is used, numbers counting from 1 in order of first use.
    // Names with a tool prefix ("[T1,2]...") get the new one.
    static void renumberPathToolsGlobally(QList<Paths*>& paths);
    // A scheme's default holding tabs: none, or four triangles by number
    // sized for the current project's stock (smaller on metal).
    static Tab calculateSupportTab(bool enable);

protected:
    // The start a three-axis scheme of models shares: a top coordinate
    // system at the stock's corner, then the files. False without a
    // context, after marking the project a three-axis scheme.
    static bool startThreeAxisScheme(ISchemeContext* context, const QList<QString>& files);
    // Conversions record each operation's origin here, replacing an earlier
    // record of the same address.
    void recordSchemePathOrigin(const Paths* path, const SchemePathOrigin& origin);
    void clearSchemePathOrigins() { origins.clear(); }
    // Appends a converted operation with its origin; a null one (an item
    // that gave nothing) changes neither.
    void appendSchemePath(QList<Paths*>& list, Paths* path, PathType pathType, bool finishing,
                          int itemIndex);
    // Conversions build into owners while look-ups, analyses and measures
    // run, so that one that throws leaves nothing allocated, and hand the
    // operations out at the end.
    using OwnedPaths = std::vector<std::unique_ptr<Paths>>;
    void appendSchemePath(OwnedPaths& list, std::unique_ptr<Paths> path, PathType pathType,
                          bool finishing, int itemIndex);
    static QList<Paths*> releaseSchemePaths(OwnedPaths& list);
    // The same after numbering the tools across the list, numbered while
    // still owned so that nothing is lost if the numbering fails.
    static QList<Paths*> releaseNumberedSchemePaths(OwnedPaths& list);

private:
    SchemeType type;
    std::unordered_map<const Paths*, SchemePathOrigin> origins;
};
