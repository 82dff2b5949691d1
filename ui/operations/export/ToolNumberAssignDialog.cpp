/*
 * Turns parallel lists of cutter data into one table row per distinct key, and the edited rows
 * back into a map from key to number. The constructor fills rows and then calls buildTable, which
 * puts a ToolNumberEditWidget into column 0 of each row. A finished edit is stored in rows at
 * once, but mapping is written only by onConfirmClicked. Hover events from the viewport and from
 * the cells meet in updateHoverHighlight, which works on the one hovered row shared with the
 * delegate. Cell placement is repeated, directly or through a zero timer, whenever the viewport or
 * a cell signals a change of layout.
 */
#include "ui/operations/export/ToolNumberAssignDialog.h"

#include "ui/operations/export/NumberCellTable.h"
#include "ui/operations/export/ToolNumberEditWidget.h"
#include "widgets/HoverRowDelegate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAssignRowHeight = 32;
constexpr int kAssignHeaderHeight = 40;
constexpr int kAssignVisibleRows = 5;

// The bar keeps the result non-empty even when name and type are both empty; "A" and "Drill" give
// "A|Drill".
QString fallbackKey(const QString& name, const QString& typeText)
{
    return name + QLatin1Char('|') + typeText;
}

} // namespace

ToolNumberAssignDialog::ToolNumberAssignDialog(const std::vector<QString>& toolNames,
                                               const std::vector<QString>& toolTypes,
                                               const std::vector<QString>& toolNumbers,
                                               QWidget* parent,
                                               const std::vector<QString>& identityKeys)
    : QDialog(parent)
{
    // Two entries "A" of type "Drill" without identity keys both get "A|Drill", so the second is
    // dropped together with its number, even if that number differs. The shorter lists are
    // bounds-checked because toolNames alone sets the count.
    QSet<QString> seen;
    for (size_t i = 0; i < toolNames.size(); ++i) {
        const QString type = i < toolTypes.size() ? toolTypes[i] : QString();
        QString key = i < identityKeys.size() ? identityKeys[i] : QString();
        if (key.isEmpty())
            key = fallbackKey(toolNames[i], type);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // A number text that is not a number reads 0.
        const int number = i < toolNumbers.size() ? toolNumbers[i].toInt() : 0;
        rows.push_back({key, toolNames[i], type, number});
    }

    setWindowTitle(tr("Batch Assign"));
    setFixedSize(400, 270);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    table = new QTableWidget(this);
    table->setObjectName("ToolNumberAssignTable");
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({tr("Tool Number"), tr("Tool Name")});
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table->setColumnWidth(0, 100);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setFixedHeight(kAssignHeaderHeight);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(kAssignRowHeight);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setMouseTracking(true);
    table->viewport()->setMouseTracking(true);
    table->viewport()->setAttribute(Qt::WA_Hover, true);
    // From here on eventFilter can run, and it compares against table->viewport(), so table has to
    // be assigned before this call.
    table->viewport()->installEventFilter(this);
    // The delegate is given the address of hovered, not its value, so the member has to stay the
    // single record of the hovered row.
    delegate = new HoverRowDelegate(table, &hovered);
    table->setItemDelegate(delegate);

    buildTable();

    // Three rows give 3 * 32 + 40 = 136 plus both frame edges; eight rows are capped at five,
    // giving 5 * 32 + 40 = 200 plus the edges.
    const int height =
        std::min(static_cast<int>(rows.size()), kAssignVisibleRows) * kAssignRowHeight +
        2 * table->frameWidth() + kAssignHeaderHeight;
    table->setFixedHeight(height);

    // The table's own bar is never shown; this one stands beside it and
    // follows it both ways.
    scrollBar = new QScrollBar(Qt::Vertical, this);
    scrollBar->setObjectName("ToolNumberAssignScrollBar");
    scrollBar->setFixedHeight(height);
    QScrollBar* inner = table->verticalScrollBar();
    // The signals below report later changes only, so the present range and page step are copied
    // by hand first.
    scrollBar->setRange(inner->minimum(), inner->maximum());
    scrollBar->setPageStep(inner->pageStep());
    connect(inner, &QScrollBar::rangeChanged, scrollBar, &QScrollBar::setRange);
    connect(inner, &QScrollBar::valueChanged, scrollBar, &QScrollBar::setValue);
    // Linking both bars to each other does not loop, since setValue emits valueChanged only when
    // the value really changes.
    connect(scrollBar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    // Five rows fit without scrolling; the bar appears from the sixth.
    scrollBar->setVisible(rows.size() > static_cast<size_t>(kAssignVisibleRows));

    auto* tableRow = new QHBoxLayout;
    tableRow->setContentsMargins(0, 0, 0, 0);
    tableRow->setSpacing(6);
    tableRow->addWidget(table);
    tableRow->addWidget(scrollBar, 0, Qt::AlignTop);
    layout->addLayout(tableRow);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName("btn_Cancel");
    btnCancel->setFixedSize(97, 32);
    btnConfirm = new QPushButton(tr("Confirm"), this);
    btnConfirm->setObjectName("btnMain_Confirm");
    btnConfirm->setFixedSize(97, 32);
    btnConfirm->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnConfirm);
    layout->addLayout(buttons);
    connect(btnConfirm, &QPushButton::clicked, this, &ToolNumberAssignDialog::onConfirmClicked);
    connect(btnCancel, &QPushButton::clicked, this, &ToolNumberAssignDialog::onCancelClicked);
}

