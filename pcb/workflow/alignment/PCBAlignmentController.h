#pragma once
// Drives the wizard's two alignment pages: pushes the project's PCB part
// into every page, turns the pages' signals into project changes, keeps
// the registration pin layout, previews and placement mode, shows, dims
// and makes pickable each page's layers, and follows page changes,
// transforms and project openings, on the project record it is handed.
// Main thread only.

#include "pcb/model/PCBEnums.h"
#include "project/ProjectRecord.h"
#include "workspace/WorkspaceScenePort.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Interaction;
class Mesh;
class ProjectInfo;
class SchemeInfoPCB;
class Scene;
class PCBCenterAlignmentSession;
class PCBEditablePinObserver;
class PCBAlignmentWidget;
class QStackedWidget;
class QTimer;
class QWidget;

// The transform gizmo as the controller drives it while the user drags the
// registration pin handle: bound to the handle, and asked whether a handle
// of it is being dragged. Empty members leave the gizmo alone (never
// dragging).
struct PCBPinGizmo
{
    std::function<void(const std::vector<Mesh*>&)> bind;
    std::function<bool()> dragging;
};

class PCBAlignmentController : public QObject
{
    Q_OBJECT

public:
    // The controller works on `project` in the scene of `interaction` (may
    // be null: no scene) and drives `gizmo` for the pin handle.
    PCBAlignmentController(Interaction* interaction, ProjectRecord project, PCBPinGizmo gizmo,
                           QStackedWidget* pages, QObject* parent = nullptr);
    ~PCBAlignmentController() override;

    // Connects one alignment page; other widgets are ignored.
    void bindPage(QWidget* page);
    PCBAlignmentWidget* alignmentWidgetAt(int index) const;
    PCBAlignmentWidget* currentAlignmentWidget() const;
    // Re-derives the pin layout and previews and pushes the project state
    // into every alignment page.
    void refreshWidgets(bool showPinPreview);
    // The wizard made the page at `index` current, showing `side`.
    void handlePageChanged(int index, PCBExecutionSide side);
    void refreshAfterTransform();
    // After a project was opened.
    void restoreProjectState(const QString& path);
    // Ends every interactive mode and removes the pin previews.
    void reset();
    void prepareForToolpathGeneration();

    // --- Registration pins
    void beginRegistrationPinPlacement(PCBAlignmentWidget* page);
    // Arms the drag handle: only it pickable, selected and bound to the
    // gizmo in translate mode.
    void activateRegistrationPinMoveSelection();
    // The live preview of a drag, every 16 ms while it runs.
    void synchronizeRegistrationPinMovePreview();
    // Stores the insets the handle's position gives; true when stored.
    bool commitRegistrationPinMove();
    void finishRegistrationPinPlacement(bool emitValidity);
    void cancelRegistrationPinPlacement();
    void commitRegistrationPinPlacement();
    bool isRegistrationPinPlacementActive() const { return bPlacementActive; }
    void setRegistrationPinPreviewVisible(bool visible);
    void deleteRegistrationPinLayer();

    // --- Centre-to-centre alignment: one Bottom reference, then one Top
    // reference, picked in the view
    void beginCenterAlignment();
    // With restore the page, the signal, the scene's pick settings and the
    // selection from before are given back too.
    void cancelCenterAlignment(bool restore);
    bool isCenterAlignmentActive() const;
    void setCenterAlignmentPickSide(PCBExecutionSide side);
    // Takes one pick while a session runs (true), else false.
    bool handleCenterAlignmentPick(Mesh* mesh);

    // --- Automatic alignment of the Bottom side to the Top side; unforced,
    // a Confirmed side or one whose last run is still in place is kept.
    void runAutoAlignment(bool force);

    // --- Visibility, pickability and selection of the pages' layers
    void applyVisibility(PCBExecutionSide side);
    void restoreGraphicsVisibility();
    void applyPickability(PCBExecutionSide side);
    void restorePickability();
    void selectGraphics(PCBExecutionSide side);
    void synchronizeBottomSelectionPlacement();

    // Follows operations that machine the editable pins.
    PCBEditablePinObserver* editablePinObserver() const { return pinObserver; }

    // The pin move preview's timer (for tests that tick it).
    QTimer* registrationPinMovePreviewTimer() const { return movePreviewTimer; }
    int capturedPlacementCount() const;

signals:
    void sigViewUpdateRequested();
    void sigValidityMayHaveChanged();
    void sigRegistrationPinPlacementModeChanged(bool active);
    void sigCenterAlignmentRequested();
    void sigCenterAlignmentStateChanged(bool active, PCBExecutionSide side, bool hasSource);

private:
    struct PrivateState;

    bool hasCenterAlignmentSession() const;
    PCBCenterAlignmentSession* centerSession() const;
    void onRegistrationPinsEnabledChanged(bool enabled);
    void onRegistrationPinDiameterChanged(double diameterMm);
    void onRegistrationPinOffsetChanged(double xOffsetMm, double yOffsetMm);
    void onTopReferenceVisibilityChanged(PCBAlignmentWidget* page);
    void removeStaleRegistrationPins();
    void refreshTopPlacementAlignment();
    // The scene of the facade the controller was made with; null without.
    Scene* boardScene();
    ProjectInfo& project() const { return projectRecord.info(); }
    SchemeInfoPCB& pcb() const;
    void markChanged() const { projectRecord.markChanged(); }

    std::unique_ptr<PrivateState> privateState;
    Interaction* interaction = nullptr;
    ProjectRecord projectRecord;
    // The PCB services' view of the facade.
    WorkspaceScenePort pcbScene{nullptr};
    PCBPinGizmo gizmo;
    QStackedWidget* pages = nullptr;
    QWidget* viewWidget = nullptr;
    QTimer* movePreviewTimer = nullptr;
    PCBEditablePinObserver* pinObserver = nullptr;
    QPointer<PCBAlignmentWidget> placementPage;
    bool bPlacementActive = false;
    QHash<QString, bool> savedPickability;
};
