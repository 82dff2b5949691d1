#pragma once
// The Design page's application-wide event filter while the page is
// current: a click outside the view and status bar closes the floating
// dialogs, Escape closes them all, and a click on an input of the right
// panel or a main-file shortcut ends a running object-choosing session.
// The page owns one and hands it every event it filters.

#include "ui/design/ObjectDialogRefs.h"

#include <functional>
#include <utility>

class DesignTransforms;
class MainWidget;
class MenuListWidget;
class PCBWorkflowController;
class QEvent;
class QKeyEvent;
class QPoint;
class QWidget;
struct ChoosingState;
struct CutterPathDesignAreaForm;

class DesignEventFilter
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        // The page's form (null once the page is going).
        CutterPathDesignAreaForm* const& form;
        MainWidget* const& view;
        MenuListWidget* const& menu;
        PCBWorkflowController* const& pcb;
        ObjectDialogRefs dialogs;
        const ChoosingState& choosing;
        DesignTransforms& transforms;
        std::function<bool()> schemePageAllowsObjectList;
        // Ends a running choosing session from outside.
        std::function<void()> forceFinishChooseSession;
    };

    explicit DesignEventFilter(Inputs inputs) : m_in(std::move(inputs)) {}

    // True when the event is consumed (a click the choosing session keeps
    // from the left menu).
    bool filter(QEvent* event);

    void closeAllSubDialogs(bool keepObjectDlg);
    // Closes the dialogs and leaves the transform modes.
    void hideAllWidgets(bool keepObjectDlg);
    static bool isMainFileShortcut(const QKeyEvent* event);

private:
    bool isObjectListPickClick(const QWidget* widget) const;
    static bool isClickOnChooseObjWidget(const QWidget* widget);
    // Whether a running session takes the click; `consumed` when it keeps
    // it from its target.
    void chooseGuard(QWidget* target, bool& consumed);
    void filterMousePress(const QPoint& globalPos);
    static bool inPage(const QWidget* widget, const QWidget* ancestor);

    Inputs m_in;
};
