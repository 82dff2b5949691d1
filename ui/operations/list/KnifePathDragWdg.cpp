/*
 * Shows one machining operation as a foldable card with a title bar, an object chooser, quick
 * settings, a tool list and a generate button. setPathInfo() binds the operation and fills the
 * widgets; edits are written back to it, and requests that reach beyond the card leave as signals.
 * The card points to the operation without owning it, and row r of the tool list stands for entry
 * r of its tools. updatePathState() decides what the generate button shows, while
 * updateListWidgetHeight() computes the open height that applyFold() restores after folding.
 */
#include "ui/operations/list/KnifePathDragWdg.h"

#include "library/ui/CutterInUse.h"
#include "library/ui/CutterLibWgt.h"
#include "model/CutterChoice.h"
#include "model/OperationVerdict.h"
#include "model/PathType.h"
#include "model/Paths.h"
#include "model/ToolNumberService.h"
#include "project/ProjectManager.h"
#include "recommend/strategies/SchemeCommFunc.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/operations/list/CardQuickPanels.h"
#include "widgets/ElidingLineEdit.h"
#include "widgets/MyMessageBox.h"

#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Name of the dynamic property that marks a widget as already watched by the card;
// installActivationEventFilter() reads and sets it.
const char* const kFilterInstalled = "_activationFilterInstalled";

const QString kTitleEditable = QStringLiteral(
    "QLineEdit { background-color: white; border: 1px solid gray; color: #1D1F21; font-size: "
    "13px; font-style: normal; font-weight: 500; line-height: normal; }");
const QString kTitleActive = QStringLiteral(
    "QLineEdit { background-color: transparent; border: none; color: #1777FC; font-size: 13px; "
    "font-style: normal; font-weight: 700; line-height: normal; }");
const QString kTitleInactive = QStringLiteral(
    "QLineEdit { background-color: transparent; border: none; color: #1D1F21; font-size: 13px; "
    "font-style: normal; font-weight: 500; line-height: normal; }");

// The part of a name after its tool-number prefix: after the first "]",
// or the whole text when it holds none.
QString baseName(const QString& text)
{
    // For "[3]Pocket" the bracket is at index 2, so mid(3) gives "Pocket". "Pocket" alone has no
    // bracket and comes back whole, and "[3]" gives an empty text.
    const int end = text.indexOf(QLatin1Char(']'));
    return end < 0 ? text : text.mid(end + 1);
}

QString iconButtonStyle(const QString& normal, const QString& hover, const QString& disabled)
{
    // This first piece ends inside the still open hover block, so that a hover image can be added
    // before the next piece closes it. Without a hover image the block names none and the normal
    // image stays in use.
    QString style = QStringLiteral("QPushButton {  padding: 3px;  border: none;  border-radius: "
                                   "6px;  background: transparent;  background-color: "
                                   "transparent;  image: url(%1);}QPushButton:hover {  "
                                   "background: transparent;  background-color: transparent;")
                        .arg(normal);
    if (!hover.isEmpty())
        style += QStringLiteral("  image: url(%1);").arg(hover);
    style += QStringLiteral("}QPushButton:pressed {  background: transparent;  "
                            "background-color: transparent;}");
    if (!disabled.isEmpty())
        style += QStringLiteral("QPushButton:disabled {  background: transparent;  "
                                "background-color: transparent;  image: url(%1);}")
                     .arg(disabled);
    return style;
}

// The object name is more than a label: connectSlotsByName() pairs it with a slot such as
// on_btnImgCopyPath_clicked, so renaming one without the other cuts the button off.
QPushButton* iconButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(24, 24);
    button->setFlat(true);
    button->setAutoFillBackground(false);
    return button;
}

} // namespace

// Paints the card's rounded frame and the line under its title bar above
// every other child, so no child's background covers them.
class KnifePathCardBorderOverlay : public QWidget
{
public:
    explicit KnifePathCardBorderOverlay(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("KnifePathCardBorderOverlay"));
        // The overlay lies over the whole card, so without this attribute it would take the clicks
        // meant for the buttons below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The state is read from the parent at each paint, so the overlay keeps no copy; a change
        // of the active state only needs an update() of the overlay.
        const auto* card = qobject_cast<const KnifePathDragWdg*>(parentWidget());
        const bool activeCard = card && card->isActive();
        QColor colour(activeCard ? QColor(0x17, 0x77, 0xFC) : QColor(0xCE, 0xCE, 0xCE));
        colour.setAlpha(activeCard ? 0x8F : 0x99);
        const qreal w = activeCard ? 2.0 : 1.0;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so the rectangle is inset by half the pen width and the
        // radius shrinks by as much. An active card has w = 2, an inset of 1 and radius 7; an
        // inactive one has w = 1, an inset of 0.5 and radius 7.5. The outer edge is rounded by 8
        // in both cases.
        const qreal radius = qMax(8.0 - w / 2.0, 0.0);
        painter.drawRoundedRect(QRectF(w / 2.0, w / 2.0, width() - w, height() - w), radius, radius,
                                Qt::AbsoluteSize);
        if (!card)
            return;
        const auto* title = card->findChild<QWidget*>(QStringLiteral("widget_knifePathContr"));
        const auto* body = card->findChild<QWidget*>(QStringLiteral("widget_body"));
        // A folded card hides its body and shows the title bar alone, so there is nothing to
        // separate and no line is drawn.
        if (!title || !body || !body->isVisible())
            return;
        QColor line(0xCE, 0xCE, 0xCE);
        line.setAlpha(0x99);
        painter.setPen(QPen(line, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // bottom() is the last pixel row inside the title bar: with the bar at 0 and 38 high it is
        // 37, and y = 37.5 puts the one-pixel line in the middle of that row.
        const qreal y = title->geometry().bottom() + 0.5;
        painter.drawLine(QPointF(w, y), QPointF(width() - w, y));
    }
};

KnifePathDragWdg::KnifePathDragWdg(QWidget* parent) : QWidget(parent)
{
    // buildForm() has to come first: connectSlotsByName() finds the children by their object
    // names, and everything after it uses the widgets made there.
    buildForm();
    QMetaObject::connectSlotsByName(this);

    setTitleEditable(false);
    // While the title is not being renamed, the mouse passes through the line edit to the title
    // bar. Clicks on the name thus act on the card, and the title bar gets the tool tip events
    // that eventFilter() answers.
    lineEdtTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_StyledBackground);
    titleBar->setAttribute(Qt::WA_StyledBackground);
    body->setAttribute(Qt::WA_StyledBackground);
    setProperty("active", false);
    setProperty("collapsed", false);

