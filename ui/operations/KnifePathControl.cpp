// The panel's cards: building them, the active card, showing, folding and
// deleting, and the requests relayed for the page.
#include "ui/operations/KnifePathControl.h"

#include "library/ui/CutterInUse.h"

#include "model/Paths.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "ui/objects/SetCoordinateDlg.h"
#include "ui/operations/list/AllExpandCheckBox.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "widgets/BaseDragDropListWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>

// Order matters here. buildForm() runs before anything that touches the child widgets, since their
// pointers start as null. The dialog for the work origin and the export dialog follow, and
// connectForm() wires what is already built.
KnifePathControl::KnifePathControl(QWidget* parent) : QWidget(parent)
{
    buildForm();
    btnImgReturn->hide();
    coordinateDlg = new SetCoordinateDlg(ProjectManager::getInstance().getProjectInfo().b4DType);
    connect(coordinateDlg, &SetCoordinateDlg::sigEditCoordinate, this,
            [this](bool top, bool bottom, bool front, bool back, OriginPoint origin) {
                sltEditCoordinate(top, bottom, front, back, origin);
            });
    __initExportPathDlg();
    connectForm();
    // Qt matches slots named on_<objectName>_<signal> against the children that exist at this
    // moment, so a child named btnTxtAddPath drives on_btnTxtAddPath_clicked(). Renaming either
    // side, or creating the child after this call, silently breaks the button.
    QMetaObject::connectSlotsByName(this);
}

KnifePathControl::~KnifePathControl()
{
    // The cards and the list go after this panel's members: nothing of
    // theirs may reach the panel any more.
    for (KnifePathDragWdg* card : cards())
        card->disconnect(this);
    listWidget->disconnect(this);
    listWidget->model()->disconnect(this);
    active = nullptr;
    coordinateDlg->close();
    // The dialog has no parent, so Qt's child cleanup does not reach it and the panel must free it
    // here. close() takes it off the screen at once, while the deletion itself waits for the event
    // loop.
    coordinateDlg->deleteLater();
}

void KnifePathControl::connectForm()
{
    // A cutter deleted in the library: the cards of the operations that
    // lost it show what they have now.
    connect(&CutterInUse::instance(), &CutterInUse::cutterForgotten, this, [this] {
        for (KnifePathDragWdg* card : cards())
            if (Paths* path = card->getPathInfo();
                path && !CutterInUse::instance().missingFrom(path->getId()).isEmpty())
                card->setPathInfo(path);
    });
    // A cutter renamed in the library: the cards that list it show its name.
    connect(&CutterInUse::instance(), &CutterInUse::cutterRenamed, this,
            [this](const QString& cutterId) {
                for (KnifePathDragWdg* card : cards())
                    if (Paths* path = card->getPathInfo())
                        for (const Tool* tool : path->getTools())
                            if (tool && tool->getId() == cutterId) {
                                card->setPathInfo(path);
                                // One match is enough to refresh the card, even if the operation
                                // lists the cutter twice. The break leaves just the loop over the
                                // tools, so the remaining cards are still checked.
                                break;
                            }
            });
    // Both check boxes are wired to clicked, which Qt emits for a user's click but not for
    // setChecked() or setCheckState(). The panel can therefore correct the boxes from the cards'
    // states without sending a new command back to the cards.
    connect(chkIsShow, &QCheckBox::clicked, this, &KnifePathControl::sltChangeShowState);
    chkAllExpand->setTristate(true);
    connect(chkAllExpand, &QCheckBox::clicked, this, &KnifePathControl::sltChangeExpandState);
    faceButtons = new QButtonGroup(this);
    // The button ids are the face values themselves, so idClicked hands
    // sltCurMachiningAngleChanged() the face without any lookup.
    faceButtons->addButton(btnTop, MachiningTop);
    faceButtons->addButton(btnBottom, MachiningBottom);
    faceButtons->addButton(btnFront, MachiningFront);
    faceButtons->addButton(btnBack, MachiningBack);
    connect(faceButtons, &QButtonGroup::idClicked, this,
            &KnifePathControl::sltCurMachiningAngleChanged);
    btnFront->hide();
    btnBack->hide();
    btnBottom->hide();
    connect(listWidget, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { onCurrentRowChanged(current); });
    connect(listWidget->model(), &QAbstractItemModel::rowsMoved, this,
            &KnifePathControl::sltPathListRowMoved);
    // The panel listens to its own signal: emitting sigUpdateCutterPathSeqNum renumbers the cards
    // directly and tells outside listeners as well.
    connect(this, &KnifePathControl::sigUpdateCutterPathSeqNum, this,
            &KnifePathControl::sltUpdateCutterPathSeqNum);
    listWidget->setDragEnabled(true);
    listWidget->setDragDropMode(QAbstractItemView::InternalMove);
    listWidget->setSpacing(6);
    connect(&ProjectManager::getInstance(), &ProjectManager::sigPathListChanged, this, [this] {
        // With no current coordinate system an empty list is passed, which clears the panel
        // instead of leaving cards of operations that no longer belong to it.
        Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
        setPathList(system ? system->getPath() : QList<Paths*>());
    });
}

