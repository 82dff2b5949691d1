#pragma once
// The Design page: the 3D view with the status bar under it, the left tool
// menu floating over the view, the floating object dialogs, and the right
// panel with the scheme pages, the custom-mode project page, the operation
// list, the operation dialog host and the preview panel.
//
// The main window makes one page and keeps it for the life of the program.
// While the Design tab is current the page filters every event of the
// application: a click outside the view and status bar closes the floating
// dialogs, Escape closes them all, and a click on an input of the right
// panel or a main-file shortcut ends a running object-choosing session.
// The members the window calls are virtual, so window tests can record the
// calls with a subclass. User-interface thread only.

#include "ModeSelectorType.h"
#include "SchemeType.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class ArrayDlg;
class ChooseObjBtnWgt;
class CreateDlg;
class Interaction;
class MainWidget;
class MenuListWidget;
class MirrorDlg;
class MoveDlg;
class ObjectDlg;
class PCBWorkflowController;
class QKeyEvent;
class QProgressDialog;
class QTimer;
class RotateDlg;
class ScaleDlg;
class TraceDlg;
class AddKnifeTypeDlg;
struct CutterPathDesignAreaForm;

class CutterPathDesignArea : public QWidget
{
    Q_OBJECT

public:
    explicit CutterPathDesignArea(float devicePixelRatio, QWidget* parent = nullptr);
    ~CutterPathDesignArea() override;

    virtual void setOpenGLRenderingPaused(bool paused);
    virtual void setDevicePixelRatio(const float& ratio);
    // The window installs the page's event filter while the page is current;
    // removing it first ends a running choosing session.
    virtual void manageEventFilter(bool install);
    virtual void setIsLoadProjecting(const bool& loading);
    virtual void updateProject();
    virtual void closeProject();
    // Ends a running choosing session from outside.
    virtual void closeCurrentChooseDlg();
    // Stores the scheme pages' state into the project record before a save.
    virtual void saveProject();
    virtual void refreshProjectMaterialWidgets();
    // Whether the simulation preview is showing (the window leaves it on close).
    virtual bool isPreviewActive() const { return m_bPreviewActive; }

    float devicePixelRatioValue() const { return pixelRatio; }
    bool isLoadingProject() const { return m_bLoadProjecting; }
    MainWidget* mainWidget() const { return m_pMainWidget; }
    // The registered button of the running choosing session, and whether
    // the session is choosing.
    ChooseObjBtnWgt* currentChooseWidget() const { return m_pCurChooseWgt; }
    bool isChoosing() const { return m_bChoosing; }

    bool eventFilter(QObject* object, QEvent* event) override;

public slots:
    virtual void sltExitPreview();
    virtual void sltModeSelectorType(const ModeSelectorType& mode);
    virtual void sltSelectScheme(const SchemeType& scheme, QList<QString> files);
    void sltEnableMenuList(const bool& enable);
    // Starts a choosing session for `widget` (a ChooseObjBtnWgt, or anything
    // else for none) with the objects chosen so far.
    void sltStartChooseObj(std::vector<std::string> ids, QWidget* widget, int emChooseType = 0);
    void sltGLWidgetCustomContextMenuRequested(const QPoint& pos);

signals:
    void sigNewProject();
    void sigUpdateMoveDlgInfo(int mode);
    void sigSendToMachine(QString strNCPath);
    void sigEditCoordinateFinshed(bool bShowTop, bool bShowBottom, bool bShowFront, bool bShowBack);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Hands a choosing result to the registered button, the operation list
    // or the four-axis scheme page, or drops it.
    void __setObjectList(const std::vector<std::string>& ids, const int& count, const bool& end);

private:
    void __initUiDlg();
    void __initPCBWorkflow();
    void __destroyPCBWorkflow();
    void __initBindSigsSignals();
    void __stopPreviewSimulation();
    void __closeAllSubDialogs(bool keepObjectDlg);
    void __hideAllWidgets(bool keepObjectDlg);
    bool __isObjectListPickClick(const QWidget* widget) const;
    bool __isClickOnChooseObjWidget(const QWidget* widget) const;
    bool __isMainFileShortcut(const QKeyEvent* event) const;
    bool __currentSchemePageAllowsObjectList() const;
    void __enterChooseObjMenuPolicy();
    void __leaveChooseObjMenuPolicy(bool closeObjectPanel);
    void __forceFinishChooseObjSession();
    void __setEditActionsEnabled(bool enabled);
    void __filterMousePress(const QPoint& globalPos);
    void __chooseGuard(QWidget* target, bool& consumed);
    bool __inPage(const QWidget* widget, const QWidget* ancestor) const;
    void sltUpdateUiStatus();

    float pixelRatio = 1.0f;
    bool filterInstalled = false;

    CutterPathDesignAreaForm* ui = nullptr;
    MainWidget* m_pMainWidget = nullptr;
    Interaction* m_pInteraction = nullptr;
    MenuListWidget* m_pMenuListWidget = nullptr;
    MoveDlg* m_pMoveDlg = nullptr;
    RotateDlg* m_pRotateDlg = nullptr;
    ScaleDlg* m_pSacleDlg = nullptr;
    ArrayDlg* m_pArrayDlg = nullptr;
    MirrorDlg* m_pMirrorDlg = nullptr;
    CreateDlg* m_pCreateDlg = nullptr;
    TraceDlg* m_pTraceDlg = nullptr;
    ObjectDlg* m_pObjectDlg = nullptr;
    AddKnifeTypeDlg* m_pAddKnifeTypeDlg = nullptr;
    QProgressDialog* m_pProgressDialog = nullptr;
    PCBWorkflowController* m_pPCBWorkflowController = nullptr;
    // The preview's preparation and playback timers (no parent).
    QTimer* m_pPreviewPrepareTimer = nullptr;
    QTimer* m_pPreviewPlayTimer = nullptr;
    bool m_bMoveMode = false;
    bool m_bRotateMode = false;
    bool m_bScaleMode = false;
    bool m_bCenterToCenter = false;
    ChooseObjBtnWgt* m_pCurChooseWgt = nullptr;
    bool m_bChoosing = false;
    bool m_bMenuPolicyActive = false;
    bool m_bObjectListPickAllowed = false;
    bool m_bPreviewActive = false;
    bool m_bSchemeGenerationRunning = false;
    bool m_bLoadProjecting = false;
};