    // Created after the form and raised, so that it starts on top of the other children;
    // resizeEvent() and updateVisualStyle() raise it again later.
    overlay = new KnifePathCardBorderOverlay(this);
    overlay->setGeometry(rect());
    overlay->raise();

    layoutBody->setAlignment(Qt::AlignTop);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    btnImgCopyPath->setToolTip(tr("copy the path"));
    btnImgDelPath->setToolTip(tr("delete the path"));
    btnImgShowDetail->setToolTip(tr("the path details"));
    chkIsShowKnife->setToolTip(tr("hide the path"));

    // Starts at the height buildForm() gave the form, 1234, and holds only until
    // updateListWidgetHeight() computes the real one.
    fullHeight = height();
    collapsed = false;

    btnImgCopyPath->setStyleSheet(
        iconButtonStyle(QStringLiteral(":/images/Basic/btnCopy.svg"), QString(), QString()));
    btnImgShowDetail->setStyleSheet(
        iconButtonStyle(QStringLiteral(":/images/ObjectImage/Knife_btnJumpTo_normal.svg"),
                        QStringLiteral(":/images/ObjectImage/Knife_btnJumpTo_hover.svg"),
                        QStringLiteral(":/images/ObjectImage/Knife_btnJumpTo_disable.svg")));
    btnImgDelPath->setStyleSheet(
        iconButtonStyle(QStringLiteral(":/images/ObjectImage/Knife_btnClearWdg_normal.svg"),
                        QStringLiteral(":/images/ObjectImage/Knife_btnClearWdg_hover.svg"),
                        QStringLiteral(":/images/ObjectImage/Knife_btnClearWdg_disable.svg")));
    btnImgRenamePath->setStyleSheet(iconButtonStyle(
        QStringLiteral(":/images/ObjectImage/Knife_btnRename_normal.svg"), QString(), QString()));
    // Runs once the form and the overlay exist, because it walks the children present now. Tool
    // rows and quick panels are made later and are registered when they appear.
    installActivationEventFilter(this);
    updateVisualStyle();

    btnAddKnifeTool->hide();
    btnImgRenamePath->hide();
    btnImgShowDetail->setEnabled(false);
}

KnifePathDragWdg::~KnifePathDragWdg()
{
    // Drops the pointer only; the operation is not deleted with its card.
    path = nullptr;
}

