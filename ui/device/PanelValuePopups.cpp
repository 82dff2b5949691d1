/*
 * Opens a value popup below the clicked tile, with one current popup at a time. handleWidgetClick
 * marks the tile, closes the open drawer, asks mayOpen, gets the popup from popupFor and lets
 * place position it and record it in m_currentPopup. The functions that supply popups build each
 * one on first use, wire it to the panel in both directions, start it from the last status and
 * then return the same one again. Which popup belongs to a tile is decided by object name, so the
 * names must match those PanelStatusReadOuts gives.
 */
#include "ui/device/PanelValuePopups.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/popups/SetControlPatametWdg.h"
#include "ui/device/popups/SetControlPatemetLaserWdg.h"
#include "ui/device/popups/SetControlPatemetPrincipalAxisTLOWdg.h"
#include "ui/device/popups/SetControlPatemetPrincipalAxisWdg.h"
#include "ui/device/popups/SetPointWdg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

namespace {

// Qt does not re-evaluate style sheet rules when a dynamic property changes. Taking the style off
// and putting it on again makes rules on "selected" take effect.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// Searches the panel's whole tree; a label that is not found yields an empty text rather than an
// error.
QString labelText(QWidget* panel, const char* name)
{
    auto* label = panel->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

// Read when a popup is built; a later change of model reaches existing popups through updateModel.
int currentModelIndex()
{
    return CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
}

// Returns a copy, so the caller works on one fixed record.
CNCStatus currentStatus()
{
    return CNCStateManager::getInstance().getCurrentStatus();
}

} // namespace

PanelValuePopups::PanelValuePopups(ControlWidgetDisplayPanel* panel)
    : QObject(panel), m_panel(panel)
{
}

// The clock is kept for popups still to be built and passed at once to those that exist, so it may
// be set before or after them. The point and tool popups take none.
void PanelValuePopups::setClock(std::shared_ptr<TimerClock> clock)
{
    m_clock = std::move(clock);
    if (m_feedPopup)
        m_feedPopup->setClock(m_clock);
    if (m_spindlePopup)
        m_spindlePopup->setClock(m_clock);
    if (m_laserPopup)
        m_laserPopup->setClock(m_clock);
}

// Clearing first keeps at most one field selected; a null field just clears.
void PanelValuePopups::setSelectedWidget(QWidget* field)
{
    clearSelection();
    if (!field)
        return;
    field->setProperty("selected", true);
    repolish(field);
    m_selectedWidget = field;
}

void PanelValuePopups::clearSelection()
{
    for (QWidget* each : m_fields) {
        each->setProperty("selected", false);
        repolish(each);
    }
}

// Returns true only when this press closed the drawer. The frame and the press are both compared
// in screen coordinates, and a press on the drawer itself, its frame included, leaves it open.
bool PanelValuePopups::closeOnOutsidePress(const QMouseEvent& press)
{
    auto* drawer = qobject_cast<DrawerDialogBase*>(m_currentPopup.data());
    if (press.button() != Qt::LeftButton || !drawer || !drawer->isVisible())
        return false;
    if (drawer->frameGeometry().contains(press.globalPos()))
        return false;
    drawer->closeDrawer();
    return true;
}

// The field must not be null. During a run the feed, spindle and laser popups may open, while
// positions and tool need an idle machine, and the tool also a laser that is off. The tool's name
// is compared in full, so "widget_PrincipalAxis" falls through to the last line.
bool PanelValuePopups::mayOpen(QWidget* field) const
{
    if (!m_panel->isConnected())
        return false;
    const QString name = field->objectName();
    if (name.startsWith(QLatin1String("widget_WorkPoint")))
        return m_panel->isIdle();
    if (name == QLatin1String("widget_PrincipalAxisTLO"))
        return m_panel->isIdle() &&
               !CNCStateManager::getInstance().getCurrentStatus().laser.enabled;
    return m_panel->isIdle() || m_panel->isRun();
}

DrawerDialogBase* PanelValuePopups::popupFor(QWidget* field)
{
    const QString name = field->objectName();
    for (const char* axis : {"X", "Y", "Z", "A"}) {
        // The label name is a temporary, but it lives until the whole call is done, so the pointer
        // from qPrintable stays valid inside labelText.
        if (name == QStringLiteral("widget_WorkPoint") + QLatin1String(axis))
            return setPoint(QLatin1String(axis),
                            labelText(m_panel, qPrintable(QStringLiteral("label_WorkPoint") +
                                                          QLatin1String(axis))));
    }
    if (name == QLatin1String("widget_Feedrate"))
        return feed(QStringLiteral("Feedrate"), labelText(m_panel, "label_WorkFeedrate"));
    if (name == QLatin1String("widget_PrincipalAxis"))
        return spindle();
    if (name == QLatin1String("widget_PrincipalAxisTLO"))
        return tool();
    if (name == QLatin1String("widget_Laser"))
        return laser();
    return nullptr;
}

void PanelValuePopups::handleWidgetClick(QWidget* field)
{
    setSelectedWidget(field);
    if (auto* open = qobject_cast<DrawerDialogBase*>(m_currentPopup.data()))
        open->closeDrawer();
    // The order matters: mayOpen reads the field's name, so the null test has to come first. A
    // refused click also takes back the mark set above.
    if (!field || !m_fields.contains(field) || !mayOpen(field)) {
        clearSelection();
        return;
    }
    DrawerDialogBase* popup = popupFor(field);
    if (!popup)
        return;
    // Popups are reused, so without the unique connection each click would add another one and
    // clearSelection would run once per earlier opening.
    connect(popup, &QDialog::finished, this, &PanelValuePopups::clearSelection,
            Qt::UniqueConnection);
    // Must precede place, which uses the popup's width to line up the right edge.
    popup->adjustSize();
    place(popup, field);
}

// For a field at (500, 300), 200 wide and 50 high, with a popup 260 wide, the right-flush case
// gives x = 500 + 200 - 260 = 440 and the other x = 497; y is 353 in both.
void PanelValuePopups::place(DrawerDialogBase* popup, QWidget* field)
{
    const QPoint corner = field->mapToGlobal(QPoint(0, 0));
    const QString name = field->objectName();
    // The right-most fields open their popups flush with their right edge.
    const bool rightFlush = name == QLatin1String("widget_WorkPointA") ||
                            name == QLatin1String("widget_PrincipalAxisTLO");
    const int x = rightFlush ? corner.x() + field->width() - popup->width() : corner.x() - 3;
    const int y = corner.y() + field->height() + 3;
    m_currentPopup = popup;
    popup->openDrawer(QPoint(x, y));
}

// Picks the member that keeps this axis's popup and fills it on first use; an unknown axis gives
// null. The members are plain pointers, so a popup must not be deleted when it closes. The value
// counts only when the popup is built.
SetPointWdg* PanelValuePopups::setPoint(const QString& axis, const QString& value)
{
    SetPointWdg** kept = axis == QLatin1String("X")   ? &m_setPointX
                         : axis == QLatin1String("Y") ? &m_setPointY
                         : axis == QLatin1String("Z") ? &m_setPointZ
                         : axis == QLatin1String("A") ? &m_setPointA
                                                      : nullptr;
    if (!kept)
        return nullptr;
    if (*kept)
        return *kept;
    auto* popup = new SetPointWdg(axis, value, m_panel);
    using Panel = ControlWidgetDisplayPanel;
    connect(popup, &SetPointWdg::sigSendControlPointValue, m_panel,
            &Panel::sltGetControlPointValue);
    connect(popup, &SetPointWdg::sigPopupClosed, m_panel, &Panel::sltDoPopupClosed);
    connect(popup, &SetPointWdg::sigZClear, m_panel, &Panel::sigZClear);
    connect(popup, &SetPointWdg::sigFastMove, m_panel, &Panel::sigFastMove);
    // Only the Z popup follows the Z delta. The signal brings later changes, and the direct call
    // supplies the current value, which would otherwise be missing until the next signal.
    if (axis == QLatin1String("Z")) {
        connect(m_panel, &Panel::sigUpdateZMaxDelta, popup, &SetPointWdg::sltUpdateZMaxDelta);
        popup->sltUpdateZMaxDelta(currentStatus().zMaxDelta);
    }
    *kept = popup;
    return popup;
}

// The key and value are used for the first build alone; afterwards the kept popup comes back and
// follows sigUpdateFeedState.
SetControlPatametWdg* PanelValuePopups::feed(const QString& key, const QString& value)
{
    if (m_feedPopup)
        return m_feedPopup;
    using Panel = ControlWidgetDisplayPanel;
    m_feedPopup = new SetControlPatametWdg(key, value, m_panel);
    m_feedPopup->setClock(m_clock);
    connect(m_feedPopup, &SetControlPatametWdg::sigPopupClosed, m_panel, &Panel::sltDoPopupClosed);
    connect(m_feedPopup, &SetControlPatametWdg::sigSendControlSpeedValue, m_panel,
            &Panel::sltGetControlSpeedValue);
    connect(m_panel, &Panel::sigUpdateFeedState, m_feedPopup,
            &SetControlPatametWdg::sltUpdateFeedState);
    // A popup built between two records starts from the last one, so that
    // "+" steps from the machine's value, not from the form's.
    m_feedPopup->sltUpdateFeedState(currentStatus().feed);
    return m_feedPopup;
}

SetControlPatemetPrincipalAxisWdg* PanelValuePopups::spindle()
{
    if (m_spindlePopup)
        return m_spindlePopup;
    using Panel = ControlWidgetDisplayPanel;
    using Popup = SetControlPatemetPrincipalAxisWdg;
    m_spindlePopup = new Popup(currentModelIndex(), m_panel);
    m_spindlePopup->setClock(m_clock);
    connect(m_spindlePopup, &Popup::sigPopupClosed, m_panel, &Panel::sltDoPopupClosed);
    connect(m_spindlePopup, &Popup::sigSendSpindleVal, m_panel,
            &Panel::sltGetControlSpindleSwitchVal);
    connect(m_spindlePopup, &Popup::sigExtOutMode, m_panel, &Panel::sltGetControlExtOutMode);
    connect(m_spindlePopup, &Popup::sigSendSpindleScale, m_panel, &Panel::sltGetControlSpindleVal);
    connect(m_panel, &Panel::sigUpdateSpindleState, m_spindlePopup, &Popup::sltUpdateSpindleState);
    // Takes the whole status record, not just its spindle part, unlike the feed, tool and laser
    // popups.
    m_spindlePopup->sltUpdateSpindleState(currentStatus());
    return m_spindlePopup;
}

// Built for the current model, like the spindle popup, which is why updateModel has to reach both.
SetControlPatemetPrincipalAxisTLOWdg* PanelValuePopups::tool()
{
    if (m_toolPopup)
        return m_toolPopup;
    using Panel = ControlWidgetDisplayPanel;
    using Popup = SetControlPatemetPrincipalAxisTLOWdg;
    m_toolPopup = new Popup(currentModelIndex(), m_panel);
    connect(m_toolPopup, &Popup::sigPopupClosed, m_panel, &Panel::sltDoPopupClosed);
    connect(m_toolPopup, &Popup::sigSetTLO, m_panel, &Panel::sltGetControlSetTLO);
    connect(m_toolPopup, &Popup::sigDrop, m_panel, &Panel::sltGetControlDropTool);
    connect(m_toolPopup, &Popup::sigchangeTLO, m_panel, &Panel::sltGetControlChangeTLO);
    connect(m_toolPopup, &Popup::sigCalibrate, m_panel, &Panel::sltGetControlCalibrate);
    connect(m_panel, &Panel::sigUpdateToolInfo, m_toolPopup, &Popup::sltUpdateToolInfo);
    m_toolPopup->sltUpdateToolInfo(currentStatus().tool);
    return m_toolPopup;
}

// Depends on no model code, so updateModel leaves it out.
SetControlPatemetLaserWdg* PanelValuePopups::laser()
{
    if (m_laserPopup)
        return m_laserPopup;
    using Panel = ControlWidgetDisplayPanel;
    using Popup = SetControlPatemetLaserWdg;
    m_laserPopup = new Popup(m_panel);
    m_laserPopup->setClock(m_clock);
    connect(m_laserPopup, &Popup::sigPopupClosed, m_panel, &Panel::sltDoPopupClosed);
    connect(m_laserPopup, &Popup::sigSendLaserVal, m_panel, &Panel::sltGetControlLaserVal);
    connect(m_laserPopup, &Popup::sigSendLaserScale, m_panel, &Panel::sltGetControlLaserScale);
    connect(m_laserPopup, &Popup::sigSendEnbleLaserVal, m_panel,
            &Panel::sltGetControlEnbleLaserVal);
    connect(m_panel, &Panel::sigUpdateLaserState, m_laserPopup, &Popup::sltUpdateLaserState);
    m_laserPopup->sltUpdateLaserState(currentStatus().laser);
    return m_laserPopup;
}

// A popup not built yet needs no update, because it reads the model code when it is created.
void PanelValuePopups::updateModel(int modelIndex)
{
    if (m_spindlePopup)
        m_spindlePopup->updateUIFromModel(modelIndex);
    if (m_toolPopup)
        m_toolPopup->updateUIFromModel(modelIndex);
}
