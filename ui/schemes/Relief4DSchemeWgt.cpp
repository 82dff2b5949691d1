/*
 * Builds the four-axis relief page in code and keeps its widgets in step with the open project's
 * record. Recommendations come in through a replaceable pair of functions;
 * appendRecommendedCutterRow() turns each one into a selector row and adds the shown tool to the
 * page's list and the project's list together. Later edits come back through sltCurCutterChanged()
 * and sltDeleteCutter(), which find the row by the signal's sender. Loading a project runs the
 * same way, with the stored tools laid over fresh recommendations. The notices and the road check
 * then read the rows and lists that result.
 */
#include "ui/schemes/Relief4DSchemeWgt.h"

#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include "model/CutterChoice.h"
#include "project/ProjectManager.h"
#include "recommend/ToolRecommendationAPI.h"
#include "recommend/strategies/ReliefFinishingChoice.h"
#include "recommend/strategies/SchemeCommFunc.h"
#include "recommend/ui/ColletRemedy.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "widgets/CusComboBox.h"
#include "widgets/MyMessageBox.h"
#include "widgets/TooltipLabel.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Asks the project manager on each call instead of keeping a pointer, so a write lands in the
// project info the manager returns at that moment. Writing through the reference does not set the
// changed flag; that is done separately with markChanged().
SchemeInfo4DRelief& record()
{
    return ProjectManager::getInstance().getProjectInfo().SchemeInfo4DRelief;
}

void markChanged()
{
    ProjectManager::getInstance().setIsProjectChanged(true);
}

ToolRecommendationResponse askRoughRules()
{
    return ToolRecommendationAPI::recommend(QStringLiteral("4-Axis Relief"),
                                            QStringLiteral("roughing"), QString());
}

// Default for Recommender::fine. The project's lstClamDiameter is read when the request is made,
// so a request after that list changes works with the new diameters.
QList<RecommendedToolResult> askFinishingRules()
{
    return relieffinishing::usableRecommendations(
        ProjectManager::getInstance().getProjectInfo().lstClamDiameter);
}

QString finishingNotice(int row)
{
    return QStringLiteral("[%1] %2").arg(
        Relief4DSchemeWgt::tr("Finishing"),
        relieffinishing::noCutterNotice(
            ProjectManager::getInstance().getProjectInfo().lstClamDiameter, row));
}

// One pair of functions shared by all pages, created on first use with the default rules. It is
// returned by reference because setRecommender() replaces its members in place.
Relief4DSchemeWgt::Recommender& recommender()
{
    static Relief4DSchemeWgt::Recommender installed{askRoughRules, askFinishingRules};
    return installed;
}

// The selector's entry order: the recommended cutter, then each alternative
// of another id.
int indexInRecommendation(const RecommendedToolResult& result, const QString& id)
{
    // The recommended tool may appear again among its alternatives, so that repeat is skipped to
    // keep the indexes equal to the selector's. With tool A and alternatives A, B, C the entries
    // are A, B, C: id C gives 2, and an unknown id gives -1.
    QList<Tool> entries{result.tool};
    for (const Tool& alternative : result.alternatives)
        if (alternative.getId() != result.tool.getId())
            entries << alternative;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].getId() == id)
            return i;
    return -1;
}

// Turns a signal's sender into a row number by comparing it with each row's widget. The answer is
// -1 for a selector of the other list, or for one not yet placed in a row; callers use that to
// tell the two lists apart.
int rowOfSelector(QListWidget* list, QObject* selector)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->itemWidget(list->item(row)) == selector)
            return row;
    return -1;
}

// The object name is more than a tag: initUI() looks widgets up by it and connectSlotsByName()
// binds slots by it.
QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

