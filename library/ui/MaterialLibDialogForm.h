#pragma once
// The material library dialog's form, built in code with the object names
// that the dialog's slots (bound by name) and the style sheet address: the
// header row (list caption, Add, Edit, Delete, stock sizes caption), the
// material list, the stock size list, and the panel of one
// stock size's fields with its Edit, Cancel and Apply buttons.

class CusComboBox;
class ExpandableListWidget;
class QAction;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class UnitDoubleSpinBox;

namespace Ui {

class MaterialLibDlg
{
public:
    QLabel* label_material_list = nullptr;
    QPushButton* btnBrdrAdd = nullptr;
    QPushButton* btnBrdrEdit = nullptr;
    QPushButton* btnBrdrMaterDelete = nullptr;
    QLabel* label_material_spec = nullptr;
    ExpandableListWidget* listWidget = nullptr;
    QListWidget* listWidget_MaterialSpec = nullptr;
    QWidget* widgetMaterialParm = nullptr;
    QFrame* line = nullptr;
    QLabel* lblRoughcast = nullptr;
    QLabel* label_rough_image = nullptr;
    QLabel* label_name = nullptr;
    QLineEdit* lineEdit_name = nullptr;
    QLabel* label_shape = nullptr;
    CusComboBox* comboBox_shape = nullptr;
    QLabel* label_length = nullptr;
    UnitDoubleSpinBox* lineEdit_Length = nullptr;
    QLabel* label_width = nullptr;
    UnitDoubleSpinBox* lineEdit_Width = nullptr;
    QLabel* label_height = nullptr;
    UnitDoubleSpinBox* lineEdit_Height = nullptr;
    QLabel* label_diameter = nullptr;
    UnitDoubleSpinBox* lineEdit_Diameter = nullptr;
    QPushButton* btnMainEdit = nullptr;
    QPushButton* pushButton_cancel = nullptr;
    QPushButton* btnMainApply = nullptr;
    QAction* action_move_up = nullptr;
    QAction* action_move_down = nullptr;
    QAction* action_delete_material = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
