/*
 * Shows one cutter selector per slot in a list widget and keeps curTools beside it, entry i
 * standing for row i. The filling methods drop the old rows and build new ones through addSlot,
 * which also connects each selector to this widget. When a selector reports a change or a
 * deletion, its row is found from the sender, curTools is brought up to date and the whole list is
 * emitted. updateHeight then fits the widget to its rows and tells the card.
 */
#include "ui/schemes/base/ToolListWgt.h"

#include "recommend/strategies/SchemeCommFunc.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "widgets/MyMessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ToolListWgt::ToolListWgt(QWidget* parent) : QWidget(parent)
{
    // Qt needs the type registered under this name to carry a QList<Tool> through a queued
    // connection.
    qRegisterMetaType<QList<Tool>>("QList<Tool>");
    setWindowTitle(QStringLiteral("Form"));
    resize(301, 110);
    layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    wgtCutterListTitle = new QWidget(this);
    wgtCutterListTitle->setObjectName(QStringLiteral("wgtCutterListTitle"));
    wgtCutterListTitle->setFixedHeight(25);
    auto* title = new QHBoxLayout(wgtCutterListTitle);
    title->setObjectName(QStringLiteral("horizontalLayout_3"));
    title->setSpacing(0);
    title->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(tr("Tool"), wgtCutterListTitle);
    label->setObjectName(QStringLiteral("label_2"));
    label->setFixedHeight(20);
    btnAddKnifeTool = new QPushButton(QStringLiteral("+"), wgtCutterListTitle);
    btnAddKnifeTool->setObjectName(QStringLiteral("btnAddKnifeTool"));
    btnAddKnifeTool->setFixedSize(24, 24);
    btnAddKnifeTool->hide();
    title->addWidget(label);
    title->addStretch(1);
    title->addWidget(btnAddKnifeTool);
    layout->addWidget(wgtCutterListTitle);

    lwCutterList = new QListWidget(this);
    lwCutterList->setObjectName(QStringLiteral("lwCutterList"));
    lwCutterList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(lwCutterList);
    wgtCutterListTitle->hide();

    // The slot's name has the form that QMetaObject::connectSlotsByName looks for. Nothing here
    // calls that function; with such a call added, one click would add two slots.
    connect(btnAddKnifeTool, &QPushButton::clicked, this, &ToolListWgt::on_btnAddKnifeTool_clicked);
}

ToolListWgt::~ToolListWgt()
{
    // Done here while the list widget still exists; the child widgets are destroyed later, in the
    // base destructor.
    removeAllRows();
}

// Appends a row and nothing more: keeping curTools in step and calling updateHeight are left to
// the caller. The selector returned belongs to the list.
CutterCmbWgt* ToolListWgt::addSlot()
{
    auto* selector = new CutterCmbWgt(lwCutterList, nullptr);
    selector->setIsShowPath(false);
    selector->setIsShowDelBtn(newSlotDelButton);
    connect(selector, &CutterCmbWgt::sigCutterChanged, this, &ToolListWgt::sltCurCutterChanged);
    connect(selector, &CutterCmbWgt::sigDelete, this, &ToolListWgt::sltDeleteCutter);
    connect(selector, &CutterCmbWgt::sigIsShowPath, this, &ToolListWgt::sltIsShowCutterPath);
    auto* item = new QListWidgetItem(lwCutterList);
    // A list widget does not measure the widgets set on its items, so the item takes the
    // selector's size; updateHeight adds up these hints.
    item->setSizeHint(selector->sizeHint());
    lwCutterList->setItemWidget(item, selector);
    return selector;
}

void ToolListWgt::removeRow(int row)
{
    // Null for a row out of range, which makes such a call harmless.
    QListWidgetItem* item = lwCutterList->item(row);
    if (!item)
        return;
    QWidget* widget = lwCutterList->itemWidget(item);
    if (widget) {
        // A detached selector lives until the next event-loop pass; it
        // must not reach the list any more.
        widget->disconnect(this);
        lwCutterList->removeItemWidget(item);
    }
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lwCutterList->takeItem(row);
    if (widget)
        widget->deleteLater();
}

void ToolListWgt::removeAllRows()
{
    // Working from the end spares the remaining rows a renumbering. curTools is not touched.
    while (lwCutterList->count() > 0)
        removeRow(lwCutterList->count() - 1);
}

// Gives -1 for null, which is what sender() returns when a slot is called directly, and for a
// selector no longer in the list.
int ToolListWgt::rowOf(QObject* selector) const
{
    if (!selector)
        return -1;
    for (int row = 0; row < lwCutterList->count(); ++row)
        if (lwCutterList->itemWidget(lwCutterList->item(row)) == selector)
            return row;
    return -1;
}

int ToolListWgt::getCutterCount() const
{
    return lwCutterList->count();
}

CutterCmbWgt* ToolListWgt::getIndexCutter(int index)
{
    QListWidgetItem* item = lwCutterList->item(index);
    return item ? qobject_cast<CutterCmbWgt*>(lwCutterList->itemWidget(item)) : nullptr;
}

