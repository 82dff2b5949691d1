// The layer mapping page's form and its cards. Object names are what the
// style sheet and the page's own lookups go by.

#include "pcb/workflow/wizard/MiddleElideLabel.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "pcb/workflow/wizard/PCBMappingComboBox.h"
#include "pcb/workflow/wizard/PCBSourcePathDisplay.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared look of the master box and the per-card boxes, so that they line up. They have no text;
// their meaning is given by the tooltips set in __refreshVisibilityButtons.
QCheckBox* visibilityCheckBox(const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setFixedSize(24, 24);
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

// Stores each enum value as item data, which is what __updateRowStatus searches with findData and
// what the remap handler reads back.
void fillMappingBox(PCBMappingComboBox* box, const QList<QPair<QString, int>>& entries)
{
    for (const auto& entry : entries)
        box->addItem(entry.first, entry.second);
}

} // namespace

// Creates the fixed widgets once, from the constructor; the cards are added later to
// verticalLayoutMappings. labelEmpty and scrollArea sit one after the other because
// __refreshSummary shows exactly one of them.
void PCBLayerMappingPanel::__buildForm()
{
    setObjectName(QStringLiteral("PCBLayerMappingPanel"));
    resize(360, 720);
    setMinimumSize(0, 0);

    auto* root = new QVBoxLayout(this);
    root->setObjectName(QStringLiteral("verticalLayoutRoot"));
    root->setSpacing(12);
    root->setContentsMargins(16, 16, 16, 8);

    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("horizontalLayoutHeader"));
    header->setSpacing(8);
    labelTitle = new QLabel(this);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    header->addWidget(labelTitle);
    header->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    root->addLayout(header);

    labelDescription = new QLabel(this);
    labelDescription->setObjectName(QStringLiteral("labelDescription"));
    labelDescription->setWordWrap(true);
    root->addWidget(labelDescription);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("lineSeparator"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    root->addWidget(line);

    auto* summary = new QHBoxLayout;
    summary->setObjectName(QStringLiteral("horizontalLayoutSummary"));
    labelSummary = new QLabel(this);
    labelSummary->setObjectName(QStringLiteral("labelSummary"));
    // The wrapping summary takes the row's width, so the master box sits
    // above the cards' own boxes instead of squeezing the text.
    summary->addWidget(labelSummary, 1);
    chkIsShowMappingAll = visibilityCheckBox(QStringLiteral("chkIsShowMappingAll"), this);
    chkIsShowMappingAll->setChecked(true);
    summary->addWidget(chkIsShowMappingAll);
    summary->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    root->addLayout(summary);

    labelEmpty = new QLabel(this);
    labelEmpty->setObjectName(QStringLiteral("labelEmpty"));
    labelEmpty->setMinimumHeight(180);
    labelEmpty->setAlignment(Qt::AlignCenter);
    labelEmpty->setWordWrap(true);
    root->addWidget(labelEmpty);

    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Cards always take the width of the view, and long file names are elided instead of scrolled
    // sideways.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    // Created without a parent, since setWidget below hands it to the scroll area, which then owns
    // it together with the cards inside.
    scrollAreaWidgetContents = new QWidget;
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    verticalLayoutMappings = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayoutMappings->setObjectName(QStringLiteral("verticalLayoutMappings"));
    verticalLayoutMappings->setSpacing(10);
    verticalLayoutMappings->setContentsMargins(0, 0, 2, 0);
    scrollArea->setWidget(scrollAreaWidgetContents);
    root->addWidget(scrollArea);

    labelHint = new QLabel(this);
    labelHint->setObjectName(QStringLiteral("labelHint"));
    labelHint->setWordWrap(true);
    root->addWidget(labelHint);

    // Comes last because it writes to labels that must all exist by then.
    __retranslate();
}

void PCBLayerMappingPanel::__retranslate()
{
    setWindowTitle(tr("PCB Layer Mapping"));
    labelTitle->setText(tr("PCB Layer Mapping"));
    labelDescription->setText(
        tr("Review each imported file and assign its board side and layer type."));
    // A starting text only: the constructor calls __refreshSummary right after the form is built,
    // and that replaces it.
    labelSummary->setText(tr("0 files  \u00b7  0 need review"));
    labelEmpty->setText(tr("No PCB files have been added."));
    labelHint->setText(tr("Use Back to return to file import."));
}

