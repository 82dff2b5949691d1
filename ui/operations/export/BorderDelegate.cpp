/*
 * Draws and edits the cells of a table whose hovered row is kept outside the delegate. The
 * constructor stores only a pointer to that row and every paint reads through it, so the integer
 * must outlive the delegate, and the table needs a repaint after it changes. Column 0 gets the
 * white frame and the number rules; edits of other columns go to the base class.
 */
#include "ui/operations/export/BorderDelegate.h"

#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QRegExpValidator>

#include <algorithm>

BorderDelegate::BorderDelegate(QObject* parent, const int* hovered)
    : QStyledItemDelegate(parent), hoveredRow(hovered)
{
}

BorderDelegate::~BorderDelegate() = default;

void BorderDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (isHovered(index.row()))
        option->state |= QStyle::State_MouseOver;
}

void BorderDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    // The hover bit set by initStyleOption goes into the base class's own copy of the option, so
    // hovering is asked for again here.
    if (index.column() != 0 || isHovered(index.row()) || (option.state & QStyle::State_Selected))
        return;
    painter->save();
    QPen pen(Qt::white);
    pen.setWidthF(3.0);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    painter->setPen(pen);
    const QRect r = option.rect;
    painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}

QWidget* BorderDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The pattern takes 0 or 1 to 999 without leading zeros, so 07 cannot be typed. The line edit
    // owns the validator.
    if (index.column() == 0)
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new QRegExpValidator(QRegExp("([1-9]\\d{0,2})|0"), line));
    return editor;
}

void BorderDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (index.column() != 0 || !line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    QString text = line->text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0");
    // Text that is no number reads as 0, and 1200 would be stored as 999.
    const int number = std::clamp(text.toInt(), 0, 999);
    model->setData(index, QString::number(number), Qt::EditRole);
}
