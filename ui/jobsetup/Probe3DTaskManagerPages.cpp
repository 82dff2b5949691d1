/*
 * Fills the wizard built by setupUi, moves between its five pages and keeps the images sized to
 * the window. __initUI prepares layouts, cards and buttons; after that setCurrentPage fits the
 * requested page, selects it in the stack and sets up Back and Next. __setGuidance stores the
 * captions and animations that pages 3 and 4 read, so it has to run before those pages are shown
 * for a new choice. Image heights on pages 0 to 3 come from __fitContentToAvailableHeight and the
 * animation size on page 4 from __updatePage4GifSize; both run again on resize and show.
 */
#include "ui/jobsetup/ConfirmWidget.h"
#include "ui/jobsetup/Probe3DTaskManager.h"
#include "ui/jobsetup/Probe3DTaskManagerForm.h"
#include "ui/jobsetup/ProbeGuidance.h"
#include "ui/jobsetup/ProbeSequencePlayer.h"
#include "ui/jobsetup/ProbeWizardFit.h"
#include "widgets/CustomClickedLabels.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A card's image and caption object names on pages 1 and 2: its own name
// without "wgt".
QString probeCardStem(const QWidget* card)
{
    // Drops three characters without checking what they are, so the card must already carry its
    // "wgt" name. Page 0 cards would yield stems such as 0Probe3D, which is why their image and
    // caption names are written out instead.
    return card->objectName().mid(3);
}

// Repaints held off while a page switches and refits, so no half-fitted
// page shows.
class ProbeHeldRepaints
{
public:
    // Remembers the earlier state instead of assuming it was on. A nested hold then restores
    // "off", and only the outermost one turns painting back on.
    explicit ProbeHeldRepaints(QWidget* w) : m_widget(w), m_was(w->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~ProbeHeldRepaints() { m_widget->setUpdatesEnabled(m_was); }
    // A copy would restore the state a second time when it is destroyed, possibly too early.
    ProbeHeldRepaints(const ProbeHeldRepaints&) = delete;
    ProbeHeldRepaints& operator=(const ProbeHeldRepaints&) = delete;

private:
    QWidget* m_widget;
    bool m_was;
};

} // namespace

