#pragma once
// The export tree's delegate. An item view toggles a check box on every
// release inside it, so a double click on a box would toggle it twice: the
// release that ends a double click is taken here, and the first click alone
// toggles the box.

#include <QStyledItemDelegate>

class CheckOnceDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool endingDoubleClick = false;
};