// --- Cards

QList<KnifePathDragWdg*> KnifePathControl::cards() const
{
    // The list is collected afresh from the rows on each call, so it follows the row order and
    // there is no second record to keep in step. Rows without a card widget are skipped.
    QList<KnifePathDragWdg*> result;
    for (int index = 0; index < listWidget->count(); ++index)
        if (auto* card =
                qobject_cast<KnifePathDragWdg*>(listWidget->itemWidget(listWidget->item(index))))
            result.append(card);
    return result;
}

KnifePathDragWdg* KnifePathControl::cardOf(const std::string& id) const
{
    for (KnifePathDragWdg* card : cards())
        if (card->getPathInfo() && card->getPathInfo()->getId() == id)
            return card;
    return nullptr;
}

Paths* KnifePathControl::choosingPath() const
{
    // An empty id means that no choice is running. A set id can still give null, when its card has
    // left the list.
    if (choosingPathId.empty())
        return nullptr;
    KnifePathDragWdg* card = cardOf(choosingPathId);
    return card ? card->getPathInfo() : nullptr;
}

KnifePathDragWdg* KnifePathControl::senderCard() const
{
    // sender() is valid only while a slot runs because of a signal. Called in any other way this
    // gives null, so the callers check the result before using it.
    return qobject_cast<KnifePathDragWdg*>(sender());
}

int KnifePathControl::rowOf(const QWidget* card) const
{
    for (int index = 0; index < listWidget->count(); ++index)
        if (listWidget->itemWidget(listWidget->item(index)) == card)
            return index;
    return -1;
}

void KnifePathControl::setPathList(const QList<Paths*>& paths)
{
    // Releasing comes before bulkUpdate is set, so the page hears that no operation is active
    // before the old cards go. While the new cards are built, the flag keeps row changes and
    // activation reports from making one of them active.
    releaseActiveCard();
    removeAllRows(false);
    bulkUpdate = true;
    for (Paths* path : paths)
        if (path)
            __createPathDragWgt(path);
    bulkUpdate = false;
    releaseActiveCard();
}

void KnifePathControl::removeAllRows(bool announce)
{
    // Deleted later: the request that rebuilds the list may come from a card.
    // The rows' going moves the current row, which activates no card.
    const bool wasBulk = bulkUpdate;
    // The previous value is restored at the end instead of plain false, so a caller that is
    // already in a bulk update stays in it.
    bulkUpdate = true;
    while (listWidget->count() > 0) {
        QListWidgetItem* row = listWidget->item(0);
        auto* card = qobject_cast<KnifePathDragWdg*>(listWidget->itemWidget(row));
        // Announced while the row is still in place, because the id is read through the card's
        // operation.
        if (announce && card && card->getPathInfo())
            emit sigDeletePathMesh(card->getPathInfo()->getId());
        if (card) {
            listWidget->removeItemWidget(row);
            card->hide();
            card->disconnect(this);
            card->deleteLater();
        }
        // takeItem() hands the row over to the caller, so it has to be deleted here. It also
        // shortens the list, which is why the loop keeps taking row 0.
        delete listWidget->takeItem(0);
    }
    listWidget->clear();
    bulkUpdate = wasBulk;
}

void KnifePathControl::__clearAllPathAndWgt()
{
    // Unlike setPathList(), this announces each operation's mesh for deletion and marks the
    // project changed. The active card is released first, so listeners drop the active operation
    // before its mesh is announced.
    releaseActiveCard();
    removeAllRows(true);
    ProjectManager::getInstance().setIsProjectChanged(true);
}