UnitDoubleSpinBox* field(const char* name, QWidget* parent)
{
    auto* made = new UnitDoubleSpinBox(parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

} // namespace

Relief4DSchemeWgt::Relief4DSchemeWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Relief4DSchemeWgt"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = label("label_Work_Relief4d", tr("4-Axis Relief "), this);
    title->setFixedHeight(50);
    column->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    auto* body = new QVBoxLayout(content);

    // The operation's own picture, as the other scheme pages show theirs:
    // an empty area here read as a page that failed to load.
    auto* picture = label("label_4dimage", QString(), content);
    picture->setMinimumSize(284, 160);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/PathImage/4Axis_Relief.png")));
    body->addWidget(picture);
    auto* desc = label("label_desc_4d", tr("Description of applicable scenarios for 4-axis relief"),
                       content);
    desc->setWordWrap(true);
    body->addWidget(desc);
    auto* detail =
        label("label_descDetail_4d",
              tr("Description of applicable scenarios for 4-axis relief Detail"), content);
    detail->setWordWrap(true);
    body->addWidget(detail);

    label8 = label("label_8", tr("Stock holding length"), content);
    dspbReservedHeight = field("dspbReservedHeight", content);
    body->addWidget(label8);
    body->addWidget(dspbReservedHeight);
    auto* label5 = label("label_5", tr("Workpiece Reference Position"), content);
    auto* cmbBasePosition = new CusComboBox(content);
    cmbBasePosition->setObjectName(QStringLiteral("cmbBasePosition"));
    cmbBasePosition->addItems({tr("Front-mounted chuck"), tr("Chuck Reverse Mounting - Inner Side"),
                               tr("Chuck Reverse Mounting - Middle"),
                               tr("Chuck Reverse Mounting - Outer Side")});
    body->addWidget(label5);
    body->addWidget(cmbBasePosition);

    body->addWidget(label("label_3", tr("Choose Objects"), content));
    wgtChooseObj = new ChooseObjBtnWgt(content);
    wgtChooseObj->setObjectName(QStringLiteral("wgtChooseObj"));
    wgtChooseObj->setMinimumHeight(32);
    body->addWidget(wgtChooseObj);

    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(label("label_17", tr("Auto Tab"), content));
    chkSwitchAutoTab = new QCheckBox(content);
    chkSwitchAutoTab->setObjectName(QStringLiteral("chkSwitch_AutoTab"));
    tabRow->addWidget(chkSwitchAutoTab);
    body->addLayout(tabRow);
    widgetAutoTab = new QWidget(content);
    widgetAutoTab->setObjectName(QStringLiteral("widgetAutoTab"));
    auto* tab = new QVBoxLayout(widgetAutoTab);
    tab->addWidget(label("label_9", tr("Cone frustum Size："), widgetAutoTab));
    // Holds the addresses of the member pointers, so the loop below creates each field and stores
    // it in its member. Entry i here belongs to entry i of `labels`; both must keep the same
    // order.
    const std::pair<const char*, UnitDoubleSpinBox**> rows[] = {{"dspbDiameter1", &dspbDiameter1},
                                                                {"dspbDiameter2", &dspbDiameter2},
                                                                {"dspbLength", &dspbLength}};
    const char* labels[][2] = {
        {"label_4", "Diameter1:"}, {"label_6", "Diameter2:"}, {"label_7", "Length:"}};
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(label(labels[i][0], tr(labels[i][1]), widgetAutoTab));
        *rows[i].second = field(rows[i].first, widgetAutoTab);
        row->addWidget(*rows[i].second);
        tab->addLayout(row);
    }
    body->addWidget(widgetAutoTab);

    auto* tailstock = new QCheckBox(tr("Enable Tailstock"), content);
    tailstock->setObjectName(QStringLiteral("chkEnableTailstock"));
    body->addWidget(tailstock);
    auto* smoothing = new QCheckBox(tr("Smoothing: On/Off"), content);
    smoothing->setObjectName(QStringLiteral("chkSmoothing"));
    body->addWidget(smoothing);

    btnTxtGenerateCutter = new QPushButton(tr("Calculate Tools"), content);
    btnTxtGenerateCutter->setObjectName(QStringLiteral("btnTxtGenerateCutter"));
    btnTxtGenerateCutter->setFixedHeight(32);
    body->addWidget(btnTxtGenerateCutter);

    // Builds one heading, add button and list. `button` and `list` are references to the page's
    // members, so the call itself fills them in; the members are null until then.
    const auto listBlock = [&](const char* labelName, const QString& text, const char* buttonName,
                               QPushButton*& button, const char* listName, QListWidget*& list) {
        auto* row = new QHBoxLayout;
        auto* heading = new TooltipLabel(text, content);
        heading->setObjectName(QString::fromLatin1(labelName));
        row->addWidget(heading);
        row->addStretch(1);
        button = new QPushButton(QStringLiteral("＋"), content);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setFixedSize(30, 30);
        row->addWidget(button);
        body->addLayout(row);
        list = new QListWidget(content);
        list->setObjectName(QString::fromLatin1(listName));
        body->addWidget(list);
    };
    // The text ends in a zero-width non-joiner, which makes it a different translation key from
    // the plain "Roughing" in the notices. Each of the two needs its own translation entry.
    listBlock("label", tr("Roughing\u200c"), "btnAddRoughCutter", btnAddRoughCutter,
              "lwRoughCutter", lwRoughCutter);
    listBlock("label_2", tr("Finishing"), "btnAddFineCutter", btnAddFineCutter, "lwFineCutter",
              lwFineCutter);
    body->addStretch(1);

    // The switch is set before the slots are bound, so building the page
    // writes nothing into the open project: a stored "off" survives it.
    initUI();
    // Binds each slot named on_<object name>_<signal> to the child of that name, so the children
    // must exist and be named by now. Renaming one, such as "chkSwitch_AutoTab", cuts off its slot
    // without a compile error.
    QMetaObject::connectSlotsByName(this);
    connectParts();
    desc->hide();
    detail->setText(tr("Select one or more 3D models to automatically generate 4-axis rotary "
                       "carving toolpaths."));
    btnAddRoughCutter->hide();
    wgtChooseObj->setChooseType(CardObjects);
    // Both lists are still empty here, so they shrink to their frames instead of taking a default
    // list height.
    updateListHeight(lwRoughCutter);
    updateListHeight(lwFineCutter);
}

