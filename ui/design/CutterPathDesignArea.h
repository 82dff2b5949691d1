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

#include "geometry/Aabb.h"
#include "model/Coordinates.h"
#include "model/PathType.h"
#include "project/MachiningAngle.h"
#include "project/SchemeType.h"
#include "project/StockShapeType.h"
#include "schemes/core/ISchemeContext.h"
#include "ui/design/AcceptedStockFit.h"
#include "ui/design/ChoosingState.h"
#include "ui/schemes/ModeSelectorType.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QWidget>

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class ArrayDlg;
namespace StockProposal {
struct Stock;
}
class ChooseObjBtnWgt;
class Coordinates;
class CreateDlg;
class Graphics;
class Mesh;
class Interaction;
class SchemeScenePort;
class WorkspaceScenePort;
class MainWidget;
class MenuListWidget;
class MirrorDlg;
class MoveDlg;
class ObjectDlg;
class PCBWorkflowController;
class PcbWorkflowHost;
class ChooseMenuPolicy;
class ChooseSession;
class DesignEventFilter;
class DesignPreviewPlayer;
class DesignTransforms;
class FaceContours;
class ObjectListRequests;
class OperationListBinding;
class WorkCoordinates;
class HubEventRouter;
class JobExport;
class StaleCardWatch;
class StockFitting;
class ActivationHighlighter;
class RotarySupports;
class SchemeGenerationRun;
class SchemeModelRequests;
class SchemePageHost;
class PreviewFacade;
class ProjectBinding;
class QPushButton;
class Relief4DSchemeWgt;
class QKeyEvent;
class QProgressDialog;
class QTimer;
class RotateDlg;
class ScaleDlg;
class TraceDlg;
class ViewContextMenu;
class AddKnifeTypeDlg;
class BasePathWgt;
class Paths;
class Depth;
struct CutterPathDesignAreaForm;

// The project's base position of 3D models (stored as a plain number).
enum BasePosition3D : int32_t {};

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
    // closeProject for a project that another one replaces: the scene,
    // which already holds the new one, stays.
    virtual void closeProjectForReplacement();
    // Ends a running choosing session from outside.
    virtual void closeCurrentChooseDlg();
    // Stores the scheme pages' state into the project record before a save.
    virtual void saveProject();
    virtual void refreshProjectMaterialWidgets();
    // Whether the simulation preview is showing (the window leaves it on close).
    virtual bool isPreviewActive() const;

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
    std::shared_ptr<SchemeScenePort> pageScene() override;

    PCBWorkflowController* pcbWorkflow() const { return m_pPCBWorkflowController; }

    // --- Operation dialogs (CutterPathDesignAreaOperations.cpp) ---
    // A new dialog of the kind, without parent, working through the page's
    // facade; null for an unknown kind.
    BasePathWgt* createPathWgt(PathType type) const;
    // The dialog's title; empty for an unknown kind.
    static QString getPathWgtTitle(PathType type);

    float devicePixelRatioValue() const { return pixelRatio; }
    bool isLoadingProject() const { return m_bLoadProjecting; }
    MainWidget* mainWidget() const { return m_pMainWidget; }
    // The registered button of the running choosing session, and whether
    // the session is choosing.
    ChooseObjBtnWgt* currentChooseWidget() const { return m_choosing.button; }
    bool isChoosing() const { return m_choosing.choosing; }

    bool eventFilter(QObject* object, QEvent* event) override;

    // --- Objects: layers, transforms, stock fitting, scene events ---
    // Refitting after a stock change (StockFitting.h);
    // no control of the page calls them.
    void syncGizmoPositionFromSelection();
    // The uniform factor from the recorded previous stock to this one.
    float calcUniformStockScaleRatio(double length, double width, double height, double diameter,
                                     StockShapeType shape) const;
    void scaleAllModelsUniform(float ratio);
    // 10 (bottom centre) with a STEP model, else 5 (top centre) with a
    // triangle-mesh model, else 0 (middle centre).
    int resolveStockZAnchorMode() const;
    void quickAlignAllModelsAfterStockChange();
    void quickAlignGraphicsToStock(Graphics* entry);
    // The gizmo anchor and the size of the selection as the page last saw
    // them (work coordinates).
    glm::vec3 selectionPosition() const { return m_selectionPosition; }
    glm::vec3 selectionSize() const { return m_selectionSize; }

    // --- Export and send, preview, display toggles, rotary supports and
    // scheme generation (CutterPathDesignAreaExport.cpp and the files
    // named after each) ---
    // The time of day that names job files; the wall clock when unset.
    using JobClock = std::function<QTime()>;
    void setJobClock(JobClock clock);
    // Where the preview comes from: the workspace's tri-dexel preview when
    // unset; a source may answer null (no preview).
    using PreviewFacadeSource = std::function<PreviewFacade*()>;
    void setPreviewFacadeSource(PreviewFacadeSource source);
    // The play button's icon: pause for "pause", play for anything else.
    static void setPreviewPlayIcon(QPushButton* button, const QString& state);