KnifePathDragWdg* KnifePathControl::__createPathDragWgt(Paths* path)
{
    auto* card = new KnifePathDragWdg(listWidget);
    connect(card, &KnifePathDragWdg::sigDeleteWdg, this,
            &KnifePathControl::sltDeleteDragWdgClicked);
    connect(card, &KnifePathDragWdg::sigHeightChanged, this,
            &KnifePathControl::sltChangeItemHeight);
    connect(card, &KnifePathDragWdg::sigExpandChanged, this,
            &KnifePathControl::sltChangeItemExpand);
    connect(card, &KnifePathDragWdg::sigShowPathInfoWgt, this,
            &KnifePathControl::sigShowPathInfoWgt);
    connect(card, &KnifePathDragWdg::sigEndChooseObj, this, &KnifePathControl::sigEndChooseObj);
    connect(card, &KnifePathDragWdg::sigEnableMenuList, this, &KnifePathControl::sigEnableMenuList);
    connect(card, &KnifePathDragWdg::sigApplyPath, this, &KnifePathControl::sigApplyPath);
    connect(card, &KnifePathDragWdg::sigCopyPathInfoWgt, this,
            &KnifePathControl::sltCopyPathInfoWgt);
    connect(card, &KnifePathDragWdg::sigIsShowCutterPath, this,
            &KnifePathControl::sltIsShowCutterPath);
    connect(card, &KnifePathDragWdg::sigStartChooseObj, this, &KnifePathControl::sltStartChooseObj);
    connect(card, &KnifePathDragWdg::sigClearChooseObj, this, &KnifePathControl::sltClearChooseObj);
    connect(card, &KnifePathDragWdg::sigGenerateContour, this,
            &KnifePathControl::sltGenerateContour);
    connect(card, &KnifePathDragWdg::sigClearContour, this, &KnifePathControl::sltClearContour);
    connect(card, &KnifePathDragWdg::sigCloseChooseDlg, this, &KnifePathControl::sltCloseChoose);
    connect(card, &KnifePathDragWdg::sigToolNumberChanged, this,
            &KnifePathControl::sltUpdatePathListName);
    // These two connections run from the panel to the card: one emission reaches all the cards, so
    // the show and expand boxes need no loop.
    connect(this, &KnifePathControl::sigChangDisplayState, card,
            &KnifePathDragWdg::sltChangDisplayState);
    connect(this, &KnifePathControl::sigChangExpandState, card,
            &KnifePathDragWdg::sltChangExpandState);
    // activationChanged carries just the flag, so the lambda captures the card. With the panel as
    // its context object, card->disconnect(this) cuts this connection along with the others.
    connect(card, &KnifePathDragWdg::activationChanged, this,
            [this, card](bool activeNow) { onCardActivation(card, activeNow); });
    listWidget->addCustomItem(card);
    // A row asks only for the card's least width: the list widens it to the
    // viewport, and scrolls sideways only when even that does not fit.
    if (QListWidgetItem* row = listWidget->item(listWidget->count() - 1)) {
        // minimumWidth() is 0 unless a minimum was set, and then the size hint stands in. A card
        // with a minimum of 320 asks for 320; one with 0 and a hint of 280 asks for 280.
        const int least =
            card->minimumWidth() > 0 ? card->minimumWidth() : card->minimumSizeHint().width();
        row->setSizeHint(QSize(least, row->sizeHint().height()));
    }
    // The operation is loaded last, once the signals are connected and the row exists. A height
    // reported during loading can then find its row; earlier, rowOf() would give -1 and
    // sltChangeItemHeight() would drop it.
    card->setPathInfo(path);
    emit sigUpdateCutterPathSeqNum();
    return card;
}

void KnifePathControl::sltUpdateCutterPathSeqNum()
{
    // The number counts rows, not cards: if the second of three rows had no card, the others would
    // show #1 and #3.
    int number = 1;
    for (int index = 0; index < listWidget->count(); ++index, ++number)
        if (auto* card =
                qobject_cast<KnifePathDragWdg*>(listWidget->itemWidget(listWidget->item(index))))
            card->setSeqNumber(QStringLiteral("#") + QString::number(number));
}

// --- The active card

void KnifePathControl::__setActivePathWidget(KnifePathDragWdg* card)
{
    // Choosing the card that is already active changes nothing and emits nothing. Otherwise the
    // old card is switched off before the new one is switched on, so two cards are not active
    // together.
    if (card == active)
        return;
    if (active)
        active->setActive(false);
    active = card;
    if (card) {
        // setActive(true) can report back into onCardActivation() while this call is still
        // running. As the card is already the active one, that report would announce the operation
        // a second time; the flag suppresses it.
        activating = true;
        card->setActive(true);
        activating = false;
    }
    if (!bulkUpdate)
        emit sigActivePathChanged(card ? card->getPathInfo() : nullptr);
}

