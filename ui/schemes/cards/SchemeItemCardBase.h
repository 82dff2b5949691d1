#pragma once
// What every scheme item card shares: the header row "widget_knifePathContr"
// above the body "widget", whose first child is the choose-objects button
// "wgtChooseObj", wired here once to slots and hooks a kind may override;
// the signals the scheme page connects; the 2D and 3D form set-ups; the two
// collapse forms and the fixed-height protocol the page's list rows follow,
// a scrolled body's included; and, for the kinds with one tool slot, the
// recommend button "btn_RecommendTool", the slot "widget_tool" and the
// refresh machinery that keeps a saved tool while new recommendations
// arrive. The card kinds add their fields and record.

#include "cad/step/selection/StepFaceSelectionMap.h"
#include "model/Tool.h"
#include "recommend/ToolRecommendationNotifyPolicy.h"
#include "recommend/ToolRecommendationResponse.h"
#include "ui/objects/CurrentCard.h"
#include "ui/schemes/base/BaseItem.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <limits>
#include <string>
#include <vector>

class ChooseObjBtnWgt;
class Interaction;
class Mesh;
class CutterCmbWgt;
class Paths;
class PathControlHeaderWgt;
class QEvent;
class QPushButton;
class QScrollArea;
class QShowEvent;
class QVBoxLayout;
class Scene;

class SchemeItemCardBase : public QWidget, public BaseItem
{
    Q_OBJECT

public:
    // How a recommendation enters the tool slot: replacing it, or filling
    // its alternatives while a tool the user saved stays selected.
    enum ToolApplyMode { ApplyFresh = 0, ApplyAndRestore = 1 };

    // Shows the title in the header, keeps it as the item name and presets
    // the object choice. `facade` is the workspace the card chooses from and
    // measures in (null: a card with no workspace, which finds nothing).
    SchemeItemCardBase(const QString& title, const int& objectCount,
                       const std::vector<std::string>& meshIds, Interaction* facade,
                       QWidget* parent);
    ~SchemeItemCardBase() override;

    // A resize of the watched list viewport measures the card again.
    bool eventFilter(QObject* watched, QEvent* event) override;

    PathControlHeaderWgt* header() const { return headerRow; }
    ChooseObjBtnWgt* chooser() const { return chooseButton; }
    Interaction* facade() const { return cardFacade; }
    // The facade's scene; null without a facade or a scene.
    Scene* facadeScene() const;
    int objectCount() const;
    std::vector<std::string> objectIds() const;
    // Hands a finished choice to the button; no ids or a count below 1
    // clears it.
    void setObjects(const std::vector<std::string>& ids, int count);
    // Starts the object choice at once, as a press of the button would.
    virtual void startFaceChoose();

    void setEditEnabled(bool enabled);
    // A new header title; the item name stays.
    void resetName(const QString& title);
    bool isCollapsed() const { return collapsed; }

    // The page's request to recommend again (stock, material or machine may
    // have changed). While a record is applied it only flags the refresh.
    virtual void markToolsDirty();
    bool areToolsDirty() const { return m_bToolsDirty; }
    bool isLoading() const { return m_bLoading; }

    // The single tool slot and its current tool (kinds that have one).
    CutterCmbWgt* toolSlot() const { return toolSelector; }
    QPushButton* recommendButton() const { return btnRecommend; }
    Tool currentTool() const { return m_curTool; }
    // What the card's last recommendation said when it found no cutter
    // (its notice, naming the collet or cutter that would serve where the
    // recommendation knows one); empty once one was found.
    QString noCutterNotice() const { return m_noCutterNotice; }

    // Whether a cutter the card holds (its slot, its list, any selector of
    // its own) is the library cutter of that id.
    bool holdsCutter(const QString& cutterId) const;
    // The library deleted `cutter`: each place that held it holds "None"
    // in its group, and its selector says which cutter was deleted.
    void loseCutter(const Tool& cutter);

signals:
    void sigDeleteWdg();
    void sigHeightChanged(QSize size);
    void sigStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                           int emChooseType = 0);
    void sigEndChooseObj(bool bContour = false);
    void sigClearChooseObj();
    void sigGenerateContour();
    void sigClearContour();
    void sigCloseChooseDlg();
    void sigEnableMenuList(bool bEnable);
    void sigShowPathInfoWgt(Paths* pPathInfo);
    void sigRecommendToolClicked(Paths* pPathInfo);