Relief4DSchemeWgt::~Relief4DSchemeWgt() = default;

// Both members are set on each call. Giving only `rough` therefore also puts `fine` back to
// askFinishingRules, and an empty Recommender restores both defaults.
void Relief4DSchemeWgt::setRecommender(Recommender replacement)
{
    recommender().rough = replacement.rough ? std::move(replacement.rough) : askRoughRules;
    recommender().fine = replacement.fine ? std::move(replacement.fine) : askFinishingRules;
}

// Sets the starting state of widgets the constructor has already made. The hidden ones are found
// by object name, and a name that is not found is skipped silently, so a renamed widget would
// simply stay visible.
void Relief4DSchemeWgt::initUI()
{
    for (const char* name : {"label_5", "cmbBasePosition", "label_8", "dspbReservedHeight",
                             "chkEnableTailstock", "chkSmoothing"})
        if (auto* widget = findChild<QWidget*>(QString::fromLatin1(name)))
            widget->hide();
    {
        const QSignalBlocker quiet(chkSwitchAutoTab);
        chkSwitchAutoTab->setChecked(true);
    }
    widgetAutoTab->show();
    for (UnitDoubleSpinBox* size : {dspbDiameter1, dspbDiameter2, dspbLength})
        size->setRange(0.0, 100000.0);
    setAttribute(Qt::WA_StyledBackground, true);
}

void Relief4DSchemeWgt::connectParts()
{
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigStartChooseObj, this,
            &Relief4DSchemeWgt::sigStartChooseObj);
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigEndChooseObj, this,
            &Relief4DSchemeWgt::sigEndChooseObj);
    // The selection is read one turn of the event loop later, after the handlers of
    // sigEndChooseObj have run, so the project gets the button's state as they left it. With
    // `this` as the context, the call is dropped if the page is destroyed first.
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigEndChooseObj, this, [this] {
        QTimer::singleShot(0, this, [this] {
            syncChooseObjToProject(wgtChooseObj->getObjectIDList(), wgtChooseObj->getObjCount());
        });
    });
    connect(wgtChooseObj, &ChooseObjBtnWgt::sigClearChooseObjs, this,
            &Relief4DSchemeWgt::sltClearChooseObjs);
    connect(dspbDiameter1, &UnitDoubleSpinBox::editingFinished, this,
            [this] { storeFrustumSize(dspbDiameter1, record().dDiameter1); });
    connect(dspbDiameter2, &UnitDoubleSpinBox::editingFinished, this,
            [this] { storeFrustumSize(dspbDiameter2, record().dDiameter2); });
    connect(dspbLength, &UnitDoubleSpinBox::editingFinished, this,
            [this] { storeFrustumSize(dspbLength, record().dLength); });
}

