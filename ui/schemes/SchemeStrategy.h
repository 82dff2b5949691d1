#pragma once
// A guided scheme's strategy: it turns the scheme chosen for a project into
// scheme pages on the Design page and, later, the pages into operations.
// Strategies are short-lived: the page makes one for each action and
// deletes it when the action ends; the pages they add stay with the page.
//
// This base is the strategy of every mode whose own strategy is not built
// yet: it adds no pages. Choosing it sets up the top work coordinate system
// (or the custom mode) and imports the chosen files, as every strategy does.

#include "project/SchemeType.h"
#include "ui/schemes/SchemePathOrigin.h"

#include <QList>
#include <QString>

#include <unordered_map>

class ISchemeContext;
class Interaction;
class Paths;

class SchemeStrategy
{
public:
    explicit SchemeStrategy(SchemeType type) : type(type) {}
    virtual ~SchemeStrategy() = default;
    SchemeStrategy(const SchemeStrategy&) = delete;
    SchemeStrategy& operator=(const SchemeStrategy&) = delete;

    SchemeType schemeType() const { return type; }

    // A new project in this mode: coordinate system, files and pages.
    virtual void onSelectScheme(ISchemeContext* context, QList<QString> files);
    // Adds the pages of a reopened project (its coordinate systems exist).
    virtual void initSchemeUI(ISchemeContext* context);

    // The operations the pages describe, owned by the caller.
    virtual QList<Paths*> convertSchemeToPaths(ISchemeContext* context);
    virtual bool prepareToolpathGeneration(ISchemeContext* context, Interaction* facade);
    // True when the strategy stores the generated operations itself.
    virtual bool managesCoordinatePathStorage() const { return false; }
    virtual bool activateToolpathGenerationContext(Paths* path, Interaction* facade);
    virtual bool commitToolpathGeneration(QList<Paths*>& paths, Interaction* facade);
    virtual void restoreToolpathGenerationContext(ISchemeContext* context, Interaction* facade);

    // The origin the last conversion recorded for the operation; true when
    // its item index is known (0 or more).
    bool findSchemePathOrigin(const Paths* path, SchemePathOrigin& origin) const;
    // Gives the cutters of all the operations one numbering: a cutter of
    // the library (by id) keeps one number wherever it is used, numbers
    // counting from 1 in order of first use.
    static void renumberPathToolsGlobally(QList<Paths*>& paths);

protected:
    // Conversions record each operation's origin here.
    void recordSchemePathOrigin(const Paths* path, const SchemePathOrigin& origin);
    void clearSchemePathOrigins() { origins.clear(); }

private:
    SchemeType type;
    std::unordered_map<const Paths*, SchemePathOrigin> origins;
};
