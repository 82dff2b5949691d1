#pragma once
// The 3D view's context menu on the Design page: cut, copy, paste and
// delete (the page's form actions) and moving the selected objects into a
// layer of the current coordinate system. The page owns one.

#include <functional>
#include <utility>

class Graphics;
class Interaction;
class MainWidget;
class QObject;
struct CutterPathDesignAreaForm;

class ViewContextMenu
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        // The page: the context of the menu's connections.
        QObject* page;
        // The page's form (null once the page is going).
        CutterPathDesignAreaForm* const& form;
        MainWidget* const& view;
        Interaction* const& facade;
        std::function<void(Graphics*)> moveSelectionToLayer;
    };

    explicit ViewContextMenu(Inputs inputs) : m_in(std::move(inputs)) {}

    // Shows the menu at the cursor and runs it to its end.
    void exec();

private:
    Inputs m_in;
};
