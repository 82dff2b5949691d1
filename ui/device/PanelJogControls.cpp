/*
 * Turns hand motion into signals of the panel. The pad's signals are chained straight to the
 * panel's, while the A and Z jogs read their step box at the moment of the press. A menu choice
 * ends in gotoPosition, which builds one command from the last status and the program's extent and
 * emits it as sigExecCommand. The constructor makes the pad and the menu before anything else can
 * call in, so the later methods use both without a null check.
 */
#include "ui/device/PanelJogControls.h"

#include "machine/control/MachineController.h"
#include "machine/control/MotionController.h"
#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "ui/device/CircularControlWidget.h"
#include "ui/device/ControlPanelForm.h"
#include "ui/device/ControlPanelParts.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "widgets/CusComboBox.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include <limits>

namespace {

double stepOf(const CusComboBox* box)
{
    bool ok = false;
    const double step = box->currentText().toDouble(&ok);
    return ok ? step : 0.0;
}

QString jogText(const char* source)
{
    return ControlWidgetDisplayPanel::tr(source);
}

} // namespace

PanelJogControls::PanelJogControls(ControlWidgetDisplayPanel* panel, const ControlPanelForm& form,
                                   const ControlPanelParts& parts)
    : QObject(panel), m_panel(panel), m_parts(parts), m_form(form)
{
    setUpJogPad();
    buildQuickMoveMenu();
    connect(form.quickMoveButton, &QPushButton::clicked, this, [this] { openQuickMoveMenu(); });
}

void PanelJogControls::setUpJogPad()
{
    // A second call keeps the first pad: Qt does not replace the layout a widget already has, so
    // another pad would never be laid out in the sector.
    if (m_jogPad)
        return;
    m_jogPad = new CircularControlWidget(m_panel);
    auto* layout = new QHBoxLayout(m_form.sector);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_jogPad);
    connect(m_jogPad, &CircularControlWidget::sigSetJog, m_panel,
            &ControlWidgetDisplayPanel::sigSetJog);
    connect(m_jogPad, &CircularControlWidget::sigSetHomeAllAxes, m_panel,
            &ControlWidgetDisplayPanel::sigSetHomeAllAxes);
}

void PanelJogControls::jogA(bool positive)
{
    // The sign travels in the axis name and the step is sent as the box gives it: 5 in the box and
    // a negative press emit ("A-", 5.0, true). The last argument marks the rotary axis.
    emit m_panel->sigSetJog(positive ? "A" : "A-", stepOf(m_form.aStepBox), true);
}

void PanelJogControls::jogZ(bool positive)
{
    emit m_panel->sigSetJog(positive ? "Z" : "Z-", stepOf(m_form.zStepBox), false);
}

void PanelJogControls::setZeroButtonEnabled(bool enabled)
{
    m_jogPad->setZeroBtnEnabled(enabled);
}

void PanelJogControls::buildQuickMoveMenu()
{
    QPushButton* button = m_form.quickMoveButton;
    m_quickMoveMenu = new QMenu(m_panel);
    m_quickMoveMenu->setObjectName(QStringLiteral("menu_QuickMove"));
    // On Windows a translucent background takes effect only on a frameless window, so the two
    // settings belong together.
    m_quickMoveMenu->setWindowFlags(m_quickMoveMenu->windowFlags() | Qt::FramelessWindowHint);
    m_quickMoveMenu->setAttribute(Qt::WA_TranslucentBackground);
    m_quickMoveMenu->setMinimumWidth(button->width());
    const struct
    {
        const char* text;
        QuickMoveType target;
    } entries[] = {{"Clearance", QuickMoveType::Clearance},
                   {"Work Origin", QuickMoveType::WorkOrigin},
                   {"Path Origin", QuickMoveType::PathOrigin},
                   {"Anchor1", QuickMoveType::Anchor1}};
    for (const auto& entry : entries) {
        // Copied because the action fires long after this loop and its local table are gone.
        const QuickMoveType target = entry.target;
        m_quickMoveMenu->addAction(jogText(entry.text), this,
                                   [this, target] { gotoPosition(target); });
    }
    // Kept in a member so that showAnchor2 can hide it. The model is read at the click, not when
    // the menu is built, so the refusal follows the machine connected by then.
    m_anchor2Action = m_quickMoveMenu->addAction(jogText("Anchor2"), this, [this] {
        const int model = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
        if (model == 2 || model == 3) {
            MyMessageBox::warning(m_panel, jogText("Warning"),
                                  jogText("Anchor2 is not available for current machine."),
                                  QMessageBox::Ok, QMessageBox::NoButton);
            return;
        }
        gotoPosition(QuickMoveType::Anchor2);
    });
}

void PanelJogControls::showAnchor2(bool shown)
{
    m_anchor2Action->setVisible(shown);
}

void PanelJogControls::openQuickMoveMenu()
{
    QPushButton* button = m_form.quickMoveButton;
    // The button may have been laid out anew since the menu was built.
    m_quickMoveMenu->setMinimumWidth(button->width());
    ModalSeam::execMenu(*m_quickMoveMenu, button->mapToGlobal(QPoint(0, button->height())));
}

void PanelJogControls::gotoPosition(QuickMoveType target)
{
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    QuickMoveProgramExtent program;
    program.xmin = CNC::vars.value("xmin");
    program.ymin = CNC::vars.value("ymin");
    program.xmax = CNC::vars.value("xmax");
    program.ymax = CNC::vars.value("ymax");
    const QString command = quickMoveCommand(target, status.config, program);
    if (command.isEmpty())
        return;
    // The program's origin is in work coordinates: the machine reaches it
    // at the work offset, where the travel limits hold.
    MachineController* controller = m_parts.controller;
    MotionController* motion = controller ? controller->motionController() : nullptr;
    // Only the path origin is tested here. NaN marks an axis that takes no part: a program
    // starting at X10 Y5 asks about 10, 5, NaN, NaN. An empty answer lets the command go out.
    if (target == QuickMoveType::PathOrigin && motion) {
        const double none = std::numeric_limits<double>::quiet_NaN();
        const std::string refusal =
            motion->travelRefusal("Path origin", program.xmin, program.ymin, none, none);
        if (!refusal.empty()) {
            MyMessageBox::warning(m_panel, jogText("Warning"), QString::fromStdString(refusal),
                                  QMessageBox::Ok, QMessageBox::NoButton);
            return;
        }
    }
    emit m_panel->sigExecCommand(command);
}
