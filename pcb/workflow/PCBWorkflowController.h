#pragma once
// The PCB wizard's controller: the pages of a board project and its
// alignment modes. Its pages are not built yet; the Design page asks it
// whether centre alignment runs and deletes it with the view's context
// current (it will own scene meshes).

#include <QList>
#include <QObject>
#include <QString>

class Interaction;
class QAction;
class QStackedWidget;
class QWidget;

// The board side an execution view shows.
enum class PCBExecutionSide : int { Unassigned = 0, Top = 1, Bottom = 2 };

class PCBWorkflowController : public QObject
{
    Q_OBJECT

public:
    PCBWorkflowController(Interaction* facade, QStackedWidget* schemePages, QWidget* host,
                          QObject* parent = nullptr)
        : QObject(parent), facade(facade), schemePages(schemePages), host(host)
    {
    }

    bool isCenterAlignmentActive() const { return centerAlignment; }
    void cancelCenterAlignment() { centerAlignment = false; }
    // Starts centre alignment (the move dialog's centre button).
    void beginCenterAlignment() { centerAlignment = true; }

    // --- Project binding, scheme pages and the board side shown ---
    // The wizard's pages are not built yet: no page is one of its own, so
    // none is an alignment or terminal page, every page may advance, and
    // nothing is imported or recovered. What the page tells it is kept.
    // Enables the left menu's edit buttons for the wizard page shown; a
    // negative page also ends a running centre alignment.
    void updateMenuState(QWidget* menu, QAction* moveAction, int page)
    {
        Q_UNUSED(menu);
        Q_UNUSED(moveAction);
        menuPage = page;
        if (page < 0)
            centerAlignment = false;
    }
    bool recoverLegacySources() { return false; }
    void restoreProjectPage(const QString& pageId) { restoredPage = pageId; }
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
    bool isAlignmentPage(QWidget* page) const
    {
        Q_UNUSED(page);
        return false;
    }
    void handleAlignmentPageChanged(int page) { Q_UNUSED(page); }
    void clearMappingSelectionUnless(QWidget* page) { Q_UNUSED(page); }
    QString pageId(int page) const
    {
        Q_UNUSED(page);
        return QString();
    }
    int previousPageIndex(int page) const { return page - 1; }
    void bindPage(QWidget* page) { boundPages.append(page); }
    bool importFiles(const QList<QString>& files)
    {
        Q_UNUSED(files);
        return false;
    }
    void prepareForToolpathGeneration() {}
    void restoreCurrentPageView() {}
    void applyExecutionView(PCBExecutionSide side) { executionSide = side; }
    void resetAlignment() { centerAlignment = false; }

    int lastMenuPage() const { return menuPage; }
    QString lastRestoredPage() const { return restoredPage; }
    QList<QWidget*> pagesBound() const { return boundPages; }
    PCBExecutionSide shownSide() const { return executionSide; }

private:
    Interaction* facade;
    QStackedWidget* schemePages;
    QWidget* host;
    bool centerAlignment = false;
    int menuPage = -1;
    QString restoredPage;
    QList<QWidget*> boundPages;
    PCBExecutionSide executionSide = PCBExecutionSide::Unassigned;
};
