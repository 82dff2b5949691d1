/*
 * Manages a V-carve's list of clearance cutters: a tree with one entry per cutter, a grid of
 * fields for the current entry, and `tools`, whose rows match the tree's. An entry keeps its
 * values as the texts of child items at fixed positions. Cutters come in through load or the
 * library, typing goes straight into the current entry, and toolsForOperation builds new tools
 * from the texts. Every change of order or number must be made in both the tree and `tools`. The
 * `moving` flag keeps the selection handler quiet while code here rearranges the tree.
 */
#include "ui/operations/dialogs/VCarveClearanceTools.h"

#include "library/ui/CutterLibWgt.h"
#include "ui/operations/dialogs/VCarveNumbers.h"
#include "ui/operations/rules/ToolRules.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <array>

namespace {

// The children of an entry, in order.
enum Child {
    // These are child indexes, so the text lists given to append in receiveToolClearn and load
    // must follow exactly this order. kChildren is the count, 12.
    kStepDown,
    kFeedrate,
    kPlungeFeedrate,
    kSpindleSpeed,
    kToolNumber,
    kDiameter,
    kStepOver,
    kToolType,
    kTipDiameter,
    kAngle,
    kHalfAngle,
    kCornerRadius,
    kChildren
};

// The tool type whose cutting width is the tip diameter.
constexpr int kEngraving = 3;

QString whole(int value)
{
    return QString::number(value);
}

QString childText(const QTreeWidgetItem* entry, int child)
{
    // child() gives null for an index out of range, which becomes an empty text here.
    const QTreeWidgetItem* item = entry->child(child);
    return item ? item->text(0) : QString();
}

// The values Calculate cannot do without, by the grid's labels.
struct Required
{
    int child;
    // True asks for a whole number, false accepts a decimal.
    bool whole;
    const char* label;
};
// Only marks the text for translation and leaves the literal as it is, so the table can be
// constexpr. The context must equal the class name for tr() in firstUnreadable to find it.
#define LABEL(text) QT_TRANSLATE_NOOP("VCarveClearanceTools", text)
constexpr std::array<Required, 6> kRequired = {{{kStepOver, false, LABEL("Step Over")},
                                                {kStepDown, false, LABEL("Step Down")},
                                                {kFeedrate, true, LABEL("Feed Rate")},
                                                {kPlungeFeedrate, true, LABEL("Plunge Rate")},
                                                {kSpindleSpeed, true, LABEL("Spindle Speed")},
                                                {kToolNumber, true, LABEL("Tool Number")}}};
#undef LABEL

} // namespace

// The dialog is the QObject parent and so deletes this object; it is also the parent of the
// message box.
VCarveClearanceTools::VCarveClearanceTools(const Widgets& widgets, QWidget* dialog)
    : QObject(dialog), ui(widgets), dialog(dialog)
{
    acceptDecimals(*ui.stepOver);
    acceptDecimals(*ui.stepDown);
    acceptRate(*ui.feedrate);
    acceptRate(*ui.plungeFeedrate);
    acceptRate(*ui.spindleSpeed);
    acceptToolNumber(*ui.toolNumber);

    connect(ui.add, &QPushButton::clicked, this, &VCarveClearanceTools::chooseFromLibrary);
    connect(ui.remove, &QPushButton::clicked, this, &VCarveClearanceTools::removeCurrent);
    connect(ui.moveUp, &QToolButton::clicked, this, [this] { moveCurrent(-1); });
    connect(ui.moveDown, &QToolButton::clicked, this, [this] { moveCurrent(1); });
    // A click on the entry that is already current changes no selection, so clicks are handled
    // apart from selection changes.
    connect(ui.tree, &QTreeWidget::itemClicked, this, &VCarveClearanceTools::showCurrent);
    connect(ui.tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Clearing the tree can leave no current item, and a rearrangement in progress must not be
        // shown half done.
        if (ui.tree->currentItem() && !moving)
            showCurrent();
    });
    // Only what the user types writes through (textEdited): the texts the
    // dialog sets when it shows an entry stay where they are.
    const std::array<std::pair<QLineEdit*, int>, 6> edits = {{{ui.stepDown, kStepDown},
                                                              {ui.feedrate, kFeedrate},
                                                              {ui.plungeFeedrate, kPlungeFeedrate},
                                                              {ui.spindleSpeed, kSpindleSpeed},
                                                              {ui.toolNumber, kToolNumber},
                                                              {ui.stepOver, kStepOver}}};
    // child = child copies the index into each lambda; a reference would dangle once the
    // constructor returns.
    for (const auto& [edit, child] : edits)
        connect(edit, &QLineEdit::textEdited, this,
                [this, child = child](const QString& text) { writeThrough(child, text); });
}

