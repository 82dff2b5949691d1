/*
 * Holds the page's rows in items and shows them as cards, with the selected id and the hidden ids
 * kept beside them. setSources converts records and hands them to setMappings; a refill goes
 * through __rebuildRows, which sorts a copy, builds the cards and then calls __updateRowStatus for
 * each row. A choice made on a card comes back through __updateMapping, which changes the row
 * first, refreshes the cards in place and then emits. Cards are tied to rows by their sourceId
 * property, not by position, because the display order can differ from that of items.
 */
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"

#include "pcb/model/PCBSourceRecord.h"
#include "pcb/workflow/wizard/PCBMappingComboBox.h"
#include "pcb/workflow/wizard/PCBSourcePathDisplay.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyle>

#include <algorithm>

namespace {

// Property-driven style rules only take effect after a fresh polish.
void repolishMappingWidget(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// Rows handed straight to setMappings may carry no name; the id then takes its place.
QString shownNameOf(const PCBLayerMappingPanel::MappingItem& item)
{
    return item.shownName.isEmpty() ? item.sourceId : item.shownName;
}

// Flagged imports first, then the outline, the Top layers, the Bottom ones.
int mappingRank(const PCBLayerMappingPanel::MappingItem& item)
{
    // This test comes before any look at the mapping, so such a row ranks first even when it is
    // already mapped as, say, Bottom Copper (otherwise 6).
    if (item.keepImportPosition)
        return 0;
    const auto type = PCBLayerType(item.layerType);
    if (type == PCBLayerType::Outline)
        return 1;
    const auto side = PCBSourceSide(item.sourceSide);
    if (side == PCBSourceSide::Top) {
        switch (type) {
        case PCBLayerType::Copper:
            return 2;
        case PCBLayerType::Soldermask:
            return 3;
        case PCBLayerType::Silkscreen:
            return 4;
        case PCBLayerType::Solderpaste:
            return 5;
        default:
            break;
        }
    } else if (side == PCBSourceSide::Bottom) {
        switch (type) {
        case PCBLayerType::Copper:
            return 6;
        case PCBLayerType::Soldermask:
            return 7;
        case PCBLayerType::Silkscreen:
            return 8;
        case PCBLayerType::Drill:
            return 9;
        case PCBLayerType::Solderpaste:
            return 10;
        default:
            break;
        }
    }
    // Whatever matched no case ends up last, for example a Drill on the Top side or a shared file
    // that is not the outline.
    return 11;
}

} // namespace

PCBLayerMappingPanel::PCBLayerMappingPanel(QWidget* parent) : QWidget(parent)
{
    // The form must exist before the connect, since it creates chkIsShowMappingAll. The two
    // refreshes then replace the form's initial summary text and put the page into its empty
    // state.
    __buildForm();
    connect(chkIsShowMappingAll, &QCheckBox::clicked, this,
            &PCBLayerMappingPanel::__showAllClicked);
    __refreshSummary();
    __refreshVisibilityButtons();
}

// Translates project records into rows: enums become ints, and the parse status is reduced to the
// two flags that __needsReview reads.
void PCBLayerMappingPanel::setSources(const QList<PCBSourceRecord>& sources)
{
    QList<MappingItem> rows;
    rows.reserve(sources.size());
    for (const PCBSourceRecord& source : sources) {
        MappingItem row;
        row.sourceId = source.sourceId;
        row.shownName = !source.originalFileName.isEmpty() ? source.originalFileName
                        : !source.displayName.isEmpty()    ? source.displayName
                                                           : source.sourceId;
        row.filePath = source.originalFilePath;
        row.sourceSide = int(source.sourceSide);
        row.layerType = int(source.layerType);
        row.mappingFlagged = source.strMappingState == QLatin1String("NeedsReview") ||
                             source.strMappingState == QLatin1String("Conflict");
        // Has to follow the mappingFlagged assignment, which it reads: a file in review or
        // conflict goes to the top of the page even if its record does not ask for that.
        row.keepImportPosition = source.preserveImportMappingPosition || row.mappingFlagged;
        row.parseFailed =
            source.status == PCBParseStatus::Unsupported || source.status == PCBParseStatus::Error;
        row.emptyLayer = source.status == PCBParseStatus::Empty;
        rows.append(row);
    }
    setMappings(rows);
}

// Replaces all rows but carries over the hidden and selected state of ids that are still present.
// A selection that is gone is cleared without sigSourceSelected, and the refill itself is not
// reported through sigItemsChanged.
void PCBLayerMappingPanel::setMappings(const QList<MappingItem>& rows)
{
    items = rows;
    QSet<QString> ids;
    for (const MappingItem& row : items)
        ids.insert(row.sourceId);
    // Ids of vanished files are dropped before the rebuild, because __buildCard and the visibility
    // boxes read both members. With a, b hidden and rows b, c coming in, only b stays hidden.
    hiddenSourceIds.intersect(ids);
    if (!ids.contains(selectedSourceId))
        selectedSourceId.clear();
    __rebuildRows();
    emit sigSourceVisibilityChanged();
}

// Adds files by path, with the absolute path serving as the id. Blank entries are skipped, and so
// are paths already listed, including repeats within the same call, since each new row joins items
// before the next path is checked.
void PCBLayerMappingPanel::appendFiles(const QStringList& paths)
{
    bool added = false;
    for (const QString& given : paths) {
        if (given.trimmed().isEmpty())
            continue;
        const QString absolute = QFileInfo(given).absoluteFilePath();
        if (__findMapping(absolute) >= 0)
            continue;
        MappingItem row;
        row.sourceId = absolute;
        row.filePath = absolute;
        const QString fileName = QFileInfo(absolute).fileName();
        row.shownName = fileName.isEmpty() ? given : fileName;
        // New rows have neither side nor type yet, so they count as needing review and are shown
        // at the top, in the order they were added.
        row.keepImportPosition = true;
        items.append(row);
        added = true;
    }
    if (!added)
        return;
    __rebuildRows();
    emit sigItemsChanged();
}

// Empties rows, hidden ids and selection together. On an already empty page it does nothing and
// emits nothing; otherwise sigItemsChanged is the one signal sent.
void PCBLayerMappingPanel::clearMappings()
{
    if (items.isEmpty())
        return;
    items.clear();
    hiddenSourceIds.clear();
    selectedSourceId.clear();
    __rebuildRows();
    emit sigItemsChanged();
}

void PCBLayerMappingPanel::clearSelection()
{
    __setSelectedSource(QString(), true);
}

void PCBLayerMappingPanel::__rebuildRows()
{
    // A refill can start inside a card's own click (delete): the old cards
    // leave the page now and are destroyed once the event loop is back.
    while (QLayoutItem* entry = verticalLayoutMappings->takeAt(0)) {
        if (QWidget* old = entry->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete entry;
    }

    // Sorting works on a copy, so mappings() keeps handing out the import order. The sort is
    // stable: files of equal rank, such as two flagged ones, stay in that order.
    QList<MappingItem> ordered = items;
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const MappingItem& a, const MappingItem& b) { return mappingRank(a) < mappingRank(b); });
    for (const MappingItem& row : ordered) {
        QGroupBox* card = __buildCard(row);
        // A press on a label or box inside the card goes to that child, so the filter is installed
        // on the card and all its descendants to let a click anywhere select it.
        card->installEventFilter(this);
        for (QWidget* inner : card->findChildren<QWidget*>())
            inner->installEventFilter(this);
        verticalLayoutMappings->addWidget(card);
    }
    verticalLayoutMappings->addStretch();

