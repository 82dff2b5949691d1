/*
 * Runs one choosing session behind a row of three buttons and keeps its result as an id list with
 * a separate count. A click starts the session: an inner button only sends the start signal, while
 * an outer one usually creates and opens a popup and relays that popup's signals. Picks come back
 * through setChooseObjList, which either hands them on to the open popup or takes them over, and
 * the session ends by confirming, by the popup finishing, by clearing or by a forced finish. The
 * flag bIsEndChoose, the checked state of the choose button and the popup's open state together
 * describe the session, so each ending has to bring them back in line.
 */
#include "ui/objects/ChooseObjBtnWgt.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Paths.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/objects/SelectObjectPopupBase.h"
#include "ui/objects/SelectObjectPopupFactory.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <array>

namespace {

// Card types 12 to 14: the 2D pocket picks same-size shapes, the 2D thread
// and drill same-diameter circles.
constexpr std::array<int, 3> kSameGroupModeOfCard = {2, 1, 1};

bool isContourOrChamfer3D(const Paths* path)
{
    return path &&
           (path->getType() == PathType::Contour3D || path->getType() == PathType::Chamfer3D);
}

// Which popup class an operation calls for: replacing the operation by one
// of another group replaces the popup.
int popupGroupOf(const Paths* path)
{
    // No operation and every type not listed share group 0, so going from null to such an
    // operation keeps an existing popup unless the card type changes too.
    if (!path)
        return 0;
    switch (path->getType()) {
    case PathType::Contour3D:
        return 1;
    case PathType::Chamfer3D:
        return 2;
    case PathType::Pocket3D:
        return 3;
    default:
        return 0;
    }
}

// The search starts at the parent, so a widget is never reported as its own owner. A null start or
// a chain without a T gives null.
template <typename T> T* nearestAncestor(const QWidget* from)
{
    for (QWidget* w = from ? from->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* found = qobject_cast<T*>(w))
            return found;
    return nullptr;
}

const char* const kChoosingEmptyStyle =
    "QPushButton#btnChooseObj{background-color: #F7FAFB;qproperty-icon: "
    "url(:/images/ToolPath/btnChoose0Obj.svg);border-radius: 6px;border: 1px solid "
    "#A4A7AB;color: #17B855;}";
const char* const kIdleEmptyStyle =
    "QPushButton#btnChooseObj{background-color: #FFFFFF;qproperty-icon: "
    "url(:/images/ToolPath/btnChooseHaveObjSucc.svg);border-radius: 6px;border: 1px solid "
    "#DEE4E9;color: #17B855;}";
const char* const kChoosingStyle =
    "QPushButton#btnChooseObj{background-color: #F7FAFB;qproperty-icon: "
    "url(:/images/ToolPath/btnChooseHaveObj.svg);border-radius: 6px;border: 1px solid "
    "#DEE4E9;color: #1B1B1B;}";
const char* const kIdleStyle =
    "QPushButton#btnChooseObj{qproperty-icon: url(:/images/ToolPath/btnChooseHaveObjSucc.svg);"
    "border: 1px solid #DEE4E9;color: #17B855;}";

} // namespace

ChooseObjBtnWgt::ChooseObjBtnWgt(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ChooseObjBtnWgt"));
    resize(400, 32);
    setWindowTitle(tr("Choose Object"));
    strDefaultText = tr("Select");
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    btnChooseObj = new QPushButton(tr("Select"), this);
    // The style sheets above select the button by this object name. Renaming it would drop their
    // colours and icons.
    btnChooseObj->setObjectName(QStringLiteral("btnChooseObj"));
    btnChooseObj->setCheckable(true);
    btnChooseObj->setMinimumSize(100, 32);
    btnChooseObj->setMaximumSize(16777215, 32);
    btnImgOkObj = new QPushButton(this);
    btnImgOkObj->setObjectName(QStringLiteral("btnImgOkObj"));
    btnImgOkObj->setFixedSize(32, 32);
    btnImgDelObj = new QPushButton(this);
    btnImgDelObj->setObjectName(QStringLiteral("btnImgDelObj"));
    btnImgDelObj->setFixedSize(32, 32);
    layout->addWidget(btnChooseObj);
    layout->addWidget(btnImgOkObj);
    layout->addWidget(btnImgDelObj);
    // The three slots are connected by hand. Calling connectSlotsByName on this widget as well
    // would match their names and run each one twice per click.
    connect(btnChooseObj, &QPushButton::clicked, this, &ChooseObjBtnWgt::on_btnChooseObj_clicked);
    connect(btnImgOkObj, &QPushButton::clicked, this, &ChooseObjBtnWgt::on_btnImgOkObj_clicked);
    connect(btnImgDelObj, &QPushButton::clicked, this, &ChooseObjBtnWgt::on_btnImgDelObj_clicked);
    btnImgOkObj->hide();
    btnImgDelObj->hide();
    btnChooseObj->setChecked(false);
    __updateButtonAppearance(0, false, true);
}

