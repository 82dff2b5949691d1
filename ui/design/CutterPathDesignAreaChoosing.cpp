// Object-choosing sessions as far as the page's shell needs them: starting
// and ending one, the left-menu restrictions while it runs, and where its
// results go.
#include "ui/design/CutterPathDesignArea.h"

#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/objects/ObjectDlg.h"
#include "ui/operations/KnifePathControl.h"
#include "workspace/Interaction.h"

#include <QAction>
#include <QStackedWidget>

namespace {

// Right-panel pages.
constexpr int kSchemePages = 0;
constexpr int kOperationList = 2;

} // namespace

void CutterPathDesignArea::__setEditActionsEnabled(bool enabled)
{
    for (QAction* action : {ui->actionDelete, ui->actionCopy, ui->actionPaste, ui->actionCut,
                            ui->actionUndo, ui->actionRedo})
        action->setEnabled(enabled);
}

void CutterPathDesignArea::__enterChooseObjMenuPolicy(Paths* path)
{
    const SchemeType scheme = ProjectManager::getInstance().getProjectInfo().emSchemeType;
    m_choosing.menuPolicyActive = true;
    if (scheme == SchemeType::CNC3D)
        m_choosing.objectListPickAllowed = false;
    else if (ui->stackedWidget->currentIndex() == kSchemePages &&
             ui->stackedWidgetScheme->currentIndex() >= 1)
        m_choosing.objectListPickAllowed = __currentSchemePageAllowsObjectList();
    else
        m_choosing.objectListPickAllowed = path && __allowObjectListPickByPathType(path->getType());
    if (m_choosing.objectListPickAllowed) {
        m_pMenuListWidget->setEnabled(true);
        m_pMenuListWidget->setAllBtnsEnabled(false);
        m_pMenuListWidget->setBtnEnable(MenuBtnType::Object, true);
        __setEditActionsEnabled(false);
        if (m_pObjectDlg) {
            m_pObjectDlg->setPickMode(true);
            __syncObjectDlgTabForChoose(path);
        }
    } else if (m_pObjectDlg) {
        m_pObjectDlg->setPickMode(false);
        if (m_pObjectDlg->isVisible())
            m_pObjectDlg->sltCloseWindow();
    }
}

void CutterPathDesignArea::__leaveChooseObjMenuPolicy(bool closeObjectPanel)
{
    if (!m_choosing.menuPolicyActive)
        return;
    m_choosing.menuPolicyActive = false;
    m_choosing.objectListPickAllowed = false;
    if (closeObjectPanel && m_pObjectDlg && m_pObjectDlg->isVisible())
        m_pObjectDlg->sltCloseWindow();
    const bool schemePageUp = ui->stackedWidget->currentIndex() == kSchemePages &&
                              ui->stackedWidgetScheme->currentIndex() >= 1;
    sltEnableMenuList(!schemePageUp);
    if (schemePageUp)
        __applySchemePageObjectListPolicy();
    else if (m_pObjectDlg)
        m_pObjectDlg->setPickMode(false);
}

void CutterPathDesignArea::__forceFinishChooseObjSession()
{
    if (!m_choosing.button || !(m_choosing.button->isDialogOpen() || m_choosing.choosing))
        return;
    m_choosing.button->forceFinishSelection();
    m_choosing.choosing = false;
    m_choosing.button = nullptr;
    if (m_pInteraction)
        m_pInteraction->setKeyShiftSimulation(false);
    __leaveChooseObjMenuPolicy(true);
}

void CutterPathDesignArea::sltEnableMenuList(const bool& enable)
{
    if (!m_pMenuListWidget)
        return;
    if (m_choosing.menuPolicyActive) {
        if (enable) {
            if (m_choosing.button &&
                (m_choosing.button->isDialogOpen() || !m_choosing.button->getIsEndChoose()))
                return;
            __leaveChooseObjMenuPolicy(true);
            return;
        }
        if (m_choosing.objectListPickAllowed) {
            m_pMenuListWidget->setEnabled(true);
            m_pMenuListWidget->setAllBtnsEnabled(false);
            m_pMenuListWidget->setBtnEnable(MenuBtnType::Object, true);
        }
        __setEditActionsEnabled(false);
        return;
    }
    m_pMenuListWidget->setEnabled(enable);
    if (enable)
        m_pMenuListWidget->setAllBtnsEnabled(true);
    __setEditActionsEnabled(enable);
}

void CutterPathDesignArea::__setObjectList(const std::vector<std::string>& ids, const int& count,
                                           const bool& end)
{
    if (m_choosing.button) {
        const bool insidePopup = m_choosing.button->isInsideOpenChoosePopup();
        m_choosing.button->setChooseObjList(ids, count, end);
        if (end && !m_choosing.button->isDialogOpen())
            m_choosing.button = nullptr;
        if (insidePopup)
            return;
    }
    if (ui->stackedWidget->currentIndex() == kOperationList) {
        ui->PathListWidget->setChooseObjList(ids, count, end);
        return;
    }
    // The four-axis relief scheme page (scheme pages of a Relief4D project)
    // is not built yet: its results are dropped like every other.
}
