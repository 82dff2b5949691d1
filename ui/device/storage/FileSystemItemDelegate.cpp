/*
 * Draws the rows of the file table, turns clicks on the buttons inside a row into signals, and
 * edits names in place. Painting and mouse handling share the same rectangle helpers, so a button
 * reacts exactly where it is drawn. The model supplies a FileItem for each index, and the number
 * of selected rows comes from outside through the selected count. Buttons appear and answer only
 * when that count is 1. While an editor is open, m_editingIndex tells paint() to leave out the
 * name beneath it.
 */
#include "ui/device/storage/FileSystemItemDelegate.h"

#include "ui/device/storage/FileItem.h"
#include "ui/device/storage/StorageListing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Keys of dynamic properties on the editor. The cell rectangle and the filled-in mark thus live
// and die with the editor widget.
const char* const kItemRect = "fs_item_rect";
const char* const kInitialized = "fs_editor_initialized";

// The model has to answer Qt::UserRole with a FileItem in every column drawn here. Otherwise
// value() returns a default item, which has an empty name and counts as a Directory.
FileItem itemOf(const QModelIndex& index)
{
    return index.data(Qt::UserRole).value<FileItem>();
}

// The range check matters because a remembered row may have been removed since, and -1 stands for
// no row.
void repaintRow(const QAbstractItemModel* model, int row)
{
    if (!model || row < 0 || row >= model->rowCount())
        return;
    // dataChanged is the way a delegate asks its views for a repaint.
    emit const_cast<QAbstractItemModel*>(model)->dataChanged(
        model->index(row, 0), model->index(row, model->columnCount() - 1));
}

void repaintCell(const QModelIndex& index)
{
    if (index.isValid() && index.model())
        emit const_cast<QAbstractItemModel*>(index.model())->dataChanged(index, index);
}

} // namespace

FileSystemItemDelegate::FileSystemItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_select(QStringLiteral(":/images/ControlImage/Control_confirm.svg")),
      m_download(QStringLiteral(":/images/ControlImage/FileStrorage_Download.svg")),
      m_rename(QStringLiteral(":/images/ControlImage/FileStrorage_Rename.svg")),
      m_delete(QStringLiteral(":/images/ControlImage/FileStrorage_Delete.svg")),
      m_preview(QStringLiteral(":/images/ControlImage/Control_Preview.svg")),
      m_checked(QStringLiteral(":/images/chkChecked.svg")),
      m_unchecked(QStringLiteral(":/images/chkUnChecked.svg")),
      m_uncheckedHover(QStringLiteral(":/images/chkUnCheckedHover.svg")),
      m_disabled(QStringLiteral(":/images/chkDisabled.svg")),
      m_folder(QStringLiteral(":/images/ControlImage/folderIcon.svg")),
      m_file(QStringLiteral(":/images/ControlImage/fileIcon.svg")),
      m_video(QStringLiteral(":/images/ControlImage/videoIcon.svg")),
      m_image(QStringLiteral(":/images/ControlImage/imageIcon.svg"))
{
    registerFileItemTypes();
}

// Moving from row 2 to row 5 repaints both, one to lose the highlight and one to gain it. The new
// row is stored before the repaints. An invalid index resets the row but has no model to repaint
// through, so the caller must update the view.
void FileSystemItemDelegate::setHoveredRow(const QModelIndex& index)
{
    const bool valid = index.isValid() && index.row() >= 0 && index.column() >= 0;
    const int row = valid ? index.row() : -1;
    if (row == m_hoveredRow)
        return;
    const int old = m_hoveredRow;
    m_hoveredRow = row;
    if (const QAbstractItemModel* model = index.model()) {
        repaintRow(model, old);
        repaintRow(model, row);
    }
}

// Repaints the cell that lost the hover and the one that gained it. As with the row, an invalid
// index is stored without a repaint.
void FileSystemItemDelegate::setHoveredCheckBox(const QModelIndex& index)
{
    const QModelIndex old = m_hoveredCheckBox;
    m_hoveredCheckBox = index;
    if (old.row() == index.row() && old.column() == index.column())
        return;
    if (!index.model())
        return;
    if (old.isValid())
        emit const_cast<QAbstractItemModel*>(index.model())->dataChanged(old, old);
    if (index.isValid())
        emit const_cast<QAbstractItemModel*>(index.model())->dataChanged(index, index);
}

