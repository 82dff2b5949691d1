// The control panel's command buttons over the G-code text view and
// console, the collapse button that makes room for the text, and the two
// buttons that open one page of the job wizard on its own.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/jobsetup/MachineDiagramWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The two looks stand for the panel's present state, not for what the next click does: this one
// shows while the button group is visible.
const char kExpandedLook[] =
    "background-color: transparent;image: url(:/images/ControlImage/Control_Expand.svg);";
const char kCollapsedLook[] =
    "background-color: transparent;image: url(:/images/ControlImage/Control_Collapse.svg);";

} // namespace

// Object names given here are relied on elsewhere: closeVideo shows "page_MDI" by name, the
// collapse button finds "widget_btnGroup", and button names select their click slots.
QWidget* ControlWidgetDisplayPanel::buildControlPages()
{
    auto* pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("stackedWidget_control"));
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("page_MDI"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);

    auto* group = new QWidget(page);
    group->setObjectName(QStringLiteral("widget_btnGroup"));
    group->setMaximumHeight(170);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    // The object name decides what a click does: "btnTxt_Unlock" reaches on_btnTxt_Unlock_clicked,
    // which emits sigUnlock. The button is returned for callers that still have to change it.
    auto command = [group, grid](const char* name, const QString& text, int row, int column) {
        auto* button = new QPushButton(text, group);
        button->setObjectName(QLatin1String(name));
        button->setMinimumWidth(120);
        button->setMaximumWidth(195);
        grid->addWidget(button, row, column);
        return button;
    };
    command("btnTxt_QuickMove", tr("QuickMove..."), 0, 0);
    command("btnTxt_Unlock", tr("Unlock"), 0, 1);
    command("btnTxt_SetOrigin", tr("Set Origin"), 1, 0);
    command("btnTxt_Reset", tr("Reset"), 1, 1);
    command("btnTxt_3DProbe", tr("3D Probe"), 2, 0);
    command("btnTxt_AutoProbe", tr("Auto Probe"), 2, 1);
    command("btnTxt_WpPairing", tr("Pairing Wireless Probe"), 3, 0);
    // Starts disabled and hidden, yet keeps its grid cell, so showing it later moves no other
    // button.
    QPushButton* vision = command("btnTxt_VisionCal", tr("Vision Calibration"), 3, 1);
    vision->setEnabled(false);
    vision->hide();
    column->addWidget(group);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("Operation Details"), page));
    // Item 0 is the label just added; anything inserted before it would receive the name instead.
    header->itemAt(0)->widget()->setObjectName(QStringLiteral("label_Operation_Details"));
    header->addStretch();
    m_collapseButton = new QPushButton(page);
    m_collapseButton->setObjectName(QStringLiteral("btnCollapseExpand"));
    m_collapseButton->setFixedSize(20, 20);
    m_collapseButton->setStyleSheet(QLatin1String(kExpandedLook));
    header->addWidget(m_collapseButton);
    column->addLayout(header);

    m_gcodeMdi = new DisplayGCodeMDIWdg(page);
    m_gcodeMdi->setObjectName(QStringLiteral("widget_GcodeMDI"));
    // The stretch of 1 gives the text view the spare height, including what collapsing the buttons
    // frees.
    column->addWidget(m_gcodeMdi, 1);
    pages->addWidget(page);
    buildTaskPage(pages);
    buildProbePage(pages);
    buildVisionCalibrationPage(pages);
    // The console page is chosen explicitly after the other builders have worked on the stack.
    pages->setCurrentWidget(page);
    return pages;
}

void ControlWidgetDisplayPanel::updateStyleSheet(QPushButton* button)
{
    // Qt matches style rules when a widget is polished, so a changed property alone would keep the
    // old look. The button must not be null.
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

void ControlWidgetDisplayPanel::on_btnTxt_Unlock_clicked()
{
    emit sigUnlock();
}

void ControlWidgetDisplayPanel::on_btnTxt_Reset_clicked()
{
    emit sigReset();
}

void ControlWidgetDisplayPanel::on_btnCollapseExpand_clicked()
{
    m_expanded = !m_expanded;
    // Both parts follow the one flag, so they cannot drift apart; a name that is not found is
    // skipped.
    for (const char* name : {"groupBox_control", "widget_btnGroup"})
        if (auto* part = findChild<QWidget*>(QLatin1String(name)))
            part->setVisible(m_expanded);
    m_collapseButton->setStyleSheet(QLatin1String(m_expanded ? kExpandedLook : kCollapsedLook));
}

void ControlWidgetDisplayPanel::on_btnTxt_SetOrigin_clicked()
{
    __enterShortcutConfigPage(MachiningTaskManager::TaskPage::SetOrigin,
                              MachiningTaskManager::PageEntrySource::ShortcutOrigin);
}

void ControlWidgetDisplayPanel::on_btnTxt_AutoProbe_clicked()
{
    __enterShortcutConfigPage(MachiningTaskManager::TaskPage::AutoProbe,
                              MachiningTaskManager::PageEntrySource::ShortcutProbe);
}

void ControlWidgetDisplayPanel::__enterShortcutConfigPage(
    MachiningTaskManager::TaskPage page, MachiningTaskManager::PageEntrySource source)
{
    // Read once, so the refusal below, the direct-run button and the wizard all work from the same
    // answer.
    const bool fourAxis = isFourAxisProgram();
    // Levelling has no page of its own for a four-axis job.
    if (fourAxis && source == MachiningTaskManager::PageEntrySource::ShortcutAutoLevel)
        return;
    // Set only after the levelling refusal, so a refused request leaves the flag and the pages
    // untouched.
    m_inMachiningTaskFlow = true;
    if (auto* main = findChild<QStackedWidget*>(QStringLiteral("stackedWidget_main")))
        main->setCurrentIndex(1);
    if (auto* task = findChild<QStackedWidget*>(QStringLiteral("stackedWidget_machineTask")))
        task->setCurrentIndex(0);
    if (auto* directRun = findChild<QPushButton*>(QStringLiteral("btnTxt_directRun"))) {
        // Set both ways on every entry: a four-axis program disables and hides the button, and the
        // next program without a fourth axis brings it back.
        directRun->setEnabled(!fourAxis);
        directRun->setVisible(!fourAxis);
    }
    if (!m_taskManager)
        return;
    // The diagram is handed over before the page opens, so the wizard already has it when
    // openConfigPage runs.
    m_taskManager->setMachineDiagram(m_machineDiagram);
    m_taskManager->openConfigPage(page, source, fourAxis, m_stockMaterialInfo, hasFile());
    updateUiState();
}
