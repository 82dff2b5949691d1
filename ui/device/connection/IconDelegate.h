#pragma once
// Paints a Wi-Fi list row: the network icon at the left, the name elided
// between, and for the network the machine is joined to (Qt::UserRole + 2)
// a connected mark at the right edge.

#include <QStyledItemDelegate>

class IconDelegate : public QStyledItemDelegate
{
public:
    explicit IconDelegate(int spacing, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int spacing;
};
