/*
 * Keeps the mount controls, the clamping cards, the machine diagram and the preview in step. The
 * form's widgets hold the choice themselves: the jaw radio buttons select standard or reverse, and
 * the inner card's "selected" property tells the two reverse variants apart. User changes arrive
 * in the handlers, which update the widgets first, then the diagram, and finish with
 * preview().apply(). The handlers return early while the wizard state says that the interface is
 * being updated or a work origin applied, so code that changes controls under a guard has to set
 * the dependent widgets itself. setUp() must run before the methods that touch the cards.
 */
#include "ui/jobsetup/StockMountPage.h"

#include "ui/jobsetup/FourAxisClearance.h"
#include "ui/jobsetup/JawDiagramLabel.h"
#include "ui/jobsetup/JobDiagramPreview.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/MountCardSelection.h"
#include "ui/jobsetup/WorkOriginPage.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// One clickable card of the reverse-jaw choice: the jaw picture in a
// frame the style sheet outlines when the card is selected, and a title.
class MountChoiceCard : public QWidget
{
public:
    MountChoiceCard(const char* objectName, const QString& title, const QString& imagePath,
                    QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QString::fromLatin1(objectName));
        // A plain QWidget subclass paints a style sheet background only with this attribute; the
        // frame below needs it for the same reason.
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        frame = new QWidget(this);
        frame->setObjectName(QStringLiteral("jawDiagramFrame"));
        frame->setAttribute(Qt::WA_StyledBackground);
        // Frame, picture and caption let mouse events through, so a press anywhere on the card
        // lands on the card itself and reaches mousePressEvent.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(2, 2, 2, 2);
        frameLayout->setSpacing(0);
        auto* image = new QLabel(frame);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QSize size = configureJawDiagramLabel(image, imagePath);
        frameLayout->addWidget(image);
        // The extra 4 units are the 2-unit layout margin on both sides: a 100 x 80 picture gets a
        // 104 x 84 frame, leaving room for the outline.
        frame->setFixedSize(size + QSize(4, 4));
        auto* caption = new QLabel(title, this);
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(false);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(frame, 0, Qt::AlignHCenter);
        layout->addWidget(caption, 0, Qt::AlignHCenter);
    }

    void setClickCallback(std::function<void()> callback) { onClick = std::move(callback); }
    QWidget* diagramFrame() const { return frame; }

protected:
    // Reacts to the press, not the release, and only to the left button. A card without a callback
    // does nothing of its own.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
        QWidget::mousePressEvent(event);
    }

private:
    QWidget* frame = nullptr;
    std::function<void()> onClick;
};

} // namespace

// Meant to run once per form: a further call would add another row of cards and repoint the form's
// pointers at it. The new widgets belong to their Qt parents, and the form only keeps plain
// pointers to them.
void StockMountPage::setUp()
{
    MachiningTaskManagerForm* ui = &m_nav.form();
    JobWizardState& s = m_nav.state();
    configureJawDiagramLabel(ui->lbl_standardJawDiagram,
                             QStringLiteral(":/images/MachingTask/rotray_standard.png"));
    ui->wgtReverseSetup = new QWidget(ui->wgtChild_4axisSetup);
    ui->wgtReverseSetup->setObjectName(QStringLiteral("wgtReverseSetup"));
    auto* row = new QHBoxLayout(ui->wgtReverseSetup);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* outer = new MountChoiceCard(
        "cardOuterTooth", MachiningTaskManager::tr("Outer-Tooth Clamping"),
        QStringLiteral(":/images/MachingTask/rotray_reverse_outer.png"), ui->wgtReverseSetup);
    auto* inner = new MountChoiceCard(
        "cardInnerTooth", MachiningTaskManager::tr("Inner-Tooth Clamping"),
        QStringLiteral(":/images/MachingTask/rotray_reverse_inner.png"), ui->wgtReverseSetup);
    // The callbacks capture a bare this, so the page has to live as long as the cards can be
    // clicked.
    outer->setClickCallback([this] { selectReverseTooth(true); });
    inner->setClickCallback([this] { selectReverseTooth(false); });
    row->addWidget(outer);
    row->addWidget(inner);
    row->addStretch();
    ui->wgtChild_4axisSetup->layout()->addWidget(ui->wgtReverseSetup);
    ui->cardOuterTooth = outer;
    ui->cardInnerTooth = inner;

    {
        // The guard's scope covers just the radio change. The card marks and the visible panel are
        // then set by hand, since the jaw handler does not act during a guarded update.
        GuardedUiChange guard(s);
        ui->rbJawReverse->setChecked(true);
    }
    setMountCardSelected(outer, true);
    setMountCardSelected(inner, false);
    update4AxisMountUi();
}