void KnifePathDragWdg::buildForm()
{
    setObjectName(QStringLiteral("KnifePathDragWdg"));
    setWindowTitle(QStringLiteral("Form"));
    resize(318, 1234);
    setMinimumWidth(284);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("widget_knifePathContr"));
    titleBar->setFixedHeight(38);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(7, 7, 7, 7);
    checkBoxArrow = new QCheckBox(titleBar);
    checkBoxArrow->setObjectName(QStringLiteral("checkBox_Arrow"));
    checkBoxArrow->setFixedSize(24, 24);
    lblSeqNumber = new QLabel(titleBar);
    lblSeqNumber->setObjectName(QStringLiteral("lblSeqNumber"));
    lblSeqNumber->setMinimumWidth(24);
    lblSeqNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Names come from project files: never read as markup.
    lblSeqNumber->setTextFormat(Qt::PlainText);
    // A long name ends in "…" while it is a title; the tool tip shows it whole.
    lineEdtTitle = new ElidingLineEdit(titleBar);
    lineEdtTitle->setObjectName(QStringLiteral("lineEdt_knifeWorkTitle"));
    lineEdtTitle->setMinimumHeight(25);
    chkIsShowKnife = new QCheckBox(titleBar);
    chkIsShowKnife->setObjectName(QStringLiteral("chkIsShowKnife"));
    chkIsShowKnife->setFixedSize(24, 24);
    chkIsShowKnife->setLayoutDirection(Qt::RightToLeft);
    chkIsShowKnife->setChecked(true);
    btnImgCopyPath = iconButton(titleBar, "btnImgCopyPath");
    btnImgRenamePath = iconButton(titleBar, "btnImgRenamePath");
    btnImgShowDetail = iconButton(titleBar, "btnImgShowDetail");
    btnImgDelPath = iconButton(titleBar, "btnImgDelPath");
    for (QWidget* item :
         {static_cast<QWidget*>(checkBoxArrow), static_cast<QWidget*>(lblSeqNumber),
          static_cast<QWidget*>(lineEdtTitle), static_cast<QWidget*>(chkIsShowKnife),
          static_cast<QWidget*>(btnImgCopyPath), static_cast<QWidget*>(btnImgRenamePath),
          static_cast<QWidget*>(btnImgShowDetail), static_cast<QWidget*>(btnImgDelPath)})
        titleRow->addWidget(item);
    outer->addWidget(titleBar);

    body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget_body"));
    layoutBody = new QVBoxLayout(body);
    layoutBody->setObjectName(QStringLiteral("layoutBody"));
    layoutBody->setSpacing(8);
    layoutBody->setContentsMargins(16, 8, 16, 8);
    wgtChooseObj = new ChooseObjBtnWgt(body);
    wgtChooseObj->setObjectName(QStringLiteral("wgtChooseObj"));
    wgtChooseObj->setFixedHeight(32);
    layoutBody->addWidget(wgtChooseObj);
    // The button's session reaches the list, and through it the Design page.
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigStartChooseObj, this,
            &KnifePathDragWdg::sigStartChooseObj);
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigEndChooseObj, this,
            &KnifePathDragWdg::sigEndChooseObj);
    // The details open once something is chosen, not only after a reload.
    const auto detailsFollowTheChoice = [this] {
        btnImgShowDetail->setEnabled(wgtChooseObj->getObjCount() > 0);
    };
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigEndChooseObj, this, detailsFollowTheChoice);
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigChooseResultCommitted, this, detailsFollowTheChoice);
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigClearChooseObjs, this,
            &KnifePathDragWdg::sigClearChooseObj);
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigGenerateContour, this,
            &KnifePathDragWdg::sigGenerateContour);
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigClearContour, this,
            &KnifePathDragWdg::sigClearContour);
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigCloseChooseDlg, this,
            &KnifePathDragWdg::sigCloseChooseDlg);
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigEnableMenuList, this,
            &KnifePathDragWdg::sigEnableMenuList);

    // The hooks reach btnApplyPath and the tool list, which are created further down, so they must
    // not run before buildForm() has finished.
    CardQuickPanel::Hooks hooks;
    // An edit in a quick panel makes the computed toolpath outdated, so the state goes back to
    // PathState(0) and the project is marked as changed.
    hooks.changed = [this] {
        updatePathState(PathState(0));
        ProjectManager::getInstance().setIsProjectChanged(true);
    };
    hooks.relayout = [this] { updateListWidgetHeight(); };
    // Made after construction: watched for clicks like the rest of the card.
    hooks.made = [this](QWidget* panel) { installActivationEventFilter(panel); };
    // Only the chooser button has been added so far, so count() is 1 here: the position right
    // after that button and ahead of the tool list. Moving this line below the tool list would
    // change the position.
    quickSettings = std::make_unique<CardQuickPanels>(body, layoutBody, layoutBody->count(), hooks);

    wgtCutterList = new QWidget(body);
    wgtCutterList->setObjectName(QStringLiteral("wgtCutterList"));
    auto* listLayout = new QVBoxLayout(wgtCutterList);
    listLayout->setSpacing(3);
    listLayout->setContentsMargins(0, 0, 0, 0);
    wgtCutterListTitle = new QWidget(wgtCutterList);
    wgtCutterListTitle->setObjectName(QStringLiteral("wgtCutterListTitle"));
    wgtCutterListTitle->setFixedHeight(25);
    auto* listTitleRow = new QHBoxLayout(wgtCutterListTitle);
    listTitleRow->setContentsMargins(0, 0, 0, 0);
    auto* toolLabel = new QLabel(tr("Tool"), wgtCutterListTitle);
    toolLabel->setObjectName(QStringLiteral("label_2"));
    listTitleRow->addWidget(toolLabel);
    listTitleRow->addStretch();
    btnAddKnifeTool = new QPushButton(QStringLiteral("+"), wgtCutterListTitle);
    btnAddKnifeTool->setObjectName(QStringLiteral("btnAddKnifeTool"));
    btnAddKnifeTool->setFixedSize(24, 24);
    listTitleRow->addWidget(btnAddKnifeTool);
    listLayout->addWidget(wgtCutterListTitle);
    lwCutterList = new QListWidget(wgtCutterList);
    lwCutterList->setObjectName(QStringLiteral("lwCutterList"));
    lwCutterList->setMinimumWidth(260);
    lwCutterList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    listLayout->addWidget(lwCutterList);
    layoutBody->addWidget(wgtCutterList);

    btnApplyPath = new QPushButton(tr("Generate Toolpath"), body);
    btnApplyPath->setObjectName(QStringLiteral("btnApplyPath"));
    btnApplyPath->setFixedHeight(30);
    layoutBody->addWidget(btnApplyPath);
    outer->addWidget(body);
}

