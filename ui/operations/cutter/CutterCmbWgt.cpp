/*
 * Keeps four things in step: the candidate list, the box's rows, the current cutter and lastIndex,
 * the row last settled on. Row i shows candidates[i]; an empty list gets a single "None" row with
 * no candidate behind it. The setters change this state with the box's signals blocked, while a
 * pick in the list or in the library updates it first and emits sigCutterChanged last. The text
 * has two forms: the plain list display for a listed cutter, and a disabled line edit for a text
 * no row holds. setCustomToolDisplay and resetNormalToolDisplay switch between them.
 */
#include "ui/operations/cutter/CutterCmbWgt.h"

#include "library/ui/CutterLibWgt.h"
#include "model/Paths.h"
#include "recommend/strategies/SchemeCommFunc.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Written as the row text by fillEntries and compared by on_comboBox_activated to recognise that
// row, so both must use this constant.
const QString kNone = QStringLiteral("None");
constexpr int kSide = 32;
constexpr int kArrowWidth = 16;
constexpr int kThreadToolType = 6;

// A null operation counts as no thread path, so a selector without an operation accepts every
// cutter type.
bool isThreadPath(const Paths* path)
{
    if (!path)
        return false;
    return path->getType() == PathType::Thread2D || path->getType() == PathType::Thread3D;
}

} // namespace

CutterCmbWgt::CutterCmbWgt(QWidget* parent, Paths* path) : CusComboBox(parent), path(path)
{
    // sigCutterChanged passes a Tool by value; the registration lets a queued connection store
    // that argument.
    qRegisterMetaType<Tool>("Tool");
    setObjectName(QStringLiteral("comboBox"));
    setFixedHeight(kSide);

    // The check box and the two buttons sit inside the box's own rect; the
    // box keeps its text clear of them with side padding.
    chkIsShowCutter = new QCheckBox(this);
    chkIsShowCutter->setObjectName(QStringLiteral("chkIsShowCutter"));
    chkIsShowCutter->setFixedSize(kSide, kSide);
    btnImgEdit = new QPushButton(this);
    btnImgEdit->setObjectName(QStringLiteral("btnImgEdit"));
    btnImgEdit->setFixedSize(kSide, kSide);
    btnImgDel = new QPushButton(this);
    btnImgDel->setObjectName(QStringLiteral("btnImgDel"));
    btnImgDel->setFixedSize(kSide, kSide);
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(chkIsShowCutter);
    // The stretch takes the middle, which pushes the check box to the left edge and the buttons to
    // the right, where updateSidePadding reserves room for them.
    row->addStretch(1);
    row->addWidget(btnImgEdit);
    row->addWidget(btnImgDel);

    // QComboBox emits activated only when the user picks a row, even the one already current, and
    // not for setCurrentIndex. The slot therefore filters repeats itself with lastIndex.
    connect(this, qOverload<int>(&QComboBox::activated), this,
            &CutterCmbWgt::on_comboBox_activated);
    connect(btnImgEdit, &QPushButton::clicked, this, &CutterCmbWgt::on_btnImgEdit_clicked);
    connect(btnImgDel, &QPushButton::clicked, this, &CutterCmbWgt::on_btnImgDel_clicked);
    connect(chkIsShowCutter, &QCheckBox::stateChanged, this,
            &CutterCmbWgt::on_chkIsShowCutter_stateChanged);

    clearRecommendationState();
    // Reads the visibility of all three child controls, so it can run only once they exist.
    updateSidePadding();
}

