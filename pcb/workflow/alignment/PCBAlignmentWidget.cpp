/*
 * Runs one alignment page: fills in its texts, shows and enables its sections, and turns user
 * edits into signals. The constructor builds the controls, gives them their defaults and only then
 * connects them. Setters store a flag or write a control, and two refresh methods derive what is
 * visible and enabled from those flags and the buttons' check states. Setters that write to an
 * editable control block its signals, so pushed state does not return as a user edit. The only
 * project data read directly is the stock size, in setContext.
 */
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"

#include "pcb/model/PCBFaceState.h"
#include "pcb/model/PCBRegistrationPinState.h"
#include "pcb/workflow/PCBMillimeterInput.h"
#include "pcb/workflow/alignment/PCBAlignmentWidgetUi.h"
#include "pcb/workflow/alignment/PCBDescriptionInfoButton.h"
#include "pcb/workflow/alignment/PCBRegistrationPinDiameterSpinBox.h"
#include "project/ProjectManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString pageText(const char* text)
{
    // The context string has to equal the one in the QT_TRANSLATE_NOOP entries below and in the Ui
    // class, or the lookup falls back to the source text.
    return QCoreApplication::translate("PCBAlignmentWidget", text);
}

// QT_TRANSLATE_NOOP only marks the text for extraction. The translation happens when pageText is
// called, so these constants do not freeze the language at start-up.
const char* const kDefaultDescription = QT_TRANSLATE_NOOP(
    "PCBAlignmentWidget", "Place the current PCB objects at the required machining position.");
const char* const kDefaultInstruction = QT_TRANSLATE_NOOP(
    "PCBAlignmentWidget", "Use the Move tool to adjust the current-side objects. "
                          "Registration-pin offsets remain relative to the stock.");
const char* const kFinishHint =
    QT_TRANSLATE_NOOP("PCBAlignmentWidget", "Click elsewhere to finish. Press Esc to cancel.");

} // namespace

PCBAlignmentWidget::PCBAlignmentWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<PCBAlignmentWidgetUi>())
{
    ui->setupUi(this);
    QMetaObject::connectSlotsByName(this);

    // Decimals and range are set before the value, so the value is handled under its final limits.
    // All these writes happen before __connectControls, so the page does not report the defaults
    // as changes.
    ui->doubleSpinBoxDiameter->setDecimals(3);
    ui->doubleSpinBoxDiameter->setRange(0.1, 100000.0);
    ui->doubleSpinBoxDiameter->setSingleStep(0.1);
    ui->doubleSpinBoxDiameter->setValue(2.0);
    ui->doubleSpinBoxDiameter->refreshDisplay();
    for (PCBMillimeterInput* inset : {ui->doubleSpinBoxOffsetX, ui->doubleSpinBoxOffsetY}) {
        inset->setDecimals(2);
        inset->setRange(0.0, 100000.0);
        inset->setSingleStep(0.5);
        inset->setValue(5.0);
    }

    moveDescriptionToInfoButton(ui->verticalLayoutTopObjectMove, ui->labelTopObjectMoveTitle,
                                ui->labelTopObjectMoveDescription);
    moveDescriptionToInfoButton(ui->verticalLayoutBottomCenterAlignment,
                                ui->labelBottomCenterAlignmentTitle,
                                ui->labelBottomCenterAlignmentDescription);
    moveDescriptionToInfoButton(ui->verticalLayoutTopReferenceDisplay,
                                ui->labelTopReferenceDisplayTitle,
                                ui->labelTopReferenceDisplayDescription);
    moveDescriptionToInfoButton(ui->verticalLayoutRegistrationPins, ui->labelRegistrationPinsTitle,
                                ui->labelPinDescription);

    // The object name changes here from the one setupUi gave, while the member keeps its name.
    // Style rules and findChild must use the new one.
    ui->chkShowTopReference->setObjectName(QStringLiteral("chkSwitchTopReference"));
    // Parented to the pin controls, so Qt deletes it with them and it disappears whenever they are
    // hidden. It is added last and therefore sits below the pick button.
    pinWarning = new QLabel(ui->widgetRegistrationPinControls);
    pinWarning->setObjectName(QStringLiteral("labelRegistrationPinWarning"));
    pinWarning->setWordWrap(true);
    pinWarning->setProperty("state", QStringLiteral("warning"));
    pinWarning->hide();
    ui->verticalLayoutRegistrationPinControls->addWidget(pinWarning);
    __connectControls();
    __refreshAutoAlignmentControls();
    __refreshRegistrationPinControls();
}