void ToolListWgt::updateHeight()
{
    const int rows = lwCutterList->count();
    // Set before the layout is measured, because a hidden title takes no room in its size hint.
    wgtCutterListTitle->setVisible(rows > 0);
    // Three rows of 30 with a frame of 1 and a spacing of 2 give 4 + 2 + 90 + 4 = 100; without
    // rows only 4 plus the frame remains.
    int height = 4 + 2 * lwCutterList->frameWidth();
    for (int row = 0; row < rows; ++row)
        height += lwCutterList->sizeHintForRow(row);
    if (rows > 1)
        height += lwCutterList->spacing() * (rows - 1);
    lwCutterList->setFixedHeight(height);
    // The layout caches its size hint; without this the total could still be that of the previous
    // rows.
    layout->invalidate();
    const int total = layout->sizeHint().height();
    setFixedHeight(total);
    emit sigHeightChanged(total);
}

void ToolListWgt::setCutterList(const QList<QString>& cutterIds)
{
    curTools.clear();
    removeAllRows();
    for (const QString& id : cutterIds) {
        QList<Tool> group;
        int index = -1;
        Tool tool;
        // An id the library does not know still gets its row, so rows and
        // tools stay aligned.
        if (SchemeCommFunc::findCutterGroupFromSql(id, group, index) && index >= 0 &&
            index < group.size())
            tool = group.at(index);
        else
            group.clear();
        curTools << tool;
        addSlot()->setToolGroup(tool, group);
    }
    updateHeight();
}

void ToolListWgt::setToolList(const QList<RecommendedToolResult>& results)
{
    curTools.clear();
    recommendations = results;
    removeAllRows();
    for (const RecommendedToolResult& result : results) {
        addSlot()->setRecommendedTool(result.tool, result.alternatives);
        curTools << result.tool;
    }
    updateHeight();
}

void ToolListWgt::ChangeCurToolList(const QList<Tool>& tools)
{
    // Tools beyond the last row are ignored: five tools for two slots change two. A caller that
    // wants them all shown calls ensureFixedSlots first.
    const int rows = std::min(lwCutterList->count(), static_cast<int>(tools.size()));
    for (int row = 0; row < rows; ++row)
        if (CutterCmbWgt* selector = getIndexCutter(row))
            selector->setCurTool(tools.at(row));
    updateHeight();
}

// Only adds. From one slot, a count of 3 appends two empty ones; four slots stay four. Each new
// row gets an entry in both kept lists.
void ToolListWgt::ensureFixedSlots(int count)
{
    if (count <= 0)
        return;
    while (lwCutterList->count() < count) {
        addSlot()->setToolGroup(Tool(), {});
        curTools << Tool();
        recommendations << RecommendedToolResult();
    }
    updateHeight();
}

void ToolListWgt::resetFixedSlots(int count)
{
    // Rows and both lists are emptied together, so ensureFixedSlots starts from equal lengths.
    removeAllRows();
    curTools.clear();
    recommendations.clear();
    ensureFixedSlots(count);
}

// Reaches only the rows that exist now; later ones follow newSlotDelButton.
void ToolListWgt::setVisibleCutterDelButton(bool show)
{
    for (int row = 0; row < lwCutterList->count(); ++row)
        if (CutterCmbWgt* selector = getIndexCutter(row))
            selector->setIsShowDelBtn(show);
}

// The button sits in the title row, which is hidden while there are no slots, so it appears only
// once there is at least one.
void ToolListWgt::setVisibleBtnAddKnifeTool(bool show)
{
    btnAddKnifeTool->setVisible(show);
}

void ToolListWgt::on_btnAddKnifeTool_clicked()
{
    // curTools gets no entry and no signal is sent until a cutter is picked in the new slot.
    addSlot();
    updateHeight();
}

void ToolListWgt::sltCurCutterChanged(Tool cutterInfo)
{
    const int row = rowOf(sender());
    if (row < 0)
        return;
    // A slot added with "+" below others that never got a tool: pad, so
    // entry i stays the tool of row i.
    while (curTools.size() < row)
        curTools << Tool();
    // With one entry and a cutter picked in row 3, padding brings the list to three entries and
    // the append makes four. A row that already has an entry is overwritten.
    if (row < curTools.size())
        curTools[row] = cutterInfo;
    else
        curTools << cutterInfo;
    emit sigToolsChanged(curTools);
}

void ToolListWgt::sltDeleteCutter()
{
    const int row = rowOf(sender());
    if (row < 0)
        return;
    // The last slot cannot be deleted, so the user cannot empty the list this way.
    if (lwCutterList->count() == 1) {
        MyMessageBox::information(nullptr, tr("Tips"), tr("At least one cutting tool is required."),
                                  QMessageBox::Ok);
        return;
    }
    removeRow(row);
    // Read back from the selectors instead of removing one entry, since curTools can be shorter
    // than the rows while added slots have no tool yet.
    curTools.clear();
    for (int i = 0; i < lwCutterList->count(); ++i) {
        CutterCmbWgt* selector = getIndexCutter(i);
        curTools << (selector ? selector->getCurrentTool() : Tool());
    }
    updateHeight();
    emit sigToolsChanged(curTools);
}

void ToolListWgt::sltIsShowCutterPath(const bool& show)
{
    Q_UNUSED(show);
}
