#pragma once
// The spindle popup under the panel's spindle field: the spindle override,
// target speed and temperature, the override changed between 50 and 200 %,
// and the automatic vacuum and external-output switches of the models that
// have them. The override and each switch have a hold of their own after
// the user changed them.

#include "machine/protocol/CNCStatus.h"
#include "ui/device/popups/DrawerDialogBase.h"
#include "ui/device/popups/UserChangeHold.h"

class QCheckBox;
class QLabel;
class QSlider;

class SetControlPatemetPrincipalAxisWdg : public DrawerDialogBase
{
    Q_OBJECT

public:
    SetControlPatemetPrincipalAxisWdg(int model, QWidget* parent);

    // Shows the switches the machine model has.
    void updateUIFromModel(const int& model);
    void setClock(const std::shared_ptr<TimerClock>& clock);
    void setHoldMs(int milliseconds);

signals:
    void sigSendSpindleScale(int scale);
    // The automatic vacuum; `rpm` carries 1 for on and 0 for off.
    void sigSendSpindleVal(bool switch_on, int rpm);
    void sigExtOutMode(bool on);
    void sigPopupClosed();

public slots:
    void sltUpdateSpindleState(CNCStatus state);
    void on_pushButton_Lessen_clicked();
    void on_pushButton_Add_clicked();
    void on_btnBrdrReset_clicked();
    void onSliderReleased();
    void on_chkSwitch_vacuum_clicked(bool checked);
    void on_chkSwitch_extout_clicked(bool checked);

private:
    void sendScale(int scale);

    QLabel* m_scale = nullptr;
    QLabel* m_target = nullptr;
    QLabel* m_temperature = nullptr;
    QWidget* m_vacuumRow = nullptr;
    QWidget* m_extOutRow = nullptr;
    QCheckBox* m_vacuum = nullptr;
    QCheckBox* m_extOut = nullptr;
    QSlider* m_slider = nullptr;
    UserChangeHold m_sliderHold{this};
    UserChangeHold m_vacuumHold{this};
    UserChangeHold m_extOutHold{this};
};
