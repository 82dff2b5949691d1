/*
 * Builds the common frame of a scheme item card, a header above a body that opens with the object
 * chooser, and runs the choosing, sizing and tool recommendation that kinds of card build on.
 * Signals from the header and the chooser land in handlers that a kind can override or that pass
 * the request on as the card's own signal. Folding, showing and resizing lead to
 * updateTotalHeight, which picks one of three ways to measure and reports the result through
 * sigHeightChanged. A recommendation runs from a dirty flag through refreshTool into the tool slot
 * and then the notifier. The loading flag holds this back between beginLoading and finishLoading,
 * so those two calls belong together.
 */
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "project/ProjectManager.h"
#include "recommend/ToolRecommendationAPI.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/CardFormParts.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace {

constexpr int cardMinimumWidth = 284;
constexpr int unlimitedHeight = 16777215;

} // namespace

SchemeItemCardBase::SchemeItemCardBase(const QString& title, const int& objectCount,
                                       const std::vector<std::string>& meshIds, Interaction* facade,
                                       QWidget* parent)
    : QWidget(parent), m_nObjCount(objectCount), m_vecObjIds(meshIds), cardFacade(facade)
{
    setMinimumWidth(cardMinimumWidth);
    outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    headerRow = new PathControlHeaderWgt(this);
    outer->addWidget(headerRow);
    bodyWidget = new QWidget(this);
    bodyWidget->setObjectName(QStringLiteral("widget"));
    bodyColumn = new QVBoxLayout(bodyWidget);
    bodyColumn->setContentsMargins(12, 8, 12, 12);
    bodyColumn->setSpacing(8);
    chooseButton = new ChooseObjBtnWgt(bodyWidget);
    chooseButton->setObjectName(QStringLiteral("wgtChooseObj"));
    chooseButton->setFixedHeight(32);
    bodyColumn->addWidget(chooseButton);
    outer->addWidget(bodyWidget);
    // Folding acts on this pointer and not on bodyWidget itself, because wrapBodyInScrollArea
    // later redirects it to the scroll area.
    foldedWidget = bodyWidget;

    headerRow->setTitle(title);
    setItemTitle(title);
    // The first objects are set before the chooser's signals are connected below, so nothing the
    // chooser emits here reaches the handlers while the card is still being constructed.
    chooseButton->setChooseObjList(meshIds, objectCount, false);

    connect(headerRow, &PathControlHeaderWgt::sigDeleteClicked, this,
            &SchemeItemCardBase::sltDeleteClicked);
    connect(headerRow, &PathControlHeaderWgt::sigRenameFinished, this,
            &SchemeItemCardBase::sltRenameFinished);
    connect(headerRow, &PathControlHeaderWgt::sigCollapsedToggled, this,
            &SchemeItemCardBase::sltCollapsedToggled);
    // The chooser is connected through lambdas that call the card's methods by name. The call is
    // resolved when the signal arrives, so an override in a kind of card runs even though the
    // connection is made in the base constructor.
    connect(chooseButton, &ChooseObjBtnWgt::sigStartChooseObj, this,
            [this](std::vector<std::string> ids, QWidget* widget, int chooseType) {
                sltStartChooseObj(std::move(ids), widget, chooseType);
            });
    connect(chooseButton, &ChooseObjBtnWgt::sigEndChooseObj, this,
            [this](bool contour) { sltOnChooseObjEnded(contour); });
    connect(
        chooseButton, &ChooseObjBtnWgt::sigChooseResultCommitted, this,
        [this](const std::vector<std::string>& ids, int count) { chooseCommitted(ids, count); });
    connect(
        chooseButton, &ChooseObjBtnWgt::sigSelectionExplicitlyConfirmed, this,
        [this](const std::vector<std::string>& ids, int count) { selectionConfirmed(ids, count); });
    connect(chooseButton, &ChooseObjBtnWgt::sigClearChooseObjs, this, [this] { choiceCleared(); });
    connect(chooseButton, &ChooseObjBtnWgt::sigGenerateContour, this,
            [this] { generateContourRequested(); });
    connect(chooseButton, &ChooseObjBtnWgt::sigClearContour, this,
            [this] { clearContourRequested(); });
    connect(chooseButton, &ChooseObjBtnWgt::sigCloseChooseDlg, this,
            [this] { closeChooseDialogRequested(); });
    holdCuttersForTheLibrary();
}

