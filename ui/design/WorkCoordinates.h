#pragma once
// Work coordinate systems on the Design page: which sides are machined and
// where their origins lie, and the switch to another side. The page owns
// one; the systems themselves are the project's.

#include "model/Coordinates.h"
#include "project/MachiningAngle.h"

#include <functional>
#include <utility>

class DesignTransforms;
class Graphics;
class Interaction;
class MainWidget;
class ObjectDlg;
class Paths;
class PCBWorkflowController;

class WorkCoordinates
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        Interaction* const& facade;
        MainWidget* const& view;
        ObjectDlg* const& objectDlg;
        PCBWorkflowController* const& pcb;
        DesignTransforms& transforms;
        std::function<void(bool)> closeAllSubDialogs;
        // A system's first layer, made active (the page's __newActiveLayer).
        std::function<Graphics*(Coordinates*)> newActiveLayer;
        // Drops the page's references to an operation about to be deleted.
        std::function<void(Paths*)> forgetDeletedPath;
        // The edit is done (the sides now machined).
        std::function<void(bool, bool, bool, bool)> editFinished;
    };

    explicit WorkCoordinates(Inputs inputs) : m_in(std::move(inputs)) {}

    void edit(bool top, bool bottom, bool front, bool back, OriginPoint origin, bool rotary);
    void change(MachiningAngle angle);

private:
    void leaveTransformModes();

    Inputs m_in;
};
