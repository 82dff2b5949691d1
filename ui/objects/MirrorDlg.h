#pragma once
// The Design page's "Mirror" panel: mirrors the selection horizontally or
// vertically, about each object's own centre or about the stock's centre,
// in place or as a mirrored copy, through Interaction as one undo step.

#include "ui/objects/FloatingObjectDialog.h"

class QButtonGroup;

class Interaction;

namespace Ui {
class MirrorDlg;
}

class MirrorDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    // Works through `facade`, the facade of the page that holds it.
    MirrorDlg(Interaction* facade, QWidget* parent);
    ~MirrorDlg() override;

public slots:
    void on_btnMirrorOK_clicked();

private:
    void __InitUi();

    Interaction* facade;
    Ui::MirrorDlg* ui;
    QButtonGroup* m_direction = nullptr;
    QButtonGroup* m_centre = nullptr;
};
