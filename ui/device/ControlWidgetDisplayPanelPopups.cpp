// The control panel's value fields with their drawer popups, the
// "QuickMove..." menu, and the forwarding of the popups' requests. The
// panel sends nothing itself: every request leaves through a signal.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "machine/control/MachineController.h"
#include "machine/control/MotionController.h"
#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/CNC.h"
#include "ui/device/PanelAssistSwitches.h"
#include "ui/device/PanelValuePopups.h"
#include "ui/device/popups/SetControlPatametWdg.h"
#include "ui/device/popups/SetControlPatemetLaserWdg.h"
#include "ui/device/popups/SetControlPatemetPrincipalAxisTLOWdg.h"
#include "ui/device/popups/SetControlPatemetPrincipalAxisWdg.h"
#include "ui/device/popups/SetPointWdg.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <limits>

// Builds the popups behind the value fields and the quick-move menu, and turns what they ask for
// into the panel's signals. A press on a field arrives in eventFilter, which passes it to
// m_valuePopups; the values entered come back through the sltGetControl slots and leave as sigSet
// signals. Menu entries end in gotoPosition, which builds a command and emits sigExecCommand. This
// set-up has to run before the methods that use m_valuePopups, m_assistSwitches or
// m_quickMoveMenu, since apart from eventFilter they use these pointers unchecked.
void ControlWidgetDisplayPanel::__setupValuePopups()
{
    m_valuePopups = new PanelValuePopups(this);
    m_valuePopups->setFields(m_statusReadOuts.tiles());
    m_valuePopups->setClock(m_clock);
    m_assistSwitches = new PanelAssistSwitches(this);
    m_assistSwitches->setClock(m_clock);
    connect(m_assistSwitches, &PanelAssistSwitches::sigExecCommand, this,
            &ControlWidgetDisplayPanel::sigExecCommand);

    // The button may be missing, in which case the menu is still built but keeps its natural
    // width.
    auto* button = findChild<QPushButton*>(QStringLiteral("btnTxt_QuickMove"));
    m_quickMoveMenu = new QMenu(this);
    m_quickMoveMenu->setObjectName(QStringLiteral("menu_QuickMove"));
    m_quickMoveMenu->setWindowFlags(m_quickMoveMenu->windowFlags() | Qt::FramelessWindowHint);
    // With the frameless flag above, this lets a style sheet draw the menu's outline, such as
    // rounded corners, without an opaque rectangle behind it.
    m_quickMoveMenu->setAttribute(Qt::WA_TranslucentBackground);
    if (button)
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
        // Copied out of the loop variable so that each action's lambda holds its own target after
        // entries has gone out of scope.
        const QuickMoveType target = entry.target;
        m_quickMoveMenu->addAction(tr(entry.text), this, [this, target] { gotoPosition(target); });
    }
    m_anchor2Action = m_quickMoveMenu->addAction(tr("Anchor2"), this, [this] {
        // The model is read at the click, not when the menu is built, because the menu is built
        // once and another machine may be connected later.
        const int model = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
        if (model == 2 || model == 3) {
            MyMessageBox::warning(this, tr("Warning"),
                                  tr("Anchor2 is not available for current machine."),
                                  QMessageBox::Ok, QMessageBox::NoButton);
            return;
        }
        gotoPosition(QuickMoveType::Anchor2);
    });
}

void ControlWidgetDisplayPanel::on_btnTxt_QuickMove_clicked()
{
    auto* button = findChild<QPushButton*>(QStringLiteral("btnTxt_QuickMove"));
    if (!button)
        return;
    // Set again at each opening, because the layout may have resized the button since the menu was
    // built.
    m_quickMoveMenu->setMinimumWidth(button->width());
    // The menu opens with its top left corner at the button's bottom left: a button at global
    // (100, 200) and 30 pixels high gives (100, 230).
    ModalSeam::execMenu(*m_quickMoveMenu, button->mapToGlobal(QPoint(0, button->height())));
}

// Works out the command first and checks travel second, so a target without a command ends
// silently and a refused one ends with a warning. Only a move that passes both steps is emitted.
void ControlWidgetDisplayPanel::gotoPosition(QuickMoveType target)
{
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    // The corners of the loaded program's extent go in for every target; quickMoveCommand picks
    // what it needs from them and the machine's config.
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
    MotionController* motion =
        m_machineController ? m_machineController->motionController() : nullptr;
    // Only the path origin is checked here, as it comes from the program. Without a motion
    // controller the check is skipped and the command still goes out.
    if (target == QuickMoveType::PathOrigin && motion) {
        // NaN stands for an axis that takes no part. Zero could not, because it is a real
        // coordinate.
        const double none = std::numeric_limits<double>::quiet_NaN();
        // An empty string means no objection; otherwise the text is shown to the user as it is.
        const std::string refusal =
            motion->travelRefusal("Path origin", program.xmin, program.ymin, none, none);
        if (!refusal.empty()) {
            MyMessageBox::warning(this, tr("Warning"), QString::fromStdString(refusal),
                                  QMessageBox::Ok, QMessageBox::NoButton);
            return;
        }
    }
    emit sigExecCommand(command);
}

