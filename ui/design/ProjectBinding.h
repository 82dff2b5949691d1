#pragma once
// Binding the Design page to the project: rebuilt when a project is opened
// or restored, stored before a save, emptied when the project is closed,
// and the project summary over the operation list. The page owns one; the
// window's calls reach it through the page's virtual members.

#include <functional>
#include <utility>

class CutterPathDesignArea;
class Interaction;
class MainWidget;
class MenuListWidget;
class ObjectDlg;
class PCBWorkflowController;
struct ChoosingState;
struct CutterPathDesignAreaForm;

class ProjectBinding
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        // The page: the scheme context of the scheme pages, and the slots
        // the binding drives (its public members).
        CutterPathDesignArea& page;
        // The page's form (null once the page is going).
        CutterPathDesignAreaForm* const& form;
        Interaction* const& facade;
        MainWidget* const& view;
        MenuListWidget* const& menu;
        PCBWorkflowController* const& pcb;
        ObjectDlg* const& objectDlg;
        ChoosingState& choosing;
        // Whether the simulation preview is showing.
        std::function<bool()> previewActive;
        // Applies the project's show states to the drawings and toolpaths.
        std::function<void()> applyShowStates;
        std::function<void()> clearActivationHighlight;
    };

    explicit ProjectBinding(Inputs inputs) : m_in(std::move(inputs)) {}

    void open();
    // With `keepScene`, the scene stays: it already holds the project
    // that replaces this one.
    void close(bool keepScene = false);
    // Stores the scheme pages' state into the project record.
    void save();
    void refreshMaterialWidgets();
    void updateProjectInfo();
    void updateStockDisplay();

private:
    Inputs m_in;
};