int VCarveClearanceTools::currentRow() const
{
    // -1 stands for no current entry, and the callers test for it.
    QTreeWidgetItem* current = ui.tree->currentItem();
    return current ? ui.tree->indexOfTopLevelItem(current) : -1;
}

void VCarveClearanceTools::chooseFromLibrary()
{
    CutterLibWgt* library = CutterLibWgt::getInstance();
    library->set_butten_enabled(true);
    // The library is one shared object, so a preselection is passed in both cases and one from an
    // earlier opening does not linger.
    const int row = currentRow();
    if (row >= 0 && row < tools.size())
        library->setPreSelectedTool(tools.at(row).getId(), tools.at(row).getMaterialPropertyId());
    else
        library->setPreSelectedTool(QString(), QString());
    // Accepting without a chosen tool adds nothing.
    if (ModalSeam::execDialog(*library) != QDialog::Accepted || !library->isToolSelected())
        return;
    receiveToolClearn(library->getSelectedTool());
}

QTreeWidgetItem* VCarveClearanceTools::append(const QString& name, const QStringList& children)
{
    auto* entry = new QTreeWidgetItem(QStringList{name});
    for (const QString& text : children)
        entry->addChild(new QTreeWidgetItem(QStringList{text}));
    // The tree owns the entry from here on, and the entry owns its children.
    ui.tree->addTopLevelItem(entry);
    return entry;
}

void VCarveClearanceTools::receiveToolClearn(const Tool& tool)
{
    ui.name->setText(tool.getToolName());
    ui.stepDown->setText(decimalText(tool.getStepDown()));
    ui.feedrate->setText(whole(tool.getFeedrate()));
    ui.plungeFeedrate->setText(whole(tool.getPlungeFeedrate()));
    ui.spindleSpeed->setText(whole(tool.getSpindleSpeed()));
    ui.toolNumber->setText(whole(tool.getToolNumber()));
    // An engraving cutter cuts with its tip: that is the width it shows and
    // the one its step-over share is taken of.
    const double cutting =
        tool.getToolType() == kEngraving ? tool.getTipDiameter() : tool.getDiameter();
    ui.diameter->setText(decimalText(cutting));
    // The library's step-over is a percentage, the entry's is a length. A diameter of 6 at 40
    // gives 6 * 40 / 100 = 2.4; an engraving cutter with a tip of 0.2 gives 0.08.
    ui.stepOver->setText(decimalText(cutting * tool.getStepOver() / 100.0));

    // The entry stores both the full diameter and the tip diameter, not just the width on show, so
    // showCurrent can choose between them by tool type.
    QTreeWidgetItem* entry =
        append(tool.getToolName(),
               {ui.stepDown->text(), ui.feedrate->text(), ui.plungeFeedrate->text(),
                ui.spindleSpeed->text(), ui.toolNumber->text(), decimalText(tool.getDiameter()),
                ui.stepOver->text(), whole(tool.getToolType()), decimalText(tool.getTipDiameter()),
                decimalText(tool.getAngle()), decimalText(tool.getHalfAngle()),
                decimalText(tool.getCornerRadius())});
    // Kept for the ids, which the tree has no place for; edited values live only in the entry's
    // texts.
    tools.append(tool);
    moving = true; // the grid already shows the new entry
    ui.tree->setCurrentItem(entry);
    moving = false;
    // The selection handler was held off, so the buttons are brought up to date here.
    applyMoveButtons();
}