// Sees the events of the widgets this panel filters. Returning true swallows the press, so the
// widget under the mouse does not get it as well.
bool ControlWidgetDisplayPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_valuePopups) {
        const auto& press = static_cast<const QMouseEvent&>(*event);
        // Comes before the field test: a press that closes an open popup is used up by that and
        // does not also open the popup of the field below it.
        if (m_valuePopups->closeOnOutsidePress(press))
            return true;
        auto* field = qobject_cast<QWidget*>(watched);
        // Only left presses on a registered field count; the cast gives null for a watched object
        // that is not a widget.
        if (press.button() == Qt::LeftButton && field && m_valuePopups->fields().contains(field)) {
            const QString name = field->objectName();
            // During the machining-task flow the X and Y work point fields do not open their
            // popups. Their presses fall through to the base class, while the other fields still
            // respond.
            const bool heldByFlow =
                m_inMachiningTaskFlow && (name == QLatin1String("widget_WorkPointX") ||
                                          name == QLatin1String("widget_WorkPointY"));
            if (!heldByFlow) {
                __handleWidgetClick(field);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ControlWidgetDisplayPanel::__handleWidgetClick(QWidget* widget)
{
    m_valuePopups->handleWidgetClick(widget);
}

void ControlWidgetDisplayPanel::__setSelectedWidget(QWidget* widget)
{
    m_valuePopups->setSelectedWidget(widget);
}

void ControlWidgetDisplayPanel::sltDoPopupClosed()
{
    m_valuePopups->clearSelection();
}

QWidget* ControlWidgetDisplayPanel::__bulidSetPointWdg(const QString& axis, const QString& value)
{
    return m_valuePopups->setPoint(axis, value);
}

QWidget* ControlWidgetDisplayPanel::__bulidSetParametWdg(const QString& key, const QString& value)
{
    return m_valuePopups->feed(key, value);
}

// Both arguments are ignored, as the spindle popup is built without a key or a start value. The
// tool and laser builders below do the same.
QWidget* ControlWidgetDisplayPanel::__bulidSetParametPrincipalAxisWdg(const QString&,
                                                                      const QString&)
{
    return m_valuePopups->spindle();
}

QWidget* ControlWidgetDisplayPanel::__bulidSetParametPrincipalAxisTLOWdg(const QString&,
                                                                         const QString&)
{
    return m_valuePopups->tool();
}

QWidget* ControlWidgetDisplayPanel::__bulidSetParametLaserWdg(const QString&, const QString&)
{
    return m_valuePopups->laser();
}

void ControlWidgetDisplayPanel::sltGetControlPointValue(QString name, double value)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    if (name == QLatin1String("X"))
        emit sigSetCoordinateOriginPt(value, none, none, none);
    else if (name == QLatin1String("Y"))
        emit sigSetCoordinateOriginPt(none, value, none, none);
    else if (name == QLatin1String("Z"))
        emit sigSetCoordinateOriginPt(none, none, value, none);
    else if (name == QLatin1String("A"))
        emit sigSetCoordinateOriginPt(none, none, none, value);
}

void ControlWidgetDisplayPanel::sltGetControlSpeedValue(int vaule)
{
    emit sigSetSpeedVal(vaule);
}

void ControlWidgetDisplayPanel::sltGetControlSpindleSwitchVal(bool switch_on, int rpm)
{
    emit sigSetspindleSHVal(switch_on, rpm);
}

void ControlWidgetDisplayPanel::sltGetControlExtOutMode(bool mode)
{
    emit sigExtoutMode(mode);
}

void ControlWidgetDisplayPanel::sltGetControlSpindleVal(int scale)
{
    emit sigSetspindleVal(scale);
}

void ControlWidgetDisplayPanel::sltGetControlSetTLO(std::string tool)
{
    emit sigSetTLO(tool);
}

void ControlWidgetDisplayPanel::sltGetControlChangeTLO(std::string tool)
{
    emit sigSetchangeTLO(tool);
}

void ControlWidgetDisplayPanel::sltGetControlDropTool()
{
    emit sigDropTool();
}

void ControlWidgetDisplayPanel::sltGetControlCalibrate()
{
    emit sigSetCalibrate();
}

void ControlWidgetDisplayPanel::sltGetControlLaserVal(bool val)
{
    emit sigSetLaserVal(val);
}

void ControlWidgetDisplayPanel::sltGetControlLaserScale(int val)
{
    emit sigSetLaserScale(val);
}

void ControlWidgetDisplayPanel::sltGetControlEnbleLaserVal(bool switch_onint, int power)
{
    emit sigSetEnbleLaserVal(switch_onint, power);
}

// The switches' state and the record of recent operations live in m_assistSwitches. A caller marks
// a switch as operated, then asks shouldUpdateWidget whether a status may change it.
void ControlWidgetDisplayPanel::updateSwitchStatus(bool vacuum, bool blow, bool bedClean,
                                                   bool extOut, bool antiStatic, bool delayRecord)
{
    m_assistSwitches->updateSwitchStatus(vacuum, blow, bedClean, extOut, antiStatic, delayRecord);
}

void ControlWidgetDisplayPanel::markWidgetAsOperated(QObject* widget)
{
    m_assistSwitches->markWidgetAsOperated(widget);
}

bool ControlWidgetDisplayPanel::shouldUpdateWidget(QObject* widget) const
{
    return m_assistSwitches->shouldUpdateWidget(widget);
}