// `stored` is a reference into the project's record, so the assignment edits the project directly.
// A difference below 0.00001 counts as no edit: with 20 stored, 20.000001 returns early, while
// 20.5 is stored, marks the project changed and asks for the support to be updated. Leaving a
// field untouched thus does not make the project look edited.
void Relief4DSchemeWgt::storeFrustumSize(UnitDoubleSpinBox* size, double& stored)
{
    const double value = size->getValue();
    if (std::abs(stored - value) < 0.00001)
        return;
    stored = value;
    // A new size is part of the project: without this it would be lost on
    // closing.
    markChanged();
    emit sigUpdateSupport();
}

void Relief4DSchemeWgt::syncChooseObjToProject(const std::vector<std::string>& ids, int count)
{
    record().lstSelectMashID = ids;
    record().nSelectObjCount = count;
    markChanged();
}

void Relief4DSchemeWgt::sltClearChooseObjs()
{
    syncChooseObjToProject({}, 0);
}

void Relief4DSchemeWgt::setChooseObjList(const std::vector<std::string>& ids, const int& count,
                                         const bool& end, bool toButton)
{
    // While a selection is still running, the stored ids and the Calculate Tools button stay as
    // they were. A finished selection of 0 objects disables the button and stores the empty
    // selection.
    if (end) {
        btnTxtGenerateCutter->setEnabled(count > 0);
        syncChooseObjToProject(ids, count);
    }
    if (toButton)
        wgtChooseObj->setChooseObjList(ids, count, end);
    markChanged();
}

std::vector<std::string> Relief4DSchemeWgt::getObjectIDList() const
{
    return wgtChooseObj->getObjectIDList();
}

bool Relief4DSchemeWgt::hasSelectedObjects() const
{
    return wgtChooseObj->getObjCount() > 0;
}

// Counts rows, not chosen cutters: a row standing at "None" counts too, and so satisfies
// hasRoughCutter(). rowWithoutCutterNotice() is the check that finds such rows.
int Relief4DSchemeWgt::roughCutterCount() const
{
    return lwRoughCutter->count();
}

void Relief4DSchemeWgt::resetPathInfo()
{
    markChanged();
}

// Fixes the list's height to its content, so the page scrolls as a whole and not each list by
// itself. A frame of 1 and three rows of 40 give 2 + 120 = 122. It has to be called again after
// rows are added or removed.
void Relief4DSchemeWgt::updateListHeight(QListWidget* list)
{
    int height = 2 * list->frameWidth();
    for (int row = 0; row < list->count(); ++row)
        height += list->sizeHintForRow(row);
    list->setFixedHeight(height);
}

// Empties the widgets and the page's own tool lists but leaves the project's lists alone.
// updateSchemeWidget() depends on this: it clears the page first and then reads the stored tools.
void Relief4DSchemeWgt::clearRows()
{
    SchemeCommFunc::clearListWidget(lwRoughCutter);
    SchemeCommFunc::clearListWidget(lwFineCutter);
    roughTools.clear();
    fineTools.clear();
}

// Unlike clearRows(), this also empties the project's lists. New rows append to those lists, so
// recommending again without this step would store the old tools in front of the new ones.
void Relief4DSchemeWgt::clearAllCutterLists()
{
    clearRows();
    record().lstRoughTools.clear();
    record().lstFineTools.clear();
    emit sigRoughCutterListChanged();
}

void Relief4DSchemeWgt::updateSchemeWidget(const bool& fromProject)
{
    clearRows();
    {
        // A sigClearChooseObjs sent from here would run sltClearChooseObjs() and overwrite the
        // project's stored selection with an empty one before it is read below.
        const QSignalBlocker quiet(wgtChooseObj);
        wgtChooseObj->clearChoose();
    }
    if (fromProject) {
        // A copy, not a reference: restoreCutterListsFromProject() empties the record's lists
        // before it walks the lists it was given, so passing the record's own lists would restore
        // nothing.
        const SchemeInfo4DRelief stored = record();
        {
            // With the signal blocked, loading neither writes the switch back to the record nor
            // emits sigUpdateSupport. The slot that shows or hides the size fields is skipped as
            // well, so the next step sets their visibility directly.
            const QSignalBlocker quiet(chkSwitchAutoTab);
            chkSwitchAutoTab->setChecked(stored.bAutoTab);
        }
        widgetAutoTab->setVisible(stored.bAutoTab);
        dspbDiameter1->setValue(stored.dDiameter1);
        dspbDiameter2->setValue(stored.dDiameter2);
        dspbLength->setValue(stored.dLength);
        wgtChooseObj->setChooseObjList(stored.lstSelectMashID, stored.nSelectObjCount, true);
        if (!stored.lstRoughTools.isEmpty() || !stored.lstFineTools.isEmpty())
            restoreCutterListsFromProject(stored.lstRoughTools, stored.lstFineTools);
    }
    updateListHeight(lwRoughCutter);
    updateListHeight(lwFineCutter);
}

