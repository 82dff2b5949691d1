#pragma once
// Scene events on the Design page: the page follows the scene through ten
// signals of the hub: the progress dialog of long calculations, the status
// texts of the selection, the move, rotate and scale dialogs, centre-to-
// centre picks and the object panel. The page owns one; it holds the hub
// subscriptions and the centre-to-centre picks.

#include "ui/design/ObjectDialogRefs.h"

#include <QString>

#include <boost/signals2/connection.hpp>

#include <glm/vec3.hpp>

#include <functional>
#include <utility>
#include <vector>

class DesignTransforms;
class Interaction;
class MainWidget;
class Mesh;
class PCBWorkflowController;
class QObject;
class QProgressDialog;
struct CutterPathDesignAreaForm;

class HubEventRouter
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        // The page: the context of deferred work.
        QObject* page;
        // The page's form (null once the page is going).
        CutterPathDesignAreaForm* const& form;
        Interaction* const& facade;
        MainWidget* const& view;
        QProgressDialog* const& progress;
        PCBWorkflowController* const& pcb;
        ObjectDialogRefs dialogs;
        DesignTransforms& transforms;
        // While a scheme run goes, the progress dialog stays up between
        // its operations.
        const bool& schemeGenerationRunning;
        // The gizmo anchor of the selection in the active work coordinate
        // system, and the selection's length, width and height.
        glm::vec3& selectionPosition;
        glm::vec3& selectionSize;
        // Tells the move dialog of a centre-to-centre pick (1 first, 2 second).
        std::function<void(int)> updateMoveDialogInfo;
        // The live hand-over of the selection to a choosing session.
        std::function<void(const std::vector<Mesh*>&)> chooseSelectionChanged;
    };

    explicit HubEventRouter(Inputs inputs) : m_in(std::move(inputs)) {}

    // Subscribes to the hub. The subscriptions capture the page, so they are
    // dropped first when the page goes: the hub outlives the page's widgets.
    void subscribe();
    void unsubscribe() { m_connections.clear(); }

    // The cursor's work coordinates in the status bar.
    void showCursorPosition();
    void showUnselectedObjectHint();
    // The selection's position and size texts (and the move and scale
    // dialogs) read again, after something other than the gizmo moved it.
    void refreshSelectionTexts();
    // While a created shape waits for its click, the status line says so
    // in place of the size; empty gives the line back.
    void showPlacementHint(const QString& hint);

private:
    void onBusy(bool busy);
    void onProgressStage(const QString& stage, int maximum);
    void onProgressValue(int value);
    void onGizmoSelection(const std::vector<Mesh*>& meshes);
    void onSelectionMoved(const std::vector<Mesh*>& meshes, bool flag);
    void onTransformCommand();
    void onAlignFirstPick(Mesh* mesh);
    void onAlignSecondPick(Mesh* mesh);
    void onModelLayersChanged();
    // The gizmo anchor in the active work coordinate system; false without
    // a scene or an active coordinate node.
    bool gizmoPositionInCoordinate(glm::vec3& position) const;
    void showEmptySelection(const std::vector<Mesh*>& meshes);
    void showSelectionTexts(const std::vector<Mesh*>& meshes, bool withSize);
    void applyGizmoModeForDialogs(bool moveDialogPosition);

    Inputs m_in;
    std::vector<boost::signals2::scoped_connection> m_connections;
    QString m_placementHint;
    // Centre-to-centre picks (not owned).
    Mesh* m_alignFirstMesh = nullptr;
    Mesh* m_alignSecondMesh = nullptr;
    Mesh* m_alignFirstCoordinate = nullptr;
    glm::dvec3 m_alignFirstCenter{0.0};
    glm::dvec3 m_alignSecondCenter{0.0};
};