// Defined here because the header only forward-declares PCBAlignmentWidgetUi, and unique_ptr needs
// the complete type to delete it.
PCBAlignmentWidget::~PCBAlignmentWidget() = default;

void PCBAlignmentWidget::__connectControls()
{
    // The signal carries no value; a receiver asks isTopReferenceVisible, as the controller's
    // applyVisibility does.
    connect(ui->chkShowTopReference, &QCheckBox::toggled, this,
            [this] { emit sigTopReferenceVisibilityChanged(); });
    // toggled also fires when code calls setChecked, unlike clicked. This is why the setters for
    // the checkable buttons block signals first.
    connect(ui->btnCenterAlignBottom, &QPushButton::toggled, this,
            &PCBAlignmentWidget::sigCenterAlignmentRequested);
    // The fields are shown and enabled before the signals go out, so a listener finds the page
    // already consistent with the new switch state.
    connect(ui->chkSwitchRegistrationPins, &QCheckBox::toggled, this, [this](bool checked) {
        __refreshRegistrationPinControls();
        emit sigRegistrationPinsEnabledChanged(checked);
        emit sigValidityMayHaveChanged();
    });
    // Both fields share this handler because the signal carries the pair. Changing X from 5 to 7
    // while Y is 5 sends (7, 5).
    auto insetChanged = [this] {
        emit sigRegistrationPinOffsetChanged(ui->doubleSpinBoxOffsetX->getValue(),
                                             ui->doubleSpinBoxOffsetY->getValue());
        emit sigValidityMayHaveChanged();
    };
    for (PCBMillimeterInput* inset : {ui->doubleSpinBoxOffsetX, ui->doubleSpinBoxOffsetY})
        connect(inset, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this, insetChanged);
    connect(ui->doubleSpinBoxDiameter, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged),
            this, [this](double diameter) {
                emit sigRegistrationPinDiameterChanged(diameter);
                emit sigValidityMayHaveChanged();
            });
    connect(ui->btnPickRegistrationPinPosition, &QPushButton::toggled, this,
            &PCBAlignmentWidget::sigRegistrationPinPlacementRequested);
    // The page first updates its own caption and tooltip. That setter blocks the button's signals,
    // so it cannot re-enter this handler.
    connect(ui->btnMoveTopObjects, &QPushButton::toggled, this, [this](bool checked) {
        setTopObjectsMoveActive(checked);
        emit sigTopObjectsMoveRequested(checked);
    });
    connect(ui->btnAutoAlign, &QPushButton::clicked, this,
            [this] { emit sigAutoAlignmentRequested(); });
}

void PCBAlignmentWidget::setContext(PCBBoardMode boardMode, PCBExecutionSide side,
                                    bool pinSectionShown)
{
    // Stored first, because both refresh calls below read these members instead of the arguments.
    mode = boardMode;
    pageSide = side;
    bRegistrationPinsShown = pinSectionShown;

    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    // Read at the time of the call, with two decimals: 100 by 80.5 shows as 100.00 × 80.50. A
    // later change of the stock shows up only after another call.
    ui->labelStockSize->setText(pageText("Stock: %1 \u00d7 %2 mm.")
                                    .arg(project.stStockInfo.length, 0, 'f', 2)
                                    .arg(project.stStockInfo.width, 0, 'f', 2));

    // The defaults serve every case except the Bottom page of a double-sided board, which replaces
    // all three texts. The other cases change the title only, and a side that is not Bottom falls
    // into the Top wording.
    QString title;
    QString description = pageText(kDefaultDescription);
    QString instruction = pageText(kDefaultInstruction);
    if (mode == PCBBoardMode::DoubleSided && side == PCBExecutionSide::Bottom) {
        title = pageText("Adjust Bottom Objects");
        description = pageText("Place the bottom PCB objects at the required machining position.");
        instruction = pageText(
            "1. Bottom layers are placed on the Bottom machining coordinate and shown from the "
            "machining side.\n"
            "2. Gray Top layers are shown as a fixed alignment reference.\n"
            "3. Use Automatic Alignment or the Move tool to align the bottom objects to the PCB "
            "datum.\n"
            "4. Use Center to center alignment to align all Bottom objects by selecting a Bottom "
            "reference, then a Top reference.\n"
            "5. Use Mirror only when an additional manual orientation correction is required.");
    } else if (mode == PCBBoardMode::DoubleSided) {
        title = pageText("Adjust Top Objects");
    } else if (side == PCBExecutionSide::Bottom) {
        title = pageText("Adjust Current Side (Bottom)");
    } else {
        title = pageText("Adjust Current Side (Top)");
    }
    ui->labelTitle->setText(title);
    ui->labelDescription->setText(description);
    ui->labelInstruction->setText(instruction);

    // The two tests are exact opposites, so an Unassigned side gets the instructions and no move
    // section.
    ui->frameInstruction->setVisible(side != PCBExecutionSide::Top);
    ui->frameTopObjectMove->setVisible(side == PCBExecutionSide::Top);

    __refreshAutoAlignmentControls();
    ui->frameRegistrationPins->setVisible(pinSectionShown);
    __refreshRegistrationPinControls();
}

