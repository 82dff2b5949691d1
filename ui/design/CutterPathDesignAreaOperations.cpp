// The operation list on the page: its wiring; the kind chooser, the
// operation dialogs and deleting operations are the OperationListBinding's.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/OperationListBinding.h"
#include "ui/objects/ChooseObjStepFaceSelectionSession.h"
#include "ui/objects/ProjectBasicInfoLabelsWgt.h"
#include "ui/operations/AddKnifeTypeDlg.h"
#include "ui/operations/KnifePathControl.h"

#include <QStackedWidget>

namespace {

// Wires the operation list to the page and passes operation requests on to m_pOperationList.
// __initKnifePathControl() connects the list's signals to the page; the slots at the end hand the
// operation or its id to the binding, which does the work. The choosing signals also drive the
// static face session, ahead of the page's own slot. The list widget has to exist before either
// init method runs.
constexpr int kListCustomProjectPage = 1;

// Takes no arguments, so it can be connected to the end, clear and close signals alike: Qt drops
// signal arguments that a receiver does not take.
void endListFaceSession()
{
    ChooseObjStepFaceSelectionSession::endStepFaceSimilarityChooseSession();
}

} // namespace

BasePathWgt* CutterPathDesignArea::createPathWgt(PathType type) const
{
    return m_pOperationList->createDialog(type);
}

QString CutterPathDesignArea::getPathWgtTitle(PathType type)
{
    return OperationListBinding::dialogTitle(type);
}

// Run it once per list: a second run would connect each pair again, and one signal would then call
// its slot twice. Receivers of one signal are called in the order they are connected here.
void CutterPathDesignArea::__initKnifePathControl()
{
    KnifePathControl* list = ui->PathListWidget;
    connect(list, &KnifePathControl::sigShowPathInfoWgt, this,
            &CutterPathDesignArea::sltShowPathInfoWgt);
    connect(list, &KnifePathControl::sigIsShowCutterPath, this,
            &CutterPathDesignArea::sltShowOrHideToolPath);
    // A list without this labels widget gets no Back wiring. With it, Back shows index 1 of the
    // right panel, the page that setupUi() also starts on.
    if (ProjectBasicInfoLabelsWgt* labels = list->getProjectBasicInfoLabelsWgt())
        connect(labels, &ProjectBasicInfoLabelsWgt::sigProjectBasicInfoLabelsWgtBack, this,
                [this] { ui->stackedWidget->setCurrentIndex(kListCustomProjectPage); });
    connect(list, &KnifePathControl::sigBackSchemeWgt, this,
            &CutterPathDesignArea::sltBackToSchemeWgt);
    connect(list, &KnifePathControl::sigPreviewPath, this, &CutterPathDesignArea::sltPreviewPath);
    connect(list, &KnifePathControl::sigExportToolPaths, this,
            &CutterPathDesignArea::sltExportToolPaths);
    connect(list, &KnifePathControl::sigSendToMachine, this,
            &CutterPathDesignArea::sltSendToMachine);
    // The face session begins and ends before the page's own handling.
    connect(list, &KnifePathControl::sigStartChooseObj, this,
            [](std::vector<std::string>, QWidget* button, int chooseType) {
                // The string vector is left out. FromToolpathList marks the session as begun from
                // the operation list, where scheme pages pass FromSchemePage.
                ChooseObjStepFaceSelectionSession::beginStepFaceSimilarityChooseSession(
                    button, chooseType, ChooseObjStepFaceSelectionSession::FromToolpathList);
            });
    connect(list, &KnifePathControl::sigStartChooseObj, this,
            &CutterPathDesignArea::sltStartChooseObj);
    connect(list, &KnifePathControl::sigEndChooseObj, this, &endListFaceSession);
    connect(list, &KnifePathControl::sigEndChooseObj, this, &CutterPathDesignArea::sltEndChooseObj);
    connect(list, &KnifePathControl::sigClearChooseObj, this, &endListFaceSession);
    connect(list, &KnifePathControl::sigClearChooseObj, this,
            &CutterPathDesignArea::sltClearChooseObj);
    connect(list, &KnifePathControl::sigActivePathChanged, this,
            &CutterPathDesignArea::sltActivePathMeshHighlight);
    connect(list, &KnifePathControl::sigEnableMenuList, this,
            &CutterPathDesignArea::sltEnableMenuList);
    connect(list, &KnifePathControl::sigGenerateContour, this,
            &CutterPathDesignArea::sltGenerateContour);
    connect(list, &KnifePathControl::sigClearContour, this, &CutterPathDesignArea::sltClearContour);
    connect(list, &KnifePathControl::sigCloseChooseDlg, this, &endListFaceSession);
    connect(list, &KnifePathControl::sigCloseChooseDlg, this,
            &CutterPathDesignArea::sltCloseChooseDlg);
    connect(list, &KnifePathControl::sigApplyPath, this, &CutterPathDesignArea::sltApplyPath);
    connect(list, &KnifePathControl::sigRecalculatePaths, this,
            &CutterPathDesignArea::sltRecalculatePaths);
    connect(
        list, &KnifePathControl::sigEditCoordinate, this,
        [this](bool top, bool bottom, bool front, bool back, OriginPoint origin, bool fourAxis) {
            sltEditCoordinate(top, bottom, front, back, origin, fourAxis);
        });
    // Runs the other way, from the page to the list, so the list hears when a coordinate edit has
    // finished.
    connect(this, &CutterPathDesignArea::sigEditCoordinateFinshed, list,
            &KnifePathControl::sltEditCoordinateFinshed);
    connect(list, &KnifePathControl::sigCurMachiningAngleChanged, this,
            &CutterPathDesignArea::sltChangeCoordinate);
    connect(list, &KnifePathControl::sigOpenKnifeTypeDlg, this,
            &CutterPathDesignArea::sltOpenKnifeTypeDlg);
    // The id is taken by value, so the reference that the slot receives points to this lambda's
    // own copy and stays valid while the operation that carries the id is taken apart.
    connect(list, &KnifePathControl::sigDeletePathMesh, this,
            [this](std::string id) { sltDeletePathMash(id); });
    connect(list, &KnifePathControl::sigDeletePath, this,
            [this](std::string id) { sltDeleteToolPath(id); });
}