ToolRecommendationResponse Relief4DSchemeWgt::fetchRoughRecommendation()
{
    setItemStage(QStringLiteral("roughing"));
    return recommender().rough();
}

// Passes each entry through withUsableTool() and keeps their number and order, so an index in the
// result is still the index of the finishing pass that the notices name.
QList<RecommendedToolResult> Relief4DSchemeWgt::fetchFineRecommendations() const
{
    QList<RecommendedToolResult> fine;
    for (const RecommendedToolResult& entry : recommender().fine())
        fine << relieffinishing::withUsableTool(entry);
    return fine;
}

QString Relief4DSchemeWgt::missingFinishingNotice() const
{
    for (int row = 0; row < fineTools.size(); ++row)
        if (!isChosenCutter(&fineTools[row]))
            return finishingNotice(row);
    return QString();
}

// A row at "None" counts only if its selector lists no tools or there is no selector. "None" with
// two tools listed does not count, because the user can still choose one on the page. The loop
// stops at the shorter of the tool list and the widget list.
bool Relief4DSchemeWgt::finishingRowWithNothingToChoose() const
{
    for (int row = 0; row < fineTools.size() && row < lwFineCutter->count(); ++row) {
        const auto* selector =
            qobject_cast<const CutterCmbWgt*>(lwFineCutter->itemWidget(lwFineCutter->item(row)));
        if (!isChosenCutter(&fineTools[row]) && (!selector || selector->listedTools().isEmpty()))
            return true;
    }
    return false;
}

// Roughing rows are checked before finishing rows, and only the first gap is reported. Rows count
// from 0 in the code and from 1 in the text, so index 0 reads as row 1.
QString Relief4DSchemeWgt::rowWithoutCutterNotice() const
{
    for (int row = 0; row < roughTools.size(); ++row)
        if (!isChosenCutter(&roughTools[row]))
            return QStringLiteral("[%1] %2").arg(
                tr("Roughing"),
                tr("Row %1 of the Roughing list has no cutter (\"None\"): choose its cutter "
                   "there.")
                    .arg(row + 1));
    for (int row = 0; row < fineTools.size(); ++row)
        if (!isChosenCutter(&fineTools[row]))
            return finishingNotice(row) + QLatin1Char(' ') +
                   tr("It is row %1 of the Finishing list: choose its cutter there, or delete the "
                      "row.")
                       .arg(row + 1);
    return QString();
}

namespace {

// generateRecommendedTool() and recommendForTheRoad() both judge a roughing answer by this one
// test, so they agree on whether roughing has a cutter.
bool roughingServes(const ToolRecommendationResponse& rough)
{
    return colletremedy::serves(rough);
}

} // namespace

