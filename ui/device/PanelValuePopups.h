#pragma once
// The control panel's eight value fields and their drawer popups: a click
// on a field marks it and opens its popup under it, when the machine's
// state allows; each popup is built on first use, wired to the panel, and
// kept for the panel's life. The panel's builders, its event filter and
// its popup-closed slot forward here.

#include "base/TimerClock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class ControlWidgetDisplayPanel;
class DrawerDialogBase;
class QMouseEvent;
class QWidget;
class SetControlPatametWdg;
class SetControlPatemetLaserWdg;
class SetControlPatemetPrincipalAxisTLOWdg;
class SetControlPatemetPrincipalAxisWdg;
class SetPointWdg;

class PanelValuePopups : public QObject
{
    Q_OBJECT

public:
    explicit PanelValuePopups(ControlWidgetDisplayPanel* panel);

    // The fields in the panel's order: X, Y, Z, A, feed, spindle, tool,
    // laser.
    void setFields(const QList<QWidget*>& fields) { m_fields = fields; }
    const QList<QWidget*>& fields() const { return m_fields; }
    void setClock(std::shared_ptr<TimerClock> clock);

    void handleWidgetClick(QWidget* field);
    // Marks one field as selected (null: none) and clears the others.
    void setSelectedWidget(QWidget* field);
    void clearSelection();
    // A left press outside the open popup closes it; true when the press
    // is used up by that.
    bool closeOnOutsidePress(const QMouseEvent& press);

    SetPointWdg* setPoint(const QString& axis, const QString& value);
    SetControlPatametWdg* feed(const QString& key, const QString& value);
    SetControlPatemetPrincipalAxisWdg* spindle();
    SetControlPatemetPrincipalAxisTLOWdg* tool();
    SetControlPatemetLaserWdg* laser();
    // The connected machine's model, for the spindle and tool popups.
    void updateModel(int modelIndex);

    QWidget* currentPopup() const { return m_currentPopup; }
    QWidget* selectedWidget() const { return m_selectedWidget; }

private:
    // Whether the machine allows the field's popup now.
    bool mayOpen(QWidget* field) const;
    DrawerDialogBase* popupFor(QWidget* field);
    void place(DrawerDialogBase* popup, QWidget* field);

    ControlWidgetDisplayPanel* m_panel;
    QList<QWidget*> m_fields;
    std::shared_ptr<TimerClock> m_clock = TimerClock::system();
    SetPointWdg* m_setPointX = nullptr;
    SetPointWdg* m_setPointY = nullptr;
    SetPointWdg* m_setPointZ = nullptr;
    SetPointWdg* m_setPointA = nullptr;
    SetControlPatametWdg* m_feedPopup = nullptr;
    SetControlPatemetPrincipalAxisWdg* m_spindlePopup = nullptr;
    SetControlPatemetPrincipalAxisTLOWdg* m_toolPopup = nullptr;
    SetControlPatemetLaserWdg* m_laserPopup = nullptr;
    QPointer<QWidget> m_currentPopup;
    QPointer<QWidget> m_selectedWidget;
};
