/*
 * Builds the page that sums up a direct run and turns its switches into a run configuration. The
 * page stacks two views, a spare wizard at index 0 and the summary at index 1, while the wizard
 * that really edits the settings is the form's taskManager. Control goes from showForDirectRun()
 * to the summary, from there to a wizard page and back through returnFromWizardPage(), and ends in
 * run() or back(). Texts and ticks are read from the shared MachiningTaskConfig, and run() works
 * on a copy of it.
 */
#include "ui/device/PanelDirectRunSummary.h"

#include "render/gcodepreview/PreviewCnc.h"
#include "ui/device/ControlPanelForm.h"
#include "ui/device/ControlPanelParts.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/PanelGCodeFile.h"
#include "ui/jobsetup/DirectRunSummaryText.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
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

using WizardPage = MachiningTaskManager::TaskPage;
using Source = MachiningTaskManager::PageEntrySource;

// Hands the widget back so that it can be named inside the expression that creates or places it.
// The names matter: row() and other code find widgets by them.
template <class W> W* summaryNamed(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QString summaryText(const char* source)
{
    // Translated in the panel's context, not in one of this class.
    return ControlWidgetDisplayPanel::tr(source);
}

} // namespace

PanelDirectRunSummary::PanelDirectRunSummary(ControlWidgetDisplayPanel* panel,
                                             const ControlPanelForm& form,
                                             const ControlPanelParts& parts,
                                             QStackedWidget* controlPages)
    : QObject(panel), m_panel(panel), m_form(form), m_parts(parts)
{
    auto* page = summaryNamed(new QWidget(controlPages), "page_machineTask");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->addWidget(
        summaryNamed(new QLabel(summaryText("Start Machining Task"), page), "label_machineTask"));
    header->addStretch();
    m_directRun =
        summaryNamed(new QPushButton(summaryText("Run Directly"), page), "btnTxt_directRun");
    m_directRun->setMinimumWidth(100);
    header->addWidget(m_directRun);
    header->addWidget(
        summaryNamed(new QPushButton(summaryText("Cancel"), page), "btnTxt_directCancel"));
    column->addLayout(header);

    m_taskPages = summaryNamed(new QStackedWidget(page), "stackedWidget_machineTask");
    // The order of adding fixes the indexes used throughout this class: the spare wizard becomes 0
    // and the summary 1.
    buildSpareWizardPage();
    m_taskPages->addWidget(buildSummaryPage());
    m_taskPages->setCurrentIndex(1);
    column->addWidget(m_taskPages, 1);
    controlPages->addWidget(page);
}

void PanelDirectRunSummary::buildSpareWizardPage()
{
    auto* page = summaryNamed(new QWidget(m_taskPages), "page");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    // A wizard of its own that the panel neither starts nor listens to; the
    // job wizard is wgtMachineTaskManager on the diagram page.
    auto* spare = new MachiningTaskManager(page);
    spare->setObjectName(QStringLiteral("widget_machineTaskManager"));
    column->addWidget(spare);
    m_taskPages->addWidget(page);
}

