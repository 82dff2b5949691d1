// The four-axis mount page: standard jaws with a typed insertion depth, or
// reverse jaws with an outer- or inner-tooth clamping card.

#include "ui/jobsetup/FourAxisClearance.h"
#include "ui/jobsetup/JawDiagramLabel.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/MountCardSelection.h"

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
    // The object name is the hook for style sheet rules on one card. All children hang off the
    // card or its frame, so Qt deletes them with the card.
    MountChoiceCard(const char* objectName, const QString& title, const QString& imagePath,
                    QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QString::fromLatin1(objectName));
        // A plain QWidget subclass does not paint a style sheet background or border by itself;
        // this attribute turns that on. The frame below needs it for the same reason.
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        frame = new QWidget(this);
        frame->setObjectName(QStringLiteral("jawDiagramFrame"));
        frame->setAttribute(Qt::WA_StyledBackground);
        // Frame, picture and caption let mouse events through, so a press anywhere on them lands
        // on the card and reaches its mousePressEvent.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(2, 2, 2, 2);
        frameLayout->setSpacing(0);
        auto* image = new QLabel(frame);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QSize size = configureJawDiagramLabel(image, imagePath);
        frameLayout->addWidget(image);
        // The extra 4 pixels are the layout's 2-pixel margin on both sides: a 100 x 80 picture
        // gets a 104 x 84 frame, which leaves room for the outline without covering the picture.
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
    void mousePressEvent(QMouseEvent* event) override
    {
        // Acts on the press, not the release. The callback is tested first because calling an
        // empty std::function throws.
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
        QWidget::mousePressEvent(event);
    }

private:
    QWidget* frame = nullptr;
    std::function<void()> onClick;
};

} // namespace

// Builds the reverse-jaw row in code and hangs it under the four-axis page. The two cards must
// exist before the closing __update4AxisMountUi, which shows or hides the row they sit in.
void MachiningTaskManager::__init4AxisMountUi()
{
    configureJawDiagramLabel(ui->lbl_standardJawDiagram,
                             QStringLiteral(":/images/MachingTask/rotray_standard.png"));
    ui->wgtReverseSetup = new QWidget(ui->wgtChild_4axisSetup);
    ui->wgtReverseSetup->setObjectName(QStringLiteral("wgtReverseSetup"));
    auto* row = new QHBoxLayout(ui->wgtReverseSetup);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* outer = new MountChoiceCard(
        "cardOuterTooth", tr("Outer-Tooth Clamping"),
        QStringLiteral(":/images/MachingTask/rotray_reverse_outer.png"), ui->wgtReverseSetup);
    auto* inner = new MountChoiceCard(
        "cardInnerTooth", tr("Inner-Tooth Clamping"),
        QStringLiteral(":/images/MachingTask/rotray_reverse_inner.png"), ui->wgtReverseSetup);
    // Both cards share one handler; the flag says which tooth was clicked, true for outer.
    outer->setClickCallback([this] { __selectReverseTooth(true); });
    inner->setClickCallback([this] { __selectReverseTooth(false); });
    row->addWidget(outer);
    row->addWidget(inner);
    row->addStretch();
    ui->wgtChild_4axisSetup->layout()->addWidget(ui->wgtReverseSetup);
    ui->cardOuterTooth = outer;
    ui->cardInnerTooth = inner;

    // on4AxisJawSetupChanged returns early while updatingUi is set, so checking the radio here
    // starts no preview. The old value is put back instead of false, in case a caller already
    // holds the guard.
    const bool was = updatingUi;
    updatingUi = true;
    ui->rbJawReverse->setChecked(true);
    updatingUi = was;
    setMountCardSelected(outer, true);
    setMountCardSelected(inner, false);
    __update4AxisMountUi();
}

// Shows one of the two setups according to the reverse radio. It changes visibility alone, so
// typed depth and card choice survive a switch of view.
void MachiningTaskManager::__update4AxisMountUi()
{
    const bool reverse = ui->rbJawReverse->isChecked();
    ui->wgtStandardSetup->setVisible(!reverse);
    ui->wgtReverseSetup->setVisible(reverse);
}