// Expects setupUi to have run already, since the steps here work on the finished widgets and
// address layout items by index.
void Probe3DTaskManager::__initUI()
{
    setMinimumSize(200, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->stackedWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Item 0 is the page stack, item 1 the button row: all spare height goes to the pages.
    ui->verticalLayout->setStretch(0, 1);
    ui->verticalLayout->setStretch(1, 0);
    __configureAdaptiveLayouts();

    __setupInputs();
    __setupCards();
    connect(ui->btnTxtBack, &QPushButton::clicked, this, &Probe3DTaskManager::sltBtnBack);
    connect(ui->btnMainNext, &QPushButton::clicked, this, &Probe3DTaskManager::sltBtnNext);

    m_toolConfirm = new ConfirmWidget(this, QString());
    ui->wgt3Picture->setDatas(21, m_preparationCaption, QStringLiteral("wgt3FindBossCenter_image"),
                              QStringLiteral("_wg3Find"));

    ProbeHeldRepaints held(this);
    // Fitted once before the page is selected and again after the buttons are hidden, the same
    // pattern as in setCurrentPage.
    __fitContentToAvailableHeight(0);
    ui->stackedWidget->setCurrentIndex(0);
    ui->btnMainNext->hide();
    ui->btnTxtBack->hide();
    __fitContentToAvailableHeight(0);
}

// Gives the cards their ids, captions and click slots. The ids run on across the pages: 0 to 2 on
// page 0, 3 to 6 on page 1, 7 to 20 on page 2, and 21 is used for the preparation card.
void Probe3DTaskManager::__setupCards()
{
    struct Page0Card
    {
        CustomClickedLabels* card;
        int id;
        // QT_TR_NOOP only marks the literal for extraction; the translation happens at run time in
        // tr().
        const char* caption;
        const char* image;
        const char* text;
    };
    for (const Page0Card& c :
         {Page0Card{ui->wgt0Probe3D, 0, QT_TR_NOOP("3D Probe"), "page0_Probe3D_image",
                    "page0_Probe3D_text"},
          Page0Card{ui->wgt0Probe3DRod, 1, QT_TR_NOOP("3D Probe Rod"), "page0_Probe3DRod_image",
                    "page0_Probe3DRod_text"},
          Page0Card{ui->wgt0ManualToolSetting, 2, QT_TR_NOOP("Manual Tool Setting"),
                    "page0_ManualToolSetting", "page0_ManualToolSetting_text"}}) {
        c.card->setDatas(c.id, tr(c.caption), QLatin1String(c.image), QLatin1String(c.text));
        c.card->setImageLabelSize(118, 118);
        c.card->setDescriptionSize(0, 20);
        c.card->setDescriptionAlign(Qt::AlignCenter);
        connect(c.card, &CustomClickedLabels::sigClicked, this,
                &Probe3DTaskManager::sltWgt0Clicked);
    }

    auto named = [this](CustomClickedLabels* card, int id, const char* caption) {
        const QString stem = probeCardStem(card);
        card->setDatas(id, tr(caption), stem + QStringLiteral("_image"),
                       stem + QStringLiteral("_text"));
    };
    const struct
    {
        CustomClickedLabels* card;
        const char* caption;
    } types[] = {{ui->wgtFindBossCorner, QT_TR_NOOP("Find Boss Corner")},
                 {ui->wgtFindPocketCorner, QT_TR_NOOP("Find Pocket Corner")},
                 {ui->wgtFindBossCenter, QT_TR_NOOP("Find Boss Center")},
                 {ui->wgtFindPocketCenter, QT_TR_NOOP("Find Pocket Center")}};
    // The ids follow the order of the table above, so Find Boss Corner is 3 and Find Pocket Center
    // is 6. Moving a row changes its id.
    int id = 3;
    for (const auto& t : types) {
        named(t.card, id++, t.caption);
        connect(t.card, &CustomClickedLabels::sigClicked, this,
                &Probe3DTaskManager::sltWgt1Clicked);
    }

    // Matched by index with positionCards(), so it needs an entry for each card there, in the same
    // order.
    const char* const positions[] = {
        QT_TR_NOOP("Top-Left"),     QT_TR_NOOP("Top-Right"),    QT_TR_NOOP("Bottom-Left"),
        QT_TR_NOOP("Bottom-Right"), QT_TR_NOOP("Top-Left"),     QT_TR_NOOP("Top-Right"),
        QT_TR_NOOP("Bottom-Left"),  QT_TR_NOOP("Bottom-Right"), QT_TR_NOOP("X Axis"),
        QT_TR_NOOP("Y Axis"),       QT_TR_NOOP("X&Y Axis"),     QT_TR_NOOP("X Axis"),
        QT_TR_NOOP("Y Axis"),       QT_TR_NOOP("X&Y Axis")};
    const QList<CustomClickedLabels*> cards = ui->positionCards();
    for (int i = 0; i < cards.size(); ++i) {
        named(cards[i], 7 + i, positions[i]);
        connect(cards[i], &CustomClickedLabels::sigClicked, this,
                &Probe3DTaskManager::sltWgt2Clicked);
    }
}

// Sets stretch and alignment by item index, so it depends on the order in which setupUi filled the
// layouts. The casts to QVBoxLayout hold because probePageFrame and setupUi create exactly that
// type there.
void Probe3DTaskManager::__configureAdaptiveLayouts()
{
    const QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    for (int p = 0; p < 5; ++p) {
        ui->page[p]->layout()->setAlignment(Qt::AlignTop);
        static_cast<QVBoxLayout*>(ui->page[p]->layout())->setStretch(0, 1);
        ui->container[p]->setSizePolicy(expanding);
        auto* layout = static_cast<QVBoxLayout*>(ui->container[p]->layout());
        layout->setAlignment(Qt::AlignTop);
        // The title row keeps its own height; the items after it share the rest, a single body on
        // most pages and the four groups on page 2.
        layout->setStretch(0, 0);
        for (int i = 1; i < layout->count(); ++i)
            layout->setStretch(i, 1);
    }
    for (QWidget* body : {ui->wgt0body, ui->wgt1body, ui->wgt3body, ui->wgt4body})
        body->setSizePolicy(expanding);

    auto* body4 = static_cast<QVBoxLayout*>(ui->wgt4body->layout());
    // Picture and parameter columns take the height they need, and the spacer, item 2, takes what
    // is left.
    body4->setStretch(0, 0);
    body4->setStretch(1, 0);
    body4->setStretch(2, 1);
    ui->wgt4spacer->changeSize(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    body4->setAlignment(ui->lbl4Picture, Qt::AlignTop);
    body4->setAlignment(ui->wgt4Datas, Qt::AlignTop);

    for (QGridLayout* grid : ui->cardGrids) {
        for (int r = 0; r < grid->rowCount(); ++r)
            grid->setRowStretch(r, 0);
        // Equal stretch keeps both columns the same width, whatever the captions in them.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        // Aligned to the top, a card keeps its preferred height instead of filling its cell, so
        // the image cap decides how tall it gets.
        for (int i = 0; i < grid->count(); ++i)
            grid->itemAt(i)->setAlignment(Qt::AlignTop);
    }
    auto* body1 = static_cast<QVBoxLayout*>(ui->wgt1body->layout());
    // Item 2 is the stretch added at the end of the body; it takes the spare height below the
    // cards and the diameter row.
    body1->setStretch(0, 0);
    body1->setStretch(1, 0);
    body1->setStretch(2, 1);
    for (int i = 0; i < ui->wgt0row->count(); ++i) {
        ui->wgt0row->setStretch(i, 1);
        ui->wgt0row->itemAt(i)->setAlignment(Qt::AlignTop);
    }
}

int Probe3DTaskManager::__currentPage() const
{
    return ui->stackedWidget->currentIndex();
}

void Probe3DTaskManager::__showProbeTypePage()
{
    setCurrentPage(1);
}

// Switches to a page from 0 to 4; other numbers are ignored and leave the current page as it is.
// Each case sets the visibility of both buttons, so the result doesn't depend on the page left
// behind.
void Probe3DTaskManager::setCurrentPage(int page)
{
    if (page < 0 || page > 4)
        return;
    {
        ProbeHeldRepaints held(this);
        // The image caps are set before the page comes up, which is why the page number is passed:
        // the stack still reports the old page here.
        __fitContentToAvailableHeight(page);
        switch (page) {
        case 0:
            ui->stackedWidget->setCurrentIndex(0);
            ui->btnMainNext->hide();
            ui->btnTxtBack->hide();
            break;
        case 1:
            ui->stackedWidget->setCurrentIndex(1);
            ui->btnTxtBack->show();
            ui->btnMainNext->hide();
            break;
        case 2: {
            // 2 is the id of the Manual Tool Setting card. The corner images are chosen on each
            // entry to this page, so a changed tool takes effect: TopLeft gives
            // Probe3D_ManualTooSetting_TopLeft.svg for the manual tool and
            // Probe3D_FindBossCornerTopLeft.svg otherwise.
            const bool manual = m_setupTool == 2;
            const struct
            {
                CustomClickedLabels* card;
                const char* corner;
            } corners[] = {{ui->wgtFindBossCornerTopLeft, "TopLeft"},
                           {ui->wgtFindBossCornerTopRight, "TopRight"},
                           {ui->wgtFindBossCornerBottomLeft, "BottomLeft"},
                           {ui->wgtFindBossCornerBottomRight, "BottomRight"}};
            for (const auto& c : corners) {
                const QString image = manual ? QStringLiteral("Probe3D_ManualTooSetting_%1.svg")
                                             : QStringLiteral("Probe3D_FindBossCorner%1.svg");
                c.card->setImageLabel(QStringLiteral("image: url(:/images/ControlImage/%1);")
                                          .arg(image.arg(QLatin1String(c.corner))));
                // The tool setter sits at the lower-left corner only.
                const bool choosable = !manual || c.card == ui->wgtFindBossCornerBottomLeft;
                c.card->setEnableClicked(choosable);
                c.card->setImageDimmed(choosable);
            }
            ui->stackedWidget->setCurrentIndex(2);
            ui->btnTxtBack->show();
            ui->btnMainNext->hide();
            break;
        }
        case 3:
            ui->stackedWidget->setCurrentIndex(3);
            // Coming back from page 4 the button still reads "Run", so text and enabled state are
            // set again.
            ui->btnMainNext->setText(tr("Next   >"));
            ui->btnTxtBack->show();
            ui->btnMainNext->show();
            ui->btnMainNext->setEnabled(true);
            break;
        case 4:
            sltWgt3ToWgt4();
            setApplyEnabled();
            break;
        }
        __fitContentToAvailableHeight(page);
    }
    // The layout of the new page settles in the event loop, so its size is read from there. If the
    // user has moved on by then, the call returns without doing anything.
    if (page == 4)
        QTimer::singleShot(0, this, [this] { __updatePage4GifSize(); });
}

// Copies the guidance into members, without touching a widget. The preparation values are used by
// __showPreparationPage, the sequence values by __setGif when page 4 opens.
void Probe3DTaskManager::__setGuidance(const ProbeGuidance& guidance)
{
    m_preparationCaption = guidance.preparationCaption;
    m_preparationGif = guidance.preparationAnimation;
    m_sequenceGif = guidance.sequenceAnimation;
    m_sequenceCaptions = guidance.sequenceCaptions;
    m_captionWindows = guidance.captionWindows;
}

void Probe3DTaskManager::__fillPreparationCard()
{
    CustomClickedLabels* card = ui->wgt3Picture;
    card->setDatas(21, m_preparationCaption, QStringLiteral("wgt3FindBossCenter_image"),
                   QStringLiteral("_wg3Find"));
    card->setDescriptionSize(0, 50);
    card->setDescriptionAlign(Qt::AlignLeft | Qt::AlignVCenter);
}

// Fills the card, switches to page 3 and sets the animation last, after the page has been fitted.
// The card's updates are turned off on the card itself, because the hold inside setCurrentPage
// ends before setGif; Qt keeps a child that was disabled explicitly disabled when its parent is
// enabled again.
void Probe3DTaskManager::__showPreparationPage()
{
    CustomClickedLabels* card = ui->wgt3Picture;
    const bool updates = card->updatesEnabled();
    card->setUpdatesEnabled(false);
    __fillPreparationCard();
    setCurrentPage(3);
    card->setGif(m_preparationGif, 386, 216);
    card->setUpdatesEnabled(updates);
}

// Brings up page 4 and starts loading its animation. The stack must switch before __setGif, since
// __updatePage4GifSize does nothing while another page is current.
void Probe3DTaskManager::sltWgt3ToWgt4()
{
    const bool manual = m_setupTool == 2;
    // The manual tool uses none of the three offsets, so their columns disappear; any other tool
    // brings them back.
    for (QWidget* column : {ui->wgtSideProbingDepth, ui->wgtXStartOffset, ui->wgtYStartOffset})
        column->setVisible(!manual);
    ui->stackedWidget->setCurrentIndex(4);
    ui->btnMainNext->setText(tr("Run"));
    ui->btnTxtBack->show();
    ui->btnMainNext->show();
    __setGif(m_sequenceGif, 386, 216);
}

// Hands captions and their time windows to the player before loading. If the load fails, nothing
// is resized or started.
void Probe3DTaskManager::__setGif(const QString& path, int width, int height)
{
    m_player->setCaptions(m_sequenceCaptions, m_captionWindows);
    if (!m_player->load(path, width, height))
        return;
    __updatePage4GifSize();
    // Started once the page has its final size, and only if the user is
    // still on it.
    QTimer::singleShot(0, this, [this] {
        if (__currentPage() != 4)
            return;
        __updatePage4GifSize();
        m_player->start();
    });
}

// This and the next two methods only pass the call on; the caption state is kept by the player.
void Probe3DTaskManager::sltGifFrameChanged(int frameNumber)
{
    m_player->onFrameChanged(frameNumber);
}

void Probe3DTaskManager::__updateSequenceCaption(int elapsedMs)
{
    m_player->showCaptionAt(elapsedMs);
}

void Probe3DTaskManager::__stopSequenceCaption()
{
    m_player->stopCaptions();
}

// Caps the card images on pages 0 to 3 so that title and cards fit the height of the stack. A
// negative page means the current one. Nothing happens while the stack has no height or holds no
// current page.
void Probe3DTaskManager::__fitContentToAvailableHeight(int page)
{
    const int stackHeight = ui->stackedWidget->height();
    if (stackHeight <= 0)
        return;
    if (page < 0)
        page = __currentPage();
    if (page < 0 || page > 4)
        return;
    // Lower limits for the title height: with a size hint of 32, page 3 counts 42 and the other
    // pages 32.
    const int least = page == 3 ? 42 : 32;
    const int titleHeight =
        ui->title[page] ? std::max(ui->title[page]->sizeHint().height(), least) : 42;
    int extra = 0;
    if (page == 1) {
        const QLayout* body = ui->wgt1body->layout();
        // Page 1 also loses the diameter row and the gap above it: with a hint of 32 and the
        // body's spacing of 8 that is 40.
        extra = std::max(ui->widget->sizeHint().height(), 32) + (body ? body->spacing() : 8);
    }
    const int available = probeAvailableHeight(stackHeight, titleHeight, extra);
    switch (page) {
    case 0:
        for (CustomClickedLabels* c :
             {ui->wgt0Probe3D, ui->wgt0Probe3DRod, ui->wgt0ManualToolSetting})
            c->setMaxImageHeight(probeSingleRowCap(available, false));
        break;
    case 1:
        for (CustomClickedLabels* c : {ui->wgtFindBossCorner, ui->wgtFindPocketCorner,
                                       ui->wgtFindBossCenter, ui->wgtFindPocketCenter})
            c->setMaxImageHeight(probeTwoRowCap(available));
        break;
    case 2:
        // All 14 cards are capped, whichever group is showing, so changing the group needs no new
        // fit.
        for (CustomClickedLabels* c : ui->positionCards())
            c->setMaxImageHeight(probeTwoRowCap(available));
        break;
    case 3:
        ui->wgt3Picture->setMaxImageHeight(probeSingleRowCap(available, true));
        break;
    default:
        break; // page 4 follows __updatePage4GifSize
    }
}

// Works out the room for the animation on page 4 and passes it to the player. It returns early on
// other pages, so callers can use it without checking the page.
void Probe3DTaskManager::__updatePage4GifSize()
{
    if (!ui->lbl4Picture || __currentPage() != 4)
        return;
    int width = ui->wgt4body ? ui->wgt4body->width() : ui->lbl4Picture->width();
    // A body that has no width yet falls back to the label's width; if that is missing too, the
    // size is left alone until a later call.
    if (width <= 0)
        width = ui->lbl4Picture->width();
    if (width <= 0)
        return;
    int available = 80;
    if (ui->wgt4body) {
        const QLayout* body = ui->wgt4body->layout();
        int chrome = 26;
        if (body) {
            const QMargins m = body->contentsMargins();
            chrome = m.top() + m.bottom() + body->spacing();
        }
        // What remains after the parameter columns, the margins and the spacing. With a body
        // height of 300, columns of 60 and 36 for the rest, the animation gets 204; results below
        // 80 are raised to 80.
        available = ui->wgt4body->height() - ui->wgt4Datas->sizeHint().height() - chrome;
        if (available < 80)
            available = 80;
    }
    m_player->fit(width, available);
}

void Probe3DTaskManager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // -1 selects the current page. Other pages are not refitted here but when setCurrentPage opens
    // them.
    __fitContentToAvailableHeight(-1);
    __updatePage4GifSize();
}

void Probe3DTaskManager::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Deferred to the event loop so the sizes are read after the layouts have been applied, not
    // while the widget is still being shown. With this as context, the call is dropped if the
    // wizard is destroyed first.
    QTimer::singleShot(0, this, [this] {
        __fitContentToAvailableHeight(-1);
        __updatePage4GifSize();
    });
}