ChooseObjBtnWgt::~ChooseObjBtnWgt()
{
    __dropPopup();
}

// Lets go of the popup for good. __hidePopup, in contrast, keeps it alive for the next session.
void ChooseObjBtnWgt::__dropPopup()
{
    if (!pPopup)
        return;
    SelectObjectPopupBase* old = pPopup.data();
    // Cleared before hide(), so that anything hide() sets off that comes back to this button
    // already finds no popup.
    pPopup = nullptr;
    old->hide();
    old->disconnect(this);
    disconnect(old, nullptr, this, nullptr);
    // The popup holds the operation of a card that may go with this button:
    // once hidden and cut off it is never told anything again.
    old->setPathInfo(nullptr);
    // Deletion waits for the event loop, because the popup may still be on the call stack as the
    // sender of the signal being handled.
    old->deleteLater();
}

SelectObjectPopupBase* ChooseObjBtnWgt::popup() const
{
    return pPopup.data();
}

// --- configuration ---

void ChooseObjBtnWgt::setPathInfo(Paths* path)
{
    // The card type is resolved from the new operation and the current card, and the old group is
    // read from the old operation, so both come before the members are overwritten. The old
    // operation must therefore still exist during this call.
    const CurrentCard card = SelectObjectPopupFactory::resolveCardType(path, emCurrentCard);
    const int oldGroup = popupGroupOf(pPathInfo);
    const CurrentCard oldCard = emCurrentCard;
    pPathInfo = path;
    emCurrentCard = card;
    if (!__shouldUsePopup())
        return;
    const bool sameGroup = oldGroup == popupGroupOf(path);
    // A popup that is kept here does not get the new operation yet. on_btnChooseObj_clicked passes
    // it on before the popup is shown.
    if (sameGroup && oldCard == card) {
        if (!pPopup)
            __initPopup();
        return;
    }
    // Within one group a selection card can be switched to another card type in place. Any other
    // popup, or a change of group such as Contour3D (1) to Pocket3D (3), needs a new one.
    if (sameGroup) {
        if (SelectObject3DCard* selectCard = __popupCard()) {
            selectCard->setCardType(card);
            return;
        }
    }
    __dropPopup();
    __initPopup();
}

void ChooseObjBtnWgt::setChooseType(const CurrentCard& card)
{
    if (card == emCurrentCard)
        return;
    emCurrentCard = card;
    if (SelectObject3DCard* selectCard = __popupCard()) {
        selectCard->setCardType(card);
        return;
    }
    // A popup that is not a selection card cannot change its card type, so it is replaced. An
    // inner button stops after the drop and has none.
    __dropPopup();
    if (__shouldUsePopup())
        __initPopup();
}

void ChooseObjBtnWgt::setIsInDlg(const bool& inDlg)
{
    nIsInDlg = inDlg ? 1 : 0;
}

// Only creates the popup in advance; __initPopup leaves it hidden. Passing false does nothing.
void ChooseObjBtnWgt::setIsShowChooseDlg(const bool& show)
{
    if (show)
        __initPopup();
}

void ChooseObjBtnWgt::setDefaultText(const QString& text)
{
    strDefaultText = text;
    // The default text is visible only while the count is 0, so with picks present the button
    // keeps showing their number.
    __updateButtonAppearance(nObjCount, btnChooseObj->isChecked(), bIsEndChoose);
}

