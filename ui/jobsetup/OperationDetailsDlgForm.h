#pragma once
// The operation-details dialog's widgets, built in code with the object
// names its slots and the style sheet know: the title row, the map's
// place, the options page, the assist page and the bottom row.

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

struct OperationDetailsDlgForm
{
    void setupUi(QWidget* dialog);

    QWidget* widgetTitle = nullptr;
    QLabel* label_Operation_Details = nullptr;
    QPushButton* btnImgCloseWindow = nullptr;
    QLabel* label_6 = nullptr;
    QWidget* widget = nullptr;
    QLabel* label_2 = nullptr;
    QStackedWidget* stackedWidget = nullptr;

    // Page 0: the options
    QWidget* page0Config = nullptr;
    QWidget* widget_setWorkOrigin = nullptr;
    QPushButton* pushButton_SetWorkOrigin = nullptr;
    QLabel* label_workOrigin = nullptr;
    QPushButton* btnBrdrConfigSetWorkOrigin = nullptr;
    QWidget* widget_scanMargin = nullptr;
    QPushButton* pushButton_ScanMargin = nullptr;
    QCheckBox* checkBox_scanMargin = nullptr;
    QWidget* widget_zProbe = nullptr;
    QPushButton* pushButton_AutomaticZAxis = nullptr;
    QCheckBox* checkBox_ZProbe = nullptr;
    QLabel* label_ZProbe = nullptr;
    QPushButton* btnBrdrConfigAutoZProbe = nullptr;
    QWidget* widget_autoLevel = nullptr;
    QPushButton* pushButton_AutoLeveling = nullptr;
    QCheckBox* checkBox_level = nullptr;
    QLabel* label_level = nullptr;
    QPushButton* btnBrdrConfigAutoLeveling = nullptr;

    // Page 1: the assist switches
    QWidget* page1AutoParas = nullptr;
    QWidget* container_vacuum = nullptr;
    QWidget* container_extout = nullptr;
    QWidget* container_blow = nullptr;
    QWidget* container_bedclean = nullptr;
    QWidget* container_staticElecRemoval = nullptr;
    QWidget* container_delayRecord = nullptr;
    QCheckBox* chkSwitch_AutoVacuum = nullptr;
    QCheckBox* chkSwitch_AutoExtOut = nullptr;
    QCheckBox* chkSwitch_AutoBlow = nullptr;
    QCheckBox* chkSwitch_AutoBedClean = nullptr;
    QCheckBox* chkSwitch_AutoStaticElecRemoval = nullptr;
    QCheckBox* chkSwitch_AutoDelayRecord = nullptr;

    // Bottom row
    QPushButton* pushButton_Details_Close = nullptr;
    QPushButton* btnTxtMain_Details_Run = nullptr;
};