QWidget* PanelDirectRunSummary::buildSummaryPage()
{
    m_summary = summaryNamed(new QWidget(m_taskPages), "page_2");
    auto* summaryColumn = new QVBoxLayout(m_summary);
    auto* scroll = summaryNamed(new QScrollArea(m_summary), "scrollArea");
    scroll->setWidgetResizable(true);
    auto* contents = summaryNamed(new QWidget(scroll), "scrollAreaWidgetContents");
    auto* grid = new QGridLayout(contents);
    int row = 0;
    // Puts one line into the grid and moves `row` on; a null `right` leaves the second column
    // empty, as for the info texts.
    auto pair = [&](QWidget* left, QWidget* right) {
        grid->addWidget(left, row, 0);
        if (right)
            grid->addWidget(right, row, 1, Qt::AlignRight);
        ++row;
    };
    m_originInfo =
        summaryNamed(new QLabel(summaryText("()from anchor1"), contents), "lblOriginInfo");
    pair(
        summaryNamed(new QPushButton(summaryText("Work Origin   >"), contents), "btnSetWorkOrigin"),
        m_originInfo);
    m_scanMargin = summaryNamed(new QCheckBox(contents), "chkSwitchScanMargin");
    pair(summaryNamed(new QLabel(summaryText("Scan Margin"), contents), "label_2"), m_scanMargin);
    m_levelingButton = summaryNamed(new QPushButton(summaryText("Auto Leveling   >"), contents),
                                    "btnSetAutoLeveling");
    m_leveling = summaryNamed(new QCheckBox(contents), "chkSwitchLeveling");
    pair(m_levelingButton, m_leveling);
    m_levelingInfo = summaryNamed(
        new QLabel(summaryText("X Points:5  Y Points: 5  Height: 5"), contents), "lblLevelingInfo");
    pair(m_levelingInfo, nullptr);
    m_zProbeButton = summaryNamed(new QPushButton(summaryText("Auto Z Probe   >"), contents),
                                  "btnSetAutoZProbe");
    m_zProbe = summaryNamed(new QCheckBox(contents), "chkSwitchZProbe");
    pair(m_zProbeButton, m_zProbe);
    m_zProbeInfo =
        summaryNamed(new QLabel(summaryText("(0,0) from Path Origin"), contents), "lblZProbeInfo");
    pair(m_zProbeInfo, nullptr);
    auto* line = summaryNamed(new QFrame(contents), "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The six pairs above took rows 0 to 5, so the line lands in row 6 and the switches in 7 to
    // 12.
    grid->addWidget(line, row++, 0, 1, 2);
    // The assist switch rows; which ones show follows the machine's model.
    struct Row
    {
        const char* container;
        const char* label;
        const char* caption;
        const char* box;
    };
    // Each switch sits in a container of its own, so hiding that one widget removes caption and
    // box together. The order here is only the order on screen: panelAssistBoxes() looks up the
    // same box names and does not depend on it.
    const Row rows[] = {
        {"container_vacuum", "label_7", "Auto Vacuum", "chkSwitchAutoVacuum"},
        {"container_extout", "label_12", "Auto ExtOut", "chkSwitchAutoExtOut"},
        {"container_blow", "label_8", "Auto Blow", "chkSwitchAutoBlow"},
        {"container_bedclean", "label_9", "Auto Bed Clean", "chkSwitchAutoBedClean"},
        {"container_staticElecRemoval", "label_10", "Anti-Static", "chkSwitchAutoStatic"},
        {"container_DelayRecord", "label_11", "Auto Time-Lapse", "chkSwitchAutoDelayRecord"},
    };
    for (const Row& r : rows) {
        auto* container = summaryNamed(new QWidget(contents), r.container);
        auto* layout = new QHBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(summaryNamed(new QLabel(summaryText(r.caption), container), r.label));
        layout->addStretch();
        layout->addWidget(summaryNamed(new QCheckBox(container), r.box));
        grid->addWidget(container, row++, 0, 1, 2);
    }
    // `row` is now 13, one past the last switch; this empty row takes the spare height and keeps
    // the others packed at the top.
    grid->setRowStretch(row, 1);
    // Set once the layout is in place, as QScrollArea expects of its widget.
    scroll->setWidget(contents);
    summaryColumn->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        summaryNamed(new QPushButton(summaryText("<   Back"), m_summary), "btnBack"));
    buttons->addWidget(summaryNamed(new QPushButton(summaryText("Run"), m_summary), "btnMainRun"));
    summaryColumn->addLayout(buttons);
    return m_summary;
}

QWidget* PanelDirectRunSummary::row(const QString& name) const
{
    // Both wizards hold rows of the same names: the summary's are looked
    // up on its own page.
    return m_summary->findChild<QWidget*>(name);
}

// Brings texts and ticks in line with the shared configuration. With levelling on and the Z probe
// off in it, the Z probe box still shows ticked and is locked.
void PanelDirectRunSummary::refreshFromConfig()
{
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    const DirectRunSummaryText text = directRunSummaryText(config);
    m_originInfo->setText(text.origin);
    m_levelingInfo->setText(text.leveling);
    m_zProbeInfo->setText(text.zProbe);
    m_leveling->setChecked(config.levelingEnabled);
    m_zProbe->setChecked(config.zProbeEnabled || config.levelingEnabled);
    // Levelling probes the surface itself: the Z probe comes with it.
    m_zProbe->setEnabled(!config.levelingEnabled);
    m_zProbeButton->setEnabled(true);
}

void PanelDirectRunSummary::showLevelingRows(bool shown)
{
    m_levelingButton->setVisible(shown);
    m_leveling->setVisible(shown);
    m_levelingInfo->setVisible(shown);
}

// Levelling is offered without a fourth axis only. With one, its tick is removed, since run()
// reads the box even while it is hidden, and the Z probe is freed from the lock that levelling
// puts on it.
void PanelDirectRunSummary::updateForAxis(bool fourAxis)
{
    showLevelingRows(!fourAxis);
    if (!fourAxis)
        return;
    m_leveling->setChecked(false);
    m_zProbe->setEnabled(true);
    m_zProbeButton->setEnabled(true);
}