// With neither Anchor2 nor Custom checked the answer is 0, so Anchor1 is also the fallback.
// onMountModeChanged() relies on 2 meaning Custom.
int StockMountPage::currentMountMode() const
{
    const MachiningTaskManagerForm& ui = m_nav.form();
    if (ui.rbMountAnchor2->isChecked())
        return 1;
    if (ui.rbMountCustom->isChecked())
        return 2;
    return 0;
}

void StockMountPage::update4AxisMountUi()
{
    MachiningTaskManagerForm& ui = m_nav.form();
    const bool reverse = ui.rbJawReverse->isChecked();
    ui.wgtStandardSetup->setVisible(!reverse);
    ui.wgtReverseSetup->setVisible(reverse);
}

// Puts back reverse jaws with the outer card, and also the standard jaws' depth, although that
// panel is then hidden. Unlike the handlers it does not call preview().apply().
void StockMountPage::reset4AxisMountUiToDefault()
{
    MachiningTaskManagerForm* ui = &m_nav.form();
    JobWizardState& s = m_nav.state();
    {
        // Both control changes share one guard, so neither the jaw handler nor the depth handler
        // acts on a half-reset page.
        GuardedUiChange guard(s);
        ui->rbJawReverse->setChecked(true);
        ui->dStockDepth->setValue(four_axis_clearance::kStandardDepthMax);
    }
    if (ui->cardOuterTooth && ui->cardInnerTooth) {
        setMountCardSelected(ui->cardOuterTooth, true);
        setMountCardSelected(ui->cardInnerTooth, false);
    }
    update4AxisMountUi();
    if (s.diagram)
        s.diagram->set4AxisMount(MachineDiagramRotaryMount::ReverseOuterTooth);
}

void StockMountPage::selectReverseTooth(bool outer)
{
    MachiningTaskManagerForm* ui = &m_nav.form();
    JobWizardState& s = m_nav.state();
    if (s.updatingUi || s.applyingWorkOrigin || !s.is4Axis || !ui->rbJawReverse->isChecked())
        return;
    // The cards are marked before the diagram is told, because current4AxisMount() reads the
    // choice back from the inner card. Swapping the steps would send the previous mount.
    setMountCardSelected(ui->cardOuterTooth, outer);
    setMountCardSelected(ui->cardInnerTooth, !outer);
    if (s.diagram)
        s.diagram->set4AxisMount(current4AxisMount());
    m_nav.preview().apply();
}

// Outer-tooth is the fallback for reverse jaws: a missing inner card, or one whose property was
// never set, reads as not selected.
MachineDiagramRotaryMount StockMountPage::current4AxisMount() const
{
    const MachiningTaskManagerForm& ui = m_nav.form();
    if (!ui.rbJawReverse->isChecked())
        return MachineDiagramRotaryMount::Standard;
    if (ui.cardInnerTooth && ui.cardInnerTooth->property("selected").toBool())
        return MachineDiagramRotaryMount::ReverseInnerTooth;
    return MachineDiagramRotaryMount::ReverseOuterTooth;
}

void StockMountPage::onMountModeChanged(bool checked)
{
    const JobWizardState& s = m_nav.state();
    // Switching between radio buttons toggles two of them; ignoring the one that goes off leaves a
    // single update per switch.
    if (s.updatingUi || s.applyingWorkOrigin || !checked)
        return;
    if (!s.is4Axis) {
        m_nav.origin().updatePageUi();
        // Choosing an anchor reloads the offset from the current work origin. Custom skips this.
        if (currentMountMode() != 2)
            m_nav.origin().syncOffsetFromCurrentWorkOrigin();
    }
    m_nav.preview().apply();
}

void StockMountPage::on4AxisJawSetupChanged(const QRadioButton* radio, bool checked)
{
    MachiningTaskManagerForm* ui = &m_nav.form();
    JobWizardState& s = m_nav.state();
    if (s.updatingUi || s.applyingWorkOrigin)
        return;
    // Guards against a null button and against a toggle that is out of date by the time it is
    // handled.
    if (!checked || !radio || !radio->isChecked())
        return;
    // Switching to reverse always starts at the outer card, whichever card was selected before.
    if (ui->rbJawReverse->isChecked()) {
        setMountCardSelected(ui->cardOuterTooth, true);
        setMountCardSelected(ui->cardInnerTooth, false);
    } else {
        // Standard jaws start from the deepest seat again.
        GuardedUiChange guard(s);
        ui->dStockDepth->setValue(four_axis_clearance::kStandardDepthMax);
    }
    update4AxisMountUi();
    if (s.diagram && s.is4Axis)
        s.diagram->set4AxisMount(current4AxisMount());
    m_nav.preview().apply();
}

// The depth belongs to the standard jaws, so an edit made while reverse jaws are chosen does not
// refresh the preview.
void StockMountPage::onStockDepthEdited()
{
    const JobWizardState& s = m_nav.state();
    if (s.updatingUi || s.applyingWorkOrigin || !s.is4Axis ||
        m_nav.form().rbJawReverse->isChecked())
        return;
    m_nav.preview().apply();
}