void CutterCmbWgt::updateSidePadding()
{
    // isVisibleTo answers for the control itself even while the box is not on screen yet;
    // isVisible would be false then and give no padding. With all three controls shown, left is 32
    // and right 64, so the text is padded by 36 and 84 and the arrow sits 64 from the right.
    // Hiding the delete button makes that 52 and 32.
    const int left = chkIsShowCutter->isVisibleTo(this) ? kSide : 0;
    const int right =
        kSide * ((btnImgEdit->isVisibleTo(this) ? 1 : 0) + (btnImgDel->isVisibleTo(this) ? 1 : 0));
    // The list's arrow sits left of the buttons: in its default place at
    // the right edge it would show through the transparent last button.
    setStyleSheet(QStringLiteral("QComboBox { padding-left: %1px; padding-right: %2px; }"
                                 "QComboBox::drop-down { subcontrol-origin: padding;"
                                 " subcontrol-position: center right; right: %3px;"
                                 " width: %4px; border: none; }"
                                 "QComboBox::down-arrow {"
                                 " image: url(:/images/Basic/cutterComboArrow.svg);"
                                 " width: 12px; height: 12px; }")
                      .arg(left + 4)
                      .arg(right + kArrowWidth + 4)
                      .arg(right)
                      .arg(kArrowWidth));
    // Places the controls at once instead of at the next layout event, so they match the new
    // padding immediately.
    if (layout())
        layout()->activate();
}

// Rows are added in list order because the other methods use a row number directly as an index
// into candidates. Callers pass the same list they stored there, and set the row and lastIndex
// themselves afterwards.
void CutterCmbWgt::fillEntries(const QList<Tool>& tools)
{
    const QSignalBlocker quiet(this);
    resetNormalToolDisplay();
    clear();
    for (const Tool& tool : tools)
        addItem(tool.getToolName(), tool.getId());
    if (tools.isEmpty())
        addItem(kNone, QString());
}

// The tooltip goes even when the box is not editable. Turning editing off deletes the line edit
// together with its style and text, so no pointer from lineEdit() may be kept across this call.
void CutterCmbWgt::resetNormalToolDisplay()
{
    setToolTip(QString());
    if (!isEditable())
        return;
    const QSignalBlocker quiet(this);
    setShowPopupOnClickInEditable(false);
    setEditable(false);
}

// Only changes what is displayed: current, candidates and lastIndex are left to the caller. A box
// that is not editable can show nothing but its rows, so it is made editable and its line edit
// disabled to act as a label.
void CutterCmbWgt::setCustomToolDisplay(const Tool& tool)
{
    const QSignalBlocker quiet(this);
    // This creates the line edit; before it, lineEdit() returns null for a plain box.
    setEditable(true);
    setShowPopupOnClickInEditable(true);
    QLineEdit* edit = lineEdit();
    edit->setReadOnly(true);
    edit->deselect();
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setEnabled(false);
    edit->setStyleSheet(QStringLiteral("QLineEdit {   background-color: #ffffff;   border: none;  "
                                       " color: #333333;   font-size: 14px;}"));
    // A cutter needs both an id and a name to be shown by name; with either one empty the box
    // reads "None".
    const bool named = !tool.getId().isEmpty() && !tool.getToolName().isEmpty();
    // setEditText takes the name as plain text: markup in a cutter file's
    // name shows as typed.
    setEditText(named ? tool.getToolName() : kNone);
    // A name too long for the box shows its beginning.
    edit->setCursorPosition(0);
}

void CutterCmbWgt::setMissingCutter(const QString& name)
{
    // Called first for the line edit and its settings; the colour, text and cursor position are
    // then replaced below. The current cutter stays as it was.
    setCustomToolDisplay(current);
    const QSignalBlocker quiet(this);
    QLineEdit* edit = lineEdit();
    edit->setStyleSheet(QStringLiteral("QLineEdit {   background-color: #ffffff;   border: none;  "
                                       " color: #D93025;   font-size: 14px;}"));
    setEditText(tr("\"%1\" deleted: choose a cutter").arg(name));
    edit->setCursorPosition(0);
    setToolTip(tr("The cutter \"%1\" was deleted from the library. Choose another cutter for "
                  "this operation.")
                   .arg(name));
}

