#pragma once
// Marks the row under the mouse as hovered. The view's owner keeps the
// hovered-row integer up to date (-1 for none) and repaints the view.

#include <QStyledItemDelegate>

class HoverRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit HoverRowDelegate(QObject* parent = nullptr, const int* hoveredRow = nullptr);

    void setHoveredRow(const int* hoveredRow) { m_hoveredRow = hoveredRow; }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const int* m_hoveredRow = nullptr;
};