SchemeItemCardBase::~SchemeItemCardBase()
{
    // The viewport belongs to the surrounding list, not to the card, so the filter is taken off it
    // when the card goes.
    if (listViewport)
        listViewport->removeEventFilter(this);
}

bool SchemeItemCardBase::eventFilter(QObject* watched, QEvent* event)
{
    // The room for a scrolled body depends on the list's viewport, so a resize there asks for a
    // new measurement. It is queued and not done inside the resize event. The event itself is
    // passed on, not consumed.
    if (event->type() == QEvent::Resize && listViewport && watched == listViewport)
        scheduleHeightUpdate();
    return QWidget::eventFilter(watched, event);
}

int SchemeItemCardBase::objectCount() const
{
    return chooseButton->getObjCount();
}

std::vector<std::string> SchemeItemCardBase::objectIds() const
{
    return chooseButton->getObjectIDList();
}

void SchemeItemCardBase::setObjects(const std::vector<std::string>& ids, int count)
{
    chooseButton->setChooseObjList(ids, count, true);
}

void SchemeItemCardBase::startFaceChoose()
{
    chooseButton->startChoose();
}

void SchemeItemCardBase::setEditEnabled(bool enabled)
{
    headerRow->setEditEnabled(enabled);
}

void SchemeItemCardBase::resetName(const QString& title)
{
    headerRow->setTitle(title);
}

void SchemeItemCardBase::setChooseType(CurrentCard card)
{
    chooseButton->setChooseType(card);
}

void SchemeItemCardBase::setUpTwoDForm(const char* name, QSize start, QSize minimum,
                                       int maximumHeight)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(tr("Form"));
    resize(start);
    setMinimumSize(minimum);
    setMaximumHeight(maximumHeight);
    bodyColumn->setSpacing(8);
    bodyColumn->setContentsMargins(8, 16, 8, 16);
}

// Both halves must hold: a positive count with an empty id list, or ids with a count of 0, is
// treated as no selection.
bool SchemeItemCardBase::hasSelectedObjects() const
{
    return objectCount() > 0 && !objectIds().empty();
}

Scene* SchemeItemCardBase::facadeScene() const
{
    return cardFacade ? cardFacade->getScene() : nullptr;
}

std::vector<Mesh*> SchemeItemCardBase::sceneSelection() const
{
    std::vector<Mesh*> meshes;
    Scene* scene = facadeScene();
    if (!scene)
        return meshes;
    for (Mesh* mesh : scene->selectedMeshes)
        if (mesh)
            meshes.push_back(mesh);
    return meshes;
}

// Ids that the scene cannot resolve are left out, so the result may be shorter than objectIds()
// and must not be paired with it by index. Without a facade or scene it is empty.
std::vector<Mesh*> SchemeItemCardBase::chosenMeshes() const
{
    std::vector<Mesh*> meshes;
    Scene* scene = facadeScene();
    if (!scene)
        return meshes;
    for (const std::string& id : objectIds())
        if (Mesh* mesh = scene->getMeshById(id))
            meshes.push_back(mesh);
    return meshes;
}

void SchemeItemCardBase::sltDeleteClicked()
{
    // No editor may keep a pointer into a card that is about to go.
    ProjectManager::getInstance().setCurPath(nullptr);
    emit sigDeleteWdg();
}

void SchemeItemCardBase::sltRenameFinished(QString cleanName)
{
    Q_UNUSED(cleanName)
}

void SchemeItemCardBase::sltCollapsedToggled(bool isCollapsed)
{
    if (collapseForm == CollapseForm::Remembering)
        foldRemembering(isCollapsed);
    else
        foldSimply(isCollapsed);
}

void SchemeItemCardBase::sltToolListHeightChanged(int listHeight)
{
    Q_UNUSED(listHeight)
    updateTotalHeight();
}

void SchemeItemCardBase::sltChangDisplayState(bool state)
{
    headerRow->setVisibilityChecked(state);
}

void SchemeItemCardBase::foldSimply(bool fold)
{
    collapsed = fold;
    foldedWidget->setVisible(!fold);
    updateTotalHeight();
}