public slots:
    // The scheme pages' Next and Generate Path button.
    void on_btnTxtMainNext_clicked();
    // The preview panel's display toggles (CutterPathDesignAreaShowState.cpp).
    void sltShowToolPathChanged(bool bVisible);
    void sltShowMaterialChanged(bool bVisible);
    void sltShowToolChanged(bool bVisible);
    void sltShowTextureChanged(bool bVisible);
    void sltShowSpeedChanged(bool bValue);
    void sltShowModelChanged(int state);

public:
public slots:
    virtual void sltExitPreview();
    virtual void sltModeSelectorType(const ModeSelectorType& mode);
    virtual void sltSelectScheme(const SchemeType& scheme, QList<QString> files);
    void sltEnableMenuList(const bool& enable);
    // Starts a choosing session for `widget` (a ChooseObjBtnWgt, or anything
    // else for none) with the objects chosen so far.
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

    // --- Rotary supports (CutterPathDesignAreaSupports.cpp), the preview
    // (CutterPathDesignAreaPreview.cpp), export and send
    // (CutterPathDesignAreaExport.cpp), the list's per-tool switch
    // (CutterPathDesignAreaShowState.cpp) ---
    void sltUpdate4DSupport();
    void sltPreviewPath(QList<Paths*> paths);
    void sltExportToolPaths(QList<Paths*> paths);
    void sltSendToMachine(QList<Paths*> paths);
    void sltShowOrHideToolPath(std::string id, std::vector<int> toolIndices, bool show);

    // Layers and models (CutterPathDesignAreaLayers.cpp): the object list's
    // requests. An id names the first entry with it in the chosen list
    // (`b3DModel`/`bModel`: the project's 3D models, else the current
    // coordinate system's layers).
    void sltAddNewLayer(int index = -1);
    void sltActiveLayer(int nGraphicId);
    void sltObjectIsShow(int nGraphicsId, bool bShow, bool b3DModel);
    void sltObjectColorChanged(int nGraphicsId, QColor color, bool b3DModel);
    void sltDeleteLayerOrModel(int nGraphicId, bool bModel = false);
    void sltSelectLayerOrModel(QList<int> graphicIds, bool bModel = false);
    void sltUnselectLayerOrModel(QList<int> graphicIds, bool bModel = false);
    void sltCloneModel(int nmodelId);
    void sltTrace3DModelContour(int nmodelId);
    void sltRenameLayerOrModel(int nGraphicId, QString newname, bool bModel = false);
    void sltUpdateLayersOrder();
    // Opens files chosen in the file dialog: 0 images, 1 drawings, 2 board
    // layers, 3 3D models, anything else all kinds.
    void sltOpen3DModel(int emOpenModelType = -1);
    // Files dropped on the project panels.
    void sltFilterStrings(QStringList fileList);

    // Object transform commands (CutterPathDesignAreaTransforms.cpp).
    void sltMenubuttonClickedById(int id, QPoint buttonGlobalPos);
    void sltExitMenuBtnDlg(QString emDlgType);
    void sltExitMoveMode();
    void sltMoveObj(float dX, float dY, float dZ);
    void sltSetAnchorMode(int nAnchorMode);
    void sltSetCenterToCenter(bool bFlag);
    void sltRotateDelta(float dX, float dY, float dZ);
    void sltResetOrientation();
    void sltExitRotationMode();
    // The typed target length, width and height of the selection.
    void sltScaleObj(float dX, float dY, float dZ);
    void sltExitZoomMode();

    // Stock fitting (StockFitting.h).
    // A size the user set in a set-up panel: one undo step.
    void sltStockSizeChanged(double dLength, double dWidth, double dHeight, double dDiameter = 0,
                             StockShapeType emShapeType = Square);
    // Sets the stock's sizes and shows them in the set-up panels, recording
    // nothing: the fit question's Apply records its whole change itself.
    void applyStockSize(const StockProposal::Stock& stock);
    void sltSelectAndSetAnchorMode(int nAnchorMode);
    void slt3DReliefSchemeAlign();
    void sltQuickAlign3DModelsToStock(double topOffset = 0.5);
    void sltAutoscaleModelsToStock();
    void sltQuickAlignStock();
    void slt3DBasePosChanged(BasePosition3D position);

    // --- Applying operations (CutterPathDesignAreaApply.cpp,
    // OperationApplyChecks.h, OperationCalculation.h) ---
    // Checks, computes and records one operation: 0 computed, -1 refused
    // by the checks, otherwise the generator's code. Messages are shown
    // before it returns.
    int sltApplyPath(Paths* path);
    // Applies each operation in list order, whatever the ones before gave.
    void sltRecalculatePaths(QList<Paths*> paths);

