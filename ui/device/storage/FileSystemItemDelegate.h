#pragma once
// Paints the file table's cells and handles the mouse on the Name cell: a
// check box on selected and hovered rows, the kind icon, the name, and, on
// the one selected row while exactly one row is selected, up to four action
// buttons (select or preview, download, rename, delete). A click acts only
// when press and release fall on the same button of a row that was selected
// before the press. Also the in-place rename editor of the Name cell, which
// is filled once so that model updates never overwrite what is typed.
// Main thread only.

#include <QIcon>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class FileSystemItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FileSystemItemDelegate(QObject* parent = nullptr);

    void setSelectedCount(int count) { m_selectedCount = count; }
    int selectedCount() const { return m_selectedCount; }
    void setHoveredRow(const QModelIndex& index);
    void setHoveredCheckBox(const QModelIndex& index);
    int hoveredRow() const { return m_hoveredRow; }
    QModelIndex hoveredCheckBox() const { return m_hoveredCheckBox; }
    bool isPointInCheckBox(const QPoint& point, const QModelIndex& index,
                           const QStyleOptionViewItem& option) const;

    QRect getCheckBoxRect(const QRect& r) const;
    QRect getIconRect(const QRect& r) const;
    QRect getNameRect(const QRect& r, bool withButtons) const;
    QRect getSelectButtonRect(const QRect& r) const;
    QRect getPreviewButtonRect(const QRect& r) const;
    QRect getDownloadButtonRect(const QRect& r) const;
    QRect getRenameButtonRect(const QRect& r) const;
    QRect getDeleteButtonRect(const QRect& r) const;
    QRect getEditorRect(const QRect& r, const QString& text, const QWidget* editor) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    void selectButtonClicked(const QModelIndex& index);
    void downloadButtonClicked(const QModelIndex& index);
    void renameButtonClicked(const QModelIndex& index);
    void deleteButtonClicked(const QModelIndex& index);
    void previewButtonClicked(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // -1 none, 0 select or preview, 1 download, 2 rename, 3 delete.
    int buttonAt(const QPoint& pos, const QRect& cell, bool folder) const;
    QRect buttonRect(int button, const QRect& cell) const;
    static void drawIcon(QPainter* painter, const QIcon& icon, const QRect& target);

    int m_selectedCount = 0;
    QPersistentModelIndex m_pressedIndex;
    bool m_pressed = false;
    bool m_pressedOnSelected = false;
    int m_pressedButton = -1;
    int m_hoveredRow = -1;
    QModelIndex m_hoveredCheckBox;
    // Set by the const editor hooks of the base class.
    mutable QPersistentModelIndex m_editingIndex;

    QIcon m_select, m_download, m_rename, m_delete, m_preview;
    QIcon m_checked, m_unchecked, m_uncheckedHover, m_disabled;
    QIcon m_folder, m_file, m_video, m_image;
};