// Folds to the header and later restores the exact height from before. With a 40 pixel header, a
// card folded at 300 stores 300 and unfolds to 300 without being measured again.
void SchemeItemCardBase::foldRemembering(bool fold)
{
    collapsed = fold;
    if (fold) {
        // A card that is already down to its header must not overwrite the remembered height: a
        // second fold at 40 would otherwise replace the 300. The body height is taken only while
        // the body is visible.
        if (height() > headerHeight()) {
            expandedHeight = height();
            if (foldedWidget->isVisible())
                expandedBodyHeight = foldedWidget->height();
        }
        foldedWidget->hide();
        // The collapsed flag is already set, so this sizes the card to its header and emits the
        // new height.
        updateTotalHeight();
        return;
    }
    foldedWidget->show();
    if (expandedHeight > headerHeight()) {
        if (expandedBodyHeight > 0)
            foldedWidget->setFixedHeight(expandedBodyHeight);
        setFixedHeight(expandedHeight);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        updateGeometry();
        const int w = width() > 0 ? width() : minimumWidth();
        emit sigHeightChanged(QSize(w, expandedHeight));
        return;
    }
    // With no expanded height remembered there is nothing to restore, so the card is measured once
    // control is back in the event loop, after the body has been shown.
    QTimer::singleShot(0, this, [this] { updateTotalHeight(); });
}

int SchemeItemCardBase::headerHeight() const
{
    return headerRow->height();
}

// The single entry point for sizing. A scroll area takes precedence over the collapse form, so a
// remembering card with a wrapped body is still sized by fitScrolledBody when this runs.
void SchemeItemCardBase::updateTotalHeight()
{
    if (bodyScroll) {
        fitScrolledBody(listBodyRoom(scrollOutsideList), scrollCap);
        return;
    }
    if (collapseForm == CollapseForm::Remembering) {
        fixHeightsFromBodyHint();
        return;
    }
    // Dropping the cached layout first makes the size hint reflect items that were just shown,
    // hidden or resized.
    bodyColumn->invalidate();
    bodyColumn->activate();
    fixHeights(bodyColumn->sizeHint().height());
}

// Sizes the card for a given body height. A body of 200 under a 40 pixel header gives 240 plus
// heightPad; a collapsed card gets the header height alone and its body height is left as it was.
void SchemeItemCardBase::fixHeights(int bodyHeight)
{
    if (collapsed) {
        setFixedHeight(headerHeight());
    } else {
        foldedWidget->setMinimumHeight(0);
        foldedWidget->setMaximumHeight(unlimitedHeight);
        foldedWidget->setFixedHeight(bodyHeight);
        setFixedHeight(bodyHeight + headerHeight() + heightPad);
    }
    emit sigHeightChanged(size());
}

// Moves the finished body into a scroll area that takes its place in the outer layout. From then
// on updateTotalHeight uses the scrolled sizing and folding hides the scroll area. `outsideList`
// is the room assumed when the card has no list above it, and `cap` limits the area when that room
// is too small for the content.
QScrollArea* SchemeItemCardBase::wrapBodyInScrollArea(const char* contentsName,
                                                      const char* contentsLayoutName,
                                                      int outsideList, int cap)
{
    scrollOutsideList = outsideList;
    scrollCap = cap;
    outer->removeWidget(bodyWidget);
    bodyScroll = new QScrollArea(this);
    bodyScroll->setObjectName(QStringLiteral("scrollArea"));
    bodyScroll->setWidgetResizable(true);
    bodyScroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget below hands its ownership to the scroll area.
    bodyScrollContents = new QWidget();
    bodyScrollContents->setObjectName(QLatin1String(contentsName));
    auto* contentsColumn = new QVBoxLayout(bodyScrollContents);
    contentsColumn->setObjectName(QLatin1String(contentsLayoutName));
    contentsColumn->setSpacing(0);
    contentsColumn->setContentsMargins(0, 0, 0, 0);
    bodyWidget->setParent(bodyScrollContents);
    contentsColumn->addWidget(bodyWidget);
    bodyScroll->setWidget(bodyScrollContents);
    outer->addWidget(bodyScroll);
    foldedWidget = bodyScroll;
    return bodyScroll;
}