// Binds the card to an operation and can be called again for another one. A null operation leaves
// the card as it was. The old rows go first, and path is set before any selector is made, because
// appendSelector() hands it to the new selector.
void KnifePathDragWdg::setPathInfo(Paths* operation)
{
    if (!operation)
        return;
    removeToolRows();
    path = operation;
    setPathName(path->getPathName());
    savedName = path->getPathName();
    wgtChooseObj->setPathInfo(path);
    quickSettings->load(path);
    updatePathState(path->getPathState());

    // One row per tool entry, so that row r always edits entry r: a tool the
    // cutter library does not know shows as a custom entry, a missing one
    // as "None".
    for (Tool* tool : path->getTools()) {
        CutterCmbWgt* selector = appendSelector();
        // A missing entry still keeps its row. Skipping the row instead would shift the later
        // ones, and an edit would then hit the wrong tool.
        if (!tool) {
            selector->clearRecommendationState();
            continue;
        }
        qDebug() << "setPathInfo"
                 << "Add Tool: " << tool->getToolName();
        // An entry without a group is looked up in the cutter library by its id, and the group
        // found is stored in the operation's own tool. The list of choices below is only fetched
        // when a group is known.
        if (tool->getGroupId().isEmpty()) {
            Tool known;
            if (CutterLibWgt::getInstance()->getCutterFromSql(tool->getId(), known))
                tool->setGroupId(known.getGroupId());
        }
        QList<Tool> choices;
        if (!tool->getGroupId().isEmpty()) {
            int index = -1;
            SchemeCommFunc::findToolsFromSqlAndFilter(tool->getId(), choices, index);
        }
        // An entry a deleted cutter left offers what is left of its group.
        const bool lost = !isChosenCutter(tool) && !lostCutter().isEmpty();
        if (lost)
            choices = SchemeCommFunc::findGroupToolsAndFilter(tool->getGroupId());
        selector->setToolGroup(*tool, choices);
        if (lost)
            selector->setMissingCutter(lostCutter());
    }
    // Runs after the quick settings and the tool rows are loaded, since its sum depends on both.
    updateListWidgetHeight();
    // The call above has just set the full height, even on a folded card. Emitting toggled with
    // the unchanged state runs the arrow's slot again, which folds the card back if the arrow is
    // checked.
    emit checkBoxArrow->toggled(checkBoxArrow->isChecked());
    // This goes straight to the chooser. The card's own setChooseObjList() would take differing
    // ids for an edit, reset the state and mark the project as changed merely because an operation
    // was loaded.
    wgtChooseObj->setChooseObjList(path->getSelectedMeshesUuid(), path->getSelectObjCount(), true);
    btnImgShowDetail->setEnabled(wgtChooseObj->getObjCount() > 0);

    const Qt::CheckState wanted = path->getShowState() ? Qt::Checked : Qt::Unchecked;
    // setCheckState() emits nothing when the state stays the same, so the slot is called by hand
    // in that case. Either way sigIsShowCutterPath goes out for the operation just loaded.
    if (chkIsShowKnife->checkState() == wanted)
        on_chkIsShowKnife_stateChanged(wanted);
    else
        chkIsShowKnife->setCheckState(wanted);
}

void KnifePathDragWdg::removeToolRows()
{
    while (lwCutterList->count() > 0) {
        QListWidgetItem* row = lwCutterList->item(0);
        QWidget* selector = lwCutterList->itemWidget(row);
        lwCutterList->removeItemWidget(row);
        delete lwCutterList->takeItem(0);
        // deleteLater() leaves the selector alive until control returns to the event loop, in case
        // one of its own signals led here.
        if (selector)
            selector->deleteLater();
    }
    lwCutterList->clear();
}

// Adds one row at the end of the list, connects it and registers it for activation clicks. It does
// not touch the operation's tools; the caller fills the selector. The item takes its size hint
// from the selector, and updateListWidgetHeight() adds up those hints.
CutterCmbWgt* KnifePathDragWdg::appendSelector()
{
    auto* selector = new CutterCmbWgt(lwCutterList, path);
    selector->setIsShowPath(false);
    selector->setIsShowDelBtn(false);
    connect(selector, &CutterCmbWgt::sigCutterChanged, this,
            &KnifePathDragWdg::sltCurCutterChanged);
    connect(selector, &CutterCmbWgt::sigDelete, this, &KnifePathDragWdg::sltDeleteCutter);
    connect(selector, &CutterCmbWgt::sigIsShowPath, this, &KnifePathDragWdg::sltIsShowCutterPath);
    installActivationEventFilter(selector);
    auto* row = new QListWidgetItem(lwCutterList);
    row->setSizeHint(selector->sizeHint());
    lwCutterList->setItemWidget(row, selector);
    return selector;
}

// An empty result means that no path is set or that no deleted cutter is recorded for it; callers
// test for that before they use the text in a message.
QString KnifePathDragWdg::lostCutter() const
{
    return path ? CutterInUse::instance().missingFrom(path->getId()) : QString();
}