// `point` and option.rect must be in the same coordinates, those of the viewport.
bool FileSystemItemDelegate::isPointInCheckBox(const QPoint& point, const QModelIndex& index,
                                               const QStyleOptionViewItem& option) const
{
    return index.column() == 0 && getCheckBoxRect(option.rect).contains(point);
}

// QRect::bottom() is top plus height minus 1, hence 19 for a 20 px box. In a row 50 px high this
// gives (49 - 19) / 2 = 15, with 15 px above and below. The other rectangles are centred in the
// same way.
QRect FileSystemItemDelegate::getCheckBoxRect(const QRect& r) const
{
    return {r.left() + 4, r.top() + (r.bottom() - r.top() - 19) / 2, 20, 20};
}

QRect FileSystemItemDelegate::getIconRect(const QRect& r) const
{
    return {r.left() + 32, r.top() + (r.bottom() - r.top() - 31) / 2, 32, 32};
}

// The name starts 8 px after the icon, which covers 32 to 63. With buttons it ends at the left
// edge of the first slot. In a cell from 0 to 399 the right end is 198 with buttons and 391
// without.
QRect FileSystemItemDelegate::getNameRect(const QRect& r, bool withButtons) const
{
    const int right = withButtons ? r.right() - 201 : r.right() - 8;
    return QRect(QPoint(r.left() + 72, r.top()), QPoint(right, r.bottom()));
}

namespace {
// `fromRight` is the distance from the cell's right edge to the slot's left edge. The values 201,
// 152, 103 and 54 are 49 apart, which leaves 25 px between slots 24 px wide.
QRect slot(const QRect& r, int fromRight)
{
    return {r.right() - fromRight, r.top() + (r.bottom() - r.top() - 23) / 2, 24, 24};
}
} // namespace

QRect FileSystemItemDelegate::getSelectButtonRect(const QRect& r) const
{
    return slot(r, 201);
}

// Shares the slot of the select button, as a file offers either one or the other.
QRect FileSystemItemDelegate::getPreviewButtonRect(const QRect& r) const
{
    return slot(r, 201);
}

QRect FileSystemItemDelegate::getDownloadButtonRect(const QRect& r) const
{
    return slot(r, 152);
}

QRect FileSystemItemDelegate::getRenameButtonRect(const QRect& r) const
{
    return slot(r, 103);
}

QRect FileSystemItemDelegate::getDeleteButtonRect(const QRect& r) const
{
    return slot(r, 54);
}

// The editor grows with its text plus 50 px of room, up to a cap that keeps it left of the first
// button slot. In a cell from 0 to 399 the cap is 116: text of 50 px gives a width of 100, text of
// 90 px gives 116. In a very narrow cell qMax() holds the cap at 0, so the upper bound never falls
// below the lower one.
QRect FileSystemItemDelegate::getEditorRect(const QRect& r, const QString& text,
                                            const QWidget* editor) const
{
    const QFont font = editor ? editor->font() : QApplication::font();
    const int cap = qMax(0, r.right() - r.left() - 283);
    const int w = qBound(0, QFontMetrics(font).horizontalAdvance(text) + 50, cap);
    return {r.left() + 72, r.top() + (r.bottom() - r.top() - 29) / 2, w, 30};
}

// Asks for the pixmap in device pixels to keep it sharp: a 20 px target at ratio 2 requests 40 px,
// then marks the pixmap with that ratio. Only the width is used, so targets have to be square.
void FileSystemItemDelegate::drawIcon(QPainter* painter, const QIcon& icon, const QRect& target)
{
    if (icon.isNull())
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int side = int(std::lround(target.width() * ratio));
    QPixmap pixmap = icon.pixmap(QSize(side, side));
    pixmap.setDevicePixelRatio(ratio);
    painter->drawPixmap(target, pixmap);
}

void FileSystemItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The painter is shared with the cells drawn next; restore() at the end undoes the pen and
    // hint changes.
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                            QPainter::TextAntialiasing);
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const FileItem item = itemOf(index);
    const QRect r = opt.rect;

    // Selection wins over hover, and both replace the style's own panel. The flag comes from the
    // item and not from opt.state, so the model's check flags must match the table's selection.
    if (item.selected)
        painter->fillRect(r, QColor(0xF6, 0xF6, 0xF6));
    else if (m_hoveredRow == index.row())
        painter->fillRect(r, QColor(0xF9, 0xF9, 0xF9));
    else {
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
    }

    const QPalette::ColorGroup group =
        opt.state & QStyle::State_Enabled
            ? (opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive)
            : QPalette::Disabled;
    painter->setPen(opt.palette.color(group, QPalette::Text));

    if (index.column() == 1) {
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                          item.modified.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    } else if (index.column() >= 2) {
        painter->drawText(r, Qt::AlignCenter, item.sizeText);
    } else {
        // With two or more rows selected no row shows buttons, and the names get the full width
        // back.
        const bool withButtons = item.selected && m_selectedCount == 1;
        const QRect nameRect = getNameRect(r, withButtons);
        // Rows neither selected nor hovered show no box. For the others a disabled view comes
        // first, then checked, then the pointer over the box.
        if (item.selected || m_hoveredRow == index.row()) {
            const QIcon* box = &m_unchecked;
            if (opt.widget && !opt.widget->isEnabled())
                box = &m_disabled;
            else if (item.selected)
                box = &m_checked;
            else if (m_hoveredCheckBox.isValid() && m_hoveredCheckBox.row() == index.row() &&
                     m_hoveredCheckBox.column() == 0)
                box = &m_uncheckedHover;
            drawIcon(painter, *box, getCheckBoxRect(r));
        }
        const QIcon* kind = &m_file;
        if (item.type == Directory)
            kind = &m_folder;
        else if (item.type == Video)
            kind = &m_video;
        else if (item.type == Image)
            kind = &m_image;
        drawIcon(painter, *kind, getIconRect(r));
        // The editor is narrower than the cell, so a painted name could show beside it.
        if (m_editingIndex != QPersistentModelIndex(index)) {
            const QString shown = painter->fontMetrics().elidedText(
                storage_listing::displayName(item.name), Qt::ElideRight,
                nameRect.right() - nameRect.left() - 7);
            painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
        }
        if (withButtons) {
            const auto draw = [&](const QIcon& icon, const QRect& button) {
                // Centres the 20 px icon in its 24 px slot.
                drawIcon(painter, icon, QRect(button.left() + 2, button.top() + 2, 20, 20));
            };
            // A folder leaves the first two slots empty; buttonAt() skips the same two for
            // folders.
            if (item.type != Directory) {
                const bool preview = item.type == Video || item.type == Image;
                draw(preview ? m_preview : m_select, getSelectButtonRect(r));
                draw(m_download, getDownloadButtonRect(r));
            }
            draw(m_rename, getRenameButtonRect(r));
            draw(m_delete, getDeleteButtonRect(r));
        }
    }
    painter->restore();
}

// The height is fixed at 50 px whatever the font; only the width comes from the base class.
QSize FileSystemItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), 50};
}

// Gives the buttons their numbers from left to right: 0 select or preview, 1 download, 2 rename, 3
// delete. Any other number yields an empty rectangle, which contains no point.
QRect FileSystemItemDelegate::buttonRect(int button, const QRect& cell) const
{
    switch (button) {
    case 0:
        return getSelectButtonRect(cell);
    case 1:
        return getDownloadButtonRect(cell);
    case 2:
        return getRenameButtonRect(cell);
    case 3:
        return getDeleteButtonRect(cell);
    default:
        return {};
    }
}

// Returns the button number, or -1 for none. In a cell from 0 to 399 across and 0 to 49 down, the
// point (360, 25) lies in slot 3, which covers 345 to 368. A folder starts at 2, so its empty
// slots do not react.
int FileSystemItemDelegate::buttonAt(const QPoint& pos, const QRect& cell, bool folder) const
{
    for (int button = folder ? 2 : 0; button < 4; ++button)
        if (buttonRect(button, cell).contains(pos))
            return button;
    return -1;
}

