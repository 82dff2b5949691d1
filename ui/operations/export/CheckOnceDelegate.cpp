/*
 * Remembers between mouse events whether the last press was a double click, and returns true for
 * the release that follows, so the base class never sees it.
 */
#include "ui/operations/export/CheckOnceDelegate.h"

#include <QEvent>

bool CheckOnceDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        endingDoubleClick = true;
        break;
    case QEvent::MouseButtonPress:
        // A plain press drops a mark whose release never arrived.
        endingDoubleClick = false;
        break;
    case QEvent::MouseButtonRelease:
        if (endingDoubleClick) {
            endingDoubleClick = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