void VCarveClearanceTools::load(const QList<Tool*>& clearance)
{
    tools.clear();
    moving = true;
    ui.tree->clear();
    for (const Tool* tool : clearance) {
        // Skipped for the tree and for `tools` alike, which keeps their rows matching.
        if (!tool)
            continue;
        // The step-over is already a length here and is taken over without the percentage step:
        // 2.4 stays 2.4, as toolsForOperation wrote it.
        append(tool->getToolName(),
               {decimalText(tool->getStepDown()), whole(tool->getFeedrate()),
                whole(tool->getPlungeFeedrate()), whole(tool->getSpindleSpeed()),
                whole(tool->getToolNumber()), decimalText(tool->getDiameter()),
                decimalText(tool->getStepOver()), whole(tool->getToolType()),
                decimalText(tool->getTipDiameter()), decimalText(tool->getAngle()),
                decimalText(tool->getHalfAngle()), decimalText(tool->getCornerRadius())});
        tools.append(*tool);
    }
    if (ui.tree->topLevelItemCount() > 0)
        ui.tree->setCurrentItem(ui.tree->topLevelItem(0));
    moving = false;
    // The handler was off during the fill, so the first entry is shown by hand. With an empty list
    // the fields keep their texts and only the buttons change.
    if (ui.tree->currentItem())
        showCurrent();
    else
        applyMoveButtons();
}

void VCarveClearanceTools::reset()
{
    tools.clear();
    moving = true;
    ui.tree->clear();
    moving = false;
    // These defaults fill the fields only. No entry is made, so toolsForOperation returns an empty
    // list until a cutter is added.
    ui.stepDown->setText(QStringLiteral("1"));
    ui.feedrate->setText(QStringLiteral("1"));
    ui.plungeFeedrate->setText(QStringLiteral("1"));
    ui.spindleSpeed->setText(QStringLiteral("1000"));
    ui.toolNumber->setText(QStringLiteral("0"));
    ui.diameter->setText(QStringLiteral("1"));
    ui.stepOver->setText(QStringLiteral("1"));
}

void VCarveClearanceTools::showCurrent()
{
    const QTreeWidgetItem* entry = ui.tree->currentItem();
    if (!entry)
        return;
    ui.name->setText(entry->text(0));
    ui.stepDown->setText(childText(entry, kStepDown));
    ui.feedrate->setText(childText(entry, kFeedrate));
    ui.plungeFeedrate->setText(childText(entry, kPlungeFeedrate));
    ui.spindleSpeed->setText(childText(entry, kSpindleSpeed));
    ui.toolNumber->setText(childText(entry, kToolNumber));
    // readWhole gives an optional; an unreadable type compares unequal to 3 and the plain diameter
    // is shown.
    const bool engraving = readWhole(childText(entry, kToolType)) == kEngraving;
    ui.diameter->setText(childText(entry, engraving ? kTipDiameter : kDiameter));
    ui.stepOver->setText(childText(entry, kStepOver));
    applyMoveButtons();
}

void VCarveClearanceTools::applyMoveButtons()
{
    const MoveButtons buttons = moveButtonsFor(ui.tree->topLevelItemCount(), currentRow());
    ui.moveUp->setEnabled(buttons.upEnabled);
    ui.moveDown->setEnabled(buttons.downEnabled);
}

void VCarveClearanceTools::writeThrough(int child, const QString& text)
{
    QTreeWidgetItem* entry = ui.tree->currentItem();
    // The text goes in unchecked, even half typed; firstUnreadable judges it later. Without a
    // current entry it is dropped.
    if (entry && entry->child(child))
        entry->child(child)->setText(0, text);
}

void VCarveClearanceTools::removeItem(QTreeWidgetItem* item)
{
    // Deleting an item takes it out of its parent, so child(0) is a new one each time and the loop
    // ends.
    while (item->childCount() > 0)
        removeItem(item->child(0));
    delete item;
}