public:
    // --- Operation warnings and face depths (CutterPathDesignAreaWarnings.cpp) ---
    // A warning box for the codes of the family's table; nothing for others.
    static void Contour2DMessageWarning(int code, CutterPathDesignArea* parent);
    static void Pocket2DMessageWarning(int code, CutterPathDesignArea* parent);
    static void Chamfer2DMessageWarning(int code, CutterPathDesignArea* parent);
    static void Thread2DMessageWarning(int code, CutterPathDesignArea* parent);
    static void LaserVectorMessageWarning(int code, CutterPathDesignArea* parent);
    static void Relief3DMessageWarning(int code, CutterPathDesignArea* parent);
    static void Pocket3DMessageWarning(int code, CutterPathDesignArea* parent);
    static void Contour3DMessageWarning(int code, CutterPathDesignArea* parent);
    static void Chamfer3DMessageWarning(int code, CutterPathDesignArea* parent);
    static void Thread3DMessageWarning(int code, CutterPathDesignArea* parent);
    static void RotationReliefMessageWarning(int code, CutterPathDesignArea* parent);
    // Depths from the boxes of chosen STEP faces (FaceDepthMeasures.h).
    static double DrillReceiveMouseMoveMain(std::vector<glm::AABB> boxes);
    static void ThreadReceiveMouseMoveMain(std::vector<glm::AABB> boxes, Depth& depth);
    static void ChamferReceiveMouseMoveMain(std::vector<glm::AABB> boxes, Depth& depth,
                                            bool alreadyChamfer);
    static double ContourReceiveMouseMoveMain(std::vector<glm::AABB> boxes);

protected:
    // The computation proper, also run by the scheme generation: shows its
    // own messages, sets the state only of four-axis operations (and of a
    // generator that threw), deletes no old toolpath.
    int __calculateApplyPath(Paths* path, QStringList* refusals = nullptr);
    // Whether the shown scheme page is ready to generate; tells the user
    // what is missing otherwise.
    bool __checkCutterInvalid();