int KnifePathDragWdg::cutterRow(const CutterCmbWgt* selector) const
{
    // itemWidget() can return null for a row, so a null selector, such as a failed cast of
    // sender(), must be refused before the loop or it could match that row.
    if (!selector)
        return -1;
    for (int row = 0; row < lwCutterList->count(); ++row)
        if (lwCutterList->itemWidget(lwCutterList->item(row)) == selector)
            return row;
    return -1;
}

// Stores the state in the operation and shows it on the generate button. It may store another
// state than the one given: Success on an operation without a cutter becomes None, and the tool
// tip gives the reason. Callers also pass the operation's own state back in to have it checked
// again after the tools change.
void KnifePathDragWdg::updatePathState(const PathState& given)
{
    // Without a cutter there is no toolpath: never a green tick, whatever
    // an older project stored, and the state button says why.
    // A kind that computes nothing holds no toolpath either, whatever was
    // stored.
    const bool noCutter = path && lacksCutter(*path);
    const bool noGenerator = path && computesNoToolpath(path->getType());
    const PathState state =
        (noCutter || noGenerator) && given == PathState::Success ? PathState::None : given;
    if (path)
        path->setPathState(state);
    // The reason is chosen in order of weight, and later assignments win: first a missing
    // generator or cutter, then the verdict's sentence, then the stale reason. It stays empty when
    // none applies, which clears the old tool tip.
    QString why;
    if (noGenerator)
        why = tr("V-carving computes no toolpath: nothing is generated or exported for this "
                 "operation.");
    else if (noCutter && !lostCutter().isEmpty())
        why = tr("The cutter \"%1\" was deleted from the library: choose a cutter, then "
                 "generate the toolpath.")
                  .arg(lostCutter());
    else if (noCutter)
        why = tr("No cutter is chosen (\"None\"): choose a cutter, then generate the toolpath.");
    // The job's verdict: made, but the tool goes into the part or material
    // is left standing where a cutter of the job reaches, is no success to
    // show; a green tick says what the verdict found.
    const VerdictShown shown =
        path && state == PathState::Success ? verdictShown(*path) : VerdictShown::NotMade;
    const bool collision = shown == VerdictShown::Red || shown == VerdictShown::Named;
    if (shown != VerdictShown::NotMade && !verdictSentence(*path).isEmpty())
        why = verdictSentence(*path);
    // Made on an origin, stock or placement that has changed since: the
    // button itself says so, its tip says what changed.
    const bool stale = path && state == PathState::Stale;
    if (stale)
        why = path->getStaleReason();
    btnApplyPath->setText(stale ? tr("Stale: Generate Again") : tr("Generate Toolpath"));
    btnApplyPath->setToolTip(why);
    QString icon = QStringLiteral(":/images/ToolPath/PathStateNone.svg");
    // A collision verdict exists only while the state is Success, so it has to be tested before
    // the success icon or that icon would always win.
    if (collision)
        icon = QStringLiteral(":/images/ToolPath/PathStateCollision.svg");
    else if (stale)
        icon = QStringLiteral(":/images/ToolPath/PathStateStale.svg");
    else if (state == PathState(1))
        icon = QStringLiteral(":/images/ToolPath/PathStateSuccess.svg");
    else if (state == PathState(2))
        icon = QStringLiteral(":/images/ToolPath/PathStateFail.svg");
    btnApplyPath->setIcon(QIcon(icon));
    btnApplyPath->setIconSize(QSize(16, 16));
}

void KnifePathDragWdg::setActive(bool value)
{
    // Stops repeats: a receiver of activationChanged may call setActive() again with the same
    // value, and the exchange ends here instead of going round.
    if (active == value)
        return;
    active = value;
    // The property mirrors the member so that style sheets can select on it; updateVisualStyle()
    // then has to polish the widgets again for a new value to take effect.
    setProperty("active", value);
    updateVisualStyle();
    emit activationChanged(value);
}

void KnifePathDragWdg::setSeqNumber(QString number)
{
    lblSeqNumber->setText(number);
}

QString KnifePathDragWdg::getSeqNumber() const
{
    return lblSeqNumber->text();
}

void KnifePathDragWdg::setTitle(const QString& title)
{
    setPathName(title);
    savedName = title;
}

QString KnifePathDragWdg::getTitle() const
{
    return lineEdtTitle->text();
}

void KnifePathDragWdg::setPathName(const QString& name)
{
    lineEdtTitle->setText(name);
    // setText() leaves the cursor at the end, which would scroll a long name so that its beginning
    // is out of view.
    lineEdtTitle->setCursorPosition(0);
}

void KnifePathDragWdg::updatePathName()
{
    if (path)
        setPathName(path->getPathName());
}

void KnifePathDragWdg::setChooseObjList(const std::vector<std::string>& ids, const int& count,
                                        const bool& end)
{
    // The ids are compared before the chooser receives the new list. An unchanged selection, for
    // instance a chooser session that ends with the same objects, keeps the state of the toolpath
    // and does not mark the project.
    if (ids != wgtChooseObj->getObjectIDList()) {
        updatePathState(PathState(0));
        ProjectManager::getInstance().setIsProjectChanged(true);
    }
    wgtChooseObj->setChooseObjList(ids, count, end);
    btnImgShowDetail->setEnabled(wgtChooseObj->getObjCount() > 0);
}

bool KnifePathDragWdg::getIsEndChoose() const
{
    return wgtChooseObj->getIsEndChoose();
}

