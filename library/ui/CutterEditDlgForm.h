/*
 * Holds the pointers through which the dialog's code reaches its widgets once setupUi has filled
 * them. The object owns nothing: widgets and actions are children in the dialog's Qt tree and are
 * deleted with it, after which the pointers must not be used. All of them are null until setupUi
 * has run, and retranslateUi follows them without a check.
 */
#pragma once
// The widget tree of the cutter editor, built in code: a header with name,
// number and metal duty, two pages (geometry; materials with their cutting
// data) switched by a two-button bar, the preview picture and Cancel / OK.
// Object names matter: the dialog's slots connect to them by name.

#include <QString>

// Forward declarations are enough because the class holds only pointers; code that calls into a
// widget has to include its header itself.
class CusComboBox;
class ExpandableListWidget;
class QAction;
class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
class UnitDoubleSpinBox;

namespace Ui {

class CutterEditDlg
{
public:
    // Call once per dialog, before any member is used. It sets the texts too, so no separate first
    // call of retranslateUi is needed.
    void setupUi(QDialog* dialog);
    // May be called again whenever the language changes.
    void retranslateUi(QDialog* dialog);

    QAction* action_enable_material = nullptr;
    QAction* action_disable_material = nullptr;

    QLabel* label_tool_name = nullptr;
    QLineEdit* lineEdit = nullptr;
    QLabel* label_tool_number = nullptr;
    QLineEdit* lineEdit_tool_number = nullptr;
    QGroupBox* groupBox_metal_properties = nullptr;
    QRadioButton* rbnNonMetal = nullptr;
    QRadioButton* rbnMetal = nullptr;

    QWidget* wgtTabBar = nullptr;
    // pushButton stands for page at index 0, pushButton_2 for page_2 at index 1.
    QPushButton* pushButton = nullptr;
    QPushButton* pushButton_2 = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* page = nullptr;
    QWidget* page_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_tool_image = nullptr;
    QPushButton* pushButton_cancel = nullptr;
    QPushButton* pushButton_ok = nullptr;

    // Geometry page.
    QLabel* label_tool_type = nullptr;
    CusComboBox* comboBox = nullptr;
    QLabel* label_shank_diameter = nullptr;
    // Named like a line edit but a spin box, as is every lineEdit_ member of this type.
    UnitDoubleSpinBox* lineEdit_shank_diameter = nullptr;
    QLabel* label_stickout_lenght = nullptr;
    UnitDoubleSpinBox* lineEdit_stickout_length = nullptr;
    QLabel* label_shoulder_length = nullptr;
    UnitDoubleSpinBox* lineEdit_shoulder_length = nullptr;
    QLabel* label_flute_length = nullptr;
    UnitDoubleSpinBox* lineEdit_fluter_length = nullptr;
    QLabel* label_diameter = nullptr;
    UnitDoubleSpinBox* lineEdit_diameter = nullptr;
    QLabel* label_tip_diameter = nullptr;
    UnitDoubleSpinBox* lineEdit_tip_diameter = nullptr;
    QLabel* label_angle = nullptr;
    UnitDoubleSpinBox* lineEdit_angle = nullptr;
    QLabel* label_corner_radius = nullptr;
    UnitDoubleSpinBox* lineEdit_corner_radius = nullptr;
    QLabel* label_half = nullptr;
    UnitDoubleSpinBox* lineEdit_half = nullptr;
    QLabel* label_thread_diameter = nullptr;
    UnitDoubleSpinBox* lineEdit_Specification = nullptr;
    QLabel* label_thread_angle = nullptr;
    UnitDoubleSpinBox* lineEdit_Thread_Angle = nullptr;
    QLabel* label_pitch = nullptr;
    UnitDoubleSpinBox* lineEdit_Pitch = nullptr;
    QLabel* label_drill_diameter = nullptr;
    UnitDoubleSpinBox* lineEdit_Drill_Diameter = nullptr;

    // Materials page.
    QLabel* label_2 = nullptr;
    QLabel* label = nullptr;
    ExpandableListWidget* listWidget = nullptr;
    QCheckBox* checkBoxEnable = nullptr;
    QLabel* label_coolant = nullptr;
    CusComboBox* comboBox_coolant_type = nullptr;
    QLabel* label_step_down = nullptr;
    UnitDoubleSpinBox* lineEdit_step_down = nullptr;
    QLabel* label_step_over = nullptr;
    UnitDoubleSpinBox* lineEdit_step_over = nullptr;
    // Has no label of its own and sits in the row below lineEdit_step_over.
    UnitDoubleSpinBox* lineEdit_step_over_mm = nullptr;
    QLabel* label_spindle_speed = nullptr;
    UnitDoubleSpinBox* lineEdit_spindle_speed = nullptr;
    QLabel* label_feedrate = nullptr;
    UnitDoubleSpinBox* lineEdit_feedrate = nullptr;
    QLabel* label_plunge_feedrate = nullptr;
    UnitDoubleSpinBox* lineEdit_plunge_feedrate = nullptr;
    QPushButton* pushButtonApply = nullptr;
};

} // namespace Ui