// Returns to reverse jaws with outer-tooth clamping and the greatest standard depth. The depth is
// reset although its box is hidden in this mode, so no old value waits there.
void MachiningTaskManager::__reset4AxisMountUiToDefault()
{
    {
        const bool was = updatingUi;
        updatingUi = true;
        ui->rbJawReverse->setChecked(true);
        ui->dStockDepth->setValue(four_axis_clearance::kStandardDepthMax);
        updatingUi = was;
    }
    if (ui->cardOuterTooth && ui->cardInnerTooth) {
        setMountCardSelected(ui->cardOuterTooth, true);
        setMountCardSelected(ui->cardInnerTooth, false);
    }
    __update4AxisMountUi();
    // The mount is named outright because the steps above have just set this very state. No
    // preview is applied here; that is left to the caller.
    if (diagram)
        diagram->set4AxisMount(MachineDiagramRotaryMount::ReverseOuterTooth);
}

// Runs on a card click. Besides the usual guards it needs a four-axis job and the reverse radio,
// since the teeth mean nothing for standard jaws.
void MachiningTaskManager::__selectReverseTooth(bool outer)
{
    if (updatingUi || applyingWorkOrigin || !is4Axis || !ui->rbJawReverse->isChecked())
        return;
    // The cards are updated before the diagram because __current4AxisMount reads the choice back
    // from them. Both are set on each click, which keeps exactly one selected.
    setMountCardSelected(ui->cardOuterTooth, outer);
    setMountCardSelected(ui->cardInnerTooth, !outer);
    if (diagram)
        diagram->set4AxisMount(__current4AxisMount());
    __applyDiagramPreview();
}

// Derives the mount from the widgets; no separate member holds it. The radio is asked first, so a
// card left selected has no effect under standard jaws.
MachineDiagramRotaryMount MachiningTaskManager::__current4AxisMount() const
{
    if (!ui->rbJawReverse->isChecked())
        return MachineDiagramRotaryMount::Standard;
    // A missing card or an unset property reads as false, so outer tooth is the fallback for
    // reverse jaws.
    if (ui->cardInnerTooth && ui->cardInnerTooth->property("selected").toBool())
        return MachineDiagramRotaryMount::ReverseInnerTooth;
    return MachineDiagramRotaryMount::ReverseOuterTooth;
}

void MachiningTaskManager::on4AxisJawSetupChanged(bool checked)
{
    if (updatingUi || applyingWorkOrigin)
        return;
    auto* radio = qobject_cast<QRadioButton*>(sender());
    // Switching between two exclusive radios signals twice, once for the one going off and once
    // for the one going on. Letting just the checked sender through makes the work run once per
    // switch.
    if (!checked || !radio || !radio->isChecked())
        return;
    // Switching to reverse jaws starts from the outer tooth again, whichever card was selected
    // earlier.
    if (ui->rbJawReverse->isChecked()) {
        setMountCardSelected(ui->cardOuterTooth, true);
        setMountCardSelected(ui->cardInnerTooth, false);
    } else {
        // Standard jaws start from the deepest seat again.
        const bool was = updatingUi;
        updatingUi = true;
        ui->dStockDepth->setValue(four_axis_clearance::kStandardDepthMax);
        updatingUi = was;
    }
    __update4AxisMountUi();
    // Asked after the cards are set, so the diagram gets the new mount and not the previous one.
    if (diagram && is4Axis)
        diagram->set4AxisMount(__current4AxisMount());
    __applyDiagramPreview();
}

// The typed depth belongs to standard jaws, so an edit is ignored for reverse jaws and for jobs
// without the fourth axis.
void MachiningTaskManager::onStockDepthEdited()
{
    if (updatingUi || applyingWorkOrigin || !is4Axis || ui->rbJawReverse->isChecked())
        return;
    __applyDiagramPreview();
}
