#pragma once
// The reset that the machine follows through its firmware upgrade, and the
// loop that follows it there. A machine that reports its own upgrade
// status is followed until it reports the end; one that does not is asked
// for its model once a beat (after a wait when it restarts slowly) until it
// answers, for a minute at most. A progress dialog shows the upgrade
// meanwhile. The Device page owns one and lends it its link and clock.

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>

#include <functional>

class MachineController;
struct CNCStatus;
class QWidget;

// What the loop borrows from the page.
struct FirmwareUpgradePage
{
    // The dialogs' parent.
    QWidget* widget = nullptr;
    // The page's controller, or null.
    std::function<MachineController*()> controller;
    // A repeating timer on the page's clock (stopped with the page) and its
    // end.
    std::function<int(int milliseconds, std::function<void()> beat)> startTimer;
    std::function<void(int id)> stopTimer;
    // Runs a step once after a delay, unless the page is gone by then.
    std::function<void(int milliseconds, std::function<void()> step)> later;
    // Whether the machine has answered with its model since the link's
    // start, and a way to forget that answer.
    std::function<bool()> modelInfoReceived;
    std::function<void()> forgetModelInfo;
};

class FirmwareUpgradeWatch
{
    // The page's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(ControlWidget)

public:
    explicit FirmwareUpgradeWatch(FirmwareUpgradePage page);
    FirmwareUpgradeWatch(const FirmwareUpgradeWatch&) = delete;
    FirmwareUpgradeWatch& operator=(const FirmwareUpgradeWatch&) = delete;

    // Resets the machine's firmware and starts following it.
    void start();
    // One beat of the loop.
    void beat();

    bool running() const { return m_timer != 0; }
    QProgressDialog* progressDialog() const { return m_dialog; }
    // The wait before a machine without upgrade status is asked again,
    // and the loop's beat.
    void setTiming(int startDelayMs, int intervalMs);

private:
    void startBeats();
    void end();
    void followModelAnswer(MachineController& controller, const CNCStatus& status);
    // The machine's upgrade status (0 idle, 1 and 2 a board upgrading, 3
    // failed, 4 done) and its progress.
    void followOtaStatus(int ota, int progress);
    void otaIdle();
    void showBoardUpgrade(int ota, int progress);
    void failUpgrade();
    void succeedUpgrade();
    void finishUpgrade();

    FirmwareUpgradePage m_page;
    // The loop's timer on the page's clock, 0 when idle.
    int m_timer = 0;
    QPointer<QProgressDialog> m_dialog;
    bool m_hasOta = false;
    int m_ticks = 0;
    int m_previousOtaStatus = 0;
    int m_startDelayMs = 60000;
    int m_intervalMs = 1000;
};
