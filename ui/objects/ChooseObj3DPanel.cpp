/*
 * Runs a two-phase choice for contour and chamfer operations: faces or solids first, then the
 * contours generated from them. The bound Paths object holds the result (model list, contour list,
 * selected meshes), while the two choose buttons show it and report start, end and clear. Ending
 * the first phase stores the models, asks for contours by signal and queues the second phase;
 * ending the second stores the selection and closes the panel. bChooseContour tells which button
 * receives picks, and the label of btnGenerateContour doubles as the record of whether contours
 * are shown. Signal handlers may rebind or drop the path, so pPathInfo is tested again after some
 * emits.
 */
#include "ui/objects/ChooseObj3DPanel.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "ui/objects/ChamferContourHint.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/PopupPlacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPanelTop = 60;

// The lists a contour or chamfer operation keeps of its two phases; both
// kinds have the same accessors.
template <typename F> void withPath(Paths* path, F&& f)
{
    // A null path, or one of another kind, fails both casts and f is not run. The getters below
    // then return an empty list or 0, and the setters do nothing.
    if (auto* contour = dynamic_cast<Contour3DPath*>(path))
        f(*contour);
    else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path))
        f(*chamfer);
}

std::vector<std::string> modelListOf(Paths* path)
{
    std::vector<std::string> list;
    withPath(path, [&](auto& p) { list = p.getModelMeshList(); });
    return list;
}

int modelCountOf(Paths* path)
{
    int count = 0;
    withPath(path, [&](auto& p) { count = p.getModelObjCount(); });
    return count;
}

std::vector<std::string> contourListOf(Paths* path)
{
    std::vector<std::string> list;
    withPath(path, [&](auto& p) { list = p.getContourMeshList(); });
    return list;
}

void setContourList(Paths* path, const std::vector<std::string>& list)
{
    withPath(path, [&](auto& p) { p.setContourMeshList(list); });
}

void setModels(Paths* path, const std::vector<std::string>& list, int count)
{
    withPath(path, [&](auto& p) {
        p.setModelMeshList(list);
        p.setModelObjCount(count);
    });
}

void setChooseTypeOf(Paths* path, int type)
{
    withPath(path, [&](auto& p) { p.setChooseType(type); });
}

void emptySelection(Paths* path)
{
    // Unlike the withPath helpers this dereferences path directly, so callers test it for null
    // first. List and count are stored separately and have to be emptied together.
    path->setSelectedMeshesUuid({});
    path->setSelectObjCount(0);
}

QString generateText()
{
    return ChooseObj3DPanel::tr("Generate Contour");
}

QString clearText()
{
    return ChooseObj3DPanel::tr("Clear Contour");
}

} // namespace

