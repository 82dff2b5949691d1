#pragma once
// The program's combo box. Beyond the toolkit's box it has a frameless list
// popup placed flush under the box and exactly as wide, with a height from
// its number of rows; delayed tool tips (500 ms, 20 px above the cursor)
// that show the full text of the current entry, a popup row or the edited
// text only when that text is too wide to read in place, the toolkit's own
// tool tips being suppressed; a wheel that changes the entry only while the
// box has keyboard focus; and, when editable, a click into the text field
// that toggles the popup.
//
// setEditable and setEnabled hide the base class's non-virtual functions:
// callers hold the box as a CusComboBox.

#include <QComboBox>
#include <QPoint>
#include <QString>

class QTimer;

class CusComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CusComboBox(QWidget* parent = nullptr);

    void setShowPopupOnClickInEditable(bool show);
    bool showPopupOnClickInEditable() const;
    void setEditable(bool editable);
    void setEnabled(bool enabled);

    void addItem(const QString& text, const QVariant& userData = QVariant());
    void addItem(const QIcon& icon, const QString& text, const QVariant& userData = QVariant());
    void addItems(const QStringList& texts);
    void insertItem(int index, const QString& text, const QVariant& userData = QVariant());
    void insertItem(int index, const QIcon& icon, const QString& text,
                    const QVariant& userData = QVariant());
    void insertItems(int index, const QStringList& texts);

    void showPopup() override;

    // The text and global position the tool-tip timer will show.
    QString pendingToolTipText() const { return m_pendingText; }
    QPoint pendingToolTipPos() const { return m_pendingPos; }

public slots:
    void updateToolTip();
    void updateAllItemsToolTip();
    void showDelayedToolTip();
    void hideToolTip();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void __hoverAt(QWidget* source, const QPoint& local, const QString& text, const QFont& font,
                   int limit);
    void __installEditFilter();
    void __cancelToolTip();

    bool m_showPopupOnClick = false;
    QTimer* m_toolTipTimer = nullptr;
    QString m_pendingText;
    QPoint m_pendingPos;
    bool m_popupToggle = false;
};