void ChooseObjBtnWgt::setExternalChooseContextWidget(QWidget* widget)
{
    pExternalChooseContext = widget;
}

// The value is stored even without a popup, since __initPopup and each opening copy it into the
// card.
void ChooseObjBtnWgt::setSameDiameter(bool on)
{
    bSameDiameter = on;
    if (SelectObject3DCard* selectCard = __popupCard())
        selectCard->setSameDiameter(on);
}

void ChooseObjBtnWgt::setSameDepth(bool on)
{
    bSameDepth = on;
    if (SelectObject3DCard* selectCard = __popupCard())
        selectCard->setSameDepth(on);
}

bool ChooseObjBtnWgt::getSameDiameter() const
{
    // While the card is open its own switch decides; otherwise the value remembered here does.
    if (SelectObject3DCard* selectCard = __popupCard(); selectCard && selectCard->isOpen())
        return selectCard->getSameDiameter();
    return bSameDiameter;
}

void ChooseObjBtnWgt::setStepFaceAutoSelectMode(StepFaceAutoSelectMode mode)
{
    emAutoSelectMode = mode;
    // Down the chain of nested selection cards, each executor in turn.
    for (SelectObject3DCard* card = __popupCard(); card;) {
        ChooseObjBtnWgt* executor = card->chooseObjBtn();
        // An executor that is this very button would make the walk go round in circles, so it ends
        // the loop.
        if (!executor || executor == this)
            break;
        executor->emAutoSelectMode = mode;
        card = executor->__popupCard();
    }
}

// --- same-group picking ---

Choose2DSameGroupMode ChooseObjBtnWgt::getSameGroupPickMode() const
{
    if (!supportsSameGroupPick())
        return static_cast<Choose2DSameGroupMode>(0);
    // The table is indexed by the distance from Card2DPocket, so its entries must follow the order
    // of the card types. With types 12 to 14, card 14 gives index 2 and mode 1. The range test
    // above keeps the index inside the table.
    return static_cast<Choose2DSameGroupMode>(
        kSameGroupModeOfCard[static_cast<size_t>(emCurrentCard - Card2DPocket)]);
}

bool ChooseObjBtnWgt::supportsSameGroupPick() const
{
    return emCurrentCard >= Card2DPocket && emCurrentCard <= Card2DDrill;
}

bool ChooseObjBtnWgt::isAutoSelectSameGroupEnabled() const
{
    if (!supportsSameGroupPick())
        return false;
    if (SelectObject3DCard* selectCard = __popupCard(); selectCard && selectCard->isOpen())
        return selectCard->getSameDiameter();
    return bSameDiameter;
}

// --- appearance ---

void ChooseObjBtnWgt::__updateButtonAppearance(int count, bool checked, bool ended)
{
    const bool choosing = checked && !ended;
    bool confirmWanted = false;
    // An inner button offers its own confirm button. An outer one does so only beside an open
    // popup that is neither a selection card nor the panel of a contour or chamfer operation.
    if (choosing) {
        if (!__shouldUsePopup())
            confirmWanted = true;
        else if (pPopup && pPopup->isOpen() && !__popupUsesEmbeddedExecutor() &&
                 !isContourOrChamfer3D(pPathInfo))
            confirmWanted = true;
    }
    if (count <= 0) {
        btnChooseObj->setText(strDefaultText);
        // With nothing picked there is nothing to confirm, so confirmWanted has no effect in this
        // branch. Clear stays visible during a session as the way to leave it.
        btnImgOkObj->hide();
        if (choosing) {
            btnChooseObj->setStyleSheet(QString::fromLatin1(kChoosingEmptyStyle));
            btnImgDelObj->show();
        } else {
            // Unchecking happens here only for an empty, idle button. With picks present the
            // callers must uncheck it themselves. setChecked does not emit clicked, so no session
            // is started by it.
            btnChooseObj->setChecked(false);
            btnChooseObj->setStyleSheet(QString::fromLatin1(kIdleEmptyStyle));
            btnImgDelObj->hide();
        }
        return;
    }
    btnChooseObj->setText(count == 1 ? tr("1 Object") : tr("%1 Objects").arg(count));
    btnImgDelObj->show();
    if (choosing) {
        btnImgOkObj->setVisible(confirmWanted);
        btnChooseObj->setStyleSheet(QString::fromLatin1(kChoosingStyle));
    } else {
        btnImgOkObj->hide();
        btnChooseObj->setStyleSheet(QString::fromLatin1(kIdleStyle));
    }
}