    __refreshSummary();
    __refreshVisibilityButtons();
    // Runs after all cards are in the layout, because __updateRowStatus finds its card by id and
    // also puts the row's side and type into the combo boxes.
    for (const MappingItem& row : items)
        __updateRowStatus(row.sourceId);
}

QStringList PCBLayerMappingPanel::__otherOutlineNames(const QString& id) const
{
    QStringList names;
    for (const MappingItem& row : items)
        if (row.sourceId != id && PCBLayerType(row.layerType) == PCBLayerType::Outline)
            names.append(shownNameOf(row));
    return names;
}

// Decides whether a row still needs the user. The order of the tests matters: a second outline is
// reported even for an empty layer, while an empty or ignored file is otherwise let through before
// its flags and side are looked at.
bool PCBLayerMappingPanel::__needsReview(const MappingItem& item) const
{
    const auto type = PCBLayerType(item.layerType);
    if (type == PCBLayerType::Outline && !__otherOutlineNames(item.sourceId).isEmpty())
        return true;
    if (item.emptyLayer || type == PCBLayerType::Ignore)
        return false;
    // parseFailed is not reset by remapping, so an unreadable file stays marked unless it is set
    // to Ignore; mappingFlagged goes away once __updateMapping accepts a choice.
    if (item.mappingFlagged || item.parseFailed || type == PCBLayerType::Unknown)
        return true;
    const auto side = PCBSourceSide(item.sourceSide);
    if (side == PCBSourceSide::Unknown)
        return true;
    // Shared fits only drills and outlines: Shared Drill passes, Shared Copper needs review.
    if (side == PCBSourceSide::SharedMechanical)
        return type != PCBLayerType::Drill && type != PCBLayerType::Outline;
    return false;
}

