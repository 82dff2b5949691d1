#pragma once
// The feed popup under the panel's feed field: the machine's feed override
// and target feed, and the override changed between 50 and 200 % by the
// slider, "-" and "+" in steps of 10, or back to 100 % by "Reset". It
// follows the machine's status except while the user moves the slider or
// has just changed the value.

#include "machine/protocol/CNCStatus.h"
#include "ui/device/popups/DrawerDialogBase.h"
#include "ui/device/popups/UserChangeHold.h"

class QLabel;
class QPushButton;
class QSlider;
class UnitDoubleSpinBox;

class SetControlPatametWdg : public DrawerDialogBase
{
    Q_OBJECT

public:
    SetControlPatametWdg(QString name, QString valueText, QWidget* parent);

    // The clock of the hold after a change (the panel's).
    void setClock(std::shared_ptr<TimerClock> clock) { m_hold.setClock(std::move(clock)); }
    void setHoldMs(int milliseconds) { m_hold.setHoldMs(milliseconds); }
    bool isHeld() const { return m_hold.isHeld(); }

signals:
    void sigSendControlSpeedValue(int scale);
    // Declared for the panel, which connects it; the base's close signals
    // report the close.
    void sigPopupClosed();

public slots:
    void sltUpdateFeedState(FeedState feedState);
    void on_pushButton_Lessen_clicked();
    void on_pushButton_Add_clicked();
    void on_btnBrdrReset_clicked();
    void onSliderReleased();

private:
    void sendChange(int scale);

    QString m_name;
    QLabel* m_scale = nullptr;
    QLabel* m_target = nullptr;
    UnitDoubleSpinBox* m_mirror = nullptr;
    QSlider* m_slider = nullptr;
    UserChangeHold m_hold{this};
};