ChooseObj3DPanel::ChooseObj3DPanel(Variant which, QWidget* parent)
    : SelectObjectPopupBase(parent), variant(which)
{
    // The form comes first because the lines after it use the widgets it creates. It also checks
    // the solid radio before the toggled handler below is connected, so building the panel writes
    // nothing to a path.
    __buildForm();
    wgtChooseContourBtn->setIsInDlg(true);
    wgtChooseObjBtn->setIsInDlg(true);
    if (variant == Variant::Chamfer) {
        wgtChooseObjBtn->setDefaultText(tr("Select Faces"));
        wgtChooseContourBtn->setDefaultText(tr("Select Contours"));
        rbnSolid->hide();
        rbnFace->hide();
        // The chamfer card picks faces, so its radios are hidden with the face one checked; code
        // that asks rbnFace still gets the right answer.
        rbnFace->setChecked(true);
    } else {
        wgtChooseContourBtn->setDefaultText(tr("Select Contour"));
    }
    if (variant == Variant::ChamferScheme) {
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral(
            "QWidget#ChooseObj3DChamferSchemeDlg,QWidget#widget {  background-color: "
            "#FFFFFF;}QPushButton#btnClose {  background-color: #F0F2F5;  border: none;  "
            "border-radius: 6px;  color: #1B1B1B;}QPushButton#btnClose:hover {  "
            "background-color: #E2E6EA;}"));
        wgtChooseObjBtn->setExternalChooseContextWidget(this);
        wgtChooseContourBtn->setExternalChooseContextWidget(this);
        for (QRadioButton* radio : {rbnSolid, rbnFace})
            connect(radio, &QRadioButton::toggled, this, [this](bool on) {
                // A switch toggles both radios, one off and one on. Acting on the one turned on
                // writes the mode once per switch.
                if (on)
                    __setPathChooseModeFromUi();
            });
    }
    // The button is hidden in all variants but still works: its text is the flag __contoursShown
    // reads, and its click handler is called directly when the first phase ends.
    btnGenerateContour->hide();
    connect(wgtChooseObjBtn, &ChooseObjBtnWgt::sigStartChooseObj, this,
            [this](std::vector<std::string> ids, QWidget*, int) { __sltStartChooseObj(ids); });
    connect(wgtChooseObjBtn, &ChooseObjBtnWgt::sigEndChooseObj, this,
            [this](bool) { __sltEndChooseObj(); });
    wgtChooseObjBtn->setListChangedHook([this](int) { __sltFacesListChanged(); });
    connect(wgtChooseObjBtn, &ChooseObjBtnWgt::sigClearChooseObjs, this,
            [this] { __sltClearChooseObjs(); });
    connect(wgtChooseContourBtn, &ChooseObjBtnWgt::sigStartChooseObj, this,
            [this](std::vector<std::string> ids, QWidget*, int) { __sltStartChooseContour(ids); });
    connect(wgtChooseContourBtn, &ChooseObjBtnWgt::sigEndChooseObj, this,
            [this](bool) { __sltEndChooseContour(); });
    connect(wgtChooseContourBtn, &ChooseObjBtnWgt::sigClearChooseObjs, this,
            [this] { __sltClearChooseContour(); });
    connect(btnClose, &QPushButton::clicked, this, &ChooseObj3DPanel::on_btnClose_clicked);
    connect(btnGenerateContour, &QPushButton::clicked, this,
            &ChooseObj3DPanel::on_btnGenerateContour_clicked);
    btnGenerateContour->setEnabled(false);
    wgtChooseContourBtn->setEnabled(false);
}

