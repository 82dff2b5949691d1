#pragma once
// The Operations panel of the Design page: the operations of the project's
// current machining face, one card (KnifePathDragWdg) per operation in
// machining order, with the face buttons and the work-origin dialog above
// and "Add Toolpath", "Recalculate", "Preview" and "Send to Machine" below.
//
// The panel creates new operations and copies in the current coordinate
// system, turns a drag of cards into the new machining order, keeps at most
// one card active and relays the cards' requests to the page as signals.
// It never deletes an operation: the coordinate system owns them and the
// page removes them on sigDeletePath. Cards are children of the list; the
// rows always show the current coordinate system's operations in order.
// Main thread only.

#include "model/Coordinates.h"
#include "model/PathType.h"
#include "project/MachiningAngle.h"

#include <QList>
#include <QMap>
#include <QSize>
#include <QWidget>

#include <string>
#include <vector>

class AllExpandCheckBox;
class BaseDragDropListWidget;
class ExportPathsWidget;
class KnifePathDragWdg;
class Paths;
class ProjectBasicInfoLabelsWgt;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidgetItem;
class QModelIndex;
class QPushButton;
class SetCoordinateDlg;

class KnifePathControl : public QWidget
{
    Q_OBJECT

public:
    explicit KnifePathControl(QWidget* parent = nullptr);
    ~KnifePathControl() override;

    // Rebuilds the cards for the operations (null entries skipped); after
    // it no card is active. Deletes no mesh and marks nothing changed.
    void setPathList(const QList<Paths*>& paths);
    // Fills the faces and cards from the current project, or resets them.
    void openProject();
    void clearProject();
    // The return button back to the scheme pages.
    void setBackBtnVisible(const bool& visible);
    bool isBackBtnVisible() const;
    QPushButton* backButton() const { return btnImgReturn; }
    ExportPathsWidget* exportDialog() const { return exportDlg; }
    ProjectBasicInfoLabelsWgt* getProjectBasicInfoLabelsWgt() const { return labels; }
    // Whether "Send to Machine" first offers a preview; the page sets it
    // after operations change, an accepted preview clears it.
    void setNeedPreview(bool need) { previewNeeded = need; }
    bool needPreview() const { return previewNeeded; }
    // Shows the state on the operation's card, which sets it on the
    // operation; an operation without a card just takes the state.
    void updatePathState(const std::string& id, const PathState& state);
    // Every card shown again with its operation's state and verdict: one
    // operation made judges its whole job, the cards made before included.
    void showJobVerdicts();
    // Hands chosen objects to the card that asked for them; `end` finishes
    // that choice.
    void setChooseObjList(const std::vector<std::string>& ids, const int& count, const bool& end);

    // The cards in list order, the card of an operation id (or null), the
    // active card (or null) and the operation choosing objects (or null).
    QList<KnifePathDragWdg*> cards() const;
    KnifePathDragWdg* cardOf(const std::string& id) const;
    KnifePathDragWdg* activeCard() const { return active; }
    Paths* choosingPath() const;

    // What the page handed on, for its owner's checks.
    int openCount() const { return opens; }
    int clearCount() const { return clears; }
    int chooseResults() const { return results; }
    const std::vector<std::string>& lastChosenIds() const { return chosen; }
    const std::vector<std::string>& refreshedPaths() const { return refreshed; }
    int nameChanges() const { return renames; }
    int toolNumberChanges() const { return toolNumberUpdates; }
    QList<bool> lastCoordinateEdit() const { return coordinateEdit; }

public slots:
    // A new operation of the kind for the meshes, appended to the current
    // coordinate system with its card active; refused without one.
    void sltAddCutterPath(PathType type, std::vector<std::string> vecCurSelectMeshes);
    void sltUpdatePathList();
    void sltUpdatePathListName();
    void sltUpdatePathInfo(const std::string& strPathID);
    void sltChangePathName(const std::string& strPathID, const QString& name);
    void sltUpdateCmbTools();
    void sltUpdateCutterPathSeqNum();
    void sltEditCoordinate(bool bShowTop, bool bShowBottom, bool bShowFront, bool bShowBack,
                           OriginPoint emPtType = OriginPoint(0));
    void sltEditCoordinateFinshed(bool bShowTop, bool bShowBottom, bool bShowFront, bool bShowBack);
    void sltCurMachiningAngleChanged(int nButtonId);
    void sltChangeShowState(bool state);
    void sltChangeExpandState(bool);
    void sltIsShowCutterPath(std::string strPathID, std::vector<int> vecCutterIndex, bool bShow);
    void sltChangeItemExpand(bool);
    void sltChangeItemHeight(QSize size);
    void sltDeleteDragWdgClicked();
    void sltStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget, int emChooseType);
    void sltClearChooseObj();
    void sltGenerateContour();
    void sltClearContour();
    void sltCloseChoose();
    // A copy of the operation as the last card, active; refused without a
    // current coordinate system.
    void sltCopyPathInfoWgt(Paths* pPathInfo);
    // The list model's report of a drop: the stored order follows the rows.
    void sltPathListRowMoved(const QModelIndex& parent, int start, int end,
                             const QModelIndex& destination, int row);