// A click needs a press and a release on the same button of the same cell. The press only records
// where it happened, and the release sends the signal. Events of other columns and other types go
// to the base class.
bool FileSystemItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                         const QStyleOptionViewItem& option,
                                         const QModelIndex& index)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (index.column() != 0 || (!press && !release))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // The cast is valid because just the two mouse button events get this far.
    const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();

    if (press) {
        const FileItem item = itemOf(index);
        const int button = buttonAt(pos, option.rect, item.type == Directory);
        // Kept as a persistent index, so it follows its row if the model changes between press and
        // release.
        m_pressedIndex = index;
        m_pressed = button >= 0;
        m_pressedButton = button;
        if (!m_pressed)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // Records the state before the click can select the row. Otherwise the first click on an
        // unselected row could fire a button that was not visible when pressed.
        m_pressedOnSelected = item.selected;
        return item.selected;
    }

    if (!(m_pressedIndex.isValid() && m_pressedIndex == QPersistentModelIndex(index) && m_pressed))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (m_pressedOnSelected && m_selectedCount == 1) {
        const FileItem item = itemOf(index);
        const bool folder = item.type == Directory;
        // Compared with the button that was pressed; releasing on another one or outside sends
        // nothing.
        const bool onButton = buttonRect(m_pressedButton, option.rect).contains(pos);
        bool emitted = false;
        if (onButton) {
            if (m_pressedButton == 0 && !folder) {
                if (item.type == Video || item.type == Image)
                    emit previewButtonClicked(index);
                else
                    emit selectButtonClicked(index);
                emitted = true;
            } else if (m_pressedButton == 1 && !folder) {
                emit downloadButtonClicked(index);
                emitted = true;
            } else if (m_pressedButton == 2) {
                emit renameButtonClicked(index);
                emitted = true;
            } else if (m_pressedButton == 3) {
                emit deleteButtonClicked(index);
                emitted = true;
            }
        }
        if (emitted) {
            m_pressedIndex = QPersistentModelIndex();
            m_pressed = false;
            return true;
        }
    }
    // Without a signal the press is forgotten as well, so a later release cannot complete it.
    m_pressedIndex = QPersistentModelIndex();
    m_pressed = false;
    m_pressedOnSelected = false;
    m_pressedButton = -1;
    return false;
}

QWidget* FileSystemItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    if (index.column() != 0)
        return QStyledItemDelegate::createEditor(parent, option, index);
    // Set before the repaint below, so that paint() already leaves out the name.
    m_editingIndex = index;
    auto* editor = new QLineEdit(parent);
    editor->setFixedHeight(30);
    // The limit holds for typed and pasted text as well as text set from code.
    editor->setMaxLength(48);
    editor->setProperty(kItemRect, option.rect);
    // Resizes the editor while the user types. The editor is also the connection's context, so the
    // connection ends with it. The rectangle is read anew each time because updateEditorGeometry()
    // may have replaced it, and an empty one is ignored.
    connect(editor, &QLineEdit::textChanged, editor, [this, editor](const QString& text) {
        const QRect cell = editor->property(kItemRect).toRect();
        if (cell.left() <= cell.right() && cell.top() <= cell.bottom())
            editor->setGeometry(getEditorRect(cell, text, editor));
    });
    repaintCell(index);
    return editor;
}

void FileSystemItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Cleared only if it still belongs to this cell, so that an editor opened elsewhere keeps its
    // mark. This comes before the repaint, which then draws the name again.
    if (m_editingIndex == QPersistentModelIndex(index))
        m_editingIndex = QPersistentModelIndex();
    QStyledItemDelegate::destroyEditor(editor, index);
    repaintCell(index);
}

void FileSystemItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (index.column() != 0 || !line) {
        if (index.column() != 0)
            QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // The view calls this again when dataChanged reports the edited cell, and repaintCell() and
    // the check box hover send just that. Without the mark such a repaint would overwrite what the
    // user has typed.
    if (line->property(kInitialized).toBool())
        return;
    line->setProperty(kInitialized, true);
    // Uses the name as listed, whereas paint() shows it through displayName().
    line->setText(itemOf(index).name);
    line->selectAll();
}

void FileSystemItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                          const QModelIndex& index) const
{
    if (index.column() != 0) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Outer spaces are removed before the model sees the name. Empty or unchanged text is passed
    // on too, so the model decides what to accept.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        model->setData(index, line->text().trimmed(), Qt::EditRole);
}

void FileSystemItemDelegate::updateEditorGeometry(QWidget* editor,
                                                  const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) const
{
    if (index.column() != 0) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    // Stored before the geometry is set, because the text handler works from it. After a scroll or
    // a column resize an old rectangle would move the editor back to its former place at the next
    // keystroke.
    editor->setProperty(kItemRect, option.rect);
    const auto* line = qobject_cast<QLineEdit*>(editor);
    const QString text = line ? line->text() : itemOf(index).name;
    editor->setGeometry(getEditorRect(option.rect, text, editor));
}