void ChooseObj3DPanel::__buildForm()
{
    const bool chamfer = variant == Variant::Chamfer;
    const bool scheme = variant == Variant::ChamferScheme;
    // The scheme variant's style sheet selects by object name (this one, "widget" and "btnClose"),
    // so renaming any of them silently drops its styling.
    setObjectName(chamfer  ? QStringLiteral("ChooseObj3DChamferDlg")
                  : scheme ? QStringLiteral("ChooseObj3DChamferSchemeDlg")
                           : QStringLiteral("ChooseObj3DContourDlg"));
    setWindowTitle(tr("Choose Object"));
    if (chamfer) {
        resize(234, 271);
    } else if (scheme) {
        setFixedSize(238, 267);
    } else {
        resize(279, 226);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    auto* grid = new QGridLayout(this);
    grid->setObjectName(variant == Variant::Contour ? QStringLiteral("gridLayout_2")
                                                    : QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    grid->addWidget(widget, 0, 0);
    auto* column = new QVBoxLayout(widget);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(12);
    if (chamfer) {
        // The chamfer variant keeps the style's own top and bottom margins and fixes just the
        // sides at 16; the other variants fix all four.
        const QMargins style = column->contentsMargins();
        column->setContentsMargins(16, style.top(), 16, style.bottom());
    } else {
        column->setContentsMargins(16, 9, 16, 9);
    }

    widgetTitle = new QWidget(widget);
    widgetTitle->setObjectName(QStringLiteral("widgetTitle"));
    widgetTitle->setMaximumHeight(30);
    auto* titleRow = new QHBoxLayout(widgetTitle);
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->setContentsMargins(0, 0, 0, chamfer ? 1 : 2);
    label = new QLabel(tr("Select Objects"), widgetTitle);
    label->setObjectName(QStringLiteral("label"));
    label->setMaximumHeight(40);
    btnClose = new QPushButton(scheme ? QStringLiteral("x") : QStringLiteral("×"), widgetTitle);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setMinimumSize(28, 28);
    btnClose->setMaximumWidth(28);
    titleRow->addWidget(label, 1);
    titleRow->addWidget(btnClose);
    column->addWidget(widgetTitle);

    if (chamfer) {
        rbnSolid = new QRadioButton(tr("Process Chamfer Face"), widget);
        rbnSolid->setObjectName(QStringLiteral("rbnProcess"));
        rbnFace = new QRadioButton(tr("Flat Edge Chamfer"), widget);
        rbnFace->setObjectName(QStringLiteral("rbnFlatEdge"));
        rbnSolid->setFixedHeight(32);
        rbnFace->setFixedHeight(32);
    } else {
        rbnSolid = new QRadioButton(scheme ? tr("Select Solid") : tr("Select Bodies"), widget);
        rbnSolid->setObjectName(QStringLiteral("rbnChooseSolid"));
        rbnFace = new QRadioButton(tr("Select Face"), widget);
        rbnFace->setObjectName(QStringLiteral("rbnChooseFace"));
        rbnSolid->setMinimumHeight(32);
        rbnFace->setMinimumHeight(32);
    }
    // Both radios have `widget` as parent, which makes them exclude each other. Checking the face
    // radio later, as the constructor does for a chamfer, therefore unchecks this one.
    rbnSolid->setChecked(true);
    if (variant == Variant::Contour) {
        auto* row = new QHBoxLayout();
        row->setObjectName(QStringLiteral("horizontalLayout_2"));
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(rbnSolid);
        row->addWidget(rbnFace);
        column->addLayout(row);
    } else {
        column->addWidget(rbnSolid);
        column->addWidget(rbnFace);
    }

    wgtChooseObjBtn = new ChooseObjBtnWgt(widget);
    wgtChooseObjBtn->setObjectName(QStringLiteral("wgtChooseObjBtn"));
    wgtChooseObjBtn->setFixedHeight(32);
    btnGenerateContour = new QPushButton(tr("Generate Contours"), widget);
    btnGenerateContour->setObjectName(QStringLiteral("btnGenerateContour"));
    btnGenerateContour->setMinimumHeight(32);
    wgtChooseContourBtn = new ChooseObjBtnWgt(widget);
    wgtChooseContourBtn->setObjectName(QStringLiteral("wgtChooseContourBtn"));
    wgtChooseContourBtn->setFixedHeight(32);
    column->addWidget(wgtChooseObjBtn);
    column->addWidget(btnGenerateContour);
    column->addWidget(wgtChooseContourBtn);
    // The other variants get no hint label, which is why __showContourHint tests the pointer
    // before doing anything.
    if (chamfer) {
        lblContourHint = new QLabel(widget);
        lblContourHint->setObjectName(QStringLiteral("lblContourHint"));
        lblContourHint->setWordWrap(true);
        column->addWidget(lblContourHint);
    }
}

void ChooseObj3DPanel::__showContourHint()
{
    if (!lblContourHint)
        return;
    const int beingPicked = __chamferFacesBeingPicked() ? wgtChooseObjBtn->getObjCount() : 0;
    const auto* chamfer = dynamic_cast<const Chamfer3DPath*>(pPathInfo);
    // The faces count as the chamfer itself when the flag is set, faces are stored and confirmed,
    // and no contour exists. Once there are contours the hint turns to picking among them instead.
    const bool facesAreTheChamfer =
        chamfer && chamfer->alreadyChamfer && contourListOf(pPathInfo).empty() &&
        !modelListOf(pPathInfo).empty() && wgtChooseObjBtn->getIsEndChoose();
    // The count is raised to at least 1 here, since 0 would tell the hint that no chamfer faces
    // are held. Three stored faces pass 3; a stored list whose count is 0 passes 1.
    const QString hint =
        pPathInfo ? ChamferContourHint::text(
                        !modelListOf(pPathInfo).empty(), !contourListOf(pPathInfo).empty(),
                        !pPathInfo->getSelectedMeshesUuid().empty(), beingPicked,
                        facesAreTheChamfer ? std::max(1, modelCountOf(pPathInfo)) : 0)
                  : QString();
    lblContourHint->setText(hint);
    lblContourHint->setVisible(!hint.isEmpty());
}

int ChooseObj3DPanel::__derivedChooseType() const
{
    // Returns 0 for whole solids, or for faces that are the chamfer themselves, and 1 for picking
    // by face. The chamfer card reads alreadyChamfer, the other variants selectModel. With no path
    // bound both ways give 1.
    if (variant == Variant::Chamfer) {
        const auto* chamfer = dynamic_cast<const Chamfer3DPath*>(pPathInfo);
        return chamfer && chamfer->alreadyChamfer ? 0 : 1;
    }
    bool wholeSolids = false;
    withPath(pPathInfo, [&](auto& p) { wholeSolids = p.selectModel; });
    return wholeSolids ? 0 : 1;
}

void ChooseObj3DPanel::__setRadiosEnabled(bool enabled)
{
    rbnSolid->setEnabled(enabled);
    rbnFace->setEnabled(enabled);
}

bool ChooseObj3DPanel::__contoursShown() const
{
    // Compares translated text, so the translations of the generate and clear labels must differ.
    // If they were equal, the panel would take an operation without contours for one that has
    // them.
    return btnGenerateContour->text() == clearText();
}

void ChooseObj3DPanel::setPathInfo(Paths* path)
{
    // Binding restores the whole panel from the path. A null path is handed to both buttons and
    // ends the work there, before labels, lists or enabled states are refreshed.
    pPathInfo = path;
    wgtChooseObjBtn->setPathInfo(path);
    wgtChooseContourBtn->setPathInfo(path);
    if (!path)
        return;
    const std::vector<std::string> contours = contourListOf(path);
    const std::vector<std::string> models = modelListOf(path);
    const std::vector<std::string> selected = path->getSelectedMeshesUuid();
    // The label must follow the path's contour list at each binding. A stale one would make the
    // next start or generate act on contours of the operation shown before.
    btnGenerateContour->setText(contours.empty() ? generateText() : clearText());
    // The panel shows the mode the stored flag stands for; the operation's
    // own choose type is written by the page when a phase starts, so that
    // binding a generated operation to its card keeps its contour phase.
    int chooseType = __derivedChooseType();
    if (variant == Variant::Chamfer && selected.empty() && models.empty() && contours.empty())
        chooseType = 1;
    setInitInfo(chooseType, models, modelCountOf(path), selected, path->getSelectObjCount());
    const int selectedCount = path->getSelectObjCount();
    switch (variant) {
    case Variant::Contour:
    case Variant::Chamfer: {
        // With nothing stored the radios are free and the later steps locked; with something
        // stored it is the reverse, because changing the kind would not fit the stored picks. The
        // contour card looks at the selected list, the chamfer card at the selected count.
        const bool nothing = variant == Variant::Contour ? selected.empty() && models.empty()
                                                         : models.empty() && selectedCount <= 0;
        __setRadiosEnabled(nothing);
        wgtChooseContourBtn->setEnabled(!nothing);
        btnGenerateContour->setEnabled(!nothing);
        break;
    }
    case Variant::ChamferScheme:
        // For the scheme a selection count alone, without models or contours, is enough to open
        // the contour button, but not to enable generating.
        __setRadiosEnabled(selectedCount <= 0 && models.empty());
        btnGenerateContour->setEnabled(!contours.empty() || !models.empty());
        wgtChooseContourBtn->setEnabled(!contours.empty() || !models.empty() || selectedCount > 0);
        break;
    }
    wgtChooseObjBtn->setEnabled(true);
    __showContourHint();
}

void ChooseObj3DPanel::setInitInfo(int chooseType, const std::vector<std::string>& modelList,
                                   int modelCount, const std::vector<std::string>& selectedList,
                                   int selectedCount)
{
    // A chamfer stays on faces whatever type is passed in. For the others a type that is neither 0
    // nor 1 leaves the radios as they are.
    if (variant == Variant::Chamfer)
        rbnFace->setChecked(true);
    else if (chooseType == 1)
        rbnFace->setChecked(true);
    else if (chooseType == 0)
        rbnSolid->setChecked(true);
    // Both lists are restored as finished choices. __chamferFacesBeingPicked depends on this:
    // stored faces must not look like clicks still waiting for confirmation.
    wgtChooseObjBtn->setChooseObjList(modelList, modelCount, true);
    wgtChooseContourBtn->setChooseObjList(selectedList, selectedCount, true);
}

void ChooseObj3DPanel::setChooseObjList(const std::vector<std::string>& lstObjID, const int& nCount,
                                        const bool& bEnd)
{
    // Picks go to the button of the running phase, so bChooseContour has to be set before a phase
    // starts delivering them.
    ChooseObjBtnWgt* target = bChooseContour ? wgtChooseContourBtn : wgtChooseObjBtn;
    target->setChooseObjList(lstObjID, nCount, bEnd);
}

void ChooseObj3DPanel::__sltFacesListChanged()
{
    // Faces clicked on the chamfer panel: Select Contours takes them from
    // here, and the hint counts them.
    if (variant != Variant::Chamfer || bChooseContour || !pPathInfo)
        return;
    // While picking is open the button follows the count: the first clicked face enables it, and
    // unclicking back to zero disables it. After the end its state belongs to the code that starts
    // the contour phase.
    if (!wgtChooseObjBtn->getIsEndChoose())
        wgtChooseContourBtn->setEnabled(__chamferFacesBeingPicked());
    __showContourHint();
}

bool ChooseObj3DPanel::__chamferFacesBeingPicked() const
{
    // True between the first clicked face and its confirmation. The last test ends that state once
    // the faces are on the path, so __finishOrCancel and __sltStartChooseContour do not confirm
    // the same faces twice.
    return variant == Variant::Chamfer && pPathInfo && !bChooseContour &&
           !wgtChooseObjBtn->getIsEndChoose() && wgtChooseObjBtn->getObjCount() > 0 &&
           modelListOf(pPathInfo).empty();
}

void ChooseObj3DPanel::showAndStart(bool)
{
    // The argument is ignored and no picking phase starts here, despite the name. The panel is
    // placed before it is shown so that it does not appear elsewhere first.
    placePopupInActiveMainWindow(this, kPanelTop);
    show();
    if (variant == Variant::ChamferScheme)
        raise();
}

void ChooseObj3DPanel::forceFinish()
{
    if (!pPathInfo)
        return;
    // Ends the choice the same way as the close button, so stored or clicked picks are kept where
    // possible and discarded otherwise.
    __finishOrCancel();
}

void ChooseObj3DPanel::__finishOrCancel()
{
    // Faces clicked and the panel closed (or a click elsewhere) before the
    // tick: they are the chamfer, as when confirmed and closed. Dropping
    // them left the card on "Select" and Generate with nothing to cut.
    if (__chamferFacesBeingPicked()) {
        // Faces are stored before the signal so that its handlers find them on the path. The
        // handlers may also drop the path, which the checks below tolerate.
        setModels(pPathInfo, wgtChooseObjBtn->getObjectIDList(), wgtChooseObjBtn->getObjCount());
        emit sigEndChooseObj(false);
    }
    // The order sets the priority: picked contours win, then stored faces, and the cancel branch
    // wipes the operation. Two clicked faces with no contour list fail the first test, pass the
    // second and become a selection of 2.
    if (__canCommitContourSelection())
        __sltEndChooseContour();
    else if (__canCommitChamferFaces())
        __commitChamferFaces();
    else
        __cancelChooseDlg();
}

bool ChooseObj3DPanel::__canCommitChamferFaces() const
{
    // Faces picked and no contour clicked: the faces are the chamfer. A
    // user who picked the chamfer faces of a model and closed the choice
    // lost them, and the card fell back to "Select".
    const auto* chamfer = dynamic_cast<const Chamfer3DPath*>(pPathInfo);
    return variant == Variant::Chamfer && chamfer && !chamfer->getModelMeshList().empty();
}

void ChooseObj3DPanel::__commitChamferFaces()
{
    // The model's own chamfer faces are the chamfer: its edge lines come
    // from them at generation, so the faces are the choice and no contour
    // pick is needed.
    const std::vector<std::string> models = modelListOf(pPathInfo);
    // List and count are copied before any signal, so the finish signal reports this choice even
    // if a handler changes the path.
    const int count = modelCountOf(pPathInfo);
    bChooseContour = false;
    if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(pPathInfo))
        chamfer->alreadyChamfer = true;
    pPathInfo->setSelectedMeshesUuid(models);
    pPathInfo->setSelectObjCount(count);
    // From the close button the panel is already closed by now; from forceFinish it may still be
    // open.
    if (isVisible())
        close();
    emit sigChooseFinished(models, count);
    emit sigCloseChooseDlg();
}

bool ChooseObj3DPanel::isOpen() const
{
    return isVisible();
}

bool ChooseObj3DPanel::containsWidget(const QWidget* w) const
{
    // isAncestorOf is false for the widget itself and for widgets in another window, hence the
    // separate test for this panel. A null widget is never inside.
    return w && (w == this || isAncestorOf(w));
}

void ChooseObj3DPanel::__emptyContourChoice()
{
    // Touches the signal and the widgets, not the path. Callers empty the path's contour list
    // afterwards, so handlers of the signal can still read which contours to remove.
    emit sigClearContour();
    btnGenerateContour->setText(generateText());
    wgtChooseContourBtn->setChooseObjList({}, 0, false);
}

void ChooseObj3DPanel::__sltStartChooseObj(const std::vector<std::string>& ids)
{
    bChooseContour = false;
    __setRadiosEnabled(false);
    btnGenerateContour->setEnabled(false);
    wgtChooseContourBtn->setEnabled(false);
    // Choosing faces again makes the contours built from the old ones stale, so they and their
    // selection go before picking starts.
    if (__contoursShown()) {
        __emptyContourChoice();
        if (pPathInfo) {
            setContourList(pPathInfo, {});
            emptySelection(pPathInfo);
        }
    }
    // The mode is written before the start signal, so handlers that read the path see the radio's
    // present choice.
    if (variant == Variant::ChamferScheme)
        __setPathChooseModeFromUi();
    // The last argument names the phase: 0 solids, 1 faces, 2 contours. Face picking resumes from
    // the ids already held, while solid picking starts from an empty list.
    if (variant == Variant::Chamfer || rbnFace->isChecked())
        emit sigStartChooseObj(ids, wgtChooseObjBtn, 1);
    else
        emit sigStartChooseObj({}, wgtChooseObjBtn, 0);
}

void ChooseObj3DPanel::__sltEndChooseObj()
{
    __setRadiosEnabled(false);
    btnGenerateContour->setEnabled(true);
    const bool scheme = variant == Variant::ChamferScheme;
    // The scheme reports the end before the models are stored, the other variants after. Handlers
    // that read the path's model list see different states in the two cases.
    if (scheme) {
        wgtChooseContourBtn->setEnabled(true);
        emit sigEndChooseObj(false);
    }
    if (!pPathInfo)
        return;
    setModels(pPathInfo, wgtChooseObjBtn->getObjectIDList(), wgtChooseObjBtn->getObjCount());
    if (!scheme)
        emit sigEndChooseObj(false);
    // The end signal's handlers may have unbound the path, so the earlier test no longer counts.
    if (!pPathInfo)
        return;
    // This handler is a toggle. It generates here because __sltStartChooseObj put the label back
    // to the generate text; with the clear text still showing, the call would remove contours
    // instead.
    on_btnGenerateContour_clicked();
    // The button is refilled from the path, so a model list changed by the generation handlers is
    // what the user sees.
    if (!scheme)
        __syncObjBtnFromPath();
    // The pointer is kept for comparison with the binding at the time the timer fires. Giving
    // `this` as the timer's context drops the call if the panel is destroyed first.
    Paths* bound = pPathInfo;
    // The contour phase starts once the handlers of the end and of the
    // generation have returned; a rebinding or a drop in between cancels it.
    if (scheme) {
        if (!contourListOf(bound).empty())
            QTimer::singleShot(0, this, [this, bound] {
                if (pPathInfo == bound)
                    __beginContourChoose();
            });
        return;
    }
    QTimer::singleShot(0, this, [this, bound] {
        if (pPathInfo != bound || !bound)
            return;
        // Without contours there is nothing to pick, so the second phase does not start. The faces
        // stay stored and can still be committed as the chamfer when a chamfer card is closed.
        if (contourListOf(bound).empty()) {
            wgtChooseContourBtn->setEnabled(false);
            __showContourHint();
            return;
        }
        wgtChooseContourBtn->setEnabled(true);
        __beginContourChoose();
    });
}

void ChooseObj3DPanel::__syncObjBtnFromPath()
{
    if (pPathInfo)
        wgtChooseObjBtn->setChooseObjList(modelListOf(pPathInfo), modelCountOf(pPathInfo), true);
}

void ChooseObj3DPanel::__beginContourChoose()
{
    // Set before startChoose so that picks arriving from then on go to the contour button. The
    // object button stays locked until the contour choice is ended, cleared or cancelled.
    bChooseContour = true;
    __setRadiosEnabled(false);
    btnGenerateContour->setEnabled(false);
    wgtChooseObjBtn->setEnabled(false);
    wgtChooseContourBtn->setChooseObjList({}, 0, false);
    wgtChooseContourBtn->startChoose();
    __showContourHint();
}

void ChooseObj3DPanel::on_btnGenerateContour_clicked()
{
    // With contours showing, the call removes them and stops; a second call is needed to generate
    // again.
    if (__contoursShown()) {
        __emptyContourChoice();
        wgtChooseContourBtn->setEnabled(false);
        if (pPathInfo) {
            setContourList(pPathInfo, {});
            emptySelection(pPathInfo);
        }
        return;
    }
    wgtChooseContourBtn->setChooseObjList({}, 0, true);
    // The old selection and contours are emptied before the signal, so its handlers fill a blank
    // list and no id from an earlier generation remains.
    if (pPathInfo) {
        emptySelection(pPathInfo);
        setContourList(pPathInfo, {});
    }
    emit sigGenerateContour();
    // The label changes whatever the generation gave. To learn whether there are contours,
    // __sltEndChooseObj asks the path's list and not the label.
    btnGenerateContour->setText(clearText());
    wgtChooseContourBtn->setEnabled(true);
}

void ChooseObj3DPanel::__sltStartChooseContour(const std::vector<std::string>& ids)
{
    // Select Contours pressed while faces are being clicked: the faces are
    // confirmed, which makes their contours and starts their choice.
    if (__chamferFacesBeingPicked()) {
        // Returns without starting the contour phase, which follows from the end of the face
        // choice once contours exist.
        wgtChooseObjBtn->commitSelectionFinish();
        return;
    }
    bChooseContour = true;
    __setRadiosEnabled(false);
    btnGenerateContour->setEnabled(false);
    wgtChooseObjBtn->setEnabled(false);
    emit sigStartChooseObj(ids, wgtChooseContourBtn, 2);
}

void ChooseObj3DPanel::__sltEndChooseContour()
{
    __setRadiosEnabled(false);
    btnGenerateContour->setEnabled(true);
    wgtChooseObjBtn->setEnabled(true);
    // True marks the end of the contour phase, false that of the first. The signal goes out before
    // the selection is written to the path.
    emit sigEndChooseObj(true);
    if (pPathInfo) {
        pPathInfo->setSelectedMeshesUuid(wgtChooseContourBtn->getObjectIDList());
        pPathInfo->setSelectObjCount(wgtChooseContourBtn->getObjCount());
    }
    close();
    // The result is read from the button, not the path, so the signal carries the picks even when
    // no path is bound.
    emit sigChooseFinished(wgtChooseContourBtn->getObjectIDList(),
                           wgtChooseContourBtn->getObjCount());
    emit sigCloseChooseDlg();
}

void ChooseObj3DPanel::__sltClearChooseObjs()
{
    // With no object chosen the kind may be changed again, and the later steps wait for a new
    // choice.
    __setRadiosEnabled(true);
    btnGenerateContour->setEnabled(false);
    wgtChooseContourBtn->setEnabled(false);
    const bool scheme = variant == Variant::ChamferScheme;
    if (variant != Variant::Contour)
        wgtChooseContourBtn->setChooseObjList({}, 0, false);
    if (__contoursShown()) {
        __emptyContourChoice();
        if (pPathInfo) {
            setContourList(pPathInfo, {});
            if (!scheme) {
                setModels(pPathInfo, {}, 0);
                emptySelection(pPathInfo);
            }
        }
    }
    if (pPathInfo) {
        setModels(pPathInfo, {}, 0);
        if (scheme) {
            setContourList(pPathInfo, {});
            emptySelection(pPathInfo);
        }
    }
    // Hint and signal come last, when the path is already emptied, so both reflect the cleared
    // state.
    __showContourHint();
    emit sigClearChooseObj();
}

void ChooseObj3DPanel::__sltClearChooseContour()
{
    if (!pPathInfo)
        return;
    // The scheme clears in place: the mode is written again from the radios, the generated
    // contours stay, and no clear signal is sent.
    if (variant == Variant::ChamferScheme) {
        wgtChooseContourBtn->setChooseObjList({}, 0, false);
        __setPathChooseModeFromUi();
        emptySelection(pPathInfo);
        wgtChooseContourBtn->setEnabled(true);
        wgtChooseObjBtn->setEnabled(true);
        return;
    }
    // The choose type returns to the one the stored flag stands for, and bChooseContour is reset
    // below, so the operation leaves the contour phase.
    setChooseTypeOf(pPathInfo, __derivedChooseType());
    emptySelection(pPathInfo);
    bChooseContour = false;
    emit sigClearChooseObj();
    wgtChooseContourBtn->setEnabled(true);
    wgtChooseObjBtn->setEnabled(true);
    // Clearing drops the picks but not the generated contours, so the button stays usable while
    // some exist. The path is tested again because a handler of the signal may have dropped it.
    btnGenerateContour->setEnabled(pPathInfo && !contourListOf(pPathInfo).empty());
}

bool ChooseObj3DPanel::__canCommitContourSelection() const
{
    // Count and id list are separate values, and both must be non-empty. Contours that were
    // generated but not clicked do not pass, which sends a closed chamfer card on to its faces.
    return pPathInfo && !contourListOf(pPathInfo).empty() &&
           wgtChooseContourBtn->getObjCount() > 0 &&
           !wgtChooseContourBtn->getObjectIDList().empty();
}

void ChooseObj3DPanel::__cancelChooseDlg()
{
    if (!pPathInfo)
        return;
    // Sent while the path still lists the contours, so handlers can find what to remove.
    if (!contourListOf(pPathInfo).empty())
        emit sigClearContour();
    emit sigCloseChooseDlg();
    // Handlers of the close signal may unbind the path, and everything below writes to it.
    if (!pPathInfo)
        return;
    setModels(pPathInfo, {}, 0);
    setContourList(pPathInfo, {});
    emptySelection(pPathInfo);
    bChooseContour = false;
    // The flag is set before the rebinding below, which reads it to derive the choose type.
    if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(pPathInfo);
        chamfer && variant == Variant::Chamfer)
        chamfer->alreadyChamfer = true;
    // Binding the same path again resets labels, lists and enabled states from its emptied
    // contents, leaving the panel ready for a new choice.
    setPathInfo(pPathInfo);
    if (isVisible())
        close();
    emit sigChooseFinished({}, 0);
}

void ChooseObj3DPanel::on_btnClose_clicked()
{
    // Closing comes first, so the panel goes away even with no path bound, and the visibility
    // tests further on find it already hidden.
    close();
    if (!pPathInfo)
        return;
    __finishOrCancel();
}

void ChooseObj3DPanel::__setPathChooseModeFromUi()
{
    auto* chamfer = dynamic_cast<Chamfer3DPath*>(pPathInfo);
    if (!chamfer)
        return;
    // One radio sets three values that must agree. Choosing faces gives selectModel false,
    // alreadyChamfer false and type 1, and __derivedChooseType then reads 1 back from selectModel.
    // A path that is not a chamfer is left alone.
    const bool solid = rbnSolid->isChecked();
    chamfer->selectModel = solid;
    chamfer->alreadyChamfer = solid;
    chamfer->setChooseType(solid ? 0 : 1);
}