public slots:
    // --- Choosing sessions (ChooseSession.h) ---
    // Starts a session for `widget` (a ChooseObjBtnWgt, or anything else
    // for none) with the objects chosen so far: -1 shows a 3D contour's or
    // chamfer's chosen contour again, 0 whole objects, 1 single STEP faces,
    // 2 contour curves.
    void sltStartChooseObj(std::vector<std::string> ids, QWidget* widget, int emChooseType = 0);
    // Commits the selection (`contour`: a choice of contour curves).
    void sltEndChooseObj(bool contour = false);
    void sltClearChooseObj();
    // The choosing popup of the operation closed (null: one without).
    void sltCloseChooseDlg(Paths* path);
    // --- Activation highlight (CutterPathDesignAreaHighlight.cpp) ---
    // Selects what the operation works on and marks its chosen faces.
    void sltActivePathMeshHighlight(Paths* path);
    // --- Face-based contours (CutterPathDesignAreaContours.cpp) ---
    void sltGenerateContour(Paths* path);
    void sltClearContour(Paths* path);

public:
    // setStepShow of every mesh listed under `key`; nothing for another key.
    void ShowTempModel(const QString& key, bool show,
                       const QMap<QString, QList<std::string>>& models);

protected:
    void __clearActivationMeshHighlight();
    // The session's selection widened to whole groups of equal 2D shapes;
    // true when the scene's selection was replaced.
    bool __process2DCNCSelectEndMeshes(const std::vector<Mesh*>& meshes);
    bool __allowObjectListPickByPathType(PathType type) const;
    void __syncObjectDlgTabForChoose(Paths* path);

private:
    // The live update: hands the scene's selection to the choose button.
    void __onChooseSelectionChanged(const std::vector<Mesh*>& meshes);

    std::unique_ptr<ActivationHighlighter> m_pHighlighter;
    // The scheme pages' port over the facade, made when first asked for.
    std::shared_ptr<WorkspaceScenePort> m_pPageScene;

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

    // --- Project binding (CutterPathDesignAreaProject.cpp, ProjectBinding.h) ---
    void __updateUIProjectInfo();

    // --- Scheme pages (CutterPathDesignAreaSchemes.cpp, SchemePageHost.h) ---
    void __autoSelectSchemeModels();
    void __autoSelectOpenedFileModels(std::vector<std::string>& ids, int& count);
    void __applySchemePageObjectListPolicy();
    void __clearSchemePreviewState();
    void __connectSchemeStepPage(SchemeStepWidget* page, bool fullWiring);

    // --- Work coordinates (CutterPathDesignAreaCoordinates.cpp, WorkCoordinates.h) ---
    Graphics* __newActiveLayer(Coordinates* system);

    // --- Operation list and dialogs (CutterPathDesignAreaOperations.cpp) ---
    void __initKnifePathControl();
    void __initAddKnifeTypeDlg();
    // Drops every reference the page and its dialogs keep to an operation
    // about to be deleted.
    void __forgetDeletedPath(Paths* path);

    // --- Layers and models (CutterPathDesignAreaLayers.cpp) ---
    // Moves the selected objects into the layer (the view's context menu).
    void __moveSelectedMeshesToLayer(Graphics* layer);
    // The workspace holds at least one object (an empty layer node is none).
    bool __hasModel() const;
    // Shows the orientation of the selected object in the rotate dialog.
    void __syncRotateDlgFromSelection(const std::vector<Mesh*>& meshes);
    // Lends the move dialog to a board alignment step (1 pins, 2 top-side
    // move, 3 centre to centre).
    void openMoveDialogForPcbStep(int target);
    // The scheme run's flag as the scheme generation sets it.
    void __setSchemeGenerationRunning(bool running) { m_bSchemeGenerationRunning = running; }

    // --- Rotary supports (RotarySupports.h) ---
    // Rebuilds the supports of a four-axis relief from the chosen objects.
    void __generateSupport();
    void __deleteSupportModel();
    Relief4DSchemeWgt* __findRelief4DSchemeWidget() const;
    RotarySupports __rotarySupports() const;

    // --- Preview (CutterPathDesignAreaPreview.cpp, DesignPreviewPlayer.h)
    // and show states (CutterPathDesignAreaShowState.cpp) ---
    void __initPreviewControl();
    // The polls' handlers.
    void __onPreviewLoadPoll();
    void __onPreviewProgressTick();
    void __applyAll2DGraphicsShowState();
    void __applyAllToolPathShowState();

    QTimer* previewLoadTimer() const;
    QTimer* previewProgressTimer() const;
    bool isPreviewPlaying() const;
    int previewSpeedLevel() const;
    const std::unordered_set<std::string>& previewModelMeshIds() const;