// The recommendation is stored as given for getRecommendationResult; only candidates is filtered.
// For example, a recommended cutter A with alternatives A, B and one without an id gives the rows
// A, B. Alternatives are compared with the recommended cutter only, not with each other, so B
// given twice is listed twice.
void CutterCmbWgt::setRecommendedTool(const Tool& tool, const QList<Tool>& given)
{
    recommending = true;
    recommended = tool;
    alternatives = given;
    candidates.clear();
    if (!tool.getId().isEmpty())
        candidates << tool;
    for (const Tool& alternative : given)
        if (!alternative.getId().isEmpty() && alternative.getId() != tool.getId())
            candidates << alternative;
    if (candidates.isEmpty()) {
        // The owner clears the selector before; the display stays.
        current = Tool();
        return;
    }
    current = candidates.first();
    fillEntries(candidates);
    const QSignalBlocker quiet(this);
    setCurrentIndex(0);
    lastIndex = 0;
}

void CutterCmbWgt::setToolGroup(const Tool& tool, const QList<Tool>& group)
{
    recommending = false;
    candidates = group;
    // The candidates and their rows must be in place before setCurTool, which searches the list
    // for this cutter and falls back to the custom display when the group lacks it.
    current = tool;
    fillEntries(candidates);
    setCurTool(tool);
}

void CutterCmbWgt::setCurTool(const Tool& tool)
{
    current = tool;
    const int at = indexInRecommendationList(tool.getId());
    const QSignalBlocker quiet(this);
    if (at >= 0) {
        // The candidate takes the new copy too, so picking this row again later starts from these
        // values and not from the older ones.
        candidates[at] = tool;
        resetNormalToolDisplay();
        setItemText(at, tool.getToolName());
        setCurrentIndex(at);
        lastIndex = at;
        return;
    }
    // The row is cleared before the name is shown, because changing the row of an editable box
    // overwrites its text.
    setCurrentIndex(-1);
    lastIndex = -1;
    setCustomToolDisplay(tool);
}

// Returns a position that is valid for both candidates and the rows, or -1. When an id occurs
// twice the first one wins.
int CutterCmbWgt::indexInRecommendationList(const QString& toolId) const
{
    for (int i = 0; i < candidates.size(); ++i)
        if (candidates[i].getId() == toolId)
            return i;
    return -1;
}

bool CutterCmbWgt::containsInRecommendationList(const QString& toolId) const
{
    return indexInRecommendationList(toolId) >= 0;
}

// Returns what setRecommendedTool was last given, including entries it did not list. setToolGroup
// leaves these two fields alone; clearRecommendationState resets them.
RecommendedToolResult CutterCmbWgt::getRecommendationResult() const
{
    RecommendedToolResult result;
    result.tool = recommended;
    result.alternatives = alternatives;
    return result;
}

// Changes only current; the candidate with the same id keeps its own values. The material step
// comes first so that the source's values, copied after it, are the ones that remain.
void CutterCmbWgt::mergeMaterialStateFrom(const Tool& source)
{
    if (!source.getMaterialPropertyId().isEmpty())
        current.setMaterialPropertyId(source.getMaterialPropertyId());
    else if (!current.getToolProperties().isEmpty())
        SchemeCommFunc::setToolPropFromMaterial(current);
    // These are copied unconditionally, so a zero in the source overwrites too; only an empty
    // material or material property id is passed over.
    current.setFeedrate(source.getFeedrate());
    current.setPlungeFeedrate(source.getPlungeFeedrate());
    current.setSpindleSpeed(source.getSpindleSpeed());
    current.setStepDown(source.getStepDown());
    current.setStepOver(source.getStepOver());
    current.setStepOverMM(source.getStepOverMM());
    current.setCoolant(source.getCoolant());
    if (!source.getMaterial().isEmpty())
        current.setMaterial(source.getMaterial());
}

void CutterCmbWgt::clearRecommendationState()
{
    recommending = false;
    candidates.clear();
    alternatives.clear();
    recommended = Tool();
    current = Tool();
    // With no row recorded, a pick of the "None" row is still handled and not dropped as a repeat.
    lastIndex = -1;
    fillEntries({});
}