// --- session control ---

void ChooseObjBtnWgt::on_btnChooseObj_clicked(bool checked)
{
    // A second click on the checkable button would release it in the middle of a session. It is
    // pressed again, and the click starts the session anew with the current list.
    if (!checked)
        btnChooseObj->setChecked(true);
    bIsEndChoose = false;
    emit sigEnableMenuList(false);
    __updateButtonAppearance(nObjCount, true, false);
    if (!__shouldUsePopup()) {
        emit sigStartChooseObj(lstObjID, this, 0);
        return;
    }
    // These two automatic modes run without a popup: the start signal goes out with type 1 and
    // this button itself is named as the receiver.
    if (emAutoSelectMode == AutoSelectSimilar || emAutoSelectMode == AutoSelectHoles) {
        emit sigStartChooseObj(lstObjID, this, 1);
        return;
    }
    __initPopup();
    if (!pPopup) {
        emit sigStartChooseObj(lstObjID, this, 0);
        return;
    }
    // The start signal below runs foreign slots, which may take the popup away. The guarded
    // pointer turns null if the object is gone, and the call then ends.
    const QPointer<SelectObjectPopupBase> popup = pPopup;
    SelectObject3DCard* selectCard = __popupCard();
    // A 3D popup that is not a selection card has its session started from here. The flag passed
    // to showAndStart below is true in exactly the opposite cases.
    if (!selectCard && __is3DPopup())
        emit sigStartChooseObj(lstObjID, this, __popupChooseType());
    if (!popup)
        return;
    if (selectCard) {
        // The card is reused between sessions, so its type and switches are set again to the
        // values held here before it opens.
        selectCard->setCardType(emCurrentCard);
        selectCard->setSameDiameter(bSameDiameter);
        selectCard->setSameDepth(bSameDepth);
    }
    popup->setPathInfo(pPathInfo);
    // Other 3D popups get only the operation at this point, not this button's list.
    if (!__is3DPopup() || emCurrentCard == Card3DPocketCustom)
        popup->setChooseObjList(lstObjID, nObjCount, true);
    popup->showAndStart(selectCard != nullptr || !__is3DPopup());
}

void ChooseObjBtnWgt::startChoose()
{
    // setChecked does not emit clicked, so the slot is called directly.
    btnChooseObj->setChecked(true);
    on_btnChooseObj_clicked(true);
}

// Starts a session with a type chosen by the caller and never creates or opens a popup.
void ChooseObjBtnWgt::startChooseObj(const int& emChooseType)
{
    btnChooseObj->setChecked(true);
    bIsEndChoose = false;
    emit sigEnableMenuList(false);
    __updateButtonAppearance(nObjCount, true, false);
    emit sigStartChooseObj(lstObjID, this, emChooseType);
}

void ChooseObjBtnWgt::setChooseObjList(const std::vector<std::string>& ids, const int& nCount,
                                       const bool& bEnd)
{
    // Interim picks belong to the open popup. This button's list, count and text stay as they
    // were, and the hook is not called, until a final list arrives with bEnd true.
    if (__shouldUsePopup() && !bEnd && pPopup && pPopup->isOpen() &&
        __popupReceivesLiveSelection()) {
        pPopup->setChooseObjList(ids, nCount, bEnd);
        return;
    }
    // Copies first: the list may be this button's own.
    const std::vector<std::string> list = ids;
    const int count = nCount;
    const bool end = bEnd;
    // The final choice is written into the operation only by an outer button. Contour and chamfer
    // operations are left out because their panel writes the picks itself.
    if (__shouldUsePopup() && end && pPathInfo && !isContourOrChamfer3D(pPathInfo)) {
        pPathInfo->setSelectedMeshesUuid(list);
        pPathInfo->setSelectObjCount(count);
    }
    if (end) {
        bIsEndChoose = true;
        btnChooseObj->setChecked(false);
    }
    // The count is taken from the caller, not from the list size, but both must be present: two
    // ids with a count of 0 leave this button empty.
    if (list.empty() || count < 1) {
        lstObjID.clear();
        nObjCount = 0;
    } else {
        lstObjID = list;
        nObjCount = count;
    }
    __updateButtonAppearance(nObjCount, btnChooseObj->isChecked(), end);
    // Called last, so the hook already sees the new list, count and button state.
    if (listChanged)
        listChanged(nObjCount);
}