void CutterPathDesignArea::__initAddKnifeTypeDlg()
{
    m_pAddKnifeTypeDlg = new AddKnifeTypeDlg(this);
    // A child that is not a window of its own would be shown along with its parent; the explicit
    // hide() keeps it off the page until it is asked for.
    m_pAddKnifeTypeDlg->hide();
    // A chosen kind goes straight to the list widget; the page has no slot in between.
    connect(m_pAddKnifeTypeDlg, &AddKnifeTypeDlg::sigAddCutterPath, ui->PathListWidget,
            &KnifePathControl::sltAddCutterPath);
}

void CutterPathDesignArea::sltOpenKnifeTypeDlg()
{
    m_pOperationList->openKindChooser();
}
void CutterPathDesignArea::sltShowPathInfoWgt(Paths* path)
{
    m_pOperationList->showDialog(path);
}
void CutterPathDesignArea::sltBackToPathList(Paths* path)
{
    m_pOperationList->backToList(path);
}
void CutterPathDesignArea::sltDeletePathMash(const std::string& id)
{
    m_pOperationList->deleteOperationMeshes(id);
}
void CutterPathDesignArea::sltDeleteToolPath(const std::string& id)
{
    m_pOperationList->deleteOperation(id);
}
void CutterPathDesignArea::__forgetDeletedPath(Paths* path)
{
    m_pOperationList->forgetDeletedPath(path);
}
void CutterPathDesignArea::sltUpdatePathInfoList()
{
    m_pOperationList->updateForStock();
}