// Adds up margins, visible items and the spacing between them. With margins of 8 and 12, spacing 8
// and two visible items of 32 around a hidden one, the sum runs 20, 52, 92; the hidden item adds
// neither height nor spacing. The layout's own minimum height is the lower bound.
int SchemeItemCardBase::scrolledBodyContentHeight() const
{
    bodyColumn->invalidate();
    bodyColumn->activate();
    // The body's own items, the hidden ones left out, measured one by one.
    const QMargins margins = bodyColumn->contentsMargins();
    int content = margins.top() + margins.bottom();
    int counted = 0;
    for (int i = 0; i < bodyColumn->count(); ++i) {
        QLayoutItem* item = bodyColumn->itemAt(i);
        if (item->spacerItem())
            continue;
        // Visibility is asked relative to the body, so items still count while the card or a
        // parent of it is not on screen.
        if (item->widget() && !item->widget()->isVisibleTo(bodyWidget))
            continue;
        if (counted > 0)
            content += bodyColumn->spacing();
        content += item->sizeHint().height();
        ++counted;
    }
    return std::max(content, bodyColumn->minimumSize().height());
}

// The room is the viewport of the nearest list above the card less the header: 600 with a 40 pixel
// header leaves 560. It never goes below 0, and a card outside a list gets `outsideList`.
int SchemeItemCardBase::listBodyRoom(int outsideList) const
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* list = qobject_cast<QListWidget*>(up))
            return std::max(0, list->viewport()->height() - headerHeight());
    return outsideList;
}

// Looks up the parents for the list, so it finds something only once the card has been placed in
// one; showEvent therefore calls it on each show of a scrolled card. After a viewport is found,
// further calls return at once and the filter is not installed again.
void SchemeItemCardBase::watchListViewport()
{
    if (listViewport)
        return;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* list = qobject_cast<QListWidget*>(up)) {
            listViewport = list->viewport();
            listViewport->installEventFilter(this);
            return;
        }
    }
}

// Fits the scroll area to the content or to the room. If 500 is needed and 560 is available, the
// area is 500 without a scroll bar, whatever the cap. With 450 available and a cap of 400 it is
// 400, and with 300 available it is 300, both with a bar when needed.
void SchemeItemCardBase::fitScrolledBody(int available, int cap)
{
    const int w = width() > 0 ? width() : minimumWidth();
    if (collapsed) {
        setFixedHeight(headerHeight());
        emit sigHeightChanged(QSize(w, headerHeight()));
        return;
    }
    // Lifts the size limits from the contents and the body, so that limits left by an earlier pass
    // do not distort the measurement or clip the content afterwards.
    const auto freeSizes = [this] {
        for (QWidget* widget : {bodyScrollContents, bodyWidget}) {
            widget->setMinimumSize(0, 0);
            widget->setMaximumSize(unlimitedHeight, unlimitedHeight);
        }
    };
    freeSizes();
    bodyScroll->setWidgetResizable(false);
    bodyScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int needed = scrolledBodyContentHeight();
    bodyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bodyScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bodyScroll->setWidgetResizable(true);
    int areaHeight = needed;
    if (available >= needed) {
        bodyScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        // Room of 0 still gives the area one pixel, so an expanded card stays one pixel taller
        // than its header.
        areaHeight = available == 0 ? 1 : std::min(available, cap);
        bodyScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    freeSizes();
    const int cardHeight = areaHeight + headerHeight();
    // Nothing is set or emitted when the sizes already match. This matters because a height signal
    // can make the list resize its viewport, which schedules this method again; the early return
    // lets that cycle come to rest. The minimum and maximum are compared too, since the height can
    // match by chance while the card is not yet held to it.
    if (height() == cardHeight && bodyScroll->height() == areaHeight &&
        minimumHeight() == cardHeight && maximumHeight() == cardHeight)
        return;
    bodyScroll->setFixedHeight(areaHeight);
    setFixedHeight(cardHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
    emit sigHeightChanged(QSize(w, cardHeight));
}

// The zero timer runs the update after the current event has been handled. With the card as its
// context, a pending call is dropped if the card is destroyed first.
void SchemeItemCardBase::scheduleHeightUpdate()
{
    QTimer::singleShot(0, this, [this] { updateTotalHeight(); });
}

// Measures the body by its own size hint for cards that remember their height. A body of 200 with
// a 40 pixel header and no outer spacing gives 242.
void SchemeItemCardBase::fixHeightsFromBodyHint()
{
    outer->invalidate();
    bodyColumn->invalidate();
    if (collapsed) {
        setFixedHeight(headerHeight());
    } else {
        foldedWidget->setMinimumHeight(0);
        foldedWidget->setMaximumHeight(unlimitedHeight);
        foldedWidget->adjustSize();
        const int bodyHeight = foldedWidget->sizeHint().height();
        foldedWidget->setFixedHeight(bodyHeight);
        const int cardHeight = bodyHeight + headerHeight() + outer->spacing() + 2;
        setFixedHeight(cardHeight);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        updateGeometry();
        // The measured heights replace the remembered ones, so a later unfolding returns to this
        // size. The collapsed branch leaves them alone, or the header height would be restored as
        // the expanded one.
        expandedHeight = cardHeight;
        expandedBodyHeight = bodyHeight;
    }
    const int w = width() > 0 ? width() : minimumWidth();
    emit sigHeightChanged(QSize(w, height()));
}

// Chooses the remembering collapse form, so it has to run before the first fold for the card to
// come back at its former height. It also empties the item title set by the constructor, while the
// header keeps showing its own.
void SchemeItemCardBase::setUpThreeDForm(const char* name, QSize start)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(tr("Form"));
    setItemTitle(QString());
    resize(start);
    setCollapseForm(CollapseForm::Remembering);
}

// The default merely forwards the request. An override that handles the choice itself has to emit
// sigStartChooseObj, or call this, if listeners are still to hear of it; the same goes for the
// other forwarding handlers below.
void SchemeItemCardBase::sltStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                                           int emChooseType)
{
    emit sigStartChooseObj(std::move(lstObjID), widget, emChooseType);
}

