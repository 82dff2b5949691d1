#pragma once
// The Device page's confirmation dialog: a message, a confirm button and an
// optional second button. Confirm emits confirmed() and closes; the second
// button, Escape and the window's close button close it without. The
// message is plain text: it often carries the machine's own words.

#include <QDialog>

class QLabel;
class QPushButton;

class BlockingConfirmDialog : public QDialog
{
    Q_OBJECT

public:
    // No second button when `cancelText` is empty.
    BlockingConfirmDialog(const QString& title, const QString& message, const QString& confirmText,
                          const QString& cancelText, QWidget* parent = nullptr);
    ~BlockingConfirmDialog() override;

    void setMessage(const QString& text);
    QString message() const;
    // Closes the dialog from the program; finished() follows as for any close.
    void forceClose();
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void confirmed();

public slots:
    void onBtnOkClicked();
    void onBtnCancelClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_message = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
};