public slots:
    // The choose-objects button's reports are wired once, here: each
    // default passes the report on to the page unchanged, and a kind
    // overrides those it answers itself (the 3D cards prepare a face choice
    // before they pass the start on).
    virtual void sltStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                                   int emChooseType = 0);
    virtual void sltOnChooseObjEnded(bool bContour);
    virtual void sltDeleteClicked();
    // The new title stays in the header only.
    void sltRenameFinished(QString cleanName);
    void sltCollapsedToggled(bool isCollapsed);
    void sltToolListHeightChanged(int listHeight);
    void sltChangDisplayState(bool state);
    void on_btn_RecommendTool_clicked();

protected:
    enum class CollapseForm {
        Simple,     // hide the body and measure again
        Remembering // restore the height the card had before collapsing
    };

    QWidget* body() const { return bodyWidget; }
    QVBoxLayout* bodyLayout() const { return bodyColumn; }
    QVBoxLayout* outerLayout() const { return outer; }
    // The widget hidden while collapsed: the body, or a scroll area around it.
    void setFoldedWidget(QWidget* widget) { foldedWidget = widget; }
    void setCollapseForm(CollapseForm form) { collapseForm = form; }
    void setChooseType(CurrentCard card);
    // The 2D kinds' form: names, window title, start, minimum and maximum
    // sizes, and the body column (spacing 8, margins 8, 16, 8, 16).
    void setUpTwoDForm(const char* name, QSize start, QSize minimum,
                       int maximumHeight = QWIDGETSIZE_MAX);
    // The choose button reports a count above 0 and some ids.
    bool hasSelectedObjects() const;
    // The facade's scene's selected meshes (nulls left out); none without
    // a scene.
    std::vector<Mesh*> sceneSelection() const;
    // The meshes of the button's ids that the facade's scene still holds.
    std::vector<Mesh*> chosenMeshes() const;

    // Fixes the card's height as the page's list row needs it and reports
    // it. A scrolled body fits the list's room; the remembering form
    // measures the body's hint (fixHeightsFromBodyHint); otherwise the body
    // layout is measured and `heightPad` is added to an expanded card.
    virtual void updateTotalHeight();
    void setHeightPad(int pad) { heightPad = pad; }
    // Collapsed: the header's height; expanded: the body fixed at
    // `bodyHeight`, the card at body, header and pad.
    void fixHeights(int bodyHeight);
    int headerHeight() const;
    // The 3D cards' measure: the body released and fixed at its widget's
    // size hint, the card at body, header, outer spacing and 2, both kept
    // for the next expand; reported with the card's width.
    void fixHeightsFromBodyHint();
    // The next expand measures again instead of restoring.
    void forgetExpandedHeights() { expandedHeight = expandedBodyHeight = 0; }
    // The 3D cards' form: names, window title, start size, the remembering
    // collapse form; the item is named by its row, not by its title.
    void setUpThreeDForm(const char* name, QSize start);

    // More of what the choose-objects button reports (see the two slots
    // above); a commit and an explicit confirmation have no page signal.
    virtual void chooseCommitted(const std::vector<std::string>& ids, int count);
    virtual void selectionConfirmed(const std::vector<std::string>& ids, int count);
    virtual void choiceCleared();
    virtual void generateContourRequested();
    virtual void clearContourRequested();
    virtual void closeChooseDialogRequested();
    // Hole choices: the button's same-diameter and same-depth switches
    // follow into the running face choice.
    void followHoleChooseOptions();
    // Starts the STEP face choice a kind has begun: the running choice gets
    // `faces` and the button's count, the page starts it as a face choice,
    // `afterStart` runs, faces alone become pickable and `faces` show again.
    void startFaceChoice(const StepFaceSelectionMap& faces, const std::vector<std::string>& ids,
                         QWidget* widget, const std::function<void()>& afterStart = {});
    // A recommend button's check: with nothing `chosen` the warning
    // "Please select objects", and false.
    bool warnUnlessChosen(bool chosen);
    // A response into `slot`, keeping `kept` when restoring.
    // Words a drilling answer that found no drill for the turn to milling:
    // its own message, else its first reason, else that no drill fits,
    // followed by `turned`.
    static void sayTurnedToMilling(ToolRecommendationResponse& response, const QString& turned);
    static void putIntoSlot(CutterCmbWgt* slot, const ToolRecommendationResponse& response,
                            Tool& kept, ToolApplyMode mode);
    static void putIntoSlot(CutterCmbWgt* slot, const RecommendedToolResult& result, Tool& kept,
                            ToolApplyMode mode);

    // Kinds whose body scrolls inside the card: the body moves into a
    // frameless scroll area (contents `contentsName`), which then folds in
    // its place. The area takes the room the enclosing list leaves
    // (`outsideList` in no list), at most `cap`; a shown card watches the
    // list's viewport and measures again.
    QScrollArea* wrapBodyInScrollArea(const char* contentsName, const char* contentsLayoutName,
                                      int outsideList = 0,
                                      int cap = std::numeric_limits<int>::max());
    // The body's shown items measured one by one (what a scrolled body
    // would need), at least the layout's minimum.
    int scrolledBodyContentHeight() const;
    // The room the enclosing list's viewport leaves below the header, or
    // `outsideList` when the card is in no list.
    int listBodyRoom(int outsideList) const;
    // Starts watching the enclosing list's viewport for resizes (once).
    void watchListViewport();
    QObject* watchedListViewport() const { return listViewport; }
    // Fits the scroll area to the body, capped by `available` (and `cap`),
    // and fixes the card; reports only a changed height.
    void fitScrolledBody(int available, int cap);
    void scheduleHeightUpdate();

    // For kinds that run their own refresh passes.
    void setLoading(bool on) { m_bLoading = on; }
    void setToolsDirty(bool on) { m_bToolsDirty = on; }

    // Adds the recommend button and the single tool slot to the body.
    void addSingleToolSlot();
    // Adds only the recommend button (kinds with a tool list).
    void addRecommendButton();
    // The kind's recommendation for its fields; an empty response when it
    // has none.
    virtual ToolRecommendationResponse requestRecommendation();
    // Asks, puts the answer into the slot and reports a failure by policy.
    virtual void refreshTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy);
    void refreshToolIfDirty(bool force, ToolApplyMode mode, ToolRecommendationNotifyPolicy policy);
    // An input of the recommendation changed: recommend afresh, at once.
    void recommendationInputChanged();
    // Empties the slot and its recommendation state.
    virtual void clearToolSlot();
    // Whether the recommend button may run; the default needs an object.
    virtual bool readyToRecommend();

    // The record's tool as the user's saved choice: the kind's tool when it
    // has a name, else the first of the record's tool list.
    static Tool savedToolOf(const Tool& kindTool, const QList<Tool>& tools);
    // The slot's tool when it is the user's saved choice, else nothing.
    QList<Tool> persistedSlotTools() const;
    // Starts applying a record: refreshes only flag until it finishes.
    void beginLoading(const std::vector<std::string>& ids, int count, const QList<Tool>& tools);
    // Takes `tool` when it is a saved choice, ends loading, recommends
    // silently (keeping that choice) and measures again.
    void finishLoading(const Tool& tool);
    // As above with the kind's own apply mode and notify policy.
    void
    finishLoading(const Tool& tool, ToolApplyMode mode,
                  ToolRecommendationNotifyPolicy policy = ToolRecommendationNotifyPolicy::Silent);
    void setCurrentTool(const Tool& tool) { m_curTool = tool; }
    // Keeps what `response` says for noCutterNotice(): its notice when it
    // holds no cutter, else nothing.
    void rememberRecommendation(const ToolRecommendationResponse& response);

    void showEvent(QShowEvent* event) override;

    int m_nObjCount = 0;
    std::vector<std::string> m_vecObjIds;
    QList<Tool> m_lstTools;
    // The tool slot's tool, and the refresh flags: dirty until the next
    // recommendation, loading while a record is applied.
    Tool m_curTool;
    bool m_bToolsDirty = true;
    bool m_bLoading = false;

private:
    Interaction* cardFacade = nullptr;

    // The card counts as a user of the cutters it holds when the library
    // deletes one (CutterInUse), until it is destroyed.
    void holdCuttersForTheLibrary();

    QString m_noCutterNotice;
    void foldSimply(bool fold);
    void foldRemembering(bool fold);

    PathControlHeaderWgt* headerRow = nullptr;
    QVBoxLayout* outer = nullptr;
    QWidget* bodyWidget = nullptr;
    QWidget* foldedWidget = nullptr;
    QVBoxLayout* bodyColumn = nullptr;
    ChooseObjBtnWgt* chooseButton = nullptr;
    QPushButton* btnRecommend = nullptr;
    CutterCmbWgt* toolSelector = nullptr;
    QScrollArea* bodyScroll = nullptr;
    int scrollOutsideList = 0;
    int scrollCap = std::numeric_limits<int>::max();
    QWidget* bodyScrollContents = nullptr;
    QPointer<QObject> listViewport;
    CollapseForm collapseForm = CollapseForm::Simple;
    int heightPad = 0;
    int expandedHeight = 0;
    int expandedBodyHeight = 0;
    bool collapsed = false;
};
