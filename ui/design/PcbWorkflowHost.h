#pragma once
// Hosting the PCB wizard on the Design page: its controller's signals, and
// the move dialog lent to the wizard's alignment steps, which remembers the
// step it was opened for ("pcbAlignmentMoveTarget": 0 none, 1 registration
// pins, 2 the top-side move, 3 centre to centre). The page owns one.

#include <functional>
#include <utility>

class DesignTransforms;
class MainWidget;
class MenuListWidget;
class MoveDlg;
class ObjectDlg;
class PCBWorkflowController;
class QObject;
struct CutterPathDesignAreaForm;

class PcbWorkflowHost
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        // The page: the context of the connections.
        QObject* page;
        // The page's form (null once the page is going).
        CutterPathDesignAreaForm* const& form;
        MainWidget* const& view;
        MenuListWidget* const& menu;
        PCBWorkflowController* const& pcb;
        ObjectDlg* const& objectDlg;
        MoveDlg* const& moveDlg;
        DesignTransforms& transforms;
        // The page's follow-up when the wizard's data changes on the scheme
        // page shown (its main button, menu and stored page).
        std::function<void(int)> boardDataChanged;
    };

    explicit PcbWorkflowHost(Inputs inputs) : m_in(std::move(inputs)) {}

    // Connects the controller's signals (once, after it is made).
    void connectController();
    // Lends the move dialog to a board alignment step (1 pins, 2 top-side
    // move, 3 centre to centre).
    void openMoveDialogForStep(int target);

private:
    Inputs m_in;
};
