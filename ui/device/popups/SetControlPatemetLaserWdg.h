#pragma once
// The laser popup under the panel's laser field: the laser mode, the laser
// test and the power scale between 10 and 100 %. With the laser mode off
// every other control is disabled. Status records leave a control alone
// for two seconds after the user operated it, on the panel's clock.

#include "machine/protocol/CNCStatus.h"
#include "ui/device/popups/DrawerDialogBase.h"
#include "ui/jobsetup/OperatedWidgetHoldOff.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

class SetControlPatemetLaserWdg : public DrawerDialogBase
{
    Q_OBJECT

public:
    explicit SetControlPatemetLaserWdg(QWidget* parent);

    void setClock(std::shared_ptr<TimerClock> clock) { m_holdOff.setClock(std::move(clock)); }
    void markWidgetAsOperated(QObject* widget) { m_holdOff.markWidgetAsOperated(widget); }
    bool shouldUpdateWidget(QObject* widget) const { return m_holdOff.shouldUpdateWidget(widget); }

signals:
    void sigSendLaserScale(int scale);
    void sigSendEnbleLaserVal(bool switch_onint, int power);
    void sigSendLaserVal(bool scale);
    void sigPopupClosed();

public slots:
    void sltUpdateLaserState(LaserState laserState);
    void on_chkSwitch_Enble_Laser_clicked(bool checked);
    void on_chkSwitch_Laser_clicked(bool checked);
    void on_pushButton_Lessen_clicked();
    void on_pushButton_Add_clicked();
    void on_btnBrdrReset_clicked();
    void onSliderReleased();

private:
    void setDependentControlsEnabled(bool laserOn);

    QLabel* m_scale = nullptr;
    QCheckBox* m_laserMode = nullptr;
    QCheckBox* m_laserTest = nullptr;
    QSlider* m_slider = nullptr;
    QPushButton* m_lessen = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_reset = nullptr;
    OperatedWidgetHoldOff m_holdOff;
};
