#pragma once
// Guided schemes on the Design page: choosing a scheme for a new project,
// the walk through the scheme pages, Back, the custom-mode Next, the return
// from the operation list, model preselection and which scheme pages let
// the object list pick. The page owns one; the Next button's run is the
// SchemeGenerationRun's.

#include "project/SchemeType.h"
#include "ui/design/StockProposal.h"
#include "ui/schemes/ModeSelectorType.h"

#include <QList>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class AcceptedStockFit;
class CutterPathDesignArea;
class DesignTransforms;
class Interaction;
class MenuListWidget;
class MoveDlg;
class ObjectDlg;
class Paths;
class PCBWorkflowController;
struct ChoosingState;
struct CutterPathDesignAreaForm;

class SchemePageHost
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        // The page: the scheme context of the strategies, and the slots the
        // host drives (its public members).
        CutterPathDesignArea& page;
        // The page's form (null once the page is going).
        CutterPathDesignAreaForm* const& form;
        Interaction* const& facade;
        MenuListWidget* const& menu;
        PCBWorkflowController* const& pcb;
        ObjectDlg* const& objectDlg;
        MoveDlg* const& moveDlg;
        DesignTransforms& transforms;
        const ChoosingState& choosing;
        AcceptedStockFit& stockFitAccepted;
        std::function<void()> clearSchemePreviewState;
        std::function<void()> updateProjectInfo;
        // Drops the page's references to an operation about to be deleted.
        std::function<void(Paths*)> forgetDeletedPath;
        // Hands a choosing result (ids, count, whether final) on.
        std::function<void(const std::vector<std::string>&, int, bool)> handOver;
        std::function<void(bool)> setEditActionsEnabled;
        // The new project's stock came from its mode's memory; the stock it
        // would have had alone.
        std::function<void(const StockProposal::Stock&)> stockStarted;
    };

    explicit SchemePageHost(Inputs inputs) : m_in(std::move(inputs)) {}

    void selectScheme(SchemeType type, const QList<QString>& files);
    void setModeSelector(ModeSelectorType mode);
    void pageChanged(int index);
    // The board wizard's data changed on the page shown: the main button,
    // the menu and the stored page follow; the page is not entered again.
    void boardDataChanged(int index);
    void back();
    void customNext();
    // Drops every operation and system and shows the scheme pages again.
    void backToSchemes();
    void autoSelectSchemeModels();
    void autoSelectOpenedFileModels(std::vector<std::string>& ids, int& count);
    bool pageAllowsObjectList() const;
    void applyObjectListPolicy();

private:
    void followPage(int index, bool entered);

    Inputs m_in;
};