void ChooseObjBtnWgt::on_btnImgOkObj_clicked()
{
    __finishSelection(true);
}

// Ends the session and keeps the picks. Only the confirm button passes true; commitSelectionFinish
// passes false, so listeners can tell a user's confirmation from an automatic end.
void ChooseObjBtnWgt::__finishSelection(bool explicitConfirm)
{
    bIsEndChoose = true;
    __hidePopup();
    emit sigEnableMenuList(true);
    emit sigEndChooseObj(false);
    btnChooseObj->setChecked(false);
    // The count is read after the end signal, so a list that a directly connected receiver has
    // just set is the one shown.
    __updateButtonAppearance(nObjCount, false, true);
    if (explicitConfirm)
        emit sigSelectionExplicitlyConfirmed(lstObjID, nObjCount);
}

void ChooseObjBtnWgt::sltChooseDlgFinished(const std::vector<std::string>& ids, int nCount)
{
    // Copied first, because the list may belong to the popup and the calls below can change it.
    const std::vector<std::string> list = ids;
    __hidePopup();
    btnChooseObj->setChecked(false);
    bIsEndChoose = true;
    emit sigEnableMenuList(true);
    // With the end flag set, the list is not forwarded to the popup but stored here and, where it
    // applies, in the operation. The commit signal then carries the stored values, so an empty
    // result is reported as an empty list and 0.
    setChooseObjList(list, nCount, true);
    emit sigChooseResultCommitted(lstObjID, nObjCount);
}

void ChooseObjBtnWgt::on_btnImgDelObj_clicked()
{
    bIsEndChoose = true;
    __hidePopup();
    emit sigEnableMenuList(true);
    btnChooseObj->setChecked(false);
    emit sigClearChooseObjs();
    if (__shouldUsePopup() && pPathInfo) {
        // Sent before the lists below are emptied, so receivers still find the contour and model
        // meshes in the operation.
        if (isContourOrChamfer3D(pPathInfo))
            emit sigClearContour();
        // Emptied here explicitly, since setChooseObjList at the end skips contour and chamfer
        // operations. Those two also hold contour and model lists that must go with the selection.
        pPathInfo->setSelectedMeshesUuid({});
        pPathInfo->setSelectObjCount(0);
        if (auto* contour = dynamic_cast<Contour3DPath*>(pPathInfo)) {
            contour->setContourMeshList({});
            contour->setModelMeshList({});
            contour->setModelObjCount(0);
        } else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(pPathInfo)) {
            chamfer->setContourMeshList({});
            chamfer->setModelMeshList({});
            chamfer->setModelObjCount(0);
        }
    }
    setChooseObjList({}, 0, true);
}

void ChooseObjBtnWgt::clearChoose()
{
    // Goes through the real button, so Qt ignores the call while that button is disabled. Being
    // hidden does not matter.
    btnImgDelObj->click();
}

void ChooseObjBtnWgt::commitSelectionFinish()
{
    // Makes a repeated call harmless: a session that has already ended sends no second round of
    // signals.
    if (bIsEndChoose)
        return;
    if (nObjCount > 0) {
        __finishSelection(false);
        return;
    }
    // An inner button without picks reports a plain end and sends no clear signal.
    if (!__shouldUsePopup()) {
        bIsEndChoose = true;
        btnChooseObj->setChecked(false);
        emit sigEnableMenuList(true);
        __updateButtonAppearance(0, false, true);
        emit sigEndChooseObj(false);
        return;
    }
    // For an outer button, ending without picks counts as clearing, so the operation's stored
    // selection is emptied as well.
    on_btnImgDelObj_clicked();
}

