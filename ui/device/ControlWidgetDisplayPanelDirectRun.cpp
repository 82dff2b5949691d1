// The control panel's task page: the direct-run summary of the job's
// choices with its own settings buttons, assist switch rows and Run. No
// operation of the panel makes it the current control page; the job runs
// through the wizard's Run page.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "render/gcodepreview/CNC.h"
#include "ui/jobsetup/DirectRunSummaryText.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/WizardRunConfig.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using Page = MachiningTaskManager::TaskPage;
using Source = MachiningTaskManager::PageEntrySource;

// Returns the same pointer with its own type, so a widget can be created, named and placed in one
// expression. The names are lookup keys: part and summaryPart find widgets by them, and the click
// slots carry them in their own names, so a rename has to cover all of these.
template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Builds the page and adds it to the given stack without making it current. Qt parents own the
// widgets, so nothing here needs deleting.
void ControlWidgetDisplayPanel::buildTaskPage(QStackedWidget* pages)
{
    auto* page = named(new QWidget(pages), "page_machineTask");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->addWidget(named(new QLabel(tr("Start Machining Task"), page), "label_machineTask"));
    header->addStretch();
    auto* directRun = named(new QPushButton(tr("Run Directly"), page), "btnTxt_directRun");
    directRun->setMinimumWidth(100);
    header->addWidget(directRun);
    header->addWidget(named(new QPushButton(tr("Cancel"), page), "btnTxt_directCancel"));
    column->addLayout(header);

    auto* task = named(new QStackedWidget(page), "stackedWidget_machineTask");
    // Has to come before the summary is added: the spare page takes index 0 and the summary index
    // 1, and the slots below switch between the two by these numbers.
    buildSpareWizardPage(task);
    auto* summary = named(new QWidget(task), "page_2");
    auto* summaryColumn = new QVBoxLayout(summary);
    auto* scroll = named(new QScrollArea(summary), "scrollArea");
    scroll->setWidgetResizable(true);
    auto* contents = named(new QWidget(scroll), "scrollAreaWidgetContents");
    auto* grid = new QGridLayout(contents);
    int row = 0;
    // Places one row and moves the counter on. A null right side leaves the second column empty,
    // as for the two info labels. The six calls fill rows 0 to 5, the line takes row 6 and the
    // switch rows 7 to 12.
    auto pair = [&](QWidget* left, QWidget* right) {
        grid->addWidget(left, row, 0);
        if (right)
            grid->addWidget(right, row, 1, Qt::AlignRight);
        ++row;
    };
    pair(named(new QPushButton(tr("Work Origin   >"), contents), "btnSetWorkOrigin"),
         named(new QLabel(tr("()from anchor1"), contents), "lblOriginInfo"));
    pair(named(new QLabel(tr("Scan Margin"), contents), "label_2"),
         named(new QCheckBox(contents), "chkSwitchScanMargin"));
    pair(named(new QPushButton(tr("Auto Leveling   >"), contents), "btnSetAutoLeveling"),
         named(new QCheckBox(contents), "chkSwitchLeveling"));
    pair(named(new QLabel(tr("X Points:5  Y Points: 5  Height: 5"), contents), "lblLevelingInfo"),
         nullptr);
    pair(named(new QPushButton(tr("Auto Z Probe   >"), contents), "btnSetAutoZProbe"),
         named(new QCheckBox(contents), "chkSwitchZProbe"));
    pair(named(new QLabel(tr("(0,0) from Path Origin"), contents), "lblZProbeInfo"), nullptr);
    auto* line = named(new QFrame(contents), "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 2);
    // The assist switch rows; which ones show follows the machine's model.
    struct Row
    {
        const char* container;
        const char* label;
        const char* caption;
        const char* box;
    };
    // The container name is there so that a whole row, label and box together, can be shown or
    // hidden at once.
    const Row rows[] = {
        {"container_vacuum", "label_7", "Auto Vacuum", "chkSwitchAutoVacuum"},
        {"container_extout", "label_12", "Auto ExtOut", "chkSwitchAutoExtOut"},
        {"container_blow", "label_8", "Auto Blow", "chkSwitchAutoBlow"},
        {"container_bedclean", "label_9", "Auto Bed Clean", "chkSwitchAutoBedClean"},
        {"container_staticElecRemoval", "label_10", "Anti-Static", "chkSwitchAutoStatic"},
        {"container_DelayRecord", "label_11", "Auto Time-Lapse", "chkSwitchAutoDelayRecord"},
    };
    for (const Row& r : rows) {
        auto* container = named(new QWidget(contents), r.container);
        auto* layout = new QHBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(named(new QLabel(tr(r.caption), container), r.label));
        layout->addStretch();
        layout->addWidget(named(new QCheckBox(container), r.box));
        grid->addWidget(container, row++, 0, 1, 2);
    }
    // The counter now stands one past the last switch row, at 13. This empty row takes the spare
    // height, which keeps the rows above packed at the top.
    grid->setRowStretch(row, 1);
    scroll->setWidget(contents);
    summaryColumn->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(named(new QPushButton(tr("<   Back"), summary), "btnBack"));
    buttons->addWidget(named(new QPushButton(tr("Run"), summary), "btnMainRun"));
    summaryColumn->addLayout(buttons);
    task->addWidget(summary);
    task->setCurrentIndex(1);
    column->addWidget(task, 1);
    pages->addWidget(page);
    // The connection is made only if the task manager exists by now; nothing here connects one
    // that is set later.
    if (m_taskManager)
        connect(m_taskManager, &MachiningTaskManager::sigConfirmedBackToSummary, this,
                &ControlWidgetDisplayPanel::__onTaskConfirmedBackToSummary);
}

// Fills the labels and switches from the shared config. setChecked does not emit clicked, so
// on_chkSwitchLeveling_clicked does not run here and its coupling of the two switches has to be
// repeated.
void ControlWidgetDisplayPanel::__refreshDirectRunSummaryFromConfig()
{
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    const DirectRunSummaryText text = directRunSummaryText(config);
    summaryPart<QLabel>(QStringLiteral("lblOriginInfo"))->setText(text.origin);
    summaryPart<QLabel>(QStringLiteral("lblLevelingInfo"))->setText(text.leveling);
    summaryPart<QLabel>(QStringLiteral("lblZProbeInfo"))->setText(text.zProbe);
    auto* zProbe = part<QCheckBox>("chkSwitchZProbe");
    part<QCheckBox>("chkSwitchLeveling")->setChecked(config.levelingEnabled);
    // With levelling on and the Z probe off in the config, the Z probe box still shows ticked, and
    // the next step locks it.
    zProbe->setChecked(config.zProbeEnabled || config.levelingEnabled);
    // Levelling probes the surface itself: the Z probe comes with it.
    zProbe->setEnabled(!config.levelingEnabled);
    // Only the switch is locked by levelling; the button stays usable so that the probe settings
    // can still be opened.
    part<QPushButton>("btnSetAutoZProbe")->setEnabled(true);
}

// Hides the levelling row and its info label for a four-axis program and shows them for others.
// Without four axes it stops there and leaves the switches as they are.
void ControlWidgetDisplayPanel::__updateDirectRunPageForAxis(bool fourAxis)
{
    for (const char* name : {"btnSetAutoLeveling", "chkSwitchLeveling", "lblLevelingInfo"})
        summaryPart<QWidget>(QLatin1String(name))->setVisible(!fourAxis);
    if (!fourAxis)
        return;
    // Hiding the box is not enough, because Run reads its tick whether it is visible or not. With
    // levelling off, the lock on the Z probe is lifted as well; its tick stays as it was.
    part<QCheckBox>("chkSwitchLeveling")->setChecked(false);
    part<QCheckBox>("chkSwitchZProbe")->setEnabled(true);
    part<QPushButton>("btnSetAutoZProbe")->setEnabled(true);
}

// Opens the summary, for programs without a fourth axis only. The levelling widgets are shown
// again because an earlier four-axis program may have hidden them.
void ControlWidgetDisplayPanel::on_btnTxt_directRun_clicked()
{
    if (isFourAxisProgram())
        return;
    for (const char* name : {"btnSetAutoLeveling", "chkSwitchLeveling", "lblLevelingInfo"})
        summaryPart<QWidget>(QLatin1String(name))->setVisible(true);
    __refreshDirectRunSummaryFromConfig();
    if (m_taskManager) {
        m_taskManager->setMachineDiagram(m_machineDiagram);
        m_taskManager->applyDirectRunSummaryDiagram(false, m_stockMaterialInfo);
    }
    part<QStackedWidget>("stackedWidget_machineTask")->setCurrentIndex(1);
    // Stays disabled while the summary is open; Back enables it again.
    part<QPushButton>("btnTxt_directRun")->setEnabled(false);
}

void ControlWidgetDisplayPanel::on_btnTxt_directCancel_clicked()
{
    __exitMachiningTaskFlow();
}

// Returns from a settings page opened by one of the summary's buttons. The refresh reads the
// config again, so a levelling or Z probe tick made only on the summary gives way to the stored
// choice.
void ControlWidgetDisplayPanel::__onTaskConfirmedBackToSummary()
{
    part<QStackedWidget>("stackedWidget_machineTask")->setCurrentIndex(1);
    __refreshDirectRunSummaryFromConfig();
    if (m_taskManager)
        m_taskManager->applyDirectRunSummaryDiagram(false, m_stockMaterialInfo);
}

// Runs on the user's clicks only. Ticking levelling ticks and locks the Z probe; unticking it
// unlocks the Z probe but leaves it ticked, for the user to clear.
void ControlWidgetDisplayPanel::on_chkSwitchLeveling_clicked(bool checked)
{
    auto* zProbe = part<QCheckBox>("chkSwitchZProbe");
    if (checked)
        zProbe->setChecked(true);
    zProbe->setEnabled(!checked);
    part<QPushButton>("btnSetAutoZProbe")->setEnabled(true);
}

void ControlWidgetDisplayPanel::on_btnSetWorkOrigin_clicked()
{
    // Tested before the page changes, so that without a manager the summary stays in view. The
    // other two settings slots do the same.
    if (!m_taskManager)
        return;
    part<QStackedWidget>("stackedWidget_machineTask")->setCurrentIndex(0);
    m_taskManager->setMachineDiagram(m_machineDiagram);
    m_taskManager->openConfigPage(Page::SetOrigin, Source::DirectRunConfig, isFourAxisProgram(),
                                  m_stockMaterialInfo, hasFile());
}

void ControlWidgetDisplayPanel::on_btnSetAutoLeveling_clicked()
{
    if (!m_taskManager || isFourAxisProgram())
        return;
    part<QStackedWidget>("stackedWidget_machineTask")->setCurrentIndex(0);
    m_taskManager->setMachineDiagram(m_machineDiagram);
    // Levelling and the Z probe share the AutoProbe page. The axis flag can be a plain false here,
    // since a four-axis program has already returned; the Z probe slot allows one and passes the
    // real answer.
    m_taskManager->openConfigPage(Page::AutoProbe, Source::DirectRunConfig, false,
                                  m_stockMaterialInfo, hasFile());
}

void ControlWidgetDisplayPanel::on_btnSetAutoZProbe_clicked()
{
    if (!m_taskManager)
        return;
    part<QStackedWidget>("stackedWidget_machineTask")->setCurrentIndex(0);
    m_taskManager->setMachineDiagram(m_machineDiagram);
    m_taskManager->openConfigPage(Page::AutoProbe, Source::DirectRunConfig, isFourAxisProgram(),
                                  m_stockMaterialInfo, hasFile());
}

void ControlWidgetDisplayPanel::on_btnBack_clicked()
{
    part<QStackedWidget>("stackedWidget_machineTask")->setCurrentIndex(0);
    // Matches the early return in on_btnTxt_directRun_clicked: the button stays disabled for a
    // program that the slot would refuse.
    part<QPushButton>("btnTxt_directRun")->setEnabled(!isFourAxisProgram());
}

void ControlWidgetDisplayPanel::on_btnMainRun_clicked()
{
    const bool fourAxis = isFourAxisProgram();
    // If the check is not confirmed, the run ends here with nothing emitted.
    if (m_taskManager && !m_taskManager->confirmToolRackCollisionRisk(this, fourAxis))
        return;
    // The summary's switches decide the preparations; the points and
    // offsets are the wizard's.
    MachiningTaskConfig choices = MachiningTaskConfig::instance();
    // The choices are a copy of the shared config, so the switches shape this run without changing
    // what the wizard has stored.
    choices.zProbeEnabled = part<QCheckBox>("chkSwitchZProbe")->isChecked();
    choices.levelingEnabled = part<QCheckBox>("chkSwitchLeveling")->isChecked();
    choices.scanMarginEnabled = part<QCheckBox>("chkSwitchScanMargin")->isChecked();
    // The values go in by position: both minimums first, then both maximums, x before y.
    const ProgramExtent extent{CNC::vars.value("xmin"), CNC::vars.value("ymin"),
                               CNC::vars.value("xmax"), CNC::vars.value("ymax")};
    // The flag is true for this request, while the task flow's scan margin, levelling and Z probe
    // requests send false through the same signal.
    emit sigRunConfig(wizardRunConfig(choices, extent, fourAxis), true);
}