void PCBAlignmentWidget::setReadOnly(bool readOnly)
{
    bReadOnly = readOnly;
    __refreshAutoAlignmentControls();
    __refreshRegistrationPinControls();
}

void PCBAlignmentWidget::setRegistrationPinStockState(bool stockValid)
{
    bStockValid = stockValid;
    __refreshRegistrationPinControls();
}

void PCBAlignmentWidget::__refreshAutoAlignmentControls()
{
    const bool shown = mode == PCBBoardMode::DoubleSided && pageSide == PCBExecutionSide::Bottom;
    ui->frameAutoAlignment->setVisible(shown);
    ui->frameTopReferenceDisplay->setVisible(shown);
    ui->frameBottomCenterAlignment->setVisible(shown);
    // Automatic alignment is locked while center alignment is on. The center button itself stays
    // enabled, since it is also the way out of that mode.
    ui->btnAutoAlign->setEnabled(shown && !bReadOnly && !ui->btnCenterAlignBottom->isChecked());
    ui->btnCenterAlignBottom->setEnabled(shown && !bReadOnly);
}

void PCBAlignmentWidget::__refreshRegistrationPinControls()
{
    // Permission is built in steps: the switch needs the section shown, a valid stock and a
    // writable page; editing also needs the switch on.
    bool editable = false;
    if (bRegistrationPinsShown && bStockValid) {
        ui->chkSwitchRegistrationPins->setEnabled(!bReadOnly);
        editable = !bReadOnly && ui->chkSwitchRegistrationPins->isChecked();
    } else {
        ui->chkSwitchRegistrationPins->setEnabled(false);
    }
    // Visibility follows the switch alone, not the right to edit. A read-only page with pins
    // enabled still shows their values, grayed.
    ui->widgetRegistrationPinControls->setVisible(ui->chkSwitchRegistrationPins->isChecked());
    // While pins are being placed the number fields are locked, but the pick button stays enabled
    // because pressing it again ends the placement.
    const bool fieldsEnabled = editable && !bPlacementActive;
    ui->doubleSpinBoxDiameter->setEnabled(fieldsEnabled);
    ui->doubleSpinBoxOffsetX->setEnabled(fieldsEnabled);
    ui->doubleSpinBoxOffsetY->setEnabled(fieldsEnabled);
    ui->btnPickRegistrationPinPosition->setEnabled(editable);
    ui->btnMoveTopObjects->setEnabled(pageSide == PCBExecutionSide::Top && !bReadOnly);
}

void PCBAlignmentWidget::setAlignmentState(const PCBFaceState& face)
{
    // States without a case of their own keep "pending".
    const char* state = "pending";
    switch (face.alignmentState) {
    case PCBAlignmentState::Aligned:
    case PCBAlignmentState::Confirmed:
        state = "success";
        break;
    case PCBAlignmentState::NeedsManualCorrection:
        state = "warning";
        break;
    case PCBAlignmentState::Failed:
        state = "error";
        break;
    default:
        break;
    }
    QLabel* status = ui->labelAutoAlignmentStatus;
    status->setProperty("state", QString::fromLatin1(state));
    // Only the two states that call for user action make the line visible. In the others the text
    // and property are still updated, but out of sight.
    status->setVisible(face.alignmentState == PCBAlignmentState::NeedsManualCorrection ||
                       face.alignmentState == PCBAlignmentState::Failed);
    status->setText(face.alignmentMessage.isEmpty()
                        ? pageText("Automatic alignment has not been run.")
                        : face.alignmentMessage);
    // Qt does not re-evaluate style sheet rules when a dynamic property changes, so the label is
    // unpolished and polished again to pick up the new state.
    status->style()->unpolish(status);
    status->style()->polish(status);
    status->update();
}

