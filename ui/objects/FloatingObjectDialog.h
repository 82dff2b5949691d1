#pragma once
// A floating dialog of the Design page. Closing it tells the left menu, by
// the dialog's name, to uncheck the button that opened it.

#include <QString>
#include <QWidget>

class FloatingObjectDialog : public QWidget
{
    Q_OBJECT

public:
    // `name` is what sigcloseBtnCheckable carries ("MoveDlg", ...).
    FloatingObjectDialog(const QString& name, QWidget* parent);

    QString dialogName() const { return name; }

public slots:
    // Hides the dialog and tells the menu.
    virtual void sltCloseWindow();

signals:
    void sigcloseBtnCheckable(QString dialogName);

private:
    QString name;
};
