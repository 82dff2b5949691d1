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

#include "Coordinates.h"
#include "ISchemeContext.h"
#include "MachiningAngle.h"
#include "ModeSelectorType.h"
#include "PathType.h"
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
class BasePathWgt;
class Graphics;
class Mesh;
class Paths;
struct CutterPathDesignAreaForm;

// Strategies drive the page through ISchemeContext, its second base.
class CutterPathDesignArea : public QWidget, public ISchemeContext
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

    // --- Scheme context (CutterPathDesignAreaSchemeContext.cpp) ---
    void editCoordinate(bool showTop, bool fourAxis, OriginPoint origin) override;
    void importModelFiles(const QList<QString>& files) override;
    void autoSelectModels(std::vector<std::string>& ids, int& count) override;
    SchemeStepWidget* addSchemePage(const SchemeStepConfig& config) override;
    void addSchemeWidget(QWidget* page, bool connect) override;
    void initCustomMode(bool fourAxis) override;
    void getAllImageModelMeshes(std::vector<std::string>& ids, int& count) override;
    void prepareSchemeExecutionViewForToolpathGeneration() override;
    void restoreSchemeExecutionViewAfterToolpathGenerationFailure() override;
    std::vector<std::string> get4DReliefSupportMeshes() override;

    PCBWorkflowController* pcbWorkflow() const { return m_pPCBWorkflowController; }

    // --- Operation dialogs (CutterPathDesignAreaOperations.cpp) ---
    // A new dialog of the kind, without parent; null for an unknown kind.
    static BasePathWgt* createPathWgt(PathType type);
    // The dialog's title; empty for an unknown kind.
    static QString getPathWgtTitle(PathType type);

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

    // --- Scheme pages (CutterPathDesignAreaSchemes.cpp) ---
    void on_stackedWidgetScheme_currentChanged(int index);
    void on_btnBcak_clicked();
    void on_btnMainCusNext_clicked();
    void sltBackToSchemeWgt();

    // --- Work coordinates (CutterPathDesignAreaCoordinates.cpp) ---
    void sltEditCoordinate(const bool& bShowTop, const bool& bShowBottom, const bool& bShowFront,
                           const bool& bShowBack, const OriginPoint& origin = OriginPoint(0),
                           const bool& b4DType = false);
    void sltChangeCoordinate(MachiningAngle angle);

    // --- Operation list and dialogs (CutterPathDesignAreaOperations.cpp) ---
    void sltOpenKnifeTypeDlg();
    void sltShowPathInfoWgt(Paths* path);
    void sltBackToPathList(Paths* path);
    void sltDeleteToolPath(const std::string& id);
    void sltDeletePathMash(const std::string& id);
    void sltUpdatePathInfoList();

    // --- Receivers whose behaviour is built elsewhere
    // (CutterPathDesignAreaPendingSlots.cpp): each does nothing yet. ---
    void sltEndChooseObj(bool contour);
    void sltClearChooseObj();
    void sltCloseChooseDlg(Paths* path);
    void sltGenerateContour(Paths* path);
    void sltClearContour(Paths* path);
    void sltUpdate4DSupport();
    int sltApplyPath(Paths* path);
    void sltRecalculatePaths(QList<Paths*> paths);
    void sltPreviewPath(QList<Paths*> paths);
    void sltExportToolPaths(QList<Paths*> paths);
    void sltSendToMachine(QList<Paths*> paths);
    void sltShowOrHideToolPath(std::string id, std::vector<int> toolIndices, bool show);
    void sltActivePathMeshHighlight(Paths* path);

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

    // --- Project binding (CutterPathDesignAreaProject.cpp) ---
    void __updateUIProjectInfo();
    void __updateStockDisplay();

    // --- Scheme pages (CutterPathDesignAreaSchemes.cpp) ---
    void __autoSelectSchemeModels();
    void __autoSelectOpenedFileModels(std::vector<std::string>& ids, int& count);
    void __applySchemePageObjectListPolicy();
    void __clearSchemePreviewState();
    void __connectSchemeStepPage(SchemeStepWidget* page, bool fullWiring);

    // --- Work coordinates (CutterPathDesignAreaCoordinates.cpp) ---
    void __leaveTransformModes();
    Graphics* __newActiveLayer(Coordinates* system);

    // --- Operation list and dialogs (CutterPathDesignAreaOperations.cpp) ---
    void __initKnifePathControl();
    void __initAddKnifeTypeDlg();
    // Drops every reference the page and its dialogs keep to an operation
    // about to be deleted.
    void __forgetDeletedPath(Paths* path);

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

    // --- Scheme choosing previews (Parts of the choosing sessions) ---
    QList<Mesh*> m_lstSameGroupSelection; // not owned
    bool m_bSelectingChooseStart = false;
};
