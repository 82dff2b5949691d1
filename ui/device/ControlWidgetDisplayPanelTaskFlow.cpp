// The control panel's machining-task flow: the monitor page and the page
// of the table diagram above the job wizard, the wizard's session started
// and left, and its requests turned into the panel's own.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/CNC.h"
#include "ui/device/PanelAssistSwitches.h"
#include "ui/device/PanelValuePopups.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/OperationDetailsDlg.h"
#include "ui/jobsetup/WizardRunConfig.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The wizard's fixed height under the diagram.
constexpr int kTaskManagerHeight = 400;

ProgramExtent wizardProgramExtent()
{
    return {CNC::vars.value("xmin"), CNC::vars.value("ymin"), CNC::vars.value("xmax"),
            CNC::vars.value("ymax")};
}

} // namespace

QStackedWidget* ControlWidgetDisplayPanel::buildMainPages(QLayout* monitor)
{
    m_mainPages = new QStackedWidget(this);
    m_mainPages->setObjectName(QStringLiteral("stackedWidget_main"));

    auto* monitorPage = new QWidget(m_mainPages);
    monitorPage->setObjectName(QStringLiteral("page_monitor"));
    monitor->setContentsMargins(0, 0, 0, 0);
    monitorPage->setLayout(monitor);
    m_mainPages->addWidget(monitorPage);

    auto* diagramPage = new QWidget(m_mainPages);
    diagramPage->setObjectName(QStringLiteral("page_machineDiagram"));
    auto* column = new QVBoxLayout(diagramPage);
    column->setContentsMargins(0, 0, 0, 0);
    auto* painter = new QWidget(diagramPage);
    painter->setObjectName(QStringLiteral("wgtMachinePainter"));
    auto* painterColumn = new QVBoxLayout(painter);
    painterColumn->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(painter);
    header->setObjectName(QStringLiteral("widget_7"));
    auto* headerRow = new QVBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(tr("Machine Diagram"), header);
    caption->setObjectName(QStringLiteral("label_machineDiagram"));
    headerRow->addWidget(caption);
    painterColumn->addWidget(header);
    m_machineDiagram = new MachineDiagramWidget(painter);
    m_machineDiagram->setObjectName(QStringLiteral("widget_machineDiagram"));
    painterColumn->addWidget(m_machineDiagram, 1);
    column->addWidget(painter, 1);

    m_taskManager = new MachiningTaskManager(diagramPage);
    m_taskManager->setObjectName(QStringLiteral("wgtMachineTaskManager"));
    m_taskManager->setFixedHeight(kTaskManagerHeight);
    m_taskManager->setClock(m_clock);
    column->addWidget(m_taskManager);
    m_mainPages->addWidget(diagramPage);
    m_mainPages->setCurrentIndex(0);
    wireTaskManager();
    return m_mainPages;
}

void ControlWidgetDisplayPanel::setClock(std::shared_ptr<MonotonicClock> clock)
{
    m_clock = std::move(clock);
    if (m_taskManager)
        m_taskManager->setClock(m_clock);
    if (m_valuePopups)
        m_valuePopups->setClock(m_clock);
    if (m_assistSwitches)
        m_assistSwitches->setClock(m_clock);
    if (m_operationDetailsDlg)
        m_operationDetailsDlg->setClock(m_clock);
}

void ControlWidgetDisplayPanel::wireTaskManager()
{
    using Wizard = MachiningTaskManager;
    using Panel = ControlWidgetDisplayPanel;
    connect(m_taskManager, &Wizard::sigWorkOriginConfigured, this, &Panel::onSetWorkOrigin);
    connect(m_taskManager, &Wizard::sigScanMarginRequested, this,
            &Panel::__onTaskScanMarginRequested);
    connect(m_taskManager, &Wizard::sigAutoLevelingRunRequested, this,
            &Panel::__onTaskAutoLevelingRunRequested);
    connect(m_taskManager, &Wizard::sigZProbeRunRequested, this,
            &Panel::__onTaskZProbeRunRequested);
    connect(m_taskManager, &Wizard::sigTaskRunRequested, this, &Panel::__onTaskRunRequested);
    connect(m_taskManager, &Wizard::sigTaskCancelled, this, &Panel::__exitMachiningTaskFlow);
    connect(m_taskManager, &Wizard::sigShortcutActionFinished, this,
            &Panel::__onTaskShortcutActionFinished);
    connect(m_taskManager, &Wizard::sigWizardDirectRunAllowed, this,
            &Panel::__onWizardDirectRunAllowed);
    connect(m_taskManager, &Wizard::sig3DProbeRequested, this, &Panel::__onTask3DProbeRequested);
    connect(m_taskManager, &Wizard::sigExecCommand, this, &Panel::sigExecCommand);
    connect(m_taskManager, &Wizard::sigStopProcess, this, &Panel::sigStopProcess);
}

void ControlWidgetDisplayPanel::startWizardSession(bool fourAxis)
{
    if (!m_taskManager)
        return;
    m_taskManager->setMachineDiagram(m_machineDiagram);
    m_taskManager->startTask(fourAxis, m_stockMaterialInfo, hasFile());
    m_taskManager->set3DProbeEnable(fourAxis);
}

void ControlWidgetDisplayPanel::afterJobLoaded()
{
    if (m_inMachiningTaskFlow)
        __exitMachiningTaskFlow();
    if (m_operationDetailsDlg)
        m_operationDetailsDlg->setIs4axis(isFourAxisProgram());
    if (m_machineDiagram) {
        m_machineDiagram->setIs4Axis(isFourAxisProgram());
        m_machineDiagram->refreshFromMachineState();
    }
}

void ControlWidgetDisplayPanel::__exitMachiningTaskFlow()
{
    for (const char* name : {"widget_WorkPointX", "widget_WorkPointY"})
        if (auto* field = findChild<QWidget*>(QLatin1String(name)))
            field->setEnabled(true);
    if (m_taskManager)
        m_taskManager->resetTask();
    m_inMachiningTaskFlow = false;
    m_mainPages->setCurrentIndex(0);
    if (auto* control = findChild<QStackedWidget*>(QStringLiteral("stackedWidget_control")))
        control->setCurrentIndex(0);
    updateUiState();
}

void ControlWidgetDisplayPanel::__onTaskShortcutActionFinished()
{
    __exitMachiningTaskFlow();
}

void ControlWidgetDisplayPanel::__onTaskRunRequested()
{
    emit sigRunConfig(wizardRunConfig(MachiningTaskConfig::instance(), wizardProgramExtent(),
                                      isFourAxisProgram()),
                      true);
}

void ControlWidgetDisplayPanel::__onWizardDirectRunAllowed(bool allowed)
{
    if (!allowed || isFourAxisProgram())
        return;
    if (auto* directRun = findChild<QPushButton*>(QStringLiteral("btnTxt_directRun")))
        directRun->setEnabled(true);
}

void ControlWidgetDisplayPanel::followWorkOriginOnDiagram(const CNCStatus& status)
{
    if (m_machineDiagram && m_diagramOrigin.follows(status.machinePos.x - status.workPos.x,
                                                    status.machinePos.y - status.workPos.y))
        m_machineDiagram->updateWorkOriginFromStatus(status);
}
