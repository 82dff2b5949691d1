#pragma once
// The scheme pages' Next button on the Design page: the setup step, the
// page steps and, on the last page, Generate Path, which turns the whole
// scheme into operations, completes and generates them under one
// transaction and either commits all of them or rolls all of them back.
// The coordinate system's former operations stay until the commit, so a
// failed run loses nothing.
//
// It works on the page's scheme pages, scene and operation list, reaching
// the page through its public members and the Inputs the page lends it.

#include "workspace/WorkspaceScenePort.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Contour3DPath;
class CutterPathDesignArea;
class Interaction;
class KnifePathControl;
class Paths;
class QProgressDialog;
class QStackedWidget;
class SchemeStrategy;
class ToolpathGenerationTransaction;

class SchemeGenerationRun
{
public:
    struct Inputs
    {
        Interaction* facade;
        QStackedWidget* schemePages;
        QStackedWidget* rightPanel;
        KnifePathControl* operationList;
        QProgressDialog* progress;
        // Marks the page's scheme run as going (the operation list's
        // application clears the mark).
        std::function<void()> markRunning;
        // Whether the shown page is ready to generate; tells the user otherwise.
        std::function<bool()> checkCutters;
        std::function<bool()> hasModel;
        std::function<void()> autoSelectModels;
        std::function<void()> generateSupports;
        // Computes one operation (the page's __calculateApplyPath), adding
        // why it failed to the list instead of showing it.
        std::function<int(Paths*, QStringList*)> calculate;
        std::function<void()> updateProjectInfo;
        // Leaves what the scheme pages were doing in the scene: the face
        // choosing, the contour previews, the active operation's highlight
        // and the registered choose button.
        std::function<void()> leaveSchemePageState;
    };

    SchemeGenerationRun(CutterPathDesignArea& page, Inputs inputs)
        : m_page(page), m_in(std::move(inputs)), m_scene(m_in.facade)
    {
    }

    void next();

private:
    bool setupStep();
    // Whether the models `ids` fit the project's stock or the user goes on
    // with them as they lie (asked once for one way of not fitting).
    bool modelsFitOrAccepted(const std::vector<std::string>& ids, bool beforeRecommendation);
    // The rotary road's bar lengthened, and the models moved along it,
    // where the models `ids` reach past its ends.
    void lengthenBarToHold(const std::vector<std::string>& ids);
    // On a relief road, the first card left without a cutter whose
    // recommendation a collet the set-up offers would serve: that collet
    // and cutter offered in one question; true once it is ticked.
    bool offerServingCollet();
    // The 3D model scheme's pages for the holes its visible models offer.
    void alignCNC3DPages();
    // Generate Path: true when the scheme became committed operations.
    // Its stages below each tell the user why they stop.
    bool generateToolpaths();
    bool validateSchemePages();
    // The scheme's strategy, prepared to generate; none when it cannot.
    std::unique_ptr<SchemeStrategy> prepareStrategy();
    // The scheme's operations; false (context restored) when there are none.
    bool convertScheme(SchemeStrategy& strategy, bool cnc3D, QList<Paths*>& paths);
    // The strategy's passes over the operations, which may add to them.
    bool runPasses(SchemeStrategy& strategy, QList<Paths*>& paths,
                   ToolpathGenerationTransaction& transaction);
    // Completes and generates every operation in turn; a roughing with
    // nothing to remove is left out of `paths`, with a note.
    bool generateEach(SchemeStrategy& strategy, QList<Paths*>& paths,
                      ToolpathGenerationTransaction& transaction);
    // Warns with `message`, shows the failed operation's item when asked;
    // always false.
    bool failRun(const ToolpathGenerationTransaction& transaction, const SchemeStrategy& strategy,
                 const QList<Paths*>& paths, const QString& message, bool showItem);
    // Generates one operation by its kind; the generator's result code.
    int generateOne(Paths* path, const std::vector<std::string>& initialModels,
                    const SchemeStrategy& strategy);
    int generateContour3D(Contour3DPath* path, const std::vector<std::string>& initialModels,
                          const SchemeStrategy* strategy);
    // Shows the scheme page and item an operation came from; for a board
    // operation, its side's strategy page with the layer's card marked.
    void showFailedItem(const SchemeStrategy& strategy, const Paths* path);

    CutterPathDesignArea& m_page;
    Inputs m_in;
    // The workspace as the strategies' hooks see it, over the facade.
    WorkspaceScenePort m_scene;
    // The last fit sentence the user chose to go on with: the same models
    // against the same stock are not asked about again.
    QString m_fitAccepted;
    // Why the operation being generated was refused before its generator
    // ran, for the run's failure box; empty otherwise.
    QString m_itemRefusal;
    // What a successful run leaves uncut, said once it is done.
    QStringList m_runNotes;
    // The operations of the run made before the one being generated.
    QList<Paths*> m_madeBefore;
};