void Relief4DSchemeWgt::generateRecommendedTool()
{
    // Both answers are fetched before anything is cleared. If roughing does not serve and there
    // are no finishing entries, the early return leaves the user's present rows and the stored
    // tools untouched.
    const ToolRecommendationResponse rough = fetchRoughRecommendation();
    const QList<RecommendedToolResult> fine = fetchFineRecommendations();
    const bool usable = roughingServes(rough);
    if (fine.isEmpty() && !usable) {
        ToolRecommendationNotifier::notify(this, rough, ToolRecommendationNotifyPolicy::Immediate);
        return;
    }
    clearAllCutterLists();
    // An answer that does not serve adds no roughing rows, even if it carries results. The
    // finishing rows are still made in that case, and the roughing notice follows once the lists
    // are filled.
    if (usable)
        for (const RecommendedToolResult& result : rough.results)
            appendRecommendedCutterRow(result, lwRoughCutter, true, nullptr);
    // A pass no cutter qualifies for, beside one that has its cutter, is
    // left out with a word instead of standing as an empty row; with none
    // at all the rows stay for the cutters the user chooses by hand.
    const bool anyFine = std::any_of(fine.begin(), fine.end(), relieffinishing::holdsCutter);
    QStringList leftOut;
    // With three passes of which the second holds no cutter, passes 0 and 2 get rows and pass 1
    // goes into the left-out notice. If none of the three holds a cutter, `anyFine` is false and
    // all three get a row.
    for (int row = 0; row < fine.size(); ++row) {
        if (anyFine && !relieffinishing::holdsCutter(fine[row])) {
            leftOut << relieffinishing::leftOutNotice(
                ProjectManager::getInstance().getProjectInfo().lstClamDiameter, row);
            continue;
        }
        appendRecommendedCutterRow(fine[row], lwFineCutter, false, nullptr);
    }
    // Appending a row already adjusts its list's height, but a list that was cleared and got no
    // new row has not been adjusted since, so both are measured again here.
    updateListHeight(lwRoughCutter);
    updateListHeight(lwFineCutter);
    emit sigRoughCutterListChanged();
    if (!usable)
        ToolRecommendationNotifier::notify(this, rough, ToolRecommendationNotifyPolicy::Immediate);
    // A finishing row no cutter qualifies for stays for one chosen by
    // hand, and says what would serve.
    if (const QString missing = missingFinishingNotice(); !missing.isEmpty())
        ToolRecommendationNotifier::showWarning(this, missing);
    if (!leftOut.isEmpty())
        ToolRecommendationNotifier::showWarning(
            this, QStringLiteral("[%1] %2 %3")
                      .arg(tr("Finishing"), leftOut.join(QLatin1Char(' ')),
                           tr("To make it, add a finishing row with + and choose its cutter.")));
}

// Takes one of three paths. If roughing serves with the present collets, the lists are filled at
// once. If no collet would help, the notice is shown and the answer is false. Otherwise the user
// is asked about one collet, and only a Yes ticks it and fills the lists. The result after filling
// is whether the roughing list has a row.
bool Relief4DSchemeWgt::recommendForTheRoad()
{
    const ToolRecommendationResponse rough = fetchRoughRecommendation();
    if (roughingServes(rough)) {
        generateRecommendedTool();
        return hasRoughCutter();
    }
    // The search gets the installed roughing recommender, so a replacement set through
    // setRecommender() is used here too. A collet that is not above 0, including a value that is
    // not a number, means none was found.
    const auto [collet, cutter] = colletremedy::colletThatServes(recommender().rough);
    if (!(collet > 0.0)) {
        // Nothing the set-up offers serves: the notice says what would (a
        // cutter to add to the library), and the road stays where it can
        // be mended.
        ToolRecommendationNotifier::notify(this, rough, ToolRecommendationNotifyPolicy::Immediate);
        return false;
    }
    // Six significant digits without trailing zeros: 6.0 reads "6" and 3.175 reads "3.175". The
    // question uses %1 more than once, and arg() fills in each occurrence.
    const QString size = QString::number(collet, 'g', 6);
    const int answer = MyMessageBox::question(
        this, tr("Tool Recommendation"),
        QStringLiteral("[%1] %2").arg(
            tr("Roughing"),
            tr("No roughing cutter in the library is held by the project's collets and serves "
               "this part. A %1 mm collet would hold %2, which serves it. Tick the %1 mm "
               "Spindle Collet Diameter and take %2?")
                .arg(size, cutter)),
        QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No), QMessageBox::Yes);
    // Whatever is not an explicit Yes leaves the collets, the lists and the changed flag as they
    // were.
    if (answer != QMessageBox::Yes)
        return false;
    // The collet must be ticked before the tools are recommended again, since the new request has
    // to see it; in the opposite order roughing would fail as it did before.
    colletremedy::tickCollet(collet);
    markChanged();
    generateRecommendedTool();
    return hasRoughCutter();
}

void Relief4DSchemeWgt::on_btnTxtGenerateCutter_clicked()
{
    markChanged();
    generateRecommendedTool();
}