void VCarveClearanceTools::removeCurrent()
{
    const int row = currentRow();
    if (row < 0) {
        MyMessageBox::warning(dialog, tr("note"), tr("no tool selected"), QMessageBox::Ok);
        return;
    }
    // By position, so that of two tools of one name the chosen one goes.
    if (row < tools.size())
        tools.removeAt(row);
    // `moving` is false here, so a selection change caused by the deletion refreshes the fields
    // through the handler.
    removeItem(ui.tree->topLevelItem(row));
    // Also covers the removal of the last entry, when the handler has no current item to show.
    applyMoveButtons();
}

void VCarveClearanceTools::moveCurrent(int step)
{
    const int row = currentRow();
    // Of three entries, row 0 moved up gives -1 and row 2 moved down gives 3; both are out of
    // range and nothing happens.
    const int target = row + step;
    if (row < 0 || target < 0 || target >= ui.tree->topLevelItemCount())
        return;
    moving = true;
    // A swap matches the take and insert below only because the step is a single place; a longer
    // step would need a real move in `tools`.
    if (row < tools.size() && target < tools.size())
        tools.swapItemsAt(row, target);
    // Taking the entry out does not delete it. The target counts in the shortened tree: B of A, B,
    // C moved down leaves A, C and goes in at 2, giving A, C, B.
    QTreeWidgetItem* entry = ui.tree->takeTopLevelItem(row);
    ui.tree->insertTopLevelItem(target, entry);
    // Taking the entry out lost its place as the current one, so it is set again.
    ui.tree->setCurrentItem(entry);
    moving = false;
    showCurrent();
}

QList<Tool*> VCarveClearanceTools::toolsForOperation() const
{
    QList<Tool*> written;
    for (int row = 0; row < ui.tree->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* entry = ui.tree->topLevelItem(row);
        // Allocated anew on each call and not kept here, so the caller has to take ownership of
        // the returned tools.
        auto* tool = new Tool;
        if (row < tools.size()) {
            // The ids come from the matching row of `tools`; everything set after them comes from
            // the entry's texts, so edits are included.
            tool->setId(tools.at(row).getId());
            tool->setGroupId(tools.at(row).getGroupId());
        }
        tool->setToolName(entry->text(0));
        tool->setStepDown(decimalOrZero(childText(entry, kStepDown)));
        tool->setFeedrate(wholeOrZero(childText(entry, kFeedrate)));
        tool->setPlungeFeedrate(wholeOrZero(childText(entry, kPlungeFeedrate)));
        tool->setSpindleSpeed(wholeOrZero(childText(entry, kSpindleSpeed)));
        tool->setToolNumber(wholeOrZero(childText(entry, kToolNumber)));
        tool->setDiameter(decimalOrZero(childText(entry, kDiameter)));
        tool->setStepOver(decimalOrZero(childText(entry, kStepOver)));
        tool->setToolType(wholeOrZero(childText(entry, kToolType)));
        tool->setTipDiameter(decimalOrZero(childText(entry, kTipDiameter)));
        tool->setAngle(decimalOrZero(childText(entry, kAngle)));
        tool->setHalfAngle(decimalOrZero(childText(entry, kHalfAngle)));
        tool->setCornerRadius(decimalOrZero(childText(entry, kCornerRadius)));
        written << tool;
    }
    return written;
}

QString VCarveClearanceTools::summary() const
{
    QStringList names;
    for (int row = 0; row < ui.tree->topLevelItemCount(); ++row)
        names << ui.tree->topLevelItem(row)->text(0);
    // Two cutters A and B give "Tool:A , B"; an empty tree gives the prefix alone.
    return tr("Tool:") + names.join(QStringLiteral(" , "));
}

QString VCarveClearanceTools::firstUnreadable() const
{
    for (int row = 0; row < ui.tree->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* entry = ui.tree->topLevelItem(row);
        // Covers exactly the six values that have an edit field writing into the entry. The first
        // failure in tree order, then in table order, is the one reported.
        for (const Required& value : kRequired) {
            // A missing child reads as an empty text.
            const QString text = childText(entry, value.child);
            const bool readable =
                value.whole ? readWhole(text).has_value() : readDecimal(text).has_value();
            if (!readable)
                return tr("%1 (%2): enter a number.").arg(tr(value.label), entry->text(0));
        }
    }
    // An empty result means nothing was found unreadable, which includes an empty tree.
    return QString();
}
