#pragma once
// The Design page's "Array" panel: repeats the selection on a grid in the
// XY plane, a given number of columns and rows ("Custom") or as many as fit
// on the stock ("Filling Stock"), neighbours a gap apart, through
// Interaction as one undo step. The counts stop at 100 a side; an array
// that Interaction refuses (a step that is not positive, too many copies)
// is reported and changes nothing.

#include "ui/objects/FloatingObjectDialog.h"

class Interaction;

namespace Ui {
class ArrayDlg;
}

class ArrayDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    // Works through `facade`, the facade of the page that holds it.
    ArrayDlg(Interaction* facade, QWidget* parent);
    ~ArrayDlg() override;

public slots:
    void on_rbnFillStock_clicked();
    void on_rbnCustom_clicked();
    void on_btnArrayOK_clicked();

private:
    void __InitUi();

    Interaction* facade;
    Ui::ArrayDlg* ui;
};