void KnifePathControl::releaseActiveCard()
{
    if (!active)
        return;
    KnifePathDragWdg* card = active;
    // Cleared before the card is told, so code that runs from setActive(false) already finds no
    // active card.
    active = nullptr;
    card->setActive(false);
    if (!bulkUpdate)
        emit sigActivePathChanged(nullptr);
}

void KnifePathControl::onCardActivation(KnifePathDragWdg* card, bool activeNow)
{
    if (!activeNow || bulkUpdate || activating)
        return;
    // A repeated activation of the active card announces its operation again, so the page can
    // return to it, but leaves the project's current operation as it is.
    if (card == active) {
        emit sigActivePathChanged(card->getPathInfo());
        return;
    }
    __setActivePathWidget(card);
    if (card->getPathInfo())
        ProjectManager::getInstance().setCurPath(card->getPathInfo());
}

void KnifePathControl::onCurrentRowChanged(QListWidgetItem* current)
{
    // Qt reports a null current item when the list runs empty, and rows being removed or rebuilt
    // move the current row too. Neither is a choice by the user.
    if (bulkUpdate || !current)
        return;
    auto* card = qobject_cast<KnifePathDragWdg*>(listWidget->itemWidget(current));
    if (card && card != active)
        __setActivePathWidget(card);
    emit sigUpdateCutterPathSeqNum();
}

// --- Deleting, showing, folding

void KnifePathControl::sltDeleteDragWdgClicked()
{
    KnifePathDragWdg* card = senderCard();
    if (!card || !card->getPathInfo())
        return;
    // The id is copied because the page removes the operation on sigDeletePath. After that
    // emission the card's operation must not be read again.
    const std::string id = card->getPathInfo()->getId();
    if (choosingPathId == id)
        choosingPathId.clear();
    emit sigDeletePath(id);
    // Looked up after the emission, since a receiver may have rebuilt the list by then. The row is
    // then -1 and no other card's row is taken out; the card itself still exists, as cards are
    // deleted later.
    const int row = rowOf(card);
    if (card == active)
        releaseActiveCard();
    if (row >= 0) {
        // The row's going moves the current row, which activates no card.
        const bool wasBulk = bulkUpdate;
        bulkUpdate = true;
        listWidget->removeItemWidget(listWidget->item(row));
        delete listWidget->takeItem(row);
        bulkUpdate = wasBulk;
    }
    card->hide();
    card->disconnect(this);
    card->deleteLater();
    emit sigUpdateCutterPathSeqNum();
    ProjectManager::getInstance().setIsProjectChanged(true);
}

void KnifePathControl::sltChangeShowState(bool state)
{
    emit sigChangDisplayState(state);
}

void KnifePathControl::sltIsShowCutterPath(std::string strPathID, std::vector<int> vecCutterIndex,
                                           bool bShow)
{
    const QList<KnifePathDragWdg*> shown = cards();
    // The box is unticked when no operation with a card is shown. With two operations and one
    // hidden it stays ticked; with both hidden it is cleared. An empty list counts as shown.
    bool allHidden = !shown.isEmpty();
    for (KnifePathDragWdg* card : shown) {
        Paths* path = card->getPathInfo();
        if (!path)
            continue;
        // The new state is stored before the states are read below, so the box reflects this
        // change too.
        if (path->getId() == strPathID)
            path->setShowState(bShow);
        allHidden = allHidden && !path->getShowState();
    }
    chkIsShow->setChecked(!allHidden);
    emit sigIsShowCutterPath(strPathID, vecCutterIndex, bShow);
}

void KnifePathControl::sltChangeExpandState(bool)
{
    // The slot's argument is ignored because Qt passes true for a partly checked box as well.
    // Reading the state makes a full check the one case that sends true.
    emit sigChangExpandState(chkAllExpand->checkState() == Qt::Checked);
}

void KnifePathControl::sltChangeItemExpand(bool)
{
    const QList<KnifePathDragWdg*> shown = cards();
    if (shown.isEmpty())
        return;
    // Counts the cards whose isExpand() is true. Three of three check the box, two of three
    // uncheck it; the partly checked state is not used here. An empty list leaves the box
    // unchanged.
    int folded = 0;
    for (KnifePathDragWdg* card : shown)
        folded += card->isExpand() ? 1 : 0;
    chkAllExpand->setCheckState(folded == shown.size() ? Qt::Checked : Qt::Unchecked);
}

void KnifePathControl::sltChangeItemHeight(QSize size)
{
    const int row = rowOf(qobject_cast<QWidget*>(sender()));
    if (row < 0)
        return;
    QListWidgetItem* item = listWidget->item(row);
    // The row is 4 pixels taller than its card, so a card 120 high gets a row of 124. The width
    // stays at the least width set when the card was created.
    item->setSizeHint(QSize(item->sizeHint().width(), size.height() + 4));
}