void PCBLayerMappingPanel::__refreshSummary()
{
    int flagged = 0;
    QStringList outlines;
    for (const MappingItem& row : items) {
        if (__needsReview(row))
            ++flagged;
        if (!row.sourceId.isEmpty() && PCBLayerType(row.layerType) == PCBLayerType::Outline)
            outlines.append(shownNameOf(row));
    }
    const int count = items.size();
    // Five files of which two need review give "5 files · 2 unmapped"; with none flagged, the
    // second part is left out. Two or more outlines add a line naming them all.
    QString text = flagged > 0 ? tr("%1 files  \u00b7  %2 unmapped").arg(count).arg(flagged)
                               : tr("%1 files").arg(count);
    if (outlines.size() > 1)
        text += QLatin1Char('\n') + tr("Only one file can be mapped as Outline. Change the "
                                       "layer type or remove the extra files: %1")
                                        .arg(outlines.join(QStringLiteral(", ")));
    // The text can contain names of imported files, so it must not be read as rich text.
    labelSummary->setTextFormat(Qt::PlainText);
    labelSummary->setWordWrap(true);
    labelSummary->setText(text);
    labelSummary->setProperty("hasUnmapped", flagged > 0);
    repolishMappingWidget(labelSummary);
    labelEmpty->setVisible(items.isEmpty());
    scrollArea->setVisible(!items.isEmpty());
}

void PCBLayerMappingPanel::__refreshVisibilityButtons()
{
    // The master box is checked as soon as one file is shown: with three files and one hidden it
    // stays checked, and only hiding all three clears it. An empty page leaves it unchecked and
    // disabled.
    bool anyShown = false;
    for (const MappingItem& row : items)
        anyShown = anyShown || !hiddenSourceIds.contains(row.sourceId);
    {
        const QSignalBlocker quiet(chkIsShowMappingAll);
        chkIsShowMappingAll->setChecked(anyShown);
        const QString tip = anyShown ? tr("隐藏全部文件") : tr("显示全部文件");
        chkIsShowMappingAll->setToolTip(tip);
        chkIsShowMappingAll->setAccessibleName(tip);
        chkIsShowMappingAll->setEnabled(!items.isEmpty());
    }
    // Finds the cards' boxes by object name. This relies on __rebuildRows having detached the old
    // cards, or their boxes would be found as well.
    const auto boxes = findChildren<QCheckBox*>(QStringLiteral("chkIsShowMappingSource"));
    for (QCheckBox* box : boxes) {
        const bool shown = !hiddenSourceIds.contains(box->property("sourceId").toString());
        const QSignalBlocker quiet(box);
        box->setChecked(shown);
        const QString tip = shown ? tr("隐藏此文件") : tr("显示此文件");
        box->setToolTip(tip);
        box->setAccessibleName(tip);
    }
}

