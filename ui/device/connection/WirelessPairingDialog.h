#pragma once
// Pairs the machine with its wireless touch probe: Start puts the machine
// into pairing mode and counts 30 seconds down while the user presses the
// probe's button; the machine's announcement ends it in success, the end of
// the count in a time-out. The control panel keeps one dialog for its life;
// closing it leaves a running count going. The seconds tick on an
// injectable clock. User-interface thread only.

#include <QDialog>

#include <memory>

class ClockTimer;
class MachineController;
class QLabel;
class QPushButton;
class UiClock;

class WirelessPairingDialog : public QDialog
{
    Q_OBJECT
public:
    enum State { Idle = 0, Pairing = 1, Success = 2, Timeout = 3 };
    static constexpr int kPairingSeconds = 30;

    WirelessPairingDialog(MachineController* controller, QWidget* parent = nullptr);
    // The same on a clock of the caller's (the system clock when null).
    WirelessPairingDialog(MachineController* controller, std::shared_ptr<UiClock> clock,
                          QWidget* parent);
    ~WirelessPairingDialog() override;

    int state() const { return current; }
    int countdown() const { return secondsLeft; }
    bool isCounting() const;
    QPushButton* startButton() const { return start; }
    QLabel* statusLabel() const { return status; }

    void changeState(int state);

public slots:
    void onStartClicked();
    void onTimerTick();
    void onPairingSuccess();

protected:
    void showEvent(QShowEvent* event) override;

private:
    MachineController* controller = nullptr;
    std::unique_ptr<ClockTimer> timer;
    int current = Idle;
    int secondsLeft = kPairingSeconds;
    QPushButton* start = nullptr;
    QLabel* status = nullptr;
};
