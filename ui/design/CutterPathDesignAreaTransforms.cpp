// The object dialogs and their wiring; the transform commands they and the
// left menu give are done by the page's DesignTransforms.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/DesignTransforms.h"
#include "ui/design/HubEventRouter.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ObjectDialogs.h"

// The menu list widget must exist before this runs, because connect takes the pointer's value at
// that moment. The hint lambda captures the page instead and reads m_pHubEvents when the signal
// fires, so the router may be created later.
void CutterPathDesignArea::__initCreateDlg()
{
    m_pCreateDlg = new CreateDlg(m_pInteraction, this);
    m_pCreateDlg->hide();
    // Qt calls directly connected slots in the order they were connected, so on closing the menu
    // list hears of it first and the page second. Swapping the two connects swaps that order.
    connect(m_pCreateDlg, &CreateDlg::sigcloseBtnCheckable, m_pMenuListWidget,
            &MenuListWidget::sltCloseMenuCheckable);
    connect(m_pCreateDlg, &CreateDlg::sigcloseBtnCheckable, this,
            &CutterPathDesignArea::sltExitMenuBtnDlg);
    connect(m_pCreateDlg, &CreateDlg::sigPlacementHint, this,
            [this](const QString& hint) { m_pHubEvents->showPlacementHint(hint); });
}

// Closing this dialog sets off three slots in turn: the menu list, then leaving the move mode,
// then the page's general close handling. sltExitMoveMode takes no argument, so Qt drops the
// dialog type which the same signal hands to sltExitMenuBtnDlg.
void CutterPathDesignArea::__initMoveDlg()
{
    m_pMoveDlg = new MoveDlg(m_pInteraction, this);
    m_pMoveDlg->hide();
    connect(m_pMoveDlg, &MoveDlg::sigcloseBtnCheckable, m_pMenuListWidget,
            &MenuListWidget::sltCloseMenuCheckable);
    connect(m_pMoveDlg, &MoveDlg::sigcloseBtnCheckable, this,
            &CutterPathDesignArea::sltExitMoveMode);
    connect(m_pMoveDlg, &MoveDlg::sigcloseBtnCheckable, this,
            &CutterPathDesignArea::sltExitMenuBtnDlg);
    // Aligning goes to the stock fitting through sltQuickAlignStock, while the other commands of
    // this dialog go to the transforms.
    connect(m_pMoveDlg, &MoveDlg::sigAlignStock, this, &CutterPathDesignArea::sltQuickAlignStock);
    connect(m_pMoveDlg, &MoveDlg::sigMoveObj, this, &CutterPathDesignArea::sltMoveObj);
    connect(m_pMoveDlg, &MoveDlg::sigSetAnchorMode, this, &CutterPathDesignArea::sltSetAnchorMode);
    connect(m_pMoveDlg, &MoveDlg::sigCenterToCenter, this,
            &CutterPathDesignArea::sltSetCenterToCenter);
    // This connection runs the other way: the page emits and the dialog updates its fields, so
    // they can follow changes made outside the dialog.
    connect(this, &CutterPathDesignArea::sigUpdateMoveDlgInfo, m_pMoveDlg,
            &MoveDlg::sltUpdateMoveDlgInfo);
}

// The dialog is not given the interaction, unlike the create and move dialogs. Its rotations reach
// the selection through sigRotateDelta and sltRotateDelta, so without these connects its input
// would have no effect here.
void CutterPathDesignArea::__initRotateDlg()
{
    m_pRotateDlg = new RotateDlg(this);
    m_pRotateDlg->hide();
    connect(m_pRotateDlg, &RotateDlg::sigcloseBtnCheckable, m_pMenuListWidget,
            &MenuListWidget::sltCloseMenuCheckable);
    connect(m_pRotateDlg, &RotateDlg::sigcloseBtnCheckable, this,
            &CutterPathDesignArea::sltExitRotationMode);
    connect(m_pRotateDlg, &RotateDlg::sigRotateDelta, this, &CutterPathDesignArea::sltRotateDelta);
    connect(m_pRotateDlg, &RotateDlg::sigResetOrientation, this,
            &CutterPathDesignArea::sltResetOrientation);
}

// Wired like the rotate dialog: closing it informs the menu list and leaves the scale mode, but
// does not call sltExitMenuBtnDlg. Whatever the transforms do in menuDialogClosed is therefore not
// reached from this signal.
void CutterPathDesignArea::__initScaleDlg()
{
    m_pSacleDlg = new ScaleDlg(this);
    m_pSacleDlg->hide();
    connect(m_pSacleDlg, &ScaleDlg::sigcloseBtnCheckable, m_pMenuListWidget,
            &MenuListWidget::sltCloseMenuCheckable);
    connect(m_pSacleDlg, &ScaleDlg::sigcloseBtnCheckable, this,
            &CutterPathDesignArea::sltExitZoomMode);
    connect(m_pSacleDlg, &ScaleDlg::sigScaleObj, this, &CutterPathDesignArea::sltScaleObj);
}

