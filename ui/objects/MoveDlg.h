#pragma once
// The Design page's "Move(M)" panel: the selection's anchor position in the
// work coordinate system, typed absolute; the anchor point of the gizmo on
// the selection's box (five corners times three heights, Gizmo::AnchorMode);
// "Quick Align Stock"; and the two-click centre-to-centre mode. It only
// sends signals: the page moves the selection and calls back with the new
// position. The exception is the centre-to-centre pick state of the view,
// which the panel switches on and off itself.
//
// The inputs show the position clamped to their range and rounded to two
// decimals; the panel keeps the exact values it was given and sends those
// back for every axis the user did not edit, so an edit of one axis never
// moves the others.

#include "ui/objects/FloatingObjectDialog.h"

#include <array>

class Interaction;

namespace Ui {
class MoveDlg;
}

class MoveDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    // Works through `facade`, the facade of the page that holds it.
    MoveDlg(Interaction* facade, QWidget* parent);
    ~MoveDlg() override;

    // Shows the Z input and the height column only for a 3D selection.
    void setCurObjType(const bool& is2D);
    // Checks the corner and the height of `mode` (0..14; anything else the
    // centre at the middle height), without a signal.
    void setAnchorMode(const int& mode);
    // Writes the position into the inputs, without a signal.
    void setObjPos(const float& x, const float& y, const float& z);
    // The position the panel stands for: the values given, or last sent.
    std::array<float, 3> objPos() const { return m_kept; }
    bool isCenterToCenter() const;

public slots:
    // Leaves centre-to-centre mode first.
    void sltCloseWindow() override;
    // The page's centre-to-centre progress: 1 the reference was picked,
    // anything else the move is done.
    void sltUpdateMoveDlgInfo(int mode);
    void sltPosChanged();
    void on_btnAlignCenter_clicked();
    void on_radioButton_center_clicked();
    void on_radioButton_leftTop_clicked();
    void on_radioButton_leftBottom_clicked();
    void on_radioButton_rightTop_clicked();
    void on_radioButton_rightBottom_clicked();
    void on_radioButton_3D_Center_clicked();
    void on_radioButton_3D_Top_clicked();
    void on_radioButton_3D_Bottom_clicked();

signals:
    // The absolute position typed, mm.
    void sigMoveObj(const float& dX, const float& dY, const float& dZ);
    void sigSetAnchorMode(const int& nAnchorMode);
    void sigAlignStock();
    // Centre-to-centre turned on, or off by the user.
    void sigCenterToCenter(bool bFlag);

private:
    void __InitUi();
    void __cornerClicked(int corner);
    void __levelClicked(int level);
    void __leaveCenterToCenter();
    // Back to the normal state: prompt hidden, controls on, pointer gone.
    void __endCenterToCenterInPanel();
    void __setControlsEnabled(bool enabled);

    Interaction* facade;
    Ui::MoveDlg* ui;
    bool m_bObj2D = false;
    // The exact position given by setObjPos or last sent, and which axes
    // the user changed since.
    std::array<float, 3> m_kept{};
    std::array<bool, 3> m_edited{};
    bool m_bFilling = false;
    // The pointer this panel put on the application's stack.
    bool m_bCursorSet = false;
};
