// The page's application-wide event filter and the closing of its floating
// dialogs, done by its DesignEventFilter.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignEventFilter.h"

bool CutterPathDesignArea::eventFilter(QObject* object, QEvent* event)
{
    if (isVisible() && ui && m_pEventFilter->filter(event))
        return true;
    return QWidget::eventFilter(object, event);
}

void CutterPathDesignArea::__closeAllSubDialogs(bool keepObjectDlg)
{
    m_pEventFilter->closeAllSubDialogs(keepObjectDlg);
}

bool CutterPathDesignArea::__isMainFileShortcut(const QKeyEvent* event) const
{
    return DesignEventFilter::isMainFileShortcut(event);
}