void SchemeItemCardBase::sltOnChooseObjEnded(bool bContour)
{
    emit sigEndChooseObj(bContour);
}

// A plain card does nothing when a choice is committed or confirmed; these two are hooks, and no
// signal of the card is sent from here.
void SchemeItemCardBase::chooseCommitted(const std::vector<std::string>& ids, int count)
{
    Q_UNUSED(ids)
    Q_UNUSED(count)
}

void SchemeItemCardBase::selectionConfirmed(const std::vector<std::string>& ids, int count)
{
    Q_UNUSED(ids)
    Q_UNUSED(count)
}

void SchemeItemCardBase::choiceCleared()
{
    emit sigClearChooseObj();
}

void SchemeItemCardBase::generateContourRequested()
{
    emit sigGenerateContour();
}

void SchemeItemCardBase::clearContourRequested()
{
    emit sigClearContour();
}

void SchemeItemCardBase::closeChooseDialogRequested()
{
    emit sigCloseChooseDlg();
}

void SchemeItemCardBase::followHoleChooseOptions()
{
    ChooseObjBtnWgt* button = chooseButton;
    // Publishes both options together, read back from the button. The handlers below must
    // therefore store the new value in the button first; the other way round, the previous value
    // would be published.
    const auto optionsChanged = [button] {
        StepFaceSelection::setThreadHoleChooseOptions(button->getSameDiameter(),
                                                      button->getSameDepth(), false);
    };
    connect(button, &ChooseObjBtnWgt::sigSameDiameterChanged, this,
            [button, optionsChanged](bool on) {
                button->setSameDiameter(on);
                optionsChanged();
            });
    connect(button, &ChooseObjBtnWgt::sigSameDepthChanged, this, [button, optionsChanged](bool on) {
        button->setSameDepth(on);
        optionsChanged();
    });
}

void SchemeItemCardBase::startFaceChoice(const StepFaceSelectionMap& faces,
                                         const std::vector<std::string>& ids, QWidget* widget,
                                         const std::function<void()>& afterStart)
{
    // The faces are this card's alone, and it holds no operation: one that
    // another card left current (a 3D contour's around whole bodies) would
    // otherwise be switched to single faces and take these faces as its own.
    const auto* button = qobject_cast<ChooseObjBtnWgt*>(widget);
    if (!button || !button->getPathInfo())
        ProjectManager::getInstance().setCurPath(nullptr);
    // The context is set before the start signal, so whoever reacts to the signal already finds
    // this card's faces. The count comes from the card's own chooser, even when `widget` is
    // another one.
    StepFaceSelection::setCurrentChooseFaceSelectionContext(faces, chooseButton->getObjCount());
    emit sigStartChooseObj(ids, widget, 1);
    // The caller's step runs after listeners have handled a direct start signal, but before the
    // selection mode is set and the stored faces are restored, so it must not count on either.
    if (afterStart)
        afterStart();
    if (cardFacade)
        cardFacade->setStepSelectModeToAll(false, false);
    // Restoring comes last, after the selection mode has been set. An empty map is skipped and
    // leaves the scene's selection as it is.
    if (!faces.empty())
        StepFaceSelection::restoreStepFaceSelectionMapToScene(faces);
}

