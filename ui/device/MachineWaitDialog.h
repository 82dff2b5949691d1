#pragma once
// A small window-modal dialog that stands while the panel waits on the
// machine: one centred, word-wrapped line and no way out for the user (no
// close button, close requests and Escape ignored). Only the program ends
// it, with the outcome as its result.

#include <QDialog>

class QLabel;

class MachineWaitDialog : public QDialog
{
    Q_OBJECT

public:
    MachineWaitDialog(const QString& title, const QString& text, QWidget* parent);

    void setText(const QString& text);
    QString text() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {}

private:
    QLabel* m_label = nullptr;
};
