// The control panel's machine controls: the enable rules, the job's
// pause, Stop and End, the preparation lamps, the collapse of the control
// area and the machine's model; the jog area and the quick moves; the
// value fields' pop-ups with their relays; the assist switches.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "ui/device/ControlPanelForm.h"
#include "ui/device/PanelAssistSwitches.h"
#include "ui/device/PanelJogControls.h"
#include "ui/device/PanelMachineControls.h"
#include "ui/device/PanelTaskFlowHost.h"
#include "ui/device/PanelValuePopups.h"
#include "ui/device/popups/SetControlPatametWdg.h"
#include "ui/device/popups/SetControlPatemetLaserWdg.h"
#include "ui/device/popups/SetControlPatemetPrincipalAxisTLOWdg.h"
#include "ui/device/popups/SetControlPatemetPrincipalAxisWdg.h"
#include "ui/device/popups/SetPointWdg.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

#include <limits>

// Does nothing while the controls part is absent, so a call that comes before the part exists
// passes quietly. The other forwards to the controls have no such test and need the part in place.
void ControlWidgetDisplayPanel::updateUiState()
{
    if (m_parts.controls)
        m_parts.controls->updateEnables();
}

void ControlWidgetDisplayPanel::updateBtnPauseState()
{
    m_parts.controls->updatePauseLook();
}

// One button serves both directions: the slot keeps no state of its own, and the controls part
// decides whether a press pauses or resumes.
void ControlWidgetDisplayPanel::on_btnImgProgressPause_clicked()
{
    m_parts.controls->pauseOrResume();
}

void ControlWidgetDisplayPanel::on_btnImgProgressStop_clicked()
{
    m_parts.controls->stop();
}

// Unlike Stop, which goes through the controls part, End leaves directly as a signal. wireJobEnd
// listens to the same signal and tells m_jobEnd that the user ended the job, so any new way of
// ending one should emit it too.
void ControlWidgetDisplayPanel::on_btnImgProgressEnd_clicked()
{
    emit sigAbortProcess();
}

void ControlWidgetDisplayPanel::setPreparationStatus(bool scanMargin, bool zProbe, bool leveling)
{
    m_parts.controls->setPreparationLamps(scanMargin, zProbe, leveling);
}

void ControlWidgetDisplayPanel::on_btnCollapseExpand_clicked()
{
    m_parts.controls->toggleExpanded();
}

void ControlWidgetDisplayPanel::connectMachineUpdateUI(const int& modelIndex)
{
    m_parts.controls->adaptToModel(modelIndex);
}

void ControlWidgetDisplayPanel::__refreshMachineDiagram()
{
    m_parts.controls->refreshMachineDiagram();
}

// Qt does not evaluate style sheet rules again when a property they select on changes. Taking the
// style off and putting it on again forces that, in this order, and update() then schedules the
// repaint. The button must not be null.
void ControlWidgetDisplayPanel::updateStyleSheet(QPushButton* button)
{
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

// The flag carries the direction: true for plus, false for minus. The Z pair follows the same
// rule.
void ControlWidgetDisplayPanel::on_btnAddA_clicked()
{
    m_parts.jog->jogA(true);
}

void ControlWidgetDisplayPanel::on_btnSubA_clicked()
{
    m_parts.jog->jogA(false);
}

void ControlWidgetDisplayPanel::on_btnAddZ_clicked()
{
    m_parts.jog->jogZ(true);
}

void ControlWidgetDisplayPanel::on_btnSubZ_clicked()
{
    m_parts.jog->jogZ(false);
}

void ControlWidgetDisplayPanel::gotoPosition(QuickMoveType target)
{
    m_parts.jog->gotoPosition(target);
}

// Handles mouse presses for the value pop-ups in two steps: first a press may close an open
// pop-up, then a left press on a value field opens that field's own. Returning true consumes the
// press; whatever is not handled goes on to the base class.
bool ControlWidgetDisplayPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The type test comes first because it is what makes the cast to QMouseEvent valid. The test
    // of popups lets events through while that part is absent.
    if (event->type() == QEvent::MouseButtonPress && m_parts.popups) {
        const auto& press = static_cast<const QMouseEvent&>(*event);
        // Asked before the field test, so a press used up by closing a pop-up does not also open
        // another one.
        if (m_parts.popups->closeOnOutsidePress(press))
            return true;
        auto* field = qobject_cast<QWidget*>(watched);
        // The watched object may be something other than a widget; the cast then gives null and
        // the press is left alone. Other mouse buttons never open a pop-up.
        if (press.button() == Qt::LeftButton && field && m_parts.popups->fields().contains(field)) {
            const QString name = field->objectName();
            // While the task flow is active, the X and Y work point fields do not open their
            // pop-ups. A left press on widget_WorkPointX then falls through to the base class,
            // while other fields still open theirs.
            const bool heldByFlow =
                m_parts.taskFlow->isActive() && (name == QLatin1String("widget_WorkPointX") ||
                                                 name == QLatin1String("widget_WorkPointY"));
            if (!heldByFlow) {
                m_parts.popups->handleWidgetClick(field);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* ControlWidgetDisplayPanel::__bulidSetPointWdg(const QString& axis, const QString& value)
{
    return m_parts.popups->setPoint(axis, value);
}

QWidget* ControlWidgetDisplayPanel::__bulidSetParametWdg(const QString& key, const QString& value)
{
    return m_parts.popups->feed(key, value);
}

// The two arguments are unnamed because this pop-up takes neither a key nor a value; the tool and
// laser builders below do the same.
QWidget* ControlWidgetDisplayPanel::__bulidSetParametPrincipalAxisWdg(const QString&,
                                                                      const QString&)
{
    return m_parts.popups->spindle();
}

QWidget* ControlWidgetDisplayPanel::__bulidSetParametPrincipalAxisTLOWdg(const QString&,
                                                                         const QString&)
{
    return m_parts.popups->tool();
}

QWidget* ControlWidgetDisplayPanel::__bulidSetParametLaserWdg(const QString&, const QString&)
{
    return m_parts.popups->laser();
}

void ControlWidgetDisplayPanel::sltDoPopupClosed()
{
    m_parts.popups->clearSelection();
}

// Sets one axis of the origin and marks the other three with NaN. For example, "Y" with 12.5 emits
// (NaN, 12.5, NaN, NaN). Zero could not be the mark, since it is a valid coordinate. Receivers
// must test with isnan, as NaN never compares equal. Names are case-sensitive, and an unknown one
// emits nothing.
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

// This relay and those down to the laser enable pass their values on unchanged, with no clamping
// or range check, so limits belong to the pop-ups or the receivers.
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

// Six flags of the same type go through by position, so a swapped pair would still compile and
// show the wrong switch.
void ControlWidgetDisplayPanel::updateSwitchStatus(bool vacuum, bool blow, bool bedClean,
                                                   bool extOut, bool antiStatic, bool delayRecord)
{
    m_parts.assist->updateSwitchStatus(vacuum, blow, bedClean, extOut, antiStatic, delayRecord);
}

void ControlWidgetDisplayPanel::markWidgetAsOperated(QObject* widget)
{
    m_parts.assist->markWidgetAsOperated(widget);
}

bool ControlWidgetDisplayPanel::shouldUpdateWidget(QObject* widget) const
{
    return m_parts.assist->shouldUpdateWidget(widget);
}