void KnifePathDragWdg::setEditEnabled(const bool& enabled)
{
    // Works in one direction: false hides the buttons, and true changes nothing.
    if (enabled)
        return;
    btnImgRenamePath->hide();
    btnImgShowDetail->hide();
    btnImgDelPath->hide();
}

// Reads the choices of each row again, looked up by the id of its current tool, and hands that
// same tool back as the selection. The operation's tools and the toolpath state stay untouched.
void KnifePathDragWdg::updateCmbTools()
{
    for (int row = 0; row < lwCutterList->count(); ++row) {
        auto* selector =
            qobject_cast<CutterCmbWgt*>(lwCutterList->itemWidget(lwCutterList->item(row)));
        if (!selector)
            continue;
        const Tool current = selector->getCurrentTool();
        QList<Tool> choices;
        int index = -1;
        SchemeCommFunc::findToolsFromSqlAndFilter(current.getId(), choices, index);
        selector->setToolGroup(current, choices);
    }
}

void KnifePathDragWdg::sltChangDisplayState(bool state)
{
    // A real change of the box runs on_chkIsShowKnife_stateChanged(), which tells the list;
    // setting the state it already has does nothing.
    chkIsShowKnife->setChecked(state);
}

// Folds or opens the card on behalf of its owner. A true argument checks the arrow, and a checked
// arrow means folded. The arrow's signal is blocked so that its slot does not send
// sigExpandChanged back to the caller.
void KnifePathDragWdg::sltChangExpandState(bool expand)
{
    {
        const QSignalBlocker quiet(checkBoxArrow);
        checkBoxArrow->setChecked(expand);
    }
    applyFold(expand);
}

void KnifePathDragWdg::on_checkBox_Arrow_toggled(bool checked)
{
    applyFold(checked);
    // The arrow is checked when the card is folded, so the signal carries the inverse: true means
    // expanded.
    emit sigExpandChanged(!checked);
    updateVisualStyle();
}

// The single place where the body is hidden or shown and the card's height follows. Folding leaves
// fullHeight alone, so opening returns to the last computed height. The list learns the new size
// through sigHeightChanged in both cases.
void KnifePathDragWdg::applyFold(bool checked)
{
    collapsed = checked;
    setProperty("collapsed", checked);
    if (checked) {
        body->hide();
        setFixedHeight(titleBar->height());
        emit sigHeightChanged(QSize(width(), titleBar->height()));
    } else {
        body->show();
        setFixedHeight(fullHeight);
        emit sigHeightChanged(QSize(width(), fullHeight));
    }
    updateVisualStyle();
}

// The state is reset and the operation made current before the signal goes out, so receivers that
// ask ProjectManager for the current path get the one being cleared.
void KnifePathDragWdg::sltClearChooseObj()
{
    updatePathState(PathState(0));
    ProjectManager::getInstance().setCurPath(path);
    emit sigClearChooseObj();
    ProjectManager::getInstance().setIsProjectChanged(true);
    btnImgShowDetail->setEnabled(false);
}

// Replaces the tool entry of the row whose selector sent the signal. The new tool is built as a
// separate copy, so until the user has accepted a shared tool number the operation's list is
// unchanged.
void KnifePathDragWdg::sltCurCutterChanged(Tool picked)
{
    auto* selector = qobject_cast<CutterCmbWgt*>(sender());
    const int row = cutterRow(selector);
    if (!path || row < 0)
        return;
    QList<Tool*> tools = path->getTools();
    if (row >= tools.size())
        return;
    Tool* old = tools[row];
    const Tool previous = old ? *old : Tool();
    auto* fresh = new Tool(picked);
    if (ToolNumberService::applyIncomingToolNumber(fresh, old, nullptr, nullptr)) {
        const int answer = MyMessageBox::question(
            this, tr("Tips"),
            tr("Different tools are using the same tool number. Do you want to continue?"),
            QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
            QMessageBox::NoButton);
        // Any answer but Yes, including a closed dialog, counts as refusal. The selector already
        // shows the picked cutter, so it is set back to the previous one, or to its empty state if
        // the entry had no tool.
        if (answer != QMessageBox::Yes) {
            delete fresh;
            if (old)
                selector->setCurTool(previous);
            else
                selector->clearRecommendationState();
            return;
        }
    }
    // From here until setTools() the operation's own list may still hold the deleted pointer, so
    // nothing in between may read its tools.
    delete old;
    tools[row] = fresh;
    path->setTools(tools);
    // The new tools and this call come before updatePathState(), which asks whether the operation
    // lacks a cutter and, through lostCutter(), whether a deleted one is still recorded.
    CutterInUse::instance().chosenFor(path->getId());
    selector->setCurTool(*fresh);
    updatePathState(PathState(0));
    ProjectManager::getInstance().setIsProjectChanged(true);
    rebuildName();
    emit sigToolNumberChanged();
}