signals:
    void sigShowPathInfoWgt(Paths* path);
    void sigApplyPath(Paths* path);
    void sigEnableMenuList(bool bEnable);
    void sigEndChooseObj(bool bContour = false);
    void sigStartChooseObj(std::vector<std::string> lstObjID = {}, QWidget* widget = nullptr,
                           int emChooseType = 0);
    void sigClearChooseObj();
    void sigGenerateContour(Paths* path);
    void sigClearContour(Paths* path);
    void sigCloseChooseDlg(Paths* path);
    void sigIsShowCutterPath(std::string strPathID, std::vector<int> vecCutterIndex, bool bShow);
    void sigChangDisplayState(bool state);
    void sigChangExpandState(bool expand);
    void sigDeletePath(std::string strPathID);
    void sigDeletePathMesh(std::string strPathID);
    void sigActivePathChanged(Paths* path);
    void sigOpenKnifeTypeDlg();
    void sigRecalculatePaths(QList<Paths*> paths);
    void sigEditCoordinate(bool bShowTop, bool bShowBottom, bool bShowFront, bool bShowBack,
                           OriginPoint emPtType = OriginPoint(0), bool b4DType = false);
    void sigCurMachiningAngleChanged(MachiningAngle angle);
    void sigBackSchemeWgt();
    void sigUpdateCutterPathSeqNum();
    void sigPreviewPath(QList<Paths*> lstPathInfo);
    void sigExportToolPaths(QList<Paths*> lstPathInfo);
    void sigSendToMachine(QList<Paths*> lstPathInfo);

private slots:
    void on_btnTxtAddPath_clicked();
    void on_btnTxtReCalcPath_clicked();
    void on_btnImgCoordinateEdit_clicked();
    void on_btnImgReturn_clicked();
    void on_btnTxtMainPrevierPath_clicked();
    void on_btnTxtMainExportPath_clicked();

private:
    void buildForm();
    void connectForm();
    KnifePathDragWdg* __createPathDragWgt(Paths* path);
    void __clearAllPathAndWgt();
    // Takes every row out, deleting the cards later; `announce` emits each
    // operation's sigDeletePathMesh first.
    void removeAllRows(bool announce);
    void __setActivePathWidget(KnifePathDragWdg* card);
    // Deactivates the active card and, outside a rebuild, announces null.
    void releaseActiveCard();
    void onCardActivation(KnifePathDragWdg* card, bool activeNow);
    void onCurrentRowChanged(QListWidgetItem* current);
    KnifePathDragWdg* senderCard() const;
    // The card asking for a choice or a contour (null for another sender)
    // becomes the choosing one, and with `activate` the active one.
    KnifePathDragWdg* takeChoosingCard(bool activate);
    int rowOf(const QWidget* card) const;
    void showFaceButtons(bool top, bool bottom, bool front, bool back);
    // False with the warning when the current face has no coordinate
    // system, so nothing can be added to it.
    bool currentSystemOrRefuse(Coordinates*& system);
    QMap<int, QList<Paths*>> __getExportMapPathsList();
    void __initExportPathDlg();
    void __showExportPathsDialog(bool preview);
    // The check after generation again over the toolpaths the dialog
    // offers: a part moved since may stand in a toolpath's way now. Their
    // cards follow what it finds.
    void __recheckPartCollisions(const QMap<int, QList<Paths*>>& offered);

    ProjectBasicInfoLabelsWgt* labels = nullptr;
    QPushButton* btnImgReturn = nullptr;
    QLabel* lblImgOpreation = nullptr;
    QLabel* lblPathWgtTitle = nullptr;
    QPushButton* btnImgCoordinateEdit = nullptr;
    QWidget* wgtTabBar = nullptr;
    QPushButton* btnTop = nullptr;
    QPushButton* btnBottom = nullptr;
    QPushButton* btnFront = nullptr;
    QPushButton* btnBack = nullptr;
    QButtonGroup* faceButtons = nullptr;
    QCheckBox* chkIsShow = nullptr;
    AllExpandCheckBox* chkAllExpand = nullptr;
    BaseDragDropListWidget* listWidget = nullptr;
    QPushButton* btnTxtAddPath = nullptr;
    QPushButton* btnTxtReCalcPath = nullptr;
    QPushButton* btnTxtMainPrevierPath = nullptr;
    QPushButton* btnTxtMainExportPath = nullptr;

    // Made without a parent so that it floats over the window.
    SetCoordinateDlg* coordinateDlg = nullptr;
    // Made once as a child and filled afresh for every run.
    ExportPathsWidget* exportDlg = nullptr;
    KnifePathDragWdg* active = nullptr; // not owned
    // Kept as the operation's id, so that a rebuilt list never hands the
    // choice to a freed operation.
    std::string choosingPathId;
    bool bulkUpdate = false;
    // Set while the panel itself activates a card, whose own report of it
    // is no new activation.
    bool activating = false;
    bool previewNeeded = true;

    int opens = 0;
    int clears = 0;
    int results = 0;
    std::vector<std::string> chosen;
    std::vector<std::string> refreshed;
    int renames = 0;
    int toolNumberUpdates = 0;
    QList<bool> coordinateEdit;
};
