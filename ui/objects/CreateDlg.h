#pragma once
// The Design page's "Create" panel: three 3D models (cube, cylinder, cone
// frustum) and three 2D shapes (circle, rectangle with rounded corners,
// ellipse) with their sizes. It creates nothing itself: choosing a shape or
// finishing an edit hands the primitive to Interaction, which places one at
// every click on the work grid until the panel closes or the shape changes.
// Sizes are handed on as the inputs show them; every size is at least
// 0.001 mm (corner radii at least 0), so no click places a degenerate or
// inverted primitive.

#include "ui/objects/FloatingObjectDialog.h"

class QButtonGroup;
class QShowEvent;

class Interaction;

namespace Ui {
class CreateDlg;
}

class CreateDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    // Primitive kinds: below 3 models, from 3 on 2D shapes.
    enum Kind { Cube = 0, Cylinder = 1, ConeFrustum = 2, Circle = 3, Rectangle = 4, Ellipse = 5 };

    // Works through `facade`, the facade of the page that holds it.
    CreateDlg(Interaction* facade, QWidget* parent);
    ~CreateDlg() override;

    int currentKind() const { return m_nKind; }

signals:
    // What the user is to do while a shape waits to be placed; empty once
    // placement ends.
    void sigPlacementHint(const QString& hint);

public slots:
    // Ends placement, then tells the menu and hides.
    void sltCloseWindow() override;
    // Re-applies the rectangle's radius ranges and restarts placement.
    void sltUpdateCreateObjParameters();
    void on_btn_3DCube_clicked();
    void on_btn_3DCylinder_clicked();
    void on_btn_3DRoundTable_clicked();
    void on_btn_2D_Circle_clicked();
    void on_btn_2D_Rectangle_clicked();
    void on_btn_2D_Ellipse_clicked();

protected:
    // The first show opens the cube; later shows restart placement.
    void showEvent(QShowEvent* event) override;

private:
    void __initUi();
    void __initUiValues();
    void __pageClicked(int id);
    void __shape2DClicked(int id);
    void __shape3DClicked(int id);
    void __chooseKind(int kind);
    void __exitPlacement(int kind);
    void __startPlacement();
    void __radiusChanged();
    void __cornerChanged(int corner);

    QButtonGroup* m_pages = nullptr;
    QButtonGroup* m_shapes2D = nullptr;
    QButtonGroup* m_shapes3D = nullptr;
    Interaction* facade;
    Ui::CreateDlg* ui;
    int m_nKind = Cube;
    bool m_b3DFirstVisit = true;
    bool m_b2DFirstVisit = true;
};