// Makes one selector row and records its tool in the page's and the project's list of the same
// kind. `saved` is null for a fresh recommendation; otherwise it is the tool the row must show,
// while `result` supplies the choices. The tool is appended at the end, as the row is, so the
// lists keep matching only if both start with equal lengths.
void Relief4DSchemeWgt::appendRecommendedCutterRow(const RecommendedToolResult& result,
                                                   QListWidget* list, bool rough, const Tool* saved)
{
    if (!list)
        return;
    auto* selector = new CutterCmbWgt(list, nullptr);
    selector->setIsShowPath(false);
    // The signals are connected before the selector stands in a list. A change it reports while
    // being set up finds no row in sltCurCutterChanged() and is ignored, so nothing is written
    // over another row's tool.
    connect(selector, &CutterCmbWgt::sigCutterChanged, this,
            &Relief4DSchemeWgt::sltCurCutterChanged);
    connect(selector, &CutterCmbWgt::sigDelete, this, &Relief4DSchemeWgt::sltDeleteCutter);
    auto* item = new QListWidgetItem;
    // A list does not size a row by the widget placed in it, so the item needs this hint.
    // updateListHeight() adds up the same row heights.
    item->setSizeHint(selector->sizeHint());
    // Nothing recommended for a finishing row: every cutter the reach rule
    // takes is offered on it, and the row stays at "None" until the user
    // chooses one.
    const QList<Tool> offered =
        !rough && !relieffinishing::holdsCutter(result) && result.alternatives.isEmpty()
            ? relieffinishing::cuttersThatReach(
                  ProjectManager::getInstance().getProjectInfo().lstClamDiameter)
            : QList<Tool>();
    // The empty Tool() as the current one is what keeps the row at "None" while the offered
    // cutters can be chosen from it.
    if (!offered.isEmpty())
        selector->setToolGroup(Tool(), offered);
    else
        selector->setRecommendedTool(result.tool, result.alternatives);
    // A saved tool that is among the choices is selected by its index and its material state is
    // merged in from the saved copy. One that is no longer among them, for example because the
    // recommendation has changed, is set as the current tool directly, so the row still shows it.
    if (saved) {
        if (selector->containsInRecommendationList(saved->getId())) {
            selector->setCurIndex(indexInRecommendation(result, saved->getId()));
            selector->mergeMaterialStateFrom(*saved);
        } else {
            selector->setCurTool(*saved);
        }
    }
    // Read back from the selector instead of taken from `result`, so the lists store what the row
    // really shows, including a saved tool laid over the recommendation.
    const Tool shown = selector->getCurrentTool();
    list->addItem(item);
    list->setItemWidget(item, selector);
    updateListHeight(list);
    (rough ? roughTools : fineTools) << shown;
    (rough ? record().lstRoughTools : record().lstFineTools) << shown;
    if (rough)
        emit sigRoughCutterListChanged();
}

// The saved tools decide how many rows there are; the recommendations only supply the choices.
// Each row appends its tool to the project again, so the record's lists are emptied first. The
// arguments must therefore not be the record's own lists.
void Relief4DSchemeWgt::restoreCutterListsFromProject(const QList<Tool>& rough,
                                                      const QList<Tool>& fine)
{
    clearRows();
    record().lstRoughTools.clear();
    record().lstFineTools.clear();
    const auto restore = [this](const QList<Tool>& saved,
                                const QList<RecommendedToolResult>& recommended, QListWidget* list,
                                bool isRough) {
        for (int i = 0; i < saved.size(); ++i) {
            RecommendedToolResult result;
            // Row i takes recommendation i, and rows beyond the last one share it: three saved
            // tools with two recommendations use 0, 1 and 1. With no recommendation at all, the
            // saved tool stands in as its own, so the row is not lost.
            if (recommended.isEmpty())
                result.tool = saved[i];
            else
                result = recommended.at(std::min(i, static_cast<int>(recommended.size()) - 1));
            appendRecommendedCutterRow(result, list, isRough, &saved[i]);
        }
    };
    restore(rough, fetchRoughRecommendation().results, lwRoughCutter, true);
    restore(fine, fetchFineRecommendations(), lwFineCutter, false);
}

// The new row gets the last row's choices and its currently chosen tool, handed on as `saved`. An
// empty list is left unchanged, since there is no row to copy.
void Relief4DSchemeWgt::appendCutterRowDuplicatingLast(QListWidget* list, bool rough)
{
    if (!list || list->count() == 0)
        return;
    auto* last = qobject_cast<CutterCmbWgt*>(list->itemWidget(list->item(list->count() - 1)));
    if (!last)
        return;
    const Tool current = last->getCurrentTool();
    appendRecommendedCutterRow(last->getRecommendationResult(), list, rough, &current);
}

