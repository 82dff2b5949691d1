/*
 * Gives a test both ends of the panel: reports go in through the fake machine, and results are
 * read from the lines it received and from the calls the recording wizard kept. SetUp connects the
 * page first and then hands the panel the clock and the wizard. The fixture shares both with the
 * panel, so a test can change the wizard's flag or counter in the middle of a task. SetUp also
 * saves the axis limits and sets known ones, and TearDown restores them before the page is taken
 * down.
 */
#pragma once
// The control panel's probing side on a Device page connected to the fake
// machine over loopback TCP: a wizard that records what the panel asks of
// it, the panel on a test clock, and machine reports with positions.

#include "machine/control/SafetyManager.h"
#include "machine/protocol/MachineMetaTypes.h"
#include "tests/base/AppSandbox.h"
#include "tests/support/ManualTimerClock.h"
#include "tests/support/PanelParts.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/ProbeWizardPort.h"

#include <QStackedWidget>

#include <memory>
#include <string>
#include <vector>

namespace panelprobing {

using namespace pageonfake;

// What the panel asks is answered from plain fields a test may set at any time. Offsets, pages and
// move ends are appended in order, so a test can also prove that a call did not come; the probing
// flag keeps just its latest value.
class RecordingProbeWizard : public ProbeWizardPort
{
public:
    bool exists() const override { return alive; }
    bool probing() const override { return flag; }
    void setProbing(bool running) override { flag = running; }
    void recordStartingOffset(bool fourAxis) override { recorded.push_back(fourAxis); }
    void showPage(int page) override { pages.push_back(page); }
    int requestCounter() const override { return counter; }
    void finishRecognitionMove(bool reached) override { moveEnds.push_back(reached); }

    bool alive = true;
    bool flag = false;
    int counter = 7;
    std::vector<bool> recorded;
    std::vector<int> pages;
    std::vector<bool> moveEnds;
};

// A report of the fake: state, machine and work position, tool and model.
inline std::string positionLine(const std::string& word, double mx, double my, double mz, double wx,
                                double wy, double wz, int tool, int model)
{
    // Three decimals and a point whatever the locale: -100 becomes -100.000. The fourth axis is
    // reported as 0.
    auto n = [](double v) { return QString::number(v, 'f', 3).toStdString(); };
    return "<" + word + "|MPos:" + n(mx) + "," + n(my) + "," + n(mz) + ",0|WPos:" + n(wx) + "," +
           n(wy) + "," + n(wz) + ",0|T:" + std::to_string(tool) + ",0|C:" + std::to_string(model) +
           ",0,0,0>";
}

class PanelProbingFixture : public DevicePageOnFake
{
protected:
    void SetUp() override
    {
        // Registered before the page connects, since Qt can queue a std::string argument only when
        // its type is known.
        qRegisterMetaType<std::string>("std::string");
        DevicePageOnFake::SetUp();
        panel = page->controlPanel();
        setPanelClock(*panel, monotonic);
        panelProbing(*panel).setWizard(wizard);
        SafetyManager* safety = page->machineController()->safetyManager();
        // Saved in the order X, Y, Z, which TearDown relies on when it restores the limits by
        // index.
        for (const char* axis : {"X", "Y", "Z"})
            kept.push_back(
                {safety->getAxisMin(QLatin1String(axis)), safety->getAxisMax(QLatin1String(axis))});
        safety->setAxisLimit(QStringLiteral("X"), -400, 0);
        safety->setAxisLimit(QStringLiteral("Y"), -300, 0);
        safety->setAxisLimit(QStringLiteral("Z"), -120, 0);
    }
    void TearDown() override
    {
        // The page may be missing if the base SetUp failed. In that case kept is empty too, and
        // there is nothing to restore.
        if (page && page->machineController()) {
            SafetyManager* safety = page->machineController()->safetyManager();
            const char* axes[] = {"X", "Y", "Z"};
            for (size_t i = 0; i < kept.size(); ++i)
                safety->setAxisLimit(QLatin1String(axes[i]), kept[i].first, kept[i].second);
            safety->clearEmergencyStop();
        }
        DevicePageOnFake::TearDown();
    }
    QString controlPage() const
    {
        auto* control = panel->findChild<QStackedWidget*>(QStringLiteral("stackedWidget_control"));
        return control && control->currentWidget() ? control->currentWidget()->objectName()
                                                   : QString();
    }
    // Looks at the lines received so far and does not wait. A false result may just be too early,
    // so tests wait on it or send a later line first.
    bool sawLineStarting(const std::string& prefix) const
    {
        for (const std::string& line : machine.lines())
            if (line.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    std::vector<std::string> titles() const
    {
        std::vector<std::string> out;
        for (const ModalSeam::BoxRecord& box : asked())
            out.push_back(box.title.toStdString() + ": " + box.text.toStdString());
        return out;
    }

    AppSandbox sandbox;
    std::shared_ptr<ManualTimerClock> monotonic = std::make_shared<ManualTimerClock>();
    std::shared_ptr<RecordingProbeWizard> wizard = std::make_shared<RecordingProbeWizard>();
    ControlWidgetDisplayPanel* panel = nullptr;
    std::vector<std::pair<double, double>> kept;
};

} // namespace panelprobing