// No close signal is connected here, so closing the object list leaves no mode and informs no menu
// through this wiring. Its signals are edits of layers and models, answered by the page's own
// slots.
void CutterPathDesignArea::__intiObjectDlg()
{
    m_pObjectDlg = new ObjectDlg(this);
    m_pObjectDlg->hide();
    connect(m_pObjectDlg, &ObjectDlg::sigAddNewLayer, this, &CutterPathDesignArea::sltAddNewLayer);
    connect(m_pObjectDlg, &ObjectDlg::sigActiveLayer, this, &CutterPathDesignArea::sltActiveLayer);
    connect(m_pObjectDlg, &ObjectDlg::sigObjectIsShow, this,
            &CutterPathDesignArea::sltObjectIsShow);
    connect(m_pObjectDlg, &ObjectDlg::sigObjectColorChanged, this,
            &CutterPathDesignArea::sltObjectColorChanged);
    connect(m_pObjectDlg, &ObjectDlg::sigDeleteLayerOrModel, this,
            &CutterPathDesignArea::sltDeleteLayerOrModel);
    connect(m_pObjectDlg, &ObjectDlg::sigSelectLayerOrModel, this,
            &CutterPathDesignArea::sltSelectLayerOrModel);
    connect(m_pObjectDlg, &ObjectDlg::sigUnselectLayerOrModel, this,
            &CutterPathDesignArea::sltUnselectLayerOrModel);
    connect(m_pObjectDlg, &ObjectDlg::sigCloneModel, this, &CutterPathDesignArea::sltCloneModel);
    connect(m_pObjectDlg, &ObjectDlg::sigTrace3DModelContour, this,
            &CutterPathDesignArea::sltTrace3DModelContour);
    connect(m_pObjectDlg, &ObjectDlg::sigRenameLayerOrModel, this,
            &CutterPathDesignArea::sltRenameLayerOrModel);
    connect(m_pObjectDlg, &ObjectDlg::sigUpdateLayersOrder, this,
            &CutterPathDesignArea::sltUpdateLayersOrder);
    m_pObjectDlg->hide();
    // Raising changes the stacking order and does not show the dialog, so it stays hidden until
    // something opens it.
    m_pObjectDlg->raise();
}

void CutterPathDesignArea::sltMenubuttonClickedById(int id, QPoint buttonGlobalPos)
{
    m_pTransforms->menuButtonClicked(id, buttonGlobalPos);
}
// Of the dialogs wired above, the create and move dialogs lead here. The text says which dialog
// was closed and is passed on unchanged.
void CutterPathDesignArea::sltExitMenuBtnDlg(QString emDlgType)
{
    m_pTransforms->menuDialogClosed(emDlgType);
}
void CutterPathDesignArea::sltExitMoveMode()
{
    m_pTransforms->exitMoveMode();
}
void CutterPathDesignArea::sltMoveObj(float dX, float dY, float dZ)
{
    m_pTransforms->moveTo(dX, dY, dZ);
}
void CutterPathDesignArea::sltSetAnchorMode(int nAnchorMode)
{
    m_pTransforms->setAnchorMode(nAnchorMode);
}
void CutterPathDesignArea::sltSetCenterToCenter(bool bFlag)
{
    m_pTransforms->setCenterToCenter(bFlag);
}
// The three values are a change on top of the present orientation, so sending the same signal
// twice turns the object twice. sltMoveObj and sltScaleObj hand theirs to moveTo and scaleTo
// instead.
void CutterPathDesignArea::sltRotateDelta(float dX, float dY, float dZ)
{
    m_pTransforms->rotateBy(dX, dY, dZ);
}
void CutterPathDesignArea::sltResetOrientation()
{
    m_pTransforms->resetOrientation();
}
void CutterPathDesignArea::sltExitRotationMode()
{
    m_pTransforms->exitRotationMode();
}
void CutterPathDesignArea::sltScaleObj(float dX, float dY, float dZ)
{
    m_pTransforms->scaleTo(dX, dY, dZ);
}
void CutterPathDesignArea::sltExitZoomMode()
{
    m_pTransforms->exitScaleMode();
}
// The caller supplies the meshes, so the dialog follows that list even if the selection has
// changed since.
void CutterPathDesignArea::__syncRotateDlgFromSelection(const std::vector<Mesh*>& meshes)
{
    m_pTransforms->syncRotateDialog(meshes);
}
// This and the slots below have the on_object_signal form that Qt's connectSlotsByName looks up at
// run time. Where they are connected that way, renaming a slot or its action cuts the link without
// a compile error.
void CutterPathDesignArea::on_actionMove_triggered()
{
    m_pTransforms->leftButtonMove();
}
void CutterPathDesignArea::on_actionZoom_triggered()
{
    m_pTransforms->leftButtonZoom();
}
void CutterPathDesignArea::on_actionTurn_triggered()
{
    m_pTransforms->leftButtonTurn();
}
void CutterPathDesignArea::on_actionSelect_triggered()
{
    m_pTransforms->leftButtonSelect();
}
void CutterPathDesignArea::on_actionCancelLeftMode_triggered()
{
    m_pTransforms->cancelLeftButtonMode();
}
