#pragma once
// The tool-number table's delegate: draws the row under the pointer as
// hovered (the dialog keeps the hovered row, -1 for none), frames the
// number cell of plain rows in white, and keeps edits of the number column
// to whole numbers from 0 to 999.

#include <QStyledItemDelegate>

class BorderDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    BorderDelegate(QObject* parent, const int* hoveredRow);
    ~BorderDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool isHovered(int row) const { return hoveredRow && *hoveredRow == row; }

    const int* hoveredRow = nullptr;
};
