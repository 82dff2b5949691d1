#include "ui/design/ChooseMenuPolicy.h"

#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "ui/design/ChooseSession.h"
#include "ui/design/ChoosingState.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/objects/ObjectDlg.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "workspace/Interaction.h"

#include <QAction>
#include <QStackedWidget>

namespace {

// Right-panel pages.
constexpr int kSchemePages = 0;
constexpr int kOperationList = 2;

} // namespace

void ChooseMenuPolicy::setEditActionsEnabled(bool enabled)
{
    for (QAction* action : {m_in.form->actionDelete, m_in.form->actionCopy, m_in.form->actionPaste,
                            m_in.form->actionCut, m_in.form->actionUndo, m_in.form->actionRedo})
        action->setEnabled(enabled);
}

void ChooseMenuPolicy::enter(Paths* path)
{
    const SchemeType scheme = ProjectManager::getInstance().getProjectInfo().emSchemeType;
    m_in.choosing.menuPolicyActive = true;
    if (scheme == SchemeType::CNC3D)
        m_in.choosing.objectListPickAllowed = false;
    else if (m_in.form->stackedWidget->currentIndex() == kSchemePages &&
             m_in.form->stackedWidgetScheme->currentIndex() >= 1)
        m_in.choosing.objectListPickAllowed = m_in.schemePageAllowsObjectList();
    else
        m_in.choosing.objectListPickAllowed =
            path && ChooseSession::allowObjectListPickByPathType(path->getType());
    if (m_in.choosing.objectListPickAllowed) {
        m_in.menu->setEnabled(true);
        m_in.menu->setAllBtnsEnabled(false);
        m_in.menu->setBtnEnable(MenuBtnType::Object, true);
        setEditActionsEnabled(false);
        if (m_in.objectDlg) {
            m_in.objectDlg->setPickMode(true);
            m_in.syncObjectDlgTab(path);
        }
    } else if (m_in.objectDlg) {
        m_in.objectDlg->setPickMode(false);
        if (m_in.objectDlg->isVisible())
            m_in.objectDlg->sltCloseWindow();
    }
}

void ChooseMenuPolicy::leave(bool closeObjectPanel)
{
    if (!m_in.choosing.menuPolicyActive)
        return;
    m_in.choosing.menuPolicyActive = false;
    m_in.choosing.objectListPickAllowed = false;
    if (closeObjectPanel && m_in.objectDlg && m_in.objectDlg->isVisible())
        m_in.objectDlg->sltCloseWindow();
    const bool schemePageUp = m_in.form->stackedWidget->currentIndex() == kSchemePages &&
                              m_in.form->stackedWidgetScheme->currentIndex() >= 1;
    enableMenuList(!schemePageUp);
    if (schemePageUp)
        m_in.applySchemePageObjectListPolicy();
    else if (m_in.objectDlg)
        m_in.objectDlg->setPickMode(false);
}

void ChooseMenuPolicy::forceFinishSession()
{
    if (!m_in.choosing.button || !(m_in.choosing.button->isDialogOpen() || m_in.choosing.choosing))
        return;
    m_in.choosing.button->forceFinishSelection();
    m_in.choosing.choosing = false;
    m_in.choosing.button = nullptr;
    if (m_in.facade)
        m_in.facade->setKeyShiftSimulation(false);
    leave(true);
}

void ChooseMenuPolicy::enableMenuList(bool enable)
{
    if (!m_in.menu)
        return;
    if (m_in.choosing.menuPolicyActive) {
        if (enable) {
            if (m_in.choosing.button &&
                (m_in.choosing.button->isDialogOpen() || !m_in.choosing.button->getIsEndChoose()))
                return;
            leave(true);
            return;
        }
        if (m_in.choosing.objectListPickAllowed) {
            m_in.menu->setEnabled(true);
            m_in.menu->setAllBtnsEnabled(false);
            m_in.menu->setBtnEnable(MenuBtnType::Object, true);
        }
        setEditActionsEnabled(false);
        return;
    }
    m_in.menu->setEnabled(enable);
    if (enable)
        m_in.menu->setAllBtnsEnabled(true);
    setEditActionsEnabled(enable);
}

void ChooseMenuPolicy::handOver(const std::vector<std::string>& ids, int count, bool end)
{
    if (m_in.choosing.button) {
        const bool insidePopup = m_in.choosing.button->isInsideOpenChoosePopup();
        m_in.choosing.button->setChooseObjList(ids, count, end);
        if (end && !m_in.choosing.button->isDialogOpen())
            m_in.choosing.button = nullptr;
        if (insidePopup)
            return;
    }
    if (m_in.form->stackedWidget->currentIndex() == kOperationList) {
        m_in.form->PathListWidget->setChooseObjList(ids, count, end);
        return;
    }
    // The four-axis relief project has a single scheme page after the setup
    // page; it also feeds its own choose button when no button is
    // registered for the session.
    if (m_in.form->stackedWidget->currentIndex() != kSchemePages ||
        ProjectManager::getInstance().getProjectInfo().emSchemeType != SchemeType::Relief4D ||
        m_in.form->stackedWidgetScheme->count() < 2)
        return;
    if (auto* relief = qobject_cast<Relief4DSchemeWgt*>(m_in.form->stackedWidgetScheme->widget(1)))
        relief->setChooseObjList(ids, count, end, m_in.choosing.button == nullptr);
}