// Removes the row and then the tool entry with the same index, so the two lists stay aligned. The
// index is taken before the row goes, because afterwards the selector can no longer be found in
// the list.
void KnifePathDragWdg::sltDeleteCutter()
{
    auto* selector = qobject_cast<CutterCmbWgt*>(sender());
    const int row = cutterRow(selector);
    if (row < 0)
        return;
    QListWidgetItem* item = lwCutterList->item(row);
    lwCutterList->removeItemWidget(item);
    delete lwCutterList->takeItem(row);
    // The selector is the sender of the signal being handled; deleting it at once would destroy it
    // while its own code is still running.
    selector->deleteLater();
    updateListWidgetHeight();
    if (!path)
        return;
    QList<Tool*> tools = path->getTools();
    if (row < tools.size()) {
        delete tools.takeAt(row);
        path->setTools(tools);
    }
    // The name starts with the tool numbers, so it changes with the tools. Passing the stored
    // state in again turns Success into None if the operation now lacks a cutter.
    rebuildName();
    updatePathState(path->getPathState());
}

void KnifePathDragWdg::sltIsShowCutterPath(const bool& bShow)
{
    const int row = cutterRow(qobject_cast<CutterCmbWgt*>(sender()));
    if (!path || row < 0)
        return;
    emit sigIsShowCutterPath(path->getId(), {row}, bShow);
}

void KnifePathDragWdg::rebuildName()
{
    if (!path)
        return;
    // Only the prefix is replaced, the rest comes from the title on screen. With the title
    // "[3]Pocket" and a tool number text of "[5]", the new name is "[5]Pocket".
    path->setPathName(path->getToolNumberStr() + baseName(lineEdtTitle->text()));
    setPathName(path->getPathName());
}

void KnifePathDragWdg::on_chkIsShowKnife_stateChanged(int state)
{
    if (!path)
        return;
    ProjectManager::getInstance().setCurPath(path);
    std::vector<int> indexes;
    // One index per tool row, so three rows give 0, 1 and 2. An operation without rows still sends
    // index 0, so receivers never get an empty list.
    for (int row = 0; row < lwCutterList->count(); ++row)
        indexes.push_back(row);
    if (indexes.empty())
        indexes.push_back(0);
    const bool shown = state == Qt::Checked;
    emit sigIsShowCutterPath(path->getId(), indexes, shown);
    chkIsShowKnife->setToolTip(shown ? tr("hide the path") : tr("show the path"));
}

void KnifePathDragWdg::on_btnImgCopyPath_clicked()
{
    emit sigCopyPathInfoWgt(path);
}

void KnifePathDragWdg::on_btnImgRenamePath_clicked()
{
    // Set before anything else so that updateVisualStyle() leaves the field editable and
    // on_lineEdt_knifeWorkTitle_editingFinished() accepts the result.
    editingTitle = true;
    lineEdtTitle->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    savedName = lineEdtTitle->text();
    // Only the part after the tool-number prefix is offered for editing; the prefix is put back
    // when editing ends. The text is set before setTitleEditable(), which selects all of what it
    // finds.
    lineEdtTitle->setText(baseName(savedName));
    setTitleEditable(true);
}

void KnifePathDragWdg::on_lineEdt_knifeWorkTitle_editingFinished()
{
    // Qt emits editingFinished for Enter and again when the field loses focus. The flag lets the
    // first one through and drops the rest, which would otherwise put the prefix in front a second
    // time.
    if (!editingTitle)
        return;
    editingTitle = false;
    lineEdtTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTitleEditable(false);
    if (!path)
        return;
    // Typing "Slot" with a tool number text of "[2]" stores "[2]Slot". An empty field counts as no
    // new name and brings back the stored one.
    if (!lineEdtTitle->text().isEmpty())
        lineEdtTitle->setText(path->getToolNumberStr() + lineEdtTitle->text());
    else
        lineEdtTitle->setText(path->getPathName());
    lineEdtTitle->setCursorPosition(0);
    path->setPathName(lineEdtTitle->text());
    ProjectManager::getInstance().setCurPath(path);
}

void KnifePathDragWdg::on_btnImgShowDetail_clicked()
{
    ProjectManager::getInstance().setCurPath(path);
    emit sigShowPathInfoWgt(path);
}

void KnifePathDragWdg::on_btnImgDelPath_clicked()
{
    const int answer = MyMessageBox::warning(
        nullptr, tr("Tip"), tr("This action cannot be undone. Are you sure you want to delete?"),
        QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel), QMessageBox::NoButton);
    if (answer != QMessageBox::Ok)
        return;
    // ProjectManager must let go of the operation before receivers of the signal remove it. The
    // signal comes last, since the card itself may go with it.
    ProjectManager::getInstance().setCurPath(nullptr);
    emit sigDeleteWdg();
}

void KnifePathDragWdg::on_btnAddKnifeTool_clicked()
{
    appendSelector();
    updateListWidgetHeight();
}

void KnifePathDragWdg::on_btnApplyPath_clicked()
{
    emit sigApplyPath(path);
    // After a request to generate, the toolpath should be visible; if the box was unchecked, this
    // also sends the show signal through its slot.
    chkIsShowKnife->setChecked(true);
}