void ChooseObjBtnWgt::forceFinishSelection()
{
    SelectObjectPopupBase* ownerPopup = __findOwnerPopup();
    // Even after this button's own session has ended, a popup or context widget around it may
    // still be open and need finishing.
    if (bIsEndChoose) {
        const bool open = __externalContextVisible() ||
                          (__shouldUsePopup() && pPopup && pPopup->isOpen()) ||
                          (ownerPopup && ownerPopup->isOpen());
        if (!open)
            return;
    }
    SelectObject3DCard* ownerCard = __findOwnerCard();
    // Inside an open card or popup the owner does the finishing, because it holds the state of the
    // whole choice and not just this button's part.
    if (ownerCard && ownerCard->isOpen()) {
        ownerCard->forceFinish();
        return;
    }
    if (ownerPopup && ownerPopup->isOpen() && !ownerCard) {
        ownerPopup->forceFinish();
        return;
    }
    if (!__shouldUsePopup() || !pPopup || !pPopup->isOpen()) {
        commitSelectionFinish();
        return;
    }
    // Finishing the popup sends signals that may destroy this button. Members may be touched
    // afterwards only if the guard is still set.
    const QPointer<ChooseObjBtnWgt> self(this);
    // Worked out beforehand, as the popup or the operation may have changed once forceFinish
    // returns.
    const bool panel = !__popupUsesEmbeddedExecutor() && __is3DPopup();
    pPopup->forceFinish();
    if (!self)
        return;
    if (panel)
        emit sigCloseChooseDlg();
    btnChooseObj->setChecked(false);
    bIsEndChoose = true;
    emit sigEnableMenuList(true);
}

// --- the popup ---

void ChooseObjBtnWgt::__initPopup()
{
    if (!__shouldUsePopup() || pPopup)
        return;
    // Created without a parent, so the button has to delete it itself in __dropPopup.
    pPopup = SelectObjectPopupFactory::create(pPathInfo, emCurrentCard, nullptr);
    if (SelectObject3DCard* selectCard = __popupCard()) {
        selectCard->setSameDiameter(bSameDiameter);
        selectCard->setSameDepth(bSameDepth);
        if (emAutoSelectMode != AutoSelectNone)
            setStepFaceAutoSelectMode(emAutoSelectMode);
    }
    if (pPathInfo)
        pPopup->setPathInfo(pPathInfo);
    // Connected only after the switches and the operation are set, so signals sent while the popup
    // is being filled do not reach the page.
    __connectPopupSignals();
    pPopup->hide();
}

void ChooseObjBtnWgt::__connectPopupSignals()
{
    SelectObjectPopupBase* popup = pPopup.data();
    // The widget named by the popup is passed on unchanged, so the page's picks go to that widget,
    // which need not be this button.
    connect(popup, &SelectObjectPopupBase::sigStartChooseObj, this,
            [this](std::vector<std::string> ids, QWidget* widget, int type) {
                emit sigStartChooseObj(ids, widget, type);
            });
    connect(popup, &SelectObjectPopupBase::sigEndChooseObj, this,
            [this](bool contour) { emit sigEndChooseObj(contour); });
    connect(popup, &SelectObjectPopupBase::sigClearChooseObj, this,
            &ChooseObjBtnWgt::sigClearChooseObjs);
    // Not merely relayed: the slot hides the popup, stores the result and then sends its own
    // commit signal.
    connect(popup, &SelectObjectPopupBase::sigChooseFinished, this,
            &ChooseObjBtnWgt::sltChooseDlgFinished);
    connect(popup, &SelectObjectPopupBase::sigGenerateContour, this,
            &ChooseObjBtnWgt::sigGenerateContour);
    connect(popup, &SelectObjectPopupBase::sigClearContour, this,
            &ChooseObjBtnWgt::sigClearContour);
    connect(popup, &SelectObjectPopupBase::sigCloseChooseDlg, this,
            &ChooseObjBtnWgt::sigCloseChooseDlg);
    auto* card = qobject_cast<SelectObject3DCard*>(popup);
    if (!card)
        return;
    // The switch is remembered here too, so a card created later starts with the user's last
    // setting.
    connect(card, &SelectObject3DCard::sig_chkSwitch_3DThread_SameDiameter, this,
            [this](bool checked) {
                bSameDiameter = checked;
                emit sigSameDiameterChanged(checked);
            });
    connect(card, &SelectObject3DCard::sig_chkSwitch_3DThread_SameDepth, this,
            [this](bool checked) {
                bSameDepth = checked;
                emit sigSameDepthChanged(checked);
            });
    connect(card, &SelectObject3DCard::sigEnableMenuList, this,
            &ChooseObjBtnWgt::sigEnableMenuList);
    connect(card, &SelectObject3DCard::sigSelectionExplicitlyConfirmed, this,
            &ChooseObjBtnWgt::sigSelectionExplicitlyConfirmed);
}