void PCBLayerMappingPanel::__toggleSourceVisibility(const QString& id)
{
    if (hiddenSourceIds.contains(id)) {
        hiddenSourceIds.remove(id);
    } else {
        hiddenSourceIds.insert(id);
        // A file that gets hidden loses its selection, and listeners hear of that before the
        // visibility change.
        if (id == selectedSourceId)
            __setSelectedSource(QString(), true);
    }
    __refreshVisibilityButtons();
    emit sigSourceVisibilityChanged();
}

// The argument is the state after the click. From a partly hidden page the master box was checked,
// so the first click hides everything and the next one shows everything.
void PCBLayerMappingPanel::__showAllClicked(bool checked)
{
    hiddenSourceIds.clear();
    if (!checked) {
        for (const MappingItem& row : items)
            hiddenSourceIds.insert(row.sourceId);
        __setSelectedSource(QString(), true);
    }
    __refreshVisibilityButtons();
    emit sigSourceVisibilityChanged();
}

// The one place where a live selection changes on the existing cards. An id without a row counts
// as no selection, and choosing the current one again returns early, so sigSourceSelected goes out
// only on a real change.
void PCBLayerMappingPanel::__setSelectedSource(const QString& id, bool notify)
{
    const QString effective = __findMapping(id) >= 0 ? id : QString();
    if (effective == selectedSourceId)
        return;
    selectedSourceId = effective;
    const auto cards =
        scrollAreaWidgetContents->findChildren<QGroupBox*>(QStringLiteral("mappingCard"));
    for (QGroupBox* card : cards) {
        // Every card is updated, not just the new one, so that the previous card loses its mark.
        card->setProperty("selected", card->property("sourceId").toString() == effective);
        repolishMappingWidget(card);
    }
    if (notify)
        emit sigSourceSelected(effective);
}

QGroupBox* PCBLayerMappingPanel::__findCard(const QString& id) const
{
    const auto cards =
        scrollAreaWidgetContents->findChildren<QGroupBox*>(QStringLiteral("mappingCard"));
    for (QGroupBox* card : cards)
        if (card->property("sourceId").toString() == id)
            return card;
    return nullptr;
}

