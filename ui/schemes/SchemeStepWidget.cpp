/*
 * Builds one scheme page, a heading with picture and text above a list of toolpath cards, and
 * manages the cards from creation to deletion. Cards enter through addListItem, which sets tools
 * and stage, wires the signals, places the card in a list row and makes it active; they leave
 * through takeRow. Rows and cards are tied only by the list's item widgets, so a card's row is
 * searched for when needed and not stored. The dynamic properties "active" and "schemeItem" carry
 * the highlight and let a mouse press find its card. nextNumber supplies the number in the next
 * title and is reset whenever cards are renumbered or cleared.
 */
#include "ui/schemes/SchemeStepWidget.h"

#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/schemes/SchemeStepCards.h"
#include "ui/schemes/SchemeStepTexts.h"
#include "ui/schemes/cards/BasePathItemWgt.h"
#include "ui/schemes/cards/Chamfer3DSchemeItemWgt.h"
#include "ui/schemes/cards/Contour3DSchemeItemWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "ui/schemes/cards/Pocket3DSchemeItemWgt.h"

#include "project/ProjectManager.h"
#include "recommend/ToolRecommendationNotifyPolicy.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "widgets/BaseDragDropListWidget.h"
#include "widgets/ImagePulseHighlighter.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void markProjectChanged()
{
    ProjectManager::getInstance().setIsProjectChanged(true);
}

// A title the page numbers: a prefix ending in a hyphen, then the number.
const QRegularExpression& numberedTitle()
{
    // The greedy first group runs to the last hyphen: "2D Pocket-12" splits into "2D Pocket-" and
    // "12". A title that doesn't end in a hyphen and digits, such as one typed by the user,
    // doesn't match. The pattern is compiled once and shared.
    static const QRegularExpression pattern(QStringLiteral("^(.*-)(\\d+)$"));
    return pattern;
}

} // namespace

