#pragma once
// The machining-strategy page of the PCB wizard: one per machining side and
// one for drilling. The page is a view of the project's PCB part: every
// refresh brings the side's processes up to date and rebuilds the cards
// from the project, and every edit goes into the project at once. Deferred
// steps are zero-delay single shots bound to the page, so they are dropped
// with it.

#include "pcb/model/PCBEnums.h"
#include "project/ProjectRecord.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CutterCmbWgt;
class SchemeScenePort;
class PCBLayerStrategyInfo;
class SchemeInfoPCB;
class Scene;
class QAbstractButton;
class PCBStrategyWidgetUi;
class QCheckBox;
class QEvent;
class QHideEvent;
class QJsonValue;
class QProgressDialog;
class QShowEvent;
class QVBoxLayout;
class Tool;

class PCBStrategyWidget : public QWidget
{
    Q_OBJECT

public:
    // Makes the progress dialog of the copper recommendation (a plain
    // QProgressDialog unless replaced); the page configures and destroys it.
    using ProgressDialogMaker = std::function<QProgressDialog*(QWidget* parent)>;

    // Every edit goes into `record`; the page's scene work goes through
    // `scene` (null without a workspace: the scene work is skipped).
    PCBStrategyWidget(ProjectRecord record, std::shared_ptr<SchemeScenePort> scene,
                      QWidget* parent = nullptr);
    ~PCBStrategyWidget() override;

    // Stores the board mode and the side and sets the page's texts; call
    // `setDrillPage` first on the drilling page. Does not refresh.
    void setContext(PCBBoardMode boardMode, PCBExecutionSide side);
    void setDrillPage(bool drill);

    PCBExecutionSide side() const { return pageSide; }
    bool isDrillPage() const { return drillPage; }
    QString pageId() const;
    bool outlineSelectionInProgress() const { return outlineSelectionActive; }
    bool currentLayerOnlyVisible() const { return currentLayerOnlyTarget != -1; }
    bool currentLayerShowsOutline() const;
    // The sources the "current layer only" view shows.
    QStringList currentLayerSourceIds() const;

    void refreshFromProject();

    // A card's "Show current layer only" switch; `key` is the card's layer
    // type, -2 for the outline setup card.
    QCheckBox* addCurrentLayerOnlySwitch(QVBoxLayout* layout, QWidget* parent, int key,
                                         bool enabled);

    // Switches the side's process of that type on or off, with its
    // sources; the outline fallback stands in for a missing Outline
    // process. Does nothing on a read-only part.
    void setLayerEnabled(PCBLayerType type, bool enabled);
    // A parameter of the side's process of that type; a new dowel-pin
    // depth puts the dowel-pin operations out of date.
    void setLayerParameter(PCBLayerType type, const QString& key, const QJsonValue& value);
    // The tool of the side's process of that type; Copper keeps a list, of
    // which `slot` is the entry to set.
    void setLayerTool(PCBLayerType type, const QString& toolId, int slot);
    void setDrillGroupTool(const QString& groupId, const QString& toolId);
    // "%1 processes  ·  %2 enabled" of the side.
    void updateSummary();
    // The heights the job's operations travel at, from the operation
    // defaults (PCBClearance::forJob).
    void updateClearanceNote();
    // Says, while the side's copper is to be machined and no board outline
    // is available for it, that the copper pocket needs one and how the
    // user gives it.
    void updateOutlineNotice();
    // On the last page: what keeps Generate Path off (`why`, empty while it
    // is on), said on the page above the cards, not only in the disabled
    // button's tool tip.
    void setGenerationBlocked(const QString& why);

    void focusGenerationError(PCBLayerType layer);
    void clearGenerationError();
    void setActiveDrillToolEntry(const QString& entryId);
    void startOutlineSelectionIfAvailable();
    void setProgressDialogMaker(ProgressDialogMaker maker);

    // A selector of one library cutter among the others of its group, owned
    // by `parent`; an empty or unknown id shows a default tool alone.
    CutterCmbWgt* createToolSelector(const QString& toolId, QWidget* parent) const;
    // Keeps the outline mode buttons where they are on the screen across
    // the rebuild that follows an outline change.
    void rememberOutlineModePosition();
    void scheduleOutlineModePositionRestore();

