#pragma once
// A progress dialog the user can neither cancel nor close: no cancel
// button, no close button in its title bar, Escape ignored and a close
// from the window system refused. Only the program closes it (close(),
// hide(), reset()), once the work it stands for has ended.

#include <QProgressDialog>

class UnclosableProgressDialog : public QProgressDialog
{
    Q_OBJECT
public:
    explicit UnclosableProgressDialog(QWidget* parent = nullptr);
    UnclosableProgressDialog(const QString& labelText, const QString& cancelButtonText, int minimum,
                             int maximum, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void makeUnclosable();
};