// The page starts without cards; the initial meshes are only stored, for addListItem to pass to
// each card it creates.
SchemeStepWidget::SchemeStepWidget(const SchemeStepConfig& config, Interaction* facade,
                                   QWidget* parent)
    : QWidget(parent), stepConfig(config), facade(facade), initialIds(config.initialMeshIds),
      initialCount(config.initialObjectCount)
{
    setObjectName(QStringLiteral("SchemeStepWidget"));
    // A QWidget subclass doesn't paint a style sheet background by itself; this attribute makes it
    // do so.
    setAttribute(Qt::WA_StyledBackground, true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(13, 0, 0, 0);
    lblSchemeStepName = new QLabel(this);
    lblSchemeStepName->setObjectName(QStringLiteral("lblSchemeStepName"));
    lblSchemeStepName->setFixedHeight(24);
    nameRow->addWidget(lblSchemeStepName);
    column->addLayout(nameRow);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    column->addWidget(line);

    auto* block = new QVBoxLayout;
    block->setContentsMargins(13, 0, 13, 0);
    block->setSpacing(8);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addStretch(1);
    lblSchemeStepImage = new QLabel(this);
    lblSchemeStepImage->setObjectName(QStringLiteral("lblSchemeStepImage"));
    lblSchemeStepImage->setFixedSize(284, 160);
    pictureRow->addWidget(lblSchemeStepImage);
    pictureRow->addStretch(1);
    block->addLayout(pictureRow);
    lblSchemeStepDetail = new QLabel(this);
    lblSchemeStepDetail->setObjectName(QStringLiteral("lblSchemeStepDetail"));
    lblSchemeStepDetail->setWordWrap(true);
    lblSchemeStepDetail->setMinimumHeight(30);
    block->addWidget(lblSchemeStepDetail);
    btnTxtAddPath = new QPushButton(this);
    btnTxtAddPath->setObjectName(QStringLiteral("btnTxtAddPath"));
    btnTxtAddPath->setFixedHeight(32);
    block->addWidget(btnTxtAddPath);
    column->addLayout(block);

    listWidget = new BaseDragDropListWidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    // The stretch gives the list all the height the parts above leave over.
    column->addWidget(listWidget, 1);

    const SchemeStepTexts texts = schemeStepTexts(stepConfig);
    lblSchemeStepName->setText(texts.name);
    // border-image scales the picture to the label's fixed 284 by 160, which a plain background
    // image would not do.
    lblSchemeStepImage->setStyleSheet(
        QStringLiteral("border-image: url(%1); background: transparent; border-radius: 8px;")
            .arg(texts.picture));
    btnTxtAddPath->setText(texts.addButton);
    lblSchemeStepDetail->setText(texts.detail);
    listWidget->setSpacing(8);
    listWidget->verticalScrollBar()->setSingleStep(10);
    // Dragging is off at the view although addListItem sets the drag flag on each item.
    listWidget->setDragEnabled(false);

    connect(btnTxtAddPath, &QPushButton::clicked, this,
            &SchemeStepWidget::on_btnTxtAddPath_clicked);
}

SchemeStepWidget::~SchemeStepWidget()
{
    // The highlighter exists only if the picture was ever pulsed. It is stopped here, while the
    // label it works on still exists; as a child of the page it is deleted later by Qt.
    if (pulse)
        pulse->stop();
}

bool SchemeStepWidget::matchesSchemePage(PathType type, bool finishing) const
{
    // The scheme type isn't compared, so pages of two schemes that share a path type, as Contour3D
    // does, both match; the caller has to know which scheme it is in.
    return stepConfig.pathType == type && stepConfig.finishing == finishing;
}

void SchemeStepWidget::playImagePulse()
{
    if (!lblSchemeStepImage)
        return;
    // Created at the first use and kept, so repeated calls play on the same object.
    if (!pulse)
        pulse = new ImagePulseHighlighter(this);
    pulse->play(lblSchemeStepImage, this);
}

// Affects only cards added from now on; those already in the list keep what they were created
// with.
void SchemeStepWidget::setInitialSelectedMeshes(const std::vector<std::string>& ids, int count)
{
    initialIds = ids;
    initialCount = count;
}

// Rows without a widget are left out, so an index into this list isn't always a row; use rowOf to
// get one.
QList<QWidget*> SchemeStepWidget::schemeItems() const
{
    QList<QWidget*> cards;
    for (int row = 0; row < listWidget->count(); ++row)
        if (QWidget* card = listWidget->itemWidget(listWidget->item(row)))
            cards << card;
    return cards;
}

// Gives -1 for null and for a card no longer in the list, which activateSchemeItem in turn
// refuses, so the two can be chained unchecked.
int SchemeStepWidget::rowOf(const QWidget* card) const
{
    if (!card)
        return -1;
    for (int row = 0; row < listWidget->count(); ++row)
        if (listWidget->itemWidget(listWidget->item(row)) == card)
            return row;
    return -1;
}

int SchemeStepWidget::activeSchemeItem() const
{
    for (int row = 0; row < listWidget->count(); ++row)
        if (QWidget* card = listWidget->itemWidget(listWidget->item(row));
            card && card->property("active").toBool())
            return row;
    return -1;
}

// Refuses an index out of range or a row without a card and changes nothing then; otherwise the
// row is also scrolled to the top of the view.
bool SchemeStepWidget::activateSchemeItem(int index)
{
    if (index < 0 || index >= listWidget->count())
        return false;
    QListWidgetItem* item = listWidget->item(index);
    QWidget* card = listWidget->itemWidget(item);
    if (!card)
        return false;
    setActiveSchemeItem(card);
    listWidget->scrollToItem(item, QAbstractItemView::PositionAtTop);
    return true;
}

// Returns null, with the list and the numbering untouched, when the kind has no title prefix, when
// a one-card page already has its card, or when no card can be created. Otherwise the card is the
// new last row and the active one. The project isn't marked as changed here; that is left to the
// caller.
QWidget* SchemeStepWidget::addListItem(const QList<RecommendedToolResult>& recommendations,
                                       ToolRecommendationSession* session, bool warnAtLimit)
{
    const QString prefix = schemeCardTitlePrefix(stepConfig);
    if (prefix.isEmpty())
        return nullptr;
    if (schemePageHoldsOneCard(stepConfig) && listWidget->count() > 0) {
        if (warnAtLimit)
            MyMessageBox::warning(this, tr("error"), tr("At most one toolpath!"), QMessageBox::Ok);
        return nullptr;
    }
    SchemeItemCardBase* card = createSchemeCard(stepConfig, prefix + QString::number(nextNumber),
                                                initialIds, initialCount, facade, this);
    if (!card)
        return nullptr;
    // Read before the new card is in the list, so `last` is the card before it, or null on an
    // empty page or when that card isn't a BasePathItemWgt.
    const QList<QWidget*> before = schemeItems();
    auto* last = before.isEmpty() ? nullptr : qobject_cast<BasePathItemWgt*>(before.last());
    auto takeToolsOfLast = [last](BasePathItemWgt& relief) {
        if (!last)
            return;
        relief.setRecommendedToolList(last->getRecommendedToolList());
        relief.ChangeCurToolList(last->getCurToolList());
    };
    // With a session, failed recommendations are gathered for a joint report; without one each is
    // shown at once.
    const auto policy = session ? ToolRecommendationNotifyPolicy::Deferred
                                : ToolRecommendationNotifyPolicy::Immediate;
    if (auto* relief = qobject_cast<BasePathItemWgt*>(card)) {
        if (stepConfig.pathType == PathType::Relief3D && stepConfig.finishing) {
            // Given recommendations win; without them a finishing card copies the tools of the
            // card before it. The first card of an empty page then has nothing to copy and stays
            // as created.
            if (!recommendations.isEmpty())
                relief->setRecommendedToolList(recommendations);
            else
                takeToolsOfLast(*relief);
            relief->setItemStage(QStringLiteral("finishing"));
        } else {
            relief->setItemStage(QStringLiteral("roughing"));
            relief->generateRecommendedTool(policy, session);
            // The copy comes after the recommendation and replaces its result, so a further
            // contour card starts with the tools of the previous one. A first contour card keeps
            // what was recommended.
            if (stepConfig.pathType == PathType::Contour3D)
                takeToolsOfLast(*relief);
        }
    } else if (auto* pocket = dynamic_cast<Pocket3DSchemeItemWgt*>(card)) {
        pocket->setStage(stepConfig.finishing ? QStringLiteral("finishing")
                                              : QStringLiteral("roughing"));
    }

    // Connected only after the tools are set, so the page doesn't react to signals the card sends
    // during that setup. The delete and height slots find the card through sender(), so they must
    // be connected to the card directly and not through a lambda.
    connect(card, &SchemeItemCardBase::sigDeleteWdg, this, &SchemeStepWidget::sltDeleteListItem);
    connect(card, &SchemeItemCardBase::sigHeightChanged, this,
            &SchemeStepWidget::sltChangeItemHeight);
    connect(card, &SchemeItemCardBase::sigStartChooseObj, this,
            &SchemeStepWidget::sltStartChooseObj);
    // From here on the card's signals are passed straight on as signals of the page, which adds
    // nothing to them.
    connect(card, &SchemeItemCardBase::sigEndChooseObj, this, &SchemeStepWidget::sigEndChooseObj);
    connect(card, &SchemeItemCardBase::sigClearChooseObj, this,
            &SchemeStepWidget::sigClearChooseObj);
    connect(card, &SchemeItemCardBase::sigEnableMenuList, this,
            &SchemeStepWidget::sigEnableMenuList);
    if (auto* contour = qobject_cast<Contour3DSchemeItemWgt*>(card)) {
        connect(contour, &Contour3DSchemeItemWgt::sigGenerateContourForPath, this,
                &SchemeStepWidget::sigGenerateContour);
        connect(contour, &Contour3DSchemeItemWgt::sigClearContourForPath, this,
                &SchemeStepWidget::sigClearContour);
        connect(contour, &Contour3DSchemeItemWgt::sigCloseChooseDlgForPath, this,
                &SchemeStepWidget::sigCloseChooseDlg);
        connect(contour, &Contour3DSchemeItemWgt::sigRequestHideSchemePreviewContours, this,
                &SchemeStepWidget::sigHideSchemePreviewContours);
    } else if (auto* chamfer = qobject_cast<Chamfer3DSchemeItemWgt*>(card)) {
        connect(chamfer, &Chamfer3DSchemeItemWgt::sigGenerateContourForPath, this,
                &SchemeStepWidget::sigGenerateContour);
        connect(chamfer, &Chamfer3DSchemeItemWgt::sigClearContourForPath, this,
                &SchemeStepWidget::sigClearContour);
        connect(chamfer, &Chamfer3DSchemeItemWgt::sigCloseChooseDlgForPath, this,
                &SchemeStepWidget::sigCloseChooseDlg);
    }

    card->setAttribute(Qt::WA_StyledBackground, true);
    if (auto* body = card->findChild<QWidget*>(QStringLiteral("widget")))
        body->setAttribute(Qt::WA_StyledBackground, true);
    // eventFilter recognises a card by this property; without it a press inside the card wouldn't
    // make it active.
    card->setProperty("schemeItem", true);
    card->setProperty("collapsed", false);

    auto* item = new QListWidgetItem;
    if (card->size().isValid())
        item->setSizeHint(card->size());
    item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
    // The item has to be in the list before the widget is set, since the list finds the row
    // through its model.
    listWidget->addItem(item);
    listWidget->setItemWidget(item, card);

    // Runs once the card is complete, because only children that exist now get the filter.
    installActivationFilter(card);
    // Needs the card in its row: setActiveSchemeItem walks the rows and would not reach it
    // earlier.
    setActiveSchemeItem(card);
    ++nextNumber;
    // Deferred to the event loop so that the sizes are measured after the current call has
    // finished building and styling the card.
    QTimer::singleShot(0, this, &SchemeStepWidget::relayoutItems);
    return card;
}

void SchemeStepWidget::relayoutItems()
{
    for (int row = 0; row < listWidget->count(); ++row) {
        QListWidgetItem* item = listWidget->item(row);
        QWidget* card = listWidget->itemWidget(item);
        if (!card)
            continue;
        card->adjustSize();
        const QSize hint = card->sizeHint();
        // An invalid hint is ignored, and an unchanged one isn't written again, which spares the
        // list a needless layout pass.
        if (hint.width() >= 0 && hint.height() >= 0 && hint != item->sizeHint())
            item->setSizeHint(hint);
    }
    listWidget->updateGeometry();
    listWidget->viewport()->update();
    listWidget->update();
    // Brings the newest card into view, as addListItem appends at the end. Each call scrolls down,
    // so calling this for a mere size change would move the user away from the card being edited.
    if (QScrollBar* bar = listWidget->verticalScrollBar(); bar->isVisible())
        bar->setValue(bar->maximum());
}

void SchemeStepWidget::on_btnTxtAddPath_clicked()
{
    // The previews are hidden before the card is attempted, so this happens even when the page
    // refuses another card.
    if (stepConfig.pathType == PathType::Contour3D)
        emit sigHideSchemePreviewContours();
    QWidget* card = addListItem({}, nullptr);
    if (!card)
        return;
    markProjectChanged();
    const SchemeType scheme = stepConfig.schemeType;
    if (scheme != SchemeType::CNC2D && scheme != SchemeType::Laser && scheme != SchemeType::CNC3D)
        return;
    // Shapes the user selected before "Add" on a laser page are the new
    // card's: it starts its choice with them and takes them at once.
    std::vector<std::string> preselected;
    int preselectedCount = 0;
    // Read now and not in the deferred step, so the card gets the selection as it stood at the
    // click.
    if (scheme == SchemeType::Laser)
        preselectedShapes(preselected, preselectedCount);
    // The card is the timer's context object: if it is deleted before the timer fires, the call is
    // dropped and the captured pointer isn't used. The ids are captured by value because the
    // locals are gone by then.
    QTimer::singleShot(0, card, [card, preselected, preselectedCount] {
        auto* button = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
        if (!button)
            return;
        // The list is filled before the choice starts and confirmed right after. With no
        // preselection only startChoose runs, and the user picks the objects.
        if (!preselected.empty())
            button->setChooseObjList(preselected, preselectedCount, false);
        button->startChoose();
        if (!preselected.empty())
            button->on_btnImgOkObj_clicked();
    });
}

// Both outputs are cleared first, so every early return leaves an empty choice.
void SchemeStepWidget::preselectedShapes(std::vector<std::string>& ids, int& count)
{
    ids.clear();
    count = 0;
    if (!facade || !facade->getScene())
        return;
    const std::vector<Mesh*> selected = facade->getSelectedMeshes();
    const bool images = stepConfig.pathType == PathType::LaserImage;
    for (const Mesh* mesh : selected)
        if (mesh && mesh->kind == (images ? MeshType::Image : MeshType::Vector2D))
            ids.push_back(mesh->uuid);
    // Only a selection that is all of the page's kind is taken.
    if (ids.size() != selected.size()) {
        // With three meshes selected and only two of the wanted kind, the sizes 2 and 3 differ and
        // nothing is taken, rather than a part the user didn't intend.
        ids.clear();
        return;
    }
    facade->getMapSelectedMeshes(count);
}

void SchemeStepWidget::takeRow(int row)
{
    QListWidgetItem* item = listWidget->item(row);
    if (!item)
        return;
    // The widget is fetched first, since the item no longer leads to it after removeItemWidget.
    QWidget* card = listWidget->itemWidget(item);
    listWidget->removeItemWidget(item);
    // takeItem gives up the list's ownership of the item, so it has to be deleted here.
    delete listWidget->takeItem(row);
    if (card) {
        // The card may still be delivering the signal that removed it.
        card->disconnect(this);
        // Hidden at once, because the deletion itself waits for the event loop and the card would
        // stay visible until then.
        card->hide();
        card->deleteLater();
    }
}

void SchemeStepWidget::sltDeleteListItem()
{
    auto* sender = qobject_cast<QWidget*>(this->sender());
    if (!sender)
        return;
    // A relief finishing page must keep at least one card, so its last one can't be deleted; other
    // pages may become empty.
    if (stepConfig.schemeType == SchemeType::Relief3D &&
        stepConfig.pathType == PathType::Relief3D && stepConfig.finishing &&
        listWidget->count() == 1) {
        MyMessageBox::warning(this, tr("error"), tr("At least one toolpath is required!"),
                              QMessageBox::Ok);
        return;
    }
    if (MyMessageBox::warning(nullptr, tr("Tip"),
                              tr("This action cannot be undone. Are you sure you want to delete?"),
                              QMessageBox::Ok | QMessageBox::Cancel,
                              QMessageBox::NoButton) != QMessageBox::Ok)
        return;
    // Looked up after the dialog has closed, because the list may have changed while it was open.
    const int row = rowOf(sender);
    if (row >= 0) {
        takeRow(row);
        // The card that moved up into the freed row becomes active, or the new last one. Deleting
        // row 2 of three leaves two cards, and min(2, 1) picks row 1.
        if (listWidget->count() > 0)
            setActiveSchemeItem(
                listWidget->itemWidget(listWidget->item(std::min(row, listWidget->count() - 1))));
    }
    refreshSchemeItemNumbers();
    markProjectChanged();
}

void SchemeStepWidget::refreshSchemeItemNumbers()
{
    for (int row = 0; row < listWidget->count(); ++row) {
        QWidget* card = listWidget->itemWidget(listWidget->item(row));
        auto* header =
            card ? card->findChild<PathControlHeaderWgt*>(QStringLiteral("widget_knifePathContr"))
                 : nullptr;
        if (!header)
            continue;
        const QRegularExpressionMatch match = numberedTitle().match(header->getTitle());
        // A title that isn't in the numbered form is left alone, though its row still counts.
        // After the second of three cards is deleted, "2D Pocket-3" becomes "2D Pocket-2".
        if (!match.hasMatch())
            continue;
        const QString title = match.captured(1) + QString::number(row + 1);
        header->setTitle(title);
        // The title is held by the header and by the BaseItem, which messages read, so both must
        // be changed together.
        if (auto* item = dynamic_cast<BaseItem*>(card))
            item->setItemTitle(title);
    }
    // Continues from the number of rows and not from the highest title, so the next card's number
    // equals its row counted from 1.
    nextNumber = listWidget->count() + 1;
}

// Keeps at most one card active by visiting all rows. Null, or a card not in the list, clears the
// highlight everywhere.
void SchemeStepWidget::setActiveSchemeItem(QWidget* active)
{
    for (int row = 0; row < listWidget->count(); ++row) {
        QWidget* card = listWidget->itemWidget(listWidget->item(row));
        if (!card)
            continue;
        const bool wanted = card == active;
        // Cards already in the wanted state are skipped, since restyling a card goes through all
        // its children.
        if (card->property("active").toBool() == wanted)
            continue;
        card->setProperty("active", wanted);
        refreshSchemeItemStyle(card);
    }
}

void SchemeStepWidget::refreshSchemeItemStyle(QWidget* card)
{
    QList<QWidget*> widgets{card};
    widgets << card->findChildren<QWidget*>();
    // Qt doesn't evaluate property selectors again when a dynamic property changes, so each widget
    // is unpolished and polished. The children are included because a rule may style them by the
    // state of the card around them.
    for (QWidget* widget : widgets) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    card->update();
}

void SchemeStepWidget::installActivationFilter(QWidget* card)
{
    card->installEventFilter(this);
    // A press goes to the child under the cursor and may be consumed there, so filtering the card
    // alone would miss it. Children created later aren't covered until this is called again.
    for (QWidget* child : card->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool SchemeStepWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // Climbs from the pressed widget to the first ancestor marked as a card. The cast below
        // relies on the mark being set only on widgets, as addListItem does.
        for (QObject* at = watched; at; at = at->parent())
            if (at->property("schemeItem").toBool()) {
                setActiveSchemeItem(static_cast<QWidget*>(at));
                break;
            }
    }
    // The press isn't consumed, so the button or field that was hit still gets it.
    return QWidget::eventFilter(watched, event);
}

void SchemeStepWidget::sltChangeItemHeight(QSize size)
{
    auto* sender = qobject_cast<QWidget*>(this->sender());
    const int row = rowOf(sender);
    // Also covers a call without a sender, for which rowOf gives -1.
    if (row < 0)
        return;
    QListWidgetItem* item = listWidget->item(row);
    const QSize hint = item->sizeHint();
    // Only the height is taken over: a hint of 300 by 120 and a reported size of 500 by 200 give
    // 300 by 200. If either value is invalid, the fixed hint is dropped instead.
    if (hint.width() < 0 || size.height() < 0)
        item->setSizeHint(QSize());
    else
        item->setSizeHint(QSize(hint.width(), size.height()));
    listWidget->updateGeometry();
}

void SchemeStepWidget::sltStartChooseObj(std::vector<std::string> ids, QWidget* widget,
                                         int emChooseType)
{
    emit sigStartChooseObj(std::move(ids), widget, emChooseType);
}

// Each card goes through takeRow, so it is disconnected and its deletion deferred, which lets this
// run while a card is still sending a signal. Numbering starts again at 1. With markChanged false,
// as in updateRecommendedTools, the call leaves the project's changed flag alone.
void SchemeStepWidget::clearListWidget(bool markChanged)
{
    while (listWidget->count() > 0)
        takeRow(0);
    listWidget->clear();
    nextNumber = 1;
    if (markChanged)
        markProjectChanged();
}