void CutterCmbWgt::setCurIndex(const int& index)
{
    // An index without a candidate, such as -1 or the "None" row 0 of an empty list, moves the row
    // but keeps the current cutter and any custom display.
    const bool listed = index >= 0 && index < candidates.size();
    if (listed)
        resetNormalToolDisplay();
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
    lastIndex = index;
    if (listed)
        current = candidates[index];
}

void CutterCmbWgt::setIsShowPath(const bool& show)
{
    chkIsShowCutter->setVisible(show);
    updateSidePadding();
}

void CutterCmbWgt::setIsShowDelBtn(const bool& show)
{
    btnImgDel->setVisible(show);
    updateSidePadding();
}

void CutterCmbWgt::on_comboBox_activated(int index)
{
    if (index == lastIndex || index < 0)
        return;
    // Both the id and the text are tested, so a real cutter named "None" is still selectable.
    // Choosing the placeholder changes no cutter: the row is cleared, the current cutter's text
    // comes back and nothing is emitted.
    if (itemData(index).toString().isEmpty() && itemText(index) == kNone) {
        {
            const QSignalBlocker quiet(this);
            setCurrentIndex(-1);
        }
        lastIndex = -1;
        setCustomToolDisplay(current);
        return;
    }
    if (index >= candidates.size())
        return;
    // Works on a copy, so the material step leaves the candidate untouched. The state is updated
    // before the signal, so a handler that asks for the current cutter gets the new one.
    Tool picked = candidates[index];
    SchemeCommFunc::setToolPropFromMaterial(picked);
    resetNormalToolDisplay();
    current = picked;
    lastIndex = index;
    emit sigCutterChanged(picked);
}

// Tells the user about the refusal itself, so the caller just stops. The rule runs one way: a
// thread tool passes for any other kind of path.
bool CutterCmbWgt::refusesForOperation(const Tool& tool)
{
    if (!isThreadPath(path) || tool.getToolType() == kThreadToolType)
        return false;
    MyMessageBox::information(this, tr("information"),
                              tr("Only thread tools can be selected for thread tool paths!"),
                              QMessageBox::Ok);
    return true;
}

void CutterCmbWgt::on_btnImgEdit_clicked()
{
    CutterLibWgt* library = CutterLibWgt::getInstance();
    library->set_butten_enabled(true);
    // Without a current id the selected row's id is used instead; it is empty for the "None" row
    // or when no row is selected.
    QString preselected = current.getId();
    if (preselected.isEmpty() && count() > 0)
        preselected = currentData().toString();
    library->setPreSelectedTool(preselected, current.getMaterialPropertyId());
    if (ModalSeam::execDialog(*library) != QDialog::Accepted || !library->isToolSelected())
        return;
    const Tool chosen = library->getSelectedTool();
    if (refusesForOperation(chosen))
        return;

    // A recommendation keeps its list: a listed choice selects its row, any other is shown as a
    // custom entry. Either way current takes the library's copy, while a listed candidate keeps
    // its own data.
    if (recommending) {
        const int at = indexInRecommendationList(chosen.getId());
        if (at >= 0) {
            resetNormalToolDisplay();
            const QSignalBlocker quiet(this);
            setCurrentIndex(at);
            lastIndex = at;
        } else {
            setCurTool(chosen);
        }
        current = chosen;
        emit sigCutterChanged(current);
        return;
    }

    // In group mode the list is replaced by the one the library returns, and setCurTool then
    // selects the chosen cutter in it or shows it as a custom entry.
    candidates = library->getSelectedToolList();
    current = chosen;
    fillEntries(candidates);
    setCurTool(chosen);
    emit sigCutterChanged(current);
}

void CutterCmbWgt::on_btnImgDel_clicked()
{
    emit sigDelete();
}

void CutterCmbWgt::on_chkIsShowCutter_stateChanged(int state)
{
    // Only a full check reports true; a partial state would count as off.
    emit sigIsShowPath(state == Qt::Checked);
}
