/*
 * Declares a plain set of pointers through which the wizard reaches its widgets, grouped by the
 * page they sit on. setupUi creates the widgets and fills the pointers; until then they are null.
 * The struct holds no state of its own beyond these pointers.
 */
#pragma once
// The job wizard's widgets, built in code with the object names its slots
// and the style sheet know: the step bar, the five pages and the bottom row.

class QCheckBox;
// Forward declarations are enough for pointers and keep the Qt headers out of this one. A source
// file that calls a member of a widget must include that widget's header itself.
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
class UnitDoubleSpinBox;

// The struct owns nothing and has no destructor: Qt's parent chain below the wizard deletes the
// widgets. Once the wizard is gone the pointers dangle, so the form must not be used longer than
// the wizard lives.
struct MachiningTaskManagerForm
{
    void setupUi(QWidget* wizard);

    // Step bar
    QWidget* widget_MachineStep = nullptr;
    QPushButton* btnTxt_StepSetStock = nullptr;
    QPushButton* btnTxt_StepSetOrigin = nullptr;
    QPushButton* btnTxt_StepAutoProbe = nullptr;
    QPushButton* btnTxt_StepAssist = nullptr;
    QPushButton* btnTxt_StepRun = nullptr;

    // Holds the pages in the order in which their groups follow here, with indices 0 to 4.
    QStackedWidget* stackedWidget = nullptr;

    // Set Stock
    QWidget* page_mountPos = nullptr;
    // This widget and widget_4axis both exist whatever the machine is set up for, so neither
    // pointer tells which mode is active.
    QWidget* widget_3axis = nullptr;
    QRadioButton* rbMountAnchor1 = nullptr;
    QRadioButton* rbMountAnchor2 = nullptr;
    QRadioButton* rbMountCustom = nullptr;
    QWidget* widget_4axis = nullptr;
    QRadioButton* rbJawStandard = nullptr;
    QRadioButton* rbJawReverse = nullptr;
    QWidget* wgtChild_4axisSetup = nullptr;
    QWidget* wgtStandardSetup = nullptr;
    QLabel* label_standard = nullptr;
    QDoubleSpinBox* dStockDepth = nullptr;
    QLabel* lbl_standardJawDiagram = nullptr;
    // The reverse jaws' clamping cards, made by the wizard.
    QWidget* wgtReverseSetup = nullptr;
    // setupUi leaves this pointer, cardInnerTooth and wgtReverseSetup null, so they can't be used
    // right after it as the others can.
    QWidget* cardOuterTooth = nullptr;
    QWidget* cardInnerTooth = nullptr;
    QLabel* lblNote_mountInfo = nullptr;

    // Set Origin
    QWidget* page_setWorkOrigin = nullptr;
    QLabel* lbltitle_setOrigin = nullptr;
    QWidget* wgtChild_origin = nullptr;
    QLabel* label_OriginRelative = nullptr;
    QComboBox* comboBox_origin = nullptr;
    UnitDoubleSpinBox* dWorkOriginXOffset = nullptr;
    QLabel* label_OriginOffsetY = nullptr;
    UnitDoubleSpinBox* dWorkOriginYOffset = nullptr;
    QPushButton* btnTxt_AutoSetOffset = nullptr;
    QFrame* hline_separator = nullptr;
    QPushButton* btn3DProbe = nullptr;
    QPushButton* btnTxt_setOrigin = nullptr;
    QWidget* wgtChild_margin = nullptr;
    QCheckBox* chkSwitch_scanMargin = nullptr;
    QPushButton* btnTxt_ScanMargin = nullptr;
    QLabel* lblNote_setOriginInfo = nullptr;
    QLabel* lblWarn_Origin = nullptr;

    // Auto Probe
    QWidget* page_autoLevel = nullptr;
    QLabel* lbltitle_probe = nullptr;
    QWidget* widget_autoLevelConfig = nullptr;
    QCheckBox* chkSwitch_autoLevel = nullptr;
    QPushButton* btnTxt_AutoLevel = nullptr;
    QComboBox* comboBox_ClearanceHeight = nullptr;
    QComboBox* comboBox_Ponints_X = nullptr;
    QComboBox* comboBox_Ponints_Y = nullptr;
    QPushButton* btnTxt_recSetLevel = nullptr;
    QLabel* lblNote_Level = nullptr;
    QWidget* wgtChild_ZProbe = nullptr;
    QCheckBox* chkSwitch_autoZProbe = nullptr;
    QPushButton* btnTxt_ZProbe = nullptr;
    QWidget* widget_ZProbe = nullptr;
    // The entries carry their meaning as item data, 2 for the path origin and 1 for the work
    // origin, which is not the same as their index.
    QComboBox* comboBox_probe = nullptr;
    UnitDoubleSpinBox* dZProbeXOffset = nullptr;
    UnitDoubleSpinBox* dZProbeYOffset = nullptr;
    QPushButton* btnTxt_recSetZProbe = nullptr;
    QLabel* lblNote_Probe = nullptr;

    // Assist Options
    QWidget* page_onOffCofig = nullptr;
    // Each container encloses the caption, description and switch of one option, and the chkSwitch
    // field of similar name points to the switch inside it.
    QWidget* container_vacuum = nullptr;
    QWidget* container_extout = nullptr;
    QWidget* container_blow = nullptr;
    QWidget* container_bedclean = nullptr;
    QWidget* container_staticElecRemoval = nullptr;
    QWidget* container_delayRecord = nullptr;
    QWidget* container_MQL = nullptr;
    QCheckBox* chkSwitch_AutoVacuum = nullptr;
    QCheckBox* chkSwitch_AutoExtOut = nullptr;
    QCheckBox* chkSwitch_AutoBlow = nullptr;
    QCheckBox* chkSwitch_AutoBedClean = nullptr;
    QCheckBox* chkSwitch_AutoStaticElecRemoval = nullptr;
    QCheckBox* chkSwitch_AutoDelayRecord = nullptr;
    QCheckBox* chkSwitch_AutoMQL = nullptr;

    // Run
    QWidget* page_run = nullptr;
    // This and the other value labels of the page start empty. Their captions are separate labels
    // that the form doesn't keep.
    QLabel* lblOriginInfo = nullptr;
    QLabel* lblScanMarginInfo = nullptr;
    QLabel* lblLevelingInfo = nullptr;
    QLabel* lblZProbeInfo = nullptr;
    QLabel* lblVacuum = nullptr;
    QLabel* lblExtout = nullptr;
    QLabel* lblBlow = nullptr;
    QLabel* lblBedClean = nullptr;
    QLabel* lblAntiStatic = nullptr;
    QLabel* lblRecord = nullptr;
    QLabel* lblNote_Run = nullptr;

    // Bottom row
    QPushButton* btnImgStop = nullptr;
    // This button and the three after it stand at the right of the bottom row, in the order
    // declared.
    QPushButton* btnTxt_cancel = nullptr;
    QPushButton* btnTxt_back = nullptr;
    QPushButton* btnMain_ConfirmOrExec = nullptr;
    QPushButton* btnMain_nextOrRun = nullptr;
};