// Builds and wires one card but does not place it: __rebuildRows adds it to the layout, installs
// the event filter and then has __updateRowStatus fill in the mapping and any outline conflict.
QGroupBox* PCBLayerMappingPanel::__buildCard(const MappingItem& item)
{
    const bool review = __needsReview(item);
    auto* card = new QGroupBox(scrollAreaWidgetContents);
    card->setObjectName(QStringLiteral("mappingCard"));
    // The card's link to its row. Selection, status updates and clicks all read this property to
    // get back to the id.
    card->setProperty("sourceId", item.sourceId);
    card->setProperty("selected", item.sourceId == selectedSourceId);
    card->setProperty("review", review);
    card->setTitle(review ? tr("Unmapped") : QString());
    // The fixed height keeps a few cards from being pulled apart; the stretch at the end of the
    // list takes the spare room.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont cardFont = card->font();
    cardFont.setBold(review);
    card->setFont(cardFont);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(10, review ? 32 : 8, 10, 9);
    layout->setSpacing(7);

    auto* nameLine = new QHBoxLayout;
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->setSpacing(6);
    auto* name = new MiddleElideLabel(card);
    name->setObjectName(QStringLiteral("mappingFileName"));
    name->setFullText(item.shownName);
    name->setToolTip(plainTextToolTip(displaySourcePath(item.filePath)));
    name->setMinimumWidth(0);
    // With the width hint ignored, a long name cannot widen the card, and the elided text, which
    // changes on each resize, does not feed back into the layout.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont nameFont = name->font();
    // Replaces the weight inherited from the card, so the name looks the same whether or not the
    // card is bold for review.
    nameFont.setWeight(63);
    name->setFont(nameFont);
    nameLine->addWidget(name, 1);

    QCheckBox* visible = visibilityCheckBox(QStringLiteral("chkIsShowMappingSource"), card);
    visible->setProperty("sourceId", item.sourceId);
    // Read by eventFilter: pressing this box or the delete button acts on the file without also
    // selecting its card.
    visible->setProperty("ignoreCardSelection", true);
    nameLine->addWidget(visible);

    auto* remove = new QToolButton(card);
    remove->setObjectName(QStringLiteral("mappingDeleteButton"));
    remove->setProperty("ignoreCardSelection", true);
    remove->setAutoRaise(true);
    remove->setFixedSize(20, 20);
    remove->setIcon(QIcon(QStringLiteral(":/images/ControlImage/FileStrorage_Delete.svg")));
    remove->setIconSize(QSize(16, 16));
    remove->setToolTip(tr("Delete this PCB file"));
    nameLine->addWidget(remove, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(nameLine);

    auto* boxLine = new QHBoxLayout;
    boxLine->setContentsMargins(0, 0, 0, 0);
    boxLine->setSpacing(8);
    auto* side = new PCBMappingComboBox(card);
    side->setObjectName(QStringLiteral("pcbSideCombo"));
    // A card in review has a bold font that its children would inherit; the panel's own font keeps
    // the boxes' entries regular.
    side->setFont(font());
    // Unknown is not offered, so a file without a side shows an empty box until the user picks
    // one. The same goes for the types Unknown and Ignore below.
    fillMappingBox(side, {{tr("Top"), int(PCBSourceSide::Top)},
                          {tr("Bottom"), int(PCBSourceSide::Bottom)},
                          {tr("Shared"), int(PCBSourceSide::SharedMechanical)}});
    auto* type = new PCBMappingComboBox(card);
    type->setObjectName(QStringLiteral("pcbLayerTypeCombo"));
    type->setFont(font());
    fillMappingBox(type, {{tr("Copper"), int(PCBLayerType::Copper)},
                          {tr("Soldermask"), int(PCBLayerType::Soldermask)},
                          {tr("Silkscreen"), int(PCBLayerType::Silkscreen)},
                          {tr("Drill"), int(PCBLayerType::Drill)},
                          {tr("Solderpaste"), int(PCBLayerType::Solderpaste)},
                          {tr("Outline"), int(PCBLayerType::Outline)}});
    boxLine->addWidget(side, 1);
    boxLine->addWidget(type, 1);
    layout->addLayout(boxLine);

    // The handlers keep their own copy of the id, because item refers to an element of a list that
    // is gone once __rebuildRows returns.
    const QString id = item.sourceId;
    connect(visible, &QCheckBox::clicked, this, [this, id] { __toggleSourceVisibility(id); });
    // Either box sends both values, so changing the side passes the current type along. A box with
    // no choice has no data and is read as 0.
    const auto remap = [this, id, side, type] {
        __updateMapping(id, PCBSourceSide(side->currentData().toInt()),
                        PCBLayerType(type->currentData().toInt()));
    };
    // activated fires only on a user's choice, even of the current entry, so filling the boxes
    // from code never counts as a remap.
    connect(side, QOverload<int>::of(&QComboBox::activated), this, remap);
    connect(type, QOverload<int>::of(&QComboBox::activated), this, remap);
    // Deleting is only requested here. The card stays until the owner of the sources feeds back a
    // list without the file.
    connect(remove, &QToolButton::clicked, this, [this, id] { emit sigDeleteSourceRequested(id); });
    return card;
}
