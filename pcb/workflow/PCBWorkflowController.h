#pragma once
// The PCB wizard's controller: the flow of a board project's pages (which
// page follows which, whether the user may go on and what must be done
// first) and its alignment modes. What the Design page hosts is here too:
// the alignment pages by side, the three alignment modes the
// move dialog is lent for (registration pins, the top-side move, centre to
// centre) with the signals that start and end them, and the menu state.
// It owns the alignment controller, which drives the alignment pages bound
// to it, and hands it the page changes, transforms, project openings and
// generation; a mode started on an alignment page runs there.
// The page deletes it with the view's context current (it will own scene
// meshes). It reads the open project once, when it is made, and hands that
// record to its alignment controller and to the board's services it calls.
// Main thread only.

#include "pcb/model/PCBEnums.h"
#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "project/ProjectRecord.h"
#include "workspace/WorkspaceScenePort.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>

class Interaction;
class Scene;
class Mesh;
class PCBAlignmentController;
class PCBAlignmentWidget;
class PCBLayerMappingPanel;
class PCBStrategyWidget;
class QAbstractButton;
class QAction;
class QStackedWidget;
class QWidget;

class PCBWorkflowController : public QObject
{
    Q_OBJECT

public:
    // The wizard works in the scene of `facade` (may be null) and hands
    // `pinGizmo` to its alignment controller.
    PCBWorkflowController(Interaction* facade, PCBPinGizmo pinGizmo, QStackedWidget* schemePages,
                          QWidget* host, QObject* parent = nullptr);

    // --- Alignment pages
    // Marks `page` as the alignment page of a side (Unassigned: no longer one).
    void setAlignmentPage(QWidget* page, PCBExecutionSide side);
    bool isAlignmentPage(QWidget* page) const;
    PCBExecutionSide alignmentPageSide(QWidget* page) const;
    // The project's board part was stored by a newer program and is kept
    // unchanged: no alignment edits.
    bool isReadOnly() const { return readOnly; }
    void setReadOnly(bool on) { readOnly = on; }
    // Enables the left menu's edit entries for the wizard page shown; a
    // negative index (another right-panel page) also cancels a running
    // centre alignment.
    void updateMenuState(QWidget* menu, QAction* moveAction, int pageIndex);
    int lastMenuPage() const { return menuPageIndex; }

    // Imports board files and layer archives into the project's PCB part,
    // asking whether to keep both of two files of one name, and shows what
    // went wrong or was skipped in one warning; true when the part changed.
    bool importFiles(const QList<QString>& files);

    // --- Project binding and the board side shown
    // An opened project: a deleted outline layer forgotten and the sources
    // of a project saved before its layers were sources recovered (true when
    // either changed it); with PCB sources the hidden meshes its operations
    // select are built again.
    bool recoverLegacySources();
    // A page became current: its selection filter, previews and visibility
    // set up afresh; entering the Top alignment page starts the Top move
    // when the Top layers lie outside the stock.
    void handleAlignmentPageChanged(int page);
    // The mapping page's selection cleared unless it is `page`.
    void clearMappingSelectionUnless(QWidget* page);

    // --- The wizard's flow
    // The pages are the scheme stack's, recognised by kind (PCBWizardPages.h);
    // the flow is recomputed from the project's board part at every call, so
    // any index is accepted and one outside the stack answers "setup", -1,
    // false or nothing.
    QString pageId(int index) const;
    // The first page with that id; -1 for an empty id or no such page.
    int pageIndex(const QString& id) const;
    int nextPageIndex(int index) const;
    int previousPageIndex(int index) const;
    // The last page of the flow: its main button generates toolpaths.
    bool isTerminalPage(int index) const;
    // Whether the main button (Next or Generate) is enabled; on the last
    // page `why`, when given, gets what keeps Generate disabled.
    bool canAdvance(int index, QString* why = nullptr) const;
    // Enables the main button and says on it why it is not, for a board
    // project (`pcb`) or any other (null: always enabled).
    static void applyMainButtonState(QAbstractButton& button, const PCBWorkflowController* pcb,
                                     int index);
    // The work the main button does before the page is left; false keeps the
    // user on the page (a warning said why).
    bool prepareToAdvance(int index);
    // The side has machining work other than drilling (for Top, laid-out
    // registration pins count).
    bool hasProcessSource(PCBExecutionSide side) const;
    bool hasDrillProcessSource() const;
    // The side whose view a page uses: an alignment or strategy page's side.
    PCBExecutionSide executionViewSideAt(int index) const;
    // Takes away the marks a failed generation left on the strategy pages.
    void clearGenerationErrors();
    // Shows the strategy page of a failed operation and marks its card.
    void focusGenerationError(PCBExecutionSide side, PCBLayerType layer);
    // The page a reopened project shows: the saved one while it exists, else
    // the mapping page when there are sources, else the setup page. Written
    // into the project; the stack's current page is left to the caller.
    void restoreProjectPage(const QString& savedId);
    void refreshStrategyPages();
    // The first mapping page refilled from the project's sources.
    void refreshMappingPanel();
    PCBLayerMappingPanel* mappingPanel() const;
    PCBAlignmentWidget* alignmentWidgetAt(int index) const;
    // The strategy page at an index, else null.
    PCBStrategyWidget* strategyWidgetAt(int index) const;
    PCBStrategyWidget* drillStrategyWidget() const;
    void notifyPCBDataChanged(bool mappingValidity, bool viewUpdate);