ToolNumberAssignDialog::~ToolNumberAssignDialog() = default;

ToolNumberEditWidget* ToolNumberAssignDialog::editWidget(int row) const
{
    return numberCellOf(*table, row);
}

// Creates the cells for the present rows. The lambdas keep the row index r, so rows must not be
// reordered or shortened while these cells exist.
void ToolNumberAssignDialog::buildTable()
{
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        Row& entry = rows[static_cast<size_t>(r)];
        // Holds no text: the number is drawn by the cell widget above it, and the item carries the
        // background that updateCellWidgetBg sets.
        auto* numberItem = new QTableWidgetItem;
        numberItem->setFlags(numberItem->flags() & ~Qt::ItemIsEditable);
        numberItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->setItem(r, 0, numberItem);

        auto* edit = new ToolNumberEditWidget(table);
        edit->setValue(entry.number);
        edit->setRowContext(r, table);
        connect(edit, &ToolNumberEditWidget::valueChanged, this, [this, r](int value) {
            rows[static_cast<size_t>(r)].number = value;
            // NoUpdate makes the edited row current without changing which rows are selected.
            table->selectionModel()->setCurrentIndex(table->model()->index(r, 0),
                                                     QItemSelectionModel::NoUpdate);
        });
        connect(edit, &ToolNumberEditWidget::mouseEntered, this,
                [this, r] { updateHoverHighlight(r); });
        connect(edit, &ToolNumberEditWidget::mouseLeft, this,
                [this, r] { onEditWidgetMouseLeft(r); });
        // Lets eventFilter notice when the table moves this cell.
        edit->installEventFilter(this);
        table->setCellWidget(r, 0, edit);

        // Names from project files stay plain text.
        auto* nameItem = new QTableWidgetItem(entry.name + QLatin1Char(' ') + entry.typeText);
        nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
        nameItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->setItem(r, 1, nameItem);
        table->setRowHeight(r, kAssignRowHeight);
    }
    table->viewport()->updateGeometry();
    table->viewport()->update();
    // Placed at once, and again when control is back in the event loop, because layout work still
    // pending here can move the cells.
    fixToolNumberCellWidgets();
    scheduleFix();
}

void ToolNumberAssignDialog::scheduleFix()
{
    // Passing this as the context drops the call if the dialog is destroyed before the timer
    // fires.
    QTimer::singleShot(0, this, [this] { fixToolNumberCellWidgets(); });
}

void ToolNumberAssignDialog::fixToolNumberCellWidgets()
{
    // Placing cells can raise events that lead back here; a nested call returns instead of
    // starting a second pass over the same cells.
    if (fixing)
        return;
    fixing = true;
    placeNumberCells(*table);
    fixing = false;
}

// Only observes: each event still goes to the base class, so table and cells handle it as usual.
bool ToolNumberAssignDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (qobject_cast<ToolNumberEditWidget*>(watched)) {
        // Scheduled rather than done on the spot, since the move may come from a placing pass that
        // is still running. The chain ends when a pass leaves the cells where they are.
        if (event->type() == QEvent::Move)
            scheduleFix();
    } else if (watched == table->viewport()) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
            fixToolNumberCellWidgets();
            scheduleFix();
            break;
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            scheduleFix();
            break;
        default:
            // An event that yields no row leaves the highlight as it is.
            if (const std::optional<int> row = hoveredRowOfEvent(*table, *event))
                updateHoverHighlight(*row);
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ToolNumberAssignDialog::onEditWidgetMouseEntered(int row)
{
    updateHoverHighlight(row);
}

// The row passed in is not used; the pointer's present position decides.
void ToolNumberAssignDialog::onEditWidgetMouseLeft(int)
{
    // Leaving a cell for the name beside it keeps the row hovered.
    updateHoverHighlight(rowUnderCursor(*table));
}

void ToolNumberAssignDialog::updateHoverHighlight(int row)
{
    moveHoveredRow(*table, hovered, row, [this](int r) { updateCellWidgetBg(r); });
}

// Recomputes the colour of one row from hovered and the selection, so it serves both the row being
// left and the row being entered.
void ToolNumberAssignDialog::updateCellWidgetBg(int row)
{
    // There is no item for a row outside the table, such as the initial -1 of hovered.
    QTableWidgetItem* item = table->item(row, 0);
    if (!item)
        return;
    const bool selected = table->selectionModel()->isRowSelected(row, QModelIndex());
    if (row == hovered || selected)
        item->setBackground(QBrush(QColor(229, 243, 255)));
    else
        item->setData(Qt::BackgroundRole, QVariant());
}

void ToolNumberAssignDialog::onConfirmClicked()
{
    // Emptied first so that a repeated call cannot keep old entries, and filled before accept() so
    // that the caller finds it complete once the dialog closes.
    mapping.clear();
    for (const Row& row : rows) {
        const QString key = row.key.isEmpty() ? fallbackKey(row.name, row.typeText) : row.key;
        mapping.insert(key, row.number);
    }
    accept();
}

void ToolNumberAssignDialog::onCancelClicked()
{
    reject();
}
