#pragma once
// The Design page's "Mirror" panel: mirrors the selection horizontally or
// vertically, about each object's own centre or about the stock's centre,
// in place or as a mirrored copy, through Interaction as one undo step.

#include "ui/objects/FloatingObjectDialog.h"

class QButtonGroup;

namespace Ui {
class MirrorDlg;
}

class MirrorDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit MirrorDlg(QWidget* parent);
    ~MirrorDlg() override;

public slots:
    void on_btnMirrorOK_clicked();

private:
    void __InitUi();

    Ui::MirrorDlg* ui;
    QButtonGroup* m_direction = nullptr;
    QButtonGroup* m_centre = nullptr;
};