bool SchemeItemCardBase::warnUnlessChosen(bool chosen)
{
    if (chosen)
        return true;
    MyMessageBox::warning(this, tr("Warning"), tr("Please select objects"));
    return false;
}

// Extends the failure text in place. An existing message is kept, otherwise the first reason is
// used, otherwise a general sentence. With no message and the reasons "A" and "B" the result is
// "A" followed by `turned`; no space is inserted, so `turned` has to bring its own.
void SchemeItemCardBase::sayTurnedToMilling(ToolRecommendationResponse& response,
                                            const QString& turned)
{
    QString& message = response.failure.message;
    if (message.isEmpty())
        message = response.failure.reasons.isEmpty() ? tr("No suitable drill tool found.")
                                                     : response.failure.reasons.first();
    message += turned;
}

void SchemeItemCardBase::putIntoSlot(CutterCmbWgt* slot, const ToolRecommendationResponse& response,
                                     Tool& kept, ToolApplyMode mode)
{
    if (mode == ApplyAndRestore)
        ToolSlotHelper::applyAndRestore(slot, response, kept);
    else
        ToolSlotHelper::applyFresh(slot, response, kept);
}

void SchemeItemCardBase::putIntoSlot(CutterCmbWgt* slot, const RecommendedToolResult& result,
                                     Tool& kept, ToolApplyMode mode)
{
    if (mode == ApplyAndRestore)
        ToolSlotHelper::applyAndRestore(slot, result, kept);
    else
        ToolSlotHelper::applyFresh(slot, result, kept);
}

void SchemeItemCardBase::addRecommendButton()
{
    btnRecommend = cardform::recommendButton(bodyWidget, "btn_RecommendTool");
    bodyColumn->addWidget(btnRecommend);
    // Connected here rather than by name, so a kind's own form cannot
    // connect it twice.
    connect(btnRecommend, &QPushButton::clicked, this,
            &SchemeItemCardBase::on_btn_RecommendTool_clicked);
}

// Creating the slot also switches on the automatic refreshes: markToolsDirty, finishLoading and
// showEvent recommend only when toolSelector is set. The connection keeps m_curTool in step with
// what is picked in the slot.
void SchemeItemCardBase::addSingleToolSlot()
{
    addRecommendButton();
    toolSelector = cardform::toolSlot(bodyWidget, "widget_tool");
    bodyColumn->addWidget(toolSelector);
    connect(toolSelector, &CutterCmbWgt::sigCutterChanged, this,
            [this](const Tool& picked) { m_curTool = picked; });
}

ToolRecommendationResponse SchemeItemCardBase::requestRecommendation()
{
    return ToolRecommendationResponse();
}

void SchemeItemCardBase::rememberRecommendation(const ToolRecommendationResponse& response)
{
    // The notice is cleared first, so the text of an earlier failure does not survive a
    // recommendation that found a tool.
    m_noCutterNotice.clear();
    if (!ToolRecommendationAPI::hasValidRecommendedTool(response))
        m_noCutterNotice = ToolRecommendationNotifier::buildUserMessage(
            ToolRecommendationNotifier::failureToReport(response));
}

// Asks once and uses the same response for the notice, the slot and the message. The notifier
// comes last, so the slot has already been filled when the user is told.
void SchemeItemCardBase::refreshTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy)
{
    const ToolRecommendationResponse response = requestRecommendation();
    rememberRecommendation(response);
    putIntoSlot(toolSelector, response, m_curTool, mode);
    ToolRecommendationNotifier::notify(this, response, policy);
}

void SchemeItemCardBase::refreshToolIfDirty(bool force, ToolApplyMode mode,
                                            ToolRecommendationNotifyPolicy policy)
{
    // `force` overrides a clean flag but not loading. A call during loading leaves the dirty flag
    // standing, so the request is not lost.
    if (m_bLoading || !(force || m_bToolsDirty))
        return;
    refreshTool(mode, policy);
    m_bToolsDirty = false;
}

