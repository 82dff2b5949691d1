#pragma once
// The dialog the control panel shows while a probing cycle runs: a busy bar
// with its message and a Stop button, then the end state (complete or
// failed) with a Confirm button. The panel keeps one and switches its state;
// it emits what the user pressed and decides nothing itself.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class Probe3DProgressDlg : public QDialog
{
    Q_OBJECT
public:
    Probe3DProgressDlg(QWidget* parent, const QString& text, const QString& title);
    ~Probe3DProgressDlg() override;

    void setTitle(const QString& title);
    void setText(const QString& text);
    // True shows Confirm and hides Stop; false the reverse.
    void setBtn(bool confirm);
    void setProgress();
    void setSuccess();
    void setFailed();

signals:
    void sigStopClicked();
    void sigConfirmClicked();

private:
    void __showEnd(const char* title, const char* text, const QString& icon, const QString& colour);
    QString __cornerRadius() const;

    QProgressBar* m_bar = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_confirm = nullptr;
};