// --- Relayed for the page

KnifePathDragWdg* KnifePathControl::takeChoosingCard(bool activate)
{
    KnifePathDragWdg* card = senderCard();
    if (!card)
        return nullptr;
    Paths* path = card->getPathInfo();
    // A card without an operation leaves the id empty, which also ends any earlier choice. Only
    // one choice is remembered, so a request from a second card replaces the first.
    choosingPathId = path ? path->getId() : std::string();
    if (activate) {
        __setActivePathWidget(card);
        ProjectManager::getInstance().setCurPath(path);
    }
    return card;
}

void KnifePathControl::sltStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                                         int emChooseType)
{
    // Picking objects also makes the card active and its operation current, whereas the contour
    // and close requests below pass false and leave the active card alone. A call that does not
    // come from a card is not relayed.
    if (takeChoosingCard(true))
        emit sigStartChooseObj(lstObjID, widget, emChooseType);
}

void KnifePathControl::sltClearChooseObj()
{
    if (takeChoosingCard(true))
        emit sigClearChooseObj();
}

void KnifePathControl::sltGenerateContour()
{
    if (KnifePathDragWdg* card = takeChoosingCard(false))
        emit sigGenerateContour(card->getPathInfo());
}

void KnifePathControl::sltClearContour()
{
    if (KnifePathDragWdg* card = takeChoosingCard(false))
        emit sigClearContour(card->getPathInfo());
}

void KnifePathControl::sltCloseChoose()
{
    if (KnifePathDragWdg* card = takeChoosingCard(false))
        emit sigCloseChooseDlg(card->getPathInfo());
}

void KnifePathControl::setChooseObjList(const std::vector<std::string>& ids, const int& count,
                                        const bool& end)
{
    chosen = ids;
    ++results;
    // The card is looked up by id at delivery, so a card rebuilt since the request still receives
    // the objects. With no choice running, the ids are recorded but reach no card.
    if (!choosingPathId.empty())
        if (KnifePathDragWdg* card = cardOf(choosingPathId))
            card->setChooseObjList(ids, count, end);
    // Cleared after the card has its objects, as the lookup above needs the id. With end false the
    // choice stays open and later calls reach the same card.
    if (end)
        choosingPathId.clear();
}

// --- Refreshing cards

void KnifePathControl::sltUpdatePathList()
{
    __clearAllPathAndWgt();
    if (Coordinates* system = ProjectManager::getInstance().getCurCoordinates())
        setPathList(system->getPath());
}

void KnifePathControl::sltUpdatePathListName()
{
    ++toolNumberUpdates;
    for (KnifePathDragWdg* card : cards())
        card->updatePathName();
}

void KnifePathControl::sltUpdatePathInfo(const std::string& strPathID)
{
    refreshed.push_back(strPathID);
    // Handing the card the operation it already holds makes it load that operation again. An id
    // without a card changes nothing on the panel.
    if (KnifePathDragWdg* card = cardOf(strPathID))
        card->setPathInfo(card->getPathInfo());
}

void KnifePathControl::sltChangePathName(const std::string& strPathID, const QString& name)
{
    ++renames;
    if (KnifePathDragWdg* card = cardOf(strPathID))
        card->setPathName(name);
}

void KnifePathControl::sltUpdateCmbTools()
{
    for (KnifePathDragWdg* card : cards())
        card->updateCmbTools();
}

void KnifePathControl::updatePathState(const std::string& id, const PathState& state)
{
    // Cards exist just for the current face, so an operation of another face is normally found
    // through the project instead and takes the state directly.
    if (KnifePathDragWdg* card = cardOf(id))
        card->updatePathState(state);
    else if (Paths* path = ProjectManager::getInstance().getPathFromID(id))
        path->setPathState(state);
}

void KnifePathControl::showJobVerdicts()
{
    for (KnifePathDragWdg* card : cards())
        if (const Paths* path = card->getPathInfo())
            card->updatePathState(path->getPathState());
}

void KnifePathControl::on_btnTxtAddPath_clicked()
{
    emit sigOpenKnifeTypeDlg();
}

void KnifePathControl::on_btnTxtReCalcPath_clicked()
{
    // The operations go out in card order, which is the machining order. A card without an
    // operation contributes a null entry.
    QList<Paths*> paths;
    for (KnifePathDragWdg* card : cards())
        paths.append(card->getPathInfo());
    emit sigRecalculatePaths(paths);
    emit sigChangDisplayState(true);
}