void SchemeItemCardBase::markToolsDirty()
{
    m_bToolsDirty = true;
    // A kind without a tool slot keeps the flag for whoever fills its tools.
    if (m_bLoading || !toolSelector)
        return;
    refreshTool(ApplyAndRestore, ToolRecommendationNotifyPolicy::Immediate);
    m_bToolsDirty = false;
}

// Unlike markToolsDirty, this applies the result as a fresh one and does not ask to restore the
// kept tool, because the input it was chosen for has changed.
void SchemeItemCardBase::recommendationInputChanged()
{
    m_bToolsDirty = true;
    refreshToolIfDirty(false, ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

void SchemeItemCardBase::clearToolSlot()
{
    ToolSlotHelper::clearSlot(toolSelector, m_curTool);
}

bool SchemeItemCardBase::readyToRecommend()
{
    return warnUnlessChosen(chooseButton->getObjCount() >= 1);
}

void SchemeItemCardBase::on_btn_RecommendTool_clicked()
{
    if (!readyToRecommend())
        return;
    // The old tool is removed before asking, so it does not stay in the slot as if it were the new
    // answer. Setting the flag then lets the refresh pass without `force`.
    clearToolSlot();
    m_bToolsDirty = true;
    refreshToolIfDirty(false, ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

// The kind's own tool wins if it is a persisted selection; otherwise the first of the list stands
// in. With an empty list the kind's tool is returned even though it is not persisted, so callers
// still have to check it.
Tool SchemeItemCardBase::savedToolOf(const Tool& kindTool, const QList<Tool>& tools)
{
    if (!ToolSlotHelper::isPersistedSelection(kindTool) && !tools.isEmpty())
        return tools.first();
    return kindTool;
}

// Returns one tool or none. What the slot shows takes precedence over m_curTool, which counts only
// for a card without a slot.
QList<Tool> SchemeItemCardBase::persistedSlotTools() const
{
    const Tool shown = toolSelector ? toolSelector->getCurrentTool() : m_curTool;
    if (ToolSlotHelper::isPersistedSelection(shown))
        return {shown};
    return {};
}

// Stores the incoming state and suspends recommendations. Until finishLoading clears the flag,
// changes only mark the tools dirty, so each beginLoading needs its finishLoading.
void SchemeItemCardBase::beginLoading(const std::vector<std::string>& ids, int count,
                                      const QList<Tool>& tools)
{
    m_bLoading = true;
    m_nObjCount = count;
    m_vecObjIds = ids;
    m_lstTools = tools;
}

void SchemeItemCardBase::finishLoading(const Tool& tool)
{
    // A persisted tool is to be restored into the slot; anything else leaves the slot to the fresh
    // recommendation.
    finishLoading(tool, ToolSlotHelper::isPersistedSelection(tool) ? ApplyAndRestore : ApplyFresh);
}

void SchemeItemCardBase::finishLoading(const Tool& tool, ToolApplyMode mode,
                                       ToolRecommendationNotifyPolicy policy)
{
    // The chooser is filled while the loading flag is still up, so a change it sets off cannot
    // start a recommendation before m_curTool is in place.
    chooseButton->setChooseObjList(m_vecObjIds, m_nObjCount, true);
    m_curTool = ToolSlotHelper::isPersistedSelection(tool) ? tool : Tool();
    m_bLoading = false;
    // A card without a slot keeps this flag set, which tells the kind that its tools still have to
    // be filled.
    m_bToolsDirty = true;
    if (toolSelector) {
        refreshTool(mode, policy);
        m_bToolsDirty = false;
    }
    updateTotalHeight();
}

void SchemeItemCardBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (bodyScroll)
        watchListViewport();
    // Catches up on a recommendation still outstanding when the card appears. It is silent, so
    // merely showing a card does not bring up a message, and it restores the kept tool.
    if (!m_bLoading && m_bToolsDirty && toolSelector) {
        refreshTool(ApplyAndRestore, ToolRecommendationNotifyPolicy::Silent);
        m_bToolsDirty = false;
    }
    // Queued after the refresh, so the measurement sees the filled slot and the geometry the card
    // has once it is shown.
    if (bodyScroll)
        scheduleHeightUpdate();
}