    void bindPage(QWidget* page);
    void prepareForToolpathGeneration();
    // The current page's view again (after a failed generation).
    void restoreCurrentPageView();
    // The outline pick filter of a side, the page's visibility when asked,
    // and the outline preview when the page's current layer shows it.
    void refreshOutlineInteraction(PCBStrategyWidget* page, PCBExecutionSide side,
                                   bool applyVisibility);
    // The camera from above (Top) or below (Bottom); the pin preview only on
    // Top.
    void applyExecutionView(PCBExecutionSide side);
    // Ends a running centre alignment without telling anyone, and every
    // mode of the alignment pages.
    void resetAlignment();
    QList<QWidget*> pagesBound() const { return boundPages; }
    PCBExecutionSide shownSide() const { return executionSide; }
    PCBAlignmentController* alignmentController() const { return alignment; }

    // --- Centre-to-centre alignment
    bool isCenterAlignmentActive() const;
    // Starts centre alignment and asks the page for the move dialog.
    void beginCenterAlignment();
    // Ends it; nothing when none runs.
    void cancelCenterAlignment();
    void setCenterAlignmentPickSide(PCBExecutionSide side);
    PCBExecutionSide centerAlignmentPickSide() const { return pickSide; }
    // Takes a pick while centre alignment runs (true); otherwise false.
    bool handleCenterAlignmentPick(Mesh* mesh);

    // --- Registration pins
    bool isRegistrationPinPlacementActive() const;
    void beginRegistrationPinPlacement();
    // Ends a placement, the pins back where they were; nothing when none
    // runs.
    void cancelRegistrationPinPlacement();
    // Stores the placed pins and ends the placement.
    void commitRegistrationPinPlacement();
    void activateRegistrationPinMoveSelection();
    bool pinsSelectedForMove() const { return pinSelection; }
    int committedPinPlacements() const { return pinCommits; }

    // --- Top-side move and the selection of a side's graphics
    bool isTopAlignmentMoveActive() const { return topMove; }
    void beginTopAlignmentMove();
    // Ends the move of the top objects (the Design page's and the Top
    // alignment pages') and refreshes the alignment.
    void finishTopAlignmentMove();
    // Closes the move dialog kept hidden on an alignment page; pins placed
    // while it was held are committed.
    void finishHiddenMovePanel();
    // Application-wide; only looks, and passes every event on except the
    // Show of a move dialog it keeps hidden.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void selectAlignmentGraphics(PCBExecutionSide side);
    PCBExecutionSide selectedAlignmentSide() const { return selectedSide; }
    void refreshAlignmentAfterTransform();
    int alignmentRefreshCount() const { return alignmentRefreshes; }

signals:
    void sigViewUpdateRequested();
    void sigDerivedLayersChanged();
    void sigPCBDataChanged();
    void sigMappingValidityChanged();
    void sigCenterAlignmentRequested();
    void sigCenterAlignmentStateChanged(bool active, PCBExecutionSide side, bool hasSource);
    void sigTopAlignmentMoveRequested();
    void sigTopAlignmentMoveModeChanged(bool active);
    void sigRegistrationPinPlacementModeChanged(bool active);

private:
    // The scene of the facade the controller was made with; null without.
    Scene* boardScene() const;
    // True when the stack shows an alignment page of the alignment
    // controller (a mode then runs there).
    bool alignmentPageShown() const;
    // The event filter, the stack's page changes and the alignment
    // controller's mode changes ending the hidden move dialog.
    void connectMovePanelHandOffs();
    void bindAlignmentPage(PCBAlignmentWidget* page);
    // The current page hides the move dialog: the Bottom alignment page, or
    // the Top one while pins are placed.
    bool keepsMoveDialogHidden() const;
    QWidget* pageAt(int index) const;
    // The mapping page's signals into the project's sources.
    void bindMappingPanel(PCBLayerMappingPanel* panel);
    void bindStrategyPage(PCBStrategyWidget* page);
    // A file's new side and type; false when nothing was written.
    bool applyMapping(const QString& sourceId, PCBSourceSide side, PCBLayerType type);
    void deleteSourceAsked(PCBLayerMappingPanel* panel, const QString& sourceId);
    // The next page named by id, -1 when it is not in the stack.
    int indexOrNone(const char* id) const;

    Interaction* facade;
    // The open project, and the PCB services' view of the facade, handed to
    // each service called.
    ProjectRecord projectRecord;
    WorkspaceScenePort pcbScene;
    PCBAlignmentController* alignment = nullptr;
    QStackedWidget* schemePages;
    QWidget* host;
    std::map<const QWidget*, PCBExecutionSide> alignmentPages;
    bool readOnly = false;
    int menuPageIndex = -1;
    bool centerAlignment = false;
    PCBExecutionSide pickSide = PCBExecutionSide::Unassigned;
    Mesh* centerSource = nullptr;
    bool pinPlacement = false;
    bool pinSelection = false;
    int pinCommits = 0;
    bool topMove = false;
    PCBExecutionSide selectedSide = PCBExecutionSide::Unassigned;
    int alignmentRefreshes = 0;
    QList<QWidget*> boundPages;
    PCBExecutionSide executionSide = PCBExecutionSide::Unassigned;
    qint64 lastDerivedLayerRevision = 0;
    QPointer<QWidget> hiddenMovePanel;
    bool hiddenMovePanelForPins = false;
    // Set while the Top alignment page is current, so that its automatic
    // move runs once per entry.
    bool topAlignmentEntryPending = false;
};