void PanelDirectRunSummary::showForDirectRun()
{
    // With a fourth axis nothing changes here, neither the shown view nor the button.
    if (m_panel->has4Axis())
        return;
    showLevelingRows(true);
    refreshFromConfig();
    if (MachiningTaskManager* wizard = m_form.taskManager) {
        wizard->setMachineDiagram(m_form.machineDiagram);
        wizard->applyDirectRunSummaryDiagram(false, m_parts.file->stockMaterialInfo());
    }
    m_taskPages->setCurrentIndex(1);
    // The button stays off while the summary is up; back() turns it on again.
    m_directRun->setEnabled(false);
}

// The configuration is read again because the wizard page may have changed it. The diagram needs
// no new hand-over, as openWizardPage() has already made it.
void PanelDirectRunSummary::returnFromWizardPage()
{
    m_taskPages->setCurrentIndex(1);
    refreshFromConfig();
    if (MachiningTaskManager* wizard = m_form.taskManager)
        wizard->applyDirectRunSummaryDiagram(false, m_parts.file->stockMaterialInfo());
}

// Switching levelling on ticks the Z probe and locks it. Switching it off only unlocks it: the
// tick stays, and the user may then remove it.
void PanelDirectRunSummary::onLevelingSwitched(bool checked)
{
    if (checked)
        m_zProbe->setChecked(true);
    m_zProbe->setEnabled(!checked);
    m_zProbeButton->setEnabled(true);
}

void PanelDirectRunSummary::openWizardPage(int page, bool fourAxis)
{
    MachiningTaskManager* wizard = m_form.taskManager;
    // Checked before the view changes, so without a wizard the summary stays in front.
    if (!wizard)
        return;
    // Takes the summary out of view while the settings are edited in the form's wizard, not in the
    // spare one that this index holds.
    m_taskPages->setCurrentIndex(0);
    wizard->setMachineDiagram(m_form.machineDiagram);
    wizard->openConfigPage(static_cast<WizardPage>(page), Source::DirectRunConfig, fourAxis,
                           m_parts.file->stockMaterialInfo(), m_panel->hasFile());
}

void PanelDirectRunSummary::openWorkOriginPage()
{
    openWizardPage(static_cast<int>(WizardPage::SetOrigin), m_panel->has4Axis());
}

// Levelling and the Z probe share the AutoProbe page. This way in is shut with a fourth axis,
// which is why the flag passed on is a plain false.
void PanelDirectRunSummary::openLevelingPage()
{
    if (!m_panel->has4Axis())
        openWizardPage(static_cast<int>(WizardPage::AutoProbe), false);
}

void PanelDirectRunSummary::openZProbePage()
{
    openWizardPage(static_cast<int>(WizardPage::AutoProbe), m_panel->has4Axis());
}

void PanelDirectRunSummary::back()
{
    m_taskPages->setCurrentIndex(0);
    // With a fourth axis the button stays off, in step with showForDirectRun(), which would do
    // nothing.
    m_directRun->setEnabled(!m_panel->has4Axis());
}

void PanelDirectRunSummary::run()
{
    const bool fourAxis = m_panel->has4Axis();
    MachiningTaskManager* wizard = m_form.taskManager;
    // Asked before anything is gathered: a refusal ends the run with no signal sent. Without a
    // wizard the question is skipped.
    if (wizard && !wizard->confirmToolRackCollisionRisk(m_panel, fourAxis))
        return;
    // The summary's switches decide the preparations; the points and
    // offsets are the wizard's.
    MachiningTaskConfig choices = MachiningTaskConfig::instance();
    // `choices` is a copy, so the switches shape this run only and the shared configuration keeps
    // its values.
    choices.zProbeEnabled = m_zProbe->isChecked();
    choices.levelingEnabled = m_leveling->isChecked();
    choices.scanMarginEnabled = m_scanMargin->isChecked();
    // Read at the moment of the run, so the extent is the one CNC::vars holds now, not the one
    // from when the summary opened.
    const ProgramExtent extent{CNC::vars.value("xmin"), CNC::vars.value("ymin"),
                               CNC::vars.value("xmax"), CNC::vars.value("ymax")};
    // The signal is the panel's own, so listeners connect to the panel and need not know this
    // class.
    emit m_panel->sigRunConfig(wizardRunConfig(choices, extent, fourAxis), true);
}