// Computes the height of the open card from its parts and stores it in fullHeight. It has to be
// called after a row is added or removed or a quick panel changes size, because all the heights
// involved are fixed and no layout adjusts them. It always sets the full height, so a folded card
// has to be folded again afterwards.
void KnifePathDragWdg::updateListWidgetHeight()
{
    const int rows = lwCutterList->count();
    wgtCutterListTitle->setVisible(rows > 0);
    wgtCutterList->setVisible(rows > 0);
    int listHeight = 0;
    for (int row = 0; row < rows; ++row)
        listHeight += lwCutterList->item(row)->sizeHint().height();
    // setFixedHeight() resizes a widget at once, so the heights read in the loop below are already
    // the new ones, before any layout has run. The quick panels are fitted ahead of the loop for
    // the same reason.
    lwCutterList->setFixedHeight(listHeight);
    wgtCutterList->setFixedHeight(listHeight + wgtCutterListTitle->height());
    quickSettings->fitHeights();

    const int spacing = layoutBody->spacing();
    const QMargins margins = layoutBody->contentsMargins();
    int h = 0;
    // Each widget adds its height and one spacing, which is one spacing too many and is taken off
    // below. With no quick panels and one 60 high tool row, (32 + 8) + (85 + 8) + (30 + 8) = 171;
    // plus margins of 16 and minus 8 that makes 179, and 217 with the title bar.
    for (int i = 0; i < layoutBody->count(); ++i)
        if (QWidget* item = layoutBody->itemAt(i)->widget())
            h += item->height() + spacing;
    h += margins.top() + margins.bottom() - spacing;
    h -= quickSettings->hiddenHeight(spacing);
    // A hidden widget is still counted above at its last height.
    if (wgtCutterList->isHidden())
        h -= wgtCutterListTitle->height() + wgtCutterList->layout()->spacing();
    body->setFixedHeight(h);
    fullHeight = h + titleBar->height();
    setFixedHeight(fullHeight);
    emit sigHeightChanged(size());
}

void KnifePathDragWdg::updateVisualStyle()
{
    for (QWidget* item :
         {static_cast<QWidget*>(this), titleBar, body, static_cast<QWidget*>(lblSeqNumber),
          static_cast<QWidget*>(checkBoxArrow), static_cast<QWidget*>(lineEdtTitle)}) {
        // A style sheet rule on a dynamic property is not evaluated again when the property
        // changes. Unpolishing and polishing makes the rules for "active" and "collapsed" apply to
        // the new values.
        item->style()->unpolish(item);
        item->style()->polish(item);
    }
    // Picks the title colour for the current active state. It is skipped during a rename, where it
    // would make the field read-only under the user's hands.
    if (!editingTitle)
        setTitleEditable(false);
    overlay->setGeometry(rect());
    overlay->raise();
    overlay->update();
}

// Switches the title between an input field and plain-looking text. It does not touch editingTitle
// or the mouse attribute; the rename slots set those next to their calls.
void KnifePathDragWdg::setTitleEditable(bool editable)
{
    lineEdtTitle->setReadOnly(!editable);
    lineEdtTitle->setFrame(editable);
    if (editable) {
        lineEdtTitle->setStyleSheet(kTitleEditable);
        lineEdtTitle->setFocus();
        lineEdtTitle->selectAll();
    } else {
        lineEdtTitle->setStyleSheet(active ? kTitleActive : kTitleInactive);
    }
}

void KnifePathDragWdg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Guards against a resize that arrives while the overlay does not exist yet. Afterwards the
    // overlay follows the card's size and goes back on top.
    if (overlay) {
        overlay->setGeometry(rect());
        overlay->raise();
    }
}

// Makes the card watch a widget and everything below it, so that a press anywhere on the card can
// activate it. The delete button is left out together with its children, so deleting does not
// first activate the card.
void KnifePathDragWdg::installActivationEventFilter(QWidget* widget)
{
    if (!widget || widget == btnImgDelPath || widget == overlay)
        return;
    if (!widget->property(kFilterInstalled).toBool()) {
        widget->installEventFilter(this);
        widget->setProperty(kFilterInstalled, true);
    }
    // The children are visited even when the widget itself is already marked, so a repeated call
    // reaches children added since. Going one level at a time is what keeps the delete button's
    // subtree out.
    for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        installActivationEventFilter(child);
}

bool KnifePathDragWdg::shouldActivateOnClick(QWidget* widget) const
{
    if (!widget || !btnImgDelPath)
        return false;
    // Applies the delete button's exception once more at the moment of the click, whichever way
    // the event got here.
    if (widget == btnImgDelPath || btnImgDelPath->isAncestorOf(widget))
        return false;
    return widget == this || isAncestorOf(widget);
}

bool KnifePathDragWdg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (shouldActivateOnClick(qobject_cast<QWidget*>(watched)))
            emit activationChanged(true);
    } else if (event->type() == QEvent::ToolTip && watched == titleBar && !editingTitle) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The tool tip position is in title bar coordinates, and so is the geometry of the line
        // edit, its direct child, so the two can be compared without conversion.
        if (lineEdtTitle->geometry().contains(help->pos())) {
            // Escaping alone is not enough: a name with "&" but no tag is
            // not taken for rich text and would show its entities.
            QToolTip::showText(help->globalPos(),
                               Qt::convertFromPlainText(lineEdtTitle->text(), Qt::WhiteSpaceNoWrap),
                               titleBar, lineEdtTitle->geometry());
            // The event is consumed here, otherwise the title bar's own tool tip handling would
            // run after the name has been shown.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
