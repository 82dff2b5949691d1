#pragma once
// The control panel's hand motion: the round jog pad in its sector (its
// jog and home requests become the panel's), the A and Z buttons with
// their step boxes, and the "QuickMove..." menu that sends the machine to
// its clearance, the work origin, the program's origin or an anchor. The
// panel sends nothing itself: every request leaves through its signals.
// The panel owns one.

#include "ui/device/QuickMoveCommand.h"

#include <QObject>

class CircularControlWidget;
class ControlWidgetDisplayPanel;
class QAction;
class QMenu;
struct ControlPanelForm;
struct ControlPanelParts;

class PanelJogControls : public QObject
{
    Q_OBJECT

public:
    PanelJogControls(ControlWidgetDisplayPanel* panel, const ControlPanelForm& form,
                     const ControlPanelParts& parts);

    // The pad, once, in the form's sector.
    void setUpJogPad();
    void jogA(bool positive);
    void jogZ(bool positive);
    void openQuickMoveMenu();
    void gotoPosition(QuickMoveType target);
    void showAnchor2(bool shown);
    void setZeroButtonEnabled(bool enabled);

    CircularControlWidget* jogPad() const { return m_jogPad; }
    QMenu* quickMoveMenu() const { return m_quickMoveMenu; }

private:
    void buildQuickMoveMenu();

    ControlWidgetDisplayPanel* m_panel;
    const ControlPanelParts& m_parts;
    const ControlPanelForm& m_form;
    CircularControlWidget* m_jogPad = nullptr;
    QMenu* m_quickMoveMenu = nullptr;
    QAction* m_anchor2Action = nullptr;
};
