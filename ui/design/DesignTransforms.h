#pragma once
// Object transform commands on the Design page: the left menu's buttons,
// typed moves, turns and scales of the selection, the rotate dialog kept in
// step with the selection, and the view's left-button modes. The page owns
// one and keeps the object dialogs (it makes and wires them); this class
// holds the transform modes the dialogs open.

#include "ui/design/ObjectDialogRefs.h"

#include <QString>

#include <glm/vec3.hpp>

#include <functional>
#include <utility>
#include <vector>

class Interaction;
class MainWidget;
class MenuListWidget;
class Mesh;
class Paths;
class PCBWorkflowController;
class QPoint;
class QWidget;
struct ChoosingState;
struct CutterPathDesignAreaForm;

// Which transform dialog owns the gizmo, and whether the move dialog
// aligns centre to centre.
struct TransformModes
{
    bool moveMode = false;
    bool rotateMode = false;
    bool scaleMode = false;
    bool centerToCenter = false;
};

class DesignTransforms
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        // The page, where the dialogs are placed.
        QWidget* page;
        Interaction* const& facade;
        MainWidget* const& view;
        MenuListWidget* const& menu;
        // The page's form (null once the page is going).
        CutterPathDesignAreaForm* const& form;
        PCBWorkflowController* const& pcb;
        const ChoosingState& choosing;
        // The gizmo anchor and the size of the selection (work
        // coordinates); a typed move moves the anchor along.
        glm::vec3& selectionPosition;
        const glm::vec3& selectionSize;
        ObjectDialogRefs dialogs;
        // Closes the floating dialogs (`keepObjectDlg`) and leaves the modes.
        std::function<void(bool)> hideAllWidgets;
        std::function<bool()> schemePageAllowsObjectList;
        std::function<void(Paths*)> syncObjectDlgTab;
        // The file dialog for every kind of file.
        std::function<void()> openFiles;
    };

    explicit DesignTransforms(Inputs inputs) : m_in(std::move(inputs)) {}

    TransformModes& modes() { return m_modes; }
    void leaveModes();

    void menuButtonClicked(int id, const QPoint& buttonGlobalPos);
    void menuDialogClosed(const QString& dialogType);
    void exitMoveMode();
    void moveTo(float x, float y, float z);
    void setAnchorMode(int mode);
    void setCenterToCenter(bool on);
    void rotateBy(float x, float y, float z);
    void resetOrientation();
    void exitRotationMode();
    // The typed target length, width and height of the selection.
    void scaleTo(float x, float y, float z);
    void exitScaleMode();
    // Shows the orientation of the selected object in the rotate dialog.
    void syncRotateDialog(const std::vector<Mesh*>& meshes);

    // The view's left-button mode, with its override cursor (an empty image
    // name: none).
    void setLeftButtonMode(int mode, const char* cursorImage);
    // Form actions "W", "Z", "X", "A" and Esc.
    void leftButtonMove();
    void leftButtonZoom();
    void leftButtonTurn();
    void leftButtonSelect();
    void cancelLeftButtonMode();

    // The side of the board alignment page shown, Unassigned for none.
    int shownAlignmentSide() const;
    bool shownPageIsAlignmentPage() const;

private:
    // The menu's dialogs, each opened beside the menu at `place`.
    void openObjectList(const QPoint& place);
    void openMove(const QPoint& place, bool pinPlacementRunning);
    void openRotation(const QPoint& place);
    void openScale(const QPoint& place);
    void openTrace(const QPoint& place);
    void openMirror(const QPoint& place);
    bool boardIsReadOnly() const;

    Inputs m_in;
    TransformModes m_modes;
    // The override cursor a left-button mode set (at most one).
    bool m_leftModeCursor = false;
};