private slots:
    // Left-button modes of the view (form actions "W", "Z", "X", "A", Esc).
    void on_actionMove_triggered();
    void on_actionZoom_triggered();
    void on_actionTurn_triggered();
    void on_actionSelect_triggered();
    void on_actionCancelLeftMode_triggered();
    // Edit actions (CutterPathDesignAreaEditActions.cpp).
    void on_actionDelete_triggered();
    void on_actionCopy_triggered();
    void on_actionPaste_triggered();
    void on_actionCut_triggered();
    void on_actionUndo_triggered();
    void on_actionRedo_triggered();

private:
    void __initUiDlg();
    void __initPCBWorkflow();
    void __destroyPCBWorkflow();
    void __initBindSigsSignals();
    // The event filter's (CutterPathDesignAreaFilter.cpp, DesignEventFilter.h).
    void __closeAllSubDialogs(bool keepObjectDlg);
    bool __isMainFileShortcut(const QKeyEvent* event) const;
    bool __currentSchemePageAllowsObjectList() const;
    // The left menu while a choosing session runs (ChooseMenuPolicy.h).
    void __enterChooseObjMenuPolicy(Paths* path);
    void __leaveChooseObjMenuPolicy(bool closeObjectPanel);

    // Object dialogs and their connections (CutterPathDesignAreaTransforms.cpp);
    // the transform commands are the DesignTransforms'.
    void __initCreateDlg();
    void __initMoveDlg();
    void __initRotateDlg();
    void __initScaleDlg();
    void __intiObjectDlg();

    // Scene events (CutterPathDesignAreaHubEvents.cpp, HubEventRouter.h).
    void __showUnselectedObjectHint();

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
    // The choosing session's state, and the session that works on it.
    ChoosingState m_choosing;
    AcceptedStockFit m_stockFitAccepted;
    std::unique_ptr<ChooseSession> m_pChooseSession;
    std::unique_ptr<ChooseMenuPolicy> m_pMenuPolicy;
    bool m_bSchemeGenerationRunning = false;
    // Installs the scene's answers on each workspace that binds.
    int m_workspaceViewListener = 0;
    bool m_bLoadProjecting = false;

    // --- Objects: layers, transforms, stock fitting, scene events ---
    // The gizmo anchor of the selection in the active work coordinate
    // system, and the selection's length, width and height.
    glm::vec3 m_selectionPosition{0.0f};
    glm::vec3 m_selectionSize{0.0f};
    std::unique_ptr<StockFitting> m_pStockFitting;
    std::unique_ptr<DesignTransforms> m_pTransforms;
    // The scene's events, with the hub subscriptions.
    std::unique_ptr<HubEventRouter> m_pHubEvents;
    std::unique_ptr<DesignEventFilter> m_pEventFilter;
    std::unique_ptr<WorkCoordinates> m_pWorkCoordinates;
    std::unique_ptr<OperationListBinding> m_pOperationList;
    std::unique_ptr<ObjectListRequests> m_pObjectList;
    std::unique_ptr<ProjectBinding> m_pProject;
    std::unique_ptr<SchemePageHost> m_pSchemePages;
    std::unique_ptr<SchemeModelRequests> m_pSchemeModels;
    std::unique_ptr<FaceContours> m_pContours;
    std::unique_ptr<ViewContextMenu> m_pContextMenu;
    std::unique_ptr<PcbWorkflowHost> m_pPcbHost;

    // --- Export and send, preview, display toggles, rotary supports and
    // scheme generation ---
    std::unique_ptr<JobExport> m_pJobExport;
    std::unique_ptr<DesignPreviewPlayer> m_pPreview;
    std::unique_ptr<SchemeGenerationRun> m_pSchemeRun;
    std::unique_ptr<StaleCardWatch> m_pStaleCards;
};
