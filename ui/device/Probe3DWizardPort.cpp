/*
 * Forwards the probing steps' requests to the wizard, testing first the QPointer that Qt clears
 * when the wizard is destroyed.
 */
#include "ui/device/Probe3DWizardPort.h"

#include "ui/jobsetup/Probe3DTaskManager.h"

Probe3DWizardPort::Probe3DWizardPort(Probe3DTaskManager* wizard) : m_wizard(wizard)
{
}

bool Probe3DWizardPort::exists() const
{
    return !m_wizard.isNull();
}

bool Probe3DWizardPort::probing() const
{
    // A destroyed wizard reads as not probing.
    return m_wizard && m_wizard->get3DProbing();
}

void Probe3DWizardPort::setProbing(bool running)
{
    if (m_wizard)
        m_wizard->set3DProbing(running);
}

void Probe3DWizardPort::recordStartingOffset(bool fourAxis)
{
    if (m_wizard)
        m_wizard->recordStarting3DProbeXY(fourAxis);
}

void Probe3DWizardPort::showPage(int page)
{
    if (m_wizard)
        m_wizard->setCurrentPage(page);
}

int Probe3DWizardPort::requestCounter() const
{
    // Recognition's sessions are not counted while it is off: one session.
    return m_wizard ? 0 : -1;
}

// The end of a recognition move is ignored here, whether or not the point was reached.
void Probe3DWizardPort::finishRecognitionMove(bool)
{
}
