/*
 * Decides whether the probing page can open at once or must wait for a resolution exchange with
 * the machine. For a waiting model, request() shows the notice, wires the exchange and starts it;
 * the single finished handler then closes the notice and either opens the page or shows the error.
 */
#include "ui/device/PanelProbeResolution.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/device/ControlPanelParts.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/MachineVideoResolutionExchange.h"
#include "ui/device/MachineWaitDialog.h"
#include "widgets/MyMessageBox.h"

namespace {

constexpr int kProbeResolutionCode = 15;
const char kProbeResolutionLabel[] = "1600x1200";

bool hasProbeResolution(int modelIndex)
{
    return modelIndex == 5 || modelIndex == 6;
}

} // namespace

PanelProbeResolution::PanelProbeResolution(ControlWidgetDisplayPanel* panel,
                                           const ControlPanelParts& parts,
                                           std::function<void()> openProbePage)
    : QObject(panel), m_panel(panel), m_parts(parts), m_openProbePage(std::move(openProbePage))
{
}

void PanelProbeResolution::request()
{
    // A repeated request during an exchange is dropped; going on would delete the exchange still
    // being waited for.
    if (m_exchange && m_exchange->running())
        return;
    const int model = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
    if (!hasProbeResolution(model)) {
        m_openProbePage();
        return;
    }
    // The last exchange is kept until the next request, which replaces it along with its
    // connection. The first time this deletes null, which does nothing.
    delete m_exchange;
    m_exchange = new MachineVideoResolutionExchange(m_parts.controller, m_clock, this);
    if (!m_dialog)
        m_dialog = new MachineWaitDialog(
            ControlWidgetDisplayPanel::tr("Setting machine video resolution"),
            ControlWidgetDisplayPanel::tr("Changing machine video resolution..."), m_panel);
    // The exchange runs on timers: the notice draws itself meanwhile, and no
    // event comes in before the exchange is wired and started.
    m_dialog->show();
    connect(m_exchange, &MachineVideoResolutionExchange::finished, this,
            [this](bool confirmed, const QString& error) {
                // The notice closes first, so it does not stand over the page or the warning that
                // follows.
                if (m_dialog)
                    m_dialog->done(confirmed ? QDialog::Accepted : QDialog::Rejected);
                if (confirmed) {
                    m_openProbePage();
                    return;
                }
                MyMessageBox::warning(
                    m_panel, ControlWidgetDisplayPanel::tr("Setting machine video resolution"),
                    error);
            });
    m_exchange->start(kProbeResolutionCode, QLatin1String(kProbeResolutionLabel));
}
