/*
 * Runs the pairing of a wireless probe as a small state machine with a countdown. The start button
 * sends the request, sets the count and starts the timer; each tick lowers the count until it runs
 * out, unless the controller's success signal stops it first. changeState() stores the state and
 * redraws the button and status label, while starting and stopping the timer is left to its
 * callers. Showing the dialog again clears an old result but leaves a running count alone.
 */
#include "ui/device/connection/WirelessPairingDialog.h"

#include "machine/control/HardwareManager.h"
#include "machine/control/MachineController.h"
#include "ui/device/connection/ClockTimer.h"
#include "widgets/UiClock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kPairingStyle = QStringLiteral("color: #3498DB; font-size: 13px;");
const QString kSuccessStyle = QStringLiteral("color: #2ECC71; font-size: 14px; font-weight: bold;");
const QString kTimeoutStyle = QStringLiteral("color: #E74C3C; font-size: 14px; font-weight: bold;");
} // namespace

WirelessPairingDialog::WirelessPairingDialog(MachineController* controller, QWidget* parent)
    : WirelessPairingDialog(controller, nullptr, parent)
{
}

WirelessPairingDialog::WirelessPairingDialog(MachineController* machineController,
                                             std::shared_ptr<UiClock> clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      controller(machineController)
{
    setWindowTitle(tr("Wireless Probe"));
    setObjectName(QStringLiteral("WpPairing"));
    setMinimumWidth(400);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(15);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(new QLabel(tr("Pairing Wireless Probe"), this));
    layout->addSpacing(10);

    auto* startRow = new QHBoxLayout;
    start = new QPushButton(this);
    start->setObjectName(QStringLiteral("btnTxtMain_Start"));
    start->setFixedSize(160, 40);
    startRow->addStretch();
    startRow->addWidget(start);
    startRow->addStretch();
    layout->addLayout(startRow);

    status = new QLabel(this);
    status->setAlignment(Qt::AlignCenter);
    status->setWordWrap(true);
    status->setStyleSheet(kPairingStyle);
    status->hide();
    layout->addWidget(status);
    layout->addSpacing(10);

    auto* closeRow = new QHBoxLayout;
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("btnTxt__Close"));
    close->setMinimumSize(80, 40);
    closeRow->addStretch();
    closeRow->addWidget(close);
    layout->addLayout(closeRow);

    // A null clock, as the shorter constructor passes, is replaced by the system clock here.
    timer = std::make_unique<ClockTimer>(clock ? std::move(clock) : UiClock::system(), false,
                                         [this] { onTimerTick(); });
    connect(start, &QPushButton::clicked, this, &WirelessPairingDialog::onStartClicked);
    // Closing merely hides the dialog: the timer is not stopped, so a count goes on and can still
    // end in success or time-out.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Without a controller the dialog still works, but a count can then end only in a time-out
    // unless onPairingSuccess() is called directly.
    if (controller)
        connect(controller, &MachineController::sigWpPairingSuccess, this,
                &WirelessPairingDialog::onPairingSuccess);
    // Comes last because it writes to the button and label created above.
    changeState(Idle);
}

// Defined here because the header only forward-declares ClockTimer, and unique_ptr needs the
// complete type to delete it.
WirelessPairingDialog::~WirelessPairingDialog() = default;

bool WirelessPairingDialog::isCounting() const
{
    return timer->isActive();
}

void WirelessPairingDialog::changeState(int state)
{
    current = state;
    const QString pressText = tr("Press the Wireless Probe until the green LED blinks quickly.");
    switch (state) {
    case Idle:
        start->setEnabled(true);
        start->setText(tr("Start Pairing"));
        status->setText(pressText);
        status->hide();
        break;
    case Pairing:
        // Disabled for the whole count, so a click cannot send a second request or restart the
        // seconds; the button doubles as the countdown display.
        start->setEnabled(false);
        start->setText(QString::number(secondsLeft));
        status->setText(pressText);
        status->setStyleSheet(kPairingStyle);
        status->show();
        break;
    case Success:
    case Timeout:
        start->setEnabled(true);
        start->setText(tr("Start Pairing"));
        status->setText(state == Success ? tr("Pairing Success!") : tr("Pairing Timeout!"));
        status->setStyleSheet(state == Success ? kSuccessStyle : kTimeoutStyle);
        status->show();
        break;
    default:
        break;
    }
}

void WirelessPairingDialog::onStartClicked()
{
    // With no controller or hardware manager no request goes out, yet the count below still runs.
    if (controller && controller->hardwareManager())
        controller->hardwareManager()->pairWirelessProbe();
    // Must be set before changeState(Pairing), which prints it on the button; otherwise a second
    // attempt would open with the seconds left from the previous one.
    secondsLeft = kPairingSeconds;
    timer->start(1000);
    changeState(Pairing);
}

void WirelessPairingDialog::onTimerTick()
{
    // The test uses the value before the decrement. From 30, the first tick shows 29 and the 29th
    // shows 1; the 30th finds 1, leaves 0 and ends in the time-out, so 0 is never displayed.
    const int before = secondsLeft--;
    if (before < 2) {
        timer->stop();
        changeState(Timeout);
        return;
    }
    start->setText(QString::number(secondsLeft));
}

void WirelessPairingDialog::onPairingSuccess()
{
    // An announcement that arrives before a start, after the time-out or a second time is dropped,
    // so it cannot overwrite the state shown.
    if (current != Pairing)
        return;
    timer->stop();
    changeState(Success);
}

void WirelessPairingDialog::showEvent(QShowEvent* event)
{
    // A finished result from the last showing goes back to Idle; during a count the state must
    // stay, since the timer is still running and success is accepted only in Pairing.
    if (current != Pairing)
        changeState(Idle);
    QDialog::showEvent(event);
}
