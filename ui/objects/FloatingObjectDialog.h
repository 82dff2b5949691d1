#pragma once
// A floating dialog of the Design page: a frameless panel with rounded
// corners. Closing it tells the left menu, by the dialog's name, to uncheck
// the button that opened it.

#include "widgets/BaseRoundedWgt.h"

#include <QString>

class FloatingObjectDialog : public BaseRoundedWgt
{
    Q_OBJECT

public:
    // `name` is what sigcloseBtnCheckable carries ("MoveDlg", ...).
    FloatingObjectDialog(const QString& name, QWidget* parent);

    QString dialogName() const { return name; }

public slots:
    // Tells the menu, then hides the dialog; a dialog first undoes what it
    // started.
    virtual void sltCloseWindow();

signals:
    void sigcloseBtnCheckable(QString dialogName);

private:
    QString name;
};