bool ChooseObjBtnWgt::__popupUsesEmbeddedExecutor() const
{
    return __popupCard() != nullptr;
}

bool ChooseObjBtnWgt::__popupReceivesLiveSelection() const
{
    return __popupUsesEmbeddedExecutor() || isContourOrChamfer3D(pPathInfo);
}

// Judged by the operation and card type alone, so it can be true while no popup exists.
bool ChooseObjBtnWgt::__is3DPopup() const
{
    if (!pPathInfo)
        return false;
    const PathType type = pPathInfo->getType();
    if (type != PathType::Contour3D && type != PathType::Chamfer3D && type != PathType::Pocket3D)
        return false;
    // A contour operation used with CardObjects is treated like the non-3D ones: its popup
    // receives the list and is told to start by itself.
    return !(emCurrentCard == CardObjects && type == PathType::Contour3D);
}

// on_btnChooseObj_clicked asks for this only when __is3DPopup holds, so there the answer is 1 for
// a pocket and -1 for a contour or chamfer, never 0.
int ChooseObjBtnWgt::__popupChooseType() const
{
    if (!pPathInfo)
        return 0;
    switch (pPathInfo->getType()) {
    case PathType::Pocket3D:
        return 1;
    case PathType::Contour3D:
    case PathType::Chamfer3D:
        return -1;
    default:
        return 0;
    }
}

SelectObject3DCard* ChooseObjBtnWgt::__popupCard() const
{
    // The cast of a null pointer gives null, so callers need no separate test for a missing popup.
    return qobject_cast<SelectObject3DCard*>(pPopup.data());
}

SelectObject3DCard* ChooseObjBtnWgt::__findOwnerCard() const
{
    return nearestAncestor<SelectObject3DCard>(this);
}

SelectObjectPopupBase* ChooseObjBtnWgt::__findOwnerPopup() const
{
    return nearestAncestor<SelectObjectPopupBase>(this);
}

void ChooseObjBtnWgt::__hidePopup()
{
    if (pPopup && pPopup->isOpen())
        pPopup->hide();
}

bool ChooseObjBtnWgt::__externalContextVisible() const
{
    return pExternalChooseContext && pExternalChooseContext->isVisible();
}

// --- context tests ---

bool ChooseObjBtnWgt::isDialogOpen() const
{
    if (__externalContextVisible())
        return true;
    if (__shouldUsePopup() && pPopup && pPopup->isOpen())
        return true;
    const SelectObjectPopupBase* owner = __findOwnerPopup();
    return owner && owner->isOpen();
}

bool ChooseObjBtnWgt::isSelectObjectCardOpen() const
{
    const SelectObject3DCard* card = __popupCard();
    // The surrounding card counts only if this button has no card of its own. An own card that is
    // closed gives false.
    if (!card)
        card = __findOwnerCard();
    return card && card->isOpen();
}

bool ChooseObjBtnWgt::isClickInsideChooseContext(const QWidget* w) const
{
    if (!w)
        return false;
    // isAncestorOf covers only widgets in the same window, so the popup, which opens apart from
    // this button, is asked separately below.
    if (w == this || isAncestorOf(w))
        return true;
    if (__externalContextVisible()) {
        const QWidget* context = pExternalChooseContext.data();
        if (w == context || context->isAncestorOf(w))
            return true;
    }
    // Asked even when the popup is closed; containsWidget alone decides here.
    if (pPopup && pPopup->containsWidget(w))
        return true;
    const SelectObjectPopupBase* owner = __findOwnerPopup();
    return owner && owner->containsWidget(w);
}
