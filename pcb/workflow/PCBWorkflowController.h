#pragma once
// The PCB wizard's controller: the pages of a board project and its
// alignment modes. Its own pages are not built yet; what the Design page
// hosts is here: the alignment pages by side, the three alignment modes the
// move dialog is lent for (registration pins, the top-side move, centre to
// centre) with the signals that start and end them, and the menu state.
// It owns the alignment controller, which drives the alignment pages bound
// to it, and hands it the page changes, transforms, project openings and
// generation; a mode started on an alignment page runs there.
// The page deletes it with the view's context current (it will own scene
// meshes). Main thread only.

#include "pcb/model/PCBEnums.h"

#include <QList>
#include <QObject>
#include <QString>

#include <map>

class Interaction;
class Mesh;
class PCBAlignmentController;
class QAction;
class QStackedWidget;
class QWidget;

class PCBWorkflowController : public QObject
{
    Q_OBJECT

public:
    PCBWorkflowController(Interaction* facade, QStackedWidget* schemePages, QWidget* host,
                          QObject* parent = nullptr);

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

    // Imports board files and layer archives into the project's PCB part and
    // shows what went wrong or was skipped in one warning; true when the
    // part changed. A file named like a source but with other content is
    // skipped: the wizard's question about it is not built yet.
    bool importFiles(const QList<QString>& files);

    // --- Project binding, scheme pages and the board side shown ---
    // The wizard's pages are not built yet: no page is one of its own (but
    // those marked as alignment pages), so none is terminal and every page
    // may advance. What the page tells it is kept.
    // A project that opens with PCB sources gets the hidden meshes its
    // operations select built again; nothing else is recovered yet, so the
    // project is never changed by it (false).
    bool recoverLegacySources();
    void restoreProjectPage(const QString& pageId);
    bool isTerminalPage(int page) const
    {
        Q_UNUSED(page);
        return false;
    }
    bool canAdvance(int page) const
    {
        Q_UNUSED(page);
        return true;
    }
    void handleAlignmentPageChanged(int page);
    void clearMappingSelectionUnless(QWidget* page) { Q_UNUSED(page); }
    QString pageId(int page) const
    {
        Q_UNUSED(page);
        return QString();
    }
    int previousPageIndex(int page) const { return page - 1; }
    // The page Next leads to: the following page of the scheme stack, -1
    // past the last.
    int nextPageIndex(int page) const;
    // Readies the shown page for Next (false: Next does nothing); no page
    // there is has anything to ready.
    bool prepareToAdvance(int page)
    {
        Q_UNUSED(page);
        return true;
    }
    // Takes away the marks a failed generation left on the wizard's pages.
    void clearGenerationErrors() { ++generationErrorClears; }
    int generationErrorClearCount() const { return generationErrorClears; }
    void bindPage(QWidget* page);
    void prepareForToolpathGeneration();
    void restoreCurrentPageView() {}
    void applyExecutionView(PCBExecutionSide side) { executionSide = side; }
    // Ends a running centre alignment without telling anyone, and every
    // mode of the alignment pages.
    void resetAlignment();
    QString lastRestoredPage() const { return restoredPage; }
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
    // Ends the move of the top objects and refreshes the alignment.
    void finishTopAlignmentMove();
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
    // True when the stack shows an alignment page of the alignment
    // controller (a mode then runs there).
    bool alignmentPageShown() const;

    Interaction* facade;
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
    QString restoredPage;
    QList<QWidget*> boundPages;
    PCBExecutionSide executionSide = PCBExecutionSide::Unassigned;
    int generationErrorClears = 0;
};
