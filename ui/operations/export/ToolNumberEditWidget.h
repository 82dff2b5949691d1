#pragma once
// A tool-number cell: the number in a label, edited in place in a line edit
// (one or two digits) through its edit button or a double click. The edit
// button shows while editing, while the pointer is over the cell or while
// its table row is hovered; while editing it confirms. Setting a value
// emits nothing; only a finished edit emits valueChanged.
//
// An emptied entry keeps the number it had: it would otherwise confirm as
// 0 and be written into every tool of that cutter.

#include <QWidget>

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

class ToolNumberEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ToolNumberEditWidget(QWidget* parent = nullptr);

    void setValue(int value);
    // The line edit's number; 0 when it is empty.
    int value() const;
    bool isEditing() const { return editing; }
    void setRowContext(int row, QTableWidget* table);
    void setRowHovered(bool hovered);
    bool isRowHovered() const { return rowHovered; }

    void triggerEdit() { switchToEditMode(); }
    void switchToEditMode();
    void switchToDisplayMode();
    void updateEditBtnVisible();

public slots:
    void onEditClicked();
    void onEditingFinished();

signals:
    void valueChanged(int value);
    void mouseEntered();
    void mouseLeft();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureLineEdit();
    void ensureEditButton();
    void placeEditButton();
    // Whether a focus loss goes to the edit button, which finishes the
    // edit itself.
    bool focusGoesToButton() const;

    QLabel* label = nullptr;
    QLineEdit* lineEdit = nullptr;
    QToolButton* editBtn = nullptr;
    bool editing = false;
    bool leaving = false;
    bool mouseOver = false;
    bool rowHovered = false;
    int row = -1;
    QTableWidget* table = nullptr;
};