    // The drill tools area of the drilling page: the rows of the side's
    // drill tool entries go to `layout`, the holes no tool can drill to
    // `summaryLayout` when given. Every drill tool edit ends in
    // `finishDrillToolEdit`: its message shown, the page refreshed and,
    // when something changed, the project marked.
    void addDrillToolSettings(QVBoxLayout* layout, QWidget* parent, QVBoxLayout* summaryLayout);
    void finishDrillToolEdit(bool changed, const QString& message, bool scrollToActive);

public slots:
    void setAllCardsCollapsed(bool collapsed);
    // The drill card's "Add tool" and reset buttons.
    void addDrillTool();
    void resetDrillTools();

signals:
    void sigStrategyChanged();
    void sigCopperToolReplaced();
    void sigOutlineUseCurrentSelectionRequested(int side);
    void sigOutlineCopperBoxRequested(int side);
    void sigOutlineSelectionCleared(int side);
    void sigOutlineModeChanged(int side, int mode);
    void sigOutlineSourceSideChanged(int side);
    void sigOutlineSourceFileChanged(int side, QString sourceId);
    void sigCurrentLayerOnlyVisibilityChanged(int side, bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The scene the page's outline and layers live in: the port's, as the
    // page's other scene work reaches it; null without one.
    Scene* boardScene() const;
    void rebuildCards();
    void scheduleCopperRecommendation();
    void recommendCopperToolsWithProgress();
    void updateAllCardsCollapseButton();
    void addLayerCards(int& count);
    // The page side's process of the kind when the page shows its card
    // (with a switch); null otherwise.
    const PCBLayerStrategyInfo* shownLayerProcess(const SchemeInfoPCB& pcb,
                                                  PCBLayerType type) const;
    // How many layer cards the page shows, and (into `enabled`) how many of
    // them are switched on.
    int countLayerProcesses(const SchemeInfoPCB& pcb, int& enabled) const;
    // The outline setup card and the outline fallback machining card; the
    // card builder decides whether each is shown.
    void addOutlineSetupCard();
    void addOutlineFallbackMachiningCard();
    void addDrillCard(int& count);
    QWidget* addDrillToolsArea(QWidget* content, QVBoxLayout* summaryLayout);
    // On the drilling page of a board whose drill files go to both sides:
    // which side's holes the page shows.
    void addDrillSideSwitch(int& count);
    void addLayerCardContents(QVBoxLayout* section, QAbstractButton* enable, PCBLayerType type,
                              bool dowelPins);
    void addToolsPanel(QVBoxLayout* section, QAbstractButton* enable, PCBLayerType type);
    void addDowelPinGroups(QVBoxLayout* section, QAbstractButton* enable);
    void commitCopperEndDepth(double value);
    void currentLayerOnlyToggled(int key, bool checked);
    void setCurrentLayerOnlySwitches(int target);
    void attemptOutlineSelection();
    void restoreOutlineModePosition();
    void startOutlineSelectionOnShow();
    bool refreshSideProcesses(PCBExecutionSide side);
    // A drill tool row's selector picked a tool or asked to delete.
    void replaceDrillTool(const QString& entryId, const Tool& tool);
    void deleteDrillTool(const QString& entryId);

    std::unique_ptr<PCBStrategyWidgetUi> ui;
    ProjectRecord record;
    // The port `scene` and the raw pointer the services take.
    std::shared_ptr<SchemeScenePort> scene;
    SchemeScenePort* scenePort = nullptr;
    PCBBoardMode boardMode = PCBBoardMode::Unknown;
    PCBExecutionSide pageSide = PCBExecutionSide::Unassigned;
    PCBLayerType generationErrorLayer = PCBLayerType::Unknown;
    bool drillPage = false;
    // The side the user turned the drilling page to; Unassigned until then.
    PCBExecutionSide chosenDrillSide = PCBExecutionSide::Unassigned;
    bool refreshing = false;
    bool copperToolReplacing = false;
    bool copperRecommendationScheduled = false;
    bool copperRecommendationRunning = false;
    bool bulkCollapsing = false;
    bool outlineSelectionActive = false;
    bool autoOutlineSelectionStarted = false;
    QPointer<QWidget> outlineModeAnchor;
    std::optional<int> outlineModeScrollOffset;
    int currentLayerOnlyTarget = -1;
    QString activeDrillToolEntryId;
    ProgressDialogMaker progressDialogMaker;
};
