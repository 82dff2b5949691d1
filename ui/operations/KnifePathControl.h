#pragma once
// The operation list of the Design page: it creates operations of a chosen
// kind in the current work coordinate system, shows one card per operation
// (KnifePathDragWdg) and an "Add Toolpath" button that asks for the kind
// chooser, keeps at most one card active, relays the cards' requests as the
// signals the page wires, and records what reached it, so that its owner
// can be checked.

#include "model/Coordinates.h"
#include "model/PathType.h"
#include "project/MachiningAngle.h"

#include <QList>
#include <QWidget>

#include <string>
#include <vector>

class KnifePathDragWdg;
class Paths;
class QListWidget;
class QListWidgetItem;
class ProjectBasicInfoLabelsWgt;
class QPushButton;

class KnifePathControl : public QWidget
{
    Q_OBJECT

public:
    explicit KnifePathControl(QWidget* parent = nullptr);

    // Fills the list from the current project, or empties it.
    void openProject();
    void clearProject();
    // The return button back to the scheme pages.
    void setBackBtnVisible(const bool& visible);
    bool isBackBtnVisible() const;
    QPushButton* backButton() const { return btnBack; }
    ProjectBasicInfoLabelsWgt* getProjectBasicInfoLabelsWgt() const { return labels; }
    // The project must be previewed before it is sent to the machine.
    void setNeedPreview(bool need) { needPreview = need; }
    bool isPreviewNeeded() const { return needPreview; }
    // Shows the state on the operation's card, which sets it on the
    // operation; nothing for an unknown id.
    void updatePathState(const std::string& id, PathState state);
    void setChooseObjList(const std::vector<std::string>& ids, int count, bool end);

    // What reached the list.
    int openCount() const { return opens; }
    int clearCount() const { return clears; }
    int chooseResults() const { return results; }
    const std::vector<std::string>& lastChosenIds() const { return chosen; }
    const std::vector<std::string>& refreshedPaths() const { return refreshed; }
    int nameChanges() const { return renames; }
    int toolNumberChanges() const { return toolNumberUpdates; }
    QList<bool> lastCoordinateEdit() const { return coordinateEdit; }
    // The cards in list order, and the card of an operation id (or null).
    QList<KnifePathDragWdg*> cards() const;
    KnifePathDragWdg* cardOf(const std::string& id) const;

public slots:
    // Reloads the card of that operation.
    void sltUpdatePathInfo(const std::string& id);
    void sltChangePathName() { ++renames; }
    // Every card shows its operation's name again.
    void sltUpdatePathListName();
    void sltEditCoordinateFinshed(bool top, bool bottom, bool front, bool back);
    // A new operation of `type` with its kind's defaults for the meshes,
    // appended to the current work coordinate system and opened in its
    // dialog; nothing without a current coordinate system or for an
    // unknown kind.
    void sltAddCutterPath(PathType type, std::vector<std::string> meshIds);

signals:
    void sigShowPathInfoWgt(Paths* path);
    void sigPreviewPath(QList<Paths*> paths);
    void sigExportToolPaths(QList<Paths*> paths);
    void sigSendToMachine(QList<Paths*> paths);
    void sigIsShowCutterPath(std::string id, std::vector<int> toolIndices, bool show);
    void sigGenerateContour(Paths* path);
    void sigClearContour(Paths* path);
    void sigApplyPath(Paths* path);
    void sigRecalculatePaths(QList<Paths*> paths);
    void sigStartChooseObj(std::vector<std::string> ids, QWidget* widget, int emChooseType);
    void sigEndChooseObj(bool contour);
    void sigClearChooseObj();
    void sigCloseChooseDlg(Paths* path);
    void sigActivePathChanged(Paths* path);
    void sigEnableMenuList(bool enable);
    void sigBackSchemeWgt();
    void sigEditCoordinate(bool top, bool bottom, bool front, bool back, OriginPoint origin,
                           bool fourAxis);
    void sigCurMachiningAngleChanged(MachiningAngle angle);
    void sigOpenKnifeTypeDlg();
    void sigDeletePathMesh(std::string id);
    void sigDeletePath(std::string id);

private:
    // One row per operation of the current work coordinate system.
    void refreshRows();
    void removeRows();
    void appendCard(Paths* path);
    void connectCard(KnifePathDragWdg* card, QListWidgetItem* row);
    void activate(KnifePathDragWdg* card);
    void removeCard(KnifePathDragWdg* card);
    void renumber();

    QPushButton* btnBack = nullptr;
    QPushButton* btnAddPath = nullptr;
    QListWidget* rows = nullptr;
    ProjectBasicInfoLabelsWgt* labels = nullptr;
    bool needPreview = false;
    int opens = 0;
    int clears = 0;
    std::vector<std::string> chosen;
    int chosenCount = 0;
    bool chosenEnd = false;
    // The operation whose card is choosing objects (not owned).
    Paths* chosenFor = nullptr;
    int results = 0;
    std::vector<std::string> refreshed;
    int renames = 0;
    int toolNumberUpdates = 0;
    QList<bool> coordinateEdit;
};