void PCBAlignmentWidget::setRegistrationPinState(const PCBRegistrationPinState& pins)
{
    const QSignalBlocker quietSwitch(ui->chkSwitchRegistrationPins);
    const QSignalBlocker quietDiameter(ui->doubleSpinBoxDiameter);
    const QSignalBlocker quietX(ui->doubleSpinBoxOffsetX);
    const QSignalBlocker quietY(ui->doubleSpinBoxOffsetY);
    ui->chkSwitchRegistrationPins->setChecked(pins.enabled);
    const double shown = ui->doubleSpinBoxDiameter->getValue();
    // An equal diameter is not written again, which spares the field a needless refresh. NaN on
    // either side counts as different.
    if (shown != pins.diameterMm || std::isnan(shown) || std::isnan(pins.diameterMm)) {
        ui->doubleSpinBoxDiameter->setValue(pins.diameterMm);
        ui->doubleSpinBoxDiameter->refreshDisplay();
    }
    ui->doubleSpinBoxOffsetX->setValue(pins.datumX);
    ui->doubleSpinBoxOffsetY->setValue(pins.datumY);
    // The blocked switch did not run its toggled handler, so the dependent controls have to be
    // refreshed explicitly.
    __refreshRegistrationPinControls();
}

void PCBAlignmentWidget::setRegistrationPinWarning(const QString& text)
{
    pinWarning->setText(text);
    pinWarning->setVisible(!text.isEmpty());
}

void PCBAlignmentWidget::setRegistrationPinPlacementActive(bool active)
{
    const QSignalBlocker quiet(ui->btnPickRegistrationPinPosition);
    bPlacementActive = active;
    ui->btnPickRegistrationPinPosition->setChecked(active);
    ui->btnPickRegistrationPinPosition->setText(active ? pageText("Finish moving Dowel Pins")
                                                       : pageText("Move Dowel Pins"));
    ui->btnPickRegistrationPinPosition->setToolTip(active ? pageText(kFinishHint) : QString());
    __refreshRegistrationPinControls();
}

void PCBAlignmentWidget::setRegistrationPinOffsetPreview(double x, double y)
{
    // Only the displayed numbers change. With the signals blocked, a running drag is not reported
    // back as an edit of the insets.
    const QSignalBlocker quietX(ui->doubleSpinBoxOffsetX);
    const QSignalBlocker quietY(ui->doubleSpinBoxOffsetY);
    ui->doubleSpinBoxOffsetX->setValue(x);
    ui->doubleSpinBoxOffsetY->setValue(y);
}

void PCBAlignmentWidget::setTopObjectsMoveActive(bool active)
{
    const QSignalBlocker quiet(ui->btnMoveTopObjects);
    ui->btnMoveTopObjects->setChecked(active);
    ui->btnMoveTopObjects->setText(active ? pageText("Finish moving top objects")
                                          : pageText("Move top objects"));
    ui->btnMoveTopObjects->setToolTip(active ? pageText(kFinishHint) : QString());
}

bool PCBAlignmentWidget::isTopObjectsMoveActive() const
{
    return ui->btnMoveTopObjects->isChecked();
}

bool PCBAlignmentWidget::isTopReferenceVisible() const
{
    return ui->chkShowTopReference->isChecked();
}

void PCBAlignmentWidget::setCenterAlignmentActive(bool active)
{
    {
        const QSignalBlocker quiet(ui->btnCenterAlignBottom);
        ui->btnCenterAlignBottom->setChecked(active);
    }
    ui->btnCenterAlignBottom->setText(active ? pageText("Exit center alignment")
                                             : pageText("Center to center alignment"));
    ui->labelBottomCenterAlignmentPrompt->setVisible(active);
    if (active) {
        // Picking a Top object needs the Top layers in view, so the switch is forced on. It is
        // blocked, so no visibility signal goes out and the caller has to reapply visibility
        // itself. Leaving the mode does not switch it back.
        const QSignalBlocker quiet(ui->chkShowTopReference);
        ui->chkShowTopReference->setChecked(true);
        ui->labelBottomCenterAlignmentPrompt->setText(
            pageText("Select a Bottom reference object."));
    }
    // Needed because the automatic button depends on the check state just written.
    __refreshAutoAlignmentControls();
}

void PCBAlignmentWidget::setCenterAlignmentPickSide(PCBExecutionSide side)
{
    ui->labelBottomCenterAlignmentPrompt->setText(
        side == PCBExecutionSide::Top ? pageText("Select a Top reference object.")
                                      : pageText("Select a Bottom reference object."));
}

QString PCBAlignmentWidget::pageId() const
{
    // Any side other than Bottom, Unassigned included, reports the Top id.
    return pageSide == PCBExecutionSide::Bottom ? QStringLiteral("alignment_bottom")
                                                : QStringLiteral("alignment_top");
}