// Brings an existing card in line with its row without rebuilding it, so the user's open page
// keeps its widgets and order. Does nothing if the row or its card is not there.
void PCBLayerMappingPanel::__updateRowStatus(const QString& id)
{
    const int index = __findMapping(id);
    QGroupBox* card = index >= 0 ? __findCard(id) : nullptr;
    if (!card)
        return;
    const MappingItem& row = items[index];
    const bool review = __needsReview(row);
    const QStringList others = __otherOutlineNames(id);
    const QString joined = others.join(QStringLiteral(", "));
    const bool isOutline = PCBLayerType(row.layerType) == PCBLayerType::Outline;
    const bool conflict = isOutline && !others.isEmpty();

    // A conflict also counts as review in __needsReview, so it has to be tested first to get its
    // own title.
    card->setTitle(conflict ? tr("Outline conflict") : review ? tr("Unmapped") : QString());
    card->setToolTip(
        conflict
            ? plainTextToolTip(
                  tr("Only one Outline source is allowed. Also mapped as Outline: %1").arg(joined))
            : QString());
    card->setProperty("review", review);
    // The larger top margin leaves room for the title; __buildCard uses the same values, and the
    // two must stay in step.
    if (QLayout* layout = card->layout())
        layout->setContentsMargins(10, review ? 32 : 8, 10, 9);

    auto* side = card->findChild<PCBMappingComboBox*>(QStringLiteral("pcbSideCombo"));
    auto* type = card->findChild<PCBMappingComboBox*>(QStringLiteral("pcbLayerTypeCombo"));
    if (side) {
        const QSignalBlocker quiet(side);
        // findData gives -1 for a value the box does not offer, such as an unknown side, and the
        // box then shows no choice.
        side->setCurrentIndex(side->findData(row.sourceSide));
        side->setProperty("unassigned", PCBSourceSide(row.sourceSide) == PCBSourceSide::Unknown);
        repolishMappingWidget(side);
    }
    if (type) {
        const QSignalBlocker quiet(type);
        type->setCurrentIndex(type->findData(row.layerType));
        // Outline can be picked while no other file holds it. A file that is already an outline
        // keeps the entry enabled even in a conflict.
        const bool outlineFree = isOutline || others.isEmpty();
        const QString tip =
            outlineFree ? QString()
                        : tr("Outline is already assigned to: %1. Change that mapping or remove "
                             "the file first.")
                              .arg(joined);
        if (auto* model = qobject_cast<QStandardItemModel*>(type->model())) {
            if (QStandardItem* entry = model->item(type->findData(int(PCBLayerType::Outline)))) {
                entry->setEnabled(outlineFree);
                entry->setToolTip(plainTextToolTip(tip));
            }
        }
        type->setMappingToolTip(tip);
        type->setProperty("unassigned", PCBLayerType(row.layerType) == PCBLayerType::Unknown);
        repolishMappingWidget(type);
    }
    repolishMappingWidget(card);
}

// Takes over a choice from a card's boxes, or refuses it. Cards are not sorted again, so the
// edited card does not jump away under the mouse.
void PCBLayerMappingPanel::__updateMapping(const QString& id, PCBSourceSide side, PCBLayerType type)
{
    bool sideForced = false;
    // An ignored file is always stored with a real board side. sideForced then carries the call
    // past the no-change test below.
    if (type == PCBLayerType::Ignore && side != PCBSourceSide::Top &&
        side != PCBSourceSide::Bottom) {
        side = PCBSourceSide::Top;
        sideForced = true;
    }
    const int index = __findMapping(id);
    if (index < 0)
        return;
    MappingItem& row = items[index];
    // Only a switch to Outline is refused; a row that already is one can still change its side.
    // The refresh puts the box back to the stored type.
    if (type == PCBLayerType::Outline && PCBLayerType(row.layerType) != PCBLayerType::Outline &&
        !__otherOutlineNames(id).isEmpty()) {
        __updateRowStatus(id);
        return;
    }
    // Picking the current entry again also ends up here. For a flagged row that is not a no-op: it
    // confirms the suggested mapping and clears the flag.
    if (!sideForced && !row.mappingFlagged && PCBSourceSide(row.sourceSide) == side &&
        PCBLayerType(row.layerType) == type)
        return;
    row.sourceSide = int(side);
    row.layerType = int(type);
    row.mappingFlagged = false;
    // All rows are refreshed, since gaining or losing an outline changes the conflict titles and
    // the Outline entry on the other cards. The row reference must not be used after the signals,
    // as a connected slot may refill items.
    for (const MappingItem& each : items)
        __updateRowStatus(each.sourceId);
    __refreshSummary();
    emit sigMappingChanged(id, int(side), int(type));
    emit sigItemsChanged();
}

int PCBLayerMappingPanel::__findMapping(const QString& id) const
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].sourceId == id)
            return i;
    return -1;
}

bool PCBLayerMappingPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        !watched->property("ignoreCardSelection").toBool()) {
        // Walks up from the pressed widget to the card that contains it. The press is not
        // consumed, so combo boxes still open while their card is selected.
        for (QObject* at = watched; at && at != this; at = at->parent()) {
            if (at->objectName() == QLatin1String("mappingCard")) {
                __setSelectedSource(at->property("sourceId").toString(), true);
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