void Relief4DSchemeWgt::on_btnAddRoughCutter_clicked()
{
    if (!roughTools.isEmpty()) {
        MyMessageBox::warning(this, tr("Warning"), tr("Rough machining can use at most one tool."),
                              QMessageBox::Ok);
        return;
    }
    appendCutterRowDuplicatingLast(lwRoughCutter, true);
    markChanged();
}

void Relief4DSchemeWgt::on_btnAddFineCutter_clicked()
{
    // A new row is a copy of the last one, so with an empty list there is nothing to copy and the
    // user is sent to the calculation first.
    if (fineTools.isEmpty()) {
        MyMessageBox::warning(this, tr("Warning"), tr("Please calculate tools first."),
                              QMessageBox::Ok);
        return;
    }
    appendCutterRowDuplicatingLast(lwFineCutter, false);
    markChanged();
}

// Relies on sender(), so it works only when called through a selector's signal; a direct call
// finds no row and does nothing. Row widget, page tool and project tool are removed at the same
// index, otherwise every later row would point to its neighbour's tool.
void Relief4DSchemeWgt::sltDeleteCutter()
{
    QObject* selector = sender();
    const auto removeRow = [this](QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        // Fetched first, because the list no longer knows the widget once removeItemWidget() has
        // run. takeItem() then hands the item over to the caller, which is why it is deleted here.
        QWidget* widget = list->itemWidget(item);
        list->removeItemWidget(item);
        delete list->takeItem(row);
        if (widget) {
            // The selector is the sender of the signal being handled, so destroying it at once
            // would pull it away in the middle of its own call. It is disconnected from the page
            // now and deleted later from the event loop.
            widget->disconnect(this);
            widget->deleteLater();
        }
        updateListHeight(list);
    };
    if (const int row = rowOfSelector(lwRoughCutter, selector); row >= 0) {
        // The last roughing row cannot be deleted. The finishing list has no such limit and may
        // become empty.
        if (lwRoughCutter->count() <= 1) {
            MyMessageBox::warning(this, tr("error"), tr("At least one roughing tool is required!"),
                                  QMessageBox::Ok);
            return;
        }
        removeRow(lwRoughCutter, row);
        if (row < roughTools.size())
            roughTools.removeAt(row);
        if (row < record().lstRoughTools.size())
            record().lstRoughTools.removeAt(row);
        markChanged();
        emit sigRoughCutterListChanged();
        return;
    }
    if (const int row = rowOfSelector(lwFineCutter, selector); row >= 0) {
        removeRow(lwFineCutter, row);
        if (row < fineTools.size())
            fineTools.removeAt(row);
        if (row < record().lstFineTools.size())
            record().lstFineTools.removeAt(row);
        markChanged();
    }
}

void Relief4DSchemeWgt::sltCurCutterChanged(Tool cutterInfo)
{
    QObject* selector = sender();
    const auto replace = [&cutterInfo](QList<Tool>& tools, int row) {
        // The row widget is placed before its tool is appended to the lists, so a signal in
        // between could name a row they do not have yet; the check skips it.
        if (row < tools.size())
            tools[row] = cutterInfo;
    };
    if (const int row = rowOfSelector(lwRoughCutter, selector); row >= 0) {
        replace(roughTools, row);
        replace(record().lstRoughTools, row);
        markChanged();
    } else if (const int row = rowOfSelector(lwFineCutter, selector); row >= 0) {
        replace(fineTools, row);
        replace(record().lstFineTools, row);
        markChanged();
    }
}

void Relief4DSchemeWgt::on_cmbBasePosition_currentIndexChanged(int index)
{
    // The holding length goes with the first two positions, 0 and 1. Positions 2 and 3 hide it,
    // and so does -1, which a combo box reports when nothing is selected.
    const bool show = index == 0 || index == 1;
    label8->setVisible(show);
    dspbReservedHeight->setVisible(show);
}

void Relief4DSchemeWgt::on_chkEnableTailstock_toggled(bool checked)
{
    Q_UNUSED(checked);
}

void Relief4DSchemeWgt::on_chkSmoothing_toggled(bool checked)
{
    Q_UNUSED(checked);
}

// Turning the tab off only hides the size fields; the stored diameters and length stay and are
// shown again when it is turned back on. The support is asked to update either way.
void Relief4DSchemeWgt::on_chkSwitch_AutoTab_toggled(bool checked)
{
    widgetAutoTab->setVisible(checked);
    record().bAutoTab = chkSwitchAutoTab->isChecked();
    emit sigUpdateSupport();
}
